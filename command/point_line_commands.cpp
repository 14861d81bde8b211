// POINT (4511) and LINE (4541).
#include "app_state.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "line.h"
#include "my_view.h"
#include "pooled_entity.h"

namespace {

constexpr const wchar_t* NextPointPrompt = L"Specify next point: ";

// A pick ends the command without adding a point here; a typed point is added first. Empty or
// refused text leaves the step waiting.
void pointStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    if (picked) {
        finishTemporary(ctx, text);
        return;
    }
    mmPoint point;
    if (text.empty() || !takeTypedPoint(ctx, text, PointForm::Full, point))
        return;
    view.addCommandPoint(point.x, point.y, point.z);
    finishTemporary(ctx, text);
}

// The finished segment gets its undo step; a new one starts at its end.
void startNextSegment(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    AppState& state = appState();
    mmObject* segment = state.tempEntity;
    if (!segment)
        return;
    // Grips and extent are brought up to the final vertices before the undo step is pushed.
    segment->updateGrips();
    segment->updateExtent();
    pushCreationUndo(ctx, *segment);
    ctx.setPrompt(NextPointPrompt);

    EntitySpace* space = view.activeSpace();
    // Without a second vertex there is no end to continue from. The finished segment already has
    // its undo step by now.
    if (!space || segment->vertices.count < 2)
        return;
    auto next = makePooledEntity<mmLine>();
    view.applyCurrentSettings(*next);
    next->addPoint(segment->vertices[1]);
    // The id is read before the move, which leaves next empty; the entity is then found again in
    // the space by that id.
    const int32_t id = next->id;
    AddEntity(*space, std::move(next));
    state.tempEntity = FindEntity(*space, id);
    // The new line already holds vertex 0, so the next point goes to index 1.
    if (state.tempEntity) {
        state.tempPointIndex = 1;
        ++space->nextId;
    }
    view.requestRegen();
}

// Points A, B and C run like this: A only moves the command to step 2, B completes A-B and starts
// a line at B, C completes B-C and starts one at C. Empty text ends the chain, and a line still
// lacking its second point is abandoned.
void lineStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    if (text.empty()) {
        const mmObject* segment = appState().tempEntity;
        if (segment && segment->vertices.count > 1)
            finishTemporary(ctx, text);
        else
            abandonTemporary(ctx, text);
        return;
    }
    mmPoint point;
    // Only typed points are added here, and only they can be a lone distance towards the cursor.
    if (!picked) {
        if (!takeTypedPoint(ctx, text, PointForm::FullDirectDistance, point))
            return;
        view.addCommandPoint(point.x, point.y, point.z);
    }
    text.clear();
    if (view.commandStep == 1) {
        view.commandStep = 2;
        ctx.setPrompt(NextPointPrompt);
        repaintView(view);
        return;
    }
    startNextSegment(ctx);
}

} // namespace

void registerPointLineCommands(CommandRegistry& registry)
{
    registry.setSteps(4511, pointStep);
    registry.setSteps(4541, lineStep);
}
