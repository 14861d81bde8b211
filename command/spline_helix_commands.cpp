// SPLINE (5171) through its fit points, and HELIX (5174), a spline through
// points on a conical spiral.
#include "app_state.h"
#include "command_registry.h"
#include "drawing_steps.h"
#include "my_view.h"
#include "number_reader.h"
#include "spline.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Builds spline curves step by step from typed or picked points, working on the temporary entity
// in the application state; both steps return at once if that entity is not a spline. SPLINE
// refits the curve after each point and ends on empty text. HELIX gathers the axis point and the
// start point, then takes the length, which builds the curve. The side steps for revolutions and
// end radius store their value in the command parameters and return to the length prompt. A
// negative turn count or end radius there means that none was given, so both have to be set before
// the first step runs.
constexpr const wchar_t* HelixLengthPrompt = L"Specify helix length or [Revolutions/End radius] <Length>: ";
// Eight fit points a turn: more turns than this would only exhaust memory.
constexpr long long MaxHelixTurns = 10000;

mmSpline* temporarySpline()
{
    // The cast of a null pointer is null, so one test in the callers covers both no entity and one
    // of another type.
    return dynamic_cast<mmSpline*>(appState().tempEntity);
}

// Order up to 4 from the fit point count, then the curve and its points.
void refit(mmSpline& spline)
{
    const int n = spline.vertices.count;
    if (n < 2)
        return;
    // Two points give order 2, three give 3, four or more give 4.
    spline.order = std::min(n, 4);
    spline.hasFitPoints = true;
    spline.applyVertices();
}

void splineStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmSpline* spline = temporarySpline();
    if (!spline)
        return;
    if (text.empty()) {
        if (spline->vertices.count > 1 || spline->controlPoints.size() > 5)
            finishTemporary(ctx, text);
        else
            abandonTemporary(ctx, text);
        return;
    }
    // A pick skips this block, so its point has to be among the vertices before the step runs.
    if (!picked) {
        mmPoint point;
        if (!takeTypedPoint(ctx, text, PointForm::FullDirectDistance, point))
            return;
        view.addCommandPoint(point.x, point.y, point.z);
    }
    view.commandStep = 2;
    ctx.setPrompt(L"Specify next point: ");
    refit(*spline);
    repaintView(view);
    text.clear();
}

// Eight points a turn from the start point's angle, z from L / (8 n) to L,
// the radius running linearly from the start radius to the end radius.
void buildHelix(CMyView& view, mmSpline& helix, double length)
{
    const CommandParams& params = view.commandParams;
    const mmPoint c = params.pointA;
    const mmPoint s = helix.vertices[0];
    const int n = params.count < 0 ? 1 : params.count;
    const double r0 = std::hypot(s.x - c.x, s.y - c.y);
    const double r1 = params.number < 0.0 ? r0 : params.number;
    const double a0 = std::atan2(s.y - c.y, s.x - c.x);
    // With 2 turns and length 16 this adds 16 points at z = 1 to 16; i = 8 is one full turn at z =
    // 8. With radii 4 and 2 the radius there is 0.5 * 4 + 8 * 2 / 16 = 3. A negative length runs
    // downward, since z / length stays between 0 and 1.
    for (int i = 1; i <= 8 * n; ++i) {
        const double z = i * length * 0.125 / n;
        const double r = (1.0 - z / length) * r0 + z * r1 / length;
        const double a = a0 + i * std::numbers::pi / 4.0;
        view.addCommandPoint(c.x + r * std::cos(a), c.y + r * std::sin(a), z);
    }
    refit(helix);
    helix.updateGrips();
    helix.updateExtent();
}

void helixStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmSpline* helix = temporarySpline();
    if (!helix)
        return;
    mmPoint point;
    switch (view.commandStep) {
    case 1:
        if (!picked) {
            if (!takeTypedPoint(ctx, text, PointForm::FullDirectDistance, point))
                return;
            view.lastPoint = point;
            view.commandParams.pointA = point;
            repaintView(view);
        }
        view.commandStep = 2;
        ctx.setPrompt(L"Specify helix start point: ");
        break;
    case 2:
        if (!picked) {
            if (!takeTypedPoint(ctx, text, PointForm::FullDirectDistance, point))
                return;
            view.addCommandPoint(point.x, point.y, point.z);
        }
        view.commandStep = 3;
        ctx.setPrompt(HelixLengthPrompt);
        repaintView(view);
        break;
    case 3: {
        if (text.empty())
            return;
        const wchar_t option = optionLetter(text);
        if (option == L'R' || option == L'E') {
            view.commandStep = option == L'R' ? 4 : 5;
            ctx.setPrompt(option == L'R' ? L"Specify helix revolutions: " : L"Specify helix end radius: ");
            repaintView(view);
            break;
        }
        double length = 0.0;
        if (!readTypedNumber(text, length) || length == 0.0) {
            ctx.message(L"Error: The helix length must be a number other than 0.");
            text.clear();
            return;
        }
        // buildHelix reads vertices[0] for the start radius and angle, so a start point must
        // exist.
        if (helix->vertices.count < 1)
            return;
        buildHelix(view, *helix, length);
        text.clear();
        pushCreationUndo(ctx, *helix);
        view.endCommand();
        view.requestRegen();
        return;
    }
    case 4: {
        if (text.empty())
            return;
        const IntegerRead turns = readInteger(text);
        if (!turns.ok) {
            refuseNumber(ctx, text);
            return;
        }
        // Compared while still a long long, so the cast to int below cannot overflow.
        if (turns.value > MaxHelixTurns) {
            ctx.message(L"Error: A helix has at most 10000 revolutions.");
            text.clear();
            return;
        }
        // Negative counts are all folded to -1, which buildHelix takes as one turn.
        view.commandParams.count = static_cast<int>(std::max<long long>(turns.value, -1));
        view.commandStep = 3;
        ctx.setPrompt(HelixLengthPrompt);
        repaintView(view);
        break;
    }
    case 5: {
        double radius = 0.0;
        if (text.empty())
            return;
        if (!readTypedNumber(text, radius)) {
            ctx.message(L"Error: The end radius must be a number.");
            text.clear();
            return;
        }
        view.commandParams.number = radius;
        view.commandStep = 3;
        ctx.setPrompt(HelixLengthPrompt);
        repaintView(view);
        break;
    }
    default:
        return;
    }
    text.clear();
}

} // namespace

void registerSplineHelixCommands(CommandRegistry& registry)
{
    registry.setSteps(5171, splineStep);
    registry.setSteps(5174, helixStep);
}
