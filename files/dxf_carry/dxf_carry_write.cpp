#include "dxf_carry_write.h"

#include "dxf_carry_objects.h"
#include "dxf_carry_objects_read.h"
#include "dxf_carry_read.h"
#include "dxf_pair_check.h"
#include "dxf_saved_pointers.h"
#include "dxf_style_table.h"
#include "dxf_write_entities.h"
#include "dxf_write_names.h"
#include "block.h"
#include "block_ref.h"
#include "object.h"
#include "utf8_text.h"

#include <algorithm>

bool dxfCarriedRecordWritable(const CarriedRecord& record)
{
    const std::wstring& kind = record.pairs.front().value;
    if (record.pairs.front().code != 0 || kind.empty() ||
        kind.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_") != std::wstring::npos)
        return false;
    for (std::size_t i = 1; i < record.pairs.size(); ++i) {
        const CarriedPair& pair = record.pairs[i];
        const bool nullPointer = dxfIsPointerCode(pair.code) && nullHandle(pair.value);
        if (!nullPointer && !dxfPairWritable(pair.code, pair.value))
            return false;
    }
    return true;
}

namespace {

// Template objects the file always holds.
constexpr const char* kStandardMlineStyle = "18";

std::wstring dimStyleName(const DxfWriteContext& ctx, const std::wstring& name)
{
    const std::wstring folded = dxfFoldName(name);
    for (const auto& [id, written] : ctx.dimStyleNames)
        if (dxfFoldName(written) == folded)
            return written;
    return ctx.currentDimStyleName.empty() ? std::wstring(L"Standard") : ctx.currentDimStyleName;
}

// Whether the extended data from pairs[from] (a 1001 pair) to the next 1001
// is written here: the drawing's own application, which the APPID table
// always holds.
bool keptExtendedData(const std::vector<CarriedPair>& pairs, std::size_t from)
{
    return pairs[from].value == L"ACAD";
}

// The place being written: a block of the space, or the space itself.
CarriedFileObjects::Place placeWritten(const DxfWriteContext& ctx)
{
    if (ctx.inBlock)
        for (const DxfBlockEntry& entry : ctx.blocks)
            if (entry.recordHandle == ctx.ownerHandle && entry.space == ctx.space && entry.block)
                return {ctx.space, entry.block->blockId};
    return {ctx.space, CarriedRecords::kSpaceItself};
}

// The handle the file gave the entity with the id in the place being
// written; 0 for one it never gave one, as a copy made since.
std::uint32_t readHandleOf(const DxfWriteContext& ctx, std::int32_t id)
{
    const auto& read = ctx.drawing.carried.fileObjects.entityHandles;
    const auto placed = read.find(placeWritten(ctx));
    if (placed == read.end())
        return 0;
    const auto& handles = placed->second;
    const std::size_t at = handles.indexOf(id);
    return at < handles.size() ? handles[at].second : 0;
}

} // namespace

bool writeDxfAttributes(DxfWriteContext& ctx, const mmBlockRef& reference, std::uint32_t handle)
{
    // Their owner (330) cannot tell: some writers give an ATTRIB the block
    // record's. A reference the file gave a handle in this place is the one
    // read; a copy has an id of its own.
    bool read = false;
    if (ctx.carriedObjects && std::any_of(reference.attributes.begin(), reference.attributes.end(),
                                          [](const CarriedRecord& a) { return dxfCarriedHandle(a.pairs) != 0; }))
        read = readHandleOf(ctx, reference.id) != 0;
    bool ok = true;
    for (const CarriedRecord& attribute : reference.attributes)
        ok &= writeDxfCarriedRecord(ctx, attribute, handle, read);
    return ok;
}

bool writeDxfCarriedRecord(DxfWriteContext& ctx, const CarriedRecord& record, std::uint32_t owner, bool fileRecord)
{
    if (record.pairs.empty() || !ctx.entitiesOpen())
        return true;
    DxfFileContext* out = &ctx.out;
    const std::wstring& kind = record.pairs.front().value;
    if (!dxfCarriedRecordWritable(record)) {
        std::string name;
        for (const wchar_t ch : kind)
            name += ch > 32 && ch < 127 ? static_cast<char>(ch) : '?';
        ctx.notWritten.add(name.empty() ? "damaged record" : name);
        return true;
    }
    const bool dimensionStyled = kind == L"LEADER" || kind == L"TOLERANCE";
    const std::uint32_t fileHandle = fileRecord ? dxfCarriedHandle(record.pairs) : 0;
    // A reference written before it may have reserved its handle.
    const std::uint32_t handle =
        fileHandle != 0 && ctx.carriedObjects ? ctx.carriedObjects->recordHandle(fileHandle) : ctx.takeHandle();
    if (ctx.lastEntityHandle == 0)
        ctx.lastEntityHandle = handle;
    DxfPairSink head(*out);
    head.text(0, std::wstring_view(kind));
    head.handleLower(5, handle);
    if (ctx.carriedObjects)
        head.extensionDictionary(ctx.carriedObjects->extensionDictionaryFor(fileHandle, handle));
    head.handleUpper(330, owner);
    bool ok = head.ok();
    bool inGroup = false;
    bool keepData = false;
    bool otherData = false;
    std::vector<CarriedPair> others; // extended data of other applications
    bool layerWritten = false;
    for (std::size_t i = 1; i < record.pairs.size(); ++i) {
        const CarriedPair& pair = record.pairs[i];
        const int code = pair.code;
        if (code >= 1000) {
            if (code == 1001) {
                keepData = keptExtendedData(record.pairs, i);
                otherData = dxfIsOtherApplication(utf8FromWide(pair.value));
            }
            // A reference (a leader's arrow block) names what the save
            // writes under its new handle; one to what it lacks stays in
            // place as a null one, as data is read by position.
            if (keepData && code == 1005) {
                const DxfHandleText target = ctx.carriedObjects
                                                 ? ctx.carriedObjects->referenceText(dxfCarriedHex(pair.value))
                                                 : DxfHandleText();
                ok &= dxfWriteText(out, 1005, target.length != 0 ? target.view() : std::string_view("0"));
            } else if (keepData) {
                ok &= dxfWriteText(out, code, pair.value);
            }
            else if (otherData)
                others.push_back(pair);
            continue;
        }
        if (code == 102) {
            inGroup = pair.value != L"}";
            continue;
        }
        if (inGroup)
            continue;
        switch (code) {
        case 5:
        case 330:
        case 67:
            continue; // written anew
        case 347:
        case 348:
        case 390:
            // Kept where the save writes what it names; the open named the
            // others, which fall back to their defaults.
            if (const DxfOwnPointer* pointer = dxfOwnPointer(code); ctx.savedPointers && !nullHandle(pair.value))
                if (const DxfHandleText target = ctx.savedPointers->reference(dxfCarriedHex(pair.value), pointer->kind);
                    target.length != 0)
                    ok &= dxfWriteText(out, code, target.view());
            continue;
        case 8:
            if (ctx.paperSpace)
                ok &= dxfWriteInt(out, 67, 1);
            ok &= dxfWriteText(out, 8, ctx.layerName(record.layerId));
            layerWritten = true;
            continue;
        case 6:
            if (const std::wstring& name = ctx.lineTypeName(record.lineType); !name.empty())
                ok &= dxfWriteText(out, 6, name);
            continue;
        case 7:
            ok &= dxfWriteText(out, 7, dxfTextStyleName(ctx, pair.value));
            continue;
        case 3:
            ok &= dxfWriteText(out, 3, dimensionStyled ? dimStyleName(ctx, pair.value) : pair.value);
            continue;
        default:
            break;
        }
        if (code == 361 && kind == L"VIEWPORT" && ctx.carriedObjects) {
            if (const std::uint32_t sun = ctx.carriedObjects->sunFor(fileHandle, handle))
                ok &= dxfWriteText(out, 361, formatHandleLower(sun).view());
            continue;
        }
        if (dxfIsPointerCode(code) && !nullHandle(pair.value)) {
            // The reader kept only references a save can give a meaning to.
            if (kind == L"MLINE" && code == 340)
                ok &= dxfWriteText(out, 340, kStandardMlineStyle);
            continue;
        }
        ok &= dxfWriteText(out, code, pair.value);
    }
    // A record without a layer is on layer "0"; in paper space it says so.
    if (!layerWritten && ctx.paperSpace)
        ok &= dxfWriteInt(out, 67, 1);
    if (!others.empty() && ctx.carriedObjects)
        ok &= ctx.carriedObjects->writeExtData(others, fileHandle, handle);
    return ok;
}

DxfCarriedWriter::DxfCarriedWriter(DxfWriteContext& context, const EntitySpace* space, std::int32_t blockId)
    : ctx_(context), place_(space, blockId), records_(context.drawing.carried.at(space, blockId))
{
    if (records_)
        written_.assign(records_->size(), false);
    follows_ = ctx_.carriedObjects && ctx_.carriedObjects->follows(place_);
    if (follows_)
        handles_ = ctx_.carriedObjects->placeHandles(place_);
}

std::size_t DxfCarriedWriter::handleIndex(std::int32_t id)
{
    if (!handles_)
        return kNoHandle;
    const auto& handles = *handles_;
    // Entities are written in the order they were read: the next one is
    // nearly always the one after the last found.
    std::size_t at = nextHandle_;
    if (at >= handles.size() || handles[at].first != id)
        at = handles.indexOf(id);
    if (at >= handles.size())
        return kNoHandle;
    nextHandle_ = at + 1;
    return at;
}

void DxfCarriedWriter::writePendingExtData(void* self)
{
    DxfCarriedWriter& writer = *static_cast<DxfCarriedWriter*>(self);
    writer.ctx_.carriedObjects->writeExtData(*writer.pendingExtData_, writer.pendingFileHandle_,
                                             writer.ctx_.lastEntityHandle);
}

bool DxfCarriedWriter::writeEntity(const mmObject& entity)
{
    if (!follows_)
        return writeDxfEntities(ctx_, entity);
    DxfCarriedObjectsWriter& objects = *ctx_.carriedObjects;
    DxfFileContext& out = ctx_.out;
    // The extended data ends the entity's own record, before any record of
    // its sequence.
    pendingExtData_ = objects.extDataOf(place_, entity.id);
    if (pendingExtData_) {
        out.recordTail = &writePendingExtData;
        out.recordTailData = this;
        out.recordTailSkip = 1;
    }
    ctx_.lastEntityHandle = 0;
    const std::size_t index = handleIndex(entity.id);
    const std::uint32_t fileHandle = index != kNoHandle ? (*handles_)[index].second : 0;
    ctx_.entityFileHandle = fileHandle;
    ctx_.entityExtData = pendingExtData_;
    // A reference written before it named it: the handle it was given then.
    const std::uint32_t reserved = index != kNoHandle ? objects.entityStarts(*handles_, index) : 0;
    ctx_.reservedEntityHandle = reserved;
    const std::uint32_t firstFollower = reserved != 0 ? ctx_.handleCounter : 0;
    pendingFileHandle_ = fileHandle;
    const bool ok = writeDxfEntities(ctx_, entity);
    ctx_.entityFileHandle = 0;
    ctx_.entityExtData = nullptr;
    if (ctx_.reservedEntityHandle != 0) {
        // It wrote no record: the reference names nothing.
        ctx_.reservedEntityHandle = 0;
        ctx_.notWritten.add("extended data reference");
    }
    if (out.recordTail == &writePendingExtData) {
        out.recordTail = nullptr;
        if (out.recordTailSkip == 0)
            objects.writeExtData(*pendingExtData_, fileHandle, ctx_.lastEntityHandle);
    }
    if (index != kNoHandle)
        objects.entityWritten(place_, *handles_, index, ctx_.lastEntityHandle,
                              reserved != 0 ? firstFollower : ctx_.lastEntityHandle + 1);
    return ok;
}

bool DxfCarriedWriter::writeRecord(const CarriedRecord& record)
{
    ctx_.lastEntityHandle = 0;
    const bool ok = writeDxfCarriedRecord(ctx_, record, ctx_.ownerHandle);
    if (ctx_.carriedObjects)
        ctx_.carriedObjects->written(dxfCarriedHandle(record.pairs), ctx_.lastEntityHandle, &place_);
    return ok;
}

bool DxfCarriedWriter::begin()
{
    return records_ ? writeFollowers(-1) : true;
}

bool DxfCarriedWriter::entity(const mmObject* entity, bool write)
{
    if (!records_)
        return write && entity ? writeEntity(*entity) : true;
    if (!entity)
        return true;
    const bool ok = !write || writeEntity(*entity);
    return writeFollowers(entity->id) && ok;
}

bool DxfCarriedWriter::writeFollowers(std::int32_t id)
{
    bool ok = true;
    auto first = std::lower_bound(records_->begin(), records_->end(), id,
                                  [](const CarriedRecord& r, std::int32_t value) { return r.afterId < value; });
    for (auto it = first; it != records_->end() && it->afterId == id; ++it) {
        const auto index = static_cast<std::size_t>(it - records_->begin());
        if (written_[index])
            continue;
        written_[index] = true;
        ok &= writeRecord(*it);
    }
    return ok;
}

bool DxfCarriedWriter::end()
{
    if (!records_)
        return true;
    bool ok = true;
    for (std::size_t i = 0; i < records_->size(); ++i) {
        if (written_[i])
            continue;
        written_[i] = true;
        ok &= writeRecord((*records_)[i]);
    }
    return ok;
}

void noteCarriedLineTypes(const CarriedRecords& carried, std::set<int>& used)
{
    for (const auto& [place, records] : carried.places())
        for (const CarriedRecord& record : records)
            if (record.lineType >= 0)
                used.insert(record.lineType);
}
