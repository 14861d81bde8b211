#include "dwg_import.h"

#include "dwg_attached_objects.h"

#include "dwg_carry_objects.h"
#include "dwg_chain.h"
#include "dwg_convert.h"
#include "dwg_decode.h"
#include "dwg_dimension_block.h"
#include "dwg_file.h"
#include "dwg_import_decoded.h"
#include "dwg_import_spaces.h"
#include "dxf_carry_objects_read.h"
#include "dxf_dimension_blocks.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_parts_not_read.h"
#include "dxf_real_format.h"
#include "dxf_record_common.h"
#include "dxf_style_table.h"
#include "dxf_tables.h"

#include "block.h"
#include "drawing_data.h"
#include "linetype_table.h"
#include "raster_readers.h"
#include "regular_file.h"
#include "text_style_table.h"
#include "utf8_text.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwctype>
#include <numeric>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <unordered_set>

namespace {

// A variable's text as a DXF file gives it: a real in its shortest exact
// form, else a whole number.
std::wstring variableText(std::int16_t code, double value)
{
    const bool real = (code >= 10 && code <= 59) || (code >= 140 && code <= 149);
    if (!real)
        return std::to_wstring(static_cast<long long>(value));
    char text[64];
    const char* const first = text;
    const char* end = dxfFormatReal(text, text + sizeof text, value);
    return end ? std::wstring(first, end) : std::wstring();
}

// A header pair's text: an arrow named by its block goes without the
// underscore a built-in arrow's block begins with (BOXBLANK, block
// _BOXBLANK), as a DXF file names it. False for a block the file lacks.
bool headerText(const DwgDrawing& dwg, const DwgHeaderPair& pair, std::wstring& text)
{
    if (pair.arrowBlock == 0) {
        text = pair.text;
        return true;
    }
    const DwgBlockHeader* block = dwg.findAs<DwgBlockHeader>(pair.arrowBlock);
    if (!block)
        return false;
    text = block->entry.name;
    if (!text.empty() && text.front() == L'_')
        text.erase(0, 1);
    return true;
}

// The header variables as a DXF file of the drawing holds them; the paper
// space limits go to the fields the drawing keeps them in. A damaged value
// (not finite) leaves its variable to the save's own.
void takeHeaderVariables(const DwgDrawing& dwg, DrawingFileVariables& variables)
{
    variables.header.clear();
    for (const DwgHeaderVariable& read : dwg.headerVariables) {
        if (!std::all_of(read.pairs.begin(), read.pairs.end(),
                         [](const DwgHeaderPair& pair) { return std::isfinite(pair.number); }))
            continue;
        FileHeaderVariable kept;
        kept.name.assign(read.name.begin(), read.name.end());
        bool readable = true;
        for (const DwgHeaderPair& pair : read.pairs) {
            std::wstring text;
            if (pair.code >= 10)
                text = variableText(pair.code, pair.number);
            else
                readable = readable && headerText(dwg, pair, text);
            kept.pairs.push_back({pair.code, std::move(text)});
        }
        if (!readable)
            continue;
        variables.header.push_back(std::move(kept));
        if (read.pairs.size() == 1 && read.name == "$CELTSCALE")
            variables.celtScale = read.pairs[0].number;
        if (read.pairs.size() == 1 && read.name == "$PSLTSCALE")
            variables.psltScale = static_cast<std::int32_t>(read.pairs[0].number);
        if (read.pairs.size() == 2 && (read.name == "$PLIMMIN" || read.name == "$PLIMMAX")) {
            const bool low = read.name == "$PLIMMIN";
            (low ? variables.paperLimitsMinX : variables.paperLimitsMaxX) = read.pairs[0].number;
            (low ? variables.paperLimitsMinY : variables.paperLimitsMaxY) = read.pairs[1].number;
        }
    }
    // The save writes its strings in the file's code page where it can.
    if (const std::string codePage = dwgCodePageName(dwg.codePage); !codePage.empty())
        variables.header.push_back({L"$DWGCODEPAGE", {{3, std::wstring(codePage.begin(), codePage.end())}}});
}

// The name of what a dimension style refers to: a text style (340) or an
// arrow block (341 to 344); empty when the file has no such object.
std::wstring dimStyleReferenceName(const DwgDrawing& dwg, const DwgDimStyle::Reference& reference)
{
    if (reference.code == 340) {
        const DwgTextStyle* style = dwg.findAs<DwgTextStyle>(reference.handle);
        return style ? style->entry.name : std::wstring();
    }
    const DwgBlockHeader* block = dwg.findAs<DwgBlockHeader>(reference.handle);
    return block ? block->entry.name : std::wstring();
}

// Whether the file has a block of the name (ignoring case).
bool hasBlockNamed(const DwgDrawing& dwg, const std::wstring& name)
{
    for (const DwgHandle handle : dwg.blockControl.entries)
        if (const DwgBlockHeader* block = dwg.findAs<DwgBlockHeader>(handle))
            if (blockNamesEqualIgnoringCase(block->entry.name, name))
                return true;
    return false;
}

// An arrow block an R13 or R14 style names: a built-in arrow goes without
// the underscore its block's name begins with (BOXBLANK, block _BOXBLANK).
std::wstring arrowBlockName(const DwgDrawing& dwg, const std::wstring& name)
{
    const std::wstring underscored = L"_" + name;
    return !hasBlockNamed(dwg, name) && hasBlockNamed(dwg, underscored) ? underscored : name;
}

DxfDimStyleEntry dimStyleEntry(const DwgDrawing& dwg, const DwgDimStyle& style)
{
    DxfDimStyleEntry entry;
    entry.name = style.entry.name;
    entry.dimLineColor = style.dimclrd;
    entry.dimLineExtension = style.dimdle;
    entry.extLineColor = style.dimclre;
    entry.extLineExtension = style.dimexe;
    entry.extLineOffset = style.dimexo;
    entry.arrowSize = style.dimasz;
    entry.textColor = style.dimclrt;
    entry.textHeight = style.dimtxt;
    entry.textVerticalPosition = style.dimtad;
    entry.textGap = style.dimgap;
    // The style takes every variable the file gives, as from a DXF file.
    entry.listsVariables = !style.variables.empty();
    for (const DwgDimStyle::Variable& variable : style.variables)
        if (std::isfinite(variable.value))
            entry.variables.push_back({variable.code, variableText(variable.code, variable.value), variable.value});
    // Names as the DXF reader takes them: texts as given, references by the
    // names of what they lead to.
    for (const DwgDimStyle::Text& text : style.texts)
        entry.variables.push_back({text.code, text.code > 340 ? arrowBlockName(dwg, text.text) : text.text, 0.0});
    for (const DwgDimStyle::Reference& reference : style.references)
        if (std::wstring name = dimStyleReferenceName(dwg, reference); !name.empty())
            entry.variables.push_back({reference.code, std::move(name), 0.0});
    return entry;
}

void mergeDimStyles(const DwgDrawing& dwg, DrawingData& drawing, DxfTablesMode mode)
{
    for (const DwgHandle handle : dwg.dimStyleControl.entries) {
        const DwgObject* object = dwg.find(handle);
        if (!object || object->kind != DwgObjectKind::Object)
            continue;
        if (const DwgDimStyle* style = object->as<DwgDimStyle>())
            mergeDimStyleEntry(drawing, dimStyleEntry(dwg, *style), mode);
    }
    if (drawing.dimStyles.empty()) {
        const int32_t id = drawing.nextDimStyleId++;
        drawing.dimStyles.emplace(id, DimStyle::makeStandard(id));
    }
}

// A text or shape of a linetype as the DXF reader takes it: its style by
// name, or for a shape file's unnamed style by the shape file.
LineTypeElement lineTypeElement(const DwgDrawing& dwg, const DwgLinetypeElement& element)
{
    LineTypeElement out;
    out.dash = element.dash;
    out.flags = element.flags;
    out.shape = element.shape;
    if (const DwgTextStyle* style = dwg.findAs<DwgTextStyle>(element.style)) {
        if (!style->entry.name.empty())
            out.styleName = style->entry.name;
        else
            out.shapeFile = style->fontFile;
        out.styleHeight = style->fixedHeight;
    }
    out.scale = element.scale;
    out.rotation = element.rotation * 180.0 / 3.14159265358979323846;
    out.offsetX = element.offset.x;
    out.offsetY = element.offset.y;
    out.text = element.text;
    return out;
}

// The file's linetypes are added to the list as a DXF file's are, then the
// list is published.
void mergeLineTypes(const DwgDrawing& dwg, bool metricDrawing, SkippedKinds& notRead)
{
    for (const DwgObject& object : dwg.objects) {
        const DwgLinetype* linetype = object.type == DwgTypeLinetype ? object.as<DwgLinetype>() : nullptr;
        if (!linetype)
            continue;
        DxfLineTypeEntry entry;
        entry.name = linetype->entry.name;
        entry.description = linetype->description;
        entry.patternLength = linetype->patternLength;
        entry.dashes = linetype->dashes;
        entry.dashCount = static_cast<int32_t>(entry.dashes.size());
        for (const DwgLinetypeElement& element : linetype->elements)
            entry.elements.push_back(lineTypeElement(dwg, element));
        mergeLineTypeEntry(masterLineTypes(), entry, metricDrawing);
        noteLineTypeElementsNotDrawn(entry.elements, notRead);
    }
    publishLineTypes();
}

// The file's layers with their linetypes (Continuous where the list has no
// such name), flags, true colour and lineweight.
void mergeLayers(const DwgDrawing& dwg, DrawingData& drawing, SkippedKinds& notRead)
{
    for (const DwgHandle handle : dwg.layerControl.entries) {
        const DwgObject* object = dwg.find(handle);
        if (!object || object->kind != DwgObjectKind::Object)
            continue;
        const DwgLayer* layer = object->as<DwgLayer>();
        if (!layer)
            continue;
        DxfLayerEntry entry;
        entry.name = layer->entry.name;
        entry.colorNumber = layer->colorIndex;
        entry.flags = static_cast<uint8_t>((layer->frozen() ? 1 : 0) | (layer->frozenInNewViewports() ? 2 : 0) |
                                           (layer->locked() ? 4 : 0));
        entry.trueColor = layer->hasRgb ? static_cast<int32_t>(layer->rgb) : -1;
        entry.lineWeight = layer->lineweight;
        entry.plotFlag = layer->plot ? 1 : 0;
        if (const DwgLinetype* linetype = dwg.findAs<DwgLinetype>(layer->linetype))
            entry.lineTypeName = linetype->entry.name;
        const int32_t added = drawing.nextLayerId;
        mergeLayerEntry(drawing, entry, masterLineTypes());
        const auto made = drawing.layers.find(added);
        if (made == drawing.layers.end() || drawing.nextLayerId == added)
            continue;
        if (entry.colorNumber == 0)
            notRead.add(kLayerColorZeroNamed);
        // A layer is off by its flag of value 2 as well as by a negative
        // colour.
        if (layer->flags & 2)
            made->second.shown = false;
    }
}

TextStyle textStyleOf(const DwgTextStyle& entry)
{
    TextStyle style;
    style.name = entry.entry.name;
    style.flags = static_cast<std::int16_t>((entry.vertical ? 4 : 0) | (entry.shapeFile ? 1 : 0));
    style.fixedHeight = entry.fixedHeight;
    style.widthFactor = entry.widthFactor;
    style.obliqueAngle = entry.obliqueAngle * 180.0 / 3.14159265358979323846;
    style.generationFlags = entry.generation;
    style.lastHeight = entry.lastHeight;
    style.fontFile = entry.fontFile;
    style.bigFontFile = entry.bigFontFile;
    return style;
}

// The file's text styles in table order; a style of a name the drawing has
// stays as it is. An opened drawing keeps the unnamed shape entries too,
// which the table's list leaves out.
void mergeTextStyles(const DwgDrawing& dwg, DrawingData& drawing, bool opened)
{
    for (const DwgHandle handle : dwg.styleControl.entries)
        if (const DwgTextStyle* entry = dwg.findAs<DwgTextStyle>(handle))
            drawing.textStyles.add(textStyleOf(*entry));
    if (!opened)
        return;
    for (const DwgObject& object : dwg.objects)
        if (const DwgTextStyle* entry = object.as<DwgTextStyle>(); entry && entry->entry.name.empty())
            keepShapeStyle(drawing.carried.fileObjects.shapeStyles, textStyleOf(*entry));
}

// Blocks a drawing makes again itself: the spaces' and the dimension
// blocks, rebuilt from the dimensions on saving.
bool rebuiltDwgBlockName(const std::wstring& name)
{
    auto startsWith = [&](std::wstring_view prefix) {
        if (name.size() < prefix.size())
            return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (static_cast<wchar_t>(std::towlower(static_cast<wint_t>(name[i]))) != prefix[i])
                return false;
        return true;
    };
    return name.empty() || name.front() == L'$' || startsWith(L"*model_space") || startsWith(L"*paper_space") ||
           startsWith(L"*d");
}

// A block of the file that may be added: its header and the entities it owns,
// with the id it takes when it is.
struct OrderedBlock {
    DwgHandle handle = 0;
    const DwgBlockHeader* header = nullptr;
    std::vector<const DwgObject*> entities;
    int32_t id = 0;
    std::size_t nextEntity = 0; // while its inner blocks are ordered
};

// The blocks of the file that may be added, those a block inserts before it:
// the table's in its order, then any other that an INSERT names. Depth
// first with a stack of its own, so blocks nested thousands deep do not
// exhaust the call stack.
std::vector<OrderedBlock> blocksInOrder(DwgConvertContext& c)
{
    const DwgDrawing& dwg = c.dwg;
    // The dimension blocks the dimensions draw with; any other one is a
    // block of the file still, kept as read.
    std::unordered_set<DwgHandle> drawingDimensions;
    for (const DwgObject& object : dwg.objects)
        if (const DwgDimension* dimension = object.as<DwgDimension>())
            drawingDimensions.insert(dimension->block);
    std::unordered_set<DwgHandle> seen;
    std::vector<OrderedBlock> order;
    std::vector<OrderedBlock> stack;
    const auto open = [&](DwgHandle handle) {
        if (handle == dwg.blockControl.modelSpace || handle == dwg.blockControl.paperSpace)
            return;
        if (!seen.insert(handle).second)
            return;
        const DwgObject* object = dwg.find(handle);
        if (!object || object->kind != DwgObjectKind::Object)
            return;
        const DwgBlockHeader* header = object->as<DwgBlockHeader>();
        if (!header || (rebuiltDwgBlockName(header->entry.name) &&
                        !(isDimensionBlockName(header->entry.name) && !drawingDimensions.count(handle))))
            return;
        OrderedBlock block;
        block.handle = handle;
        block.header = header;
        block.entities = dwgOwnedEntities(dwg, header->firstEntity, header->lastEntity, header->ownedEntities);
        if (block.entities.empty())
            return;
        block.id = c.drawing.nextBlockId++;
        stack.push_back(std::move(block));
    };
    const auto orderFrom = [&](DwgHandle root) {
        open(root);
        while (!stack.empty()) {
            OrderedBlock& block = stack.back();
            if (block.nextEntity < block.entities.size()) {
                const DwgHandle holder = block.handle;
                const DwgObject* entity = block.entities[block.nextEntity++];
                const DwgInsert* insert = entity->type == DwgTypeInsert ? entity->as<DwgInsert>() : nullptr;
                if (insert && insert->blockHeader != holder)
                    open(insert->blockHeader);
                // A dimension keeps the block its file drew it with, and
                // that block's INSERTs (arrowheads) bind as it is read.
                if (const DwgDimension* dimension = entity->as<DwgDimension>())
                    for (const DwgHandle inner : dwgDimensionBlockInserts(dwg, dimension->block))
                        if (inner != holder)
                            open(inner);
                continue;
            }
            order.push_back(std::move(block));
            stack.pop_back();
        }
    };
    for (const DwgHandle handle : dwg.blockControl.entries)
        orderFrom(handle);
    // A block the table does not list is still bound where it is inserted.
    for (const DwgObject& object : dwg.objects)
        if (const DwgInsert* insert = object.type == DwgTypeInsert ? object.as<DwgInsert>() : nullptr)
            orderFrom(insert->blockHeader);
    // Nor does it list a dimension block that no dimension draws with.
    for (const DwgObject& object : dwg.objects)
        if (const DwgBlockHeader* header = object.as<DwgBlockHeader>())
            if (isDimensionBlockName(header->entry.name) && !drawingDimensions.count(object.handle))
                orderFrom(object.handle);
    return order;
}

// Which of the ordered blocks the read would fill past the bound of one
// block through their references, from the blocks their INSERTs name.
std::vector<bool> oversizedBlocks(const std::vector<OrderedBlock>& order)
{
    std::unordered_map<DwgHandle, std::size_t> indexOf;
    for (std::size_t i = 0; i < order.size(); ++i)
        indexOf.emplace(order[i].handle, i);
    std::vector<std::vector<std::size_t>> inner(order.size());
    std::vector<std::size_t> records(order.size(), 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        records[i] = order[i].entities.size();
        for (const DwgObject* entity : order[i].entities) {
            const DwgInsert* insert = entity->type == DwgTypeInsert ? entity->as<DwgInsert>() : nullptr;
            if (insert && insert->blockHeader != order[i].handle)
                if (const auto found = indexOf.find(insert->blockHeader); found != indexOf.end())
                    inner[i].push_back(found->second);
        }
    }
    std::vector<std::size_t> placed(order.size());
    std::iota(placed.begin(), placed.end(), std::size_t{0});
    return blocksPredictedOversized(inner, records, placed);
}

// The block definitions of the file, each after the blocks it inserts, so
// every reference binds once all are read; a block that converts nothing is
// not added. References to a block foreseen too large are cut before it is
// copied.
void importBlocks(DwgConvertContext& c, std::vector<std::wstring>* names, SkippedKinds& notRead)
{
    const std::vector<OrderedBlock> order = blocksInOrder(c);
    const std::vector<bool> oversized = oversizedBlocks(order);
    for (std::size_t index = 0; index < order.size(); ++index) {
        const OrderedBlock& pending = order[index];
        const DwgBlockHeader& header = *pending.header;
        const DwgPoint3& base = header.basePoint;
        const bool anonymous = header.entry.name.front() == L'*';
        auto block = std::make_shared<mmBlock>(header.entry.name, pending.id, base.x, base.y, base.z,
                                               anonymous ? BlockTypeAnonymous : BlockTypeOrdinary);
        block->fileFlags = static_cast<std::int16_t>((header.isXref ? 4 : 0) | (header.xrefOverlaid ? 8 : 0) |
                                                     (header.entry.xrefDependent ? 16 : 0));
        block->xrefPath = header.xrefPath;
        block->description = header.description;
        // The drawing it loads is not read: its references show nothing.
        if (header.isXref || header.xrefOverlaid)
            notRead.addNotDrawn("external reference");
        const std::size_t cutBefore = c.blockBudget.cutCount();
        for (const DwgObject* entity : pending.entities) {
            // A block cannot hold a reference to itself.
            const DwgInsert* insert = entity->type == DwgTypeInsert ? entity->as<DwgInsert>() : nullptr;
            if (insert && insert->blockHeader == pending.handle)
                continue;
            importDwgEntityCounted(*entity, c, block.get(), notRead);
        }
        // A block whose references were all cut stays, so that those of it
        // still bind, as a DXF file's does.
        if (block->entities.empty() && !c.drawing.carried.at(&c.drawing.model, block->blockId) &&
            c.blockBudget.cutCount() == cutBefore)
            continue;
        block->name = uniqueBlockName(c.drawing, dwgBlockName(c, pending.handle), c.blocksByName);
        if (oversized[index])
            c.blockBudget.predictCut(*block);
        addBlock(c.drawing.model, block);
        c.blockNames[pending.handle] = block->name;
        if (names && !anonymous)
            names->push_back(block->name);
    }
}

// The file's image definitions, known in the drawing by the low 32 bits of
// their handles as a DXF file's are by theirs. Without maps to keep them
// images still take their handles.
// An IMAGEDEF's values as the pairs of its DXF record.
std::vector<CarriedPair> imageDefValues(const DwgImageDef& definition)
{
    const auto real = [](double value) {
        char text[64];
        const char* end = dxfFormatReal(text, text + sizeof text, value);
        const char* begin = text;
        return end ? std::wstring(begin, static_cast<const char*>(end)) : std::wstring(L"0.0");
    };
    return {{90, std::to_wstring(definition.classVersion)},
            {1, definition.path},
            {10, real(definition.size.x)},
            {20, real(definition.size.y)},
            {11, real(definition.pixelSize.x)},
            {21, real(definition.pixelSize.y)},
            {280, definition.loaded ? L"1" : L"0"},
            {281, std::to_wstring(definition.resolutionUnits)}};
}

void recordImageDefs(DwgConvertContext& c, const DwgImportRequest& request)
{
    for (const DwgObject& object : c.dwg.objects) {
        const DwgImageDef* definition = object.type == DwgTypeImageDef ? object.as<DwgImageDef>() : nullptr;
        if (!definition)
            continue;
        const auto handle = static_cast<int32_t>(static_cast<std::uint32_t>(object.handle));
        c.imageDefHandles.emplace(object.handle, handle);
        const int64_t next = std::min<int64_t>(static_cast<int64_t>(handle) + 1, INT32_MAX);
        c.drawing.nextImageDefHandle = static_cast<int32_t>(std::max<int64_t>(c.drawing.nextImageDefHandle, next));
        const std::wstring key = imageFileKey(definition->path);
        if (request.imageDefs && request.imageDefs->find(key) == request.imageDefs->end()) {
            RasterImageDef def;
            def.width = dxfTruncateToInt(definition->size.x);
            def.height = dxfTruncateToInt(definition->size.y);
            def.path = definition->path;
            def.handle = handle;
            request.imageDefs->emplace(key, std::move(def));
        }
        if (request.imageHandles)
            request.imageHandles->emplace(handle, key);
        // Its values go back into a save for its images, as a DXF file's.
        if (c.keepsFileObjects)
            c.drawing.carried.fileObjects.imageDefs[static_cast<std::uint32_t>(handle)] = imageDefValues(*definition);
    }
}


DwgReadResult readAndImport(const std::filesystem::path& path, DrawingData& drawing, DxfHost& host,
                            const DwgImportRequest& request)
{
    DwgReadResult result;
    std::FILE* file = nullptr;
    if (const RegularFileOpen opened = openRegularFile(path.string(), file); opened != RegularFileOpen::Opened) {
        result.status = DwgReadStatus::CannotOpen;
        result.reason = regularFileFailure(opened);
        return result;
    }
    std::fclose(file);
    DwgDrawing dwg;
    std::string failure;
    const bool decoded = ReadDwgFile(path, dwg, &failure) == 0;
    result.status = dwgVersionStatus(dwg.version, decoded);
    if (result.status != DwgReadStatus::Ok) {
        result.reason = wideFromUtf8(failure);
        return result;
    }
    if (request.mode == DwgImportMode::Drawing)
        drawing.fileFolder = drawingFolderOf(path);
    result.notRead = importDecodedDwg(dwg, drawing, host, request, &result.notKeptOnSave);
    // What the cut took: the objects the map placed past the end, and those
    // it listed past its own end, unknown in number.
    if (dwg.objectsLost > 0 || dwg.objectMapCut) {
        const std::string cut = "cut off where the file ends, at byte " + std::to_string(dwg.fileSize);
        if (dwg.objectsLost > 0)
            result.notRead.add("objects " + cut, dwg.objectsLost);
        if (dwg.objectMapCut)
            result.notRead.add("object map " + cut);
    }
    for (const auto& [part, count] : dwg.lostParts)
        result.notRead.add(part, count);
    return result;
}

} // namespace

std::wstring dwgReadMessage(DwgReadStatus status)
{
    switch (status) {
    case DwgReadStatus::Ok:
        return {};
    case DwgReadStatus::CannotOpen:
        return L"Can't open DWG file: it is missing or cannot be read!";
    case DwgReadStatus::UnsupportedVersion:
        return L"DWG file versions < R13 or >= R2007 are not supported at this moment!";
    case DwgReadStatus::VersionR2007:
        return L"DWG file version R2007 is not supported at this moment!";
    case DwgReadStatus::VersionR2010:
        return L"DWG file version R2010 is not supported at this moment!";
    case DwgReadStatus::Corrupt:
        return L"Error reading DWG file!";
    }
    return {};
}

std::wstring DwgReadResult::message() const
{
    return dwgReadMessage(status);
}

DwgReadStatus dwgVersionStatus(DwgVersion version, bool decoded)
{
    switch (version) {
    case DwgVersion::R13:
    case DwgVersion::R14:
    case DwgVersion::R2000:
    case DwgVersion::R2004:
        return decoded ? DwgReadStatus::Ok : DwgReadStatus::Corrupt;
    case DwgVersion::R2007:
        return DwgReadStatus::VersionR2007;
    case DwgVersion::R2010:
        return DwgReadStatus::VersionR2010;
    case DwgVersion::Unknown:
        // No version of any release: not a drawing, whatever its name says.
        return DwgReadStatus::Corrupt;
    default:
        return DwgReadStatus::UnsupportedVersion;
    }
}

SkippedKinds importDecodedDwg(const DwgDrawing& dwg, DrawingData& drawing, DxfHost& host,
                              const DwgImportRequest& request, SkippedKinds* notKeptOnSave)
{
    SkippedKinds notRead;
    if (request.mode == DwgImportMode::Drawing) {
        drawing.fileVariables.pdMode = dwg.pdMode;
        drawing.fileVariables.ltScale = dwg.ltScale;
        if (dwg.insUnits >= 0)
            drawing.fileVariables.insUnits = dwg.insUnits;
        if (dwg.measurement >= 0)
            drawing.fileVariables.measurement = dwg.measurement;
        takeHeaderVariables(dwg, drawing.fileVariables);
    }
    DwgConvertContext c(dwg, drawing);
    c.glyphs = &host.glyphs();
    c.greyLevel = host.greyLevel();
    c.offsetX = host.offsetX();
    c.offsetY = host.offsetY();
    c.host = &host;
    c.keepsFileObjects = request.mode == DwgImportMode::Drawing;

    std::shared_ptr<mmBlock> target;
    if (request.mode == DwgImportMode::Block)
        target = std::make_shared<mmBlock>(request.blockName, drawing.nextBlockId++, 0.0, 0.0, 0.0);

    mergeDimStyles(dwg, drawing, request.mode == DwgImportMode::Drawing ? DxfTablesMode::Open : DxfTablesMode::Import);
    // Only opening a drawing adds its linetypes, as with a DXF file.
    if (request.mode == DwgImportMode::Drawing)
        mergeLineTypes(dwg, drawing.fileVariables.measurement == 1, notRead);
    mergeLayers(dwg, drawing, notRead);
    mergeTextStyles(dwg, drawing, request.mode == DwgImportMode::Drawing);
    recordImageDefs(c, request);
    importBlocks(c, request.mode == DwgImportMode::BlocksOnly ? request.names : nullptr, notRead);

    if (request.mode == DwgImportMode::BlocksOnly) {
        c.blockBudget.report(notRead);
        if (request.names && !request.names->empty())
            host.blocksReloaded();
        return notRead;
    }

    for (const DwgObject& object : dwg.objects) {
        if (object.isEntity() && object.entity.entityMode == 2)
            importDwgEntityCounted(object, c, target.get(), notRead);
    }
    if (request.mode == DwgImportMode::Drawing && request.layout)
        importDwgLayouts(c, *request.layout, notRead);
    c.blockBudget.report(notRead);
    if (request.mode == DwgImportMode::Drawing) {
        // Objects that failed their check or could not be framed.
        for (const DwgObject& object : dwg.objects)
            if (object.kind == DwgObjectKind::Undecoded)
                notRead.add((object.entityType ? dwgEntityKindName(dwg, object) : dwgObjectKindName(dwg, object)) +
                            " (damaged)");
    }
    if (request.mode == DwgImportMode::Drawing) {
        // The file's current layer and dimension style become the drawing's.
        if (const DwgLayer* layer = dwg.findAs<DwgLayer>(dwg.currentLayer)) {
            for (const auto& [id, entry] : drawing.layers)
                if (blockNamesEqualIgnoringCase(entry.name, layer->entry.name)) {
                    drawing.currentLayer = id;
                    break;
                }
        }
        if (const DwgDimStyle* style = dwg.findAs<DwgDimStyle>(dwg.currentDimStyle)) {
            for (const auto& [id, entry] : drawing.dimStyles)
                if (blockNamesEqualIgnoringCase(entry.name, style->entry.name)) {
                    drawing.currentDimStyle = id;
                    break;
                }
        }
        if (const auto current = drawing.dimStyles.find(drawing.currentDimStyle); current != drawing.dimStyles.end())
            drawing.fileVariables.headerDimStyle = current->second;
        carryDwgFileObjects(c);
        if (notKeptOnSave) {
            nameDwgObjectsNotCarried(c, *notKeptOnSave);
            noteDxfCodePageNotKept(drawing, *notKeptOnSave);
        }
    }
    if (target) {
        // Named after the file's own blocks went in, so that none takes its name.
        target->name = uniqueBlockName(drawing, request.blockName, c.blocksByName);
        addBlock(drawing.model, target);
        host.blockAdded(target);
    }
    return notRead;
}

DwgReadResult readDwgDrawing(const std::filesystem::path& path, DrawingData& drawing, DxfHost& host,
                             LayoutSpace* layout, ImageDefMap* imageDefs, ImageHandleMap* imageHandles)
{
    DwgImportRequest request;
    request.layout = layout;
    request.imageDefs = imageDefs;
    request.imageHandles = imageHandles;
    return readAndImport(path, drawing, host, request);
}

DwgReadResult importDwgAsBlock(const std::filesystem::path& path, const std::wstring& blockName,
                               DrawingData& drawing, DxfHost& host)
{
    DwgImportRequest request;
    request.mode = DwgImportMode::Block;
    request.blockName = blockName;
    return readAndImport(path, drawing, host, request);
}

DwgReadResult importDwgBlocks(const std::filesystem::path& path, std::vector<std::wstring>& names,
                              DrawingData& drawing, DxfHost& host)
{
    DwgImportRequest request;
    request.mode = DwgImportMode::BlocksOnly;
    request.names = &names;
    return readAndImport(path, drawing, host, request);
}
