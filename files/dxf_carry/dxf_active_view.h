#pragma once

// The file's active model view: the VPORT record "*Active" of the TABLES
// section, read for the save to write back while the view has not moved.

#include "stored_model_view.h"
#include "dxf_pair_chain.h"

struct DxfFileContext;

// Just after the VPORT table's name pair: reads the table's records and
// keeps the first "*Active" one's pairs (ignoring case) in view.filePairs,
// without handles, owners, class markers, its name and references. Stops on
// the first group-0 pair that starts no VPORT record and gives it back, so
// the table search goes on from there.
void readDxfActiveView(DxfFileContext& context, StoredModelView& view);

// The pairs of the "*Active" record after its name and before the extended
// data: the view moved (centre, height, aspect of view), the file's own,
// or the fixed view of a drawing that has neither.
void writeDxfActiveViewPairs(TablePairs& pairs, const StoredModelView& view);
