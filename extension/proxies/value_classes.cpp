/*
 * Holds the value types used with the drawing proxies: a list of points, a bag of object ids and a
 * rectangle, together with the call that turns the view's window into a rectangle in drawing
 * coordinates. The list and the bag keep a count beside their container and update both in their
 * own methods. The bag also keeps a read position, so reading it is a walk that starts at index 0
 * and goes up by one. The window call runs its work through runOnUiThread, because it reads the
 * live view.
 */
#include "tarvex_db.h"

#include "my_view.h"
#include "proxy_context.h"
#include "screen_conversion.h"

#include <algorithm>
#include <cmath>
#include <iterator>

// ---- TvDbPointArr ----------------------------------------------------------

TvDbPointArr::TvDbPointArr() : count(0) {}

// Goes through the assignment below, so a copy gets the same limited count.
TvDbPointArr::TvDbPointArr(const TvDbPointArr& other) : count(0)
{
    *this = other;
}

TvDbPointArr::~TvDbPointArr() = default;

// The copy takes the first count points, held between 0 and the number stored. With 3 points
// stored, a count of 5 copies 3, a count of 2 copies 2 and a count of -1 copies none.
TvDbPointArr& TvDbPointArr::operator=(const TvDbPointArr& other)
{
    if (this == &other)
        return *this;
    // A module may have written count itself: never read past the points.
    const auto n = static_cast<std::size_t>(std::clamp<std::int32_t>(other.count, 0,
                                                                      static_cast<std::int32_t>(other.points.size())));
    points.assign(other.points.begin(), other.points.begin() + static_cast<std::ptrdiff_t>(n));
    count = static_cast<std::int32_t>(n);
    return *this;
}

void TvDbPointArr::add(mmPoint point)
{
    points.push_back(point);
    count = static_cast<std::int32_t>(points.size());
}

// The index must be that of a stored point. The reference is to the stored point itself, so
// writing through it changes the list.
mmPoint& TvDbPointArr::getAt(int index)
{
    return points[static_cast<std::size_t>(index)];
}

void TvDbPointArr::updatePoint(int index, mmPoint& point)
{
    points[static_cast<std::size_t>(index)] = point;
}

void TvDbPointArr::clear()
{
    points.clear();
    count = 0;
}

// ---- TvDbSelectionBagArray -------------------------------------------------

TvDbSelectionBagArray::TvDbSelectionBagArray()
    : count(0), cleared(true), sizeHint(10), cursor(ids.begin()), cursorIndex(0)
{
}

TvDbSelectionBagArray::TvDbSelectionBagArray(const TvDbSelectionBagArray& other)
    : count(other.count), cleared(other.cleared), ids(other.ids), sizeHint(other.sizeHint), cursor(ids.begin()),
      cursorIndex(0)
{
}

TvDbSelectionBagArray& TvDbSelectionBagArray::operator=(const TvDbSelectionBagArray& other)
{
    if (this != &other) {
        count = other.count;
        cleared = other.cleared;
        ids = other.ids;
        sizeHint = other.sizeHint;
    }
    // An iterator belongs to its own map, so the read position starts over in this one instead of
    // being copied.
    cursor = ids.begin();
    cursorIndex = 0;
    return *this;
}

TvDbSelectionBagArray::~TvDbSelectionBagArray() = default;

// An id already present is not counted again. A new id leaves the read position at the end, so the
// next walk has to start with getAt(0).
void TvDbSelectionBagArray::add(std::int32_t id)
{
    auto [it, inserted] = ids.emplace(id, id);
    if (inserted) {
        ++count;
        cursor = ids.end();
        cursorIndex = static_cast<std::int32_t>(ids.size());
    } else {
        cursor = it;
        cursorIndex = static_cast<std::int32_t>(std::distance(ids.begin(), it));
    }
}

// Returns the id at the read position and steps past it, or -1 at the end. Index 0 rewinds; a
// higher index only moves forward.
std::int32_t TvDbSelectionBagArray::getAt(int index)
{
    if (index == 0) {
        cursor = ids.begin();
        cursorIndex = 0;
    }
    while (cursorIndex < index && cursor != ids.end()) {
        ++cursor;
        ++cursorIndex;
    }
    if (cursor == ids.end())
        return -1;
    const std::int32_t id = cursor->first;
    ++cursor;
    ++cursorIndex;
    return id;
}

void TvDbSelectionBagArray::remove(std::int32_t id)
{
    auto it = ids.find(id);
    if (it == ids.end())
        return;
    if (it == cursor) {
        // Never leave the cursor on an erased node.
        ids.erase(it);
        cursor = ids.begin();
        cursorIndex = 0;
    } else {
        // Ids are in ascending order, so erasing a smaller one moves the read position down by
        // one. With 1, 2, 3 and the position on 3 (index 2), removing 1 leaves it on 3 at index 1.
        const bool beforeCursor = cursor == ids.end() || it->first < cursor->first;
        ids.erase(it);
        if (beforeCursor)
            --cursorIndex;
    }
    --count;
}

void TvDbSelectionBagArray::clear()
{
    ids.clear();
    count = 0;
    cleared = true;
    cursor = ids.begin();
    cursorIndex = 0;
}

// ---- TvDbRect --------------------------------------------------------------

TvDbRect::TvDbRect() : minX(0.0), minY(0.0), maxX(0.0), maxY(0.0) {}

TvDbRect::TvDbRect(double minX, double minY, double maxX, double maxY)
    : minX(minX), minY(minY), maxX(maxX), maxY(maxY)
{
}

TvDbRect::~TvDbRect() = default;

TvDbRect& TvDbRect::operator=(const TvDbRect& other)
{
    minX = other.minX;
    minY = other.minY;
    maxX = other.maxX;
    maxY = other.maxY;
    return *this;
}

double TvDbRect::Width()
{
    return std::fabs(maxX - minX);
}

double TvDbRect::Height()
{
    return std::fabs(maxY - minY);
}

// Points on the edges are inside. The bounds must be in ascending order here, while Width and
// Height accept either order.
bool TvDbRect::Contains(mmPoint point)
{
    const double x = static_cast<float>(point.x);
    const double y = static_cast<float>(point.y);
    return minX <= x && x <= maxX && minY <= y && y <= maxY;
}

// ---- GetScreenRect ---------------------------------------------------------

void GetScreenRect(TvDbRect& rect)
{
    runOnUiThread([&rect] {
        ProxyTarget target;
        // Without a target the caller's rectangle stays as it was.
        if (!proxyTarget(target))
            return;
        CMyView& view = *target.view;
        const ViewTransform& transform = view.paperSpaceActive ? view.paperTransform : view.modelTransform;
        // Window pixels counted from the top: the client area's lower-left
        // and upper-right corners.
        double x0 = rect.minX, y0 = rect.minY, x1 = rect.maxX, y1 = rect.maxY;
        screenToWorld(0, view.clientHeight, x0, y0, transform);
        screenToWorld(view.clientWidth, 0, x1, y1, transform);
        rect = TvDbRect(x0, y0, x1, y1);
    });
}
