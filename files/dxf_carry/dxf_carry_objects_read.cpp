/*
 * Gathers, while a drawing file is read, the handles, records and links that the drawing's own
 * structures do not hold, and stores them in drawing.carried.fileObjects for a later save. Short
 * notes are taken as single records are read, while two passes rescan the input from position 0,
 * one for the TABLES section and one for polyline vertices, and then put the reading position
 * back. Extension dictionaries of entities, carried records and table entries meet in one map
 * keyed by the owner's file handle. The table pass finds layers by name, so the layers must exist
 * before it runs; the vertex pass looks through the kept objects, so these must be read first. The
 * last two functions change nothing in the drawing and name what a save leaves out.
 */
#include "dxf_carry_objects_read.h"

#include "block.h"
#include "drawing_data.h"
#include "dxf_carry_objects_plan.h"
#include "dxf_carry_read.h"
#include "dxf_own_data.h"
#include "dxf_pairs.h"
#include "dxf_record_common.h"
#include "dxf_write_names.h"
#include "dxf_writer.h"
#include "name_case.h"
#include "raster_image.h"
#include "utf8_text.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace {

// Folds a to z by hand, so the result does not depend on the locale and bytes outside ASCII must
// match exactly: "Acad" equals "ACAD".
bool sameAscii(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        const char y = b[i] >= 'a' && b[i] <= 'z' ? static_cast<char>(b[i] - 'a' + 'A') : b[i];
        if (x != y)
            return false;
    }
    return true;
}

CarriedPair currentPair(const DxfFileContext& c)
{
    return {static_cast<std::int16_t>(c.pairCode), dxfValueText(c)};
}

// Gives -1 when no layer has the name. Callers test for id >= 0, so a LAYER entry the drawing did
// not take leaves no layer notes behind.
std::int32_t layerIdNamed(const DrawingData& drawing, const std::wstring& name)
{
    for (const auto& [id, layer] : drawing.layers)
        if (namesEqual(layer.name, name))
            return id;
    return -1;
}

} // namespace

bool dxfIsAcadApplication(std::string_view application)
{
    return sameAscii(application, "ACAD");
}

bool dxfIsOtherApplication(std::string_view application)
{
    return !sameAscii(application, "ACAD") && !sameAscii(application, kDxfOwnApplication);
}

void dxfNoteEntityFileData(DrawingData& drawing, CarriedFileObjects::Place place, std::int32_t id,
                           const DxfEntityRecord& record)
{
    CarriedFileObjects& kept = drawing.carried.fileObjects;
    // The list pairs the drawing's id with the file's handle, so a record without a handle has
    // nothing to pair.
    if (record.handle != 0)
        kept.entityHandles[place].emplace_back(id, record.handle);
    // Keyed by the drawing's id, not the file handle, so extended data is kept even for a record
    // that has no handle.
    if (!record.extData.empty())
        kept.entityExtData[place][id] = record.extData;
    if (record.handle != 0 && record.extensionDictionary != 0)
        kept.extensionDictionaries[record.handle] = record.extensionDictionary;
}

void dxfNoteApartEntity(DrawingData& drawing, CarriedFileObjects::BlockHandles& handles, std::int32_t id,
                        const DxfEntityRecord& record)
{
    // Here the extended data is keyed by the file handle too, so a record without one can leave
    // nothing at all.
    if (record.handle == 0)
        return;
    handles.emplace_back(id, record.handle);
    if (!record.extData.empty())
        drawing.carried.fileObjects.dimensionBlockExtData[record.handle] = record.extData;
    if (record.extensionDictionary != 0)
        drawing.carried.fileObjects.extensionDictionaries[record.handle] = record.extensionDictionary;
}

void dxfNoteDimensionBlock(DrawingData& drawing, const std::shared_ptr<const mmBlock>& block,
                           CarriedFileObjects::BlockHandles handles)
{
    // The shared pointer ties the handles to this very block and keeps it alive; an empty list is
    // not worth an entry.
    if (block && !handles.empty())
        drawing.carried.fileObjects.dimensionBlockHandles.emplace_back(block, std::move(handles));
}

void dxfNoteCarriedRecordDictionary(DrawingData& drawing, const std::vector<CarriedPair>& pairs)
{
    std::uint32_t handle = 0;
    std::uint32_t dictionary = 0;
    bool inDictionary = false;
    // Starts at 1 because pair 0 holds the record's kind, and ends at the first subclass marker
    // (100) or extended data. The pairs 0 LEADER, 5 2A, 102 {ACAD_XDICTIONARY, 360 2B, 102 } give
    // extensionDictionaries[0x2A] = 0x2B.
    for (std::size_t i = 1; i < pairs.size() && pairs[i].code < 1000; ++i) {
        const CarriedPair& pair = pairs[i];
        if (pair.code == 5 && handle == 0)
            handle = dxfParseHex(utf8FromWide(pair.value));
        else if (pair.code == 102)
            inDictionary = pair.value == L"{ACAD_XDICTIONARY";
        else if (inDictionary && pair.code == 360 && dictionary == 0)
            dictionary = dxfParseHex(utf8FromWide(pair.value));
        else if (pair.code == 100)
            break;
    }
    if (handle != 0 && dictionary != 0)
        drawing.carried.fileObjects.extensionDictionaries[handle] = dictionary;
}

void dxfNoteViewportSun(DrawingData& drawing, std::uint32_t handle, const std::vector<CarriedPair>& pairs)
{
    if (handle == 0)
        return;
    for (const CarriedPair& pair : pairs) {
        // A 1001 starts the extended data, where a 361 would no longer be the viewport's own
        // reference, so the search ends there.
        if (pair.code == 1001)
            return;
        if (pair.code == 361 && !nullHandle(pair.value)) {
            drawing.carried.fileObjects.suns[handle] = dxfParseHex(utf8FromWide(pair.value));
            return;
        }
    }
}

void dxfKeepObjectRecord(DxfFileContext& c, DrawingData& drawing)
{
    // Cleared first, so that damage met in an earlier record does not cost this one.
    c.pairDamaged = false;
    CarriedObject object;
    object.pairs.push_back(currentPair(c));
    while (dxfReadPair(c) && c.pairCode != 0) {
        if (c.pairCode == 5 && object.handle == 0)
            object.handle = dxfValueHex(c);
        if (dxfIsRealGroup(c.pairCode))
            dxfValueReal(c); // marks a malformed one
        object.pairs.push_back(currentPair(c));
    }
    // Checked after the loop, so a damaged record is still read to its end and the next record
    // starts at its own group 0.
    if (c.pairDamaged) {
        // Written back it would break the file.
        c.damaged.add(utf8FromWide(object.pairs.front().value) + " (damaged)");
        return;
    }
    drawing.carried.fileObjects.objects.push_back(std::move(object));
}

// The locals describe the record being read. A group 0 first closes that record through finish,
// then resets them for the new one; the handle, name, dictionary and damage of an entry are thus
// known in full before any of it is stored.
void dxfKeepTableRecords(DxfFileContext& c, DrawingData& drawing)
{
    CarriedFileObjects& kept = drawing.carried.fileObjects;
    const DxfReadMark mark = DxfReadMark::of(c);
    c.position = 0;
    std::string kind;
    CarriedObject record;
    std::wstring name;
    bool inTables = false;
    // True just for the pair that follows a 0 SECTION, so that a 2 elsewhere is not read as a
    // section's name.
    bool sectionName = false;
    bool extData = false;
    std::vector<CarriedPair> entryData;
    std::uint32_t dictionary = 0;
    bool inDictionary = false;
    std::uint32_t plotStyle = 0;
    bool activeViewRead = false;
    std::vector<CarriedPair> recordValues; // a block record's 70, 280 and 281
    const auto finish = [&] {
        if (!inTables || kind.empty() || kind == "ENDTAB")
            return;
        // emplace stands last in the condition, so a damaged head, or one without a handle or
        // dictionary, does not claim the table's name.
        if (kind == "TABLE") {
            // The first table of a name is the one a save writes.
            if (!c.pairDamaged && record.handle != 0 && dictionary != 0 &&
                kept.tableHeads.emplace(utf8FromWide(dxfFoldName(name)), record.handle).second) {
                kept.extensionDictionaries[record.handle] = dictionary;
            }
            return;
        }
        if (c.pairDamaged) {
            // The table readers name the entries they read themselves; the
            // stored view's reader every VPORT entry.
            if (!record.pairs.empty() && kind != "VPORT")
                c.damaged.add(kind + " (damaged)");
            return;
        }
        // TABLE and ENDTAB have returned above, so only undamaged entries are listed here.
        if (record.handle != 0)
            kept.tableRecords[record.handle] = {kind, name};
        // The first *Active VPORT entry is the view a save stores; the
        // others (named configurations, the other tiles of a split view)
        // are written back as read.
        const bool activeView = kind == "VPORT" && sameAscii(utf8FromWide(name), "*ACTIVE");
        // With three VPORT entries *Active, *Active and Plan, the first gives false and the other
        // two true: the second because activeViewRead is set by then, the third by its name.
        const bool keptViewport = kind == "VPORT" && (!activeView || activeViewRead);
        // An unnamed STYLE entry (a shape file) is not told apart on saving.
        const bool keepsDictionary = kind != "STYLE" || !name.empty();
        // Must follow keptViewport: set earlier, it would make the first *Active entry look like a
        // second one and put it among the kept viewports.
        activeViewRead = activeViewRead || activeView;
        if (kind == "BLOCK_RECORD")
            kept.blockRecordNames.push_back(name);
        if (kind == "BLOCK_RECORD" && record.handle != 0 && !recordValues.empty())
            kept.blockRecordValues[record.handle] = std::move(recordValues);
        if (keepsDictionary && record.handle != 0 && dictionary != 0)
            kept.extensionDictionaries[record.handle] = dictionary;
        // VIEW, UCS and kept VPORT entries are written back with theirs.
        if (keepsDictionary && record.handle != 0 && !entryData.empty() && kind != "LAYER" && kind != "VIEW" &&
            kind != "UCS" && !keptViewport)
            kept.entryExtData[record.handle] = std::move(entryData);
        // emplace keeps the first entry when two LAYER entries lead to the same layer id.
        if (kind == "LAYER" && record.handle != 0)
            if (const std::int32_t id = layerIdNamed(drawing, name); id >= 0)
                kept.layerRecords.emplace(id, record.handle);
        if (kind == "LAYER" && plotStyle != 0)
            if (const std::int32_t id = layerIdNamed(drawing, name); id >= 0)
                kept.layerPlotStyles.emplace(id, plotStyle);
        // The record is moved away here, after its handle has served as a key above.
        if (kind == "VIEW")
            kept.views.push_back(std::move(record));
        else if (kind == "UCS")
            kept.ucs.push_back(std::move(record));
        else if (kind == "APPID")
            kept.appIds.push_back(std::move(record));
        else if (keptViewport)
            kept.viewports.push_back(std::move(record));
        // LAYER is left out of the entryExtData branch above, so entryData still holds its pairs
        // here. They go under the drawing's layer id instead of the file handle.
        if (kind == "LAYER" && !entryData.empty())
            if (const std::int32_t id = layerIdNamed(drawing, name); id >= 0)
                kept.layerExtData[id] = std::move(entryData);
    };
    while (dxfReadPair(c, false)) {
        const bool namesSection = sectionName;
        sectionName = false;
        // finish must run before kind is overwritten and pairDamaged cleared, as it judges the
        // record that ends here.
        if (c.pairCode == 0) {
            finish();
            kind = c.pairValue;
            record = CarriedObject();
            name.clear();
            entryData.clear();
            extData = false;
            dictionary = 0;
            inDictionary = false;
            plotStyle = 0;
            recordValues.clear();
            // Damage counts per record: one bad entry does not take the entries after it along.
            c.pairDamaged = false;
            sectionName = kind == "SECTION";
            // The ENDSEC of a section before TABLES does not stop the scan; that of TABLES does,
            // as nothing after it is wanted.
            if (kind == "ENDSEC" && inTables)
                break;
            // These four kinds are gathered pair by pair. A non-empty record.pairs then serves as
            // the sign to go on collecting, and in finish as the sign that this pass has to name a
            // damaged entry.
            if (kind == "VIEW" || kind == "UCS" || kind == "APPID" || kind == "VPORT")
                record.pairs.push_back(currentPair(c));
            continue;
        }
        if (namesSection && c.pairCode == 2) {
            inTables = c.pairValue == "TABLES";
            continue;
        }
        if (!inTables)
            continue;
        if (dxfIsRealGroup(c.pairCode))
            dxfValueReal(c); // marks a malformed one
        if (!record.pairs.empty())
            record.pairs.push_back(currentPair(c));
        // Only the first *Active entry is the view a save writes.
        if (c.pairCode == 361 && kind == "VPORT" && !activeViewRead && sameAscii(utf8FromWide(name), "*ACTIVE") &&
            record.handle != 0 && !nullHandle(dxfValueText(c)))
            kept.suns[record.handle] = dxfValueHex(c);
        if (c.pairCode == 102)
            inDictionary = c.pairValue == "{ACAD_XDICTIONARY";
        else if (c.pairCode == 360 && inDictionary && dictionary == 0)
            dictionary = dxfValueHex(c);
        // A DIMSTYLE entry has its handle under 105, the other entries under 5. The first one
        // found counts.
        if ((c.pairCode == 5 || c.pairCode == 105) && record.handle == 0)
            record.handle = dxfValueHex(c);
        else if (c.pairCode == 2 && name.empty())
            dxfValueText(c, name);
        else if (c.pairCode == 3 && kind == "LTYPE" && namesEqual(name, L"Continuous"))
            kept.continuousDescription = dxfValueText(c);
        else if (c.pairCode == 390 && kind == "LAYER" && !extData)
            plotStyle = dxfValueHex(c);
        else if ((c.pairCode == 70 || c.pairCode == 280 || c.pairCode == 281) && kind == "BLOCK_RECORD")
            recordValues.push_back(currentPair(c));
        if (c.pairCode >= 1000) {
            // A block record is written anew without data of its own: the
            // file's, ACAD's among it, goes back as read.
            if (c.pairCode == 1001)
                extData = dxfIsOtherApplication(c.pairValue) ||
                          (kind == "BLOCK_RECORD" && sameAscii(c.pairValue, "ACAD"));
            // The flag holds from one 1001 to the next. A LAYER with 1001 ACAD, 1070 1, 1001
            // OTHER, 1000 x leaves 1001 OTHER and 1000 x in entryData.
            if (extData)
                entryData.push_back(currentPair(c));
        }
    }
    // Input that stops inside TABLES leaves its last record open, and this closes it. After an
    // ENDSEC the record is empty and the call stores nothing.
    if (inTables)
        finish();
    // The flag may still tell of this pass's last record; the reading that resumes at the mark
    // must not inherit it.
    c.pairDamaged = false;
    mark.restore(c);
}

void dxfKeepNamedVertices(DxfFileContext& c, DrawingData& drawing)
{
    CarriedFileObjects& kept = drawing.carried.fileObjects;
    // The vertex handles that the 331 pairs of the DIMASSOC objects name. The scan below looks for
    // these alone.
    std::unordered_set<std::uint32_t> named;
    for (const CarriedObject& object : kept.objects)
        if (object.pairs.front().value == L"DIMASSOC")
            for (const CarriedPair& pair : object.pairs)
                if (pair.code == 331 && !nullHandle(pair.value))
                    named.insert(dxfCarriedHex(pair.value));
    // Without a named vertex there is nothing to find, which spares a second walk through the
    // whole input.
    if (named.empty())
        return;
    const DxfReadMark mark = DxfReadMark::of(c);
    c.position = 0;
    std::string kind;
    std::uint32_t handle = 0;
    std::uint32_t polyline = 0;
    std::uint32_t count = 0;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found; // vertex, place
    // A polyline's vertices count once its SEQEND closes it.
    const auto finish = [&] {
        // Polyline 30 with the vertices 31, 32 and 33, of which 32 is named: 31 raises count to 1,
        // 32 is found at place 1, 33 makes count 3, and the SEQEND stores vertices[0x32] = {0x30,
        // 1, 3}.
        if (kind == "VERTEX" && polyline != 0) {
            if (named.count(handle))
                found.emplace_back(handle, count);
            ++count;
            return;
        }
        if (kind == "SEQEND" && polyline != 0)
            for (const auto& [vertex, index] : found)
                kept.vertices[vertex] = {polyline, index, count};
        // A record other than VERTEX ends the run, so finds in a polyline without a SEQEND are
        // dropped and not stored with a wrong count.
        polyline = kind == "POLYLINE" ? handle : 0;
        count = 0;
        found.clear();
    };
    while (dxfReadPair(c, false)) {
        if (c.pairCode == 0) {
            // kind and handle still belong to the record that ends here, so finish comes before
            // both are set anew.
            finish();
            kind = c.pairValue;
            handle = 0;
        } else if (c.pairCode == 5 && handle == 0) {
            handle = dxfValueHex(c);
        }
    }
    c.pairDamaged = false;
    mark.restore(c);
}

void dxfNameObjectsNotKept(const DrawingData& drawing, SkippedKinds& notKept)
{
    const CarriedFileObjects& kept = drawing.carried.fileObjects;
    // A save writes the records of the blocks it writes: a record some
    // writers leave without its block goes.
    for (const std::wstring& name : kept.blockRecordNames)
        if (!name.empty() && name.front() != L'*' &&
            std::none_of(kept.blockNames.begin(), kept.blockNames.end(),
                         [&](const std::wstring& block) { return blockNamesEqualIgnoringCase(block, name); }))
            notKept.add("BLOCK_RECORD without BLOCK");
    // A save writes the image definitions its images use.
    std::unordered_set<std::wstring> used;
    const auto noteImages = [&](const EntityList& entities) {
        for (const EntityPtr& entity : entities) {
            if (!entity || entity->typeCode != EntityTypeRasterImage)
                continue;
            const auto& image = static_cast<const GLTexture&>(*entity);
            const auto named = drawing.imageHandles.find(image.defHandle);
            // The image's own file name goes first; the name listed under its definition's handle
            // is the fallback.
            used.insert(!image.fileName.empty() ? image.fileName
                        : named != drawing.imageHandles.end() ? named->second : std::wstring());
        }
    };
    const auto noteSpace = [&](const EntitySpace& space) {
        noteImages(space.entities);
        // Images also stand inside block definitions, so the blocks of the model and of each
        // layout are searched beside the entities placed directly.
        for (const auto& [id, block] : space.blocks)
            if (block)
                noteImages(block->entities);
    };
    noteSpace(drawing.model);
    for (std::int32_t i = 0; i < drawing.layoutCount(); ++i)
        if (const LayoutSpace* layout = drawing.layout(i))
            noteSpace(*layout);
    // Compared by name and not by handle: two definitions with the same name both count as used as
    // soon as one image has it.
    for (const auto& [handle, key] : drawing.imageHandles)
        if (!used.count(key))
            notKept.add("IMAGEDEF (without image)");
    if (kept.objects.empty())
        return;
    // Worked out here just to read its lists; the kept objects stay as they are.
    const DxfObjectsPlan plan = dxfPlanCarriedObjects(kept);
    for (const std::size_t index : plan.notKept)
        notKept.add(utf8FromWide(kept.objects[index].pairs.front().value));
    for (const auto& [record, index] : plan.otherOwners)
        notKept.add(utf8FromWide(kept.objects[index].pairs.front().value) + " (other owner)");
}

void noteDxfCodePageNotKept(const DrawingData& drawing, SkippedKinds& notKept)
{
    for (const FileHeaderVariable& variable : drawing.fileVariables.header) {
        if (variable.name != L"$DWGCODEPAGE")
            continue;
        for (const CarriedPair& pair : variable.pairs) {
            const std::wstring saved = dxfSavedCodePage(drawing);
            // A notice needs a saved name without a space, a file value that differs from it and
            // one that is not blank. ANSI_932 in the file and ANSI_1250 on saving give
            // "$DWGCODEPAGE ANSI_932 (saved as ANSI_1250)".
            if (pair.code == 3 && saved.find(L' ') == std::wstring::npos && !namesEqual(saved, pair.value) &&
                pair.value.find_first_not_of(L" \t") != std::wstring::npos)
                notKept.add("$DWGCODEPAGE " + utf8FromWide(pair.value) + " (saved as " + utf8FromWide(saved) + ")");
        }
        return;
    }
}
