#pragma once

#include "dwg_objects.h"
#include "import_skips.h"

#include <unordered_set>

// The objects of a DWG file that hang on its entities and table records:
// extension dictionaries and what they hold (XRECORD, DIMASSOC, context
// data of annotation scales, dynamic-block data, a viewport's SUN ...). A
// save writes the records anew without them, so the open names them by
// kind. What hangs on an entity in notRead (named as not read) goes with
// it; what a save writes in its own form (layouts, plot settings, image
// definitions and their reactors), the draw order and the dictionaries
// themselves are not named.
void nameDwgAttachedObjects(const DwgDrawing& dwg, const std::unordered_set<DwgHandle>& notRead,
                            SkippedKinds& notKept);
