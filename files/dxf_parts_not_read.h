#pragma once

#include "dxf_entity_records.h"
#include "import_skips.h"
#include "linetype_table.h"

// What a record built into the drawing gives that the drawing does not hold
// (a linetype scale, thickness, transparency or plot style of its own, its invisibility:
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

// A record kept for the save but not drawn (RAY, XLINE, LEADER ...), counted
// as not drawn in notRead by its kind. An ATTDEF in a block is left out: a
// reference shows its ATTRIBs instead.
void noteCarriedNotDrawn(const std::string& kind, bool inBlock, SkippedKinds& notRead);

// A point drawn plain (a dot with the program's marker) where the drawing's
// $PDMODE (pointStyle) asks for another style: counted as not drawn in
// notRead as "POINT style $PDMODE 35".
void notePointStyleNotDrawn(bool isPoint, int pointStyle, SkippedKinds& notRead);

// The shapes a complex linetype puts between its dashes, which come from
// shape files the program cannot read: counted as not drawn in notRead as
// "LTYPE shape". Its texts are drawn.
void noteLineTypeElementsNotDrawn(const std::vector<LineTypeElement>& elements, SkippedKinds& notRead);
