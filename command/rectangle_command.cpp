// RECTANGLE (4581): two corners of the view's rubber rectangle make a
// five-vertex polyline.
#include "app_state.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_steps.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"

namespace {

// Copies the rubber rectangle's corners into a new polyline. Without an active space or a rubber
// rectangle nothing is created, yet the command still ends.
void completeRectangle(CommandContext& ctx, std::wstring& text)
{
    CMyView& view = ctx.view;
    EntitySpace* space = view.activeSpace();
    if (space && view.rubberRect) {
        auto polyline = makePooledEntity<mmPolyline>();
        view.applyCurrentSettings(*polyline);
        polyline->id = view.nextEntityId();
        const mmPointList& corners = view.rubberRect->vertices;
        for (int i = 0; i < corners.count; ++i)
            polyline->addPoint(corners[i]);
        // Grips and extent are worked out from the vertices, so they follow the loop that adds
        // them.
        polyline->updateGrips();
        polyline->updateExtent();
        // The undo step has to be pushed before AddEntity: the move leaves polyline empty, and
        // dereferencing it afterwards would be invalid.
        pushCreationUndo(ctx, *polyline);
        AddEntity(*space, std::move(polyline));
    }
    view.commandStep = 3;
    text.clear();
    view.endCommand();
    view.requestRegen();
}

void rectangleStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    // False means that the rectangle still lacks a corner or that the input was refused; the
    // command then waits for more.
    if (!rubberRectCorner(ctx, text, picked, PointForm::Full, false, L"Specify second corner of rectangle: "))
        return;
    completeRectangle(ctx, text);
}

} // namespace

void registerRectangleCommand(CommandRegistry& registry)
{
    registry.setSteps(4581, rectangleStep);
}
