// ELLIPSE (4566): two axis endpoints and the second axis, the centre form,
// and the elliptical arc with its angles.
#include "app_state.h"
#include "command_registry.h"
#include "drawing_steps.h"
#include "ellipse.h"
#include "my_view.h"
#include "point_input.h"

#include <cmath>

namespace {

constexpr const wchar_t* SecondAxisPrompt = L"Specify distance to the second axis: ";

// Leaves lastPoint alone, so each step decides itself whether the point becomes the base for
// relative input.
bool readEllipsePoint(CommandContext& ctx, const std::wstring& text, mmPoint& point)
{
    double x = 0.0, y = 0.0, z = 0.0;
    int count = 0;
    parsePointText(text, ctx.view.lastPoint, x, y, z, count);
    if (count != 2 && count != 3) {
        refusePoint(ctx, text);
        return false;
    }
    point = mmPoint(x, y, z);
    return true;
}

// The centre halfway between the first axis endpoint and Q, both radii the
// half axis. False when Q is the first endpoint (no axis direction).
bool setAxisFromEndpoints(CMyView& view, mmEllipse& ellipse, const mmPoint& q)
{
    // pointA is stored without the view's offset while q includes it, so the offset is added back
    // first. With pointA (0, 0), offset (100, 50) and q (110, 50), first is (100, 50), the half
    // axis (5, 0), the centre (105, 50) and both radii 5.
    const mmPoint offset = drawingOffset(view);
    const mmPoint first(view.commandParams.pointA.x + offset.x, view.commandParams.pointA.y + offset.y, 0.0);
    const double hx = (q.x - first.x) / 2.0;
    const double hy = (q.y - first.y) / 2.0;
    const double half = std::hypot(hx, hy);
    // Written as a negated test so that NaN fails too; an infinite length is also refused. Nothing
    // has been changed in the ellipse at this point.
    if (!(half > 0.0) || !std::isfinite(half))
        return false;
    view.addCommandPoint(first.x + hx, first.y + hy, 0.0);
    ellipse.setMajorAxis(hx, hy);
    ellipse.setMajorRadius(half);
    ellipse.setMinorRadius(half);
    ellipse.updateGrips();
    ellipse.updateExtent();
    return true;
}

// Radii must be above zero. On false the text is left in place, so the step asks again.
bool readPositive(CommandContext& ctx, const std::wstring& text, double& value)
{
    return takeTypedNumber(ctx, text, value) && value > 0.0;
}

// Moves an ellipse through numbered steps. Two endpoints run 1, 2, 3; C switches to the centre
// form 21, 22, 23; A switches to the arc form 31 to 35, which takes its axes like the plain form
// and then two angles. Each case applies typed input itself, skips that for a pick, sets the next
// step and prompt, and breaks to the line that empties the text. An early return leaves the text,
// which repeats the step.
void ellipseStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    // The cast also yields null when there is no temporary entity or it is of another type; the
    // step then does nothing.
    auto* ellipse = dynamic_cast<mmEllipse*>(appState().tempEntity);
    if (!ellipse || (text.empty() && !picked))
        return;
    const wchar_t option = optionLetter(text);
    if (option == L'A' || option == L'C') {
        view.commandStep = option == L'A' ? 31 : 21;
        ctx.setPrompt(option == L'A' ? L"Specify first axis endpoint: " : L"Specify center of ellipse: ");
        text.clear();
        return;
    }
    mmPoint point;
    double value = 0.0;
    const int step = view.commandStep;
    switch (step) {
    case 1:
    case 31:
        if (!picked) {
            if (!readEllipsePoint(ctx, text, point))
                return;
            view.lastPoint = mmPoint(point.x, point.y, 0.0);
            const mmPoint offset = drawingOffset(view);
            // Stored without the offset, the form setAxisFromEndpoints expects: a typed (110, 50)
            // with offset (100, 50) is kept as (10, 0).
            view.commandParams.pointA = mmPoint(point.x - offset.x, point.y - offset.y, 0.0);
        }
        // The plain and arc forms share this case, and the step number carries the form along: 1
        // goes to 2, 31 to 32.
        view.commandStep = step == 1 ? 2 : 32;
        repaintView(view);
        ctx.setPrompt(L"Specify second endpoint of the first axis: ");
        break;
    case 2:
    case 32:
        // The axis is only set from a point that could be read, and the step only advances when
        // both succeed. Typing the first endpoint again gives no direction and stays here.
        if (!picked && !(readEllipsePoint(ctx, text, point) && setAxisFromEndpoints(view, *ellipse, point)))
            return;
        view.commandStep = step == 2 ? 3 : 33;
        repaintView(view);
        ctx.setPrompt(SecondAxisPrompt);
        view.valueRequestKind = 5;
        break;
    case 3:
    case 23:
        if (!picked) {
            if (!readPositive(ctx, text, value))
                return;
            // Replaces the provisional minor radius, which step 2 had set equal to the major one.
            ellipse->setMinorRadius(value);
            ellipse->updateGrips();
            ellipse->updateExtent();
        }
        // finishTemporary empties the text and ends the command, so this case returns instead of
        // breaking.
        finishTemporary(ctx, text);
        return;
    case 33:
        if (!picked) {
            if (!readPositive(ctx, text, value))
                return;
            ellipse->setMinorRadius(value);
            ellipse->updateGrips();
            ellipse->updateExtent();
        }
        // The arc form does not finish here as step 3 does, because its start and end angles are
        // still to come.
        view.commandStep = 34;
        repaintView(view);
        ctx.setPrompt(L"Specify start angle of elliptical arc: ");
        view.valueRequestKind = 5;
        break;
    case 21:
        if (!picked) {
            if (!readEllipsePoint(ctx, text, point))
                return;
            view.addCommandPoint(point.x, point.y, point.z);
            view.lastPoint = mmPoint(point.x, point.y, 0.0);
        }
        view.commandStep = 22;
        repaintView(view);
        ctx.setPrompt(L"Specify major radius: ");
        view.valueRequestKind = 5;
        break;
    case 22:
        if (!picked) {
            if (!readPositive(ctx, text, value))
                return;
            // A typed radius has no direction, so the major axis is laid along x: 8 gives the axis
            // (8, 0) and a major radius of 8.
            ellipse->setMajorAxis(value, 0.0);
            ellipse->setMajorRadius(value);
            ellipse->updateGrips();
            ellipse->updateExtent();
        }
        view.commandStep = 23;
        repaintView(view);
        ctx.setPrompt(L"Specify minor radius: ");
        view.valueRequestKind = 5;
        break;
    case 34:
        if (!picked) {
            // Angles go through takeTypedNumber directly, so zero and negative values are allowed,
            // unlike the radii.
            if (!takeTypedNumber(ctx, text, value))
                return;
            ellipse->startAngle = value;
            ellipse->updateGrips();
            ellipse->updateExtent();
        }
        view.commandStep = 35;
        repaintView(view);
        ctx.setPrompt(L"Specify end angle of elliptical arc: ");
        view.valueRequestKind = 5;
        break;
    case 35:
        if (!picked) {
            if (!takeTypedNumber(ctx, text, value))
                return;
            ellipse->endAngle = value;
            // The extent is left to finishTemporary, which updates it before the undo step is
            // recorded.
            ellipse->updateGrips();
        }
        finishTemporary(ctx, text);
        return;
    default:
        return;
    }
    // Reached by the cases that break, and tells the interpreter that the input was used.
    text.clear();
}

} // namespace

// The number must be the state id in the table's ELLIPSE row, or the command would start without a
// step to take its input.
void registerEllipseCommand(CommandRegistry& registry)
{
    registry.setSteps(4566, ellipseStep);
}
