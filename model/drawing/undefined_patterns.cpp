#include "undefined_patterns.h"

#include "block.h"
#include "drawing_data.h"
#include "hatch.h"

#include <set>

namespace {

void collect(const EntityList& entities, std::set<std::wstring>& names)
{
    for (const EntityPtr& entity : entities) {
        if (!entity || entity->typeCode != EntityTypeHatch)
            continue;
        const auto& hatch = static_cast<const mmHatch&>(*entity);
        if (!hatch.solid && !isSolidPattern(hatch.pattern) && hatch.pattern.lines.empty())
            names.insert(hatch.pattern.name.empty() ? std::wstring(L"(no name)") : hatch.pattern.name);
    }
}

void collectSpace(const EntitySpace& space, std::set<std::wstring>& names)
{
    collect(space.entities, names);
    for (const auto& [id, block] : space.blocks)
        if (block)
            collect(block->entities, names);
}

} // namespace

std::wstring undefinedPatternsNotice(const DrawingData& drawing)
{
    std::set<std::wstring> names;
    collectSpace(drawing.model, names);
    for (int32_t i = 0; i < drawing.layoutCount(); ++i)
        if (const LayoutSpace* layout = drawing.layout(i))
            collectSpace(*layout, names);
    if (names.empty())
        return std::wstring();
    std::wstring list;
    for (const std::wstring& name : names)
        list += (list.empty() ? L"" : L", ") + name;
    return L"Hatch patterns the drawing does not define (their hatches show no lines): " + list;
}
