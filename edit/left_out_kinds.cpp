#include "left_out_kinds.h"

#include "drawing_data.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"

std::wstring leftOutWarning(CMyView& view, const std::vector<int32_t>& ids, bool copies)
{
    EntitySpace* space = view.activeSpace();
    if (!space || !view.drawing || !copies)
        return {};
    int viewports = 0;
    for (int32_t id : ids) {
        const mmObject* entity = FindEntity(*space, id);
        viewports += entity && entity->typeCode == EntityTypeViewport ? 1 : 0;
    }
    if (viewports == 0)
        return {};
    const std::wstring count = std::to_wstring(viewports) + (viewports == 1 ? L" viewport is" : L" viewports are");
    return L"Warning: " + count + L" not copied: a copy would repeat its view.";
}
