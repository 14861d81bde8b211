#pragma once

// The view a DWG file opens on (its first VPORT entry "*Active"), as the
// pairs of the DXF record a save writes back while the view has not moved.

#include "carried_records.h"
#include "dwg_objects.h"

#include <vector>

// The record's pairs after its name, in a DXF file's order; a release older
// than R2000 lacks the viewport's own UCS and render mode, which take the
// values a new viewport has.
std::vector<CarriedPair> dwgActiveViewPairs(const DwgVportEntry& viewport);
