#include "dxf_carry_objects_plan.h"

#include "dxf_carry_read.h"
#include "dxf_pair_check.h"
#include "dxf_pairs.h"
#include "dxf_write_names.h"
#include "dxf_writer.h"
#include "name_case.h"
#include "utf8_text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <unordered_set>

namespace {


// The entries of a DICTIONARY record: name, file handle.
std::vector<std::pair<std::wstring, std::uint32_t>> dictionaryEntries(const std::vector<CarriedPair>& pairs)
{
    std::vector<std::pair<std::wstring, std::uint32_t>> entries;
    for (std::size_t i = 1; i + 1 < pairs.size(); ++i)
        if (pairs[i].code == 3 && (pairs[i + 1].code == 350 || pairs[i + 1].code == 360))
            entries.emplace_back(pairs[i].value, dxfCarriedHex(pairs[i + 1].value));
    return entries;
}

// The 360 of a record's {ACAD_XDICTIONARY group; 0 when none.
std::uint32_t ownExtensionDictionary(const std::vector<CarriedPair>& pairs)
{
    bool inGroup = false;
    for (std::size_t i = 1; i < pairs.size() && pairs[i].code != 100; ++i) {
        if (pairs[i].code == 102)
            inGroup = pairs[i].value == L"{ACAD_XDICTIONARY";
        else if (inGroup && pairs[i].code == 360)
            return dxfCarriedHex(pairs[i].value);
    }
    return 0;
}

// The default entry (340) of a dictionary with a default; 0 when none.
std::uint32_t dictionaryDefault(const std::vector<CarriedPair>& pairs)
{
    bool inClass = false;
    for (const CarriedPair& pair : pairs) {
        if (pair.code == 100)
            inClass = pair.value == L"AcDbDictionaryWithDefault";
        else if (inClass && pair.code == 340)
            return dxfCarriedHex(pair.value);
    }
    return 0;
}

const std::wstring& kindOf(const CarriedObject& object)
{
    return object.pairs.front().value;
}

std::wstring fromTemplate(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// A SCALE record's name and units.
struct ScaleValue {
    std::wstring name;
    double paperUnits = 1.0;
    double drawingUnits = 1.0;
};

std::optional<ScaleValue> scaleValue(const CarriedObject& object)
{
    if (kindOf(object) != L"SCALE")
        return std::nullopt;
    ScaleValue value;
    for (const CarriedPair& pair : object.pairs) {
        if (pair.code == 300)
            value.name = pair.value;
        else if (pair.code == 140)
            value.paperUnits = dxfParseReal(utf8FromWide(pair.value));
        else if (pair.code == 141)
            value.drawingUnits = dxfParseReal(utf8FromWide(pair.value));
    }
    return value;
}

bool sameUnits(double a, double b)
{
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The first name of the scale list's pattern (A0 ... Z9) none of the
// names given uses; "" when all are.
std::wstring freeScaleKey(const std::set<std::wstring>& used)
{
    for (wchar_t letter = L'A'; letter <= L'Z'; ++letter)
        for (wchar_t digit = L'0'; digit <= L'9'; ++digit)
            if (const std::wstring key{letter, digit}; !used.count(key))
                return key;
    return L"";
}

// The file's scale list meets the template's by value: a scale of the same
// name and units stands for the template's, one of a template scale's
// name and other units takes its place, the others are added (under a
// free name where the template's list uses theirs). An entry that is no
// scale (a proxy of one) stands for the template's of its name.
template <class Carry>
void planScales(const std::vector<CarriedObject>& objects,
                const std::unordered_map<std::uint32_t, std::size_t>& byHandle,
                const std::vector<std::pair<std::wstring, std::uint32_t>>& entries, DxfObjectsPlan& plan,
                Carry&& carry)
{
    std::set<std::wstring> used;
    for (const DxfTemplateScale& scale : dxfTemplateScales())
        used.insert(dxfFoldName(fromTemplate(scale.key)));
    for (const auto& [entryName, entryHandle] : entries)
        used.insert(dxfFoldName(entryName));
    std::set<std::wstring> added;
    for (const auto& [entryName, entryHandle] : entries) {
        const auto object = byHandle.find(entryHandle);
        const std::optional<ScaleValue> value =
            object != byHandle.end() ? scaleValue(objects[object->second]) : std::nullopt;
        const DxfTemplateScale* same = nullptr;
        const DxfTemplateScale* named = nullptr;
        for (const DxfTemplateScale& scale : dxfTemplateScales()) {
            if (!value) {
                if (namesEqual(entryName, fromTemplate(scale.key)))
                    same = &scale;
            } else if (namesEqual(value->name, fromTemplate(scale.name))) {
                if (sameUnits(value->paperUnits, scale.paperUnits) &&
                    sameUnits(value->drawingUnits, scale.drawingUnits))
                    same = &scale;
                else
                    named = &scale;
            }
        }
        if (same) {
            plan.aliases[entryHandle] = same->handle;
        } else if (named && !plan.replacements.count(named->handle)) {
            plan.replacements[named->handle] = object->second;
            plan.aliases[entryHandle] = named->handle;
        } else if (value) {
            std::wstring key = entryName;
            const std::wstring folded = dxfFoldName(key);
            const bool templateKey =
                std::any_of(dxfTemplateScales().begin(), dxfTemplateScales().end(),
                            [&](const DxfTemplateScale& s) { return dxfFoldName(fromTemplate(s.key)) == folded; });
            if (templateKey || added.count(folded))
                if (std::wstring free = freeScaleKey(used); !free.empty()) {
                    used.insert(free);
                    key = std::move(free);
                }
            added.insert(dxfFoldName(key));
            carry(kDxfScaleList, key, entryHandle);
        } else {
            carry(kDxfScaleList, entryName, entryHandle);
        }
    }
}

// Records the template writes in its own form, and the file's extension
// dictionaries, which hang on what the save writes anew.
bool handledElsewhere(const std::wstring& kind)
{
    return kind == L"DICTIONARY" || kind == L"LAYOUT" || kind == L"IMAGEDEF" ||
           kind == L"IMAGEDEF_REACTOR" || kind == L"ACDBPLACEHOLDER" ||
           kind == L"ACDBDICTIONARYWDFLT" || kind == L"DICTIONARYWDFLT";
}

// The block record of a layout other than the first ("*Paper_Space0").
bool otherLayoutRecord(const std::wstring& name)
{
    const std::wstring folded = dxfFoldName(name);
    return folded.rfind(L"*PAPER_SPACE", 0) == 0 && folded != L"*PAPER_SPACE";
}

} // namespace

bool dxfCarriedPairsWritable(const std::vector<CarriedPair>& pairs)
{
    return std::all_of(pairs.begin(), pairs.end(), [](const CarriedPair& pair) {
        return pair.code == 0 || dxfPairWritable(pair.code, pair.value) ||
               (dxfIsPointerCode(pair.code) && nullHandle(pair.value));
    });
}

std::uint32_t dxfCarriedHex(const std::wstring& value)
{
    return dxfParseHex(utf8FromWide(value));
}

std::uint32_t dxfSortTableRecord(const std::vector<CarriedPair>& pairs)
{
    bool inClass = false;
    for (const CarriedPair& pair : pairs) {
        if (pair.code == 100)
            inClass = pair.value == L"AcDbSortentsTable";
        else if (inClass && pair.code == 330)
            return dxfCarriedHex(pair.value);
    }
    return 0;
}

std::uint32_t dxfCarriedOwner(const std::vector<CarriedPair>& pairs)
{
    bool inGroup = false;
    for (std::size_t i = 1; i < pairs.size(); ++i) {
        const CarriedPair& pair = pairs[i];
        if (pair.code == 102)
            inGroup = !pair.value.empty() && pair.value.front() == L'{';
        else if (!inGroup && pair.code == 330)
            return dxfCarriedHex(pair.value);
        else if (pair.code == 100)
            break;
    }
    return 0;
}

std::uint32_t dxfCarriedHandle(const std::vector<CarriedPair>& pairs)
{
    for (std::size_t i = 1; i < pairs.size() && pairs[i].code < 1000; ++i)
        if (pairs[i].code == 5)
            return dxfCarriedHex(pairs[i].value);
    return 0;
}

DxfObjectsPlan dxfPlanCarriedObjects(const CarriedFileObjects& kept,
                                     const std::map<std::uint32_t, std::uint32_t>& layoutDictionaries)
{
    DxfObjectsPlan plan;
    const std::vector<CarriedObject>& objects = kept.objects;
    plan.written.assign(objects.size(), false);
    plan.anchors.assign(objects.size(), 0);
    std::unordered_map<std::uint32_t, std::size_t> byHandle;
    std::unordered_multimap<std::uint32_t, std::size_t> children;
    // Some writers give no owner (330): the dictionary listing a record
    // owns it then.
    std::unordered_map<std::uint32_t, std::uint32_t> listedBy;
    for (const CarriedObject& object : objects)
        if (object.handle != 0 && (kindOf(object) == L"DICTIONARY" || kindOf(object) == L"ACDBDICTIONARYWDFLT"))
            for (const auto& [entryName, entryHandle] : dictionaryEntries(object.pairs))
                listedBy.emplace(entryHandle, object.handle);
    const auto ownerOf = [&](const CarriedObject& object) {
        if (const std::uint32_t owner = dxfCarriedOwner(object.pairs); owner != 0)
            return owner;
        const auto listing = listedBy.find(object.handle);
        return listing != listedBy.end() && listing->second != object.handle ? listing->second : 0u;
    };
    std::size_t root = objects.size();
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i].handle != 0)
            byHandle.emplace(objects[i].handle, i);
        const std::uint32_t owner = ownerOf(objects[i]);
        if (owner != 0)
            children.emplace(owner, i);
        else if (root == objects.size() && kindOf(objects[i]) == L"DICTIONARY")
            root = i;
        if (kindOf(objects[i]) == L"SORTENTSTABLE")
            plan.sortTables.push_back(i);
    }
    if (root == objects.size())
        return plan;
    plan.aliases[objects[root].handle] = kDxfRootDictionary;

    std::vector<std::size_t> carried;
    const auto carry = [&](std::uint32_t dictionary, const std::wstring& name, std::uint32_t handle) {
        const auto found = byHandle.find(handle);
        if (found == byHandle.end() || plan.written[found->second])
            return;
        plan.written[found->second] = true;
        carried.push_back(found->second);
        plan.addedEntries[dictionary].emplace_back(name, found->second);
    };
    for (const auto& [name, handle] : dictionaryEntries(objects[root].pairs)) {
        const DxfTemplateDictionary* known = nullptr;
        for (const DxfTemplateDictionary& t : dxfTemplateDictionaries())
            if (namesEqual(name, fromTemplate(t.rootName)))
                known = &t;
        if (!known) {
            carry(kDxfRootDictionary, name, handle);
            continue;
        }
        plan.aliases[handle] = known->handle;
        const auto dictionary = byHandle.find(handle);
        if (dictionary == byHandle.end())
            continue;
        // The file's drawing properties and recompose data are its own.
        if (!known->merged && kindOf(objects[dictionary->second]) == L"XRECORD") {
            plan.replacements[known->handle] = dictionary->second;
            continue;
        }
        // What the file's own records point at stands for the template's
        // object of the same name (model space's layout ...).
        if (!known->merged) {
            for (const auto& [entryName, entryHandle] : dictionaryEntries(objects[dictionary->second].pairs))
                for (const DxfTemplateEntry& e : known->entries)
                    if (namesEqual(entryName, fromTemplate(e.name)))
                        plan.aliases[entryHandle] = e.handle;
            continue;
        }
        const auto entries = dictionaryEntries(objects[dictionary->second].pairs);
        if (known->handle == kDxfPlotStyleDictionary)
            plan.plotStyleDefault = dictionaryDefault(objects[dictionary->second].pairs);
        if (known->handle == kDxfScaleList) {
            planScales(objects, byHandle, entries, plan, carry);
            continue;
        }
        for (const auto& [entryName, entryHandle] : entries) {
            const DxfTemplateEntry* same = nullptr;
            for (const DxfTemplateEntry& e : known->entries)
                if (namesEqual(entryName, fromTemplate(e.name)))
                    same = &e;
            if (!same) {
                carry(known->handle, entryName, entryHandle);
                continue;
            }
            plan.aliases[entryHandle] = same->handle;
            // The file's style of a template style's name is its own; an
            // entry of another kind (a proxy of one) stands for the
            // template's.
            const auto object = byHandle.find(entryHandle);
            if (*known->ownKind && object != byHandle.end() &&
                kindOf(objects[object->second]) == fromTemplate(known->ownKind) &&
                !plan.replacements.count(same->handle))
                plan.replacements[same->handle] = object->second;
            // A variable the template holds takes the file's value.
            if (known->handle == kDxfVariableDictionary && object != byHandle.end())
                for (const CarriedPair& pair : objects[object->second].pairs)
                    if (pair.code == 1)
                        plan.variables[fromTemplate(same->name)] = pair.value;
        }
    }
    // A dictionary that names another owner (330) than the record pointing
    // at it is not written on that record: it would have two owners, or one
    // that does not hold it.
    const auto ownedElsewhere = [&](std::uint32_t record, std::size_t dictionary) {
        const std::uint32_t owner = dxfCarriedOwner(objects[dictionary].pairs);
        if (owner == 0 || owner == record)
            return false;
        plan.otherOwners.emplace(record, dictionary);
        return true;
    };
    // A record written in a template object's place takes its own extension
    // dictionary: the template's describes the template's values. Where the
    // template's record has one, the file's is written under its handle,
    // and an entry of a template entry's name in that entry's place: a save
    // of the save writes them again where they were.
    const std::map<std::uint32_t, std::size_t> records = plan.replacements;
    for (const auto& [templateHandle, index] : records) {
        const std::uint32_t recordHandle = objects[index].handle;
        const auto dictionary = byHandle.find(ownExtensionDictionary(objects[index].pairs));
        if (dictionary == byHandle.end() || recordHandle == 0 ||
            kindOf(objects[dictionary->second]) != L"DICTIONARY" || ownedElsewhere(recordHandle, dictionary->second) ||
            plan.written[dictionary->second])
            continue;
        plan.replacementDictionaries[templateHandle] = dictionary->second;
        const DxfTemplateExtensionDictionary* fixed = nullptr;
        for (const DxfTemplateExtensionDictionary& d : dxfTemplateExtensionDictionaries())
            if (d.record == templateHandle)
                fixed = &d;
        const std::size_t first = carried.size();
        if (!fixed) {
            plan.written[dictionary->second] = true;
            carried.push_back(dictionary->second);
        } else {
            plan.aliases[objects[dictionary->second].handle] = fixed->handle;
            for (const auto& [entryName, entryHandle] : dictionaryEntries(objects[dictionary->second].pairs)) {
                const DxfTemplateEntry* same = nullptr;
                for (const DxfTemplateEntry& e : fixed->entries)
                    if (namesEqual(entryName, fromTemplate(e.name)))
                        same = &e;
                const auto entry = byHandle.find(entryHandle);
                if (!same || entry == byHandle.end() || plan.replacements.count(same->handle)) {
                    carry(fixed->handle, entryName, entryHandle);
                    continue;
                }
                plan.replacements[same->handle] = entry->second;
                plan.aliases[entryHandle] = same->handle;
                // What it holds goes with it.
                for (auto [child, last] = children.equal_range(entryHandle); child != last; ++child)
                    if (!plan.written[child->second] && kindOf(objects[child->second]) != L"SORTENTSTABLE") {
                        plan.written[child->second] = true;
                        carried.push_back(child->second);
                    }
            }
        }
        // Written only with the record: a damaged one leaves the template's.
        for (std::size_t i = first; i < carried.size(); ++i)
            plan.anchors[carried[i]] = recordHandle;
    }
    // The extension dictionaries of records the save writes go with their
    // record; layer "0"'s entries join the template's dictionary of it.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> dictionaries(kept.extensionDictionaries.begin(),
                                                                      kept.extensionDictionaries.end());
    std::sort(dictionaries.begin(), dictionaries.end());
    for (const auto& [record, dictionaryHandle] : dictionaries) {
        const auto dictionary = byHandle.find(dictionaryHandle);
        if (dictionary == byHandle.end() || kindOf(objects[dictionary->second]) != L"DICTIONARY" ||
            ownedElsewhere(record, dictionary->second) || plan.written[dictionary->second])
            continue;
        // Layer "0", model space and the template's layouts own fixed
        // dictionaries of the template, with an entry of their own:
        // model space's lists the draw order itself.
        const auto table = kept.tableRecords.find(record);
        const auto layout = layoutDictionaries.find(record);
        std::uint32_t fixed = 0;
        std::wstring own;
        if (table != kept.tableRecords.end() && table->second.first == "LAYER" && table->second.second == L"0") {
            fixed = dxf_handle::Layer0Dictionary;
        } else if (table != kept.tableRecords.end() && table->second.first == "BLOCK_RECORD" &&
                   dxfFoldName(table->second.second) == L"*MODEL_SPACE") {
            fixed = dxf_handle::ModelSpaceDictionary;
            own = L"ACAD_SORTENTS";
        } else if (layout != layoutDictionaries.end()) {
            fixed = layout->second;
            own = L"ACAD_XREC_ROUNDTRIP";
        }
        // The record of a layout the open did not find is written anew.
        if (table != kept.tableRecords.end() && table->second.first == "BLOCK_RECORD" &&
            otherLayoutRecord(table->second.second) && !kept.blockRecords.count(record))
            continue;
        if (fixed != 0) {
            plan.aliases[dictionaryHandle] = fixed;
            for (const auto& [name, handle] : dictionaryEntries(objects[dictionary->second].pairs))
                if (name != own)
                    carry(fixed, name, handle);
            continue;
        }
        plan.written[dictionary->second] = true;
        plan.anchors[dictionary->second] = record;
        carried.push_back(dictionary->second);
    }
    // A viewport's sun goes with the viewport.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> suns(kept.suns.begin(), kept.suns.end());
    std::sort(suns.begin(), suns.end());
    for (const auto& [record, sunHandle] : suns) {
        const auto sun = byHandle.find(sunHandle);
        if (sun == byHandle.end() || plan.written[sun->second] || kindOf(objects[sun->second]) != L"SUN")
            continue;
        plan.written[sun->second] = true;
        plan.anchors[sun->second] = record;
        carried.push_back(sun->second);
    }
    // What the carried objects own goes with them.
    for (std::size_t next = 0; next < carried.size(); ++next) {
        const std::uint32_t handle = objects[carried[next]].handle;
        const std::uint32_t anchor = plan.anchors[carried[next]];
        const auto [first, last] = children.equal_range(handle);
        for (auto it = first; it != last; ++it) {
            // A draw-order table is written from the entities as saved.
            if (plan.written[it->second] || kindOf(objects[it->second]) == L"SORTENTSTABLE")
                continue;
            plan.written[it->second] = true;
            plan.anchors[it->second] = anchor;
            carried.push_back(it->second);
        }
    }
    // A damaged record is not written, nor what it owns, so that no
    // dictionary lists them; a record of the file's in a template object's
    // place leaves the template's.
    std::vector<bool> dropped(objects.size(), false);
    std::vector<std::size_t> dropping;
    const auto drop = [&](std::size_t index) {
        dropped[index] = true;
        plan.written[index] = false;
        dropping.push_back(index);
    };
    for (const std::size_t index : carried)
        if (!dxfCarriedPairsWritable(objects[index].pairs))
            drop(index);
    for (auto replacement = plan.replacements.begin(); replacement != plan.replacements.end();) {
        if (dxfCarriedPairsWritable(objects[replacement->second].pairs)) {
            ++replacement;
            continue;
        }
        drop(replacement->second);
        plan.replacementDictionaries.erase(replacement->first);
        // An entry of a template record's dictionary is written only as the
        // file's: nothing may point at the template's.
        for (const DxfTemplateExtensionDictionary& d : dxfTemplateExtensionDictionaries())
            for (const DxfTemplateEntry& e : d.entries)
                if (e.handle == replacement->first)
                    plan.aliases.erase(objects[replacement->second].handle);
        replacement = plan.replacements.erase(replacement);
    }
    plan.damaged = dropping;
    for (std::size_t next = 0; next < dropping.size(); ++next) {
        const std::uint32_t handle = objects[dropping[next]].handle;
        for (auto [child, last] = children.equal_range(handle); handle != 0 && child != last; ++child)
            if (plan.written[child->second]) {
                drop(child->second);
                plan.lostWithDamaged.push_back(child->second);
            }
    }
    for (auto& [dictionary, entries] : plan.addedEntries)
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const auto& entry) { return dropped[entry.second]; }),
                      entries.end());

    // Left out: what hangs on records the save writes anew without their
    // dictionaries, found by following owners up to a record that is no
    // object. What hangs on an entity the open did not keep goes with it,
    // as the open names.
    // The entities' handles, gathered only when an object needs them: a
    // drawing of a million lines saves without a set of a million.
    std::unordered_set<std::uint32_t> entities;
    bool entitiesGathered = false;
    const auto isEntity = [&](std::uint32_t handle) {
        if (!entitiesGathered) {
            entitiesGathered = true;
            for (const auto& [place, handles] : kept.entityHandles)
                for (const auto& [id, fileHandle] : handles)
                    entities.insert(fileHandle);
        }
        return entities.count(handle) != 0;
    };
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // Nor is the draw order of a layout the open did not find.
        if (kindOf(objects[i]) == L"SORTENTSTABLE") {
            const std::uint32_t handle = dxfSortTableRecord(objects[i].pairs);
            const auto record = kept.tableRecords.find(handle);
            if (record != kept.tableRecords.end() && otherLayoutRecord(record->second.second) &&
                !kept.blockRecords.count(handle))
                plan.notKept.push_back(i);
            continue;
        }
        if (plan.written[i] || dropped[i] || i == root || handledElsewhere(kindOf(objects[i])))
            continue;
        std::uint32_t owner = ownerOf(objects[i]);
        std::set<std::uint32_t> seen;
        bool template_ = false;
        while (owner != 0 && seen.insert(owner).second) {
            if (plan.aliases.count(owner)) {
                template_ = true;
                break;
            }
            const auto up = byHandle.find(owner);
            if (up == byHandle.end())
                break;
            owner = ownerOf(objects[up->second]);
        }
        const bool onDroppedEntity = owner != 0 && !byHandle.count(owner) && !kept.tableRecords.count(owner) &&
                                     !kept.extensionDictionaries.count(owner) && !kept.suns.count(owner) &&
                                     !isEntity(owner);
        if (!template_ && !onDroppedEntity)
            plan.notKept.push_back(i);
    }
    return plan;
}
