#include "left_out_kinds.h"

#include "drawing_data.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"

namespace {

// SOLID and TRACE are plane outlines that travel with the drawing's other
// geometry; the other carried kinds are annotations of no place of their own.
bool carriedOutline(const CarriedRecord& record)
{
    if (record.attribute || record.pairs.empty())
        return false;
    const std::wstring& name = record.pairs.front().value;
    return name == L"SOLID" || name == L"TRACE";
}

std::wstring counted(int count, const wchar_t* one, const wchar_t* many)
{
    return std::to_wstring(count) + L" " + (count == 1 ? one : many);
}

} // namespace

std::wstring leftOutWarning(CMyView& view, const std::vector<int32_t>& ids, bool copies)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing)
        return {};
    int viewports = 0;
    if (copies) {
        for (int32_t id : ids) {
            const mmObject* entity = FindEntity(*space, id);
            viewports += entity && entity->typeCode == EntityTypeViewport ? 1 : 0;
        }
    }
    int outlines = 0;
    if (!ids.empty()) {
        if (const std::vector<CarriedRecord>* records =
                view.drawing->carried.at(space, CarriedRecords::kSpaceItself)) {
            for (const CarriedRecord& record : *records)
                outlines += carriedOutline(record) ? 1 : 0;
        }
    }
    std::wstring message;
    if (viewports > 0)
        message = counted(viewports, L"viewport is", L"viewports are") + L" not copied: a copy would repeat its view";
    if (outlines > 0) {
        message += message.empty() ? L"" : L"; ";
        message += counted(outlines, L"SOLID or TRACE outline", L"SOLID or TRACE outlines") +
                   L" of the drawing, kept as read and not selectable, stayed where they were";
    }
    return message.empty() ? message : L"Warning: " + message + L".";
}
