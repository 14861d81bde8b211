#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

// Timers by id, so that tests drive them with a fake clock.
class GridTimers {
public:
    virtual ~GridTimers() = default;
    // Starts the timer, or restarts it with the new period.
    virtual void startTimer(int id, int periodMs) = 0;
    virtual void killTimer(int id) = 0;
};

// A grid of 70 x 70 pictures on a 75-pixel pitch from (5, 5), scrolled by
// dragging with inertia on two timers, a tile picked by double click.
// Every grid place keeps its name, also one whose picture failed (its name
// is then empty), so places and names never drift apart.
class PictureGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int TileSize = 70;
    static constexpr int Pitch = 75;
    static constexpr int Margin = 5;
    static constexpr int MeasurePeriodMs = 250;

    struct Setup {
        int columns = 3;
        int dragTimerId = 501;
        int throwTimerId = 502;
        int firstControlId = 2002;
        QString tileText; // the window text of every tile
        // As many columns as the width holds (at least one), instead of `columns`.
        bool columnsFromWidth = false;
    };

    explicit PictureGrid(const Setup& setup, QWidget* parent = nullptr);
    ~PictureGrid() override;

    // Replaces the Qt timers (tests); null goes back to them.
    void setTimers(GridTimers* timers);

    // Adds a place after the last one showing the picture; returns its index.
    int addTile(const QString& name, const QImage& picture);
    // Adds a place that stays empty (its picture could not be made).
    int addEmptyPlace();
    // Adds a place with its name and a blank tile whose picture comes
    // later (setPicture), once the place is shown.
    int addPlace(const QString& name);
    void setPicture(int index, const QImage& picture);
    // The place's picture could not be made: it stays empty and nameless.
    void dropTile(int index);
    // Whether any of the place lies within the grid's window now.
    bool placeShown(int index) const;
    void clear();

    int placeCount() const { return static_cast<int>(names_.size()); }
    const std::vector<QString>& names() const { return names_; }
    // The tile widget of a place; null for an empty place.
    QLabel* tile(int index) const;
    // Where a place lies now, scrolled, in this widget's coordinates.
    QRect placeRect(int index) const;
    // The place of the tile under the point; -1 for none (a gap, an empty
    // place).
    int tileAt(const QPoint& at) const;

    bool dragging() const { return dragging_; }
    int scrollStep() const { return step_; }

    // The timer's work when it fires.
    void timerFired(int id);

signals:
    // A double click on the place of a tile.
    void tileDoubleClicked(int index);
    // A double click on no tile (an empty place, a gap past the last one).
    void emptyDoubleClicked();
    // Other places may have come into the window (scrolled, resized, shown).
    void placesMoved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int columns() const;
    class QtTimers;
    void measureSpeed();
    void moveTiles();
    void place(int index);
    QLabel* makeTile(const QString& name);

    Setup setup_;
    std::unique_ptr<QtTimers> qtTimers_;
    GridTimers* timers_;
    std::vector<QString> names_;
    std::vector<QLabel*> tiles_; // null for an empty place
    int scrollY_ = 0;
    bool dragging_ = false;
    int measuredY_ = 0;
    int currentY_ = 0;
    int step_ = 0;
};
