#pragma once

#include "carried_records.h"
#include "dwg_convert.h"
#include "import_skips.h"

// The tree of a DWG file's named-object (root) dictionary kept in the form
// a DXF open keeps a DXF file's, so that a save merges it into the
// dictionaries every saved file holds: what is listed there under names
// of its own is written back, what has a name the save's own objects hold
// is stood for by them.

// The root dictionary: the one the header names, else the first without
// an owner; null when none decodes.
const DwgObject* dwgRootDictionary(const DwgDrawing& dwg);

// After the root dictionary and the dictionaries of its every saved file
// holds were carried: every dictionary, XRECORD, drawing variable and
// annotation scale reached from the root's entries down owner chains
// (carryDwgOwnedObjects), but for the dictionaries a save writes in its own
// form (layouts, plot settings ...), that decodes and is not carried yet;
// in file order at the end of kept.objects.
void carryDwgNamedObjects(const DwgDrawing& dwg, CarriedFileObjects& kept);

// Names by kind each object listed in that tree that a save neither writes
// back nor stands for by an object of its own of the same name in the
// same dictionary: one of a kind the open does not carry, a damaged one,
// an image definition no image the drawing took uses, what the extension
// dictionaries of layouts the drawing did not take hold. What the save
// writes in its own form (layouts, plot settings, used image definitions)
// and groups (named apart) are not; a dictionary is named by what it
// holds. R2004's drawing properties a save cannot keep are named too
// (dwgSummaryInfoNotKept).
void nameDwgNamedObjectsNotCarried(const DwgConvertContext& context, SkippedKinds& notKept);
