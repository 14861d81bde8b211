/*
 * Keeps entity records that the drawing does not build: reads one as raw pairs, decides whether
 * its references can be written again, and stores it with the id of the entity it follows. One
 * Target at a time, set by enter, says which block, layout or model is being filled and holds the
 * last entity id of each. added must be called for built entities, since it moves those ids on and
 * names the block reference that following ATTRIB and SEQEND records belong to. Pointers with a
 * meaning on saving are noted while keepsFileObjects is set and judged by namePointersNotKept;
 * without it they are erased at once.
 */
#include "dxf_carry_read.h"

#include "dxf_parts_not_read.h"

#include "block.h"
#include "block_ref.h"
#include "block_ref_attributes.h"
#include "carried_record_copy.h"
#include "drawing_data.h"
#include "dxf_carry_objects.h"
#include "dxf_carry_objects_read.h"
#include "dxf_pairs.h"
#include "dxf_record_common.h"
#include "dxf_saved_pointers.h"
#include "layer.h"
#include "linetype_table.h"
#include "name_case.h"
#include "utf8_text.h"

#include <array>

namespace {

// Entity names the drawing builds itself.
constexpr std::array<std::string_view, 18> kBuilt = {
    "LINE",     "POINT",  "CIRCLE", "ELLIPSE",  "TEXT",      "MTEXT",  "ARC",   "SOLID", "TRACE",
    "INSERT",   "POLYLINE", "LWPOLYLINE", "SPLINE", "HATCH", "VIEWPORT", "DIMENSION", "3DFACE", "IMAGE"};

// An exact match, case included. A name found here makes take return false with the record still
// unread.
bool built(std::string_view name)
{
    for (std::string_view known : kBuilt)
        if (known == name)
            return true;
    return false;
}

// Records of the oldest files that are no entities: they repeat the
// entities between them, which the drawing holds once.
bool repeatGroupRecord(std::string_view name)
{
    return name == "REPEAT" || name == "ENDREP";
}

// Markers that end a run of entities, or no name at all: take leaves them current for its caller.
bool endsCarriedEntities(std::string_view name)
{
    return name.empty() || name == "ENDBLK" || name == "ENDSEC" || name == "EOF" || name == "SECTION" ||
           name == "BLOCK";
}

// Whether a save can write the record with every reference valid: the
// handles it names must be ones the save can drop or give a meaning to.
bool keepable(std::string_view kind, const std::vector<CarriedPair>& pairs)
{
    // A shape names a shape file's style; these dimensions name a block made
    // again on saving.
    if (kind == "SHAPE" || kind == "ARC_DIMENSION" || kind == "LARGE_RADIAL_DIMENSION")
        return false;
    bool inGroup = false;
    std::wstring mlineStyle;
    for (const CarriedPair& pair : pairs) {
        if (pair.code >= 1000)
            break; // extended data: the save keeps only its own application's
        // A 102 with a value other than the closing brace opens a group, and pairs up to the brace
        // are not judged.
        if (pair.code == 102) {
            inGroup = pair.value != L"}";
            continue;
        }
        if (inGroup)
            continue; // reactors and dictionaries are not written back
        // The style's name (2) has to come before its handle (340), because the test below
        // compares the name read so far.
        if (kind == "MLINE" && pair.code == 2)
            mlineStyle = pair.value;
        // The owner (330) does not count as a reference here, and a null handle points at nothing.
        if (!dxfIsPointerCode(pair.code) || pair.code == 330 || nullHandle(pair.value))
            continue;
        if (pair.code == 347 || pair.code == 348 || pair.code == 390)
            continue; // material, visual and plot style fall back to their defaults
        if (kind == "LEADER" && pair.code == 340)
            continue; // the annotation link is dropped, the leader stays
        if (kind == "MLINE" && pair.code == 340 && namesEqual(mlineStyle, L"Standard"))
            continue; // the file's own "Standard" multiline style
        // One reference left over refuses the whole record: a 340 with 1F passes in a LEADER but
        // not in a kind without an exception above.
        return false;
    }
    return true;
}

// A LEADER's vertex count (76) is made the number of vertices it holds;
// false for one of fewer than two, which is no leader.
bool countLeaderVertices(std::vector<CarriedPair>& pairs)
{
    std::size_t vertices = 0;
    CarriedPair* count = nullptr;
    for (CarriedPair& pair : pairs) {
        if (pair.code >= 1000)
            break;
        if (pair.code == 10)
            ++vertices;
        else if (pair.code == 76)
            count = &pair;
    }
    if (vertices < 2)
        return false;
    // Rewritten only when wrong, so a right count keeps its text as read: a 76 of 5 with three 10
    // pairs becomes 3. A missing 76 is not added.
    if (count && dxfParseInt(utf8FromWide(count->value)) != static_cast<std::int64_t>(vertices))
        count->value = std::to_wstring(vertices);
    return true;
}

} // namespace

// The range takes in 330, the owner, so callers that mean to leave the owner alone test for it
// themselves.
bool dxfIsPointerCode(int code)
{
    return (code >= 320 && code <= 369) || code == 390 || code == 480 || code == 481 || code == 1005;
}

// Hands the previous Target back whole, so a caller can return to it after a nested place. The
// fresh one has no attribute owner, so an ATTRIB read here cannot go to a reference from the place
// before.
DxfCarryReader::Target DxfCarryReader::enter(mmBlock* block, LayoutSpace* layout, bool layoutBlock)
{
    const Target before = target_;
    target_ = Target();
    target_.block = block;
    target_.layout = layout;
    target_.layoutBlock = layoutBlock;
    // Entities already in a place stay before what is read now.
    if (block) {
        // The last id given is one below the next: with nextEntityId 5, what is carried first
        // stands after entity 4.
        target_.lastBlockId = block->nextEntityId - 1;
    } else {
        // The model and the layout are both followed, since records of one run can go to either,
        // as toLayout says.
        target_.lastModelId = drawing_.model.nextId - 1;
        if (layout)
            target_.lastLayoutId = layout->nextId - 1;
    }
    return before;
}

// An open block wins over toLayout, and its records are listed under the model with the block's
// id. Without a layout, toLayout has no effect and the model is the place. lastId points into
// target_, so a write through it moves that place on.
DxfCarryReader::Place DxfCarryReader::placeOf(bool toLayout)
{
    Target& t = target_;
    if (t.block)
        return {&drawing_.model, t.block->blockId, &t.lastBlockId};
    if (t.layout && (t.layoutBlock || toLayout))
        return {t.layout, CarriedRecords::kSpaceItself, &t.lastLayoutId};
    return {&drawing_.model, CarriedRecords::kSpaceItself, &t.lastModelId};
}

// Takes a record the caller has already read. It needs at least the kind pair, which is read from
// the front.
void DxfCarryReader::keep(CarriedRecord record, bool toLayout)
{
    takePointers(utf8FromWide(record.pairs.front().value), record.pairs);
    forgetImportedHandles(utf8FromWide(record.pairs.front().value), record);
    const Place place = placeOf(toLayout);
    record.afterId = *place.lastId;
    // Read from the pairs before the record is moved into the carried list below.
    if (keepsFileObjects) {
        dxfNoteCarriedRecordDictionary(drawing_, record.pairs);
        if (record.pairs.front().value == L"VIEWPORT")
            dxfNoteViewportSun(drawing_, dxfCarriedHandle(record.pairs), record.pairs);
    }
    drawing_.carried.add(place.space, place.blockId, std::move(record));
}

void DxfCarryReader::added(std::int32_t id, bool toLayout, mmBlockRef* insert)
{
    const Place place = placeOf(toLayout);
    *place.lastId = id;
    // Set on each call, so a built entity that passes no reference ends the claim of the one
    // before.
    target_.attributeOwner = insert;
}

std::int32_t DxfCarryReader::layerIdOf(const std::wstring& name)
{
    const std::wstring wanted = name.empty() ? L"0" : name;
    // Remembers the last name, as neighbouring records often share a layer. The count test guards
    // against an id that has left the table meanwhile.
    if (haveLayer_ && wanted == lastLayerName_ && drawing_.layers.count(lastLayerId_))
        return lastLayerId_;
    std::int32_t id = -1;
    for (const auto& [key, layer] : drawing_.layers) {
        if (namesEqual(layer.name, wanted)) {
            id = key;
            break;
        }
    }
    // A layer the LAYER table lacks is made, as for the entities read.
    if (id < 0) {
        id = drawing_.nextLayerId++;
        drawing_.layers.emplace(id, Layer::makeDefault(id, wanted));
    }
    lastLayerName_ = wanted;
    lastLayerId_ = id;
    haveLayer_ = true;
    return id;
}

// Gives -1 for no name or an unknown one. The loop runs to the end, so of entries 2 and 7 with a
// matching name, 7 is returned.
std::int32_t DxfCarryReader::lineTypeOf(const std::wstring& name) const
{
    if (name.empty())
        return -1;
    int index = -1;
    const std::vector<LineType>& table = masterLineTypes();
    for (std::size_t i = 0; i < table.size(); ++i)
        if (namesEqual(table[i].name, name))
            index = static_cast<int>(i);
    return index;
}

void DxfCarryReader::takePointers(const std::string& kind, std::vector<CarriedPair>& pairs)
{
    if (pairs.empty())
        return;
    bool inGroup = false;
    // Pair 0 is the kind, and extended data from 1000 on is not touched. The step is made by hand
    // because erase already returns the next pair.
    for (auto it = pairs.begin() + 1; it != pairs.end() && it->code < 1000;) {
        if (it->code == 102)
            inGroup = it->value != L"}";
        const DxfOwnPointer* pointer = inGroup ? nullptr : dxfOwnPointer(it->code);
        if (!pointer || nullHandle(it->value)) {
            ++it;
        } else if (keepsFileObjects) {
            // The pair stays in the record. Whether its target is written is not known yet, so the
            // check waits for namePointersNotKept.
            pointers_.push_back({kind, it->code, dxfCarriedHex(it->value)});
            ++it;
        } else {
            notRead.add(kind + " " + pointer->called);
            it = pairs.erase(it);
        }
    }
}

// Erases the references that have no meaning on saving, where keepable would refuse the record.
// Those dxfOwnPointer knows are left for takePointers, so the two work as a pair. The kind pair
// must be at the front.
void DxfCarryReader::dropOtherPointers(const std::string& kind, std::vector<CarriedPair>& pairs)
{
    bool inGroup = false;
    for (auto it = pairs.begin() + 1; it != pairs.end() && it->code < 1000;) {
        if (it->code == 102)
            inGroup = it->value != L"}";
        if (inGroup || !dxfIsPointerCode(it->code) || it->code == 330 || dxfOwnPointer(it->code) ||
            nullHandle(it->value)) {
            ++it;
            continue;
        }
        notRead.add(kind + " reference");
        it = pairs.erase(it);
    }
}

void DxfCarryReader::forgetImportedHandles(const std::string& kind, CarriedRecord& record)
{
    // While the file's objects are kept, its handles still mean something and stay.
    if (keepsFileObjects)
        return;
    dropFileHandle(record);
    // The count goes along, so a record with three nulled pointers is reported as three and not as
    // one.
    if (const std::size_t nulled = dropOtherFilePointers(record))
        notRead.add(kind + " extended data reference", nulled);
}

void DxfCarryReader::namePointersNotKept(const DxfSavedPointers& saved)
{
    for (const Pointer& pointer : pointers_) {
        const std::wstring* kind = saved.kindOf(pointer.handle);
        const DxfOwnPointer* own = dxfOwnPointer(pointer.code);
        // A handle that now belongs to a record of another kind counts as lost too. own is not
        // null here, because takePointers notes only codes that dxfOwnPointer knows.
        if (!kind || *kind != own->kind)
            notRead.add(pointer.kind + " " + own->called);
    }
    // Emptied so that a second call does not name the same pointers again.
    pointers_.clear();
}

void DxfCarryReader::notBuilt(std::int16_t kind)
{
    // Viewports are not counted.
    const std::string_view name = dxfRecordKindName(kind);
    if (kind != DxfKindViewport && !name.empty())
        notRead.add(name);
}

bool DxfCarryReader::take(DxfFileContext& c)
{
    const std::string_view kind = c.pairValue;
    // Returns before a further pair is read, so the caller still has the record's group 0 current.
    if (c.pairCode != 0 || endsCarriedEntities(kind) || built(kind))
        return false;
    const bool attrib = kind == "ATTRIB";
    const bool seqend = kind == "SEQEND";
    // The SEQEND of a POLYLINE is the polyline's own.
    Target& t = target_;
    if (seqend && !t.afterAttribute)
        return false;

    CarriedRecord record;
    // The name is copied now, since the view rests on the current pair, which the loop below
    // replaces.
    record.pairs.push_back({0, std::wstring(kind.begin(), kind.end())});
    std::wstring layerName;
    std::wstring lineTypeName;
    bool paperSpace = false;
    bool inGroup = false;
    while (dxfReadPair(c) && c.pairCode != 0) {
        CarriedPair pair;
        pair.code = static_cast<std::int16_t>(c.pairCode);
        dxfValueText(c, pair.value);
        if (dxfIsRealGroup(pair.code))
            dxfValueReal(c); // marks a value that is no finite number
        // Layer, line type and space are read only outside 102 groups, where these codes are the
        // entity's own. The pairs of a group are still kept.
        if (pair.code == 102)
            inGroup = pair.value != L"}";
        else if (!inGroup && pair.code == 8)
            layerName = pair.value;
        else if (!inGroup && pair.code == 6)
            lineTypeName = pair.value;
        else if (!inGroup && pair.code == 67)
            paperSpace = dxfParseInt(c.pairValue) == 1;
        record.pairs.push_back(std::move(pair));
    }
    const std::string name(kind); // the view dies with the next record's pair
    // A LEADER with fewer than two vertices takes the same way out as one with a malformed value.
    if (name == "LEADER" && !countLeaderVertices(record.pairs))
        c.pairDamaged = true;
    if (c.pairDamaged) {
        // Written back it would break the file: it is named, not kept.
        if (attrib) {
            // A damaged ATTRIB still counts as one of its reference, so the SEQEND that closes the
            // run is taken here and not left as a polyline's.
            t.afterAttribute = t.attributeOwner != nullptr;
        } else if (!seqend) {
            t.attributeOwner = nullptr;
            t.afterAttribute = false;
        }
        notRead.add(name + " (damaged)");
        return true;
    }

    if (attrib || seqend) {
        mmBlockRef* owner = t.attributeOwner;
        // Stays true from one ATTRIB to the next and turns false with the SEQEND, so a later
        // SEQEND is again left to its polyline.
        t.afterAttribute = owner && attrib;
        if (!owner) {
            if (attrib)
                notRead.add(name);
            return true;
        }
        // The run is closed, but the local owner still receives the SEQEND below.
        if (seqend)
            t.attributeOwner = nullptr;
        // Attributes do not pass through keepable: single references are dropped and the record
        // stays. This comes before takePointers, which sees to the pointers left standing.
        dropOtherPointers(name, record.pairs);
        takePointers(name, record.pairs);
        forgetImportedHandles(name, record);
        record.layerId = layerIdOf(layerName);
        record.lineType = lineTypeOf(lineTypeName);
        if (keepsFileObjects)
            dxfNoteCarriedRecordDictionary(drawing_, record.pairs);
        owner->attributes.push_back(std::move(record));
        if (attrib)
            owner->showAttributes(&drawing_, nullptr, 0.0f, owner->attributeTexts.size());
        return true;
    }
    // Any other carried record ends the attribute run, so an ATTRIB after it has no owner and is
    // named as not read.
    t.attributeOwner = nullptr;
    t.afterAttribute = false;
    if (repeatGroupRecord(name)) {
        notKept.add(name);
        return true;
    }
    // Asked before takePointers, so that a refused record leaves no pointers behind to be named a
    // second time.
    if (!keepable(name, record.pairs)) {
        notRead.add(name);
        return true;
    }
    takePointers(name, record.pairs);
    forgetImportedHandles(name, record);
    const Place place = placeOf(paperSpace);
    // The last id is not moved on here: two records carried after entity 7 both get 7, and only
    // added changes it.
    record.afterId = *place.lastId;
    record.layerId = layerIdOf(layerName);
    record.lineType = lineTypeOf(lineTypeName);
    // A constant attribute has no ATTRIB in the references: they draw its
    // definition's text as a part of the block.
    if (target_.block && name == "ATTDEF")
        if (EntityPtr shown = constantAttributeText(record, target_.block->basePoint, nullptr, 0.0f))
            target_.block->constantAttributeTexts.push_back(std::move(shown));
    // The pairs must be read before the move in the next step empties the record.
    if (keepsFileObjects)
        dxfNoteCarriedRecordDictionary(drawing_, record.pairs);
    drawing_.carried.add(place.space, place.blockId, std::move(record));
    noteCarriedNotDrawn(name, target_.block != nullptr, notRead);
    return true;
}

// Without a carry reader the result is false, the same as for a record the reader does not take.
bool dxfCarryRecord(DxfFileContext& context)
{
    return context.carry && context.carry->take(context);
}
