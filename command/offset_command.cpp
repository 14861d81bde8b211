// OFFSET (7101): the distance or Through, the object, the side or through point.
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_reach.h"
#include "drawing_steps.h"
#include "edit_command_support.h"
#include "my_view.h"
#include "object.h"
#include "offset.h"
#include "undo_steps.h"

#include <cmath>
#include <cwctype>

namespace {

constexpr const wchar_t* OffsetOutOfReach = L"Error: The offset would lie beyond 1e15, out of range. Nothing changed.";

// Whether the entity's extents grown by the distance stay within reach.
bool offsetStaysInReach(const mmObject& entity, double distance)
{
    const DrawingRect& e = entity.extent;
    const double d = std::fabs(distance);
    return e.minX > e.maxX || (withinReach(e.minX - d) && withinReach(e.maxX + d) && withinReach(e.minY - d) &&
                               withinReach(e.maxY + d));
}

// The copies made, every vertex within reach; else they are erased again.
bool keepOffsetCopies(CMyView& view, const std::vector<int32_t>& ids)
{
    EntitySpace* space = view.activeSpace();
    if (!space)
        return true;
    bool usable = true;
    for (int32_t id : ids) {
        const mmObject* copy = FindEntity(*space, id);
        for (int i = 0; copy && usable && i < copy->vertices.count; ++i)
            usable = withinReach(copy->vertices[i]);
    }
    if (!usable) {
        for (int32_t id : ids) {
            if (mmObject* copy = FindEntity(*space, id))
                copy->erased = true;
        }
    }
    return usable;
}

// Step 1 takes the distance, step 2 the object, step 3 the side or through point. The distance
// travels between steps in commandParams.number, where a negative value stands for Through.
void offsetStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    switch (view.commandStep) {
    case 1: {
        // A click, an empty line or text beginning with T selects Through and leaves the distance
        // at -1.
        const bool through = picked || text.empty() || std::towupper(text[0]) == L'T';
        double distance = -1.0;
        if (!through && !takeTypedNumber(ctx, text, distance))
            return;
        view.commandParams.number = distance;
        view.commandStep = 2;
        view.inputMode = 2;
        view.singlePick = true;
        view.showGrips = false;
        ctx.setPrompt(L"Specify object to offset: ");
        text.clear();
        break;
    }
    case 2:
        // A refused object leaves commandStep at 2, so another can be picked.
        if (const mmObject* entity = firstSelectedEntity(view); entity && refuseLockedPick(ctx, *entity)) {
            text.clear();
            return;
        }
        view.commandStep = 3;
        view.inputMode = 1;
        ctx.setPrompt(view.commandParams.number < 0.0 ? L"Specify through point: "
                                                       : L"Specify point on side to offset: ");
        text.clear();
        break;
    case 3: {
        mmPoint side;
        if (!stepPoint(ctx, text, picked, view.commandParams.pointA, side))
            return;
        if (mmObject* entity = firstSelectedEntity(view)) {
            // Through has no distance to test beforehand, so this check is skipped for it. A given
            // distance is tested here, before any copy exists, and its copies are tested again
            // below.
            const double distance = view.commandParams.number;
            // Through a point: the copies are checked once made.
            if (distance >= 0.0 && !offsetStaysInReach(*entity, distance)) {
                ctx.message(OffsetOutOfReach);
                endEditCommand(ctx, text);
                return;
            }
            EditOutcome outcome;
            offsetEntity(view, *entity, distance, side, &outcome);
            // Only copies that are kept get an undo step; those erased by the check leave none.
            if (keepOffsetCopies(view, outcome.createdIds))
                pushCreationStep(view, outcome.createdIds);
            else
                ctx.message(OffsetOutOfReach);
            if (!outcome.message.empty())
                ctx.message(outcome.message);
        }
        endEditCommand(ctx, text);
        break;
    }
    default:
        break;
    }
}

} // namespace

void registerOffsetCommand(CommandRegistry& registry)
{
    registry.setSteps(7101, offsetStep);
}
