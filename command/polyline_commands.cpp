// PLINE (4531) and 3DPOLY (4551).
#include "app_state.h"
#include "command_registry.h"
#include "drawing_reach.h"
#include "drawing_steps.h"
#include "my_view.h"
#include "polyline.h"

#include <cmath>

namespace {

// The prompts are also handed to optionKey, and their capitals match the case labels in the steps:
// leNgth is N here, while Length is L in the 3D prompt. A changed capital needs its case changed
// too.
constexpr const wchar_t* LinePrompt = L"Specify next point or [Arc/Close/leNgth/Exit]: ";
constexpr const wchar_t* ArcPrompt = L"Specify endpoint of arc or [Second pt/Line/Close/Exit]: ";
constexpr const wchar_t* LengthPrompt = L"Enter the length value: ";
constexpr const wchar_t* Poly3DPrompt = L"Specify next point or [Close/Length/Exit]: ";

// Null when no entity is under construction or it is no mmPolyline; callers must test for it.
mmPolyline* temporaryPolyline()
{
    return dynamic_cast<mmPolyline*>(appState().tempEntity);
}

// The last vertex given, or lastPoint before the first.
mmPoint lastVertex(const CMyView& view, const mmPolyline& polyline)
{
    // tempPointIndex is the index of the next vertex, so an index of 3 makes vertex 2 the last
    // one. An index of 0, or one past the vertices held, falls back to the view's last point.
    const int last = appState().tempPointIndex - 1;
    if (last >= 0 && last < polyline.vertices.count)
        return polyline.vertices[last];
    return view.lastPoint;
}

bool hasVertex(const mmPolyline& polyline)
{
    const int last = appState().tempPointIndex - 1;
    return last >= 0 && last < polyline.vertices.count;
}

void appendVertex(CMyView& view, mmPolyline& polyline, const mmPoint& point)
{
    // Each point added here brings its own bulge entry; 0 stands for a straight segment.
    polyline.bulges.push_back(0.0);
    view.addCommandPoint(point.x, point.y, point.z);
}

// The vertex L along the cursor's direction from the last vertex; false
// when the cursor lies on it (no direction).
bool addLengthVertex(CommandContext& ctx, mmPolyline& polyline, const std::wstring& text, bool flat)
{
    // With flat set, the cursor's height is ignored and the end gets z 0; otherwise the length is
    // measured along the direction in space. On false no vertex has been added and the caller
    // keeps its step, so another length can be typed.
    CMyView& view = ctx.view;
    double length = 0.0;
    if (!takeTypedNumber(ctx, text, length))
        return false;
    const mmPoint from = lastVertex(view, polyline);
    const mmPoint cursor = cursorInDrawing(view);
    const double dx = cursor.x - from.x;
    const double dy = cursor.y - from.y;
    const double dz = flat ? 0.0 : cursor.z - from.z;
    const double norm = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as a negation so that a NaN norm is refused as well, before it is divided by.
    if (!(norm > 0.0))
        return false;
    // pointA holds the direction of the segment just drawn. With no vertex before it there is no
    // such segment, and the x axis stands in.
    view.commandParams.pointA = hasVertex(polyline) ? mmPoint(dx, dy, dz) : mmPoint(1.0, 0.0, 0.0);
    // The direction scaled to the length: from (1,1) with the cursor at (4,5), the differences 3
    // and 4 give norm 5, and a length of 10 ends at (7,9).
    const mmPoint end(from.x + length * dx / norm, from.y + length * dy / norm,
                      flat ? 0.0 : from.z + length * dz / norm);
    if (!withinReach(end)) {
        refuseOutOfReach(ctx);
        return false;
    }
    appendVertex(view, polyline, end);
    return true;
}

// Close or Exit. Before the first vertex there is no polyline to keep (a
// word such as CIRCLE fed at the first point reads as Close).
void finishPolyline(CommandContext& ctx, std::wstring& text, bool close)
{
    mmPolyline* polyline = temporaryPolyline();
    if (!polyline || polyline->vertices.count < 1) {
        abandonTemporary(ctx, text);
        return;
    }
    // Exit does not reopen a polyline that is already closed.
    polyline->closed = polyline->closed || close;
    finishTemporary(ctx, text);
}

// commandStep 1 draws lines, 2 arcs that need only an endpoint, 4 waits for a length, and 31 and
// 32 wait for an arc's second point and its end. Input is tried in a fixed order: empty text,
// option letters, picks, a length, then a typed point.
void plineStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmPolyline* polyline = temporaryPolyline();
    if (text.empty()) {
        // Empty text keeps the polyline only from two vertices on, while Close and Exit keep it
        // from one.
        if (polyline && polyline->vertices.count >= 2)
            finishTemporary(ctx, text);
        else
            abandonTemporary(ctx, text);
        return;
    }
    // Only step 2 is matched against the arc prompt; all other steps use the line prompt.
    switch (optionKey(text, view.commandStep == 2 ? ArcPrompt : LinePrompt)) {
    case L'A':
        view.commandStep = 2;
        ctx.setPrompt(ArcPrompt);
        repaintView(view);
        text.clear();
        return;
    case L'C': finishPolyline(ctx, text, true); return;
    case L'E': finishPolyline(ctx, text, false); return;
    case L'L':
        view.commandStep = 1;
        ctx.setPrompt(LinePrompt);
        repaintView(view);
        text.clear();
        return;
    case L'N':
        view.commandStep = 4;
        ctx.setPrompt(LengthPrompt);
        text.clear();
        return;
    case L'S':
        view.commandStep = 31;
        ctx.setPrompt(L"Specify second point of arc: ");
        repaintView(view);
        text.clear();
        return;
    default: break;
    }
    // Tested after the options, so that Close and Exit can still abandon the command when there is
    // no polyline.
    if (!polyline)
        return;
    if (picked) {
        // The view has added the vertex already.
        switch (view.commandStep) {
        case 1: ctx.setPrompt(LinePrompt); break;
        case 2: ctx.setPrompt(ArcPrompt); break;
        // A three-point arc goes from 31 to 32 for its end, then back to 2 for further arcs.
        case 31:
            view.commandStep = 32;
            ctx.setPrompt(L"Specify endpoint of arc: ");
            break;
        case 32:
            view.commandStep = 2;
            ctx.setPrompt(ArcPrompt);
            break;
        default: break;
        }
        text.clear();
        return;
    }
    // Must come before the point reading below, because a lone number is no point in the full
    // form.
    if (view.commandStep == 4) {
        if (!addLengthVertex(ctx, *polyline, text, true))
            return;
        view.commandStep = 1;
        ctx.setPrompt(LinePrompt);
        repaintView(view);
        text.clear();
        return;
    }
    mmPoint point;
    if (!takeTypedPoint(ctx, text, PointForm::Full, point))
        return;
    // A typed z is dropped: this command draws in the plane z 0, unlike poly3dStep.
    point.z = 0.0;
    if (view.commandStep == 2 || view.commandStep == 31 || view.commandStep == 32) {
        // Placed as a picked point is: a tangent arc, or the arc's second
        // point and then its end.
        const mmPoint offset = drawingOffset(view);
        mmPoint placed;
        // The typed point is in drawing coordinates, so the offset is taken off first: x 105 with
        // an offset of 100 is passed as 5.
        view.placePolylineVertex(point.x - offset.x, point.y - offset.y, placed);
        view.commandStep = view.commandStep == 31 ? 32 : 2;
        ctx.setPrompt(view.commandStep == 32 ? L"Specify endpoint of arc: " : ArcPrompt);
        repaintView(view);
        text.clear();
        return;
    }
    // first and previous are taken before appendVertex adds the new point, since the direction
    // below must start at the vertex that was last until then.
    const bool first = !hasVertex(*polyline);
    const mmPoint previous = lastVertex(view, *polyline);
    appendVertex(view, *polyline, point);
    // From (2,1) to (5,5) this stores the direction (3,4,0).
    view.commandParams.pointA =
        first ? mmPoint(1.0, 0.0, 0.0) : mmPoint(point.x - previous.x, point.y - previous.y, 0.0);
    repaintView(view);
    ctx.setPrompt(LinePrompt);
    text.clear();
}

// The same order of input as plineStep, with two states only: 1 for points and 4 for a length.
// There are no arcs, and a typed z is kept.
void poly3dStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    mmPolyline* polyline = temporaryPolyline();
    if (text.empty()) {
        // Below two vertices there is no polyline to keep.
        if (polyline && polyline->vertices.count >= 2)
            finishTemporary(ctx, text);
        else
            abandonTemporary(ctx, text);
        return;
    }
    switch (optionKey(text, Poly3DPrompt)) {
    case L'C': finishPolyline(ctx, text, true); return;
    case L'E': finishPolyline(ctx, text, false); return;
    case L'L':
        view.commandStep = 4;
        ctx.setPrompt(LengthPrompt);
        text.clear();
        return;
    default: break;
    }
    if (!polyline)
        return;
    if (picked) {
        // A pick during the length step leaves both the step and its prompt as they are.
        if (view.commandStep == 1)
            ctx.setPrompt(Poly3DPrompt);
        text.clear();
        return;
    }
    if (view.commandStep == 4) {
        // Not flat: the cursor's height counts towards the direction, and the new vertex gets its
        // own z.
        if (!addLengthVertex(ctx, *polyline, text, false))
            return;
        view.commandStep = 1;
        ctx.setPrompt(Poly3DPrompt);
        text.clear();
        return;
    }
    mmPoint point;
    if (!takeTypedPoint(ctx, text, PointForm::Full, point))
        return;
    appendVertex(view, *polyline, point);
    repaintView(view);
    ctx.setPrompt(Poly3DPrompt);
    text.clear();
}

} // namespace

void registerPolylineCommands(CommandRegistry& registry)
{
    registry.setSteps(4531, plineStep);
    registry.setSteps(4551, poly3dStep);
}
