/*
 * Writes the TABLES section of a DXF file and builds the name and handle maps that its tables
 * share. A table writer counts its entries first, opens the table with that count, writes the
 * entries and closes the table. The order matters, because the write context carries results
 * forward: layers use the linetype names chosen before them, and dimension styles refer to
 * linetypes and blocks by handle. Entries and extra data kept from the file that was read come
 * through ctx.carriedObjects, which may be null, so uses of it are guarded.
 */
#include "dxf_write_tables.h"

#include "block.h"
#include "block_ref.h"
#include "dxf_active_view.h"
#include "dxf_carry_objects.h"
#include "dxf_carry_write.h"
#include "dxf_write_blocks.h"
#include "dxf_write_entities.h"
#include "dxf_own_data.h"
#include "dxf_pair_chain.h"
#include "dxf_style_table.h"
#include "dxf_write_header.h"
#include "dxf_write_names.h"
#include "lineweight_pixels.h"
#include "linetype_table.h"
#include "object.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <set>
#include <vector>

namespace {

// The table codes serve as bits: dxfEndTable adds the closed table's bit to tablesWritten, and
// dxfBeginTable refuses a table whose bit is set. This mask keeps other bits out of that record.
constexpr std::uint32_t allTableCodes = DxfTableAppId | DxfTableDimStyle | DxfTableLayer | DxfTableLType |
                                        DxfTableStyle | DxfTableUcs | DxfTableView | DxfTableVport;

// Null marks a code without a name here, and dxfBeginTable refuses such a table.
const char* tableName(int32_t code)
{
    switch (code) {
    case DxfTableAppId: return "APPID";
    case DxfTableDimStyle: return "DIMSTYLE";
    case DxfTableLayer: return "LAYER";
    case DxfTableLType: return "LTYPE";
    case DxfTableStyle: return "STYLE";
    case DxfTableUcs: return "UCS";
    case DxfTableView: return "VIEW";
    case DxfTableVport: return "VPORT";
    default: return nullptr;
    }
}

// The extension dictionary the file gave the table entry of that name, now
// written under handle; 0 when none.
std::uint32_t entryDictionary(DxfWriteContext& ctx, int32_t table, const std::wstring& name, std::uint32_t handle)
{
    return ctx.carriedObjects ? ctx.carriedObjects->entryExtensionDictionary(tableName(table), name, handle) : 0;
}

// Other applications' data the file gave the table entry of that name, at
// the end of the entry written.
bool writeEntryExtData(DxfWriteContext& ctx, int32_t table, const std::wstring& name)
{
    // Having nothing to write counts as success, so callers can join the result to their own
    // without asking first whether data exists.
    const std::vector<CarriedPair>* data =
        ctx.carriedObjects ? ctx.carriedObjects->entryExtData(tableName(table), name) : nullptr;
    return !data || ctx.carriedObjects->writeExtData(*data);
}

// Widens char by char, which is right for ASCII names such as the fixed entries'; it decodes no
// multibyte text.
std::wstring tableEntryName(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// The head every table carries after 0 / TABLE and 2 / name, with the
// extension dictionary the file gave the table.
bool tableHead(DxfWriteContext& ctx, int32_t code, std::uint32_t handle, int32_t count)
{
    // The count stands ahead of the entries, so a caller must know how many it will write before
    // it calls this. The owner is 0 because a table belongs to no other object.
    bool ok = dxfBeginTable(&ctx.out, code);
    TablePairs p(ctx.out);
    p.handle(5, handle);
    if (ctx.carriedObjects)
        p.extensionDictionary(ctx.carriedObjects->tableExtensionDictionary(tableName(code), handle));
    p.text(330, "0").text(100, "AcDbSymbolTable").integer(70, count);
    return ok && p.ok();
}

// 0 / type, 5, the entry's extension dictionary, 330 the table, and the two
// class markers of a fixed entry.
void fixedEntryHead(DxfWriteContext& ctx, TablePairs& p, int32_t table, const char* name, const char* handle,
                    std::uint32_t tableHandle, const char* marker)
{
    // The handle comes as hex text and is written as it stands. It is parsed to a number just for
    // the dictionary lookup, so that the dictionary names this same entry as its owner.
    const char* type = tableName(table);
    p.text(0, type).text(5, handle);
    p.extensionDictionary(entryDictionary(ctx, table, tableEntryName(name), dxfParseHex(handle)));
    p.handle(330, tableHandle).text(100, "AcDbSymbolTableRecord").text(100, marker);
}

bool writeVportTable(DxfWriteContext& ctx)
{
    // The count covers the active viewport written here plus the kept ones, which writeViewports
    // adds after it. With two kept viewports the head says 3.
    const std::size_t kept = ctx.carriedObjects ? ctx.carriedObjects->viewportCount() : 0;
    bool ok = tableHead(ctx, DxfTableVport, dxf_handle::VportTable, static_cast<int32_t>(1 + kept));
    TablePairs p(ctx.out);
    fixedEntryHead(ctx, p, DxfTableVport, "*Active", "EA", dxf_handle::VportTable, "AcDbViewportTableRecord");
    p.text(2, "*Active");
    writeDxfActiveViewPairs(p, ctx.drawing.activeView);
    if (ctx.carriedObjects)
        if (const std::uint32_t sun = ctx.carriedObjects->activeViewSun())
            p.handle(361, sun);
    ok &= writeEntryExtData(ctx, DxfTableVport, L"*Active");
    if (kept > 0)
        ok &= ctx.carriedObjects->writeViewports();
    return ok && p.ok() && dxfEndTable(&ctx.out);
}

// The names the three fixed LTYPE entries stand for: table entries 0, 1 and 2.
constexpr const wchar_t* fixedLineTypeNames[3] = {L"ByLayer", L"ByBlock", L"Continuous"};

// A negative index names no table entry and is dropped. The set removes repeats and keeps the
// indexes in ascending order.
void noteLineType(std::set<int>& used, int index)
{
    if (index >= 0)
        used.insert(index);
}

// Erased entities count when skipErased is false, as for block definitions; in the model and
// layout spaces they do not keep a linetype in the file.
void noteSpaceLineTypes(std::set<int>& used, const EntityList& entities, bool skipErased)
{
    for (const EntityPtr& entity : entities) {
        if (!entity || (skipErased && entity->erased))
            continue;
        noteLineType(used, dxfEntityLineType(*entity));
        // An INSERT's ATTRIBs name linetypes of their own.
        if (entity->typeCode == EntityTypeBlockRef)
            for (const CarriedRecord& attribute : static_cast<const mmBlockRef&>(*entity).attributes)
                noteLineType(used, attribute.lineType);
    }
}

void noteBlockLineTypes(std::set<int>& used, const BlockMap& blocks)
{
    for (const auto& [id, block] : blocks) {
        if (block)
            noteSpaceLineTypes(used, block->entities, false);
    }
}

// The text or shape after a dash, its style named by the handle it is
// written with.
void writeLineTypeElement(DxfWriteContext& ctx, TablePairs& p, const LineTypeElement& element)
{
    p.integer(74, element.flags).integer(75, element.shape);
    // An empty shape file means the element takes its style by name. Otherwise the style stands
    // for a shape file: the first element that uses the file takes a handle for it, and later ones
    // find that handle in the map.
    if (element.shapeFile.empty()) {
        p.handle(340, dxfTextStyleHandle(ctx, element.styleName));
    } else {
        const auto [entry, added] = ctx.shapeFileHandles.emplace(element.shapeFile, 0);
        if (added)
            entry->second = ctx.takeHandle();
        p.handle(340, entry->second);
    }
    p.real(46, element.scale).real(50, element.rotation).real(44, element.offsetX).real(45, element.offsetY);
    // Flag 2 marks a text element, which alone has a string to write; a shape is told by its
    // number in group 75.
    if (element.flags & 2)
        p.text(9, element.text);
}

bool writeLineTypeTable(DxfWriteContext& ctx)
{
    const std::vector<LineType>& table = lineTypeTable();
    // This list is indexed like the linetype table, with at least three slots so that the fixed
    // names fit even a shorter table. A linetype that is not written leaves its slot empty, which
    // the layer table reads as Continuous.
    ctx.lineTypeNames.assign(std::max<std::size_t>(table.size(), 3), std::wstring());
    for (int i = 0; i < 3; ++i)
        ctx.lineTypeNames[static_cast<std::size_t>(i)] = fixedLineTypeNames[i];

    DxfNameSet taken;
    for (const wchar_t* name : fixedLineTypeNames)
        taken.reserve(name);
    // Entries with a name the file already holds map to that entry; nameless
    // ones cannot be written.
    std::vector<int> written;
    for (int index : dxfUsedLineTypes(ctx)) {
        // Indexes 0 to 2 are the fixed entries written further down, and one past the end of the
        // table has no linetype behind it.
        if (index < 3 || static_cast<std::size_t>(index) >= table.size())
            continue;
        const std::wstring& name = table[static_cast<std::size_t>(index)].name;
        if (name.empty())
            continue;
        if (taken.contains(name)) {
            // Finds the spelling already chosen for this name. If index 5 is "DASHED" and index 7
            // is "Dashed", 5 is written, and 7 then refers to "DASHED" without an entry of its
            // own.
            for (std::size_t k = 0; k < ctx.lineTypeNames.size(); ++k) {
                if (!ctx.lineTypeNames[k].empty() && dxfFoldName(ctx.lineTypeNames[k]) == dxfFoldName(name)) {
                    ctx.lineTypeNames[static_cast<std::size_t>(index)] = ctx.lineTypeNames[k];
                    break;
                }
            }
            continue;
        }
        taken.reserve(name);
        ctx.lineTypeNames[static_cast<std::size_t>(index)] = name;
        written.push_back(index);
    }

    // The names were settled before the head because the count needs them: the three fixed entries
    // plus the accepted ones.
    bool ok = tableHead(ctx, DxfTableLType, dxf_handle::LineTypeTable, static_cast<int32_t>(3 + written.size()));
    TablePairs p(ctx.out);
    const struct {
        const char* handle;
        const char* name;
        const char* description;
    } fixed[] = {{"14", "ByBlock", ""}, {"15", "ByLayer", ""}, {"16", "Continuous", "Solid line"}};
    // Keys are in folded form because dxfNamedReferenceHandle looks names up folded. The numbers
    // must stay equal to the hex texts in the array above, or a dimension style would refer to the
    // wrong entry.
    ctx.lineTypeHandles = {{L"BYBLOCK", 0x14}, {L"BYLAYER", 0x15}, {L"CONTINUOUS", 0x16}};
    // Continuous keeps the description the file gave it.
    const std::optional<std::wstring>& continuous = ctx.drawing.carried.fileObjects.continuousDescription;
    for (const auto& f : fixed) {
        fixedEntryHead(ctx, p, DxfTableLType, f.name, f.handle, dxf_handle::LineTypeTable, "AcDbLinetypeTableRecord");
        p.text(2, f.name).integer(70, 0);
        if (continuous && std::string_view(f.name) == "Continuous")
            p.text(3, *continuous);
        else
            p.text(3, f.description);
        p.integer(72, 65).integer(73, 0).real(40, 0.0);
        ok &= writeEntryExtData(ctx, DxfTableLType, tableEntryName(f.name));
    }
    // Written as the drawing shows them: a metric drawing's support
    // linetypes in millimetres.
    const bool metric = ctx.drawing.fileVariables.measurement == 1;
    for (int index : written) {
        const LineType lt = lineTypeInDrawingUnits(table[static_cast<std::size_t>(index)], metric);
        const std::uint32_t handle = ctx.takeHandle();
        // Recorded under the folded name so that dimension styles, written later, can refer to
        // this linetype by handle.
        ctx.lineTypeHandles.emplace(dxfFoldName(lt.name), handle);
        p.text(0, "LTYPE").handle(5, handle).extensionDictionary(entryDictionary(ctx, DxfTableLType, lt.name, handle));
        p.handle(330, dxf_handle::LineTypeTable);
        p.text(100, "AcDbSymbolTableRecord").text(100, "AcDbLinetypeTableRecord");
        p.text(2, lt.name).integer(70, 0).text(3, lt.description).integer(72, 65);
        p.integer(73, static_cast<int32_t>(lt.dashes.size())).real(40, lt.patternLength);
        // Elements are walked in step with the dashes, so they must be in dash order with at most
        // one to a dash. With four dashes and one element on dash 2, dashes 0, 1 and 3 get a plain
        // 74 of 0.
        auto element = lt.elements.begin();
        for (std::size_t i = 0; i < lt.dashes.size(); ++i) {
            p.real(49, lt.dashes[i]);
            if (element == lt.elements.end() || element->dash != i) {
                p.integer(74, 0);
                continue;
            }
            writeLineTypeElement(ctx, p, *element);
            ++element;
        }
        ok &= writeEntryExtData(ctx, DxfTableLType, lt.name);
    }
    return ok && p.ok() && dxfEndTable(&ctx.out);
}

bool isDefpoints(const std::wstring& name)
{
    return dxfFoldName(name) == L"DEFPOINTS";
}

bool writeLayerTable(DxfWriteContext& ctx)
{
    const LayerMap& layers = ctx.drawing.layers;
    // Layer "0" must be in every file: blocks, $CLAYER and its dictionary
    // name it.
    const bool haveLayer0 =
        std::any_of(layers.begin(), layers.end(), [](const auto& entry) { return entry.second.name == L"0"; });

    // The count includes the layer "0" added below when the drawing has none; the two tests of
    // haveLayer0 must agree.
    bool ok = tableHead(ctx, DxfTableLayer, dxf_handle::LayerTable,
                        static_cast<int32_t>(layers.size() + (haveLayer0 ? 0 : 1)));
    DxfNameSet taken;
    ctx.layerNames.clear();
    if (!haveLayer0) {
        // This layer has no id in the drawing, so it enters neither layerNames nor layerHandles.
        // writeDxfLayer gives it the fixed handle by its name.
        const Layer fallback = Layer::makeDefault(0, L"0");
        DxfLayerValues values;
        values.name = L"0";
        values.colorIndex = fallback.colorIndex;
        values.lineTypeName = L"Continuous";
        values.lineWeight = dxfLayerLineweightOf(fallback);
        values.plot = true;
        ok &= writeDxfLayer(ctx, values);
    }
    // The first layer named "0" keeps the name; every other name is made
    // unique ignoring case.
    bool zeroWritten = !haveLayer0;
    // Reserving "0" up front means a second layer of that name goes through claim() and gets a
    // different one, wherever it stands in the map.
    taken.reserve(L"0");
    for (const auto& [id, layer] : layers) {
        DxfLayerValues values;
        if (layer.name == L"0" && !zeroWritten) {
            values.name = layer.name;
            zeroWritten = true;
        } else {
            values.name = taken.claim(layer.name);
        }
        // The index is passed on unclamped. Values outside 1 to 255 are dealt with in
        // writeDxfLayer, while dxfLayerTrueColorOf turns a larger index into a true colour.
        values.colorIndex = layer.colorIndex;
        values.trueColor = dxfLayerTrueColorOf(layer);
        // By layer and by block mean nothing on a layer.
        values.lineTypeName = layer.lineType > LineTypeByBlock ? ctx.lineTypeName(layer.lineType) : std::wstring();
        if (values.lineTypeName.empty())
            values.lineTypeName = L"Continuous";
        values.lineWeight = dxfLayerLineweightOf(layer);
        // The Defpoints layer is written as not plotting whatever its own flag says; the name is
        // compared ignoring case.
        values.plot = layer.flag && !isDefpoints(layer.name);
        values.off = !layer.shown;
        values.frozen = layer.frozen;
        values.frozenInNewViewports = layer.frozenInNewViewports;
        values.locked = layer.locked;
        values.otherFlags = layer.otherFlags;
        // Keyed by the drawing's layer id, since the written name may differ from the layer's own
        // after claim().
        ctx.layerNames[id] = values.name;
        values.handle = values.name == L"0" ? dxf_handle::Layer0 : ctx.takeHandle();
        ctx.layerHandles[id] = values.handle;
        if (ctx.carriedObjects) {
            values.extData = ctx.carriedObjects->layerExtData(id);
            // Layer "0" is left out because writeDxfLayer writes the fixed dictionary for it and
            // would not use this one.
            if (values.handle != dxf_handle::Layer0)
                values.extensionDictionary = ctx.carriedObjects->layerExtensionDictionary(id, values.handle);
            values.plotStyle = ctx.carriedObjects->layerPlotStyle(id);
        }
        ok &= writeDxfLayer(ctx, values);
    }
    return ok && dxfEndTable(&ctx.out);
}

// A style that shows whole numbers as such and others with two decimals is
// marked in the program's own data, whose application must be registered.
bool writesOwnData(const DimStyleMap& styles)
{
    // An empty map counts as well, because writeDimStyleTable then writes a standard style that is
    // not in the map. The test on decimals must match the one in writeDxfDimStyle that writes the
    // marker.
    return styles.empty() ||
           std::any_of(styles.begin(), styles.end(), [](const auto& entry) { return entry.second.decimals < 0; });
}

bool writeAppIdTable(DxfWriteContext& ctx)
{
    const bool own = writesOwnData(ctx.drawing.dimStyles);
    const struct {
        const char* handle;
        const char* name;
    } apps[] = {{"12", "ACAD"},
                {"9E", "ACAD_PSEXT"},
                {"133", "AcadAnnoPO"},
                {"134", "AcadAnnotative"},
                {"135", "ACAD_DSTYLE_DIMJAG"},
                {"136", "ACAD_DSTYLE_DIMTALN"},
                {"165", "ACAD_MLEADERVER"},
                {"1F2", "ACAD_EXEMPT_FROM_CAD_STANDARDS"}};
    // The file's own applications follow the template's, used or not.
    std::vector<std::wstring> written;
    // The names are gathered before anything is written because the carried applications are
    // counted against them. The same list goes to writeAppIds, so that the count in the head and
    // the entries written follow from the same names.
    for (const auto& app : apps)
        written.push_back(std::wstring(app.name, app.name + std::char_traits<char>::length(app.name)));
    if (own)
        written.push_back(std::wstring(kDxfOwnApplication.begin(), kDxfOwnApplication.end()));
    const std::size_t carried = ctx.carriedObjects ? ctx.carriedObjects->appIdCount(written) : 0;
    bool ok = tableHead(ctx, DxfTableAppId, dxf_handle::AppIdTable, static_cast<int32_t>(written.size() + carried));
    TablePairs p(ctx.out);
    for (const auto& app : apps) {
        fixedEntryHead(ctx, p, DxfTableAppId, app.name, app.handle, dxf_handle::AppIdTable, "AcDbRegAppTableRecord");
        p.text(2, app.name).integer(70, 0);
        ok &= writeEntryExtData(ctx, DxfTableAppId, tableEntryName(app.name));
    }
    if (own) {
        // Unlike the applications above, this entry has no fixed handle and takes the next free
        // one.
        const std::uint32_t handle = ctx.takeHandle();
        const std::wstring name(kDxfOwnApplication.begin(), kDxfOwnApplication.end());
        p.text(0, "APPID").handle(5, handle).extensionDictionary(entryDictionary(ctx, DxfTableAppId, name, handle));
        p.handle(330, dxf_handle::AppIdTable);
        p.text(100, "AcDbSymbolTableRecord").text(100, "AcDbRegAppTableRecord");
        p.text(2, std::string(kDxfOwnApplication).c_str()).integer(70, 0);
        ok &= writeEntryExtData(ctx, DxfTableAppId, name);
    }
    if (carried > 0)
        ok &= ctx.carriedObjects->writeAppIds(dxf_handle::AppIdTable, written);
    return ok && p.ok() && dxfEndTable(&ctx.out);
}

// The VIEW or UCS table with the entries the file held.
bool writeKeptTable(DxfWriteContext& ctx, int32_t code, std::uint32_t handle)
{
    DxfCarriedObjectsWriter* kept = ctx.carriedObjects;
    const std::size_t count = !kept ? 0 : code == DxfTableView ? kept->viewCount() : kept->ucsCount();
    bool ok = tableHead(ctx, code, handle, static_cast<int32_t>(count));
    // A count above 0 also proves that kept is not null, so the pointer needs no second test.
    if (count > 0)
        ok &= code == DxfTableView ? kept->writeViews() : kept->writeUcs();
    return ok && dxfEndTable(&ctx.out);
}

// Groups 340 to 347 of a style: the names of the text style, the arrow
// blocks and the linetypes it refers to.
bool isNamedReference(int code)
{
    return code >= 340 && code <= 347;
}

// Groups 341 to 344: arrow blocks, whose records the file writes with
// upper-case handles; a reference is written the same way.
bool isBlockReference(int code)
{
    return code >= 341 && code <= 344;
}

} // namespace

// A block's record takes its handle here.
std::uint32_t dxfNamedReferenceHandle(DxfWriteContext& ctx, int code, const std::wstring& name)
{
    const std::wstring folded = dxfFoldName(name);
    if (code == 340) {
        const auto found = ctx.textStyleHandles.find(folded);
        return found != ctx.textStyleHandles.end() ? found->second : 0;
    }
    if (code >= 345) {
        const auto found = ctx.lineTypeHandles.find(folded);
        return found != ctx.lineTypeHandles.end() ? found->second : 0;
    }
    for (DxfBlockEntry& block : ctx.blocks) {
        if (dxfFoldName(block.name) != folded)
            continue;
        // The BLOCK_RECORD table is written after the dimension styles, so a block they name may
        // have no handle yet. The first reference takes one, and later calls return the same.
        if (block.recordHandle == 0)
            block.recordHandle = ctx.takeHandle();
        return block.recordHandle;
    }
    return 0;
}

namespace {

bool writeDimStyleTable(DxfWriteContext& ctx)
{
    const DimStyleMap& styles = ctx.drawing.dimStyles;
    // $DIMSTYLE must name a style of the file: a drawing without any gets
    // "Standard".
    const int32_t count = styles.empty() ? 1 : static_cast<int32_t>(styles.size());
    bool ok = tableHead(ctx, DxfTableDimStyle, dxf_handle::DimStyleTable, count);
    // The dimension style table has a second class marker, which must come after the common head
    // and before the first entry.
    ok &= dxfWriteText(&ctx.out, 100, "AcDbDimStyleTable");

    ctx.dimStyleNames.clear();
    ctx.currentDimStyleName.clear();
    // The standard style is named as current directly, because it has no id in the drawing and so
    // no place in dimStyleNames.
    if (styles.empty()) {
        const DimStyle standard = DimStyle::makeStandard(0);
        ok &= addDxfDimStyle(ctx, standard, standard.name);
        ctx.currentDimStyleName = standard.name;
    }
    DxfNameSet taken;
    for (const auto& [id, style] : styles) {
        // Styles whose names clash are told apart by claim(). The chosen name is kept by id, while
        // the style's own name remains the key to the data the file gave it.
        const std::wstring name = taken.claim(style.name);
        ctx.dimStyleNames[id] = name;
        ok &= addDxfDimStyle(ctx, style, name);
    }
    // When the current id has no name here, the first style in the map becomes current, so that
    // the header still names a style that was written.
    if (const std::wstring* current = ctx.dimStyleName(ctx.drawing.currentDimStyle))
        ctx.currentDimStyleName = *current;
    else if (!ctx.dimStyleNames.empty())
        ctx.currentDimStyleName = ctx.dimStyleNames.begin()->second;
    return ok && dxfEndTable(&ctx.out);
}

} // namespace

bool dxfBeginTable(DxfFileContext* file, int32_t code)
{
    // Tables cannot nest and must lie inside the TABLES section. A refused call writes nothing and
    // leaves the state as it was.
    if (!file || file->openSection != DxfSectionTables || file->openTable != DxfTableNone)
        return false;
    const char* name = tableName(code);
    if (!name || (file->tablesWritten & static_cast<std::uint32_t>(code)) != 0)
        return false;
    // The table counts as open from here on, even if one of the two writes below fails.
    file->openTable = code;
    bool ok = dxfWriteText(file, 0, "TABLE");
    ok &= dxfWriteText(file, 2, name);
    return ok;
}

bool dxfEndTable(DxfFileContext* file)
{
    if (!file || file->openTable == DxfTableNone)
        return false;
    // If ENDTAB cannot be written, the table stays open and unrecorded, and the next dxfBeginTable
    // is refused. The same follows when a table writer skips this call after an earlier failure.
    if (!dxfWriteText(file, 0, "ENDTAB"))
        return false;
    file->tablesWritten |= static_cast<std::uint32_t>(file->openTable) & allTableCodes;
    file->openTable = DxfTableNone;
    return true;
}

bool writeDxfLayer(DxfWriteContext& ctx, const DxfLayerValues& layer)
{
    const bool layer0 = layer.name == L"0";
    TablePairs p(ctx.out);
    // A handle given by the caller comes first, then the fixed one for layer "0", and a new one is
    // taken just when neither applies.
    p.text(0, "LAYER").handle(5, layer.handle != 0 ? layer.handle : layer0 ? dxf_handle::Layer0 : ctx.takeHandle());
    // Layer "0" owns the template's extension dictionary, which takes the
    // entries the file gave its layer "0".
    if (layer0)
        p.text(102, "{ACAD_XDICTIONARY").handleUpper(360, dxf_handle::Layer0Dictionary).text(102, "}");
    else
        p.extensionDictionary(layer.extensionDictionary);
    p.handle(330, dxf_handle::LayerTable).text(100, "AcDbSymbolTableRecord").text(100, "AcDbLayerTableRecord");
    // The low three bits are rebuilt from the fields, and the others are kept from the file. A
    // frozen, locked layer with otherFlags 68 gives 1 | 4 | 64 = 69: the old 4 is masked out and
    // set again from locked.
    p.text(2, layer.name)
        .integer(70, (layer.frozen ? 1 : 0) | (layer.frozenInNewViewports ? 2 : 0) | (layer.locked ? 4 : 0) |
                     (layer.otherFlags & ~7));
    // The sign carries the off state, so the index must not be 0, which has no negative. Index 300
    // becomes 255, or -255 when the layer is off.
    const int32_t color = layer.colorIndex < 1 || layer.colorIndex > 255 ? 255 : layer.colorIndex;
    p.integer(62, layer.off ? -color : color);
    if (layer.trueColor >= 0)
        p.integer(420, layer.trueColor);
    p.text(6, layer.lineTypeName).integer(290, layer.plot ? 1 : 0).integer(370, layer.lineWeight);
    if (layer.plotStyle != 0)
        p.handle(390, layer.plotStyle);
    else
        p.text(390, "F");
    if (layer.extData && ctx.carriedObjects)
        return ctx.carriedObjects->writeExtData(*layer.extData) && p.ok();
    return p.ok();
}

int32_t dxfLayerLineweightOf(const Layer& layer)
{
    // While the width still matches the stored lineweight, that lineweight is written as it is.
    // Once the width has been changed, the lineweight is worked out from the width instead.
    if (lineWidthOfLineweight(layer.lineWeight) == layer.lineWidth)
        return dxfLineweight(layer.lineWeight);
    return dxfLayerLineweight(lineweightOfLineWidth(layer.lineWidth));
}

// Returns 0xRRGGBB for group 420, or -1 when the layer has no true colour, in which case
// writeDxfLayer leaves the group out. A stored true colour wins over one derived from the colour
// index.
int32_t dxfLayerTrueColorOf(const Layer& layer)
{
    if (layer.trueColor >= 0)
        return layer.trueColor & 0xFFFFFF;
    if (layer.colorIndex <= 255)
        return -1;
    const auto rgb = static_cast<std::uint32_t>(layer.color);
    // The stored colour has red in its lowest byte and group 420 has it in the highest, so red and
    // blue change places: 0x332211 becomes 0x112233.
    return static_cast<int32_t>(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
}

bool addDxfDimStyle(DxfWriteContext& ctx, const DimStyle& style, const std::wstring& name)
{
    // A style written outside an open DIMSTYLE table would land in the wrong place in the file, so
    // it is refused before any handle is taken.
    if (ctx.out.openSection != DxfSectionTables || ctx.out.openTable != DxfTableDimStyle)
        return false;
    return writeDxfDimStyle(ctx, style, name);
}

// Collects a style's variables as group code and value, sorted by code, without writing anything.
// References 340 to 347 are left out, because they need handles, which writeDxfDimStyle finds.
std::vector<DxfDimStyleValue> dxfDimStyleValues(const DimStyle& style)
{
    // The values the style holds in fields, and what the program writes for
    // the variables it keeps no field of where the file gave none.
    struct Value {
        // All values are held as double so that they can be compared with what the file gave; real
        // decides whether the number goes out as a real or as an integer.
        int16_t code;
        double number;
        bool real;
    };
    const Value held[] = {
        {40, style.overallScale, true},      {41, style.arrowSize, true},       {42, style.extLineOffset, true},
        {44, style.extLineExtension, true},  {46, style.dimLineExtension, true}, {47, style.tolerancePlus, true},
        {48, style.toleranceMinus, true},    {71, style.tolerance ? 1.0 : 0.0, false},
        {72, style.limits ? 1.0 : 0.0, false}, {75, style.suppressExtLine1 ? 1.0 : 0.0, false},
        {76, style.suppressExtLine2 ? 1.0 : 0.0, false}, {77, double(style.textVerticalPosition), false},
        {78, double(style.zeroSuppression), false}, {140, style.textHeight, true}, {141, style.centreMark, true},
        {143, style.alternateFactor, true},  {144, style.linearFactor, true},   {147, style.textGap, true},
        {170, style.alternateUnits ? 1.0 : 0.0, false}, {171, double(style.alternateDecimals), false},
        {174, style.textInside ? 1.0 : 0.0, false}, {176, double(style.dimLineColor), false},
        {177, double(style.extLineColor), false}, {178, double(style.textColor), false},
        {272, double(style.toleranceDecimals), false}, {278, double(style.decimalSeparator), false},
    };
    const Value programs[] = {{43, 3.75, true}, {73, 0, false},  {74, 0, false},  {172, 1, false},
                              {274, 4, false},  {283, 0, false}, {284, 8, false}};
    // Every variable once, in the order of the group codes, so that saving
    // what a save wrote writes the same record.
    std::vector<DxfDimStyleValue> entries;
    const auto add = [&](const Value& v) {
        // The file's own text while the value is still the one read (a
        // separator the file gave as 0 draws as the "." it stands for).
        const DimStyleVariable* read = style.fileVariable(v.code);
        // If the file gave 40 as "1.50" and the scale is still 1.5, the text "1.50" goes out
        // again. After a change to 2 the texts no longer match in value, and the number is
        // written.
        const bool asRead = read && (read->number == v.number ||
                                     (v.code == 278 && DimStyle::decimalSeparatorOf(read->number) == v.number));
        entries.push_back({v.code, v.number, v.real, asRead ? read->text : std::wstring(), asRead});
    };
    for (const Value& v : held)
        add(v);
    // DIMDEC wherever a reader would not take the style's own: a file's
    // style that left out the default keeps it out.
    if (style.decimals < 0)
        add({271, double(kDxfDecimalsForWholeOrTwo), false});
    else if (style.decimals != DimStyle::fileDefaults(false).decimals || style.fileVariable(271))
        add({271, double(style.decimals), false});
    // A file's style leaves out what the file left out: a reader takes the
    // format's defaults, as the style holds them.
    if (!style.fromFile)
        for (const Value& v : programs)
            add(v);
    // Arrow block names are texts, so they bypass add() and its comparison of numbers. An empty
    // name writes no group.
    for (const auto& [code, text] : {std::pair{6, &style.arrowBlock1}, std::pair{7, &style.arrowBlock2}})
        if (!text->empty())
            entries.push_back({static_cast<int16_t>(code), 0.0, false, *text, true});
    // The rest of what the file gave, as read.
    for (const DimStyleVariable& v : style.fileVariables) {
        // Skips codes dealt with above, and the references that are written as handles. A code
        // such as 43 is not among the held ones, so a file's style brings its value in here as
        // text.
        const bool isHeld = v.code == 6 || v.code == 7 || v.code == 271 || isNamedReference(v.code) ||
                            std::any_of(std::begin(held), std::end(held), [&](const Value& h) { return h.code == v.code; });
        if (!isHeld)
            entries.push_back({v.code, v.number, false, v.text, true});
    }
    // Restores the code order after the separate passes above: 271, added after the held values,
    // moves between 178 and 272. Being stable, the sort leaves entries of equal code in the order
    // they were added.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const DxfDimStyleValue& a, const DxfDimStyleValue& b) { return a.code < b.code; });
    return entries;
}

bool writeDxfDimStyle(DxfWriteContext& ctx, const DimStyle& style, const std::wstring& name)
{
    TablePairs p(ctx.out);
    // This table carries the entry's handle in group 105, where the other tables here use 5.
    const std::uint32_t handle = ctx.takeHandle();
    // A style keeps the dictionary of the entry it was read from.
    p.text(0, "DIMSTYLE").handle(105, handle).extensionDictionary(entryDictionary(ctx, DxfTableDimStyle, style.name, handle));
    p.handle(330, dxf_handle::DimStyleTable);
    p.text(100, "AcDbSymbolTableRecord").text(100, "AcDbDimStyleTableRecord");
    p.text(2, name).integer(70, 0);
    // Text goes first because it is the file's own spelling; a number is written just when the
    // value has no text to repeat.
    for (const DxfDimStyleValue& e : dxfDimStyleValues(style)) {
        if (e.hasText)
            p.text(e.code, e.text);
        else if (e.real)
            p.real(e.code, e.number);
        else
            p.integer(e.code, static_cast<int32_t>(e.number));
    }

    // The text style, arrow blocks and linetypes the file named, under the
    // handles this file gives them; without one the text style is
    // "Standard" and the others are left out.
    std::uint32_t textStyle = dxf_handle::StandardTextStyle;
    for (const DimStyleVariable& v : style.fileVariables) {
        if (!isNamedReference(v.code))
            continue;
        // A name that this file does not hold gives 0, and its reference is dropped, so no handle
        // is written that points to nothing.
        const std::uint32_t handle = dxfNamedReferenceHandle(ctx, v.code, v.text);
        // The text style is just noted here and written after the loop, so that group 340 appears
        // once whether or not the file named a style.
        if (v.code == 340 && handle != 0)
            textStyle = handle;
        else if (isBlockReference(v.code) && handle != 0)
            p.text(v.code, std::string(formatHandleUpper(handle).view()).c_str());
        else if (handle != 0)
            p.handle(v.code, handle);
    }
    p.handle(340, textStyle);
    // Marks a style whose decimals are negative, since group 271 holds an ordinary number of
    // decimals in its place. This is extended data and must follow the ordinary groups, and its
    // application must be in the APPID table, which writesOwnData sees to.
    if (style.decimals < 0) {
        p.text(1001, std::string(kDxfOwnApplication).c_str()).text(1000, std::string(kDxfWholeOrTwoKey).c_str());
        p.integer(1070, -1);
    }
    // Keyed as the dictionary is: by the name the style was read under.
    return writeEntryExtData(ctx, DxfTableDimStyle, style.name) && p.ok();
}

// Gathers the linetype indexes in use by layers, entities, blocks, carried data and layouts. The
// result is ascending and without repeats, so of two linetypes with the same name the lower index
// gets the entry. It can include the fixed indexes 0 to 2, which writeLineTypeTable skips.
std::vector<int> dxfUsedLineTypes(const DxfWriteContext& ctx)
{
    std::set<int> used;
    for (const auto& [id, layer] : ctx.drawing.layers)
        noteLineType(used, layer.lineType);
    noteSpaceLineTypes(used, ctx.drawing.model.entities, true);
    noteBlockLineTypes(used, ctx.drawing.model.blocks);
    noteCarriedLineTypes(ctx.drawing.carried, used);
    for (const DxfLayoutEntry& layout : ctx.layouts) {
        // A layout entry may have no space behind it, and then it has no entities or blocks to
        // look through.
        if (!layout.space)
            continue;
        noteSpaceLineTypes(used, layout.space->entities, true);
        noteBlockLineTypes(used, layout.space->blocks);
    }
    return {used.begin(), used.end()};
}

bool writeDxfTablesSection(DxfWriteContext& ctx)
{
    // The steps are joined with &=, so the later ones still run after a failure, and the result is
    // false if any step failed.
    bool ok = dxfBeginSection(&ctx.out, DxfSectionTables);
    dxfNoteNamedTextStyles(ctx);
    ok &= writeVportTable(ctx);
    // Must come before the layers, which take their linetype names from it, and before the
    // dimension styles, which look up its handles.
    ok &= writeLineTypeTable(ctx);
    ok &= writeLayerTable(ctx);
    ok &= writeDxfStyleTable(ctx);
    ok &= writeKeptTable(ctx, DxfTableView, dxf_handle::ViewTable);
    ok &= writeKeptTable(ctx, DxfTableUcs, dxf_handle::UcsTable);
    ok &= writeAppIdTable(ctx);
    // Must come before the block records: a style that names an arrow block may give that block's
    // record its handle.
    ok &= writeDimStyleTable(ctx);
    ok &= writeDxfBlockRecordTable(ctx);
    ok &= dxfEndSection(&ctx.out);
    return ok;
}
