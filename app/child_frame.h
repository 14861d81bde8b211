#pragma once

#include "drawing_data.h"

#include <QMdiSubWindow>
#include <QString>

#include <memory>
#include <vector>

class CMainFrame;
class CMyView;
class CTarvexDoc;
class QTabWidget;
class QTimer;
class ViewFrame;

// The MDI child window of one open drawing: its drawing database, its tab
// view with one drawing view per tab ("Model", then the layouts), the view
// active in it, its document, and three timers: 116 hover highlight, 117
// autosave, 118 the one-time set-up of the layout view.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    static constexpr int HoverTimer = 116;
    static constexpr int AutosaveTimer = 117;
    static constexpr int ViewSetupTimer = 118;
    static constexpr int HoverIntervalMs = 120;
    static constexpr int AutosaveRetryMs = 2000;
    static constexpr int ViewSetupDelayMs = 100;

    // Makes the tab view with the "Model" and "Layout1" views and arms the
    // autosave with AUTOSAVEINTERVAL minutes.
    explicit CChildFrame(CMainFrame* mainFrame, QWidget* parent = nullptr);
    ~CChildFrame() override;

    // Index of the active tab; the tab view writes it on every tab change.
    int currentTab = 0;
    // The tab index the active view last saw on activation.
    int lastSeenTab = 0;
    // The drawing views, index = tab index (0 "Model"); owned by the frame.
    std::vector<CMyView*> views;
    DrawingData drawing;
    // Null until the document binds its model view: never a view of another
    // drawing, which could close first.
    CMyView* activeView = nullptr;
    CMainFrame* mainFrame = nullptr;

    // The document shown here (owned by the frame).
    CTarvexDoc* document() const { return document_.get(); }
    // The tab view.
    QTabWidget* tabView() const { return tabs_; }

    // Adds a drawing view as a tab named name at the end of the tab view and
    // the views list (a layout view shows the drawing's layout of its place,
    // added when the drawing has none there); returns its tab index, -1 when
    // nothing was added.
    int addView(const QString& name);
    // Makes views[n] the active view and tab n the active tab; nothing when
    // the list is empty or n is outside it.
    void activateView(int n);
    // Makes the view the one commands, keys and typed lines act on at once,
    // starts its deferred activation (its drawing set-up, focus and repaint)
    // and drops the pending activation of every other view of the program's
    // drawing windows. The tab view's switch and the window's activation
    // call it.
    void startActivation(CMyView* view);
    // Runs now the activation still waiting on its timer, of a view of any
    // of the main frame's drawing windows (a tab or window switched to a
    // moment ago), for what draws the current view itself (a print takes its
    // page set-up and GL state from the activation).
    static void finishPendingActivation(CMainFrame& mainFrame);
    // The view of tab n, null when there is none.
    CMyView* getViewOfTab(int n) const;
    // The widget that shows a view, null when the view is not on a tab.
    QWidget* widgetOfView(const CMyView* view) const;

    // Timers by id: 116 restarts the hover highlight (the view's activation
    // calls it), 118 is started by the document's reset; 117 arms itself.
    void setFrameTimer(int id, int intervalMs);
    void killFrameTimer(int id);
    bool isFrameTimerActive(int id) const;
    // The interval the timer runs with, -1 when it does not run.
    int frameTimerInterval(int id) const;
    // The timer's work, as when it fires (tests call it directly).
    void timerFired(int id);

    // Minutes -> milliseconds of the autosave period; below 1 minute counts
    // as 60.
    static int autosaveIntervalMs(int minutes);

    // Stops every timer (the document closes this frame).
    void stopTimers();
    // The window is being closed (its close event runs).
    bool isClosing() const { return closing_; }

    // The child frame whose view this is; null for a view of no frame.
    static CChildFrame* ofView(const CMyView* view);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Every tab's view takes the size of the tab shown, so a layout knows
    // its client area (and its paper frame) before it is first shown.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void autosave();
    // Shows what an autosave has to tell (its failure, or that it went to
    // the private folder) when it differs from the last one told; an empty
    // message (an autosave where it belongs) is remembered too.
    void reportAutosave(const QString& message);
    void setUpLayoutView();
    void hoverTick();
    QTimer* timerById(int id) const;

    QTabWidget* tabs_ = nullptr;
    QTimer* hoverTimer_ = nullptr;
    QTimer* autosaveTimer_ = nullptr;
    QTimer* viewSetupTimer_ = nullptr;
    std::vector<std::unique_ptr<CMyView>> ownedViews_;
    std::unique_ptr<CTarvexDoc> document_;
    std::unique_ptr<ViewFrame> viewFrame_;
    bool closing_ = false;
    QString autosaveMessage_; // the last autosave's, empty when it went where it belongs
    QString fallbackAutosave_; // the private file the drawing autosaves to while its folder cannot take it
};
