#pragma once

#include "dwg_convert.h"
#include "import_skips.h"

class mmBlock;

// The DWG side of carrying what the drawing does not build: ATTDEF, RAY,
// XLINE, TOLERANCE, LEADER, MLINE (of the "Standard" style),
// REGION, 3DSOLID and BODY of SAT data, WIPEOUT, OLE2FRAME, LIGHT, MESH (and
// the ATTRIBs of an INSERT with their SEQEND) are put into the DXF group
// pairs the DXF reader keeps for them and added to drawing.carried in their
// place (the block, else the context's layout, else model space) after the
// entity last added there, the ATTRIBs to their INSERT, so that a save
// writes them back as it writes those of a DXF file.

// Carries the entity when its kind is one of those and it decoded; false
// leaves it to be counted as not read.
bool carryDwgEntity(const DwgObject& object, DwgConvertContext& context, mmBlock* block);

// A layout's own sheet viewport, which is no viewport of the drawing, is
// carried in the context's layout so that a save writes the sheet back as it
// writes a DXF file's. False when it is no viewport or no layout is read.
bool carryDwgSheetViewport(const DwgObject& viewport, DwgConvertContext& context);

// The INSERT was just added to the place: its ATTRIBs and their SEQEND go
// into it. An attribute that did not decode is counted in notRead.
void carryDwgAttributes(const DwgObject& insert, DwgConvertContext& context, mmBlock* block, SkippedKinds& notRead);

// The INSERT was not added: its ATTRIBs go with it, counted in notRead.
void countDwgAttributes(const DwgObject& insert, const DwgDrawing& dwg, SkippedKinds& notRead);

// The name of the STYLE entry of a handle; empty when the file has none.
std::wstring dwgTextStyleName(const DwgDrawing& dwg, DwgHandle style);
