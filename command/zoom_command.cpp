// ZOOM, PAN and 3DORBIT: the options of ZOOM and the ends of the drags,
// which the view itself performs.
#include "command_line.h"
#include "command_registry.h"
#include "command_text.h"
#include "drawing_steps.h"
#include "edit_command_support.h"
#include "my_view.h"
#include "number_reader.h"
#include "point_input.h"
#include "polyline.h"
#include "screen_conversion.h"

#include <cmath>
#include <cwctype>

namespace {

const wchar_t* const SecondCornerPrompt = L"Specify second window's corner: ";
const wchar_t* const EmptyWindowMessage = L"Zoom window has no width or height! Zoom not changed.";
const wchar_t* const ScalePrompt = L"Specify scale factor <%.4f>: ";
const wchar_t* const BadScaleMessage = L"Scale factor must be a number above 0! Zoom not changed.";
const wchar_t* const CenterPrompt = L"Specify center point: ";
const wchar_t* const HeightPrompt = L"Enter magnification or height <%.4f>: ";
const wchar_t* const BadHeightMessage = L"Magnification or height must be a number above 0! Zoom not changed.";

// ZOOM's steps beyond the window and the scale.
constexpr int CenterStep = 7;
constexpr int HeightStep = 8;

// The height of drawing the window shows now, in drawing units; 0 when the
// window shows nothing.
double shownHeight(CMyView& view)
{
    view.updateTransforms();
    const ViewTransform& through = view.isLayout && view.paperSpaceActive ? view.paperTransform : view.modelTransform;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    if (view.clientHeight <= 0 || !screenToWorld(0, 0, x0, y0, through) ||
        !screenToWorld(0, view.clientHeight, x1, y1, through))
        return 0.0;
    const double height = std::hypot(x1 - x0, y1 - y0);
    return std::isfinite(height) ? height : 0.0;
}

// The height a typed answer asks for: a number is the height itself, "nX" the
// shown height divided by n. False for anything else, or a height not above 0.
bool heightOf(CMyView& view, const std::wstring& text, double& height)
{
    const double shown = shownHeight(view);
    if (text.empty()) {
        height = shown;
    } else if (std::towupper(static_cast<wint_t>(text.back())) == L'X') {
        const NumberRead read = readNumber(text.substr(0, text.size() - 1));
        height = read.ok && read.value > 0.0 ? shown / read.value : 0.0;
    } else {
        const NumberRead read = readNumber(text);
        height = read.ok ? read.value : 0.0;
    }
    return std::isfinite(height) && height > 0.0;
}

// Shows the window's shape of drawing around the centre (view coordinates)
// at the height.
bool zoomToCenter(CMyView& view, const mmPoint& centre, double height)
{
    if (view.clientWidth <= 0 || view.clientHeight <= 0)
        return false;
    const double halfWidth = height * view.clientWidth / view.clientHeight / 2.0;
    return view.zoomWindow(centre.x - halfWidth, centre.y - height / 2.0, centre.x + halfWidth,
                           centre.y + height / 2.0, 0);
}

// The centre of ZOOM Center, clicked or typed; false when the text is no point
// (a typed one is refused with a message).
bool centerPoint(CommandContext& ctx, const std::wstring& text, bool picked, mmPoint& centre)
{
    CMyView& view = ctx.view;
    mmPoint p;
    if (picked ? !readPoint(text, PointForm::Full, view.lastPoint, view.lastPoint, p)
               : !takeTypedPoint(ctx, text, PointForm::Full, p))
        return false;
    view.lastPoint = mmPoint(p.x, p.y, 0.0);
    centre = mmPoint(p.x - view.coordOffset.x, p.y - view.coordOffset.y, 0.0);
    return true;
}

// A typed corner: lastPoint takes it, the view gets it less the offset. A
// text that is no point is refused with a message.
bool typedCorner(CommandContext& ctx, const std::wstring& text, double& vx, double& vy)
{
    CMyView& view = ctx.view;
    mmPoint p;
    if (!takeTypedPoint(ctx, text, PointForm::Full, p))
        return false;
    view.lastPoint = mmPoint(p.x, p.y, 0.0);
    vx = p.x - view.coordOffset.x;
    vy = p.y - view.coordOffset.y;
    return true;
}

void zoomToWindow(CommandContext& ctx, double x1, double y1, double x2, double y2)
{
    if (x1 == x2 || y1 == y2 || !ctx.view.zoomWindow(x1, y1, x2, y2, 0))
        ctx.message(EmptyWindowMessage);
}

void zoomStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    const int step = view.commandStep;
    if (step == HeightStep) {
        double height = 0.0;
        if (!heightOf(view, text, height) || !zoomToCenter(view, view.commandParams.pointA, height)) {
            ctx.message(BadHeightMessage);
            ctx.setPrompt(formatted(HeightPrompt, shownHeight(view)));
            text.clear();
            return;
        }
        endEditCommand(ctx, text);
        return;
    }
    if (step == CenterStep && !text.empty()) {
        if (centerPoint(ctx, text, picked, view.commandParams.pointA)) {
            view.commandStep = HeightStep;
            ctx.setPrompt(formatted(HeightPrompt, shownHeight(view)));
        }
        text.clear();
        return;
    }
    if (text.empty() && !picked && (step == 2 || step > 5)) {
        endEditCommand(ctx, text);
        return;
    }
    // A corner that is no point keeps its prompt.
    if (step == 4) {
        double vx = 0.0, vy = 0.0;
        if (!picked) {
            if (!typedCorner(ctx, text, vx, vy))
                return;
            view.startRubberRect(vx, vy);
            repaintView(view);
        }
        view.commandStep = 5;
        ctx.setPrompt(SecondCornerPrompt);
        text.clear();
        return;
    }
    if (step == 5) {
        const mmPoint first = view.rubberRect->vertices.points[0];
        if (picked) {
            ctx.line.pendingMessage.clear();
            const mmPoint second = view.rubberRect->vertices.points[2];
            zoomToWindow(ctx, first.x, first.y, second.x, second.y);
            endEditCommand(ctx, text);
            return;
        }
        double vx = 0.0, vy = 0.0;
        if (!typedCorner(ctx, text, vx, vy))
            return;
        view.stretchRubberRect(vx, vy);
        zoomToWindow(ctx, first.x, first.y, vx, vy);
        endEditCommand(ctx, text);
        return;
    }
    if (step == 3) {
        double zoom = view.currentZoom();
        if (!text.empty()) {
            const NumberRead read = readNumber(text);
            zoom = read.ok ? read.value : 0.0;
        }
        if (!(std::isfinite(zoom) && zoom > 0.0) || !view.zoomToScale(zoom)) {
            // The factor is asked again, as every typed value is.
            ctx.message(BadScaleMessage);
            ctx.setPrompt(formatted(ScalePrompt, view.currentZoom()));
            text.clear();
            return;
        }
        view.commandStep = 6;
        endEditCommand(ctx, text);
        return;
    }
    if (picked)
        return;
    // A point typed at the first prompt is the window's first corner.
    mmPoint corner;
    if (step == 1 && readPoint(text, PointForm::Full, view.lastPoint, view.lastPoint, corner)) {
        double vx = 0.0, vy = 0.0;
        if (!typedCorner(ctx, text, vx, vy))
            return;
        view.inputMode = 1;
        view.startRubberRect(vx, vy);
        repaintView(view);
        view.commandStep = 5;
        ctx.setPrompt(SecondCornerPrompt);
        text.clear();
        return;
    }
    const wchar_t letter = text.empty() ? L'R' : static_cast<wchar_t>(std::towupper(text[0]));
    switch (letter) {
    case L'A': // the whole drawing: its extents
    case L'E': {
        ctx.line.pendingMessage.clear();
        std::wstring message;
        if (!view.zoomExtents(message) && !message.empty())
            ctx.message(message);
        endEditCommand(ctx, text);
        return;
    }
    case L'R':
        view.inputMode = 4;
        view.commandStep = 2;
        ctx.setPrompt(L"Hold left mouse button and move up/down. Hit <Enter> or <Esc> to exit.");
        break;
    case L'S':
        view.inputMode = 1;
        view.commandStep = 3;
        ctx.setPrompt(formatted(ScalePrompt, view.currentZoom()));
        break;
    case L'W':
        view.inputMode = 1;
        view.commandStep = 4;
        ctx.setPrompt(L"Specify first window's corner: ");
        break;
    case L'C':
        view.inputMode = 1;
        view.commandStep = CenterStep;
        ctx.setPrompt(CenterPrompt);
        break;
    default:
        return;
    }
    text.clear();
    repaintView(view);
}

// PAN and 3DORBIT: the view drags; Enter ends.
void dragStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    if (text.empty() && !picked)
        endEditCommand(ctx, text);
}

} // namespace

void registerZoomCommands(CommandRegistry& registry)
{
    registry.setSteps(6221, zoomStep);
    registry.setSteps(6231, dragStep);
    registry.setSteps(9001, dragStep);
}
