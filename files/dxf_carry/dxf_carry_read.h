#pragma once

#include "carried_records.h"
#include "import_skips.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class DrawingData;
class DxfSavedPointers;
class mmBlock;
class mmBlockRef;
struct DxfFileContext;
struct EntitySpace;
struct LayoutSpace;

// Keeps, while one file is read, the entity records the drawing does not
// build (SOLID, LEADER, ATTDEF ...) in drawing.carried, each in its place
// after the entity it followed, so that a save writes them back; an
// INSERT's ATTRIBs with their SEQEND go into the reference itself. A record whose references a save cannot make
// valid (an object of the file the save does not write, a shape file, a
// dimension block) is passed over and counted in notRead, as is an ATTRIB
// without its INSERT.
class DxfCarryReader {
public:
    explicit DxfCarryReader(DrawingData& drawing) : drawing_(drawing) {}

    struct Place {
        const EntitySpace* space = nullptr;
        std::int32_t blockId = CarriedRecords::kSpaceItself;
        std::int32_t* lastId = nullptr;
    };
    // Where the entities of one buildEntityFromDxf call go, and how far.
    struct Target {
        mmBlock* block = nullptr;
        LayoutSpace* layout = nullptr;
        bool layoutBlock = false;
        std::int32_t lastModelId = -1;
        std::int32_t lastLayoutId = -1;
        std::int32_t lastBlockId = -1;
        // The INSERT the next ATTRIBs belong to.
        mmBlockRef* attributeOwner = nullptr;
        bool afterAttribute = false; // the last record taken was an ATTRIB
    };

    // Where the following entities go, as buildEntityFromDxf's target says;
    // returns the target before, for leave (a block read while another one
    // is read, for an INSERT of it, comes back to the other).
    Target enter(mmBlock* block, LayoutSpace* layout, bool layoutBlock);
    void leave(const Target& before) { target_ = before; }
    // An entity was added to the layout, else to model space or the block;
    // the ATTRIBs after an INSERT (insert) go into it.
    void added(std::int32_t id, bool toLayout, mmBlockRef* insert);
    // The next entity record starts: ATTRIBs after it belong to no INSERT
    // unless added says so.
    void recordStarts() { target_.attributeOwner = nullptr; }
    // A record of a kind the drawing builds built nothing (an INSERT of a
    // block the file lacks, a hatch whose edges do not chain ...): counted
    // in notRead. Viewports are left out: the sheet's own one is kept.
    void notBuilt(std::int16_t kind);
    // Keeps a record the entity reader does not build (the sheet's own
    // viewport) in its place, after the last entity added.
    void keep(CarriedRecord record, bool toLayout);

    // On a record's group-0 pair: true when the record was taken (kept or
    // counted), with the next record's group-0 pair current; false leaves
    // the record to the entity reader.
    bool take(DxfFileContext& context);

    // After the read: the kept records' own material, visual or plot style
    // naming an object a save does not write is counted in notRead ("LEADER
    // plot style").
    void namePointersNotKept(const DxfSavedPointers& saved);

    SkippedKinds notRead;
    // Records read that a save does not write back (REPEAT, ENDREP): named
    // by the question before a save.
    SkippedKinds notKept;
    // The file is opened (not imported): what its tables and objects hold
    // beyond the drawing is kept for the save (dxf_carry_objects_read.h).
    bool keepsFileObjects = false;

private:
    DrawingData& drawing_;
    Target target_;
    std::wstring lastLayerName_;
    std::int32_t lastLayerId_ = 0;
    bool haveLayer_ = false;

    // The own pointers of the records kept (dxfOwnPointer), for
    // namePointersNotKept.
    struct Pointer {
        std::string kind;
        int code = 0;
        std::uint32_t handle = 0;
    };
    std::vector<Pointer> pointers_;
    // Notes the record's own pointers; without the file's objects, which
    // another drawing's may stand in for, drops and names them.
    void takePointers(const std::string& kind, std::vector<CarriedPair>& pairs);
    // An ATTRIB's pointers other than its owner and its own pointers name
    // what a save cannot give it: dropped and named.
    void dropOtherPointers(const std::string& kind, std::vector<CarriedPair>& pairs);
    // An import keeps none of its file's objects, and the drawing's own file
    // may use the same handles: the record drops its file handle, and the
    // handles of its extended data, named, become null ones.
    void forgetImportedHandles(const std::string& kind, CarriedRecord& record);

    Place placeOf(bool paperSpace);
    std::int32_t layerIdOf(const std::wstring& name);
    std::int32_t lineTypeOf(const std::wstring& name) const;
};

// The entity reader's hook: hands the record at the context's group-0 pair
// to the context's carry reader, if it has one (see DxfCarryReader::take).
bool dxfCarryRecord(DxfFileContext& context);

// True for the group codes that hold a handle of another record.
bool dxfIsPointerCode(int code);

// A handle of no record: empty or zeros (spaces allowed).
inline bool nullHandle(const std::wstring& value)
{
    return value.empty() || value.find_first_not_of(L" 0") == std::wstring::npos;
}
