#pragma once

#include "carried_records.h"
#include "dwg_objects.h"

// The drawing properties of an R2004 file's own section, carried as the
// DWGPROPS record of the named-object dictionary that a DXF file or an
// older DWG holds, so that a save writes them in the place of its own.

// When the section holds anything and the root dictionary lists no
// DWGPROPS of its own (that one is carried with the others): adds the
// record, under a handle no object of the file uses, at the end of
// kept.objects and its entry to the root's record there.
void carryDwgSummaryInfo(const DwgDrawing& dwg, const DwgObject& root, CarriedFileObjects& kept);

// Whether a save goes without the file's drawing properties (and writes
// its own): the section holds some and there is no root dictionary (null
// root) to carry them in, or a read in part did not find the section and
// the root lists no DWGPROPS of its own.
bool dwgSummaryInfoNotKept(const DwgDrawing& dwg, const DwgObject* root);
