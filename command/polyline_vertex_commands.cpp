// PVERTEXADD (7171) and PVERTEXDEL (7181): a polyline (or, for adding, a
// spline), then the point.
#include "command_registry.h"
#include "edit_command_support.h"
#include "entity_types.h"
#include "my_view.h"
#include "object.h"
#include "polyline_vertex.h"

namespace {

// The common end after an edit: the drawing is regenerated and the selection dropped before the
// command closes.
void finish(CommandContext& ctx, std::wstring& text)
{
    ctx.view.requestRegen();
    ctx.view.clearSelectionAndInput(true);
    endEditCommand(ctx, text);
}

// Moves to a step that waits for a point. The text is cleared so that the input just used is not
// read again as that point.
void askForPoint(CommandContext& ctx, std::wstring& text, int step, const wchar_t* prompt)
{
    ctx.view.commandStep = step;
    ctx.view.inputMode = 1;
    ctx.setPrompt(prompt);
    text.clear();
}

// A polyline needs one point and is done in step 2. A spline needs two: an existing fit point in
// step 2, then the new location in step 3. The entity is fetched from the selection on every call,
// so the selection has to last until finish clears it.
void vertexAddStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmObject* entity = firstSelectedEntity(view);
    // A locked object is refused at the pick, and step 1 stays open for another one.
    if (view.commandStep == 1 && entity && refuseLockedPick(ctx, *entity)) {
        text.clear();
        return;
    }
    switch (view.commandStep) {
    case 1:
        if (isPolyline(entity))
            askForPoint(ctx, text, 2, L"Specify vertex location: ");
        else if (entity && entity->typeCode == EntityTypeSpline)
            askForPoint(ctx, text, 2, L"Specify existing fit point: ");
        else {
            ctx.message(L"Error: You must select polyline/spline object!");
            endEditCommand(ctx, text);
        }
        break;
    case 2: {
        mmPoint at;
        // No usable point leaves the step waiting.
        if (!stepPoint(ctx, text, picked, view.commandParams.pointA, at))
            return;
        // The entity is tested again because it is looked up anew in each step; here the command
        // ends with nothing changed.
        if (!entity || entity->extensionCreated) {
            endEditCommand(ctx, text);
            return;
        }
        if (entity->typeCode == EntityTypeSpline) {
            askForPoint(ctx, text, 3, L"Specify vertex location: ");
            return;
        }
        addPolylineVertex(*entity, at);
        finish(ctx, text);
        break;
    }
    case 3: {
        mmPoint at;
        // pointB is used here and pointA in step 2, so the new location does not take the place of
        // the fit point given before.
        if (!stepPoint(ctx, text, picked, view.commandParams.pointB, at))
            return;
        if (entity && !entity->extensionCreated)
            addSplineVertex(*entity, at);
        finish(ctx, text);
        break;
    }
    default:
        break;
    }
}

// Like vertexAddStep but for polylines only, so it is done after one point.
void vertexDeleteStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmObject* entity = firstSelectedEntity(view);
    if (view.commandStep == 1 && entity && refuseLockedPick(ctx, *entity)) {
        text.clear();
        return;
    }
    if (view.commandStep == 1) {
        if (isPolyline(entity)) {
            askForPoint(ctx, text, 2, L"Specify vertex to remove: ");
        } else {
            ctx.message(L"Error: You must select polyline object!");
            endEditCommand(ctx, text);
        }
        return;
    }
    if (view.commandStep != 2)
        return;
    mmPoint at;
    if (!stepPoint(ctx, text, picked, view.commandParams.pointA, at))
        return;
    // Checked before the removal, which needs an entity to work on; otherwise the command just
    // ends.
    if (!entity || entity->extensionCreated) {
        endEditCommand(ctx, text);
        return;
    }
    removePolylineVertex(*entity, at);
    finish(ctx, text);
}

} // namespace

void registerPolylineVertexCommands(CommandRegistry& registry)
{
    registry.setSteps(7171, vertexAddStep);
    registry.setSteps(7181, vertexDeleteStep);
}
