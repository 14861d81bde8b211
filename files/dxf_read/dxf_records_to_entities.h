#pragma once

#include "dxf_entity_records.h"
#include "entity_handle_list.h"
#include "text_codes.h" // cleanMTextCodes

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DrawingData;
class DxfHost;
class mmBlock;
struct DxfFileContext;
struct LayoutSpace;

// Where the entities of one call go.
//   block set:   every entity goes into the block definition (its own ids);
//   else layout set: entities whose record carries the paper-space flag go to
//                the layout, the others to model space; with layoutBlock
//                set (the entities of a layout's own block record) all of
//                them go to the layout;
//   else:        model space.
struct DxfEntityTarget {
    mmBlock* block = nullptr;
    LayoutSpace* layout = nullptr;
    bool layoutBlock = false;
    // Called with an INSERT's block name before it binds: a block defined
    // further on is read first. False: the INSERT is not read.
    std::function<bool(const std::wstring&)> prepareBlock;
    // Called with a DIMENSION's block name: the block the file drew it with,
    // read apart from the drawing's blocks (null when there is none), kept
    // with the dimension to be written back while it is unchanged.
    std::function<std::shared_ptr<const mmBlock>(const std::wstring&)> dimensionBlock;
    // Where no carry reader notes them, for a block read apart: (id, file
    // handle) of each entity added; the file's objects hanging on it are
    // noted for the save.
    EntityHandleList* fileHandles = nullptr;
};

// Reads the entities at the context's position (inside the ENTITIES section,
// or inside a BLOCK with the context's inBlock set) one record after another
// until the section or block ends, and adds what each record builds to the
// target. Layers, colours, line weights and linetypes are resolved against
// the drawing and the process-wide linetype list (masterLineTypes); the host
// gives the glyph table, grey level and coordinate offset and hears of each
// viewport added to a layout. Consumes the closing ENDSEC (sectionKind
// becomes 0) or ENDBLK (inBlock becomes false) as readDxfEntityRecord does.
void buildEntityFromDxf(DxfFileContext& context, DrawingData& drawing, DxfHost& host,
                        const DxfEntityTarget& target);

