/*
 * Trades a space's own carried records, not those of its blocks, with the kept ones, so repeated
 * calls alternate between two states.
 */
#include "carried_place_step.h"

#include <utility>

CarriedPlaceStep::CarriedPlaceStep(CarriedRecords& live, const EntitySpace* space, std::vector<CarriedRecord> kept)
    : live_(&live), space_(space), kept_(std::move(kept))
{
    typeCode = Type;
    id = Id;
}

void CarriedPlaceStep::swapWithLive()
{
    live_->swapPlace(space_, CarriedRecords::kSpaceItself, kept_);
}
