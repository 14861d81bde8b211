#pragma once

#include "carried_records.h"
#include "object.h"
#include "undo_ring.h"

#include <cstdint>
#include <vector>

// An undo step's entry that holds the carried records of one space as they
// were before an edit of them: UNDO and REDO swap them with the live ones.
// It never lives in a space; its id lies below every entity id.
class CarriedPlaceStep : public mmObject {
public:
    static constexpr std::int16_t Type = 10004;
    static constexpr int32_t Id = INT32_MIN + 2;

    CarriedPlaceStep(CarriedRecords& live, const EntitySpace* space, std::vector<CarriedRecord> kept);
    // The live records take the kept ones, which keep the live ones' former
    // state for the other direction.
    void swapWithLive();

private:
    CarriedRecords* live_;
    const EntitySpace* space_;
    std::vector<CarriedRecord> kept_;
};
