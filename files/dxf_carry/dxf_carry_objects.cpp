/*
 * Writes back the records of a DXF file that were carried through the program: objects, table
 * records, extended data and draw orders, with their handles changed to those of the save. The
 * constructor hands out handles before anything is written, so records can point at one another in
 * either direction. While tables and entities are written, the new handles and the owners reached
 * are noted, and mapped translates file handles from these notes. The objects go last, through
 * writeObjects, because only then is it known which owners were written.
 */
#include "dxf_carry_objects.h"

#include "block.h"
#include "dimension.h"
#include "dimension_file_block.h"
#include "dxf_carry_read.h"
#include "dxf_carry_write.h"
#include "dxf_pair_check.h"
#include "dxf_pairs.h"
#include "dxf_write_entities.h"
#include "dxf_write_names.h"
#include "dxf_write_tables.h"
#include "dxf_writer.h"
#include "name_case.h"
#include "utf8_text.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <optional>
#include <unordered_set>

namespace {

using Place = CarriedFileObjects::Place;

// The file's LAYOUT records saved as layouts of the template -> the
// template's dictionary of each; of layouts of one record the first.
std::map<std::uint32_t, std::uint32_t> templateLayoutDictionaries(const DxfWriteContext& ctx)
{
    // emplace leaves an existing key alone, which makes the first layout of a record win; the
    // model's goes in before the sheets'.
    std::map<std::uint32_t, std::uint32_t> dictionaries;
    if (const std::optional<LayoutPlotSettings>& model = ctx.drawing.modelPlotSettings; model && model->fileHandle)
        dictionaries.emplace(model->fileHandle, kDxfModelLayoutDictionary);
    // The template has a fixed number of sheet dictionaries; sheets beyond that number get no
    // entry here.
    for (std::size_t i = 0; i < ctx.layouts.size() && i < std::size(kDxfSheetLayoutDictionaries); ++i)
        if (const LayoutSpace* space = ctx.layouts[i].space; space && space->plotSettings.fileHandle)
            dictionaries.emplace(space->plotSettings.fileHandle, kDxfSheetLayoutDictionaries[i]);
    return dictionaries;
}

} // namespace

// The plan is made from kept_ and layoutDictionaries_, so the class must declare those members
// before plan_. The body takes handles in a fixed sequence: objects, views, UCS records, then draw
// orders with their dictionaries. Moving a step changes the handles in the file written.
DxfCarriedObjectsWriter::DxfCarriedObjectsWriter(DxfWriteContext& context)
    : ctx_(context), kept_(context.drawing.carried.fileObjects), layoutDictionaries_(templateLayoutDictionaries(ctx_)),
      plan_(dxfPlanCarriedObjects(kept_, layoutDictionaries_))
{
    for (const auto& [fileHandle, templateHandle] : plan_.aliases)
        newHandles_[fileHandle] = templateHandle;
    // A 0 means that no handle has been given yet; the steps below test for it to avoid giving a
    // second one.
    objectHandles_.assign(kept_.objects.size(), 0);
    // A record's own dictionary holding its draw order is written with the
    // draw order, as one made for it would be: the same handles and places
    // whether the file gave the dictionary or not.
    std::unordered_map<std::uint32_t, std::size_t> sortDictionaries;
    // Keyed by the file handle of the dictionary that owns a draw order. The number of objects
    // serves as the value for "not found among the objects", as it is no valid index; the next
    // loop puts the real index in where there is one.
    for (const std::size_t index : plan_.sortTables)
        sortDictionaries.emplace(dxfCarriedOwner(kept_.objects[index].pairs), kept_.objects.size());
    for (std::size_t i = 0; i < kept_.objects.size(); ++i)
        if (const auto owner = sortDictionaries.find(kept_.objects[i].handle);
            owner != sortDictionaries.end() && plan_.written[i] && plan_.anchors[i] != 0)
            owner->second = i;
    for (std::size_t i = 0; i < kept_.objects.size(); ++i) {
        const auto deferred = sortDictionaries.find(kept_.objects[i].handle);
        // A dictionary that holds a draw order is passed over here and gets its handle together
        // with that draw order further down.
        if (!plan_.written[i] || (deferred != sortDictionaries.end() && deferred->second == i))
            continue;
        objectHandles_[i] = ctx_.takeHandle();
        // A record without a handle cannot be pointed at, so there is nothing to translate.
        if (kept_.objects[i].handle != 0)
            newHandles_[kept_.objects[i].handle] = objectHandles_[i];
    }
    // Appends one handle per record in the order of the records; writeViews and writeUcs later
    // pair the two lists by index.
    const auto give = [&](const std::vector<CarriedObject>& records, std::vector<std::uint32_t>& handles) {
        for (const CarriedObject& record : records) {
            handles.push_back(ctx_.takeHandle());
            if (record.handle != 0)
                newHandles_[record.handle] = handles.back();
        }
    };
    // A record of the file in the place of the template's keeps its handle.
    for (const auto& [templateHandle, index] : plan_.replacements)
        objectHandles_[index] = templateHandle;
    give(kept_.views, viewHandles_);
    give(kept_.ucs, ucsHandles_);
    for (const std::size_t index : plan_.sortTables) {
        Place place;
        // A draw order is dropped when the record it sorts has no place in the save, or when that
        // place already has one.
        if (!placeOfRecord(dxfSortTableRecord(kept_.objects[index].pairs), place) || sortTables_.count(place))
            continue;
        SortTable table;
        table.index = index;
        objectHandles_[index] = ctx_.takeHandle();
        if (kept_.objects[index].handle != 0)
            newHandles_[kept_.objects[index].handle] = objectHandles_[index];
        // Model space lists its table in the template's dictionary, a record
        // with a dictionary of the file's in that one.
        const bool model = place.first == &ctx_.drawing.model && place.second == CarriedRecords::kSpaceItself;
        const auto owner = sortDictionaries.find(dxfCarriedOwner(kept_.objects[index].pairs));
        // The handle for the dictionary is taken whether the file had one or not. With 120 as the
        // next free handle, the table gets 120 and its dictionary 121 in both cases.
        if (!model) {
            table.dictionary = ctx_.takeHandle();
            // The file's dictionary is used if it was found among the objects and no earlier draw
            // order has claimed it; pointers to its old handle then lead to the new one.
            if (owner != sortDictionaries.end() && owner->second < kept_.objects.size() &&
                objectHandles_[owner->second] == 0) {
                table.fileDictionary = owner->second;
                objectHandles_[owner->second] = table.dictionary;
                newHandles_[owner->first] = table.dictionary;
            }
        }
        sortTables_.emplace(place, std::move(table));
        // The places contain pointers, so an order by place could differ from run to run; this
        // list keeps the order in which the draw orders were met.
        sortOrder_.push_back(place);
    }
    // A dictionary whose draw order found no place is written with the
    // other objects.
    for (std::size_t i = 0; i < kept_.objects.size(); ++i)
        if (const auto deferred = sortDictionaries.find(kept_.objects[i].handle);
            deferred != sortDictionaries.end() && deferred->second == i && objectHandles_[i] == 0) {
            objectHandles_[i] = ctx_.takeHandle();
            newHandles_[deferred->first] = objectHandles_[i];
        }
    // The entries a save writes anew find theirs by place (block records)
    // or by table and name; of entries of one name the first in the file.
    const auto note = [&](std::uint32_t fileHandle, const std::pair<std::string, std::wstring>& record,
                          EntryHandles& entries) {
        Place place;
        if (record.first == "BLOCK_RECORD" && placeOfRecord(fileHandle, place))
            entries.byPlace.emplace(place, fileHandle);
        const auto [entry, added] =
            entries.byName.emplace(std::pair(record.first, dxfFoldName(record.second)), fileHandle);
        // The lowest handle stands for the first entry in the file, which makes the result
        // independent of the order in which the records are visited.
        if (!added && fileHandle < entry->second)
            entry->second = fileHandle;
    };
    for (const auto& [fileHandle, record] : kept_.tableRecords) {
        if (kept_.extensionDictionaries.count(fileHandle))
            note(fileHandle, record, withDictionary_);
        if (kept_.entryExtData.count(fileHandle))
            note(fileHandle, record, withExtData_);
        if (kept_.blockRecordValues.count(fileHandle))
            note(fileHandle, record, withValues_);
    }
    // This has to come before the entities are followed below, because it fills copiedHandles_,
    // whose lists get slots there.
    noteCopiedDimensionBlocks();
    // Entity handles are followed when an object or extended data may
    // name an entity.
    tracksEntities_ = !sortTables_.empty() || !plan_.replacements.empty();
    for (std::size_t i = 0; i < kept_.objects.size() && !tracksEntities_; ++i)
        tracksEntities_ = plan_.written[i] && (kept_.objects[i].pairs.front().value == L"GROUP" || plan_.anchors[i] != 0);
    // Code 1005 is the extended data code that holds a handle.
    const auto names1005 = [](const std::vector<CarriedPair>& data) {
        return std::any_of(data.begin(), data.end(), [](const CarriedPair& p) { return p.code == 1005; });
    };
    for (const auto& [place, byId] : kept_.entityExtData)
        for (const auto& [id, data] : byId)
            tracksEntities_ = tracksEntities_ || names1005(data);
    for (const auto& [fileHandle, data] : kept_.dimensionBlockExtData)
        tracksEntities_ = tracksEntities_ || names1005(data);
    if (tracksEntities_) {
        // Lays the lists of all places end to end in one array with a slot per entity: lists of 3
        // and 2 entities start at 0 and 3 in an array of 5. The starts are keyed by the address of
        // each list, so the lists must not be moved or replaced afterwards. followedPlaces_ ends
        // up in ascending order of start, which referencedHandle needs for its search.
        const auto follow = [&](const Place& place, const CarriedFileObjects::BlockHandles& handles) {
            writtenEntitiesStart_.emplace(&handles, writtenEntities_.size());
            followedPlaces_.push_back({writtenEntities_.size(), place, &handles});
            writtenEntities_.resize(writtenEntities_.size() + handles.size(), 0);
        };
        for (const auto& [place, handles] : kept_.entityHandles)
            follow(place, handles);
        for (const auto& [place, handles] : copiedHandles_)
            follow(place, handles);
    }
    registerUnlistedApplications();
}

// Makes an APPID record for each application that carried data names but the file's table lacks,
// since writeExtData drops the data of an application without one.
void DxfCarriedObjectsWriter::registerUnlistedApplications()
{
    appIds_ = kept_.appIds;
    const auto note = [&](const std::vector<CarriedPair>& pairs) {
        // hasAppId looks through the growing list, so a name used many times is added once. The
        // handle 0 marks a record that has no counterpart in the file, and nothing can therefore
        // be looked up for it by handle.
        for (const CarriedPair& pair : pairs)
            if (pair.code == 1001 && !pair.value.empty() && !hasAppId(pair.value))
                appIds_.push_back({0,
                                   {{0, L"APPID"},
                                    {100, L"AcDbSymbolTableRecord"},
                                    {100, L"AcDbRegAppTableRecord"},
                                    {2, pair.value},
                                    {70, L"0"}}});
    };
    for (const auto& [layer, data] : kept_.layerExtData)
        note(data);
    for (const auto& [handle, data] : kept_.entryExtData)
        note(data);
    for (const auto& [place, byId] : kept_.entityExtData)
        for (const auto& [id, data] : byId)
            note(data);
    for (const auto& [fileHandle, data] : kept_.dimensionBlockExtData)
        note(data);
    // The first pair of a record holds its type, so a carried record must have at least one pair.
    for (const std::vector<CarriedObject>* records : {&kept_.views, &kept_.ucs, &kept_.objects})
        for (const CarriedObject& record : *records)
            // An XRECORD's own data may hold a 1001 pair.
            if (record.pairs.front().value != L"XRECORD")
                note(record.pairs);
    for (const auto& [place, records] : ctx_.drawing.carried.places())
        for (const CarriedRecord& record : records)
            note(record.pairs);
    if (ctx_.drawing.modelPlotSettings)
        note(ctx_.drawing.modelPlotSettings->fileExtData);
    for (const DxfLayoutEntry& layout : ctx_.layouts)
        if (layout.space)
            note(layout.space->plotSettings.fileExtData);
}

// Finds the dimension blocks that go out as exact copies of the file's blocks and notes which file
// handle each copied entity stands for. References to the original entities, and their extended
// data, can then follow the copies.
void DxfCarriedObjectsWriter::noteCopiedDimensionBlocks()
{
    // The blocks are held weakly and may be gone. Those still there are kept by alive for the
    // length of this method, so that the bare pointers used as keys and in the comparisons stay
    // valid.
    std::unordered_map<const mmBlock*, const CarriedFileObjects::BlockHandles*> read;
    std::vector<std::shared_ptr<const mmBlock>> alive;
    for (const auto& [block, handles] : kept_.dimensionBlockHandles)
        if (std::shared_ptr<const mmBlock> live = block.lock()) {
            read.emplace(live.get(), &handles);
            alive.push_back(std::move(live));
        }
    if (read.empty())
        return;
    // The dimensions by place and block name: a dimension's block is in
    // the block map of its space.
    std::map<std::pair<const EntitySpace*, std::wstring>, const mmDimension*> dimensions;
    // emplace keeps the first dimension if several in one space name the same block.
    const auto collect = [&](const EntitySpace* space, const EntityList& entities) {
        for (const EntityPtr& entity : entities)
            if (entity && !entity->erased && entity->typeCode == EntityTypeDimension)
                dimensions.emplace(std::pair(space, static_cast<const mmDimension&>(*entity).blockName),
                                   static_cast<const mmDimension*>(entity.get()));
    };
    std::vector<const EntitySpace*> spaces{&ctx_.drawing.model};
    for (const DxfLayoutEntry& layout : ctx_.layouts)
        if (layout.space)
            spaces.push_back(layout.space);
    // Dimensions inside blocks count too; they are filed under the space that owns the block.
    for (const EntitySpace* space : spaces) {
        collect(space, space->entities);
        for (const auto& [id, block] : space->blocks)
            if (block)
                collect(space, block->entities);
    }
    for (const DxfBlockEntry& entry : ctx_.blocks) {
        if (!entry.block || entry.block->blockType != BlockTypeAnonymousDimension)
            continue;
        const auto dimension = dimensions.find({entry.space, entry.block->name});
        const mmBlock* kept = dimension != dimensions.end() ? unchangedFileBlock(*dimension->second) : nullptr;
        // Without a matching dimension, or when its block is no longer the file's, kept is null.
        // Null is not among the keys of read, so this lookup ends that case as well and kept can
        // be used below.
        const auto handles = read.find(kept);
        if (handles == read.end())
            continue;
        // The block written copies the file's entity for entity, unless it
        // was drawn anew.
        std::vector<const mmObject*> copied;
        for (const EntityPtr& entity : kept->entities)
            if (entity)
                copied.push_back(entity.get());
        const EntityList& written = entry.block->entities;
        // Equal means the same number of entities and, position by position, the same type and
        // exactly equal vertices. One difference makes the block count as drawn anew, and the
        // file's handles are then not used for it.
        const bool copies = copied.size() == written.size() &&
                            std::equal(copied.begin(), copied.end(), written.begin(),
                                       [](const mmObject* a, const EntityPtr& b) {
                                           if (!b || a->typeCode != b->typeCode ||
                                               a->vertices.count != b->vertices.count)
                                               return false;
                                           for (int i = 0; i < a->vertices.count; ++i)
                                               if (!(a->vertices[i] == b->vertices[i]))
                                                   return false;
                                           return true;
                                       });
        if (!copies)
            continue;
        // The place may already have entries from an earlier block, so the new ones are added to
        // those and the whole list is built again.
        CarriedFileObjects::BlockHandles& place = copiedHandles_[{entry.space, entry.block->blockId}];
        std::vector<std::pair<std::int32_t, std::uint32_t>> pairs(place.begin(), place.end());
        // Goes from an original's id to its position and from there to the copy's id: if the
        // entity with id 7 is third in the file's block, its file handle is noted for the third
        // entity written.
        for (const auto& [id, fileHandle] : *handles->second) {
            const auto at = std::find_if(copied.begin(), copied.end(), [&](const mmObject* e) { return e->id == id; });
            if (at != copied.end())
                pairs.emplace_back(written[static_cast<std::size_t>(at - copied.begin())]->id, fileHandle);
        }
        // Sorting pairs puts them in ascending order of the copies' ids before the list is filled
        // again.
        std::sort(pairs.begin(), pairs.end());
        // Places are marked here so that extDataOf can answer quickly for the blocks that have no
        // such data.
        if (std::any_of(pairs.begin(), pairs.end(),
                        [&](const auto& entity) { return kept_.dimensionBlockExtData.count(entity.second) != 0; }))
            copiedWithExtData_.insert({entry.space, entry.block->blockId});
        place = {};
        for (const auto& [id, fileHandle] : pairs)
            place.emplace_back(id, fileHandle);
    }
}

// Finds where the save keeps the contents of one of the file's block records: first by the handle
// noted on reading, then by the record's name with case folded. On failure it returns false and
// leaves place as it was.
bool DxfCarriedObjectsWriter::placeOfRecord(std::uint32_t fileHandle, Place& place) const
{
    if (const auto layout = kept_.blockRecords.find(fileHandle); layout != kept_.blockRecords.end()) {
        place = layout->second;
        return true;
    }
    const auto record = kept_.tableRecords.find(fileHandle);
    if (record == kept_.tableRecords.end() || record->second.first != "BLOCK_RECORD")
        return false;
    const std::wstring folded = dxfFoldName(record->second.second);
    if (folded == L"*MODEL_SPACE") {
        place = {&ctx_.drawing.model, CarriedRecords::kSpaceItself};
        return true;
    }
    // The name without a number belongs to the first sheet, so there is no answer when there are
    // no sheets.
    if (folded == L"*PAPER_SPACE") {
        if (ctx_.layouts.empty() || !ctx_.layouts.front().space)
            return false;
        place = {ctx_.layouts.front().space, CarriedRecords::kSpaceItself};
        return true;
    }
    for (const DxfBlockEntry& block : ctx_.blocks) {
        if (block.block && dxfFoldName(block.name) == folded) {
            place = {block.space, block.block->blockId};
            return true;
        }
    }
    return false;
}

// Returns 0 for the paper space record when the save has no sheets.
std::uint32_t DxfCarriedObjectsWriter::recordHandleNamed(const std::wstring& name) const
{
    const std::wstring folded = dxfFoldName(name);
    if (folded == L"*MODEL_SPACE")
        return dxf_handle::ModelSpaceRecord;
    if (folded == L"*PAPER_SPACE")
        return ctx_.layouts.empty() ? 0 : ctx_.layouts.front().recordHandle;
    // A record written later (another's data names it) takes its handle now.
    return dxfNamedReferenceHandle(ctx_, 341, name);
}

// Translates a handle of the file into the one used in this save, or 0 if nothing written stands
// for it. Handles noted directly come first, then entities and image definitions, and last the
// table records, which the save writes anew and which are therefore matched by name. It sets no
// handle aside for an entity still to come; referencedHandle does that.
std::uint32_t DxfCarriedObjectsWriter::mapped(std::uint32_t fileHandle) const
{
    if (const auto found = newHandles_.find(fileHandle); found != newHandles_.end())
        return found->second;
    const auto record = kept_.tableRecords.find(fileHandle);
    if (record == kept_.tableRecords.end()) {
        // A slot of 0 has not been reached yet and kPassed was left out; neither is a handle to
        // point at.
        if (const EntitySlot* entity = entitySlot(fileHandle);
            entity && entity->slot != kNoSlot && writtenEntities_[entity->slot] != 0 &&
            writtenEntities_[entity->slot] != kPassed)
            return writtenEntities_[entity->slot];
        return imageDefinitionHandle(fileHandle);
    }
    const std::string& table = record->second.first;
    const std::wstring& name = record->second.second;
    const std::wstring folded = dxfFoldName(name);
    if (table == "LAYER") {
        // Layer handles are kept by layer id, so the name in the file leads first to a layer of
        // the drawing and then to its handle.
        for (const auto& [id, layer] : ctx_.drawing.layers)
            if (namesEqual(layer.name, name))
                if (const auto handle = ctx_.layerHandles.find(id); handle != ctx_.layerHandles.end())
                    return handle->second;
        return 0;
    }
    if (table == "STYLE") {
        const auto found = ctx_.textStyleHandles.find(folded);
        return found != ctx_.textStyleHandles.end() ? found->second : 0;
    }
    if (table == "LTYPE") {
        const auto found = ctx_.lineTypeHandles.find(folded);
        return found != ctx_.lineTypeHandles.end() ? found->second : 0;
    }
    if (table == "BLOCK_RECORD")
        return recordHandleNamed(name);
    // Of the VPORT records just the active one has a fixed handle that can be named here.
    if (table == "VPORT" && folded == L"*ACTIVE")
        return dxf_handle::ActiveVport;
    return 0;
}

// Looks an entity up by its file handle in a sorted list made on first use. The list is built
// once, after the constructor has laid out the slots, so the pointers returned stay valid. Null
// means that the handle is 0 or belongs to no entity noted.
const DxfCarriedObjectsWriter::EntitySlot* DxfCarriedObjectsWriter::entitySlot(std::uint32_t fileHandle) const
{
    if (fileHandle == 0)
        return nullptr;
    if (!slotsMade_) {
        slotsMade_ = true;
        const auto add = [&](const CarriedFileObjects::BlockHandles& handles, bool read) {
            // Without a start the entities are not being followed; they are still listed, so that
            // isFileEntity can recognise them.
            const auto start = writtenEntitiesStart_.find(&handles);
            std::size_t i = 0;
            for (const auto& [id, fileHandle] : handles) {
                entitySlots_.push_back({fileHandle,
                                        start != writtenEntitiesStart_.end()
                                            ? static_cast<std::uint32_t>(start->second + i)
                                            : kNoSlot,
                                        read});
                ++i;
            }
        };
        for (const auto& [place, handles] : kept_.entityHandles)
            add(handles, true);
        for (const auto& [place, handles] : copiedHandles_)
            add(handles, false);
        // Of one handle the entity read in a space or block comes first.
        std::stable_sort(entitySlots_.begin(), entitySlots_.end(), [](const EntitySlot& a, const EntitySlot& b) {
            return a.fileHandle != b.fileHandle ? a.fileHandle < b.fileHandle : a.read > b.read;
        });
    }
    // This lands on the first of several equal handles, and the sort above has put the entity that
    // was read in front of its copies.
    const auto found = std::lower_bound(entitySlots_.begin(), entitySlots_.end(), fileHandle,
                                        [](const EntitySlot& e, std::uint32_t v) { return e.fileHandle < v; });
    return found != entitySlots_.end() && found->fileHandle == fileHandle ? &*found : nullptr;
}

// An entity known just as a copy in a dimension block does not count.
bool DxfCarriedObjectsWriter::isFileEntity(std::uint32_t fileHandle) const
{
    const EntitySlot* entity = entitySlot(fileHandle);
    return entity && entity->read;
}

// Image definitions are made anew by the save. The handle returned is that of the definition made
// for this very record or else of the first one made for the same image file; 0 if neither exists.
std::uint32_t DxfCarriedObjectsWriter::imageDefinitionHandle(std::uint32_t fileHandle) const
{
    const auto name = ctx_.drawing.imageHandles.find(static_cast<std::int32_t>(fileHandle));
    if (name == ctx_.drawing.imageHandles.end())
        return 0;
    // The IMAGEDEF written for it, else the one written for its file.
    std::uint32_t ofFile = 0;
    for (const DxfSavedImageDef& def : ctx_.savedImageDefs) {
        if (def.fileHandle == fileHandle)
            return def.handle;
        if (!ofFile && def.fileKey == name->second)
            ofFile = def.handle;
    }
    return ofFile;
}

std::uint32_t DxfCarriedObjectsWriter::imageDictionaryOf(std::uint32_t fileHandle, const std::wstring& fileName) const
{
    // The dictionary listing the IMAGEDEF read, else one listing any of
    // the file's.
    std::uint32_t ofFile = 0;
    for (std::size_t i = 0; i < kept_.objects.size(); ++i) {
        const std::vector<CarriedPair>& pairs = kept_.objects[i].pairs;
        if (!plan_.written[i] || pairs.front().value != L"DICTIONARY")
            continue;
        // A dictionary entry is a name (code 3) followed at once by a handle (350 or 360), so the
        // pairs are examined two at a time.
        for (std::size_t j = 1; j + 1 < pairs.size(); ++j) {
            if (pairs[j].code != 3 || (pairs[j + 1].code != 350 && pairs[j + 1].code != 360))
                continue;
            const std::uint32_t entry = dxfCarriedHex(pairs[j + 1].value);
            if (fileHandle && entry == fileHandle)
                return objectHandles_[i];
            // Any entry that leads to the same image file will do as second choice; the first one
            // met is kept while the search for the exact record goes on.
            const auto image = ctx_.drawing.imageHandles.find(static_cast<std::int32_t>(entry));
            if (!ofFile && image != ctx_.drawing.imageHandles.end() && image->second == fileName)
                ofFile = objectHandles_[i];
        }
    }
    return ofFile;
}

// Handles below the first free one and those of block records are spelled in upper case, the rest
// in lower case: 0x1AF becomes "1af", but "1AF" if it is a block record's.
DxfHandleText DxfCarriedObjectsWriter::reference(std::uint32_t handle) const
{
    bool upper = handle < dxfFirstFreeHandle;
    for (const DxfLayoutEntry& layout : ctx_.layouts)
        upper = upper || layout.recordHandle == handle;
    for (const DxfBlockEntry& block : ctx_.blocks)
        upper = upper || block.recordHandle == handle;
    return upper ? formatHandleUpper(handle) : formatHandleLower(handle);
}

// Notes the new handle of a record. Call it directly after the record and what follows it are
// written: the test for vertices compares with the handle counter, which must not have moved on.
void DxfCarriedObjectsWriter::written(std::uint32_t fileHandle, std::uint32_t handle, const Place* place)
{
    if (fileHandle == 0 || handle == 0)
        return;
    newHandles_[fileHandle] = handle;
    // A polyline's VERTEX records follow it under the next handles, its
    // SEQEND last: a vertex an object names keeps its place when the
    // polyline was written with as many.
    for (const auto& [vertex, at] : kept_.vertices)
        if (at.polyline == fileHandle && handle + at.count + 2 == ctx_.handleCounter)
            newHandles_[vertex] = handle + 1 + at.index;
    // A record without a place has no part in a draw order.
    if (!place)
        return;
    if (const auto table = sortTables_.find(*place); table != sortTables_.end())
        table->second.order.emplace_back(fileHandle, handle);
}

// Null tells the caller that entities of this place need not be reported, either because nothing
// follows entities or because the file gave no handles for it.
const CarriedFileObjects::BlockHandles* DxfCarriedObjectsWriter::placeHandles(const Place& place) const
{
    if (!tracksEntities_)
        return nullptr;
    if (const auto read = kept_.entityHandles.find(place); read != kept_.entityHandles.end())
        return &read->second;
    if (const auto copied = copiedHandles_.find(place); copied != copiedHandles_.end())
        return &copied->second;
    return nullptr;
}

// Closes what entityStarts opened for the same entity. A handle of 0 says that no record was
// written; the slot then becomes kPassed, so that a later reference gets 0 and does not set a
// handle aside for an entity that will not come.
void DxfCarriedObjectsWriter::entityWritten(const Place& place, const CarriedFileObjects::BlockHandles& handles,
                                            std::size_t index, std::uint32_t handle, std::uint32_t firstFollower)
{
    const std::uint32_t fileHandle = handles[index].second;
    if (writingSlot_ != kNoSlot)
        writtenEntities_[writingSlot_] = handle != 0 ? handle : kPassed;
    writingSlot_ = kNoSlot;
    if (fileHandle == 0 || handle == 0)
        return;
    // The followers are counted from their own first handle, because the polyline's may have been
    // set aside much earlier. With 4 vertices from 0x101 on, the counter must stand at 0x101 + 4 +
    // 1 = 0x106.
    for (const auto& [vertex, at] : kept_.vertices)
        if (at.polyline == fileHandle && firstFollower + at.count + 1 == ctx_.handleCounter)
            newHandles_[vertex] = firstFollower + at.index;
    if (const auto table = sortTables_.find(place); table != sortTables_.end())
        table->second.order.emplace_back(fileHandle, handle);
}

// Call this before an entity is written. It returns the handle that an earlier reference has set
// aside for the entity, which must then be used, or 0 if the entity is free to take a new one.
std::uint32_t DxfCarriedObjectsWriter::entityStarts(const CarriedFileObjects::BlockHandles& handles,
                                                    std::size_t index)
{
    const auto start = writtenEntitiesStart_.find(&handles);
    if (start == writtenEntitiesStart_.end())
        return 0;
    // While this slot is set, referencedHandle can tell a reference to the entity being written
    // from one to another entity.
    writingSlot_ = static_cast<std::uint32_t>(start->second + index);
    const std::uint32_t handle = writtenEntities_[writingSlot_];
    return handle != kPassed ? handle : 0;
}

// Like mapped, but for data written while entities are still to come: if the target will be
// written later, its handle is set aside now and given to it then. 0 means that the target will
// have no record.
std::uint32_t DxfCarriedObjectsWriter::referencedHandle(std::uint32_t fileHandle)
{
    if (const std::uint32_t handle = mapped(fileHandle))
        return handle;
    // Every entity has been written before the objects: none is to come.
    if ((ctx_.out.openSection & DxfSectionObjects) != 0)
        return 0;
    // What is not a followed entity may still be a carried record that waits to be written.
    const EntitySlot* entity = entitySlot(fileHandle);
    if (!entity || entity->slot == kNoSlot)
        return reserveCarriedRecord(fileHandle);
    // A record of its own sequence (an ATTRIB of the INSERT) names it.
    if (entity->slot == writingSlot_)
        return ctx_.lastEntityHandle;
    if (writtenEntities_[entity->slot] != 0)
        return 0; // passed without a record
    // Finds the last place that starts at or before the slot. With starts at 0 and 3, slot 4
    // belongs to the second place and is entity 4 - 3 = 1 of its list.
    const auto followed =
        std::upper_bound(followedPlaces_.begin(), followedPlaces_.end(), entity->slot,
                         [](std::size_t slot, const FollowedPlace& place) { return slot < place.start; });
    if (followed == followedPlaces_.begin())
        return 0;
    const FollowedPlace& at = *(followed - 1);
    const std::int32_t id = (*at.handles)[entity->slot - at.start].first;
    // The check comes before a handle is taken, as a handle set aside for an entity that is left
    // out would be pointed at by nothing but dangling references.
    if (!writesEntity(at.place, id))
        return 0;
    // A sheet's entity takes the handle its viewports reserve for it by id.
    std::uint32_t handle = 0;
    if (at.place.second == CarriedRecords::kSpaceItself && at.place.first != &ctx_.drawing.model)
        handle = ctx_.sheetEntityHandleOf(at.place.first, id);
    else
        handle = ctx_.takeHandle();
    // entityStarts hands this value out when the entity's turn comes.
    writtenEntities_[entity->slot] = handle;
    return handle;
}

// Sets a handle aside for a carried record that is named before it is written. The list of such
// records is sorted by file handle on first use, so a file without references of this kind does
// not pay for it.
std::uint32_t DxfCarriedObjectsWriter::reserveCarriedRecord(std::uint32_t fileHandle)
{
    if (fileHandle == 0)
        return 0;
    if (!carriedIndexed_) {
        carriedIndexed_ = true;
        for (const auto& [place, records] : ctx_.drawing.carried.places())
            for (const CarriedRecord& record : records)
                if (const std::uint32_t handle = dxfCarriedHandle(record.pairs))
                    carriedRecords_.push_back({handle, place, &record});
        std::sort(carriedRecords_.begin(), carriedRecords_.end(),
                  [](const CarriedAt& a, const CarriedAt& b) { return a.fileHandle < b.fileHandle; });
    }
    const auto found = std::lower_bound(carriedRecords_.begin(), carriedRecords_.end(), fileHandle,
                                        [](const CarriedAt& e, std::uint32_t v) { return e.fileHandle < v; });
    // The record must have a place that the save writes and pairs that can be written; otherwise
    // the reference would lead nowhere.
    if (found == carriedRecords_.end() || found->fileHandle != fileHandle || !writesPlace(found->place) ||
        !dxfCarriedRecordWritable(*found->record))
        return 0;
    // Not written yet, or mapped would have answered.
    const std::uint32_t handle = ctx_.takeHandle();
    // recordHandle takes the handle from here, while newHandles_ lets further references find it
    // through mapped.
    reservedRecords_[fileHandle] = handle;
    newHandles_[fileHandle] = handle;
    return handle;
}

// Gives a carried record the handle set aside for it, or a new one. The entry is removed, so that
// a second call for the same file handle cannot give the same handle to two records.
std::uint32_t DxfCarriedObjectsWriter::recordHandle(std::uint32_t fileHandle)
{
    const auto reserved = reservedRecords_.find(fileHandle);
    if (reserved == reservedRecords_.end())
        return ctx_.takeHandle();
    const std::uint32_t handle = reserved->second;
    reservedRecords_.erase(reserved);
    return handle;
}

// A block is written if it is in the block index, the model's own space in each save, and a
// sheet's space if it is among the layouts.
bool DxfCarriedObjectsWriter::writesPlace(const Place& place) const
{
    if (place.second != CarriedRecords::kSpaceItself)
        return ctx_.blockIndex.count(place) != 0;
    return place.first == &ctx_.drawing.model ||
           std::any_of(ctx_.layouts.begin(), ctx_.layouts.end(),
                       [&](const DxfLayoutEntry& layout) { return layout.space == place.first; });
}

bool DxfCarriedObjectsWriter::writesEntity(const Place& place, std::int32_t id)
{
    const mmObject* entity = nullptr;
    if (place.second == CarriedRecords::kSpaceItself) {
        // The bare pointer taken from this stays usable after the if, as the space still holds the
        // entity.
        const EntityPtr found = writesPlace(place) ? place.first->findEntityPtr(id) : nullptr;
        if (!found || found->erased) // a space's erased entities are left out
            return false;
        entity = found.get();
    } else {
        const auto block = ctx_.blockIndex.find(place);
        if (block == ctx_.blockIndex.end() || !ctx_.blocks[block->second].block)
            return false;
        // The table of a block's entities by id is made on the first question about that block and
        // reused, which spares a walk through the block for each reference.
        auto [byId, made] = blockEntities_.try_emplace(place);
        if (made)
            for (const EntityPtr& e : ctx_.blocks[block->second].block->entities)
                if (e)
                    byId->second.emplace(e->id, e.get());
        const auto found = byId->second.find(id);
        entity = found != byId->second.end() ? found->second : nullptr;
    }
    return entity && dxfEntityWritten(*entity);
}

// Returns null when the entity has no extended data. A place with data of its own is answered from
// that alone; copies of dimension blocks are looked up through the file handle of their original.
const std::vector<CarriedPair>* DxfCarriedObjectsWriter::extDataOf(const Place& place, std::int32_t id) const
{
    if (const auto found = kept_.entityExtData.find(place); found != kept_.entityExtData.end()) {
        const auto data = found->second.find(id);
        return data != found->second.end() ? &data->second : nullptr;
    }
    // A dimension block written as read: its copies carry the file's data.
    if (!copiedWithExtData_.count(place))
        return nullptr;
    // at cannot fail here: a place is marked in copiedWithExtData_ only after its list was made in
    // copiedHandles_.
    const CarriedFileObjects::BlockHandles& handles = copiedHandles_.at(place);
    const std::size_t copy = handles.indexOf(id);
    if (copy == handles.size())
        return nullptr;
    const auto data = kept_.dimensionBlockExtData.find(handles[copy].second);
    return data != kept_.dimensionBlockExtData.end() ? &data->second : nullptr;
}

const std::vector<CarriedPair>* DxfCarriedObjectsWriter::layerExtData(std::int32_t layerId) const
{
    const auto found = kept_.layerExtData.find(layerId);
    return found != kept_.layerExtData.end() ? &found->second : nullptr;
}

// Writes extended data with the handles in it translated. An application's name opens a stretch
// that lasts until the next name, and the whole stretch is dropped if the application has no APPID
// record; pairs before the first name are dropped as well.
bool DxfCarriedObjectsWriter::writeExtData(const std::vector<CarriedPair>& data, std::uint32_t selfFileHandle,
                                           std::uint32_t selfHandle)
{
    bool ok = true;
    bool registered = false;
    for (const CarriedPair& pair : data) {
        if (pair.code == 1001)
            registered = hasAppId(pair.value);
        // An application the APPID table lacks cannot be written.
        if (!registered || !dxfPairWritable(pair.code, pair.value))
            continue;
        if (pair.code == 1005) {
            const std::uint32_t fileHandle = dxfCarriedHex(pair.value);
            // A record that names itself gets its handle from the caller, because it may not be
            // noted anywhere yet.
            const std::uint32_t handle =
                fileHandle != 0 && fileHandle == selfFileHandle ? selfHandle : referencedHandle(fileHandle);
            // A target that is not written becomes 0 and the pair stays, so that the data keeps
            // its number of values and their order.
            ok &= dxfWriteText(&ctx_.out, 1005, handle != 0 ? reference(handle).view() : std::string_view("0"));
            // An entity of the file the save leaves out.
            if (handle == 0 && isFileEntity(fileHandle))
                ctx_.notWritten.add("extended data reference");
            continue;
        }
        ok &= dxfWriteText(&ctx_.out, pair.code, std::wstring_view(pair.value));
    }
    return ok;
}

bool DxfCarriedObjectsWriter::hasAppId(const std::wstring& name) const
{
    for (const CarriedObject& app : appIds_)
        for (const CarriedPair& pair : app.pairs)
            if (pair.code == 2 && namesEqual(pair.value, name))
                return true;
    return false;
}

// Tells whether an APPID record can be skipped because the caller has written one of that name. A
// record with an empty name or with none counts as written, so it is left out.
bool DxfCarriedObjectsWriter::appIdWritten(const CarriedObject& app, const std::vector<std::wstring>& written) const
{
    for (const CarriedPair& pair : app.pairs)
        if (pair.code == 2)
            return pair.value.empty() || std::any_of(written.begin(), written.end(), [&](const std::wstring& name) {
                       return namesEqual(name, pair.value);
                   });
    return true;
}

// Uses the same test as writeAppIds and must be given the same list of names to agree with it.
std::size_t DxfCarriedObjectsWriter::appIdCount(const std::vector<std::wstring>& written) const
{
    std::size_t count = 0;
    for (const CarriedObject& app : appIds_)
        count += appIdWritten(app, written) ? 0 : 1;
    return count;
}

// Tells whether the writer of a place has to look its entities up by id, either for their extended
// data or to report their handles.
bool DxfCarriedObjectsWriter::follows(const Place& place) const
{
    return kept_.entityExtData.count(place) != 0 || copiedWithExtData_.count(place) != 0 ||
           (tracksEntities_ && (kept_.entityHandles.count(place) != 0 || copiedHandles_.count(place) != 0));
}

const std::vector<CarriedPair>* DxfCarriedObjectsWriter::entryExtData(const char* table, const std::wstring& name) const
{
    // The handle found is certain to have data, as the constructor files a record under
    // withExtData_ just when entryExtData holds it; the at below relies on that. The block record
    // lookups that follow work the same way.
    const auto entry = withExtData_.byName.find({table, dxfFoldName(name)});
    return entry != withExtData_.byName.end() ? &kept_.entryExtData.at(entry->second) : nullptr;
}

const std::vector<CarriedPair>* DxfCarriedObjectsWriter::blockRecordExtData(const Place& place) const
{
    const auto record = withExtData_.byPlace.find(place);
    return record != withExtData_.byPlace.end() ? &kept_.entryExtData.at(record->second) : nullptr;
}

const std::vector<CarriedPair>* DxfCarriedObjectsWriter::blockRecordValues(const Place& place) const
{
    const auto record = withValues_.byPlace.find(place);
    return record != withValues_.byPlace.end() ? &kept_.blockRecordValues.at(record->second) : nullptr;
}

// Data can name an application and still be dropped for want of an APPID record, so both
// conditions are tested. Null data gives false.
bool DxfCarriedObjectsWriter::writesApplication(const std::vector<CarriedPair>* data,
                                                const std::wstring& application) const
{
    return data && hasAppId(application) && std::any_of(data->begin(), data->end(), [&](const CarriedPair& pair) {
               return pair.code == 1001 && namesEqual(pair.value, application);
           });
}

// The file's own dictionary comes before one made for the draw order. If the file's dictionary
// holds the draw order, both ways lead to the same handle, since the constructor mapped it to the
// draw order's dictionary.
std::uint32_t DxfCarriedObjectsWriter::blockRecordExtensionDictionary(const Place& place, std::uint32_t handle)
{
    if (const auto record = withDictionary_.byPlace.find(place); record != withDictionary_.byPlace.end())
        if (const std::uint32_t dictionary = extensionDictionaryFor(record->second, handle))
            return dictionary;
    const auto found = sortTables_.find(place);
    return found != sortTables_.end() ? found->second.dictionary : 0;
}

std::uint32_t DxfCarriedObjectsWriter::extensionDictionaryFor(std::uint32_t fileHandle, std::uint32_t handle)
{
    // A second record taking the same one would leave it two owners.
    if (dictionariesTaken_.count(fileHandle) || plan_.otherOwners.count(fileHandle))
        return 0;
    // Taken is noted after success alone, so a record whose dictionary was not found does not
    // block a later request.
    const std::uint32_t dictionary = ownedObjectFor(kept_.extensionDictionaries, fileHandle, handle);
    if (dictionary != 0)
        dictionariesTaken_.insert(fileHandle);
    return dictionary;
}

std::uint32_t DxfCarriedObjectsWriter::sunFor(std::uint32_t fileHandle, std::uint32_t handle)
{
    return ownedObjectFor(kept_.suns, fileHandle, handle);
}

// Hands over the sun of the first VPORT record found to have one, under the fixed handle of the
// active view.
std::uint32_t DxfCarriedObjectsWriter::activeViewSun()
{
    for (const auto& [fileHandle, sun] : kept_.suns)
        if (const auto record = kept_.tableRecords.find(fileHandle);
            record != kept_.tableRecords.end() && record->second.first == "VPORT")
            return sunFor(fileHandle, dxf_handle::ActiveVport);
    return 0;
}

// Returns the new handle of an object that a record of the file owns, and notes the record as its
// written owner. Call it only for a record that is really being written: writeObjects keeps the
// objects that hang from it on the strength of this note.
std::uint32_t DxfCarriedObjectsWriter::ownedObjectFor(const std::unordered_map<std::uint32_t, std::uint32_t>& owned,
                                                      std::uint32_t fileHandle, std::uint32_t handle)
{
    if (fileHandle == 0 || handle == 0)
        return 0;
    const auto object = owned.find(fileHandle);
    if (object == owned.end())
        return 0;
    // Reached without written means that the record is in the save but its object is not;
    // writeObjects then reports the object if it was damaged or lost.
    anchorsReached_.insert(fileHandle);
    const auto written = newHandles_.find(object->second);
    if (written == newHandles_.end())
        return 0;
    anchorsWritten_.insert(fileHandle);
    // The object's pointer back to its owner is translated through this entry.
    newHandles_[fileHandle] = handle;
    return written->second;
}

std::uint32_t DxfCarriedObjectsWriter::layerExtensionDictionary(std::int32_t layerId, std::uint32_t handle)
{
    const auto record = kept_.layerRecords.find(layerId);
    return record != kept_.layerRecords.end() ? extensionDictionaryFor(record->second, handle) : 0;
}

std::uint32_t DxfCarriedObjectsWriter::layerPlotStyle(std::int32_t layerId) const
{
    const auto style = kept_.layerPlotStyles.find(layerId);
    return style != kept_.layerPlotStyles.end() ? plotStyleHandle(style->second) : 0;
}

std::uint32_t DxfCarriedObjectsWriter::plotStyleDefault() const
{
    return plotStyleHandle(plan_.plotStyleDefault);
}

std::uint32_t DxfCarriedObjectsWriter::plotStyleHandle(std::uint32_t fileHandle) const
{
    // Only an entry of the plot style names is one; the rest is "Normal".
    const auto names = plan_.addedEntries.find(kDxfPlotStyleDictionary);
    if (fileHandle == 0 || names == plan_.addedEntries.end())
        return 0;
    for (const auto& [name, index] : names->second)
        if (kept_.objects[index].handle == fileHandle)
            return objectHandles_[index];
    return 0;
}

// A layout saved in the place of one of the template's has a dictionary from there, so the file's
// is not attached a second time.
std::uint32_t DxfCarriedObjectsWriter::layoutExtensionDictionary(std::uint32_t fileHandle, std::uint32_t handle)
{
    return layoutDictionaries_.count(fileHandle) ? 0 : extensionDictionaryFor(fileHandle, handle);
}

std::uint32_t DxfCarriedObjectsWriter::tableExtensionDictionary(const char* table, std::uint32_t handle)
{
    const auto head = kept_.tableHeads.find(table);
    return head != kept_.tableHeads.end() ? extensionDictionaryFor(head->second, handle) : 0;
}

std::uint32_t DxfCarriedObjectsWriter::entryExtensionDictionary(const char* table, const std::wstring& name,
                                                                std::uint32_t handle)
{
    const auto entry = withDictionary_.byName.find({table, dxfFoldName(name)});
    return entry != withDictionary_.byName.end() ? extensionDictionaryFor(entry->second, handle) : 0;
}

// Returns 0 if the model has no draw order. The handle is fixed by the constructor, so it can be
// listed before the table itself is written.
std::uint32_t DxfCarriedObjectsWriter::modelSortTable() const
{
    const auto found = sortTables_.find({&ctx_.drawing.model, CarriedRecords::kSpaceItself});
    return found != sortTables_.end() ? objectHandles_[found->second.index] : 0;
}

// Writes a carried table record with a new head (type, handle, extension dictionary, owner) and
// the file's values after it. A record that cannot be written is left out and still gives true, so
// that one broken entry does not fail the save.
bool DxfCarriedObjectsWriter::writeTableRecord(const CarriedObject& record, std::uint32_t handle,
                                               std::uint32_t table)
{
    if (!dxfCarriedPairsWritable(record.pairs))
        return true; // a broken entry is not written
    DxfPairSink p(ctx_.out);
    p.text(0, std::wstring_view(record.pairs.front().value));
    p.handleLower(5, handle);
    p.extensionDictionary(extensionDictionaryFor(record.handle, handle));
    p.handleUpper(330, table);
    bool inGroup = false;
    for (std::size_t i = 1; i < record.pairs.size(); ++i) {
        const CarriedPair& pair = record.pairs[i];
        if (pair.code == 102) {
            // A value that starts with "{" opens a group and another one closes it. Groups are
            // dropped whole, since the head already has the extension dictionary.
            inGroup = !pair.value.empty() && pair.value.front() == L'{';
            continue;
        }
        if (inGroup || pair.code == 5 || pair.code == 105 || pair.code == 330)
            continue;
        // Extended data ends a record, so everything from here on goes to writeExtData in one
        // piece.
        if (pair.code >= 1000) {
            std::vector<CarriedPair> rest(record.pairs.begin() + static_cast<std::ptrdiff_t>(i), record.pairs.end());
            return writeExtData(rest) && p.ok();
        }
        // A pointer without a target in the save is left out, not written as 0.
        if (dxfIsPointerCode(pair.code)) {
            if (const std::uint32_t target = mapped(dxfCarriedHex(pair.value)); target != 0)
                p.text(pair.code, reference(target).view());
            continue;
        }
        p.text(pair.code, std::wstring_view(pair.value));
    }
    return p.ok();
}

bool DxfCarriedObjectsWriter::writeViews()
{
    bool ok = true;
    // viewHandles_ was filled in the order of kept_.views, so one index serves both.
    for (std::size_t i = 0; i < kept_.views.size(); ++i)
        ok &= writeTableRecord(kept_.views[i], viewHandles_[i], dxf_handle::ViewTable);
    return ok;
}

bool DxfCarriedObjectsWriter::writeViewports()
{
    bool ok = true;
    // No handles were set aside for these in the constructor, so each takes one as it is written.
    for (const CarriedObject& viewport : kept_.viewports)
        ok &= writeTableRecord(viewport, ctx_.takeHandle(), dxf_handle::VportTable);
    return ok;
}

bool DxfCarriedObjectsWriter::writeUcs()
{
    bool ok = true;
    for (std::size_t i = 0; i < kept_.ucs.size(); ++i)
        ok &= writeTableRecord(kept_.ucs[i], ucsHandles_[i], dxf_handle::UcsTable);
    return ok;
}

bool DxfCarriedObjectsWriter::writeAppIds(std::uint32_t table, const std::vector<std::wstring>& written)
{
    bool ok = true;
    for (const CarriedObject& app : appIds_)
        if (!appIdWritten(app, written))
            ok &= writeTableRecord(app, ctx_.takeHandle(), table);
    return ok;
}

// Writes the file's record where the template's would stand and returns true, or returns false
// without writing so that the caller writes the template's own. With a head function the caller
// writes the start of the record and just the part from the first class marker on comes from the
// file.
bool DxfCarriedObjectsWriter::writeInPlaceOf(DxfPairSink& p, std::uint32_t templateHandle,
                                             const std::function<void(std::string_view)>& head)
{
    const auto replacement = plan_.replacements.find(templateHandle);
    if (replacement == plan_.replacements.end())
        return false;
    // Its own extension dictionary goes with it.
    DxfHandleText dictionary;
    if (const auto own = plan_.replacementDictionaries.find(templateHandle);
        own != plan_.replacementDictionaries.end()) {
        // The replaced record counts as a written owner from here on; writeObjects would otherwise
        // leave out its dictionary and what hangs from it.
        anchorsWritten_.insert(kept_.objects[replacement->second].handle);
        dictionary = reference(mapped(kept_.objects[own->second].handle));
    }
    if (head)
        head(dictionary.view());
    writeObject(p, replacement->second, static_cast<bool>(head));
    return true;
}

// Writes one carried object pair by pair and translates each handle with mapped. What happens to a
// handle without a target depends on the kind of object, as the cases below show.
bool DxfCarriedObjectsWriter::writeObject(DxfPairSink& p, std::size_t index, bool fromSubclass)
{
    const CarriedObject& object = kept_.objects[index];
    const std::wstring& kind = object.pairs.front().value;
    const bool group = kind == L"GROUP";
    const bool xrecord = kind == L"XRECORD";
    const bool dictionary = kind == L"DICTIONARY" || kind == L"ACDBDICTIONARYWDFLT";
    const std::uint32_t owner = mapped(dxfCarriedOwner(object.pairs));
    std::size_t start = 1;
    if (fromSubclass) {
        // Everything before the first class marker has been written by the caller's head,
        // including the owner.
        while (start < object.pairs.size() && object.pairs[start].code != 100)
            ++start;
    } else {
        p.text(0, std::wstring_view(kind));
        p.text(5, reference(objectHandles_[index]).view());
    }
    // The first 330 outside a group is the owner; later ones are ordinary pointers and go through
    // the general case.
    bool ownerWritten = fromSubclass;
    std::size_t lostReferences = 0;
    for (std::size_t i = start; i < object.pairs.size(); ++i) {
        const CarriedPair& pair = object.pairs[i];
        if (pair.code == 5)
            continue;
        // Extended data starts at its application's name: an XRECORD's own
        // data may use the codes from 1000 up as well.
        if (pair.code == 1001) {
            std::vector<CarriedPair> rest(object.pairs.begin() + static_cast<std::ptrdiff_t>(i), object.pairs.end());
            writeExtData(rest);
            break;
        }
        if (pair.code == 102 && (pair.value == L"{ACAD_REACTORS" || pair.value == L"{ACAD_XDICTIONARY")) {
            // Reactors and the extension dictionary that the file keeps.
            std::vector<std::pair<int, std::uint32_t>> inside;
            // Collects the targets that exist in the save up to the closing pair. If there are
            // none the whole group is dropped, as an empty pair of brackets says nothing.
            std::size_t j = i + 1;
            for (; j < object.pairs.size() && object.pairs[j].code != 102; ++j)
                if (const std::uint32_t target = mapped(dxfCarriedHex(object.pairs[j].value)); target != 0)
                    inside.emplace_back(object.pairs[j].code, target);
            if (!inside.empty()) {
                p.text(102, std::wstring_view(pair.value));
                for (const auto& [code, target] : inside)
                    p.text(code, reference(target).view());
                p.text(102, "}");
            }
            // j stands on the closing 102, and the loop's own step moves past it.
            i = j;
            continue;
        }
        if (pair.code == 330 && !ownerWritten) {
            ownerWritten = true;
            p.text(330, reference(owner).view());
            continue;
        }
        if (dictionary && pair.code == 3 && i + 1 < object.pairs.size() &&
            (object.pairs[i + 1].code == 350 || object.pairs[i + 1].code == 360)) {
            // An entry whose object the file does not keep leaves.
            const std::uint32_t target = mapped(dxfCarriedHex(object.pairs[i + 1].value));
            // Name and handle are written or dropped together; a name left alone would take the
            // next entry's handle. The step after this skips the handle in both cases.
            if (target != 0) {
                p.text(3, std::wstring_view(pair.value));
                p.text(object.pairs[i + 1].code, reference(target).view());
            }
            ++i;
            continue;
        }
        // A pointer that is null in the file is no lost reference and is written as it is further
        // down.
        if (dxfIsPointerCode(pair.code) && !nullHandle(pair.value)) {
            const std::uint32_t target = mapped(dxfCarriedHex(pair.value));
            if (target != 0)
                p.text(pair.code, reference(target).view());
            else if (xrecord) // its data is read by position
                p.text(pair.code, "0");
            else if (!group) // an erased member leaves its group
                ++lostReferences;
            continue;
        }
        p.text(pair.code, std::wstring_view(pair.value));
    }
    if (lostReferences > 0)
        ctx_.notWritten.add(utf8FromWide(kind) + " reference", lostReferences);
    return p.ok();
}

// Writes the draw order of one place, with the dictionary that holds it in front. A place without
// a block record in the save gets nothing.
bool DxfCarriedObjectsWriter::writeSortTable(DxfPairSink& p, const Place& place, const SortTable& table)
{
    std::uint32_t record = 0;
    if (place.first == &ctx_.drawing.model && place.second == CarriedRecords::kSpaceItself) {
        record = dxf_handle::ModelSpaceRecord;
    } else if (place.second == CarriedRecords::kSpaceItself) {
        for (const DxfLayoutEntry& layout : ctx_.layouts)
            if (layout.space == place.first)
                record = layout.recordHandle;
    } else if (const auto block = ctx_.blockIndex.find(place); block != ctx_.blockIndex.end()) {
        record = ctx_.blocks[block->second].recordHandle;
    }
    if (record == 0)
        return true;
    // A table without a dictionary of its own is the model's, which the template's dictionary
    // lists.
    const std::uint32_t dictionary = table.dictionary != 0 ? table.dictionary : dxf_handle::ModelSpaceDictionary;
    const std::uint32_t handle = objectHandles_[table.index];
    if (table.fileDictionary != SortTable::kNone) {
        writeObject(p, table.fileDictionary);
    } else if (table.dictionary != 0) {
        p.text(0, "DICTIONARY");
        p.handleLower(5, table.dictionary);
        p.text(330, reference(record).view());
        p.text(100, "AcDbDictionary");
        p.integer(280, 1);
        p.integer(281, 1);
        p.text(3, "ACAD_SORTENTS");
        p.handleLower(360, handle);
    }
    // The order as read: each entity's sort key, its own handle where the
    // table gives none; the save's entities take, in that order, the new
    // handles in ascending order as keys.
    std::unordered_map<std::uint32_t, std::uint32_t> keys;
    const std::vector<CarriedPair>& pairs = kept_.objects[table.index].pairs;
    // An entity (331) and its sort key (5) stand next to each other; testing for both keeps the
    // record's own handle, also a 5, out of the map.
    for (std::size_t i = 0; i + 1 < pairs.size(); ++i)
        if (pairs[i].code == 331 && pairs[i + 1].code == 5)
            keys[dxfCarriedHex(pairs[i].value)] = dxfCarriedHex(pairs[i + 1].value);
    const auto& order = table.order;
    std::vector<std::size_t> drawn(order.size());
    std::iota(drawn.begin(), drawn.end(), std::size_t{0});
    const auto keyOf = [&](std::size_t i) {
        const auto found = keys.find(order[i].first);
        return found != keys.end() ? found->second : order[i].first;
    };
    // Say A, B, C have file handles 20, 21, 22 and now 50, 51, 52, and the keys read are 21, 22,
    // 20. The order by key is C, A, B, so C gets key 50, A 51 and B 52. A stable sort leaves
    // entities with equal keys in the order in which they were written.
    std::stable_sort(drawn.begin(), drawn.end(), [&](std::size_t a, std::size_t b) { return keyOf(a) < keyOf(b); });
    std::vector<std::uint32_t> handles;
    handles.reserve(order.size());
    for (const auto& entry : order)
        handles.push_back(entry.second);
    std::sort(handles.begin(), handles.end());
    p.text(0, "SORTENTSTABLE");
    p.handleLower(5, handle);
    p.text(330, reference(dictionary).view());
    p.text(100, "AcDbSortentsTable");
    p.text(330, reference(record).view());
    for (std::size_t j = 0; j < drawn.size(); ++j) {
        const std::uint32_t own = order[drawn[j]].second;
        // An entity without an entry sorts by its own handle, so one whose key equals its handle
        // needs none.
        if (handles[j] == own)
            continue;
        p.handleLower(331, own);
        p.handleLower(5, handles[j]);
    }
    return p.ok();
}

// Call this after the tables and entities, whose writing fills anchorsWritten_ and the handles. It
// first reports what was damaged or lost, then takes back the handles of objects that stay out,
// then writes the objects and at the end the draw orders.
bool DxfCarriedObjectsWriter::writeObjects(DxfPairSink& p)
{
    // The dictionaries of records the save left out (erased entities ...)
    // go with them, and nothing may point at what they held.
    const auto kept = [&](std::size_t i) {
        return plan_.written[i] && (plan_.anchors[i] == 0 || anchorsWritten_.count(plan_.anchors[i]) != 0);
    };
    // What could not be written is named where its record was written.
    const auto name = [&](const std::vector<std::size_t>& objects, const char* why) {
        for (const std::size_t i : objects)
            if (plan_.anchors[i] == 0 || anchorsWritten_.count(plan_.anchors[i]) != 0 ||
                anchorsReached_.count(plan_.anchors[i]) != 0)
                ctx_.notWritten.add(utf8FromWide(kept_.objects[i].pairs.front().value) + why);
    };
    name(plan_.damaged, " (damaged)");
    name(plan_.lostWithDamaged, "");
    // This must be finished before the first object is written: mapped then gives 0 for the
    // objects left out, and entries and pointers to them are dropped or cleared.
    for (std::size_t i = 0; i < kept_.objects.size(); ++i)
        if (plan_.written[i] && !kept(i) && kept_.objects[i].handle != 0)
            newHandles_.erase(kept_.objects[i].handle);
    // These dictionaries are written by writeSortTable and would appear twice if the loop below
    // took them. Tables without a dictionary of the file add kNone, which stands for no object.
    std::unordered_set<std::size_t> withDrawOrder;
    for (const auto& [place, table] : sortTables_)
        withDrawOrder.insert(table.fileDictionary);
    for (std::size_t i = 0; i < kept_.objects.size(); ++i)
        if (kept(i) && !withDrawOrder.count(i))
            writeObject(p, i);
    // By now the order lists are complete, since each entity has been reported through written or
    // entityWritten.
    for (const Place& place : sortOrder_)
        writeSortTable(p, place, sortTables_.at(place));
    return p.ok();
}
