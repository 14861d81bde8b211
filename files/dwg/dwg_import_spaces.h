#pragma once

#include "dwg_convert.h"
#include "import_skips.h"

class mmBlock;

// Converts one entity of a space or block into the block (null: the
// context's layout or model space), an invisible one as a visible one as the
// DXF reader reads it; an INSERT's ATTRIBs follow it, and the kinds the
// drawing only carries are carried (dwg_carry.h). What is neither is counted
// under its kind. The records that only frame others (BLOCK, ENDBLK, SEQEND,
// VERTEX) and ATTRIBs, which go with their INSERT, are passed over.
void importDwgEntityCounted(const DwgObject& object, DwgConvertContext& context, mmBlock* block,
                            SkippedKinds& notRead);

// The file's paper space into the drawing's layouts, as the DXF reader
// places them: the active layout's entities (entity mode 1) into active,
// named after its LAYOUT; every other layout's block into the layouts after
// active (added as needed), in tab order, each named after its LAYOUT; then
// active moves to where its own tab stands. A layout's first viewport is the
// sheet's own and is not added. Each layout, and model space, takes its
// LAYOUT's page set-up; one whose values do not read is named.
void importDwgLayouts(DwgConvertContext& context, LayoutSpace& active, SkippedKinds& notRead);
