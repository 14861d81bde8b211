#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QString>

#include <vector>

class QAbstractButton;
class QMenu;
class QProgressBar;
class QToolButton;

// A static text pane of the status bar: a dark fill with white text, wide
// enough for a given number of "#" characters.
class MyPane : public QLabel {
    Q_OBJECT
public:
    static constexpr unsigned int FillColour = 0x505050;

    MyPane(int id, const QString& text, QWidget* parent = nullptr);

    int id() const { return id_; }
    // Asks for the width of that many "#" in the pane's font; a narrow
    // window may still squeeze the pane.
    void setWidthSizingText(int characters);

    QSize sizeHint() const override;

private:
    int id_;
    int sizingWidth_ = 0;
};

// The main window's status bar: the coordinate pane, the six drawing-aid
// toggles and a separator at the left; the text pane and the progress bar
// at the right. Elements are found by their position or their id.
class TarvexStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // Element ids.
    static constexpr int CoordsId = 101;
    static constexpr int GridId = 102;
    static constexpr int OsnapId = 103;
    static constexpr int SpaceId = 106;
    static constexpr int OtrackId = 107;
    static constexpr int DynId = 108;
    static constexpr int LwtId = 109;
    static constexpr int TextPaneId = 338;
    static constexpr int ProgressId = 339;
    // The object-snap menu attached to OSNAP: its item ids.
    static constexpr int SnapEndPointId = 32787;
    static constexpr int SnapNearestId = 32790;
    static constexpr int SnapIntersectionId = 32869;
    static constexpr int SnapPerpendicularId = 32870;

    explicit TarvexStatusBar(QWidget* parent = nullptr);

    // Builds the elements and the extended elements once; later calls do
    // nothing.
    void createElements();
    bool hasElements() const { return !elements_.empty(); }

    // Elements 0..7 from the left (the separator has id -1), extended
    // elements 0 (the text pane) and 1 (the progress bar).
    int elementCount() const { return static_cast<int>(elements_.size()); }
    int elementId(int index) const;
    QWidget* element(int index) const;
    QWidget* extendedElement(int index) const;
    // The text of an element (its button or pane text); empty for others.
    QString elementText(int index) const;
    void setElementText(int index, const QString& text);
    QString extendedText() const;
    void setExtendedText(const QString& text);

    MyPane* coordinatePane() const { return coords_; }
    MyPane* textPane() const { return textPane_; }
    // Where hover tips of buttons and menu items are shown.
    QLabel* tipPane() const { return tipPane_; }
    QProgressBar* progressBar() const { return progress_; }
    // The toggle button with the id (102, 103, 106..109); null for others.
    QToolButton* toggle(int id) const;
    // Menu 139 of the OSNAP toggle.
    QMenu* snapMenu() const { return snapMenu_; }

    // Shows a toggle pressed or not. Clicking a toggle does not change its
    // state by itself: the command it sends decides, and the frame shows the
    // result through this.
    void setToggleChecked(int id, bool checked);
    // Ticks a snap-mode item of menu 139.
    void setSnapItemChecked(int id, bool checked);

signals:
    // A toggle or a snap-mode item was chosen: its command id.
    void commandTriggered(int id);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addToggle(int id, const QString& text, const QString& tip);

    struct Element {
        int id;
        QWidget* widget;
    };
    std::vector<Element> elements_;
    std::vector<QWidget*> extended_;
    MyPane* coords_ = nullptr;
    MyPane* textPane_ = nullptr;
    QLabel* tipPane_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QMenu* snapMenu_ = nullptr;
};
