#include "dwg_carry_objects.h"

#include "angle_units.h"
#include "dwg_active_view.h"
#include "dwg_attached_objects.h"
#include "dwg_carry_dictionaries.h"
#include "dwg_carry_named_objects.h"
#include "dwg_pair_writer.h"
#include "dxf_carry_objects.h"
#include "dxf_carry_objects_read.h"

#include "block.h"
#include "drawing_data.h"
#include "name_case.h"
#include "utf8_text.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_set>
#include <variant>

namespace {

using FilePlace = CarriedFileObjects::Place;

// The low 32 bits: what a DXF file's handles hold.
std::uint32_t fileHandleOf(DwgHandle handle)
{
    return static_cast<std::uint32_t>(handle);
}

void addItem(DwgPairWriter& p, const DwgDrawing& dwg, const DwgExtendedDataItem& item)
{
    switch (item.code) {
    case 1000:
    case 1002:
        p.text(item.code, item.text);
        return;
    case 1003:
        // A DXF file names the layer.
        if (const DwgLayer* layer = dwg.findAs<DwgLayer>(item.handle))
            p.text(1003, layer->entry.name);
        return;
    case 1004:
        p.binary(1004, item.bytes);
        return;
    case 1005:
        p.handle(1005, item.handle);
        return;
    case 1070:
    case 1071:
        p.integer(item.code, static_cast<long long>(item.number));
        return;
    default:
        if (item.code >= 1010 && item.code <= 1013)
            p.point(item.code, item.point);
        else
            p.real(item.code, item.number);
    }
}

// Where importDwgEntity adds an entity, and the entities there.
FilePlace entityPlace(const DwgConvertContext& c, const mmBlock* block, const EntityList*& entities)
{
    if (block) {
        entities = &block->entities;
        return {&c.drawing.model, block->blockId};
    }
    const EntitySpace& space = c.layout ? static_cast<const EntitySpace&>(*c.layout) : c.drawing.model;
    entities = &space.entities;
    return {&space, CarriedRecords::kSpaceItself};
}

std::int32_t layerIdNamed(const DrawingData& drawing, const std::wstring& name)
{
    for (const auto& [id, layer] : drawing.layers)
        if (namesEqual(layer.name, name))
            return id;
    return -1;
}

// The name a save gives the block record of a block header: the spaces'
// own, the file's of another layout's sheet, or that of the block the import
// added; empty for a block the drawing did not take.
std::wstring blockRecordName(const DwgConvertContext& c, DwgHandle handle)
{
    if (handle == c.dwg.blockControl.modelSpace)
        return L"*Model_Space";
    if (handle == c.dwg.blockControl.paperSpace)
        return c.layout ? L"*Paper_Space" : L"";
    if (c.drawing.carried.fileObjects.blockRecords.count(fileHandleOf(handle)))
        if (const DwgBlockHeader* sheet = c.dwg.findAs<DwgBlockHeader>(handle))
            return sheet->entry.name;
    const auto found = c.blockNames.find(handle);
    return found != c.blockNames.end() ? found->second : std::wstring();
}

// The flags of a table entry: 16 for an entry of an external reference.
long long entryFlags(const DwgTableEntry& entry, bool paperSpace = false)
{
    return (paperSpace ? 1 : 0) | (entry.xrefDependent ? 16 : 0);
}

CarriedObject startEntry(const DwgObject& object, const wchar_t* kind, const wchar_t* subclass,
                         const DwgTableEntry& entry, bool paperSpace = false)
{
    CarriedObject record;
    record.handle = fileHandleOf(object.handle);
    DwgPairWriter p(record.pairs);
    p.text(0, kind);
    p.handle(5, object.handle);
    p.text(100, L"AcDbSymbolTableRecord");
    p.text(100, subclass);
    p.text(2, entry.name);
    p.integer(70, entryFlags(entry, paperSpace));
    return record;
}

CarriedObject viewRecord(const DwgObject& object, const DwgView& view)
{
    CarriedObject record = startEntry(object, L"VIEW", L"AcDbViewTableRecord", view.entry, view.paperSpace);
    DwgPairWriter p(record.pairs);
    p.real(40, view.height);
    p.real(10, view.centre.x);
    p.real(20, view.centre.y);
    p.real(41, view.width);
    p.point(11, view.direction);
    p.point(12, view.target);
    p.real(42, view.lensLength);
    p.real(43, view.frontClip);
    p.real(44, view.backClip);
    p.real(50, degrees(view.twist));
    p.integer(71, view.viewMode);
    p.integer(281, view.renderMode);
    p.integer(72, view.hasUcs ? 1 : 0);
    if (view.hasUcs) {
        p.point(110, view.ucsOrigin);
        p.point(111, view.ucsXAxis);
        p.point(112, view.ucsYAxis);
        p.integer(79, view.orthographicType);
        p.real(146, view.ucsElevation);
        if (view.namedUcs != 0)
            p.handle(345, view.namedUcs);
        if (view.baseUcs != 0)
            p.handle(346, view.baseUcs);
    }
    return record;
}

CarriedObject ucsRecord(const DwgObject& object, const DwgUcs& ucs)
{
    CarriedObject record = startEntry(object, L"UCS", L"AcDbUCSTableRecord", ucs.entry);
    DwgPairWriter p(record.pairs);
    p.point(10, ucs.origin);
    p.point(11, ucs.xAxis);
    p.point(12, ucs.yAxis);
    p.integer(79, ucs.orthographicViewType);
    p.real(146, ucs.elevation);
    if (ucs.baseUcs != 0)
        p.handle(346, ucs.baseUcs);
    return record;
}

// An object's start: kind, handle, the owner (as its reactor too).
CarriedObject startObject(const DwgObject& object, const wchar_t* kind, DwgHandle owner, bool reactor)
{
    CarriedObject record;
    record.handle = fileHandleOf(object.handle);
    DwgPairWriter p(record.pairs);
    p.text(0, kind);
    p.handle(5, object.handle);
    if (reactor && owner != 0) {
        p.text(102, L"{ACAD_REACTORS");
        p.handle(330, owner);
        p.text(102, L"}");
    }
    p.handle(330, owner);
    return record;
}

// The root dictionary is written without an owner, as a DXF file has it.
CarriedObject dictionaryRecord(const DwgObject& object, const DwgDictionary& dictionary, bool root)
{
    CarriedObject record = startObject(object, L"DICTIONARY", root ? 0 : object.owner, false);
    DwgPairWriter p(record.pairs);
    dwgWriteDictionaryEntries(p, dictionary);
    return record;
}

CarriedObject groupRecord(const DwgObject& object, const DwgGroup& group)
{
    CarriedObject record = startObject(object, L"GROUP", object.owner, true);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbGroup");
    p.text(300, group.description);
    p.integer(70, group.unnamed ? 1 : 0);
    p.integer(71, group.selectable ? 1 : 0);
    for (const DwgHandle member : group.members)
        p.handle(340, member);
    return record;
}

CarriedObject sortTableRecord(const DwgObject& object, const DwgSortTable& table)
{
    CarriedObject record = startObject(object, L"SORTENTSTABLE", object.owner, true);
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbSortentsTable");
    p.handle(330, table.block);
    for (const auto& [entity, sortHandle] : table.entries) {
        p.handle(331, entity);
        p.handle(5, sortHandle);
    }
    return record;
}

// A table entry kept whole, with the extended data other applications
// gave it.
CarriedObject withExtendedData(const DwgDrawing& dwg, const DwgObject& object, CarriedObject record)
{
    std::vector<CarriedPair> data = dwgOtherApplicationsData(dwg, object.extendedData);
    record.pairs.insert(record.pairs.end(), data.begin(), data.end());
    return record;
}

// Other applications' data of a table entry the save writes anew, which
// finds it by the entry's table and name.
void keepEntryData(const DwgDrawing& dwg, const DwgObject& object, CarriedFileObjects& kept)
{
    if (std::vector<CarriedPair> data = dwgOtherApplicationsData(dwg, object.extendedData); !data.empty())
        kept.entryExtData[fileHandleOf(object.handle)] = std::move(data);
}

// The table entries: their names by handle, other applications' data of
// those the save writes anew, and the views, UCSs and applications kept
// whole.
void carryTableEntries(DwgConvertContext& c, CarriedFileObjects& kept)
{
    bool activeViewRead = false;
    for (const DwgObject& object : c.dwg.objects) {
        const std::uint32_t handle = fileHandleOf(object.handle);
        if (const DwgLayer* layer = object.as<DwgLayer>()) {
            kept.tableRecords[handle] = {"LAYER", layer->entry.name};
            std::vector<CarriedPair> data = dwgOtherApplicationsData(c.dwg, object.extendedData);
            const std::int32_t id = layerIdNamed(c.drawing, layer->entry.name);
            if (id >= 0)
                kept.layerRecords.emplace(id, handle);
            if (id >= 0 && !data.empty())
                kept.layerExtData[id] = std::move(data);
            // The plot style name it names, kept when its entry is carried.
            if (id >= 0 && layer->plotStyle != 0)
                kept.layerPlotStyles.emplace(id, fileHandleOf(layer->plotStyle));
        } else if (const DwgTextStyle* style = object.as<DwgTextStyle>()) {
            kept.tableRecords[handle] = {"STYLE", style->entry.name};
            // An unnamed entry (a shape file) is not told apart on saving.
            if (!style->entry.name.empty())
                keepEntryData(c.dwg, object, kept);
        } else if (const DwgLinetype* linetype = object.as<DwgLinetype>()) {
            kept.tableRecords[handle] = {"LTYPE", linetype->entry.name};
            keepEntryData(c.dwg, object, kept);
        } else if (const DwgDimStyle* dimStyle = object.as<DwgDimStyle>()) {
            kept.tableRecords[handle] = {"DIMSTYLE", dimStyle->entry.name};
            keepEntryData(c.dwg, object, kept);
        } else if (const DwgVportEntry* viewport = object.as<DwgVportEntry>()) {
            kept.tableRecords[handle] = {"VPORT", viewport->entry.name};
            // Of the VPORT entries only the first *Active one is saved.
            if (!activeViewRead && namesEqual(viewport->entry.name, L"*Active")) {
                activeViewRead = true;
                keepEntryData(c.dwg, object, kept);
                c.drawing.activeView.filePairs = dwgActiveViewPairs(*viewport);
            }
        } else if (const DwgAppId* application = object.as<DwgAppId>()) {
            kept.tableRecords[handle] = {"APPID", application->entry.name};
            if (!application->entry.name.empty()) {
                keepEntryData(c.dwg, object, kept);
                kept.appIds.push_back(withExtendedData(
                    c.dwg, object, startEntry(object, L"APPID", L"AcDbRegAppTableRecord", application->entry)));
            }
        } else if (const DwgView* view = object.as<DwgView>()) {
            kept.tableRecords[handle] = {"VIEW", view->entry.name};
            kept.views.push_back(withExtendedData(c.dwg, object, viewRecord(object, *view)));
        } else if (const DwgUcs* ucs = object.as<DwgUcs>()) {
            kept.tableRecords[handle] = {"UCS", ucs->entry.name};
            kept.ucs.push_back(withExtendedData(c.dwg, object, ucsRecord(object, *ucs)));
        } else if (object.as<DwgBlockHeader>()) {
            if (std::wstring name = blockRecordName(c, object.handle); !name.empty()) {
                kept.tableRecords[handle] = {"BLOCK_RECORD", std::move(name)};
                keepEntryData(c.dwg, object, kept);
            }
        }
    }
}

// Whether the root dictionary's entry of the name is one of the dictionaries
// every saved file holds.
bool savedFileHoldsDictionary(const std::wstring& name)
{
    return std::any_of(dxfTemplateDictionaries().begin(), dxfTemplateDictionaries().end(),
                       [&](const DxfTemplateDictionary& t) {
                           return namesEqual(name, std::wstring(t.rootName, t.rootName + std::strlen(t.rootName)));
                       });
}

// The root dictionary, the groups it lists and the other dictionaries of
// the root that every saved file holds (so that what points at a scale, a
// visual style ... of the file finds the saved file's one of that name),
// and the draw-order tables, in file order.
void carryObjects(const DwgDrawing& dwg, CarriedFileObjects& kept)
{
    const DwgObject* root = dwgRootDictionary(dwg);
    std::unordered_set<DwgHandle> held;
    if (root)
        for (const auto& [name, handle] : root->as<DwgDictionary>()->entries)
            if (savedFileHoldsDictionary(name))
                held.insert(handle);
    for (const DwgObject& object : dwg.objects) {
        if (const DwgDictionary* dictionary = object.as<DwgDictionary>()) {
            if (&object == root || held.count(object.handle))
                kept.objects.push_back(dictionaryRecord(object, *dictionary, &object == root));
        } else if (const DwgGroup* group = object.as<DwgGroup>()) {
            kept.objects.push_back(groupRecord(object, *group));
        } else if (const DwgSortTable* table = object.as<DwgSortTable>()) {
            kept.objects.push_back(sortTableRecord(object, *table));
        }
    }
    // The root first, as a DXF file gives it.
    const auto first = std::find_if(kept.objects.begin(), kept.objects.end(), [&](const CarriedObject& o) {
        return root && o.handle == fileHandleOf(root->handle);
    });
    if (first != kept.objects.end())
        std::rotate(kept.objects.begin(), first, first + 1);
}

// A table entry with other applications' data the save cannot write:
// a VPORT entry that does not decode, an unnamed STYLE entry (a shape
// file), the sheet record of a layout the open did not find. Views, UCSs,
// applications and layers keep theirs, as do the other entries the save
// writes; the data of a block the drawing did not take goes with it.
bool entryDataNotCarried(const DwgConvertContext& c, const DwgObject& object)
{
    if (object.type != DwgTypeVport && object.type != DwgTypeStyle && object.type != DwgTypeLinetype &&
        object.type != DwgTypeDimStyle && object.type != DwgTypeBlockHeader)
        return false;
    const CarriedFileObjects& kept = c.drawing.carried.fileObjects;
    const std::uint32_t handle = fileHandleOf(object.handle);
    if (kept.entryExtData.count(handle) || dwgOtherApplicationsData(c.dwg, object.extendedData).empty())
        return false;
    const DwgBlockHeader* header = object.as<DwgBlockHeader>();
    const bool sheet = header && header->entry.name.size() >= 12 &&
                       namesEqual(header->entry.name.substr(0, 12), L"*Paper_Space");
    return object.type == DwgTypeVport || kept.tableRecords.count(handle) || sheet;
}

// The data of the applications accept takes, from each one's 1001 on.
template <class Accept>
std::vector<CarriedPair> applicationsData(const DwgDrawing& dwg, const std::vector<DwgExtendedData>& data,
                                          Accept&& accept)
{
    std::vector<CarriedPair> pairs;
    DwgPairWriter p(pairs);
    for (const DwgExtendedData& block : data) {
        const DwgAppId* application = dwg.findAs<DwgAppId>(block.application);
        if (!application || application->entry.name.empty() || !accept(application->entry.name))
            continue;
        p.text(1001, application->entry.name);
        for (const DwgExtendedDataItem& item : block.items)
            addItem(p, dwg, item);
    }
    return pairs;
}

} // namespace

std::vector<CarriedPair> dwgOtherApplicationsData(const DwgDrawing& dwg, const std::vector<DwgExtendedData>& data)
{
    return applicationsData(dwg, data, [](const std::wstring& name) {
        return dxfIsOtherApplication(utf8FromWide(name));
    });
}

std::vector<CarriedPair> dwgExtendedDataPairs(const DwgDrawing& dwg, const std::vector<DwgExtendedData>& data)
{
    return applicationsData(dwg, data, [](const std::wstring&) { return true; });
}

void noteDwgEntityFileData(const DwgObject& object, DwgConvertContext& c, const mmBlock* block)
{
    if (!c.keepsFileObjects)
        return;
    const EntityList* entities = nullptr;
    const FilePlace place = entityPlace(c, block, entities);
    if (entities->empty())
        return;
    const std::int32_t id = entities->back()->id;
    CarriedFileObjects& kept = c.drawing.carried.fileObjects;
    kept.entityHandles[place].emplace_back(id, fileHandleOf(object.handle));
    c.entitiesSaved.insert(object.handle);
    if (std::vector<CarriedPair> data = dwgOtherApplicationsData(c.dwg, object.extendedData); !data.empty())
        kept.entityExtData[place][id] = std::move(data);
}

void carryDwgFileObjects(DwgConvertContext& c)
{
    CarriedFileObjects& kept = c.drawing.carried.fileObjects;
    carryTableEntries(c, kept);
    carryObjects(c.dwg, kept);
    carryDwgExtensionDictionaries(c, kept);
    carryDwgNamedObjects(c.dwg, kept);
}

void nameDwgObjectsNotCarried(const DwgConvertContext& c, SkippedKinds& notKept)
{
    const DwgDrawing& dwg = c.dwg;
    bool activeViewSeen = false;
    for (const DwgObject& object : dwg.objects) {
        // A VPORT entry but the first *Active one (a named configuration, a
        // tile of a split view) is not saved; its data goes with it.
        if (const DwgVportEntry* viewport = object.as<DwgVportEntry>()) {
            const bool activeView = !activeViewSeen && namesEqual(viewport->entry.name, L"*Active");
            activeViewSeen = activeViewSeen || activeView;
            if (!activeView) {
                notKept.add("VPORT");
                continue;
            }
        }
        const bool undecoded = std::holds_alternative<std::monostate>(object.data);
        if (object.type == DwgTypeGroup && undecoded)
            notKept.add("GROUP");
        else if (object.type == DwgTypeView && undecoded)
            notKept.add("VIEW");
        else if (object.type == DwgTypeUcs && undecoded)
            notKept.add("UCS");
        else if (object.type == DwgTypeSortTable && undecoded)
            notKept.add("SORTENTSTABLE");
        // A dimension names its own.
        const std::string_view table = dwgTableOfRecordType(object.type);
        if (object.extendedDataDamaged && !object.as<DwgDimension>())
            notKept.add((table.empty() ? dwgEntityKindName(dwg, object) : std::string(table)) +
                        " extended data (damaged)");
        else if (entryDataNotCarried(c, object))
            notKept.add(std::string(table) + " extended data");
    }
    std::unordered_set<std::uint32_t> kept;
    for (const CarriedObject& record : c.drawing.carried.fileObjects.objects)
        kept.insert(record.handle);
    std::unordered_set<DwgHandle> carried;
    for (const DwgObject& object : dwg.objects)
        if ((object.as<DwgXRecord>() || object.as<DwgDictionary>()) && kept.count(fileHandleOf(object.handle)))
            carried.insert(object.handle);
    nameDwgAttachedObjects(dwg, c.entitiesNotRead, carried, notKept);
    nameDwgNamedObjectsNotCarried(c, notKept);
    dxfNameObjectsNotKept(c.drawing, notKept);
}
