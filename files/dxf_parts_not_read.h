#pragma once

#include "dxf_entity_records.h"
#include "import_skips.h"

// What a record built into the drawing gives that the drawing does not hold
// (a linetype scale, thickness or transparency of its own, its invisibility:
// it is drawn and saved visible, a polyface's face records of their own colour
// or layer, a hatch's spline edge no curve can be made of), counted in
// notRead by kind as "LINE linetype scale", so the user hears of it after the
// open.
void noteDxfPartsNotRead(const DxfEntityRecord& record, const DxfGeometry& geometry, SkippedKinds& notRead);

// A transparency (440 as a DXF file gives it) other than by layer.
inline bool ownTransparency(std::int64_t value)
{
    return value >= 0 && ((value >> 24) & 0xFF) != 0;
}
