// TRIM (7111) and EXTEND (7121): the edges, then one object per pick until
// Enter.
#include "command_line.h"
#include "command_registry.h"
#include "edit_command_support.h"
#include "extend.h"
#include "my_view.h"
#include "object.h"
#include "replacement_undo.h"
#include "trim.h"

#include <algorithm>
#include <vector>

namespace {

bool usableEdge(const mmObject* entity)
{
    return entity && !entity->erased && entity->shown;
}

// The ids of the edges: the selected objects, or with nothing selected
// every visible entity of the space, in ascending id order.
std::vector<int32_t> edgeIds(CMyView& view, bool everything)
{
    std::vector<int32_t> ids;
    EntitySpace* space = view.activeSpace();
    if (!space)
        return ids;
    if (everything) {
        for (const auto& entity : space->entities)
            if (usableEdge(entity.get()))
                ids.push_back(entity->id);
        std::sort(ids.begin(), ids.end());
    } else {
        const int32_t n = view.getSelectedCount();
        for (int32_t i = 0; i < n; ++i) {
            const int32_t id = view.getSelectedId(i);
            if (usableEdge(FindEntity(*space, id)))
                ids.push_back(id);
        }
    }
    return ids;
}

// Step 1's edges: the objects picked until Enter, or every visible entity
// when Enter came first. The picks are dropped, the edges are not shown.
std::vector<int32_t> takeEdges(CMyView& view)
{
    const bool everything = view.getSelectedCount() < 1;
    std::vector<int32_t> ids = edgeIds(view, everything);
    if (!everything)
        view.clearSelectionAndInput(true);
    return ids;
}

void askForObject(CommandContext& ctx, std::size_t edges, const wchar_t* prompt)
{
    CMyView& view = ctx.view;
    ctx.message(std::to_wstring(edges) + L" objects selected.");
    view.commandStep = 2;
    view.singlePick = true;
    view.inputMode = 2;
    ctx.setPrompt(prompt);
}

// TRIM and EXTEND act where the object was picked: one handed over without
// a point is refused and the step asks again.
bool refusedWithoutPoint(CommandContext& ctx, std::wstring& text, const wchar_t* message, const wchar_t* prompt)
{
    if (!ctx.line.pickWithoutPoint || ctx.view.getSelectedCount() < 1)
        return false;
    ctx.message(message);
    ctx.view.clearSelectionAndInput(true);
    ctx.setPrompt(prompt);
    text.clear();
    return true;
}

void trimStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    CommandParams& params = view.commandParams;
    if (view.commandStep == 1) {
        const std::vector<int32_t> ids = takeEdges(view);
        params.idSet = std::set<int32_t>(ids.begin(), ids.end());
        askForObject(ctx, params.idSet.size(), L"Select object to trim: ");
        text.clear();
        return;
    }
    if (view.commandStep != 2)
        return;
    if (!picked && text.empty()) {
        endEditCommand(ctx, text);
        return;
    }
    if (refusedWithoutPoint(ctx, text, L"An object given without a point cannot be trimmed: pick it at the part to remove.",
                            L"Select object to trim: "))
        return;
    mmObject* entity = firstSelectedEntity(view);
    if (view.getSelectedCount() < 1) {
        endEditCommand(ctx, text);
        return;
    }
    if (entity && !refuseLockedPick(ctx, *entity)) {
        EditOutcome outcome;
        // An entity without a cut stays as it was.
        if (trimEntity(view, *entity, view.inputPoint, &outcome)) {
            params.idSet.erase(entity->id);
            eraseReplacedEntity(view, *entity, outcome.createdIds);
        }
        if (!outcome.message.empty())
            ctx.message(outcome.message);
    }
    view.requestRegen();
    view.clearSelectionAndInput(true);
    ctx.setPrompt(L"Select object to trim: ");
    text.clear();
}

void extendStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    CommandParams& params = view.commandParams;
    if (view.commandStep == 1) {
        params.ids = takeEdges(view);
        askForObject(ctx, params.ids.size(), L"Select object to extend: ");
        text.clear();
        return;
    }
    if (view.commandStep != 2)
        return;
    if ((!picked && text.empty()) || view.getSelectedCount() < 1) {
        endEditCommand(ctx, text);
        return;
    }
    if (refusedWithoutPoint(ctx, text, L"An object given without a point cannot be extended: pick it near the end to extend.",
                            L"Select object to extend: "))
        return;
    mmObject* entity = firstSelectedEntity(view);
    if (entity && !refuseLockedPick(ctx, *entity)) {
        std::wstring message;
        extendEntity(view, *entity, view.inputPoint, &message);
        if (!message.empty())
            ctx.message(message);
    }
    view.requestRegen();
    view.clearSelectionAndInput(true);
    ctx.setPrompt(L"Select object to extend: ");
    text.clear();
}

// EXTEND collects its edges as TRIM does, any number of picks until Enter;
// the objects to extend are then picked one at a time.
bool extendStart(CommandContext& ctx, const BuiltinCommand& command)
{
    startBuiltinPlain(ctx, command);
    ctx.view.singlePick = false;
    return true;
}

} // namespace

void registerTrimExtendCommands(CommandRegistry& registry)
{
    registry.setStart(L"EXTEND", extendStart);
    registry.setSteps(7111, trimStep);
    registry.setSteps(7121, extendStep);
}
