/*
 * Gives hatches that name a pattern but carry no lines the lines of the program's own pattern, and
 * words a notice about it. One PatternFill walks the model space and then each layout, descending
 * into blocks and into the children of block references. It gathers the names it could and could
 * not serve, and these become the two halves of the notice.
 */
#include "undefined_patterns.h"

#include "block.h"
#include "block_ref.h"
#include "drawing_data.h"
#include "hatch.h"

#include <cwctype>
#include <set>

namespace {

bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

struct PatternFill {
    const OwnPatterns& ownPatterns;
    bool metric = false;
    // Sets list each name once and in sorted order. They compare exactly, so two spellings of one
    // name that differ in case are both listed.
    std::set<std::wstring> taken;
    std::set<std::wstring> lacking;

    const std::vector<HatchPattern>* own = nullptr;

    const HatchPattern* ownOf(const std::wstring& name)
    {
        // The pointer is kept after the first call, so the patterns must stay alive and unmoved
        // until the walk ends.
        if (!own)
            own = &ownPatterns();
        for (const HatchPattern& pattern : *own)
            if (!pattern.lines.empty() && sameNameIgnoringCase(pattern.name, name))
                return &pattern;
        return nullptr;
    }

    void fill(mmHatch& hatch)
    {
        const std::wstring& name = hatch.pattern.name;
        const HatchPattern* found = name.empty() ? nullptr : ownOf(name);
        if (!found) {
            lacking.insert(name.empty() ? std::wstring(L"(no name)") : name);
            return;
        }
        const HatchPattern drawn =
            hatchFormPattern(hatchPatternInDrawingUnits(*found, metric), hatch.pattern.angle, hatch.pattern.scale);
        // The lines are stored already turned and scaled. The hatch keeps its own name, angle and
        // scale, which describe how these lines came about.
        hatch.pattern.lines = drawn.lines;
        taken.insert(name);
    }

    void walk(const EntityList& entities)
    {
        for (const EntityPtr& entity : entities) {
            if (!entity)
                continue;
            if (entity->typeCode == EntityTypeBlockRef) {
                walk(static_cast<const mmBlockRef&>(*entity).children);
                continue;
            }
            if (entity->typeCode != EntityTypeHatch)
                continue;
            auto& hatch = static_cast<mmHatch&>(*entity);
            // Solid hatches need no lines, and a hatch that has some keeps them.
            if (!hatch.solid && !isSolidPattern(hatch.pattern) && hatch.pattern.lines.empty())
                fill(hatch);
        }
    }

    void walkSpace(const EntitySpace& space)
    {
        walk(space.entities);
        for (const auto& [id, block] : space.blocks)
            if (block)
                walk(block->entities);
    }
};

std::wstring joined(const std::set<std::wstring>& names)
{
    std::wstring list;
    for (const std::wstring& name : names)
        list += (list.empty() ? L"" : L", ") + name;
    return list;
}

} // namespace

std::wstring takeOwnPatternsForUndefined(DrawingData& drawing, const OwnPatterns& ownPatterns)
{
    PatternFill fill{ownPatterns, drawing.fileVariables.measurement == 1, {}, {}, nullptr};
    fill.walkSpace(drawing.model);
    for (int32_t i = 0; i < drawing.layoutCount(); ++i)
        if (const LayoutSpace* layout = drawing.layout(i))
            fill.walkSpace(*layout);
    std::wstring notice;
    if (!fill.taken.empty())
        notice = L"Hatch patterns the drawing does not define take the program's own: " + joined(fill.taken);
    // When names were taken as well, the second half continues the same sentence after a
    // semicolon; alone it needs its own opening.
    if (!fill.lacking.empty())
        notice += (notice.empty() ? L"Hatch patterns the drawing does not define (their hatches show no lines): "
                                  : L"; those the program lacks show no lines: ") +
                  joined(fill.lacking);
    return notice;
}
