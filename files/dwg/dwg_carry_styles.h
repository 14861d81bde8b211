#pragma once

#include "carried_records.h"
#include "dwg_objects.h"

// Styles of a DWG file's named-object tree in the form a DXF open keeps a
// DXF file's, so that one of a name every saved file holds takes that
// record's place in the save.

// Whether the style holds a handle the save's own record of another name
// in the same list holds: written under it, it would be lost, so it is not
// carried and the open names it.
bool dwgStyleTakesSavedHandle(const DwgDrawing& dwg, const DwgObject& object);

CarriedObject dwgCarriedMLeaderStyle(const DwgObject& object, const DwgMLeaderStyle& style);
