#include "dxf_writer.h"

#include "dxf_carry_objects.h"
#include "dxf_pair_check.h"
#include "dxf_carry_write.h"
#include "dxf_memory_output.h"
#include "dxf_save_file.h"
#include "dxf_saved_pointers.h"
#include "dxf_write_blocks.h"
#include "dxf_write_header.h"
#include "dxf_write_tables.h"
#include "dim_style.h"
#include "dxf_write_names.h"
#include "utf8_text.h"
#include "dxf_text.h"
#include "name_case.h"
#include "block.h"
#include "object.h"

#include <algorithm>

namespace {

// A text value of the file's header as read; empty when it gave none.
std::wstring dxfReadHeaderText(const DrawingData& drawing, const std::wstring& name, int code)
{
    for (const FileHeaderVariable& variable : drawing.fileVariables.header)
        if (variable.name == name)
            for (const CarriedPair& pair : variable.pairs)
                if (pair.code == code)
                    return pair.value;
    return {};
}

void writeSpaceEntities(DxfWriteContext& ctx, const EntitySpace& space)
{
    DxfCarriedWriter carried(ctx, &space, CarriedRecords::kSpaceItself);
    carried.begin();
    for (const EntityPtr& entity : space.entities) {
        const bool write = entity && !entity->erased;
        if (!write)
            dxfCountWritten(ctx.out); // counted in the total all the same
        carried.entity(entity.get(), write);
    }
    carried.end();
}

void writeEntitiesSection(DxfWriteContext& ctx)
{
    dxfBeginSection(&ctx.out, DxfSectionEntities);
    ctx.ownerHandle = dxf_handle::ModelSpaceRecord;
    ctx.paperSpace = false;
    ctx.inBlock = false;
    ctx.space = &ctx.drawing.model;
    writeSpaceEntities(ctx, ctx.drawing.model);
    // The first layout is the file's active paper space; the others carry
    // their entities in their blocks.
    const DxfLayoutEntry& first = ctx.layouts.front();
    if (first.space) {
        ctx.ownerHandle = first.recordHandle;
        ctx.paperSpace = true;
        ctx.space = first.space;
        writeSpaceEntities(ctx, *first.space);
    }
    ctx.ownerHandle = dxf_handle::ModelSpaceRecord;
    ctx.paperSpace = false;
    ctx.space = &ctx.drawing.model;
    dxfEndSection(&ctx.out);
}

std::size_t entityCount(const EntitySpace& space)
{
    std::size_t count = space.entities.size();
    for (const auto& [id, block] : space.blocks)
        count += block ? block->entities.size() + 2 : 0;
    return count;
}

// The handle seed once every entity, block and layout has its handle: one a
// record. Only its number of digits matters (the header's length); a wrong
// guess costs a copy of the body, never a wrong file.
std::uint32_t guessedHandleSeed(const DxfWriteContext& ctx)
{
    std::size_t records = entityCount(ctx.drawing.model);
    for (const DxfLayoutEntry& layout : ctx.layouts)
        records += 2 + (layout.space ? entityCount(*layout.space) : 0);
    return ctx.handleCounter + static_cast<std::uint32_t>(records);
}

// The entities the save writes, for its progress: model space, every
// layout and every block.
std::size_t entitiesToWrite(const DxfWriteContext& ctx)
{
    std::size_t count = ctx.drawing.model.entities.size();
    for (const DxfLayoutEntry& layout : ctx.layouts)
        count += layout.space ? layout.space->entities.size() : 0;
    for (const DxfBlockEntry& block : ctx.blocks)
        count += block.block ? block.block->entities.size() : 0;
    return count;
}

std::map<int, DxfHeaderDimValue> headerDimValues(const DimStyle& style)
{
    std::map<int, DxfHeaderDimValue> values;
    for (const DxfDimStyleValue& v : dxfDimStyleValues(style))
        values[v.code] = {v.number, v.text, v.hasText};
    for (const DimStyleVariable& v : style.fileVariables)
        if (v.code == 5 || (v.code >= 340 && v.code <= 344))
            values.insert({v.code, {0.0, v.text, true}});
    return values;
}

// What the header takes from the tables written: the current dimension
// style's variables and the names of the text styles and linetypes.
void takeTableNames(const DxfWriteContext& ctx, DxfHeaderValues& values)
{
    for (const auto& [name, handle] : ctx.textStyleHandles)
        values.textStyles.insert(name);
    for (const auto& [name, handle] : ctx.lineTypeHandles)
        values.lineTypes.insert(name);
    const DimStyle* current = nullptr;
    for (const auto& [id, style] : ctx.drawing.dimStyles) {
        const std::wstring* name = ctx.dimStyleName(id);
        if (name && *name == ctx.currentDimStyleName) {
            current = &style;
            break;
        }
    }
    const DimStyle standard = DimStyle::makeStandard(0);
    if (!current)
        current = &standard;
    values.dimStyle = headerDimValues(*current);
    // The file's own header while its current style stands as read.
    const std::optional<DimStyle>& read = ctx.drawing.fileVariables.headerDimStyle;
    values.dimAsRead =
        read && dxfFoldName(read->name) == dxfFoldName(current->name) && headerDimValues(*read) == values.dimStyle;
}

} // namespace

std::wstring dxfSavedCodePage(const DrawingData& drawing)
{
    std::wstring read = dxfReadHeaderText(drawing, L"$DWGCODEPAGE", 3);
    while (!read.empty() && (read.back() == L' ' || read.back() == L'\t'))
        read.pop_back();
    while (!read.empty() && (read.front() == L' ' || read.front() == L'\t'))
        read.erase(read.begin());
    if (!read.empty() && dxfPairWritable(3, read) && dxfCodePageWritable(utf8FromWide(read)))
        return read;
    return L"ANSI_1250";
}

bool writeDxfDrawing(const std::filesystem::path& path, const DrawingData& drawing, ImageDefMap* imageDefs,
                     std::wstring& error, SkippedKinds* notWritten)
{
    error.clear();
    if (path.empty()) {
        error = L"No file name given.";
        return false;
    }

    DxfSaveFile file(path);
    if (!file.open(error))
        return false;
    // The strings go out in the file's code page where the writer has it.
    const std::wstring codePage = dxfSavedCodePage(drawing);
    const DxfWriteCodePage encoding(utf8FromWide(codePage));
    DxfWriteContext ctx(file.body(), drawing, imageDefs);
    dxfPrepareLayouts(ctx);
    dxfPrepareBlocks(ctx);
    DxfCarriedObjectsWriter carriedObjects(ctx);
    ctx.carriedObjects = &carriedObjects;
    const DxfSavedPointers savedPointers(drawing.carried.fileObjects, carriedObjects.plan(), &carriedObjects);
    ctx.savedPointers = &savedPointers;
    // Hidden at the end, or with the body's context when the save fails.
    dxfBeginProgress(file.body(), L"Saving " + wideFromPath(path.filename()), entitiesToWrite(ctx));
    writeDxfTablesSection(ctx);
    // The tables named the current layer and dimension style: the header is
    // known but for the handle seed, whose length a guess gives.
    DxfHeaderValues values = dxfHeaderValuesOf(drawing);
    values.dimStyleName = ctx.currentDimStyleName;
    values.codePage = codePage;
    // A $DIMSTYLE naming a style the file lacked stays while the current
    // style is still the one the open took in its place.
    if (const std::wstring read = dxfReadHeaderText(drawing, L"$DIMSTYLE", 2); !read.empty()) {
        const bool missing = std::none_of(drawing.dimStyles.begin(), drawing.dimStyles.end(),
                                          [&](const auto& entry) { return namesEqual(entry.second.name, read); });
        const std::optional<DimStyle>& took = drawing.fileVariables.headerDimStyle;
        if (missing && took && took->id == drawing.currentDimStyle)
            values.dimStyleName = read;
    }
    values.layerName = ctx.layerName(drawing.currentLayer);
    values.pointers = &savedPointers;
    takeTableNames(ctx, values);
    {
        DxfMemoryOutput guess;
        dxfWriteHeaderSection(&guess.context, guessedHandleSeed(ctx), values);
        if (guess.finish())
            file.placeBody(guess.bytes().size());
    }
    writeDxfBlocksSection(ctx);
    writeEntitiesSection(ctx);
    dxfBeginSection(&ctx.out, DxfSectionObjects);
    writeDxfObjects(ctx);
    dxfEndSection(&ctx.out);
    dxfWriteText(&ctx.out, 0, "EOF");

    // Every handle is given out now: the seed is the next free one.
    DxfMemoryOutput head;
    dxfWriteHeaderSection(&head.context, ctx.handleCounter, values);
    if (!head.finish()) {
        error = L"Not enough memory to save the drawing.";
        return false;
    }
    const bool saved = file.commit(head.bytes(), error);
    dxfEndProgress(file.body());
    if (notWritten)
        *notWritten = ctx.notWritten;
    return saved;
}
