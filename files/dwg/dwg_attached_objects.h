#pragma once

#include "dwg_objects.h"
#include "import_skips.h"

#include <string>
#include <unordered_set>

// The objects of a DWG file that hang on its entities and table records:
// extension dictionaries and what they hold (XRECORD, DIMASSOC, context
// data of annotation scales, dynamic-block data, a viewport's SUN ...).
// What the open carried (dwg_carry_dictionaries.h) goes with its record;
// the rest a save leaves out, so the open names it by kind, an XRECORD
// that does not decode as "XRECORD (damaged)". What hangs on an entity in
// notRead (named as not read) goes with it; what a save writes in its own
// form (layouts, plot settings, image definitions and their reactors), the
// draw order and the dictionaries themselves are not named.
void nameDwgAttachedObjects(const DwgDrawing& dwg, const std::unordered_set<DwgHandle>& notRead,
                            const std::unordered_set<DwgHandle>& carried, SkippedKinds& notKept);

// The DXF name of a non-graphical object: its class's, else its fixed
// type's, else ACAD_PROXY_OBJECT.
std::string dwgObjectKindName(const DwgDrawing& dwg, const DwgObject& object);
