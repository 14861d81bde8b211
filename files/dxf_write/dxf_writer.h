#pragma once

// The DXF writer: the whole-file save and the state every part of the writer
// shares while one file is written (handles, owners, section and table state,
// the names the tables were written with).
//
// Who writes what:
//   dxf_writer.cpp          writeDxfDrawing: skeleton, section order
//   dxf_save_file.cpp       the spooled body and the safe replace of the file
//   dxf_write_header.cpp    HEADER and CLASSES
//   dxf_write_tables.cpp    TABLE / ENDTAB, fixed tables, LTYPE, LAYER, DIMSTYLE
//   dxf_write_blocks.cpp    BLOCK_RECORD table and BLOCKS section
//   dxf_write_entities.cpp  one entity record per call (uses the context below)
//   dxf_write_objects.cpp   OBJECTS section (uses layouts and imageDefs below)
//
// Entity and object writers read from the context, never from globals:
//   - take every new handle with takeHandle(); write it in hexadecimal,
//     lower case (upper case only in block records, BLOCK and ENDBLK);
//   - write 330 / ownerHandle (model space, a layout's block record or a
//     block's record, set by whoever opens the space);
//   - write 67 / 1 when paperSpace is set;
//   - write only while entitiesOpen() is true;
//   - name linetypes with lineTypeName(index): empty means "write no 6 pair";
//   - name a referenced block with blockName(space, id);
//   - name the layer with layerName(layerId) (written whole, whatever its
//     length) and a dimension style with dimStyleName(styleId);
//   - lineweights go through dxfLineweight (dxf_lineweight.h).
//
// What writeDxfDrawing calls of the other writers is declared at the end of
// this header (writeDxfEntities, writeDxfObjects).

#include "drawing_data.h"
#include "dxf_pairs.h"
#include "import_skips.h"
#include "raster_image_def.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

class DxfCarriedObjectsWriter;
class DxfSavedPointers;
class mmBlock;
class mmObject;

// Fixed handles of the template every file is built on. Every handle taken
// from the counter is at or above dxfFirstFreeHandle.
namespace dxf_handle {
inline constexpr std::uint32_t BlockRecordTable = 0x1;
inline constexpr std::uint32_t LayerTable = 0x2;
inline constexpr std::uint32_t StyleTable = 0x3;
inline constexpr std::uint32_t LineTypeTable = 0x5;
inline constexpr std::uint32_t ViewTable = 0x6;
inline constexpr std::uint32_t UcsTable = 0x7;
inline constexpr std::uint32_t VportTable = 0x8;
inline constexpr std::uint32_t AppIdTable = 0x9;
inline constexpr std::uint32_t DimStyleTable = 0xA;
inline constexpr std::uint32_t Layer0 = 0x10;
inline constexpr std::uint32_t StandardTextStyle = 0x11;
inline constexpr std::uint32_t ModelSpaceRecord = 0x1F;
inline constexpr std::uint32_t ModelSpaceBlock = 0x20;
inline constexpr std::uint32_t ModelSpaceBlockEnd = 0x21;
inline constexpr std::uint32_t ModelLayout = 0x22;
inline constexpr std::uint32_t Layer0Dictionary = 0x13C;
inline constexpr std::uint32_t ActiveVport = 0xEA;
inline constexpr std::uint32_t ModelSpaceDictionary = 0x1CE;
} // namespace dxf_handle

inline constexpr std::uint32_t dxfFirstFreeHandle = 891; // 37b

// One paper-space layout as the file carries it. The writer's list holds
// DrawingData::layout(i) with tab order i + 1, the layout active in the file
// moved to the front; the file always has at least two layouts (the
// template's), so space may be null for the second one or both.
//   0: "*Paper_Space",  "Layout1", record D2, layout D3, BLOCK D4, ENDBLK D5;
//      its entities go in the ENTITIES section.
//   1: "*Paper_Space0", "Layout2", record D6, layout D7, BLOCK D8, ENDBLK D9.
//   i >= 2: "*Paper_Space<i-1>", "Layout<i+1>", handles from the counter.
//   Layouts from 1 on carry their entities inside their block.
struct DxfLayoutEntry {
    const LayoutSpace* space = nullptr;
    std::wstring blockName;
    std::wstring layoutName;
    std::uint32_t recordHandle = 0;  // BLOCK_RECORD; owner of its entities
    std::uint32_t layoutHandle = 0;  // LAYOUT object (OBJECTS section)
    std::uint32_t blockHandle = 0;   // BLOCK
    std::uint32_t blockEndHandle = 0; // ENDBLK
    int tabOrder = 0;                // 71 of the LAYOUT: 1, 2, ...
};

// One block definition as the file carries it: blocks of model space first,
// then those of each layout, each map in ascending id. Names are the block's
// with "?" made "_", made unique in the file ignoring case.
struct DxfBlockEntry {
    const EntitySpace* space = nullptr;
    const mmBlock* block = nullptr;
    std::wstring name;
    std::uint32_t recordHandle = 0;
};

// An IMAGEDEF a save writes, with one IMAGEDEF_REACTOR per image of it.
struct DxfSavedImageDef {
    std::wstring fileKey;          // its key in the image definitions
    std::uint32_t fileHandle = 0;  // the IMAGEDEF read it stands for; 0: none
    std::uint32_t handle = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> reactors; // (reactor, its image)
};

// The state of one save. Made by writeDxfDrawing; tests may make one over a
// pair writer of their own.
struct DxfWriteContext {
    DxfWriteContext(DxfFileContext& file, const DrawingData& drawingData, ImageDefMap* images)
        : out(file), drawing(drawingData), imageDefs(images) {}

    // Where the pairs go (dxfWriteText/Int/Real(&out, ...)); its openSection,
    // openTable, sectionsWritten and tablesWritten are the section and table
    // state of the file.
    DxfFileContext& out;
    const DrawingData& drawing;
    // The drawing's image definitions, or null (images then name no
    // definition).
    ImageDefMap* imageDefs = nullptr;
    // The IMAGEDEFs written, in the order of their first image: one per
    // IMAGEDEF the file held (each image keeps its own), one per image file
    // of images made here. Filled by the IMAGE writer.
    std::vector<DxfSavedImageDef> savedImageDefs;

    // Next free handle. Take handles only through takeHandle (not the
    // process-wide dxfHandleCounter): $HANDSEED is written from this counter
    // after everything else, so it lies above every handle of the file.
    std::uint32_t handleCounter = dxfFirstFreeHandle;
    std::uint32_t takeHandle() { return handleCounter++; }

    // Entities may be written: the ENTITIES section or a block is open.
    bool entitiesOpen() const { return (out.openSection & DxfSectionEntities) != 0; }

    // Where the entities being written live.
    std::uint32_t ownerHandle = dxf_handle::ModelSpaceRecord;
    bool paperSpace = false; // 67 / 1
    bool inBlock = false;    // inside a block definition (spline offsets stay off)
    // The space whose entities (or whose block's entities) are written; its
    // block map resolves block references.
    const EntitySpace* space = nullptr;
    // Id of the entity whose record is being written; -1 once its head has
    // taken its handle.
    std::int32_t entityId = -1;
    // The handle of the entity being written: the one a reference written
    // before it reserved (reservedEntityHandle), the one a viewport reserved
    // for it as its clip boundary, else a new one. Sheet entities (outside
    // blocks) keep theirs for the viewports written after them.
    std::uint32_t takeEntityHandle();
    // Set for the entity about to be written; taken by its record's head.
    std::uint32_t reservedEntityHandle = 0;
    // The handle of the first entity record written since it was cleared.
    std::uint32_t lastEntityHandle = 0;
    // The file handle of the entity about to be written, whose extension
    // dictionary its record names; cleared by the record's head.
    std::uint32_t entityFileHandle = 0;
    // The file handle of the entity whose record head was written last; 0
    // for one the file did not give.
    std::uint32_t recordFileHandle = 0;
    // The extended data the file gave the entity being written, which its
    // record ends with; null when none. A record that writes data of an
    // application of its own leaves it to the file's.
    const std::vector<CarriedPair>* entityExtData = nullptr;
    // The handle entity id of the sheet being written has, or is reserved
    // for it to take when it is written after the asking viewport.
    std::uint32_t sheetEntityHandle(std::int32_t id) { return sheetEntityHandleOf(space, id); }
    std::uint32_t sheetEntityHandleOf(const EntitySpace* sheet, std::int32_t id);
    std::map<std::pair<const EntitySpace*, std::int32_t>, std::uint32_t> sheetHandles;

    // Name written in the LTYPE table for each index of the linetype table;
    // filled by the LTYPE writer. Empty (also for an index outside the
    // table): not in the file, so write no 6 pair.
    std::vector<std::wstring> lineTypeNames;
    const std::wstring& lineTypeName(int index) const;

    // Handles of the STYLE and LTYPE entries written, by dxfFoldName of
    // their names: the dimension styles refer to them.
    std::map<std::wstring, std::uint32_t> textStyleHandles;
    // The text styles the save's records name that the drawing lacks, by
    // dxfFoldName: the STYLE table adds an entry of each name.
    std::map<std::wstring, std::wstring> namedTextStyles;
    // The unnamed STYLE entries of the shape files complex linetypes name,
    // by shape file (as the linetype holds it), with their handles.
    std::map<std::wstring, std::uint32_t> shapeFileHandles;
    std::map<std::wstring, std::uint32_t> lineTypeHandles;

    // Name the LAYER table holds for each layer id (whole, however long;
    // made unique ignoring case). An id without a layer gives "0", which
    // every file holds.
    std::map<std::int32_t, std::wstring> layerNames;
    const std::wstring& layerName(std::int32_t layerId) const;
    // The handle of each layer id's LAYER record.
    std::map<std::int32_t, std::uint32_t> layerHandles;

    // Name the DIMSTYLE table holds for each style id; null for an id
    // without a style.
    std::map<std::int32_t, std::wstring> dimStyleNames;
    const std::wstring* dimStyleName(std::int32_t styleId) const;

    std::vector<DxfLayoutEntry> layouts;
    std::vector<DxfBlockEntry> blocks;
    // (space, block id) -> position in blocks.
    std::map<std::pair<const EntitySpace*, std::int32_t>, std::size_t> blockIndex;
    // The file name of block id in the space, else in model space; null
    // when neither has such a block.
    const std::wstring* blockName(const EntitySpace* inSpace, std::int32_t blockId) const;

    // Name written as $DIMSTYLE: a style the DIMSTYLE table holds.
    std::wstring currentDimStyleName;

    // Carried records left out because a pair of theirs cannot be written.
    SkippedKinds notWritten;

    // The file's tables and objects written back (dxf_carry_objects.h);
    // null in writers of a part of a file.
    DxfCarriedObjectsWriter* carriedObjects = nullptr;
    // Which of those objects a pointer written as read may name; null: none.
    const DxfSavedPointers* savedPointers = nullptr;
};

// Saves the drawing as a DXF file (release 2000 layout). The file is written
// to a temporary file in the target's folder, flushed to disk and renamed
// over the target only when every byte was written; a failed save leaves the
// previous file as it was. The body goes to disk as it is written, into the
// new file behind room for the header (DxfSaveFile), so memory does not grow
// with the drawing. On failure returns
// false with a one-line reason in error (the caller shows its own message
// box). A carried record that would break the file is left out and counted
// in notWritten when it is given.
bool writeDxfDrawing(const std::filesystem::path& path, const DrawingData& drawing, ImageDefMap* imageDefs,
                     std::wstring& error, SkippedKinds* notWritten = nullptr);

// The $DWGCODEPAGE a save writes the drawing in: the one its file was read
// with where the writer has that code page, else "ANSI_1250".
std::wstring dxfSavedCodePage(const DrawingData& drawing);

// Implemented by the entity writer (dxf_write_entities.cpp): writes one
// entity. The caller sets ownerHandle, paperSpace, inBlock and space first
// and filters erased entities itself (entities of a block are written erased
// or not). True when the entity was written or is one the file never
// carries; false when a pair failed or no entity may be written now.
bool writeDxfEntities(DxfWriteContext& context, const mmObject& entity);

// Implemented by the OBJECTS writer (dxf_write_objects.cpp): the content of
// the OBJECTS section; the caller opens and ends the section. It writes one
// LAYOUT per entry of context.layouts (name, handles, tab order, owner
// recordHandle) with its entry in the layout dictionary, and the image
// definitions the IMAGE writer marked. True when every pair was written.
bool writeDxfObjects(DxfWriteContext& context);
