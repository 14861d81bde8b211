#pragma once

#include "block_name_index.h"
#include "dxf_sections.h"
#include "entity_handle_list.h"
#include "import_skips.h"
#include "raster_image_def.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DrawingData;
class DxfCarryReader;
class DxfHost;
class mmBlock;
struct DxfFileContext;
struct DxfDimensionBlocks;
struct DxfLayoutBlock;
struct DxfLayouts;
struct LayoutSpace;

// IMAGEDEF handle -> key of its definition in the ImageDefMap.
using ImageHandleMap = std::map<int32_t, std::wstring>;

// How a read went. opened() tells whether the drawing holds the file's
// contents; message() is the text to show the user (empty when all is well).
struct DxfReadResult {
    DxfReadStatus status = DxfReadStatus::Ok;
    SkippedKinds notRead{};       // kinds passed over while reading
    SkippedKinds notKeptOnSave{}; // read or carried, but a save would drop them
    // Why a file that could not be opened was not ("the file was not found");
    // may be empty.
    std::wstring reason{};

    bool opened() const { return status == DxfReadStatus::Ok || status == DxfReadStatus::EndedEarly; }
    std::wstring message() const;
};

// The text shown for a read status; empty for Ok.
std::wstring dxfReadMessage(DxfReadStatus status);

// Reads a whole DXF file into a fresh drawing: dimension styles, layers and
// linetypes from TABLES, block definitions (names beginning with "*" or "$"
// are passed over), model space and the paper space of the file's active
// layout from ENTITIES into layout, and the raster image definitions from
// OBJECTS into imageDefs and imageHandles when they are given. With a layout,
// the file's other layouts (each in a block of its own) follow it in tab
// order as readDxfLayoutBlocks places them, added to the drawing as needed;
// without one, paper-space entities of ENTITIES go to model space and the
// other layouts are not read. A file that is empty, binary or not DXF is
// refused before anything is read; a file cut off keeps what was read before
// the cut. Block names the drawing already has get a unique name
// (uniqueBlockName).
DxfReadResult readDxfDrawing(const std::filesystem::path& path, DrawingData& drawing, DxfHost& host,
                             LayoutSpace* layout, ImageDefMap* imageDefs = nullptr,
                             ImageHandleMap* imageHandles = nullptr);

// Ends a read of the file: the result holds what the read did not read (the
// block budget's cuts among it) and what a save will not keep, the carry
// reader's too; the file is closed (CannotOpen when the close fails).
DxfReadResult dxfEndRead(DxfHandle& handle, DxfReadStatus status, const DxfCarryReader& carry);

// The absolute folder of a drawing file, where its images are looked for;
// the folder as given when the working folder cannot be known.
std::wstring drawingFolderOf(const std::filesystem::path& path);

// The header of one BLOCK record.
struct DxfBlockHeader {
    std::wstring name;   // 2, and 3 (the one read last wins)
    int16_t flags = 0;   // 70
    double x = 0.0;      // 10, 20, 30: the base point
    double y = 0.0;
    double z = 0.0;
    std::wstring layerName; // 8
    std::wstring xrefPath;    // 1
    std::wstring description; // 4
    std::uint32_t recordHandle = 0; // 330: its BLOCK_RECORD
    bool damaged = false;           // a value of the header was malformed
};

// In the BLOCKS section: moves past the next BLOCK record and reads its
// header; false when the section has no further block (the search stops at
// the section's ENDSEC, which then ends the section).
bool dxfNextBlock(DxfFileContext* context, DxfBlockHeader& header);

// On a context just after a BLOCK record: reads the header's pairs. A block
// with entities leaves the context at its first entity with inBlock set; an
// empty block is consumed with its ENDBLK (an ENDSEC after it ends the
// section).
void dxfReadBlockHeader(DxfFileContext& context, DxfBlockHeader& header);

// A block name no block of the drawing's model space has, ignoring case (as
// INSERT binds names): the name itself when free, else the name with "_1",
// "_2" ... appended. The names are looked up through the read's index.
std::wstring uniqueBlockName(const DrawingData& drawing, const std::wstring& name, BlockNameIndex& names);

// The block loop of the BLOCKS section: every block becomes a block
// definition of the drawing's model space under the next block id, with its
// entities, except the spaces' blocks, the dimension blocks ("*D...", made
// again from the dimensions) and names empty or beginning with "$".
// Anonymous "*" blocks keep their name and the anonymous type. Entities are
// read once every block is known, so INSERTs bind whatever the order of
// definition. added hears of each named one (may be empty). When layouts is
// given, the blocks of layouts other than the active one
// (isDxfLayoutBlockName) are noted there for readDxfLayoutBlocks, and the
// active one's block record. When dimensionBlocks is given, the dimension
// blocks are noted there, and an INSERT in a block that names one defines it.
void readDxfBlocks(DxfFileContext& context, DrawingData& drawing, DxfHost& host,
                   const std::function<void(const std::shared_ptr<mmBlock>&)>& added,
                   DxfLayouts* layouts = nullptr, DxfDimensionBlocks* dimensionBlocks = nullptr);

// The dimension blocks of a file, noted by readDxfBlocks instead of being
// defined: saving makes them again from the dimensions. An INSERT may name
// one itself, though; readDxfDimensionBlock then defines it.
struct DxfDimensionBlocks {
    struct Noted {
        std::wstring name;
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        std::size_t firstEntity = 0;
        bool hasEntities = false;
        bool defined = false;
        bool drawsADimension = false; // a dimension read draws with it
    };
    std::vector<Noted> blocks;
    int nesting = 0; // dimension blocks being read inside one another
};

// Weighs an INSERT of the named block inside into (null: a space) against
// the context's block budget before it binds: false when it is cut. A name
// no block has passes (the INSERT binds to nothing anyway).
bool admitInsert(DxfFileContext& context, const DrawingData& drawing, const mmBlock* into,
                 const std::wstring& name);

// Defines the noted dimension block of that name (ignoring case) as an
// anonymous block with its entities, the first time it is named; nothing for
// any other name. The context's read position and state are put back.
void readDxfDimensionBlock(DxfFileContext& context, DrawingData& drawing, DxfHost& host,
                           DxfDimensionBlocks& blocks, const std::wstring& name);

// Reads the entities of the noted dimension block into the block given; the
// context's read position and state are put back. With fileHandles, the
// (id, file handle) of each entity go there (a block read apart).
void readDxfNotedBlockEntities(DxfFileContext& context, DrawingData& drawing, DxfHost& host,
                               DxfDimensionBlocks& blocks, const DxfDimensionBlocks::Noted& noted, mmBlock& into,
                               EntityHandleList* fileHandles = nullptr);

// Reads the OBJECTS section: every IMAGEDEF becomes a definition keyed by its
// file name (the part after the last '/' or '\', case kept; the first of a
// name stays) and its handle is mapped to that key. The drawing's next
// image-definition handle becomes one above the largest handle read. When
// layouts is given, the tab order of every LAYOUT is noted there.
void readDxfObjects(DxfFileContext& context, DrawingData& drawing, ImageDefMap* imageDefs,
                    ImageHandleMap* imageHandles, DxfLayouts* layouts = nullptr);
