/*
 * Reads a DXF STYLE table into the drawing's text styles and writes it back. Reading takes one
 * entry at a time, keeps unnamed shape files apart and notes damaged entries. Writing depends on
 * order: dxfNoteNamedTextStyles collects names that are used but lacking, after which
 * dxfTextStyleName and dxfTextStyleHandle answer for references, and writeDxfStyleTable writes the
 * entries under the same names and handles. They share namedTextStyles and textStyleHandles in the
 * write context, both keyed by dxfFoldName, so spellings that fold alike lead to one entry.
 */
#include "dxf_style_table.h"

#include "drawing_data.h"
#include "dxf_carry_objects.h"
#include "dxf_pair_chain.h"
#include "dxf_pairs.h"
#include "dxf_sections.h"
#include "dxf_write_names.h"
#include "dxf_write_tables.h"
#include "dxf_writer.h"
#include "block.h"
#include "block_ref.h"
#include "text_base.h"
#include "text_style_table.h"

#include <algorithm>
#include <cstdint>

namespace {

// dxfTextStyleName returns references to these two, so they have to be lasting objects and not
// temporaries.
const std::wstring StandardName = L"Standard";
const std::wstring AnnotativeName = L"Annotative";
// Fixed rather than taken from takeHandle, so references to the entry can be written before the
// table is.
constexpr std::uint32_t AnnotativeHandle = 0x132;

// The template's values for the two entries every written file has.
TextStyle templateStyle(const std::wstring& name)
{
    TextStyle style;
    style.name = name;
    style.fontFile = L"ARIAL.TTF";
    style.fontFamily = L"Arial";
    style.fontFlags = 34;
    return style;
}

// The name is passed apart from the style because the two can differ: Standard and Annotative go
// out in their fixed spelling whatever the drawing's style is called, and shape entries go out
// with an empty name.
void writeEntry(DxfWriteContext& ctx, TablePairs& p, const TextStyle& style, const std::wstring& name,
                std::uint32_t handle, bool annotative)
{
    p.text(0, "STYLE").handle(5, handle);
    // An unnamed shape entry is told by its file alone: it keeps no dictionary.
    if (ctx.carriedObjects && !name.empty())
        p.extensionDictionary(ctx.carriedObjects->entryExtensionDictionary("STYLE", name, handle));
    p.handle(330, dxf_handle::StyleTable);
    p.text(100, "AcDbSymbolTableRecord").text(100, "AcDbTextStyleTableRecord");
    p.text(2, name).integer(70, style.flags).real(40, style.fixedHeight).real(41, style.widthFactor);
    p.real(50, style.obliqueAngle).integer(71, style.generationFlags).real(42, style.lastHeight);
    p.text(3, style.fontFile).text(4, style.bigFontFile);
    // Other applications' data of the file's entry of the name, the
    // annotative marker among them as the file gave it.
    const std::vector<CarriedPair>* data =
        ctx.carriedObjects && !name.empty() ? ctx.carriedObjects->entryExtData("STYLE", name) : nullptr;
    // The marker is added only when the carried data will not write that application itself, so it
    // does not appear twice.
    if (annotative && !(data && ctx.carriedObjects->writesApplication(data, L"AcadAnnotative"))) {
        p.text(1001, "AcadAnnotative").text(1000, "AnnotativeData").text(1002, "{");
        p.integer(1070, 1).integer(1070, 1).text(1002, "}");
    }
    // Ahead of the font: a save of this save reads the template marker as
    // the file's data and writes it back in the same place.
    if (data)
        ctx.carriedObjects->writeExtData(*data);
    // A 1001 pair opens one application's data. dxfReadStyleEntry accepts the family and its flags
    // only after this ACAD pair, so the three must stay together.
    if (!style.fontFamily.empty())
        p.text(1001, "ACAD").text(1000, style.fontFamily).integer(1071, style.fontFlags);
}

// Notes a style name the drawing's table lacks.
class NamedStyles {
public:
    explicit NamedStyles(DxfWriteContext& ctx) : ctx_(ctx) {}

    // Standard and Annotative are in every file written.
    void name(const std::wstring& styleName)
    {
        if (isStandardTextStyle(styleName) || ctx_.drawing.textStyles.find(styleName))
            return;
        // Of two spellings with the same folded form, emplace keeps the first met, and that is the
        // one written. Annotative is left out because it has an entry of its own already.
        std::wstring folded = dxfFoldName(styleName);
        if (folded != dxfFoldName(AnnotativeName))
            ctx_.namedTextStyles.emplace(std::move(folded), styleName);
    }
    void records(const std::vector<CarriedRecord>& records)
    {
        // Group 7 is where a DXF entity names its text style.
        for (const CarriedRecord& record : records)
            for (const CarriedPair& pair : record.pairs)
                if (pair.code == 7)
                    name(pair.value);
    }
    // Texts hold their style name directly, while a block reference's attributes are kept as raw
    // records and go through records(). Null entries are passed over.
    void entities(const EntityList& entities, bool skipErased)
    {
        for (const EntityPtr& entity : entities) {
            if (!entity || (skipErased && entity->erased))
                continue;
            if (entity->typeCode == EntityTypeText || entity->typeCode == EntityTypeMText)
                name(static_cast<const mmTextBase&>(*entity).styleName);
            else if (entity->typeCode == EntityTypeBlockRef)
                records(static_cast<const mmBlockRef&>(*entity).attributes);
        }
    }
    void space(const EntitySpace& space)
    {
        // Erased entities are skipped in the space itself but still looked at within its blocks.
        entities(space.entities, true);
        for (const auto& [id, block] : space.blocks)
            if (block)
                entities(block->entities, false);
    }

private:
    DxfWriteContext& ctx_;
};

} // namespace

// Has to run before the first reference to a style is written. Until a lacking name is noted here,
// dxfTextStyleName answers "Standard" for it, and a reference written by then would not match the
// entry that follows.
void dxfNoteNamedTextStyles(DxfWriteContext& ctx)
{
    ctx.namedTextStyles.clear();
    NamedStyles named(ctx);
    const DrawingData& drawing = ctx.drawing;
    named.space(drawing.model);
    for (const DxfLayoutEntry& layout : ctx.layouts)
        if (layout.space)
            named.space(*layout.space);
    for (const auto& [place, records] : drawing.carried.places())
        named.records(records);
    // Variable 340 of a dimension style is its text style, and v.text is used here as that style's
    // name.
    for (const auto& [id, style] : drawing.dimStyles)
        for (const DimStyleVariable& v : style.fileVariables)
            if (v.code == 340)
                named.name(v.text);
    for (const FileHeaderVariable& variable : drawing.fileVariables.header)
        if (variable.name == L"$TEXTSTYLE" || variable.name == L"$DIMTXSTY")
            for (const CarriedPair& pair : variable.pairs)
                if (pair.code == 7)
                    named.name(pair.value);
}

bool dxfReadStyleEntry(DxfFileContext& c, TextStyle& style)
{
    style = TextStyle();
    bool acadData = false;
    // Cleared so that damage met before this entry is not charged to it.
    c.pairDamaged = false;
    while (dxfReadPair(c)) {
        if (c.pairCode == 0)
            break;
        switch (c.pairCode) {
        case 2: dxfValueText(c, style.name); break;
        case 70: style.flags = static_cast<std::int16_t>(dxfValueInt(c)); break;
        case 40: style.fixedHeight = dxfValueReal(c); break;
        case 41: style.widthFactor = dxfValueReal(c); break;
        case 50: style.obliqueAngle = dxfValueReal(c); break;
        case 71: style.generationFlags = static_cast<std::int16_t>(dxfValueInt(c)); break;
        case 42: style.lastHeight = dxfValueReal(c); break;
        case 3: dxfValueText(c, style.fontFile); break;
        case 4: dxfValueText(c, style.bigFontFile); break;
        // Each 1001 pair switches the flag on or off, so strings and numbers of other applications
        // are not taken for the font.
        case 1001: acadData = c.pairValue == "ACAD"; break;
        // Only the first non-empty string under ACAD becomes the family; later ones do not replace
        // it.
        case 1000:
            if (acadData && style.fontFamily.empty())
                dxfValueText(c, style.fontFamily);
            break;
        case 1071:
            if (acadData)
                style.fontFlags = dxfValueInt(c);
            break;
        default: break;
        }
    }
    // Judged before the position is restored, since it looks at the pair that ended the entry.
    const bool damaged = dxfEntryDamaged(c);
    dxfRestorePosition(c);
    return !damaged;
}

// Takes only an entry without a name, with flag 1 and with a font file; anything else is dropped
// silently. Files are compared by their folded names.
void keepShapeStyle(std::vector<TextStyle>& shapeStyles, TextStyle style)
{
    if (!style.name.empty() || (style.flags & 1) == 0 || style.fontFile.empty())
        return;
    const bool held = std::any_of(shapeStyles.begin(), shapeStyles.end(), [&](const TextStyle& kept) {
        return dxfFoldName(kept.fontFile) == dxfFoldName(style.fontFile);
    });
    if (!held)
        shapeStyles.push_back(std::move(style));
}

// Each round finds one STYLE record, reads it, and lets dxfReadTableEnd look at what follows. That
// call resets tableKind or sectionKind at the end of the table, which stops the loop.
void readDxfStyleTable(DxfFileContext& c, TextStyleTable& styles, std::vector<TextStyle>* shapeStyles)
{
    // One object serves all rounds although it is moved from, because dxfReadStyleEntry resets it
    // first.
    TextStyle style;
    while (c.sectionKind == DxfSectionTables && c.tableKind == DxfTableStyle) {
        const bool found = dxfFindRecordInTable(c, "STYLE");
        if (found) {
            // A damaged entry is noted and its half-read values are thrown away.
            if (!dxfReadStyleEntry(c, style))
                c.damaged.add("STYLE (damaged)");
            else if (style.name.empty() && shapeStyles)
                keepShapeStyle(*shapeStyles, std::move(style));
            else
                styles.add(std::move(style));
        }
        // Also called when no entry was found, to take in the table's end marker.
        dxfReadTableEnd(c);
        // Without this return, a table that never closes would keep the loop running with nothing
        // left to find.
        if (!found)
            return;
    }
}

// The entry count is written ahead of the entries, so the shape files are settled and given
// handles before the table begins.
bool writeDxfStyleTable(DxfWriteContext& ctx)
{
    const TextStyleTable& styles = ctx.drawing.textStyles;
    const TextStyle* standard = styles.find(StandardName);
    const TextStyle* annotative = styles.find(AnnotativeName);
    // With five styles in the drawing, Standard among them but not Annotative, and two noted
    // names, this is 5 - 1 - 0 + 2 = 6. One shape file then makes the count below 2 + 6 + 1 = 9.
    const std::size_t others = styles.styles().size() - (standard ? 1 : 0) - (annotative ? 1 : 0) +
                               ctx.namedTextStyles.size();
    // The file's shape entries that no linetype written takes shapes from.
    const std::vector<TextStyle>& shapeStyles = ctx.drawing.carried.fileObjects.shapeStyles;
    for (const TextStyle& shapes : shapeStyles) {
        const bool written = std::any_of(ctx.shapeFileHandles.begin(), ctx.shapeFileHandles.end(), [&](const auto& entry) {
            return dxfFoldName(entry.first) == dxfFoldName(shapes.fontFile);
        });
        // Handle 0 means not given out yet; the loop below fills it in and leaves handles that
        // linetypes already use.
        if (!written)
            ctx.shapeFileHandles.emplace(shapes.fontFile, 0);
    }
    // Handles in the order written, so that a save of the save gives the same.
    for (auto& [file, handle] : ctx.shapeFileHandles)
        if (handle == 0)
            handle = ctx.takeHandle();

    bool ok = dxfBeginTable(&ctx.out, DxfTableStyle);
    TablePairs p(ctx.out);
    p.handle(5, dxf_handle::StyleTable);
    if (ctx.carriedObjects)
        p.extensionDictionary(ctx.carriedObjects->tableExtensionDictionary("STYLE", dxf_handle::StyleTable));
    p.text(330, "0").text(100, "AcDbSymbolTable");
    p.integer(70, static_cast<std::int32_t>(2 + others + ctx.shapeFileHandles.size()));
    writeEntry(ctx, p, standard ? *standard : templateStyle(StandardName), StandardName, dxf_handle::StandardTextStyle,
               false);
    writeEntry(ctx, p, annotative ? *annotative : templateStyle(AnnotativeName), AnnotativeName, AnnotativeHandle, true);
    // Entered here because dxfTextStyleHandle answers for these two names without adding them to
    // the map.
    ctx.textStyleHandles.insert({{dxfFoldName(StandardName), dxf_handle::StandardTextStyle},
                                 {dxfFoldName(AnnotativeName), AnnotativeHandle}});
    for (const TextStyle& style : styles.styles()) {
        // Compared by address, so the two entries already written are not written again under the
        // drawing's spelling.
        if (&style == standard || &style == annotative)
            continue;
        // Gives back the handle a linetype may have taken earlier, or takes a new one.
        const std::uint32_t handle = dxfTextStyleHandle(ctx, style.name);
        writeEntry(ctx, p, style, style.name, handle, false);
        ctx.textStyleHandles.emplace(dxfFoldName(style.name), handle);
    }
    // A name the records give that the table lacked: Standard's font and
    // values, as other programs draw such a text, under its own name.
    for (const auto& [folded, name] : ctx.namedTextStyles) {
        TextStyle named = standard ? *standard : templateStyle(StandardName);
        named.name = name;
        const std::uint32_t handle = dxfTextStyleHandle(ctx, name);
        writeEntry(ctx, p, named, name, handle, false);
        ctx.textStyleHandles.emplace(folded, handle);
    }
    // The shape files of the file and those the linetypes written take
    // their shapes from, with the values the file gave their entries.
    for (const auto& [file, handle] : ctx.shapeFileHandles) {
        const auto read = std::find_if(shapeStyles.begin(), shapeStyles.end(), [&](const TextStyle& shapes) {
            return dxfFoldName(shapes.fontFile) == dxfFoldName(file);
        });
        TextStyle shapes = read != shapeStyles.end() ? *read : TextStyle();
        // Flag 1 marks a shape file. It is set here because a file known only from a linetype
        // starts from a default TextStyle; flags 0 become 1, and 65 stays 65.
        shapes.flags = static_cast<std::int16_t>(shapes.flags | 1);
        shapes.fontFile = file;
        writeEntry(ctx, p, shapes, std::wstring(), handle, false);
    }
    // The table's end is written only if its start and its pairs succeeded.
    return ok && p.ok() && dxfEndTable(&ctx.out);
}

// The name is resolved first, so an empty or unknown one ends at Standard's handle. The exact
// comparisons suffice because dxfTextStyleName returns the constants themselves for other
// spellings of the two.
std::uint32_t dxfTextStyleHandle(DxfWriteContext& ctx, const std::wstring& styleName)
{
    const std::wstring& name = dxfTextStyleName(ctx, styleName);
    if (name == StandardName)
        return dxf_handle::StandardTextStyle;
    if (name == AnnotativeName)
        return AnnotativeHandle;
    // Finds or adds in one step. takeHandle runs only for a new name, so asking again gives the
    // same handle and uses up none.
    const auto [entry, added] = ctx.textStyleHandles.emplace(dxfFoldName(name), 0);
    if (added)
        entry->second = ctx.takeHandle();
    return entry->second;
}

// The reference points at a constant, a style of the drawing or a noted name, so it holds only
// while those stay unchanged.
const std::wstring& dxfTextStyleName(const DxfWriteContext& ctx, const std::wstring& styleName)
{
    if (styleName.empty())
        return StandardName;
    const TextStyle* style = ctx.drawing.textStyles.find(styleName);
    if (!style) {
        const std::wstring folded = dxfFoldName(styleName);
        // Tested by itself because dxfNoteNamedTextStyles never puts this name in namedTextStyles.
        if (folded == dxfFoldName(AnnotativeName))
            return AnnotativeName;
        const auto named = ctx.namedTextStyles.find(folded);
        return named != ctx.namedTextStyles.end() ? named->second : StandardName;
    }
    // Comparing the entries found, not the text, makes another spelling of the name come out as
    // the table writes it.
    if (style == ctx.drawing.textStyles.find(StandardName))
        return StandardName;
    if (style == ctx.drawing.textStyles.find(AnnotativeName))
        return AnnotativeName;
    return style->name;
}
