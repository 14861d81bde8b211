#pragma once

#include "app_state.h"
#include "command_dialogs_qt.h"
#include "frame_services_impl.h"
#include "printer_metrics_qt.h"
#include "linetype_table.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <memory>
#include <string>
#include <vector>

class CChildFrame;
class CCustomPane;
class CMyView;
class CommandWindowOutput;
class CommandWindowShell;
class QAction;
class QMdiArea;
class QMdiSubWindow;
class SelectionPalette;
class TarvexStatusBar;

// The application's main window: the MDI area with one tabbed child frame
// per drawing, the three docking panes, the status bar, the drawing-aid
// settings the views read, and the child frame and view that commands,
// dialogs and modules address. UI thread only; worker threads reach it
// through the frame services, which post to this thread.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char* FrameTitle = "Tarvex 2017";

    // Pane ids and the templates of their dialogs.
    static constexpr int PropertiesPaneId = 150;
    static constexpr int BlockExplorerPaneId = 321;
    static constexpr int CommandPaneId = 320;
    static constexpr unsigned int PropertiesTemplate = 154;
    static constexpr unsigned int BlockExplorerTemplate = 32775;
    static constexpr unsigned int CommandTemplate = 138;

    // Object-snap mode bits of snapModes.
    static constexpr int SnapNearest = AppState::SnapNearest;
    static constexpr int SnapEndPoint = AppState::SnapEndPoint;
    static constexpr int SnapIntersection = AppState::SnapIntersection;
    static constexpr int SnapPerpendicular = AppState::SnapPerpendicular;

    // Constructs the members; the grid is on. Nothing else is set before
    // OnCreate.
    CMainFrame();
    ~CMainFrame() override;

    // Builds the window (OnCreate), starting maximised. False when the
    // frame was built before.
    bool LoadFrame();
    // The creation: command names, title, MDI tabs, status bar, panes,
    // drawing-aid settings. 0 on success; -1 when the frame was built before.
    int OnCreate();
    // The three panes with their hosted dialogs; the pane-visible flags
    // become true.
    void createDockingPanes();
    // The status bar's elements; they are built once.
    void createStatusBar();
    // The small icon of the Properties pane.
    void setDockingWindowIcons(bool hiColour);

    // Status bar. Before the status bar is ready these change nothing.
    void setCoordText(const QString& text);
    void setSpaceText(bool paper);
    void showProgress(const QString& text);
    void setProgressPos(int position);
    void hideProgress();

    // GL: the four cursor textures (pan hand, pick box, crosshair pixel,
    // zoom magnifier) in the context current on this thread, inverted for a
    // dark background. Nothing without a current context.
    void loadOverlayTextures(bool darkBackground);

    // Shows and activates the Properties pane; its visible flag is left as
    // it is.
    void showPropertiesPane();

    QMdiArea* mdiArea() const { return mdiArea_; }
    // The child frame of the active MDI window; null when there is none.
    CChildFrame* activeMdiChild() const;
    // Puts a child frame into the MDI area and keeps the title and the
    // frame records in step with it.
    void addChildFrame(CChildFrame* frame);
    // Title: the active drawing's name, a dash and the frame title, or the
    // frame title alone.
    void updateFrameTitle();

    // Binds the command line to a view (null: nothing changes).
    void attachCommandLine(CMyView* view);

    // Opens each dropped file as a drawing, as File Open does.
    void openDroppedFiles(const QStringList& paths);

    // The regeneration a finished command left pending (appState's
    // regenPending): the active view is regenerated when it runs no command;
    // the flag is cleared either way. Runs from a zero-interval timer armed
    // when the event loop is about to wait, never in a loop of its own.
    void idleRegeneration();
    bool idleRegenerationArmed() const { return idleTimer_.isActive(); }

    // ---- Fields, in order ---------------------------------------------------

    CommandWindowShell* commandDialog = nullptr;
    CCustomPane* commandPane = nullptr;
    QWidget* propertiesPalette = nullptr;
    CCustomPane* propertiesPane = nullptr;
    // The palette the selection sets refresh; null without one.
    SelectionPalette* selectionPalette = nullptr;
    QWidget* blockExplorer = nullptr;
    CCustomPane* blockExplorerPane = nullptr;
    // The child frame and view that commands, dialogs and modules address;
    // null until a child frame is activated, and again once that frame is
    // gone.
    CChildFrame* activeChildFrame = nullptr;
    CMyView* currentView = nullptr;
    bool statusBarReady = false;
    // The process-wide command and drawing-aid state lives in appState();
    // these name it. Oldest first; the command interpreter keeps at most 20.
    std::vector<std::wstring>& recentCommands;
    // The command box's names, filled at creation; each new view's command
    // box gets them.
    std::vector<std::wstring>& commandNames;
    // Raster files waiting to be inserted one by one by the active view.
    std::vector<std::wstring> queuedRasterFiles;
    // The frame's linetype table, which the linetype loader fills.
    std::vector<LineType>& lineTypes;
    TarvexStatusBar* statusBar = nullptr;
    int& snapModes;
    bool& osnapOn;
    bool& otrackOn;
    bool& dynInputOn;
    // The LWT and GRID toggles are the values entity drawing and the scene
    // pass read.
    bool& lineWeightOn;
    bool& gridOn;
    bool propertiesPaneVisible = false;
    bool commandPaneVisible = false;
    bool blockExplorerPaneVisible = false;
    std::array<unsigned int, 4> overlayTextures{};

protected:
    // Tells the modules before the frame closes.
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createMdiArea();
    void createShortcuts();
    void readDrawingAidSettings();
    void showToggleStates();
    void onSubWindowActivated(QMdiSubWindow* window);
    void onFileNew();
    void onFileOpen();
    void onFileSave();

    QMdiArea* mdiArea_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QTimer idleTimer_;
    MainFrameServices services_;
    MainFrameStatusLink statusLink_;
    QtPrinterMetrics printerMetrics_;
    QtCommandDialogs commandDialogs_{*this};
    std::unique_ptr<CommandWindowOutput> commandOutput_;
    bool created_ = false;
};
