#pragma once

#include "dwg_objects.h"
#include "import_skips.h"

#include <string>

// What a DWG entity built into the drawing gives that the drawing does not
// hold, named as a DXF file's are (dxf_parts_not_read.h): its own linetype
// scale, thickness, transparency or invisibility, a polyface's vertex or
// face records of their own colour or layer; and an extrusion its conversion
// does not follow ("TEXT extrusion": the entity is drawn as if in the XY
// plane). kind is the entity's DXF name.
void noteDwgPartsNotRead(const DwgDrawing& dwg, const DwgObject& object, const std::string& kind,
                         SkippedKinds& notRead);
