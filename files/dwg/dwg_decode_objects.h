#pragma once

#include "dwg_object_framing.h"
#include "dwg_objects.h"

// Decoders of the non-graphical objects a save carries back. Each runs on
// streams just past the object's common data (owner, reactors and
// dictionary read) and returns false when a read fails or the object's
// data does not end where its handles begin.

bool decodeDwgDictionary(DwgObjectStreams& streams, DwgDictionary& dictionary);
bool decodeDwgGroup(DwgObjectStreams& streams, DwgGroup& group);
bool decodeDwgSortTable(DwgObjectStreams& streams, DwgSortTable& table);
