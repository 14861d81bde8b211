// HATCH (5141): a hatch bounded by the selected objects, filled with a
// pattern named, chosen in the hatch-pattern dialog, or solid.
#include "app_state.h"
#include "boundary_chains.h"
#include "boundary_gaps.h"
#include "command_dialogs.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "hatch.h"
#include "hatch_pattern.h"
#include "my_view.h"

#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string>

namespace {

// Lowers both names one character at a time and stops at the first difference. The lengths are
// compared first because the loop uses a's positions to index b.
bool sameNameIgnoringCase(const std::wstring& a, const std::wstring& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return true;
}

// Null means the table has not loaded. Both callers treat that like a pattern that was not found,
// and the hatch becomes solid.
const std::vector<HatchPattern>* patternTable()
{
    HatchPatternTable& table = hatchPatternTable();
    return table.loaded() ? &table.patterns() : nullptr;
}

// The support file's patterns are in inches.
bool metricDrawing(const CommandContext& ctx)
{
    return ctx.view.drawing && ctx.view.drawing->fileVariables.measurement == 1;
}

// The chained edges are fresh copies: their extents are computed here, so
// that the origin goes to the middle of the boundary.
void refreshBoundaryExtents(mmHatch& hatch)
{
    for (HatchLoop& loop : hatch.loops) {
        if (loop.polyline)
            loop.polyline->updateExtent();
        if (loop.edges) {
            for (const auto& edge : *loop.edges) {
                if (edge)
                    edge->updateExtent();
            }
        }
    }
}

std::wstring openBoundaryMessage(const BoundaryGap& gap)
{
    wchar_t buffer[256];
    std::swprintf(buffer, std::size(buffer),
                  L"Error: Hatch boundaries are not valid: the boundary is open between %.4f,%.4f and %.4f,%.4f. "
                  L"Hatch is not created!",
                  gap.from.x, gap.from.y, gap.to.x, gap.to.y);
    return buffer;
}

// The finish shared by both ways of choosing a pattern. Unlike the failure path of boundaryStep,
// it also marks the display lists for rebuilding, because by now a hatch may have joined the
// drawing.
void endHatch(CommandContext& ctx, std::wstring& text)
{
    CMyView& view = ctx.view;
    view.commandEntity.reset();
    text.clear();
    view.endCommand();
    view.regenDisplayLists = true;
    view.requestRegen();
}

// Builds the loops from the selection, then either ends the command or moves on to the pattern
// prompt. Gaps are looked for only when building succeeded, so the message with coordinates means
// the loops were built but one is open; any other failure gets the general message.
void boundaryStep(CommandContext& ctx, std::wstring& text, mmHatch& hatch)
{
    CMyView& view = ctx.view;
    EntitySpace* space = view.activeSpace();
    const bool built = space && buildHatchBoundaries(view, hatch);
    const BoundaryGap gap = built ? firstOpenLoop(hatch) : BoundaryGap{};
    if (!built || gap.open) {
        if (gap.open) {
            ctx.message(openBoundaryMessage(gap));
        } else {
            ctx.message(L"Error: Hatch boundaries are not valid. Hatch is not created!");
        }
        appState().tempEntity = nullptr;
        // The hatch parameter refers to the object held here, so nothing after this reset may use
        // it.
        view.commandEntity.reset();
        text.clear();
        view.endCommand();
        view.requestRegen();
        return;
    }
    view.applyCurrentSettings(hatch);
    appState().tempPointIndex = 0;
    refreshBoundaryExtents(hatch);
    hatch.recenter();
    view.inputMode = 1;
    view.commandStep = 2;
    ctx.setPrompt(L"Type pattern name or [Choose from pattern list]: <Choose from list> ");
    text.clear();
}

// A table that is not loaded, a cancelled dialog and an index outside the table all end the same
// way: the hatch is still made, but solid. The table is tested first, so without one the dialog is
// not shown. The index is tested for below zero before the cast, which would turn -1 into a huge
// number.
void chosenPattern(CommandContext& ctx, mmHatch& hatch)
{
    const std::vector<HatchPattern>* patterns = patternTable();
    HatchPatternChoice choice;
    if (!patterns || !commandDialogs().chooseHatchPattern(choice) || choice.index < 0 ||
        static_cast<std::size_t>(choice.index) >= patterns->size()) {
        hatch.solid = true;
        ctx.message(L"Warning: Pattern not choosen. Solid assigned as default!");
        return;
    }
    const HatchPattern pattern =
        hatchPatternInDrawingUnits((*patterns)[static_cast<std::size_t>(choice.index)], metricDrawing(ctx));
    if (isSolidPattern(pattern)) {
        hatch.pattern = pattern;
        hatch.solid = true;
    } else {
        // Angle and scale come from the dialog here, while a typed name uses the ones stored with
        // the pattern.
        hatch.pattern = hatchFormPattern(pattern, choice.angle, choice.scale);
        hatch.solid = false;
    }
}

// Takes the first pattern in table order whose name matches, ignoring case. An unknown name does
// not repeat the prompt: the hatch falls back to solid with a warning.
void namedPattern(CommandContext& ctx, const std::wstring& name, mmHatch& hatch)
{
    if (const std::vector<HatchPattern>* patterns = patternTable()) {
        for (const HatchPattern& pattern : *patterns) {
            if (sameNameIgnoringCase(pattern.name, name)) {
                // SOLID is a fill, not lines: scaled to millimetres its lines
                // would stand apart.
                if (isSolidPattern(pattern)) {
                    hatch.pattern = pattern;
                    hatch.solid = true;
                    return;
                }
                // Kept in the form a hatch draws: the table's angle and scale.
                hatch.pattern = hatchFormPattern(hatchPatternInDrawingUnits(pattern, metricDrawing(ctx)),
                                                 pattern.angle, pattern.scale);
                hatch.solid = false;
                return;
            }
        }
    }
    hatch.solid = true;
    ctx.message(L"Warning: Pattern not found. Solid assigned as default!");
}

// Runs the command's two steps: step 1 turns the selection into boundaries, step 2 takes the
// pattern and adds the hatch. An empty line at step 2 opens the dialog; other text is looked up as
// a name. If the view's command entity is not a hatch, nothing happens and the text is left as it
// was.
void hatchStep(CommandContext& ctx, std::wstring& text, bool)
{
    CMyView& view = ctx.view;
    auto* hatch = dynamic_cast<mmHatch*>(view.commandEntity.get());
    if (!hatch)
        return;
    if (view.commandStep == 1) {
        boundaryStep(ctx, text, *hatch);
        return;
    }
    if (view.commandStep != 2)
        return;
    if (text.empty())
        chosenPattern(ctx, *hatch);
    else
        namedPattern(ctx, text, *hatch);
    hatch->updateGrips();
    hatch->updateExtent();
    // Only now, with its pattern, does the hatch join the drawing: Esc at
    // the pattern prompt leaves none.
    if (EntitySpace* space = view.activeSpace()) {
        // The id is set before the hatch is added, so it enters the space already numbered, and
        // the undo step follows once it is there. endHatch has to stay last, because hatch points
        // to the entity that it releases.
        hatch->id = space->nextEntityId();
        AddEntity(*space, view.commandEntity);
        pushCreationUndo(ctx, *hatch);
    }
    endHatch(ctx, text);
}

} // namespace

void registerHatchCommand(CommandRegistry& registry)
{
    registry.setSteps(5141, hatchStep);
}
