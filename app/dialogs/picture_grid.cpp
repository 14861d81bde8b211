/*
 * Shows named pictures as a grid of square tiles that can be dragged vertically and keep gliding
 * after the release. Labels and names sit in two parallel lists, and a tile's position follows
 * from its index, the column count and the scroll offset. A press starts the drag timer, whose
 * ticks measure the speed and start the throw timer; the throw timer's ticks change the offset and
 * place the tiles again until a limit is met. Timers go through an interface, so others can stand
 * in for Qt's. Signals report double clicks and possible changes in which places are visible.
 */
#include "picture_grid.h"

#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimerEvent>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>
#include <map>

// The Qt timers behind the ids.
class PictureGrid::QtTimers : public QObject, public GridTimers {
public:
    explicit QtTimers(PictureGrid& grid) : grid_(grid) {}

    void startTimer(int id, int periodMs) override
    {
        // Without this a restart would overwrite Qt's id, and the old timer would run on with no
        // way to stop it.
        killTimer(id);
        timers_[id] = QObject::startTimer(periodMs);
    }
    void killTimer(int id) override
    {
        const auto found = timers_.find(id);
        if (found == timers_.end())
            return;
        // The qualified name reaches Qt's function; the plain one would call this override again.
        QObject::killTimer(found->second);
        timers_.erase(found);
    }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        for (const auto& [id, qtId] : timers_) {
            if (qtId == event->timerId()) {
                grid_.timerFired(id);
                // The handler may start or kill timers and so change the map, which makes it
                // necessary to leave the loop at once.
                return;
            }
        }
    }

private:
    PictureGrid& grid_;
    std::map<int, int> timers_; // our id -> Qt's id
};

PictureGrid::PictureGrid(const Setup& setup, QWidget* parent)
    : QWidget(parent), setup_(setup), qtTimers_(std::make_unique<QtTimers>(*this)), timers_(qtTimers_.get())
{
}

// Defined here because the unique_ptr needs the complete QtTimers type to delete it.
PictureGrid::~PictureGrid() = default;

void PictureGrid::setTimers(GridTimers* timers)
{
    // Null brings back the grid's own Qt timers.
    timers_ = timers ? timers : qtTimers_.get();
}

int PictureGrid::columns() const
{
    if (!setup_.columnsFromWidth)
        return setup_.columns;
    // At least one column, however narrow the widget, because the callers divide by this number.
    return std::max(1, (width() - Margin) / Pitch);
}

QRect PictureGrid::placeRect(int index) const
{
    const int perRow = columns();
    // With 4 columns, index 9 lies in column 1 of row 2, both counted from 0. The scroll offset
    // moves only the vertical position.
    return QRect(Margin + Pitch * (index % perRow), Margin + Pitch * (index / perRow) + scrollY_, TileSize, TileSize);
}

QLabel* PictureGrid::tile(int index) const
{
    return (index >= 0 && index < placeCount()) ? tiles_[index] : nullptr;
}

void PictureGrid::place(int index)
{
    if (QLabel* label = tiles_[index])
        label->setGeometry(placeRect(index));
}

QLabel* PictureGrid::makeTile(const QString& name)
{
    auto* label = new QLabel(this);
    label->setObjectName(setup_.tileText);
    label->setAccessibleName(name);
    label->setToolTip(name);
    // The count is read before the tile is appended, so it equals the new index: the third tile
    // gets the first id plus 2.
    label->setProperty("controlId", setup_.firstControlId + placeCount());
    label->setFrameShape(QFrame::Box);
    // Centred, the frame covers the picture's outermost pixels and every
    // other pixel shows where it lies in the picture.
    label->setAlignment(Qt::AlignCenter);
    // The grid handles the mouse; a tile only shows its picture.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    names_.push_back(name);
    tiles_.push_back(label);
    place(placeCount() - 1);
    label->show();
    return label;
}

int PictureGrid::addTile(const QString& name, const QImage& picture)
{
    makeTile(name)->setPixmap(QPixmap::fromImage(picture));
    return placeCount() - 1;
}

int PictureGrid::addPlace(const QString& name)
{
    makeTile(name);
    return placeCount() - 1;
}

void PictureGrid::setPicture(int index, const QImage& picture)
{
    if (QLabel* label = tile(index))
        label->setPixmap(QPixmap::fromImage(picture));
}

void PictureGrid::dropTile(int index)
{
    if (index < 0 || index >= placeCount())
        return;
    delete tiles_[index];
    // The place stays as a gap, so the indices of later tiles remain valid.
    tiles_[index] = nullptr;
    names_[index].clear();
}

bool PictureGrid::placeShown(int index) const
{
    return index >= 0 && index < placeCount() && placeRect(index).intersects(rect());
}

int PictureGrid::addEmptyPlace()
{
    // Both lists grow even for a place without a label, or names would no longer match their
    // tiles.
    names_.emplace_back();
    tiles_.push_back(nullptr);
    return placeCount() - 1;
}

void PictureGrid::clear()
{
    for (QLabel* label : tiles_)
        delete label;
    tiles_.clear();
    names_.clear();
    scrollY_ = 0;
    update();
}

void PictureGrid::mousePressEvent(QMouseEvent* event)
{
    setCursor(Qt::OpenHandCursor);
    if (event->button() == Qt::LeftButton && placeCount() > 0) {
        dragging_ = true;
        // Both positions start at the press, so the first measurement counts only movement made
        // since then.
        measuredY_ = currentY_ = event->position().toPoint().y();
        timers_->startTimer(setup_.dragTimerId, MeasurePeriodMs);
    }
    QWidget::mousePressEvent(event);
}

void PictureGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_)
        currentY_ = event->position().toPoint().y();
    QWidget::mouseMoveEvent(event);
}

void PictureGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The timers are left running here: the next measurement decides whether the tiles glide on or
    // stop.
    dragging_ = false;
    unsetCursor();
    QWidget::mouseReleaseEvent(event);
}

int PictureGrid::tileAt(const QPoint& at) const
{
    if (placeCount() == 0)
        return -1;
    // Measuring from the first place takes the scroll offset into account.
    const QRect first = placeRect(0);
    const int dy = at.y() - first.top();
    const int dx = at.x() - first.left();
    const int perRow = columns();
    // The gap right of or below a tile counts as part of that tile, since whole pitches are
    // divided out.
    const int index = (dy / Pitch) * perRow + dx / Pitch;
    // Division rounds towards zero, so a point just above or left of the grid would land in row or
    // column 0 without the sign checks. The width check keeps a point right of the last column
    // from reaching the next row's tile.
    if (dy >= 0 && dx >= 0 && dx < Pitch * perRow && index < placeCount() && tiles_[index])
        return index;
    return -1;
}

void PictureGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (placeCount() == 0)
        return;
    const int index = tileAt(event->position().toPoint());
    if (index >= 0)
        emit tileDoubleClicked(index);
    else
        emit emptyDoubleClicked();
}

bool PictureGrid::event(QEvent* event)
{
    // The tiles leave the mouse to the grid: the grid shows their names.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const int index = tileAt(help->pos());
        // The tile's rectangle is passed along so that the tip disappears when the mouse leaves
        // it.
        if (index >= 0 && !names_[index].isEmpty())
            QToolTip::showText(help->globalPos(), names_[index], this, placeRect(index));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void PictureGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // With a fixed column count the positions do not depend on the size, but the visible part
    // does, so the signal is sent either way.
    if (setup_.columnsFromWidth) {
        for (int i = 0; i < placeCount(); ++i)
            place(i);
    }
    emit placesMoved();
}

void PictureGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    emit placesMoved();
}

void PictureGrid::timerFired(int id)
{
    if (id == setup_.dragTimerId)
        measureSpeed();
    else if (id == setup_.throwTimerId)
        moveTiles();
}

void PictureGrid::measureSpeed()
{
    const int delta = currentY_ - measuredY_;
    // After the release the last quarter second's speed stays in force.
    if (dragging_)
        measuredY_ = currentY_;
    // The result is the number of milliseconds per pixel. The division is in integers, so a
    // movement of more than 300 pixels also gives 0 and takes the stopping branch below.
    const int q = delta == 0 ? 0 : std::abs(300 / delta);
    if (q == 0) {
        timers_->killTimer(setup_.throwTimerId);
        // Released and still: nothing moves until the next press starts
        // the measuring again.
        if (!dragging_)
            timers_->killTimer(setup_.dragTimerId);
        return;
    }
    // Slow movement gets small steps, fast movement larger ones. For 30 pixels q is 10 and d is 7:
    // 8 pixels every 80 ms. For 100 pixels q is 3 and d is 23: 24 pixels every 72 ms. Adding 1
    // keeps the step from being 0 when q exceeds 70.
    const int d = 70 / q;
    timers_->startTimer(setup_.throwTimerId, q * (d + 1));
    step_ = delta > 0 ? d + 1 : -(d + 1);
}

void PictureGrid::moveTiles()
{
    if (placeCount() == 0)
        return;
    const QRect area = rect();
    const int top = area.top();
    const int bottom = area.top() + area.height();
    const QRect first = placeRect(0);
    const QRect last = placeRect(placeCount() - 1);
    const int firstTop = first.top();
    const int lastBottom = last.top() + last.height();
    int step = step_;
    bool crossed = false;
    if (step < 0) {
        // Moving up, the usual limit is the last tile's bottom resting a margin above the lower
        // edge. If it is already higher than that, as with few tiles, the first tile stops at the
        // top margin instead.
        if (lastBottom + Margin < bottom) {
            crossed = firstTop + step < top + Margin;
            if (crossed)
                step = top + Margin - firstTop;
        } else {
            crossed = lastBottom + step < bottom - Margin;
            // The step is cut to end exactly on the limit: with 20 pixels left, a step of -24
            // becomes -20.
            if (crossed)
                step = bottom - Margin - lastBottom;
        }
    } else if (step > 0) {
        // Moving down mirrors this: the first tile stops at the top margin, or, if it is already
        // below that, the last tile stops at the bottom margin.
        if (firstTop - Margin > top) {
            crossed = lastBottom + step > bottom - Margin;
            if (crossed)
                step = bottom - Margin - lastBottom;
        } else {
            crossed = firstTop + step > top + Margin;
            if (crossed)
                step = top + Margin - firstTop;
        }
    }
    if (crossed) {
        // The drag timer must stop too, or its next tick would start the throw again. Measuring
        // resumes with the next press.
        timers_->killTimer(setup_.throwTimerId);
        timers_->killTimer(setup_.dragTimerId);
    }
    // The offset has to change before the loop, because place() computes each position from it.
    scrollY_ += step;
    for (int i = 0; i < placeCount(); ++i)
        place(i);
    update();
    emit placesMoved();
}
