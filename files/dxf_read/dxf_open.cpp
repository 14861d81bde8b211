#include "dxf_open.h"

#include "block.h"
#include "drawing_data.h"
#include "dxf_carry_objects_read.h"
#include "dxf_carry_read.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_layout_blocks.h"
#include "dxf_pairs.h"
#include "dxf_records_to_entities.h"
#include "dxf_saved_pointers.h"
#include "dxf_tables.h"
#include "utf8_text.h"
#include "raster_readers.h"
#include "regular_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>

namespace {

int32_t truncatedPixels(double value)
{
    if (!(value > INT32_MIN && value < INT32_MAX))
        return 0;
    return static_cast<int32_t>(std::trunc(value));
}

void recordImageDef(DrawingData& drawing, ImageDefMap* imageDefs, ImageHandleMap* imageHandles,
                    const std::wstring& path, uint32_t handleBits, int32_t width, int32_t height)
{
    const auto handle = static_cast<int32_t>(handleBits);
    // The next handle lies above every handle read, whatever their order.
    const int64_t next = std::min<int64_t>(static_cast<int64_t>(handle) + 1, INT32_MAX);
    drawing.nextImageDefHandle = static_cast<int32_t>(std::max<int64_t>(drawing.nextImageDefHandle, next));

    const std::wstring key = imageFileKey(path);
    if (imageDefs && imageDefs->find(key) == imageDefs->end()) {
        RasterImageDef def;
        def.width = width;
        def.height = height;
        def.path = path;
        def.handle = handle;
        imageDefs->emplace(key, std::move(def));
    }
    if (imageHandles)
        imageHandles->emplace(handle, key);
}

// The groups of an IMAGEDEF after its subclass that a save writes back.
bool isImageDefValue(int32_t code)
{
    return code == 1 || code == 10 || code == 20 || code == 11 || code == 21 || code == 90 || code == 280 ||
           code == 281;
}

// Makes the table's entry of that name current, else the fallback where the
// table has it.
template <class Table>
void takeCurrent(const Table& table, const std::wstring& name, const wchar_t* fallback, int32_t& current)
{
    for (const std::wstring& wanted : {name, std::wstring(fallback)}) {
        for (const auto& [id, entry] : table) {
            if (!wanted.empty() && blockNamesEqualIgnoringCase(entry.name, wanted)) {
                current = id;
                return;
            }
        }
    }
}

} // namespace

std::wstring dxfReadMessage(DxfReadStatus status)
{
    switch (status) {
    case DxfReadStatus::Ok:
        return {};
    case DxfReadStatus::EndedEarly:
        return L"The drawing file ended early: only what came before the cut was read.";
    case DxfReadStatus::CannotOpen:
        return L"Error reading drawing file!";
    case DxfReadStatus::Empty:
        return L"The drawing file is empty.";
    case DxfReadStatus::Binary:
        return L"Binary DXF files cannot be read; save the drawing as ASCII DXF.";
    case DxfReadStatus::NotDxf:
        return L"The file is not a DXF drawing.";
    }
    return {};
}

std::wstring DxfReadResult::message() const
{
    return dxfReadMessage(status);
}

std::wstring drawingFolderOf(const std::filesystem::path& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return wideFromPath((error ? path : absolute).parent_path());
}

std::wstring uniqueBlockName(const DrawingData& drawing, const std::wstring& name, BlockNameIndex& names)
{
    if (!names.find(drawing.model.blocks, name))
        return name;
    for (int64_t n = 1;; ++n) {
        std::wstring candidate = name + L"_" + std::to_wstring(n);
        if (!names.find(drawing.model.blocks, candidate))
            return candidate;
    }
}

bool dxfNextBlock(DxfFileContext* context, DxfBlockHeader& header)
{
    if (!context || context->sectionKind != DxfSectionBlocks)
        return false;
    DxfFileContext& c = *context;
    if (dxfFindRecordInSection(c, "BLOCK")) {
        dxfReadBlockHeader(c, header);
        return true;
    }
    c.inBlock = false;
    if (!dxfAtEnd(c)) {
        // A section that lacks its ENDSEC ends at the next one's SECTION,
        // which is left for the section search.
        dxfReadPair(c);
        if (c.pairValue != "ENDSEC")
            dxfRestorePosition(c);
        c.sectionKind = DxfSectionNone;
    }
    return false;
}

void dxfReadBlockHeader(DxfFileContext& c, DxfBlockHeader& header)
{
    header = DxfBlockHeader();
    // Group 3 repeats the name, but older writers give an anonymous block
    // only its kind there ("*D" for "*D2"): group 2 wins.
    bool named = false;
    c.pairDamaged = false;
    while (dxfReadPair(c) && c.pairCode != 0) {
        switch (c.pairCode) {
        case 2:
            dxfValueText(c, header.name);
            named = true;
            break;
        case 3:
            if (!named)
                dxfValueText(c, header.name);
            break;
        case 70:
            header.flags = static_cast<int8_t>(dxfValueInt(c) & 0xFF);
            break;
        case 10: header.x = dxfValueReal(c); break;
        case 20: header.y = dxfValueReal(c); break;
        case 30: header.z = dxfValueReal(c); break;
        case 8:
            dxfValueText(c, header.layerName);
            break;
        case 1: dxfValueText(c, header.xrefPath); break;
        case 4: dxfValueText(c, header.description); break;
        case 330: header.recordHandle = dxfValueHex(c); break;
        default: break;
        }
    }
    header.damaged = c.pairDamaged;
    if (c.pairValue != "ENDBLK") {
        dxfRestorePosition(c);
        c.inBlock = true;
        return;
    }
    c.inBlock = false;
    while (dxfReadPair(c) && c.pairCode != 0) {
    }
    if (c.pairCode == 0 && c.pairValue == "ENDSEC")
        c.sectionKind = DxfSectionNone;
    else
        dxfRestorePosition(c);
}

namespace {

bool startsWithIgnoringCase(const std::wstring& name, std::wstring_view prefix)
{
    if (name.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        wchar_t ch = name[i];
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
        if (ch != prefix[i])
            return false;
    }
    return true;
}

// Blocks a drawing makes again itself: the spaces and the dimension blocks,
// which are rebuilt from the dimensions on saving.
bool rebuiltBlockName(const std::wstring& name)
{
    return name.empty() || name.front() == L'$' || startsWithIgnoringCase(name, L"*model_space") ||
           startsWithIgnoringCase(name, L"*paper_space") || startsWithIgnoringCase(name, L"*d");
}

struct PendingBlock {
    std::shared_ptr<mmBlock> block;
    std::wstring fileName;
    std::size_t firstEntity = 0;
    bool hasEntities = false;
};

std::wstring foldedName(std::wstring name)
{
    for (wchar_t& ch : name)
        if (ch >= L'A' && ch <= L'Z')
            ch = static_cast<wchar_t>(ch - L'A' + L'a');
    return name;
}

// What the records of a block name: the blocks its INSERTs insert and those
// its DIMENSIONs are drawn with, each in file order.
struct NamedBlocks {
    std::vector<std::wstring> inserted;
    std::vector<std::wstring> dimensionBlocks;
    std::size_t records = 0;
};

// The blocks named by the records from firstEntity to the block's end.
NamedBlocks namedBlocks(DxfFileContext& c, std::size_t firstEntity, bool hasEntities)
{
    NamedBlocks named;
    if (!hasEntities)
        return named;
    const DxfReadMark resume = DxfReadMark::of(c);
    c.position = firstEntity;
    std::vector<std::wstring>* names = nullptr; // of the record being read, until its group 2
    while (dxfReadPair(c)) {
        if (c.pairCode == 0) {
            const std::string_view name = c.pairValue;
            if (name == "ENDBLK" || name == "ENDSEC" || name == "BLOCK" || name == "SECTION" || name == "EOF")
                break;
            names = name == "INSERT" ? &named.inserted : name == "DIMENSION" ? &named.dimensionBlocks : nullptr;
            ++named.records;
        } else if (names && c.pairCode == 2) {
            names->push_back(dxfValueText(c));
            names = nullptr;
        }
    }
    resume.restore(c);
    return named;
}

// The blocks each noted dimension block inserts, by its folded name, read
// once: a dimension keeps its block, whose INSERTs (arrowheads) bind as it is
// read.
class DimensionBlockInserts {
public:
    DimensionBlockInserts(DxfFileContext& c, const DxfDimensionBlocks* blocks) : c_(c)
    {
        if (blocks)
            for (const DxfDimensionBlocks::Noted& noted : blocks->blocks)
                noted_.emplace(foldedName(noted.name), &noted);
    }

    const std::vector<std::wstring>& of(const std::wstring& name)
    {
        static const std::vector<std::wstring> none;
        const std::wstring folded = foldedName(name);
        if (const auto read = read_.find(folded); read != read_.end())
            return read->second;
        const auto noted = noted_.find(folded);
        if (noted == noted_.end())
            return none;
        return read_[folded] = namedBlocks(c_, noted->second->firstEntity, noted->second->hasEntities).inserted;
    }

private:
    DxfFileContext& c_;
    std::unordered_map<std::wstring, const DxfDimensionBlocks::Noted*> noted_; // the first of a name
    std::unordered_map<std::wstring, std::vector<std::wstring>> read_;
};

// The order to read the blocks' entities in: every block after the blocks
// its INSERTs name, so that each INSERT binds to a block read whole and the
// reading never nests. Where blocks name each other, the name that closes
// the loop (to a block still open in the walk, itself included) is noted in
// looping as the folded name under its block's index: those INSERTs are
// not read.
std::vector<std::size_t> innerBlocksFirst(DxfFileContext& c, const std::vector<PendingBlock>& pending,
                                          const DxfDimensionBlocks* dimensionBlocks,
                                          std::vector<std::vector<std::wstring>>& looping)
{
    std::unordered_map<std::wstring, std::size_t> byName;
    for (std::size_t i = 0; i < pending.size(); ++i)
        byName.emplace(foldedName(pending[i].fileName), i);
    // inner: what the block's INSERTs insert; drawn: what its dimensions'
    // blocks insert, only placed first (they close no loop of its own).
    std::vector<std::vector<std::size_t>> inner(pending.size());
    std::vector<std::vector<std::size_t>> drawn(pending.size());
    std::vector<std::size_t> records(pending.size(), 0);
    DimensionBlockInserts dimensionInserts(c, dimensionBlocks);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        const NamedBlocks named = namedBlocks(c, pending[i].firstEntity, pending[i].hasEntities);
        records[i] = named.records;
        for (const std::wstring& name : named.inserted)
            if (const auto found = byName.find(foldedName(name)); found != byName.end())
                inner[i].push_back(found->second);
        for (const std::wstring& dimensionBlock : named.dimensionBlocks)
            for (const std::wstring& name : dimensionInserts.of(dimensionBlock))
                if (const auto found = byName.find(foldedName(name)); found != byName.end())
                    drawn[i].push_back(found->second);
    }
    looping.assign(pending.size(), {});

    // Depth first, with a stack of its own: a block's inner blocks are
    // placed before it.
    enum : std::uint8_t { Unseen, Open, Placed };
    std::vector<std::uint8_t> state(pending.size(), Unseen);
    std::vector<std::size_t> order;
    order.reserve(pending.size());
    std::vector<std::pair<std::size_t, std::size_t>> stack; // block, next of its inner blocks
    for (std::size_t root = 0; root < pending.size(); ++root) {
        if (state[root] != Unseen)
            continue;
        state[root] = Open;
        stack.push_back({root, 0});
        while (!stack.empty()) {
            const std::size_t block = stack.back().first;
            const std::size_t next = stack.back().second;
            if (next < inner[block].size() + drawn[block].size()) {
                ++stack.back().second;
                const bool inserted = next < inner[block].size();
                const std::size_t child = inserted ? inner[block][next] : drawn[block][next - inner[block].size()];
                if (state[child] == Unseen) {
                    state[child] = Open;
                    stack.push_back({child, 0});
                } else if (state[child] == Open && inserted) {
                    looping[block].push_back(foldedName(pending[child].fileName));
                }
                continue;
            }
            state[block] = Placed;
            order.push_back(block);
            stack.pop_back();
        }
    }
    // References to a block foreseen too large are cut before it is copied.
    const std::vector<bool> oversized = blocksPredictedOversized(inner, records, order);
    for (std::size_t i = 0; i < pending.size(); ++i)
        if (oversized[i])
            c.blockBudget.predictCut(*pending[i].block);
    return order;
}

} // namespace

namespace {

// A block the BLOCK_RECORD table names and the BLOCKS section lacks (some
// writers leave an unused block so) is an empty block of the drawing: a
// save keeps it.
void keepBlocksOnlyRecorded(DxfFileContext& c, DrawingData& drawing)
{
    CarriedFileObjects& kept = drawing.carried.fileObjects;
    for (const std::wstring& name : kept.blockRecordNames) {
        if (rebuiltBlockName(name) || name.front() == L'*' || c.blockNames.find(drawing.model.blocks, name) ||
            std::any_of(kept.blockNames.begin(), kept.blockNames.end(),
                        [&](const std::wstring& block) { return blockNamesEqualIgnoringCase(block, name); }))
            continue;
        addBlock(drawing.model, std::make_shared<mmBlock>(name, drawing.nextBlockId++, 0.0, 0.0, 0.0,
                                                          BlockTypeOrdinary));
        kept.blockNames.push_back(name);
    }
}

} // namespace

bool admitInsert(DxfFileContext& c, const DrawingData& drawing, const mmBlock* into, const std::wstring& name)
{
    const mmBlock* inserted = c.blockNames.find(drawing.model.blocks, name);
    return !inserted || c.blockBudget.admit(into, *inserted);
}

void readDxfBlocks(DxfFileContext& c, DrawingData& drawing, DxfHost& host,
                   const std::function<void(const std::shared_ptr<mmBlock>&)>& added,
                   DxfLayouts* layouts, DxfDimensionBlocks* dimensionBlocks)
{
    // Every block is noted first and its entities read afterwards, so that an
    // INSERT binds to a block defined further on as well.
    std::vector<PendingBlock> pending;
    DxfBlockHeader header;
    while (c.sectionKind == DxfSectionBlocks && dxfNextBlock(&c, header)) {
        drawing.carried.fileObjects.blockNames.push_back(header.name);
        if (layouts && isDxfLayoutBlockName(header.name)) {
            // Read once the whole file is known; the search for the next
            // block steps over its entities.
            layouts->blocks.push_back({header.recordHandle, c.position, c.inBlock, header.name});
            continue;
        }
        if (layouts && blockNamesEqualIgnoringCase(header.name, L"*Paper_Space")) {
            layouts->activeRecord = header.recordHandle;
            layouts->activeSeen = true;
        }
        if (header.damaged && !rebuiltBlockName(header.name)) {
            // Its entities are stepped over by the search for the next block.
            c.damaged.add("BLOCK (damaged)");
            continue;
        }
        if (rebuiltBlockName(header.name)) {
            if (dimensionBlocks && startsWithIgnoringCase(header.name, L"*d"))
                dimensionBlocks->blocks.push_back(
                    {header.name, header.x, header.y, header.z, c.position, c.inBlock, false});
            continue;
        }
        const bool anonymous = header.name.front() == L'*';
        auto block = std::make_shared<mmBlock>(uniqueBlockName(drawing, header.name, c.blockNames), drawing.nextBlockId++,
                                               header.x, header.y, header.z,
                                               anonymous ? BlockTypeAnonymous : BlockTypeOrdinary);
        block->fileFlags =
            static_cast<std::int16_t>(header.flags & (BlockFlagAttributeDefinitions | BlockFlagsExternalReference));
        block->xrefPath = header.xrefPath;
        block->description = header.description;
        // The drawing it loads is not read: its references show nothing.
        if (header.flags & (4 | 8))
            c.partsNotRead.addNotDrawn("external reference");
        addBlock(drawing.model, block);
        pending.push_back({block, header.name, c.position, c.inBlock});
    }

    const DxfReadMark resume = DxfReadMark::of(c);
    std::vector<std::vector<std::wstring>> looping;
    const std::vector<std::size_t> order = innerBlocksFirst(c, pending, dimensionBlocks, looping);
    const auto fill = [&](PendingBlock& entry, const std::vector<std::wstring>& loops) {
        if (!entry.hasEntities)
            return;
        c.position = entry.firstEntity;
        c.markPosition = entry.firstEntity;
        c.sectionKind = DxfSectionBlocks;
        c.inBlock = true;
        DxfEntityTarget target;
        target.block = entry.block.get();
        target.prepareBlock = [&](const std::wstring& name) {
            if (!loops.empty() && std::find(loops.begin(), loops.end(), foldedName(name)) != loops.end()) {
                c.blockBudget.cutLoop(name);
                return false;
            }
            if (dimensionBlocks)
                readDxfDimensionBlock(c, drawing, host, *dimensionBlocks, name);
            return admitInsert(c, drawing, entry.block.get(), name);
        };
        if (dimensionBlocks)
            target.dimensionBlock = [&](const std::wstring& name) {
                return readDxfDimensionBlockApart(c, drawing, host, *dimensionBlocks, name);
            };
        buildEntityFromDxf(c, drawing, host, target);
    };
    for (const std::size_t index : order)
        fill(pending[index], looping[index]);
    for (PendingBlock& entry : pending)
        if (added && entry.block->blockType != BlockTypeAnonymous)
            added(entry.block);
    resume.restore(c);
}

void readDxfDimensionBlock(DxfFileContext& c, DrawingData& drawing, DxfHost& host, DxfDimensionBlocks& blocks,
                           const std::wstring& name)
{
    if (!startsWithIgnoringCase(name, L"*d"))
        return;
    // Dimension blocks are read as they are named: a chain of them nested
    // deeper than references may be is left unread.
    if (blocks.nesting >= kDxfMaxBlockNesting)
        return;
    for (DxfDimensionBlocks::Noted& noted : blocks.blocks) {
        if (noted.defined || !blockNamesEqualIgnoringCase(noted.name, name))
            continue;
        noted.defined = true;
        if (c.blockNames.find(drawing.model.blocks, noted.name))
            return;
        auto block = std::make_shared<mmBlock>(noted.name, drawing.nextBlockId++, noted.x, noted.y, noted.z,
                                               BlockTypeAnonymous);
        addBlock(drawing.model, block);
        readDxfNotedBlockEntities(c, drawing, host, blocks, noted, *block);
        return;
    }
}

void readDxfNotedBlockEntities(DxfFileContext& c, DrawingData& drawing, DxfHost& host, DxfDimensionBlocks& blocks,
                               const DxfDimensionBlocks::Noted& noted, mmBlock& into,
                               EntityHandleList* fileHandles)
{
    if (!noted.hasEntities)
        return;
    const DxfReadMark resume = DxfReadMark::of(c);
    c.position = noted.firstEntity;
    c.markPosition = noted.firstEntity;
    c.sectionKind = DxfSectionBlocks;
    c.inBlock = true;
    DxfEntityTarget target;
    target.block = &into;
    target.fileHandles = fileHandles;
    target.prepareBlock = [&](const std::wstring& inner) {
        readDxfDimensionBlock(c, drawing, host, blocks, inner);
        return admitInsert(c, drawing, &into, inner);
    };
    ++blocks.nesting;
    buildEntityFromDxf(c, drawing, host, target);
    --blocks.nesting;
    resume.restore(c);
}

void readDxfObjects(DxfFileContext& c, DrawingData& drawing, ImageDefMap* imageDefs, ImageHandleMap* imageHandles,
                    DxfLayouts* layouts)
{
    if (c.sectionKind != DxfSectionObjects)
        return;
    dxfReadPair(c);
    if (c.pairCode != 0) {
        dxfRestorePosition(c);
        return;
    }
    std::wstring path;
    for (;;) {
        if (c.pairValue == "IMAGEDEF") {
            path.clear();
            uint32_t handle = 0;
            int32_t width = 0;
            int32_t height = 0;
            // Its values as read go back into a save for its images.
            std::vector<CarriedPair> values;
            c.pairDamaged = false;
            while (dxfReadPair(c) && c.pairCode != 0) {
                switch (c.pairCode) {
                case 1: dxfValueText(c, path); break;
                case 5: handle = dxfValueHex(c); break;
                case 10: width = truncatedPixels(dxfValueReal(c)); break;
                case 20: height = truncatedPixels(dxfValueReal(c)); break;
                default: break;
                }
                if (isImageDefValue(c.pairCode))
                    values.push_back({static_cast<std::int16_t>(c.pairCode), dxfValueText(c)});
            }
            if (c.pairDamaged) {
                c.damaged.add("IMAGEDEF (damaged)"); // its images show no picture
            } else {
                recordImageDef(drawing, imageDefs, imageHandles, path, handle, width, height);
                if (handle != 0)
                    drawing.carried.fileObjects.imageDefs[handle] = std::move(values);
            }
        } else if (layouts && c.pairValue == "LAYOUT") {
            readDxfLayoutObject(c, *layouts, drawing.carried.fileObjects);
        } else {
            dxfKeepObjectRecord(c, drawing);
        }
        if (c.pairCode == 0 && c.pairValue == "ENDSEC") {
            c.sectionKind = DxfSectionNone;
            return;
        }
        if (c.pairCode == 0 && (c.pairValue == "SECTION" || c.pairValue == "EOF")) {
            // The section lacks its ENDSEC: the next one is left to the search.
            dxfRestorePosition(c);
            c.sectionKind = DxfSectionNone;
            return;
        }
        // At the end of the file the section stays open: the file was cut.
        if (dxfAtEnd(c))
            return;
    }
}

DxfReadResult readDxfDrawing(const std::filesystem::path& path, DrawingData& drawing, DxfHost& host,
                             LayoutSpace* layout, ImageDefMap* imageDefs, ImageHandleMap* imageHandles)
{
    DxfHandle handle = dxfOpenRead(path);
    if (!handle) {
        DxfReadResult failed{DxfReadStatus::CannotOpen};
        std::FILE* file = nullptr;
        const RegularFileOpen answer = openRegularFile(path.string(), file);
        if (file)
            std::fclose(file);
        failed.reason = answer == RegularFileOpen::Opened ? L"the file cannot be read" : regularFileFailure(answer);
        return failed;
    }
    DxfFileContext& c = *handle;
    c.headerVariables = &drawing.fileVariables;
    DxfCarryReader carry(drawing);
    carry.keepsFileObjects = true;
    c.carry = &carry;
    const DxfReadStatus format = dxfCheckFormat(c);
    if (format != DxfReadStatus::Ok)
        return {format};

    dxfBeginProgress(c, L"Reading " + wideFromPath(path.filename()));
    drawing.fileFolder = drawingFolderOf(path);
    // Noted only when there is a layout to put paper space in.
    DxfLayouts layouts;
    DxfLayouts* otherLayouts = layout ? &layouts : nullptr;
    DxfDimensionBlocks dimensionBlocks;
    const auto fileDimensionBlock = [&](const std::wstring& name) {
        return readDxfDimensionBlockApart(c, drawing, host, dimensionBlocks, name);
    };
    // An INSERT of a space (model space, every layout's paper space).
    const auto spaceInsert = [&](const std::wstring& name) {
        readDxfDimensionBlock(c, drawing, host, dimensionBlocks, name);
        return admitInsert(c, drawing, nullptr, name);
    };
    const DxfReadStatus status = dxfReadSections(c, [&](int32_t kind) {
        switch (kind) {
        case DxfSectionTables:
            readDxfTables(c, drawing, DxfTablesMode::Open);
            return true;
        case DxfSectionBlocks:
            readDxfBlocks(c, drawing, host, nullptr, otherLayouts, &dimensionBlocks);
            return true;
        case DxfSectionEntities: {
            DxfEntityTarget target;
            target.layout = layout;
            target.prepareBlock = spaceInsert;
            target.dimensionBlock = fileDimensionBlock;
            buildEntityFromDxf(c, drawing, host, target);
            return true;
        }
        case DxfSectionObjects:
            readDxfObjects(c, drawing, imageDefs, imageHandles, otherLayouts);
            return true;
        default:
            return false;
        }
    });
    // Layer "0" exists in every drawing, also in a file with neither a LAYER
    // table nor entities: what is drawn into it later must show.
    if (drawing.layers.empty()) {
        const int32_t id = drawing.nextLayerId++;
        drawing.layers.emplace(id, Layer::makeDefault(id, L"0"));
        drawing.currentLayer = id;
    }
    // Likewise a dimension style: a dimension drawn later takes its text
    // height and arrow size from it.
    if (drawing.dimStyles.empty()) {
        const int32_t id = drawing.nextDimStyleId++;
        drawing.dimStyles.emplace(id, DimStyle::makeStandard(id));
        drawing.currentDimStyle = id;
    }
    // The header named the current layer and style before the tables came;
    // a header that names none means layer "0" and style "Standard", not
    // the first entry of a table.
    takeCurrent(drawing.layers, c.headerLayerName, L"0", drawing.currentLayer);
    takeCurrent(drawing.dimStyles, c.headerDimStyleName, L"Standard", drawing.currentDimStyle);
    if (const auto current = drawing.dimStyles.find(drawing.currentDimStyle); current != drawing.dimStyles.end())
        drawing.fileVariables.headerDimStyle = current->second;
    if (layout) {
        resolveDxfLayoutRecords(c, layouts);
        takeDxfLayoutObject(*layout, layouts, layouts.activeRecord);
        takeDxfModelPlotSettings(drawing, layouts);
        layout->activeInFile = true;
        readDxfLayoutBlocks(c, drawing, host, *layout, layouts, fileDimensionBlock, spaceInsert);
    }
    // A dimension block no dimension draws with is a block of the file
    // still: kept as read, not made again.
    for (std::size_t i = 0; i < dimensionBlocks.blocks.size(); ++i) {
        const DxfDimensionBlocks::Noted& noted = dimensionBlocks.blocks[i];
        if (!noted.drawsADimension && !noted.defined && isDimensionBlockName(noted.name))
            readDxfDimensionBlock(c, drawing, host, dimensionBlocks, std::wstring(noted.name));
    }
    dxfKeepTableRecords(c, drawing);
    keepBlocksOnlyRecorded(c, drawing);
    dxfKeepNamedVertices(c, drawing);
    dxfEndProgress(c);
    const CarriedFileObjects& kept = drawing.carried.fileObjects;
    const DxfSavedPointers saved(kept, dxfPlanCarriedObjects(kept));
    carry.namePointersNotKept(saved);
    dxfNameObjectsNotKept(drawing, c.flattened);
    dxfNameHeaderPointersNotKept(drawing, saved, c.flattened);
    noteDxfCodePageNotKept(drawing, c.flattened);
    return dxfEndRead(handle, status, carry);
}

DxfReadResult dxfEndRead(DxfHandle& handle, DxfReadStatus status, const DxfCarryReader& carry)
{
    SkippedKinds notRead = carry.notRead;
    notRead.merge(handle->damaged);
    notRead.merge(handle->partsNotRead);
    handle->blockBudget.report(notRead);
    SkippedKinds flattened = std::move(handle->flattened);
    flattened.merge(carry.notKept);
    if (!dxfClose(handle))
        return {DxfReadStatus::CannotOpen};
    DxfReadResult result{status};
    result.notRead = std::move(notRead);
    result.notKeptOnSave = std::move(flattened);
    return result;
}
