// VIEWPORT (4591), in a layout: a viewport frame from two corners of the
// view's rubber rectangle, showing what the Model tab shows.
#include "app_state.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "layer.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "viewport.h"

namespace {

void makeViewport(CommandContext& ctx, std::wstring& text)
{
    CMyView& view = ctx.view;
    LayoutSpace* layout = view.layout;
    // Without a layout or a rubber rectangle of four corners no viewport is made, but the command
    // ends all the same.
    if (layout && view.rubberRect && view.rubberRect->vertices.count >= 4) {
        auto viewport = makePooledEntity<mmViewport>();
        viewport->layerId = 0;
        viewport->color = 0xFFFFFF;
        viewport->colorSetting = 7;
        viewport->shown = true;
        viewport->lineWeight = 1;
        viewport->lineWeightSetting = -1;
        viewport->lineType = LineTypeContinuous;
        viewport->lineTypeSetting = LineTypeContinuous;
        // The id comes first because appendViewport() registers the viewport under it and returns
        // the index. Both then make this the view's current viewport.
        viewport->id = layout->nextEntityId();
        viewport->viewportIndex = layout->appendViewport(viewport->id);
        view.currentViewportId = viewport->id;
        view.currentViewportIndex = viewport->viewportIndex;
        // The corners are copied before the extent is computed from them, and the viewport enters
        // the layout only when both are set.
        for (int i = 0; i < 4; ++i)
            viewport->addPoint(view.rubberRect->vertices[i]);
        viewport->updateExtent();
        AddEntity(*layout, viewport);
        // Typed corners too: a viewport always opens on the Model tab's view.
        view.showModelTabView(*viewport);
        pushCreationUndo(ctx, *viewport);
    }
    text.clear();
    view.endCommand();
    view.requestRegen();
}

void viewportStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    // False means the rectangle is not complete yet, so the command waits; the viewport is made in
    // the same call that completes the second corner.
    if (!rubberRectCorner(ctx, text, picked, PointForm::Full, true, L"Specify second corner of viewport: "))
        return;
    ctx.view.commandStep = 3;
    makeViewport(ctx, text);
}

} // namespace

void registerViewportCommand(CommandRegistry& registry)
{
    registry.setSteps(4591, viewportStep);
}
