/*
 * Turns the non-graphical objects of a DWG file, such as dictionaries and the records they own,
 * into DXF group pairs collected in CarriedFileObjects. carryDwgExtensionDictionaries finds the
 * records a save will write, takes their extension dictionaries and passes these as starting
 * points to carryDwgOwnedObjects. That function follows ownership downwards, then builds a record
 * for each object it reached. The builders share dwgCarriedObjectStart for the head of the object.
 * The saved entities, layer records and table records are read here, so they must be filled in
 * beforehand.
 */
#include "dwg_carry_dictionaries.h"

#include "angle_units.h"
#include "dwg_carry_styles.h"
#include "dwg_decode_objects.h"
#include "dwg_pair_writer.h"
#include "dwg_plot_settings.h"

#include "drawing_data.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The low 32 bits, as a DXF file's handles hold them.
std::uint32_t dxfHandleOfDwg(DwgHandle handle)
{
    // Handles up to 0xFFFFFFFF are unchanged; 0x10000002A becomes 0x2A. Lookups in the kept
    // records have to use this form, while lookups in the DWG drawing use the full handle.
    return static_cast<std::uint32_t>(handle);
}

// The group code decides which field of the item holds the value, so the code and the field filled
// by the decoder must agree. A code 50 item of pi is written as 180, while the same number under
// code 40 stays as it is.
void addXRecordValue(DwgPairWriter& p, const DwgXRecordItem& item)
{
    switch (dwgXRecordValueOf(item.code)) {
    case DwgXRecordValue::Text:
        p.text(item.code, item.text);
        return;
    case DwgXRecordValue::Real:
        // Angles are radians in a DWG file, degrees in a DXF file.
        p.real(item.code, item.code >= 50 && item.code <= 58 ? degrees(item.real) : item.real);
        return;
    case DwgXRecordValue::Point:
        p.point(item.code, item.point);
        return;
    case DwgXRecordValue::Binary:
        p.binary(item.code, item.bytes);
        return;
    case DwgXRecordValue::Handle:
        p.handle(item.code, item.handle);
        return;
    // The integer widths and the flag share one field, and the group code already tells a reader
    // the width.
    case DwgXRecordValue::Int8:
    case DwgXRecordValue::Int16:
    case DwgXRecordValue::Int32:
    case DwgXRecordValue::Int64:
    case DwgXRecordValue::Bool:
        p.integer(item.code, item.integer);
        return;
    case DwgXRecordValue::None:
        return; // the decoder takes no such item
    }
}

CarriedObject variableRecord(const DwgObject& object, const DwgDictionaryVariable& variable)
{
    CarriedObject record = dwgCarriedObjectStart(object, L"DICTIONARYVAR");
    DwgPairWriter p(record.pairs);
    p.text(100, L"DictionaryVariables");
    p.integer(280, variable.schema);
    p.text(1, variable.value);
    return record;
}

CarriedObject scaleRecord(const DwgObject& object, const DwgScale& scale)
{
    CarriedObject record = dwgCarriedObjectStart(object, L"SCALE");
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbScale");
    p.integer(70, scale.flags);
    p.text(300, scale.name);
    // The scale is the ratio of these two numbers: 1:50 has 1 paper unit in group 140 and 50
    // drawing units in group 141.
    p.real(140, scale.paperUnits);
    p.real(141, scale.drawingUnits);
    p.integer(290, scale.unitScale ? 1 : 0);
    return record;
}

// The LAYOUT records whose page set-ups the drawing took (model space's and
// its layouts'): a save writes each with the layout it went to.
std::unordered_set<std::uint32_t> layoutsSaved(const DrawingData& drawing)
{
    // A file handle of 0 means the page set-up has no record in the file, so it is left out of the
    // set.
    std::unordered_set<std::uint32_t> layouts;
    if (drawing.modelPlotSettings && drawing.modelPlotSettings->fileHandle != 0)
        layouts.insert(drawing.modelPlotSettings->fileHandle);
    for (std::int32_t i = 0; i < drawing.layoutCount(); ++i)
        if (const LayoutSpace* layout = drawing.layout(i); layout && layout->plotSettings.fileHandle != 0)
            layouts.insert(layout->plotSettings.fileHandle);
    return layouts;
}

// The records a save writes with an extension dictionary of the file's.
std::vector<DwgHandle> recordsSavedWithDictionary(const DwgConvertContext& c, const CarriedFileObjects& kept)
{
    // Starts with the entities noted as saved during conversion and adds the other records below.
    // A handle listed twice does no harm, because the walk in carryDwgOwnedObjects skips what it
    // has already seen.
    std::vector<DwgHandle> records(c.entitiesSaved.begin(), c.entitiesSaved.end());
    const std::unordered_set<std::uint32_t> layouts = layoutsSaved(c.drawing);
    for (const auto& [id, handle] : kept.layerRecords)
        records.push_back(handle);
    // Table records are looked up by their 32-bit handle, and just those of blocks, views and
    // coordinate systems qualify; a LAYOUT object qualifies when the drawing took its page set-up.
    for (const DwgObject& object : c.dwg.objects) {
        const auto table = kept.tableRecords.find(dxfHandleOfDwg(object.handle));
        if (table != kept.tableRecords.end() &&
            (table->second.first == "BLOCK_RECORD" || table->second.first == "VIEW" || table->second.first == "UCS"))
            records.push_back(object.handle);
        else if (object.type == DwgTypeLayout && layouts.count(dxfHandleOfDwg(object.handle)))
            records.push_back(object.handle);
    }
    // The layer table itself can have an extension dictionary too, apart from those of its layers.
    // A handle of 0 means the file has no such table.
    if (c.dwg.layerTable != 0)
        records.push_back(c.dwg.layerTable);
    return records;
}

} // namespace

// Writes the head in the order DXF expects: kind, handle, reactors, extension dictionary, owner.
// Callers add their subclass pairs after it.
CarriedObject dwgCarriedObjectStart(const DwgObject& object, const wchar_t* kind)
{
    CarriedObject record;
    record.handle = dxfHandleOfDwg(object.handle);
    DwgPairWriter p(record.pairs);
    p.text(0, kind);
    p.handle(5, object.handle);
    bool reactors = false;
    // The group is opened at the first non-zero reactor, so a list of zeros writes no empty group.
    // The list 0, 0x1F gives one group with a single 330 pair.
    for (const DwgHandle reactor : object.reactors) {
        if (reactor == 0)
            continue;
        if (!reactors)
            p.text(102, L"{ACAD_REACTORS");
        reactors = true;
        p.handle(330, reactor);
    }
    if (reactors)
        p.text(102, L"}");
    if (object.extensionDictionary != 0) {
        p.text(102, L"{ACAD_XDICTIONARY");
        p.handle(360, object.extensionDictionary);
        p.text(102, L"}");
    }
    // The owner uses the same group code as the reactors; the closing brace before it is what lets
    // a reader tell them apart.
    p.handle(330, object.owner);
    return record;
}

// Each entry is a name in group 3 followed directly by its handle, and a reader pairs them by that
// order.
void dwgWriteDictionaryEntries(DwgPairWriter& p, const DwgDictionary& dictionary)
{
    p.text(100, L"AcDbDictionary");
    if (dictionary.hardOwner)
        p.integer(280, 1);
    p.integer(281, dictionary.cloning);
    for (const auto& [name, handle] : dictionary.entries) {
        p.text(3, name);
        // Group 360 is a hard owner reference and 350 a soft one, so the code has to agree with
        // the flag in group 280.
        p.handle(dictionary.hardOwner ? 360 : 350, handle);
    }
}

CarriedObject dwgCarriedDictionary(const DwgObject& object, const DwgDictionary& dictionary)
{
    // A dictionary with a default has its own object kind and needs a second subclass section,
    // which holds the default entry.
    CarriedObject record = dwgCarriedObjectStart(object, dictionary.withDefault ? L"ACDBDICTIONARYWDFLT" : L"DICTIONARY");
    DwgPairWriter p(record.pairs);
    dwgWriteDictionaryEntries(p, dictionary);
    if (dictionary.withDefault) {
        p.text(100, L"AcDbDictionaryWithDefault");
        p.handle(340, dictionary.defaultEntry);
    }
    return record;
}

CarriedObject dwgCarriedXRecord(const DwgObject& object, const DwgXRecord& xrecord)
{
    CarriedObject record = dwgCarriedObjectStart(object, L"XRECORD");
    DwgPairWriter p(record.pairs);
    p.text(100, L"AcDbXrecord");
    p.integer(280, xrecord.cloning);
    // The items keep their stored order, since an XRECORD has no names and its meaning can depend
    // on the sequence.
    for (const DwgXRecordItem& item : xrecord.items)
        addXRecordValue(p, item);
    return record;
}

// Dictionaries and XRECORDs qualify for both sets of kinds; the other types are accepted just
// below the named objects. This test limits the ownership index and the walk alike.
bool dwgCarriesOwned(const DwgObject& object, DwgOwnedKinds kinds)
{
    if (object.kind != DwgObjectKind::Object)
        return false;
    if (object.as<DwgDictionary>() || object.as<DwgXRecord>())
        return true;
    return kinds == DwgOwnedKinds::NamedObjects && (object.as<DwgDictionaryVariable>() || object.as<DwgScale>() ||
                                                    object.as<DwgPlotSettings>() || object.as<DwgMLeaderStyle>() ||
                                                    object.as<DwgVisualStyle>() || object.as<DwgMaterial>() ||
                                                    object.type == DwgTypePlaceholder);
}

void carryDwgOwnedObjects(const DwgDrawing& dwg, const std::vector<DwgHandle>& starts, DwgOwnedKinds kinds,
                          CarriedFileObjects& kept)
{
    // Records kept before this call are remembered, so calling again with overlapping starts adds
    // no duplicates.
    std::unordered_set<std::uint32_t> already;
    for (const CarriedObject& record : kept.objects)
        already.insert(record.handle);
    // Indexes the objects by owner in one pass, so the walk finds the children of a handle without
    // scanning the whole list each time.
    std::unordered_multimap<DwgHandle, DwgHandle> owned;
    for (const DwgObject& object : dwg.objects)
        if (object.owner != 0 && dwgCarriesOwned(object, kinds))
            owned.emplace(object.owner, object.handle);
    // The two sets differ: seen ends the walk on repeated handles and ownership loops, while
    // carried holds what still has to be written.
    std::unordered_set<DwgHandle> seen;
    std::unordered_set<DwgHandle> carried;
    std::vector<DwgHandle> pending = starts;
    while (!pending.empty()) {
        const DwgHandle handle = pending.back();
        pending.pop_back();
        const DwgObject* object = dwg.find(handle);
        // An object of another kind stops the walk on its branch, so whatever it owns is not
        // reached through it.
        if (!object || !dwgCarriesOwned(*object, kinds) || !seen.insert(handle).second)
            continue;
        // An object already kept is not written again, but the walk goes on to its children, which
        // may be new.
        if (!already.count(dxfHandleOfDwg(handle)))
            carried.insert(handle);
        const auto [first, last] = owned.equal_range(handle);
        for (auto it = first; it != last; ++it)
            pending.push_back(it->second);
    }
    // The names are needed for styles and materials, which only the named objects can bring in;
    // otherwise the map stays empty.
    const std::unordered_map<DwgHandle, std::wstring> styleNames =
        kinds == DwgOwnedKinds::NamedObjects ? dwgStyleEntryNames(dwg) : std::unordered_map<DwgHandle, std::wstring>();
    // Records are built in file order rather than in the order of the walk, which depends on the
    // stack and the hash map.
    for (const DwgObject& object : dwg.objects) {
        if (!carried.count(object.handle))
            continue;
        const auto styleName = styleNames.find(object.handle);
        if (const DwgDictionary* dictionary = object.as<DwgDictionary>())
            kept.objects.push_back(dwgCarriedDictionary(object, *dictionary));
        else if (const DwgXRecord* xrecord = object.as<DwgXRecord>())
            kept.objects.push_back(dwgCarriedXRecord(object, *xrecord));
        else if (const DwgDictionaryVariable* variable = object.as<DwgDictionaryVariable>())
            kept.objects.push_back(variableRecord(object, *variable));
        else if (const DwgScale* scale = object.as<DwgScale>())
            kept.objects.push_back(scaleRecord(object, *scale));
        else if (const DwgPlotSettings* plot = object.as<DwgPlotSettings>())
            kept.objects.push_back(dwgCarriedPlotSettings(dwg, object, *plot));
        else if (object.type == DwgTypePlaceholder)
            kept.objects.push_back(dwgCarriedObjectStart(object, L"ACDBPLACEHOLDER"));
        // The styles and materials left: one its dictionary does not list
        // or under a handle the save's own of another name holds is named
        // by the open.
        else if (styleName == styleNames.end() || dwgStyleTakesSavedHandle(object, styleName->second))
            continue;
        else if (const DwgMLeaderStyle* style = object.as<DwgMLeaderStyle>())
            kept.objects.push_back(dwgCarriedMLeaderStyle(object, *style));
        else if (const DwgVisualStyle* visual = object.as<DwgVisualStyle>())
            kept.objects.push_back(dwgCarriedVisualStyle(dwg, object, *visual));
        else if (const DwgMaterial* material = object.as<DwgMaterial>())
            kept.objects.push_back(dwgCarriedMaterial(dwg, object, *material));
    }
}

void carryDwgExtensionDictionaries(const DwgConvertContext& c, CarriedFileObjects& kept)
{
    const DwgDrawing& dwg = c.dwg;
    std::vector<DwgHandle> dictionaries;
    for (const DwgHandle handle : recordsSavedWithDictionary(c, kept)) {
        const DwgObject* record = dwg.find(handle);
        // A null here covers both a record that is not in the file and one whose dictionary cannot
        // be found.
        const DwgObject* dictionary = record ? dwg.find(record->extensionDictionary) : nullptr;
        // A dictionary that names another owner would be written on a record
        // that is not its own.
        if (!dictionary || !dictionary->as<DwgDictionary>() || dictionary->owner != handle)
            continue;
        // Links the record to its dictionary by 32-bit handles, the form in which both are
        // written.
        kept.extensionDictionaries[dxfHandleOfDwg(handle)] = dxfHandleOfDwg(dictionary->handle);
        // The dictionary hangs on the table and not on one of its entries, so the table's own
        // handle is kept under its name.
        if (handle == dwg.layerTable)
            kept.tableHeads.emplace("LAYER", dxfHandleOfDwg(handle));
        dictionaries.push_back(dictionary->handle);
    }
    // One walk serves the gathered dictionaries together. DictionaryItems restricts it to nested
    // dictionaries and XRECORDs.
    carryDwgOwnedObjects(dwg, dictionaries, DwgOwnedKinds::DictionaryItems, kept);
}
