// VIEWPORT (4591), in a layout: a viewport frame from two corners of the
// view's rubber rectangle, showing what the Model tab shows.
#include "app_state.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "layer.h"
#include "my_view.h"
#include "polyline.h"
#include "view_frame.h"
#include "viewport.h"

#include <algorithm>

namespace {

// The viewport looks at what the Model tab's window shows: its client
// rectangle in drawing coordinates becomes the viewport's view window and
// the viewport is zoomed to it.
void showModelTabView(CMyView& view, mmViewport& viewport)
{
    CMyView* model = view.frame ? view.frame->viewOfTab(0) : nullptr;
    if (!model || model == &view || model->clientWidth <= 0 || model->clientHeight <= 0)
        return;
    model->updateTransforms();
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    model->pixelToWorld(0, model->clientHeight, x1, y1, false);
    model->pixelToWorld(model->clientWidth, 0, x2, y2, false);
    const double mx = model->coordOffset.x;
    const double my = model->coordOffset.y;
    viewport.viewWindow = DrawingRect{std::min(x1, x2) + mx, std::min(y1, y2) + my, std::max(x1, x2) + mx,
                                      std::max(y1, y2) + my};
    // Zoomed from the window's numbers, not through the frame's whole pixels,
    // so that what the viewport shows and the view it keeps are one.
    if (!view.layout || !showViewWindow(*view.layout, viewport))
        return;
    view.regenDisplayLists = true;
    view.updateTransforms();
}

void makeViewport(CommandContext& ctx, std::wstring& text)
{
    CMyView& view = ctx.view;
    LayoutSpace* layout = view.layout;
    if (layout && view.rubberRect && view.rubberRect->vertices.count >= 4) {
        auto viewport = std::make_shared<mmViewport>();
        viewport->layerId = 0;
        viewport->color = 0xFFFFFF;
        viewport->colorSetting = 7;
        viewport->shown = true;
        viewport->lineWeight = 1;
        viewport->lineWeightSetting = -1;
        viewport->lineType = LineTypeContinuous;
        viewport->lineTypeSetting = LineTypeContinuous;
        viewport->id = layout->nextEntityId();
        viewport->viewportIndex = layout->appendViewport(viewport->id);
        view.currentViewportId = viewport->id;
        view.currentViewportIndex = viewport->viewportIndex;
        for (int i = 0; i < 4; ++i)
            viewport->addPoint(view.rubberRect->vertices[i]);
        viewport->updateExtent();
        AddEntity(*layout, viewport);
        // Typed corners too: a viewport always opens on the Model tab's view.
        showModelTabView(view, *viewport);
        pushCreationUndo(ctx, *viewport);
    }
    text.clear();
    view.endCommand();
    view.requestRegen();
}

void viewportStep(CommandContext& ctx, std::wstring& text, bool picked)
{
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
