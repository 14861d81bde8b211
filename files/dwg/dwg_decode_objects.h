#pragma once

#include "dwg_object_framing.h"
#include "dwg_objects.h"

// Decoders of the non-graphical objects a save carries back. Each runs on
// streams just past the object's common data (owner, reactors and
// dictionary read) and returns false when a read fails or the object's
// data does not end where its handles begin.

// A dictionary with a default is told by dictionary.withDefault, set before.
bool decodeDwgDictionary(DwgObjectStreams& streams, DwgDictionary& dictionary);
bool decodeDwgGroup(DwgObjectStreams& streams, DwgGroup& group);
bool decodeDwgSortTable(DwgObjectStreams& streams, DwgSortTable& table);
bool decodeDwgXRecord(DwgObjectStreams& streams, DwgXRecord& record);
bool decodeDwgDictionaryVariable(DwgObjectStreams& streams, DwgDictionaryVariable& variable);
bool decodeDwgScale(DwgObjectStreams& streams, DwgScale& scale);
// dwg_decode_styles.cpp: a multileader style (R2000 to R2004), a visual
// style (R13 to R2004).
bool decodeDwgMLeaderStyle(DwgObjectStreams& streams, DwgMLeaderStyle& style);
bool decodeDwgVisualStyle(DwgObjectStreams& streams, DwgVisualStyle& style);
// dwg_decode_material.cpp: a material (R13 to R2004).
bool decodeDwgMaterial(DwgObjectStreams& streams, DwgMaterial& material);
// dwg_decode_layout.cpp: a PLOTSETTINGS; a LAYOUT, which fails only when
// its name, tab or block do not read (settingsRead tells the rest).
bool decodeDwgPlotSettings(DwgObjectStreams& streams, DwgPlotSettings& plot);
bool decodeDwgLayout(DwgObjectStreams& streams, DwgLayout& layout);

// How an XRECORD stores the value of a group code, by the value class of
// the code's range; None for a code no value class holds.
enum class DwgXRecordValue { None, Text, Real, Int8, Int16, Int32, Int64, Bool, Point, Binary, Handle };
DwgXRecordValue dwgXRecordValueOf(int code);
