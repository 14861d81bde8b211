#pragma once

#include "carried_record_transform.h"
#include "carried_records.h"
#include "undo_ring.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CMyView;

// The records the drawing carries but does not draw (LEADER, RAY ...) that a
// selection of the view's space holds: a selection knows them by the ids
// they took when selected, which no entity has.
class CarriedSelection {
public:
    CarriedSelection(CMyView& view, const std::vector<int32_t>& ids);

    bool empty() const { return indices_.empty(); }
    // The selected records in place order; null entries none.
    std::vector<CarriedRecord*> records() const;

private:
    std::vector<CarriedRecord>* place_ = nullptr;
    std::vector<std::size_t> indices_;
};

// Appends the view's space's records as they are now to the step, so that
// undoing it gives them back; call before changing them.
void keepCarriedRecords(CMyView& view, UndoStep& record);

// Adds a copy of the record to the view's space under a new selection id,
// without its file handle, written after the entity afterId (INT32_MAX:
// after everything); returns the id.
int32_t addCarriedCopy(CMyView& view, CarriedRecord copy, int32_t afterId);

// Drops the selected records of the view's space.
void eraseCarried(CMyView& view, const std::vector<int32_t>& ids);

// Maps every selected record of the view's space whose kind takes the map.
void transformCarried(CMyView& view, const std::vector<int32_t>& ids, const PlaneMap& map);

// The map of a turn by degrees about (x, y), as the entities take it.
PlaneMap turnAbout(double x, double y, double degrees);
// The map of a uniform scale about (x, y).
PlaneMap scaleAbout(double x, double y, double factor);
// The reflection about the line through (ax, ay) and (bx, by).
PlaneMap mirrorAcross(double ax, double ay, double bx, double by);
