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
// Its dashes and the texts and shapes between them (R13 to R2004).
bool decodeDwgLinetype(DwgObjectStreams& streams, DwgLinetype& linetype);

bool decodeDwgAppId(DwgObjectStreams& streams, DwgAppId& application);
// A VPORT entry: its name and the view it stores.
bool decodeDwgVportEntry(DwgObjectStreams& streams, DwgVportEntry& viewport);

// A named view and a named UCS.
bool decodeDwgView(DwgObjectStreams& streams, DwgView& view);
bool decodeDwgUcs(DwgObjectStreams& streams, DwgUcs& ucs);
