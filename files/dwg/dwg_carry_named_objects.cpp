#include "dwg_carry_named_objects.h"

#include "dwg_attached_objects.h"
#include "dwg_carry_dictionaries.h"
#include "dwg_carry_styles.h"
#include "dwg_carry_summary_info.h"
#include "dwg_file.h"
#include "dxf_carry_objects_plan.h"

#include "name_case.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

std::uint32_t namedObjectHandle(DwgHandle handle)
{
    return static_cast<std::uint32_t>(handle);
}

// The dictionary of the name every saved file holds; null for another.
const DxfTemplateDictionary* savedFileDictionary(const std::wstring& name)
{
    for (const DxfTemplateDictionary& t : dxfTemplateDictionaries())
        if (namesEqual(name, std::wstring(t.rootName, t.rootName + std::strlen(t.rootName))))
            return &t;
    return nullptr;
}

bool savedFileDictionaryHandle(std::uint32_t handle)
{
    for (const DxfTemplateDictionary& t : dxfTemplateDictionaries())
        if (t.handle == handle)
            return true;
    return false;
}

// Of the types above, one that did not decode.
bool damagedNamedObject(const DwgObject& object)
{
    const bool decodable = object.type == DwgTypeDictionary || object.type == DwgTypeDictionaryWithDefault ||
                           object.type == DwgTypeXRecord || object.type == DwgTypeDictionaryVariable ||
                           object.type == DwgTypeScale || object.type == DwgTypeMLeaderStyle ||
                           object.type == DwgTypeVisualStyle || object.type == DwgTypeMaterial;
    return decodable && !dwgCarriesOwned(object, DwgOwnedKinds::NamedObjects);
}

// What lies below an object in the tree: a dictionary's entries, and the
// object's own extension dictionary.
template <class Visit>
void forEachBelow(const DwgObject& object, Visit&& visit)
{
    if (const DwgDictionary* dictionary = object.as<DwgDictionary>())
        for (const auto& [name, handle] : dictionary->entries)
            visit(handle);
    if (object.extensionDictionary != 0)
        visit(object.extensionDictionary);
}

// The root's entries the tree starts from: those of the dictionaries a
// save writes in its own form are left out; the file's drawing properties
// and recompose data take the place of the save's.
std::vector<DwgHandle> treeStarts(const DwgDrawing& dwg, const DwgDictionary& root)
{
    std::vector<DwgHandle> starts;
    for (const auto& [name, handle] : root.entries) {
        const DxfTemplateDictionary* own = savedFileDictionary(name);
        if (!own || own->merged || dwg.findAs<DwgXRecord>(handle))
            starts.push_back(handle);
    }
    return starts;
}

// An image definition some image the drawing took refers to: the save
// writes it in its own form.
bool imageDefinitionUsed(const DwgConvertContext& c, DwgHandle definition)
{
    for (const DwgHandle handle : c.entitiesSaved)
        if (const DwgImage* image = c.dwg.findAs<DwgImage>(handle); image && image->imageDef == definition)
            return true;
    return false;
}

} // namespace

const DwgObject* dwgRootDictionary(const DwgDrawing& dwg)
{
    if (const DwgObject* named = dwg.find(dwg.namedObjects); named && named->as<DwgDictionary>())
        return named;
    for (const DwgObject& object : dwg.objects)
        if (object.owner == 0 && object.as<DwgDictionary>())
            return &object;
    return nullptr;
}

void carryDwgNamedObjects(const DwgDrawing& dwg, CarriedFileObjects& kept)
{
    if (const DwgObject* root = dwgRootDictionary(dwg)) {
        carryDwgOwnedObjects(dwg, treeStarts(dwg, *root->as<DwgDictionary>()), DwgOwnedKinds::NamedObjects, kept);
        carryDwgSummaryInfo(dwg, *root, kept);
    }
}

void nameDwgNamedObjectsNotCarried(const DwgConvertContext& c, SkippedKinds& notKept)
{
    const DwgDrawing& dwg = c.dwg;
    const DwgObject* root = dwgRootDictionary(dwg);
    if (dwgSummaryInfoNotKept(dwg, root))
        notKept.add("drawing properties");
    if (!root) {
        // One that fails its check is named as not read.
        if (const DwgObject* damaged = dwg.find(dwg.namedObjects); damaged && damaged->kind == DwgObjectKind::Object)
            notKept.add(dwgObjectKindName(dwg, *damaged) + " (damaged)");
        return;
    }
    const CarriedFileObjects& kept = c.drawing.carried.fileObjects;
    const DxfObjectsPlan plan = dxfPlanCarriedObjects(kept);
    std::unordered_map<std::uint32_t, std::size_t> index;
    for (std::size_t i = 0; i < kept.objects.size(); ++i)
        index.emplace(kept.objects[i].handle, i);

    const auto name = [&](const DwgObject& object) {
        // One that fails its check is named as not read; table records and
        // the entities of the drawing a dictionary may list are the save's.
        // A class may call its objects entities (a layout's print settings).
        if (object.kind == DwgObjectKind::Undecoded || (object.type >= DwgTypeBlockControl && object.type <= 71))
            return;
        const DwgObject* owner = dwg.find(object.owner);
        if (object.isEntity() && (c.entitiesSaved.count(object.handle) || c.entitiesNotRead.count(object.handle) ||
                                  !owner || owner->type == DwgTypeBlockHeader || owner->isEntity()))
            return;
        const std::string kind = dwgObjectKindName(dwg, object);
        // Named apart, or written by the save in its own form.
        if (kind == "GROUP" || kind == "LAYOUT" || kind == "SORTENTSTABLE" || kind == "IMAGEDEF_REACTOR" ||
            (kind == "IMAGEDEF" && imageDefinitionUsed(c, object.handle)))
            return;
        const bool damaged =
            damagedNamedObject(object) || (kind == "PLOTSETTINGS" && !object.as<DwgPlotSettings>());
        notKept.add(damaged ? kind + " (damaged)" : kind);
    };
    std::unordered_set<DwgHandle> seen = {root->handle};
    std::vector<DwgHandle> pending = treeStarts(dwg, *root->as<DwgDictionary>());
    // What the save writes in its own form (layouts ...) keeps the
    // extension dictionary it was carried with; the others' are named.
    for (const auto& [entryName, handle] : root->as<DwgDictionary>()->entries) {
        const DxfTemplateDictionary* own = savedFileDictionary(entryName);
        const DwgDictionary* dictionary = own && !own->merged ? dwg.findAs<DwgDictionary>(handle) : nullptr;
        if (dictionary)
            for (const auto& [name, entry] : dictionary->entries)
                if (const DwgObject* object = dwg.find(entry); object && object->extensionDictionary != 0)
                    pending.push_back(object->extensionDictionary);
    }
    while (!pending.empty()) {
        const DwgHandle handle = pending.back();
        pending.pop_back();
        const DwgObject* object = dwg.find(handle);
        if (!seen.insert(handle).second || !object)
            continue;
        const std::uint32_t fileHandle = namedObjectHandle(handle);
        const auto at = index.find(fileHandle);
        const bool carried = at != index.end();
        const auto descend = [&] { forEachBelow(*object, [&](DwgHandle below) { pending.push_back(below); }); };
        if (const auto alias = plan.aliases.find(fileHandle); alias != plan.aliases.end()) {
            // The save's dictionary of the name takes the file's entries of
            // other names; an entry of a name it holds is stood for by the
            // save's own.
            if (savedFileDictionaryHandle(alias->second))
                carried ? descend() : name(*object);
            continue;
        }
        // A dictionary not carried is named by what it holds.
        if (!carried && object->as<DwgDictionary>())
            descend();
        else if (!carried)
            name(*object);
        // One carried that the save leaves out is named with the file's
        // other objects the save cannot place (dxfNameObjectsNotKept).
        else if (plan.written[at->second])
            descend();
    }
    // A style a dictionary of the tree owns without listing it is not
    // carried and no entry leads to it.
    for (const DwgObject& object : dwg.objects)
        if (dwgIsStyleObject(object) && seen.count(object.owner) && !seen.count(object.handle) &&
            !index.count(namedObjectHandle(object.handle)))
            name(object);
}
