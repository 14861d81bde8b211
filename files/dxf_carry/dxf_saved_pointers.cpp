/*
 * Answers, for a handle read from the file, whether the save writes that object and under which
 * handle, and names the header variables whose handles lose their target. The constructor
 * condenses the plan into one map from file handle to object kind; kindOf reads it, and both
 * reference and the header check go through kindOf. Handles of the save come from the writer, so
 * without one reference stays empty while kindOf still answers.
 */
#include "dxf_saved_pointers.h"

#include "drawing_data.h"
#include "dxf_carry_objects.h"
#include "dxf_carry_read.h"
#include "dxf_pair_check.h"
#include "dxf_write_header.h"
#include "utf8_text.h"

#include <algorithm>
#include <set>

DxfSavedPointers::DxfSavedPointers(const CarriedFileObjects& kept, const DxfObjectsPlan& plan,
                                   const DxfCarriedObjectsWriter* writer)
    : writer_(writer)
{
    // Holds unwritten objects too, because an alias may point at one the plan does not write
    // itself. Its pointers into kept serve only this constructor; kinds_ copies the strings.
    std::unordered_map<std::uint32_t, const CarriedObject*> byHandle;
    for (std::size_t i = 0; i < kept.objects.size(); ++i) {
        const CarriedObject& object = kept.objects[i];
        if (object.handle == 0)
            continue;
        byHandle.emplace(object.handle, &object);
        // plan.written runs parallel to kept.objects, and the first pair of an object gives its
        // kind, so a written object must have at least one pair.
        if (plan.written[i])
            kinds_.emplace(object.handle, object.pairs.front().value);
    }
    // What stands for the template's object of its name is that one.
    for (const auto& [fileHandle, templateHandle] : plan.aliases)
        if (const auto object = byHandle.find(fileHandle); object != byHandle.end())
            kinds_.emplace(fileHandle, object->second->pairs.front().value);
}

const std::wstring* DxfSavedPointers::kindOf(std::uint32_t fileHandle) const
{
    const auto found = kinds_.find(fileHandle);
    return found != kinds_.end() ? &found->second : nullptr;
}

DxfHandleText DxfSavedPointers::reference(std::uint32_t fileHandle, const std::wstring& kind) const
{
    const std::wstring* written = kindOf(fileHandle);
    if (!writer_ || !written || (!kind.empty() && *written != kind))
        return {};
    return writer_->savedReference(fileHandle);
}

const DxfOwnPointer* dxfOwnPointer(int code)
{
    static constexpr DxfOwnPointer pointers[] = {
        {347, L"MATERIAL", "material"},
        {348, L"VISUALSTYLE", "visual style"},
        {390, L"ACDBPLACEHOLDER", "plot style"},
    };
    for (const DxfOwnPointer& pointer : pointers)
        if (pointer.code == code)
            return &pointer;
    return nullptr;
}

void dxfNameHeaderPointersNotKept(const DrawingData& drawing, const DxfSavedPointers& saved, SkippedKinds& notKept)
{
    std::set<std::wstring> seen; // the first of a name is written
    for (const FileHeaderVariable& variable : drawing.fileVariables.header) {
        if (!seen.insert(variable.name).second)
            continue;
        const std::string name = utf8FromWide(variable.name);
        // A name that is as long in UTF-8 as in wide characters is plain ASCII: "$É" would be
        // three bytes against two characters.
        if (name.size() < 2 || name.front() != '$' || name.size() != variable.name.size() ||
            dxfHeaderWritesItself(name))
            continue;
        // Left out for what it holds whatever its handles name.
        if (std::any_of(variable.pairs.begin(), variable.pairs.end(), [](const CarriedPair& pair) {
                return pair.code == 5 || pair.code == 105 || !dxfPairWritable(pair.code, pair.value);
            }))
            continue;
        // One lost handle is enough to name the variable, and it is named once however many are
        // lost. Null handles point at nothing and do not count.
        if (std::any_of(variable.pairs.begin(), variable.pairs.end(), [&](const CarriedPair& pair) {
                return dxfHeaderPointerCode(pair.code) && !nullHandle(pair.value) &&
                       !saved.kindOf(dxfCarriedHex(pair.value));
            }))
            notKept.add(name + " header value");
    }
}
