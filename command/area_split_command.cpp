// AREASPLIT, ASPLIT (8001): parts, tolerance, the polyline, the direction.
#include "area_split.h"
#include "command_registry.h"
#include "drawing_steps.h"
#include "edit_command_support.h"
#include "entity_types.h"
#include "my_view.h"
#include "undo_steps.h"
#include "object.h"
#include "number_reader.h"
#include "polyline.h"

#include <cmath>
#include <limits>

namespace {

// Drives the area split command as a small state machine: each call handles one input, chosen by
// view.commandStep, and the answers wait in view.commandParams between calls. Part count,
// tolerance and polyline come first, then a direction given as a typed angle or as two points.
// Both routes end in split() with radians.
constexpr double RadiansPerDegree = 0.017453292519943295;

// The split on the first selected object, when it is a 2D polyline.
void split(CommandContext& ctx, double angle)
{
    CMyView& view = ctx.view;
    const mmObject* entity = firstSelectedEntity(view);
    // The type test is what permits the static_cast below.
    if (!entity || entity->typeCode != EntityTypePolyline) {
        ctx.message(L"Error: No polyline is selected!");
        return;
    }
    EditOutcome outcome;
    splitArea(view, static_cast<const mmPolyline&>(*entity), angle, view.commandParams.count,
              view.commandParams.number, &outcome);
    pushCreationStep(view, outcome.createdIds);
    if (!outcome.message.empty())
        ctx.message(outcome.message);
}

// Clamps instead of narrowing: 3000000000 becomes 2147483647, not a negative count.
int partsOf(const std::wstring& text)
{
    const long long value = readInteger(text).value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

void areaSplitStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    CommandParams& params = view.commandParams;
    switch (view.commandStep) {
    case 1:
        if (!readInteger(text).ok) {
            refuseNumber(ctx, text);
            return;
        }
        params.count = partsOf(text);
        view.commandStep = 2;
        ctx.setPrompt(L"Input tolerance (%) <0.01>: ");
        text.clear();
        break;
    case 2: {
        double tolerance = 0.01;
        // Empty input keeps the 0.01 default; a refused number leaves the step unchanged.
        if (!text.empty() && !takeTypedNumber(ctx, text, tolerance))
            return;
        params.number = tolerance;
        view.commandStep = 3;
        view.singlePick = true;
        view.showGrips = false;
        view.inputMode = 2;
        ctx.setPrompt(L"Select closed polyline: ");
        text.clear();
        break;
    }
    // Accepts any selection; split() checks it once the direction is known.
    case 3:
        view.commandStep = 4;
        view.inputMode = 1;
        view.valueRequestKind = 5;
        ctx.setPrompt(L"Specify split direction angle: ");
        text.clear();
        break;
    case 4: {
        // A pick switches to the two-point route. Step 5 measures from params.pointA, which must
        // already hold this point.
        if (picked) {
            view.commandStep = 5;
            ctx.setPrompt(L"Specify second point: ");
            text.clear();
            return;
        }
        double angle = 0.0;
        if (!takeTypedNumber(ctx, text, angle))
            return;
        split(ctx, angle * RadiansPerDegree);
        endEditCommand(ctx, text);
        break;
    }
    case 5: {
        mmPoint second;
        if (!stepPoint(ctx, text, picked, params.pointB, second))
            return;
        // atan2 keeps the quadrant: from (0,0) to (-1,1) gives 135 degrees, in radians.
        split(ctx, std::atan2(second.y - params.pointA.y, second.x - params.pointA.x));
        endEditCommand(ctx, text);
        break;
    }
    default:
        break;
    }
}

} // namespace

void registerAreaSplitCommand(CommandRegistry& registry)
{
    // One handler serves all five steps.
    registry.setSteps(8001, areaSplitStep);
}
