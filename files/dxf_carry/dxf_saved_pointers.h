#pragma once

#include "carried_records.h"
#include "dxf_carry_objects_plan.h"
#include "dxf_pairs.h"
#include "import_skips.h"

#include <cstdint>
#include <string>
#include <unordered_map>

class DrawingData;
class DxfCarriedObjectsWriter;

// The file's objects a save writes back (its own or the template's of the
// same name), for the pointers of what is written as read: a record's
// material, visual or plot style and a header variable's handles keep
// their target when it is written, and are named after the open when not.
class DxfSavedPointers {
public:
    // writer gives the handles of a save; without it only what is written
    // is known (after an open).
    DxfSavedPointers(const CarriedFileObjects& kept, const DxfObjectsPlan& plan,
                     const DxfCarriedObjectsWriter* writer = nullptr);

    // The kind ("MATERIAL") of the file's object with the handle when the
    // save writes it; null when not.
    const std::wstring* kindOf(std::uint32_t fileHandle) const;
    // The handle the save gives the object, when it writes one of the kind
    // (any kind for an empty one); empty when not.
    DxfHandleText reference(std::uint32_t fileHandle, const std::wstring& kind = {}) const;

private:
    std::unordered_map<std::uint32_t, std::wstring> kinds_;
    const DxfCarriedObjectsWriter* writer_;
};

// The object kind a record's own pointer of the code names and what it is
// called after the open: 347 a MATERIAL ("material"), 348 a VISUALSTYLE
// ("visual style"), 390 a plot style name ("plot style"); null for the
// other codes.
struct DxfOwnPointer {
    int code;
    const wchar_t* kind;
    const char* called;
};
const DxfOwnPointer* dxfOwnPointer(int code);

// The header variables written as read whose handles name an object the
// save does not write, as "$CMATERIAL header value" in notKept.
void dxfNameHeaderPointersNotKept(const DrawingData& drawing, const DxfSavedPointers& saved, SkippedKinds& notKept);
