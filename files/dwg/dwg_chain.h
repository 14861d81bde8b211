#pragma once

#include "dwg_objects.h"

#include <vector>

// The entities of an owner (a block header's entities, a polyline's
// vertices), in order. R13 to R2000 files chain them: from first, each
// entity's link to the next (the next handle where the file gives no links)
// up to last. R2004 files list them in owned. A link that leads nowhere ends
// the walk; no walk takes more steps than the file has objects, so a damaged
// chain that loops still ends.
std::vector<const DwgObject*> dwgOwnedEntities(const DwgDrawing& dwg, DwgHandle first, DwgHandle last,
                                               const std::vector<DwgHandle>& owned);
