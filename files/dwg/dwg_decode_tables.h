#pragma once

#include "dwg_object_framing.h"
#include "dwg_objects.h"

// Decoders of the table objects the import reads. Each runs on streams just
// past the object's common data and returns false when a read fails.

// BLOCK_CONTROL, LAYER_CONTROL, STYLE_CONTROL, DIMSTYLE_CONTROL (type says which).
bool decodeDwgTableControl(DwgObjectStreams& streams, int type, DwgTableControl& control);
bool decodeDwgBlockHeader(DwgObjectStreams& streams, DwgBlockHeader& header);
bool decodeDwgLayer(DwgObjectStreams& streams, DwgLayer& layer);
bool decodeDwgDimStyle(DwgObjectStreams& streams, DwgDimStyle& style);
bool decodeDwgTextStyle(DwgObjectStreams& streams, DwgTextStyle& style);
// Up to its dashes' lengths; the shapes and texts of a complex one are not read.
bool decodeDwgLinetype(DwgObjectStreams& streams, DwgLinetype& linetype);

bool decodeDwgAppId(DwgObjectStreams& streams, DwgAppId& application);
