// CIRCLE (4561) and ARC (4571): three points, or centre, radius and angles.
#include "app_state.h"
#include "arc.h"
#include "circle.h"
#include "command_registry.h"
#include "drawing_steps.h"
#include "my_view.h"

#include <cmath>

namespace {

constexpr const wchar_t* RadiusPrompt = L"Move to or type radius: ";

// Kind 5 has no case of its own in applyModuleValue, so a module's value replaces the typed text
// and is then read as a radius like any other input.
void askRadius(CommandContext& ctx)
{
    ctx.setPrompt(RadiusPrompt);
    ctx.view.valueRequestKind = 5;
}

// A radius typed as a number, or as "@dx,dy" / "@d<a" from the centre
// (vertex 0), as a pick gives it. A word is refused with a message.
bool readRadius(CommandContext& ctx, const mmObject& entity, const std::wstring& text, double& radius)
{
    if (!isRelativePointText(text))
        return takeTypedNumber(ctx, text, radius);
    mmPoint point;
    if (entity.vertices.count < 1 || !takeTypedPoint(ctx, text, PointForm::Full, point))
        return false;
    // Measured in the XY plane only; z is ignored. With the centre at (10, 10), a text that
    // resolves to (13, 14) gives hypot(3, 4) = 5.
    radius = std::hypot(point.x - entity.vertices[0].x, point.y - entity.vertices[0].y);
    return true;
}

// Step 1 stores the centre, step 2 settles the radius and ends the command. The circle is the
// shared temporary entity, so without one of that type the input is ignored.
void circleStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    auto* circle = dynamic_cast<mmCircle*>(appState().tempEntity);
    if (!circle)
        return;
    if (view.commandStep == 1) {
        // Enter without a centre would leave a circle nowhere.
        if (text.empty())
            return;
        if (!picked) {
            mmPoint centre;
            if (!takeTypedPoint(ctx, text, PointForm::Full, centre))
                return;
            view.addCommandPoint(centre.x, centre.y, centre.z);
            repaintView(view);
        }
        view.commandStep = 2;
        askRadius(ctx);
        text.clear();
        return;
    }
    if (view.commandStep != 2)
        return;
    if (text.empty()) {
        // Enter keeps the radius the pointer gave; without one there is no
        // circle yet, and the radius is still asked for.
        if (!(circle->radius > 0.0))
            return;
        pushCreationUndo(ctx, *circle);
        view.commandStep = 3;
        view.endCommand();
        view.requestRegen();
        return;
    }
    double radius = 0.0;
    // Zero, negative and NaN radii all fail this test; the step stays at 2, so another radius can
    // be given.
    if (!readRadius(ctx, *circle, text, radius) || !(radius > 0.0))
        return;
    circle->setRadius(radius);
    circle->updateGrips();
    finishTemporary(ctx, text);
}

// The three-point arc through vertices 1 to 3; vertex 0 holds the centre.
bool fitThreePointArc(CommandContext& ctx, mmArc& arc)
{
    // Four vertices are needed because the centre takes index 0 and the three points follow it.
    if (arc.vertices.count < 4)
        return false;
    // The points go to the fit relative to the drawing offset, with the offset passed separately:
    // for an offset.x of 500000, a vertex at x 500012 is passed as 12.
    const mmPoint offset = drawingOffset(ctx.view);
    const mmPoint& a = arc.vertices[1];
    const mmPoint& b = arc.vertices[2];
    const mmPoint& c = arc.vertices[3];
    if (!arc.setFrom3Points(a.x - offset.x, a.y - offset.y, b.x - offset.x, b.y - offset.y, c.x - offset.x,
                            c.y - offset.y, offset.x, offset.y))
        return false;
    arc.updateGrips();
    return true;
}

// A typed angle of the centre form; the arc is rebuilt.
bool setArcAngle(CommandContext& ctx, mmArc& arc, const std::wstring& text, double& field)
{
    double value = 0.0;
    if (!takeTypedNumber(ctx, text, value))
        return false;
    field = value;
    arc.updateGrips();
    arc.updateExtent();
    return true;
}

// Two paths share this function. Steps 1, 2 and 3 collect start, second and end point; steps 11 to
// 14 take centre, radius, start angle and end angle. A break out of the switch clears the text for
// the next step, while a return skips that, so returning cases deal with the text themselves.
void arcStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    auto* arc = dynamic_cast<mmArc*>(appState().tempEntity);
    if (!arc)
        return;
    mmPoint point;
    // A failed read is not yet an error: at step 1 the text may be the option C, and steps 12 to
    // 14 read it as a radius or an angle. The point steps call refusePoint themselves.
    const bool typedPoint = !picked && readTypedPoint(view, text, PointForm::Full, point);
    switch (view.commandStep) {
    case 1:
        // No vertex has been added at this stage, so the centre given at step 11 becomes vertex 0,
        // from which readRadius measures.
        if (text.empty() || (!picked && optionLetter(text) == L'C')) {
            view.commandStep = 11;
            ctx.setPrompt(L"Specify center point: ");
            text.clear();
            return;
        }
        if (!picked) {
            if (!typedPoint) {
                refusePoint(ctx, text);
                return;
            }
            // A placeholder for the centre goes in first, so that the typed points land at indexes
            // 1 to 3, where fitThreePointArc expects them.
            view.addCommandPoint(0.0, 0.0, 0.0);
            view.addCommandPoint(point.x, point.y, point.z);
            view.lastPoint = mmPoint(point.x, point.y, 0.0);
            repaintView(view);
        }
        view.commandStep = 2;
        ctx.setPrompt(L"Specify second (pass-tru) point: ");
        break;
    case 2:
        if (!picked) {
            if (!typedPoint) {
                refusePoint(ctx, text);
                return;
            }
            view.addCommandPoint(point.x, point.y, point.z);
        }
        view.commandStep = 3;
        ctx.setPrompt(L"Specify end point: ");
        break;
    case 3:
        if (!picked && !typedPoint && !text.empty()) {
            refusePoint(ctx, text);
            return;
        }
        if (typedPoint)
            view.addCommandPoint(point.x, point.y, point.z);
        if ((picked || typedPoint) && !fitThreePointArc(ctx, *arc)) {
            // No arc passes through three points on one line: the end point
            // is asked again.
            if (arc->vertices.count > 3) {
                // The index must drop by as many points as are removed, and before removeAt
                // changes the count: with 4 vertices both go back by 1. A rejected point left in
                // place would still be read as vertex 3 on the next try.
                appState().tempPointIndex -= arc->vertices.count - 3;
                arc->vertices.removeAt(3, arc->vertices.count - 3);
            }
            ctx.message(L"Error: The three points lie on one line; no arc passes through them.");
            ctx.setPrompt(L"Specify end point: ");
            text.clear();
            return;
        }
        finishTemporary(ctx, text);
        return;
    case 11:
        if (!picked) {
            if (!typedPoint) {
                refusePoint(ctx, text);
                return;
            }
            view.addCommandPoint(point.x, point.y, point.z);
        }
        view.commandStep = 12;
        askRadius(ctx);
        break;
    case 12:
        // A pick changes nothing in the arc here and only moves on to the next prompt; a typed
        // radius is stored and redrawn.
        if (!picked) {
            double radius = 0.0;
            if (!readRadius(ctx, *arc, text, radius) || !(radius > 0.0))
                return;
            arc->radius = radius;
            arc->updateGrips();
            arc->updateExtent();
            repaintView(view);
        }
        view.commandStep = 13;
        ctx.setPrompt(L"Specify arc's start angle: ");
        break;
    case 13:
        if (!picked) {
            if (!setArcAngle(ctx, *arc, text, arc->startAngle))
                return;
            repaintView(view);
        }
        view.commandStep = 14;
        ctx.setPrompt(L"Specify arc's end angle: ");
        break;
    case 14:
        if (!picked && !setArcAngle(ctx, *arc, text, arc->endAngle))
            return;
        pushCreationUndo(ctx, *arc);
        text.clear();
        view.endCommand();
        view.requestRegen();
        return;
    default:
        return;
    }
    text.clear();
}

} // namespace

void registerCircleArcCommands(CommandRegistry& registry)
{
    registry.setSteps(4561, circleStep);
    registry.setSteps(4571, arcStep);
}
