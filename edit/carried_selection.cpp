/*
 * Lets edit commands keep, copy, erase and transform the records a drawing carries for the active
 * space. CarriedSelection matches a list of ids against the space's record list, and the erase and
 * transform functions build on it. keepCarriedRecords() has to run before a change, because it
 * saves the list as it stands. The last three functions build the plane maps that
 * transformCarried() applies.
 */
#include "carried_selection.h"

#include "carried_place_step.h"
#include "carried_record_copy.h"
#include "my_view.h"
#include "pooled_entity.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

namespace {

std::vector<CarriedRecord>* placeOf(CMyView& view)
{
    const EntitySpace* space = view.activeSpace();
    return space && view.drawing ? view.drawing->carried.at(space, CarriedRecords::kSpaceItself) : nullptr;
}

} // namespace

CarriedSelection::CarriedSelection(CMyView& view, const std::vector<int32_t>& ids) : place_(placeOf(view))
{
    if (!place_ || ids.empty())
        return;
    // Both lists are short next to the entities: a sorted look-up each.
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    // The outer loop runs over the records, so an id given twice still selects its record once.
    // Records with a negative id are never selected.
    for (std::size_t i = 0; i < place_->size(); ++i) {
        const int32_t id = (*place_)[i].id;
        if (id >= 0 && std::binary_search(sorted.begin(), sorted.end(), id))
            indices_.push_back(i);
    }
}

// The pointers lead into the space's own list; adding or erasing records can make them invalid.
std::vector<CarriedRecord*> CarriedSelection::records() const
{
    std::vector<CarriedRecord*> out;
    out.reserve(indices_.size());
    for (std::size_t i : indices_)
        out.push_back(&(*place_)[i]);
    return out;
}

void keepCarriedRecords(CMyView& view, UndoStep& record)
{
    const EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return;
    const std::vector<CarriedRecord>* place = view.drawing->carried.at(space, CarriedRecords::kSpaceItself);
    // A space without records saves an empty list, so the step still stands for the state before
    // the first one was added.
    record.push_back(makePooledEntity<CarriedPlaceStep>(view.drawing->carried, space,
                                                        place ? *place : std::vector<CarriedRecord>()));
}

int32_t addCarriedCopy(CMyView& view, CarriedRecord copy, int32_t afterId)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return -1;
    dropFileHandle(copy);
    copy.afterId = afterId;
    // The number comes from the counter that entities use too, which keeps the two kinds of id
    // apart.
    copy.id = space->nextEntityId();
    const int32_t id = copy.id;
    std::vector<CarriedRecord>* place = view.drawing->carried.at(space, CarriedRecords::kSpaceItself);
    if (!place) {
        view.drawing->carried.add(space, CarriedRecords::kSpaceItself, std::move(copy));
        return id;
    }
    // A save looks records up by the entity they follow: the list stays in
    // that order, a copy after the others that follow the same entity.
    const auto at = std::upper_bound(place->begin(), place->end(), afterId,
                                     [](int32_t value, const CarriedRecord& r) { return value < r.afterId; });
    place->insert(at, std::move(copy));
    return id;
}

void eraseCarried(CMyView& view, const std::vector<int32_t>& ids)
{
    std::vector<CarriedRecord>* place = placeOf(view);
    if (!place || CarriedSelection(view, ids).empty())
        return;
    std::vector<int32_t> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    std::erase_if(*place, [&](const CarriedRecord& r) {
        return r.id >= 0 && std::binary_search(sorted.begin(), sorted.end(), r.id);
    });
    // An emptied list is exchanged for a fresh empty one through swapPlace(), so place must not be
    // used after this.
    if (place->empty()) {
        std::vector<CarriedRecord> none;
        view.drawing->carried.swapPlace(view.activeSpace(), CarriedRecords::kSpaceItself, none);
    }
}

void transformCarried(CMyView& view, const std::vector<int32_t>& ids, const PlaneMap& map)
{
    // The temporary selection may be gone while the loop runs; the pointers stay good because they
    // lead into the drawing's list.
    for (CarriedRecord* record : CarriedSelection(view, ids).records())
        transformCarriedRecord(*record, map);
}

PlaneMap turnAbout(double x, double y, double degrees)
{
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(r);
    const double s = std::sin(r);
    // The shift keeps (x, y) in place. For 90 degrees about (10, 0) it is (10, -10), so (12, 0)
    // turns to (0, 12) and ends at (10, 2).
    return PlaneMap{c, -s, s, c, x - c * x + s * y, y - s * x - c * y, 0.0};
}

PlaneMap scaleAbout(double x, double y, double factor)
{
    // A factor of 2 about (10, 5) gives the shift (-10, -5): (10, 5) stays and (12, 5) goes to
    // (14, 5).
    return PlaneMap{factor, 0.0, 0.0, factor, x - factor * x, y - factor * y, 0.0};
}

PlaneMap mirrorAcross(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double n = dx * dx + dy * dy;
    // Two equal points define no line and would divide by zero; a default map is returned. The
    // negated test catches NaN as well.
    if (!(n > 0.0))
        return PlaneMap{};
    // These are the cosine and sine of twice the line's angle. For the line from (0, 0) to (1, 1)
    // they are 0 and 1, which exchanges x and y.
    const double a = (dx * dx - dy * dy) / n;
    const double b = 2.0 * dx * dy / n;
    return PlaneMap{a, b, b, -a, ax - a * ax - b * ay, ay - b * ax + a * ay, 0.0};
}
