#include "dwg_attached_objects.h"

#include "dwg_file.h"
#include "dxf_pairs.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Table controls and their records: BLOCK_CONTROL (48) to VX (71).
bool isTableType(int type)
{
    return type >= DwgTypeBlockControl && type <= 71;
}

bool isEntityObject(const DwgObject& object)
{
    return object.isEntity() || object.entityType;
}

// Written by the save in its own form, carried, or (a dictionary) named by
// what it holds.
bool namedElsewhere(std::string_view kind)
{
    return kind == "DICTIONARY" || kind == "ACDBDICTIONARYWDFLT" || kind == "DICTIONARYWDFLT" ||
           kind == "LAYOUT" || kind == "PLOTSETTINGS" || kind == "IMAGEDEF" || kind == "IMAGEDEF_REACTOR" ||
           kind == "ACDBPLACEHOLDER" || kind == "SORTENTSTABLE" || kind == "GROUP";
}

enum class Anchor { None, Kept, NotRead };

// An entity is kept unless it, or an entity owning it (an ATTRIB's INSERT,
// a VERTEX's POLYLINE), is named as not read or as damaged.
Anchor entityAnchor(const DwgDrawing& dwg, const DwgObject& entity, const std::unordered_set<DwgHandle>& notRead)
{
    std::size_t steps = 0;
    for (const DwgObject* e = &entity; e && isEntityObject(*e) && steps <= dwg.objects.size();
         e = dwg.find(e->owner), ++steps)
        if (notRead.count(e->handle) || e->kind == DwgObjectKind::Undecoded)
            return Anchor::NotRead;
    return Anchor::Kept;
}

// Where an object's owners lead, up through non-graphical objects: to an
// entity or a table record, else (the root dictionary's tree, a missing
// owner, a loop of owners) nowhere. Remembered for each object passed.
Anchor anchorOf(const DwgDrawing& dwg, const DwgObject& object, const std::unordered_set<DwgHandle>& notRead,
                std::unordered_map<DwgHandle, Anchor>& known)
{
    std::vector<DwgHandle> path;
    Anchor anchor = Anchor::None;
    for (const DwgObject* current = &object; path.size() <= dwg.objects.size();) {
        path.push_back(current->handle);
        const DwgObject* owner = dwg.find(current->owner);
        if (!owner)
            break;
        if (const auto found = known.find(owner->handle); found != known.end()) {
            anchor = found->second;
            break;
        }
        if (isTableType(owner->type)) {
            anchor = Anchor::Kept;
            break;
        }
        if (isEntityObject(*owner)) {
            anchor = entityAnchor(dwg, *owner, notRead);
            break;
        }
        current = owner;
    }
    for (const DwgHandle handle : path)
        known.emplace(handle, anchor);
    return anchor;
}

} // namespace

std::string dwgObjectKindName(const DwgDrawing& dwg, const DwgObject& object)
{
    if (object.fileType >= DwgTypeFirstClass) {
        const DwgClass* cls = dwg.classOfType(object.fileType);
        return cls && dxfIsRecordName(cls->dxfName) ? cls->dxfName : "ACAD_PROXY_OBJECT";
    }
    const std::string_view name = dwgFixedTypeName(object.type);
    return name.empty() ? "ACAD_PROXY_OBJECT" : std::string(name);
}

void nameDwgAttachedObjects(const DwgDrawing& dwg, const std::unordered_set<DwgHandle>& notRead,
                            const std::unordered_set<DwgHandle>& carried, SkippedKinds& notKept)
{
    std::unordered_map<DwgHandle, Anchor> known;
    for (const DwgObject& object : dwg.objects) {
        if (object.kind != DwgObjectKind::Object || isTableType(object.type) || carried.count(object.handle))
            continue;
        const std::string kind = dwgObjectKindName(dwg, object);
        if (namedElsewhere(kind))
            continue;
        if (anchorOf(dwg, object, notRead, known) != Anchor::Kept)
            continue;
        const bool damaged = object.type == DwgTypeXRecord && !object.as<DwgXRecord>();
        notKept.add(damaged ? kind + " (damaged)" : kind);
    }
}
