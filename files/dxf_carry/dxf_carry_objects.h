#pragma once

#include "carried_records.h"
#include "dxf_carry_objects_plan.h"
#include "dxf_pairs.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

struct DxfWriteContext;
class DxfPairSink;

// The carried tables and objects of one save: new handles for all of them,
// the file handles of what the save writes mapped to the new ones, and the
// writing of the records themselves.
class DxfCarriedObjectsWriter {
public:
    explicit DxfCarriedObjectsWriter(DxfWriteContext& context);

    // A record of the file (table entry, carried record ...) was written
    // under a new handle; records of a place with a draw-order table are
    // noted in their order.
    void written(std::uint32_t fileHandle, std::uint32_t handle, const CarriedFileObjects::Place* place);
    // (id, file handle) by id of the entities of the place whose handles
    // the save follows (read, or copied into a dimension block); null when
    // it follows none there.
    const CarriedFileObjects::BlockHandles* placeHandles(const CarriedFileObjects::Place& place) const;
    // The entity at index of its place's handles, started with
    // entityStarts, was written under handle (0: it wrote no record), which
    // is what a reference to it becomes; noted like written's. Its
    // sequence's records (VERTEX ...) took the handles from firstFollower on.
    void entityWritten(const CarriedFileObjects::Place& place, const CarriedFileObjects::BlockHandles& handles,
                       std::size_t index, std::uint32_t handle, std::uint32_t firstFollower);
    // The entity at index of the place's handles is being written (until
    // entityWritten): the handle a reference written before it reserved,
    // which its record takes; 0 when none did.
    std::uint32_t entityStarts(const CarriedFileObjects::BlockHandles& handles, std::size_t index);
    // The handle a reference in extended data to the file's record with
    // fileHandle is written with: the one the save gave it, else, for an
    // entity of the file the save writes later, a handle reserved now that
    // the entity's record takes; 0 when the save writes no such record.
    std::uint32_t referencedHandle(std::uint32_t fileHandle);
    // The handle the file's carried record with fileHandle is written
    // under: the one a reference written before it reserved, else a new one.
    std::uint32_t recordHandle(std::uint32_t fileHandle);
    DxfHandleText referenceText(std::uint32_t fileHandle)
    {
        const std::uint32_t handle = referencedHandle(fileHandle);
        return handle != 0 ? reference(handle) : DxfHandleText();
    }
    // The extended data of other applications the entity was read with;
    // null when none.
    const std::vector<CarriedPair>* extDataOf(const CarriedFileObjects::Place& place, std::int32_t id) const;
    // Writes extended data of the record with selfFileHandle, now written
    // under selfHandle, references made this file's (referencedHandle). A
    // reference to what the save lacks is kept in place as a null handle:
    // applications read their data by position.
    bool writeExtData(const std::vector<CarriedPair>& data, std::uint32_t selfFileHandle = 0,
                      std::uint32_t selfHandle = 0);

    // The extension dictionary the block record of the place, now written
    // under handle, takes: the file's, else one for its draw-order table;
    // 0 when none.
    std::uint32_t blockRecordExtensionDictionary(const CarriedFileObjects::Place& place, std::uint32_t handle);
    // The new handle of the extension dictionary the file gave the record
    // with fileHandle, now written under handle; 0 when it had none. What
    // the dictionary holds is written with the objects only after this.
    std::uint32_t extensionDictionaryFor(std::uint32_t fileHandle, std::uint32_t handle);
    // The new handle of the sun of the viewport with fileHandle, now
    // written under handle; 0 when it named none. The *Active VPORT's by
    // activeViewSun.
    std::uint32_t sunFor(std::uint32_t fileHandle, std::uint32_t handle);
    std::uint32_t activeViewSun();
    // The same for a layer by id, for the head of a table by its name
    // ("VPORT") and for an entry of a table by the name the file gave it
    // (ignoring case). A dictionary goes to the first record that asks.
    std::uint32_t layerExtensionDictionary(std::int32_t layerId, std::uint32_t handle);
    std::uint32_t tableExtensionDictionary(const char* table, std::uint32_t handle);
    // The same for a layout by the file handle of its LAYOUT: 0 for one
    // saved as a layout of the template, whose dictionary takes the entries.
    std::uint32_t layoutExtensionDictionary(std::uint32_t fileHandle, std::uint32_t handle);
    std::uint32_t entryExtensionDictionary(const char* table, const std::wstring& name, std::uint32_t handle);

    // The table entries of the file kept as read.
    bool writeViews();
    bool writeUcs();
    // The applications of the file other than those named in written.
    bool writeAppIds(std::uint32_t table, const std::vector<std::wstring>& written);
    bool writeViewports();
    std::size_t viewCount() const { return kept_.views.size(); }
    std::size_t viewportCount() const { return kept_.viewports.size(); }
    std::size_t ucsCount() const { return kept_.ucs.size(); }
    // Whether the file's APPID table held the application, or its data
    // named it unregistered (the save registers it).
    bool hasAppId(const std::wstring& name) const;
    std::size_t appIdCount(const std::vector<std::wstring>& written) const;

    // Whether the place's entities carry extended data or handles the
    // file's objects refer to.
    bool follows(const CarriedFileObjects::Place& place) const;

    // The plot style name the layer was read with, under its new handle;
    // 0 for "Normal" and for what is no plot style name.
    std::uint32_t layerPlotStyle(std::int32_t layerId) const;
    // The same for the default of the plot style names.
    std::uint32_t plotStyleDefault() const;

    // The layer's extended data of other applications; null when none.
    const std::vector<CarriedPair>* layerExtData(std::int32_t layerId) const;
    // The same of the table entry the file gave that name (ignoring case),
    // and of the block record of the place.
    const std::vector<CarriedPair>* entryExtData(const char* table, const std::wstring& name) const;
    const std::vector<CarriedPair>* blockRecordExtData(const CarriedFileObjects::Place& place) const;
    // The insert units and scaling flags the file gave the place's block
    // record; null when it gave none.
    const std::vector<CarriedPair>* blockRecordValues(const CarriedFileObjects::Place& place) const;
    // Whether writeExtData writes the application's data (ignoring case)
    // of data: a record that writes its own then leaves it to the file's.
    bool writesApplication(const std::vector<CarriedPair>* data, const std::wstring& application) const;

    const DxfObjectsPlan& plan() const { return plan_; }
    // The handle the save gives the file's record with fileHandle, as a
    // reference to it is written; empty when it writes none.
    DxfHandleText savedReference(std::uint32_t fileHandle) const
    {
        const std::uint32_t handle = mapped(fileHandle);
        return handle != 0 ? reference(handle) : DxfHandleText();
    }
    // The new handle of object index.
    std::uint32_t objectHandle(std::size_t index) const { return objectHandles_[index]; }
    // The objects of the file written back, and the draw-order tables.
    bool writeObjects(DxfPairSink& pairs);
    // Writes the file's record that takes the place of the template's
    // object with the handle, under that handle; false when the file gave
    // none (or a damaged one, named): the template's is written. With a
    // head, that writes the template's start (handle, reactors, owner)
    // before the file's subclasses, with the reference to the extension
    // dictionary the file gave the record ("" when none).
    bool writeInPlaceOf(DxfPairSink& pairs, std::uint32_t templateHandle,
                        const std::function<void(std::string_view extensionDictionary)>& head = {});
    // The handle of the template's model-space dictionary entry for the
    // draw order, or 0.
    std::uint32_t modelSortTable() const;
    // The new handle of the file's dictionary that lists the IMAGEDEF read
    // under fileHandle (else an image definition of the file name); 0 when
    // none does.
    std::uint32_t imageDictionaryOf(std::uint32_t fileHandle, const std::wstring& fileName) const;

private:
    DxfWriteContext& ctx_;
    const CarriedFileObjects& kept_;
    // The file's applications, then those its extended data names without
    // an APPID entry: the save registers them rather than drop their data.
    std::vector<CarriedObject> appIds_;
    void registerUnlistedApplications();
    // The file's layouts whose entries join a dictionary of the template.
    std::map<std::uint32_t, std::uint32_t> layoutDictionaries_;
    DxfObjectsPlan plan_;
    std::vector<std::uint32_t> objectHandles_;
    std::unordered_map<std::uint32_t, std::uint32_t> newHandles_;
    std::vector<std::uint32_t> viewHandles_, ucsHandles_;
    // Draw-order tables by place: the table index, its dictionary's handle
    // (0 for model space, whose dictionary is the template's) and the
    // (file handle, new handle) of the place's entities in written order.
    struct SortTable {
        std::size_t index = 0;
        std::uint32_t dictionary = 0;
        // The object index of the record's own dictionary, written with
        // the table; kNone when the table's is made.
        static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::size_t fileDictionary = kNone;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
    };
    std::map<CarriedFileObjects::Place, SortTable> sortTables_;
    // File handles of the records whose extension dictionary or sun was
    // written, and of those whose dictionary was.
    std::unordered_set<std::uint32_t> anchorsWritten_, dictionariesTaken_;
    // File handles of the records written that asked for their extension
    // dictionary or sun, written or not.
    std::unordered_set<std::uint32_t> anchorsReached_;
    // File handles of the table entries the file gave an extension
    // dictionary, or other applications' data: block records by place, all
    // by table and folded name.
    struct EntryHandles {
        std::map<CarriedFileObjects::Place, std::uint32_t> byPlace;
        std::map<std::pair<std::string, std::wstring>, std::uint32_t> byName;
    };
    EntryHandles withDictionary_, withExtData_, withValues_;
    std::vector<CarriedFileObjects::Place> sortOrder_; // the file's order
    bool tracksEntities_ = false;
    // Per place of a dimension block written as read, (id, file handle) of
    // the entities that copy the file's, by id.
    std::map<CarriedFileObjects::Place, CarriedFileObjects::BlockHandles> copiedHandles_;
    // Those of them with a copy whose file entity had extended data.
    std::set<CarriedFileObjects::Place> copiedWithExtData_;

    void noteCopiedDimensionBlocks();
    std::uint32_t mapped(std::uint32_t fileHandle) const;
    std::uint32_t ownedObjectFor(const std::unordered_map<std::uint32_t, std::uint32_t>& owned,
                                 std::uint32_t fileHandle, std::uint32_t handle);
    // A handle as its record is written: the template's and block records'
    // in upper case, the others in lower case (readers match them exactly).
    DxfHandleText reference(std::uint32_t handle) const;
    // The handle each followed entity was written under or reserved for
    // (0 until then, kPassed once passed without a record), the places'
    // handles one after another, and where each place's start: a million
    // entities cost a slot each, not a map node.
    std::vector<std::uint32_t> writtenEntities_;
    static constexpr std::uint32_t kPassed = static_cast<std::uint32_t>(-1);
    std::map<const CarriedFileObjects::BlockHandles*, std::size_t> writtenEntitiesStart_;
    // The slot of the entity being written; kNoSlot between entities.
    std::uint32_t writingSlot_ = static_cast<std::uint32_t>(-1);
    // The followed places by their first slot, to find a slot's entity.
    struct FollowedPlace {
        std::size_t start = 0;
        CarriedFileObjects::Place place;
        const CarriedFileObjects::BlockHandles* handles = nullptr;
    };
    std::vector<FollowedPlace> followedPlaces_;
    // The entities of the blocks written, by id, made as a reservation asks.
    std::map<CarriedFileObjects::Place, std::unordered_map<std::int32_t, const mmObject*>> blockEntities_;
    // Whether the save writes a record for the entity with the id in the
    // place, after the entities it has written so far.
    bool writesEntity(const CarriedFileObjects::Place& place, std::int32_t id);
    // Whether the place's entities are written: model space, a layout, a
    // block of the save.
    bool writesPlace(const CarriedFileObjects::Place& place) const;
    // The carried records of the places by file handle, made as a
    // reservation asks; whether one is written yet shows in newHandles_.
    struct CarriedAt {
        std::uint32_t fileHandle = 0;
        CarriedFileObjects::Place place;
        const CarriedRecord* record = nullptr;
    };
    std::vector<CarriedAt> carriedRecords_;
    bool carriedIndexed_ = false;
    // A handle reserved now for the file's carried record, written later;
    // 0 when the save writes none.
    std::uint32_t reserveCarriedRecord(std::uint32_t fileHandle);
    std::unordered_map<std::uint32_t, std::uint32_t> reservedRecords_;
    // The entities by file handle, with their slot above (kNoSlot for one
    // not followed) and whether the file held them in a space or block (not
    // a dimension's block); made on the first reference nothing else
    // answers.
    static constexpr std::uint32_t kNoSlot = static_cast<std::uint32_t>(-1);
    struct EntitySlot {
        std::uint32_t fileHandle = 0;
        std::uint32_t slot = kNoSlot;
        bool read = false;
    };
    mutable std::vector<EntitySlot> entitySlots_;
    mutable bool slotsMade_ = false;
    const EntitySlot* entitySlot(std::uint32_t fileHandle) const;
    // Whether the file held an entity under the handle.
    bool isFileEntity(std::uint32_t fileHandle) const;
    // The handle the save gave the image definition the file wrote under
    // fileHandle; 0 when no image of the save uses it.
    std::uint32_t imageDefinitionHandle(std::uint32_t fileHandle) const;
    std::uint32_t recordHandleNamed(const std::wstring& name) const;
    // The new handle of the file's plot style name with fileHandle; 0 for
    // "Normal" and for what is none.
    std::uint32_t plotStyleHandle(std::uint32_t fileHandle) const;
    bool appIdWritten(const CarriedObject& app, const std::vector<std::wstring>& written) const;
    bool placeOfRecord(std::uint32_t fileHandle, CarriedFileObjects::Place& place) const;
    bool writeTableRecord(const CarriedObject& record, std::uint32_t handle, std::uint32_t table);
    // fromSubclass: from the first subclass marker on, after a head the
    // caller wrote.
    bool writeObject(DxfPairSink& pairs, std::size_t index, bool fromSubclass = false);
    bool writeSortTable(DxfPairSink& pairs, const CarriedFileObjects::Place& place, const SortTable& table);
};
