#pragma once

#include "carried_records.h"
#include "dxf_writer.h"

#include <cstdint>
#include <set>
#include <vector>

class mmBlockRef;

// Writes one place's entities (a space or a block) with the records carried
// in it: each record after the entity it followed when read, those read
// before any entity first, those whose entity is gone at the end (an INSERT
// writes its own ATTRIBs: writeDxfInsert). Every reference is made valid in
// the file written: a new handle, the place's owner (the INSERT's handle for
// attributes), the layer and linetype
// as the tables name them, a text or dimension style the file holds, no
// reactors or extension dictionaries, extended data of the drawing's own
// application only. A place without carried records costs one test per
// entity.
class DxfCarriedWriter {
public:
    DxfCarriedWriter(DxfWriteContext& context, const EntitySpace* space, std::int32_t blockId);

    // The records read before the place's first entity.
    bool begin();
    // Writes the entity when write is set, then the records that followed
    // it. True when every pair was written.
    bool entity(const mmObject* entity, bool write);
    // The records whose entity is gone.
    bool end();

private:
    DxfWriteContext& ctx_;
    CarriedFileObjects::Place place_;
    const std::vector<CarriedRecord>* records_ = nullptr;
    std::vector<bool> written_;
    // The place's entities carry extended data or handles the file's
    // objects refer to.
    bool follows_ = false;
    const std::vector<CarriedPair>* pendingExtData_ = nullptr;
    std::uint32_t pendingFileHandle_ = 0; // of the entity the data ends
    // The place's entity handles the save follows (null: none) and where
    // the next entity's is looked for first.
    const CarriedFileObjects::BlockHandles* handles_ = nullptr;
    std::size_t nextHandle_ = 0;
    static constexpr std::size_t kNoHandle = static_cast<std::size_t>(-1);
    // The position of the entity's file handle in handles_; kNoHandle for
    // one without.
    std::size_t handleIndex(std::int32_t id);

    bool writeEntity(const mmObject& entity);
    bool writeRecord(const CarriedRecord& record);
    bool writeFollowers(std::int32_t id);
    static void writePendingExtData(void* self);
};

// Whether every pair of the record can be written as it is: a file that
// holds it loads again. One that cannot is left out and named.
bool dxfCarriedRecordWritable(const CarriedRecord& record);

// Writes one carried record owned by owner; false when a pair failed.
// Without fileRecord it is a copy: what the file hung on its handle
// (extension dictionary, extended data naming it) stays the original's.
bool writeDxfCarriedRecord(DxfWriteContext& context, const CarriedRecord& record, std::uint32_t owner,
                           bool fileRecord = true);

// Writes the ATTRIBs of the reference, now written under handle. Only a
// reference read from the file, in the place it was read, keeps what hangs on
// their handles: a copy (COPY, ARRAY, MIRROR, an exploded block's) has an id
// the file never gave there.
bool writeDxfAttributes(DxfWriteContext& context, const mmBlockRef& reference, std::uint32_t handle);

// The linetype indexes the carried records name, for the LTYPE table.
void noteCarriedLineTypes(const CarriedRecords& carried, std::set<int>& used);
