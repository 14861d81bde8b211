// Dynamic input in the view: the boxes placed along the rubber band of
// LINE, PLINE and 3DPOLY and beside the segments of a hot grip, the lock
// of typed values on the mouse move, and the commit of the typed values as
// the next point.
#include "my_view.h"

#include "app_state.h"
#include "entity_types.h"
#include "object.h"
#include "polyline.h"
#include "render_state.h"
#include "screen_conversion.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// A layout showing paper space draws without the offset.
CMyView::Offset viewOffset(const CMyView& view)
{
    return view.isLayout && view.paperSpaceActive ? CMyView::Offset{} : view.coordOffset;
}

// Takes view coordinates, which have viewOffset already subtracted. pickPoint can go in as it is;
// lastPoint and entity vertices need the offset taken off first.
PixelPoint windowPixel(const CMyView& view, double x, double y)
{
    const bool paper = view.isLayout && view.paperSpaceActive;
    PixelPoint p;
    worldToScreen(x, y, p.x, p.y, paper ? view.paperTransform : view.modelTransform);
    return p;
}

double distance3D(const mmPoint& a, const mmPoint& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// The unit vector from b to a; zero when they meet.
mmPoint unitTowards(const mmPoint& a, const mmPoint& b)
{
    const double length = distance3D(a, b);
    // The negated test also catches a NaN length, which length <= 0.0 would let through to the
    // divisions.
    if (!(length > 0.0))
        return mmPoint(0.0, 0.0, 0.0);
    return mmPoint((a.x - b.x) / length, (a.y - b.y) / length, (a.z - b.z) / length);
}

std::wstring pointText(const mmPoint& p)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.4f,%.4f,%.4f", p.x, p.y, p.z);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

std::wstring statusText(double x, double y, double z)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "%.4f, %.4f, %.4f", x, y, z);
    return std::wstring(buffer, buffer + std::char_traits<char>::length(buffer));
}

// A box the point would be made from whose text is no number is refused on
// the command line and kept for retyping; true when one was.
bool refuseUnreadBox(CMyView& view)
{
    CDynEdit& distance = view.distanceBox;
    CDynEdit& angle = view.angleBox;
    // The distance counts when typed or locked, and with a typed angle as
    // the length it goes; the angle when typed or locked.
    const bool angleTyped = !distance.edited && angle.edited;
    CDynEdit* unread = nullptr;
    // The distance is checked first, so with both unreadable it is the one reported. A typed angle
    // needs a readable distance as well, since commitDynamicInput multiplies by it.
    if ((distance.edited || distance.locked || angleTyped) && !distance.number().ok)
        unread = &distance;
    else if ((angleTyped || angle.locked) && !angle.degrees().ok)
        unread = &angle;
    if (!unread)
        return false;
    // The box keeps its text, selected so that the next key retypes it.
    if (!unread->active) {
        // distanceBoxActive has to change along with the boxes' own flags, because the key routing
        // picks the box from it.
        view.distanceBoxActive = unread == &distance;
        unread->setActive(true);
        (unread == &distance ? angle : distance).setActive(false);
    }
    unread->textSelected = true;
    view.dynamicDisplay->focusBox(unread->controlId);
    if (view.commandWindow)
        view.commandWindow->refuseTypedNumber(unread->text);
    view.dynamicDisplay->boxesChanged();
    return true;
}

} // namespace

DynamicInputDisplay& silentDynamicInputDisplay()
{
    static DynamicInputDisplay silent;
    return silent;
}

void DynamicInputDisplay::focusBox(int) {}
void DynamicInputDisplay::boxesChanged() {}

// Lays the boxes along the band from lastPoint to the cursor. While tempPointIndex is 0 there is
// no band, and only basePixel moves.
void CMyView::updateDynamicInput()
{
    AppState& state = appState();
    if (!state.dynInputOn || !state.tempEntity || commandStep <= 0 || !takesDynamicInput(commandId))
        return;
    const CMyView::Offset off = viewOffset(*this);
    if (state.tempPointIndex > 0) {
        basePixel = windowPixel(*this, lastPoint.x - off.x, lastPoint.y - off.y);
        const mmPointList& vertices = state.tempEntity->vertices;
        // tempPointIndex is one past the vertex measured from: 3 means vertex 2. Vertices include
        // the offset and pickPoint does not, so it comes off before measuring. An index past the
        // list leaves the length at 0.
        const int index = state.tempPointIndex - 1;
        double length = 0.0;
        if (index < vertices.count) {
            const mmPoint& v = vertices[index];
            length = distance3D(mmPoint(v.x - off.x, v.y - off.y, v.z), pickPoint);
        }
        distanceBox.placeDistance(pickPixel.x, pickPixel.y, basePixel.x, basePixel.y, length, clientWidth,
                                  clientHeight);
        angleBox.placeAngle(pickPixel.x, pickPixel.y, basePixel.x, basePixel.y, clientWidth, clientHeight);
    } else {
        basePixel = windowPixel(*this, pickPoint.x, pickPoint.y);
    }
    dynamicDisplay->boxesChanged();
}

// Shows lengths beside a grip: at an end vertex one, in distanceBox; at an inner vertex two, with
// angleBox carrying the second length instead of an angle. It serves both a hot grip with no
// command running and a grip edit.
void CMyView::updateGripDynamicInput()
{
    AppState& state = appState();
    if (!state.dynInputOn)
        return;
    const bool gripEditing = commandId == CommandStateGripEdit;
    if (!gripEditing) {
        if (distanceBox.shown && commandId == 0 && !state.gripHot) {
            distanceBox.shown = false;
            angleBox.shown = false;
            // Frames the boxes again, which setColors undid for the grip display; boxesTakeTyping
            // and dynamicInputFilterApplies turn keys away from unframed boxes.
            distanceBox.setActiveSelectAll(false);
            angleBox.setActiveSelectAll(false);
            dynamicDisplay->boxesChanged();
            return;
        }
        if (!state.tempEntity || commandId != 0 || !state.gripHot)
            return;
    }
    const mmObject* entity = state.tempEntity;
    if (!entity)
        return;
    const int type = entity->typeCode;
    if (type != EntityTypeLine && type != EntityTypePolyline && type != EntityType3DPolyline)
        return;
    const int grip = state.tempPointIndex;
    if (grip < 0 || (type == EntityTypeLine && grip == 1))
        return;
    // Polyline grips alternate vertex and bulge midpoint; a line's are
    // start, midpoint and end.
    const int vertex = grip / 2;
    // Line grips 0 and 2 give vertices 0 and 1; polyline grips 4 and 5 both give vertex 2. The
    // test below makes sure of two vertices, so that a neighbour can be read at either end.
    const mmPointList& vertices = entity->vertices;
    const int last = vertices.count - 1;
    if (vertex > last || last < 1)
        return;

    const CMyView::Offset off = viewOffset(*this);
    // A bulge midpoint moves no vertex: its segments show as they stand.
    const bool vertexGrip = type == EntityTypeLine || grip % 2 == 0;
    auto at = [&](int i) {
        if (i == vertex && gripEditing && vertexGrip)
            return pickPoint;
        const mmPoint& v = vertices[i];
        return mmPoint(v.x - off.x, v.y - off.y, v.z);
    };
    mmPoint points[3];
    int count = 0;
    if (vertex == 0) {
        points[0] = at(0);
        points[1] = at(1);
        count = 2;
    } else if (vertex == last) {
        points[0] = at(vertex - 1);
        points[1] = at(vertex);
        count = 2;
    } else {
        points[0] = at(vertex - 1);
        points[1] = at(vertex);
        points[2] = at(vertex + 1);
        count = 3;
    }

    if (count == 2) {
        // placeDistance's normal turns over with the direction of the segment, and side turns over
        // with it: a level segment running 100 pixels right or left has its box centre 50 less in
        // y both times.
        distanceBox.side = points[1].x - points[0].x < 0.0 ? -1 : 1;
    } else {
        const double d1x = points[1].x - points[0].x, d1y = points[1].y - points[0].y;
        const double d2x = points[2].x - points[1].x, d2y = points[2].y - points[1].y;
        // The cross product's sign tells the bend: (1,0) then (0,1), a left turn, gives 1 and side
        // -1, which puts both boxes on the outer side.
        const int side = d1x * d2y - d1y * d2x > 0.0 ? -1 : 1;
        distanceBox.side = side;
        angleBox.side = side;
    }

    PixelPoint pixels[3];
    for (int i = 0; i < count; ++i) {
        pixels[i] = windowPixel(*this, points[i].x, points[i].y);
        // Slots 0 and 1 hold the first segment, 2 and 3 the second, so the middle point of three
        // is stored twice. With two points, slots 2 and 3 keep what they held.
        guidePoints[i == 2 ? 3 : i] = mmPoint(pixels[i].x, pixels[i].y, 0.0);
    }
    if (count == 3)
        guidePoints[2] = guidePoints[1];

    // The text gets lighter as greyLevel falls: 0.25 gives 191, repeated in three bytes as
    // 0xBFBFBF. A layout uses 0 on BoxWhite.
    const int grey = isLayout ? 0 : static_cast<int>((1.0f - greyLevel) * 255.0f);
    const std::uint32_t textColour = static_cast<std::uint32_t>(grey) * 0x010101u;
    const std::uint32_t dark = darkBackground[0] | darkBackground[1] << 8 | darkBackground[2] << 16;
    const std::uint32_t background = (greyLevel < 0.5f && !isLayout) ? dark : BoxWhite;
    auto showIfLong = [&](CDynEdit& box, const PixelPoint& a, const PixelPoint& b) {
        if (box.shown || !(std::hypot(double(b.x - a.x), double(b.y - a.y)) > 50.0))
            return;
        box.shown = true;
        box.active = false;
        box.edited = false;
        box.setColors(background, textColour, false);
    };
    // Has to come before placeDistance, which sets shown itself and would leave a new box without
    // the grip colours and the unframed state that selects side and gripWidth.
    showIfLong(distanceBox, pixels[0], pixels[1]);
    if (count == 3)
        showIfLong(angleBox, pixels[1], pixels[2]);

    distanceBox.placeDistance(pixels[1].x, pixels[1].y, pixels[0].x, pixels[0].y, distance3D(points[1], points[0]),
                              clientWidth, clientHeight);
    if (count == 3)
        angleBox.placeDistance(pixels[2].x, pixels[2].y, pixels[1].x, pixels[1].y,
                               distance3D(points[2], points[1]), clientWidth, clientHeight);
    dynamicDisplay->boxesChanged();
}

// Moves pickPoint onto the locked values and leaves it in view coordinates. The distance is
// applied first, and the angle then turns the result at that radius: with 10 and 30 locked, no
// offset, equal z and the cursor above a lastPoint at the origin, the point is about (8.66, 5).
void CMyView::applyDynamicInputLock()
{
    AppState& state = appState();
    if (!state.dynInputOn || state.tempPointIndex <= 0)
        return;
    if (snapInfo.kind == SnapKindNearest)
        pickPoint = mmPoint(snapInfo.x, snapInfo.y, snapInfo.z);
    pickPixel = windowPixel(*this, pickPoint.x, pickPoint.y);

    const CMyView::Offset off = viewOffset(*this);
    const mmPoint& b = lastPoint;
    auto follow = [&] {
        cursorPoint.x = pickPoint.x;
        cursorPoint.y = pickPoint.y;
        pickPixel = windowPixel(*this, pickPoint.x, pickPoint.y);
        statusBar().setCoordText(statusText(pickPoint.x + off.x, pickPoint.y + off.y, pickPoint.z));
    };
    // A locked text being retyped that is no number yet ("-", ".") holds
    // nothing: the cursor keeps its own length or direction meanwhile.
    if (distanceBox.locked) {
        if (const NumberRead length = distanceBox.number(); length.ok) {
            const mmPoint c(pickPoint.x + off.x, pickPoint.y + off.y, pickPoint.z);
            // Only the direction to the cursor is used. On lastPoint itself it is the zero vector,
            // and the point stays at lastPoint.
            const mmPoint n = unitTowards(c, b);
            pickPoint.x = b.x - off.x + length.value * n.x;
            pickPoint.y = b.y - off.y + length.value * n.y;
            follow();
        }
    }
    if (angleBox.locked) {
        const mmPoint c(pickPoint.x + off.x, pickPoint.y + off.y, pickPoint.z);
        const double r = distance3D(c, b);
        // placeAngle shows angles without a sign, so the cursor's side of lastPoint at the first
        // move after locking decides it: below, 30 counts as -30. Later moves keep that side while
        // signPending stays false.
        if (angleBox.signPending) {
            angleBox.negativeAngle = c.y - b.y < 0.0;
            angleBox.signPending = false;
        }
        if (const NumberRead angle = angleBox.degrees(); angle.ok) {
            double a = angle.value * std::numbers::pi / 180.0;
            if (angleBox.negativeAngle)
                a = -a;
            pickPoint.x = b.x - off.x + r * std::cos(a);
            pickPoint.y = b.y - off.y + r * std::sin(a);
            follow();
        }
    }
}

// Turns the boxes into the next point. A text that is needed but doesn't read is refused before
// any point changes, so the values used below come from successful reads.
void CMyView::commitDynamicInput()
{
    if (refuseUnreadBox(*this))
        return;
    AppState& state = appState();
    const CMyView::Offset off = viewOffset(*this);
    if (snapInfo.kind == SnapKindNearest)
        pickPoint = mmPoint(snapInfo.x, snapInfo.y, snapInfo.z);
    const mmPoint c(pickPoint.x + off.x, pickPoint.y + off.y, pickPoint.z);
    const mmPoint b = lastPoint;
    const double dist = distanceBox.number().value;

    mmPoint p = c;
    if (distanceBox.edited) {
        const mmPoint n = unitTowards(c, b);
        p = mmPoint(b.x + dist * n.x, b.y + dist * n.y, b.z + dist * n.z);
    } else if (angleBox.edited) {
        // A typed angle takes its length from the distance box and its side from the cursor: 10
        // and 90 with the cursor below lastPoint give a point 10 straight down.
        double a = angleBox.degrees().value * std::numbers::pi / 180.0;
        if (c.y - b.y < 0.0)
            a = -a;
        p = mmPoint(b.x + dist * std::cos(a), b.y + dist * std::sin(a), b.z);
    }
    lastPoint = p;

    mmObject* entity = state.tempEntity;
    // addPolylineVertex takes view coordinates and no line is run here, while addCommandPoint
    // takes drawing coordinates and the point also goes to the command line as text.
    if (entity && entity->typeCode == EntityTypePolyline) {
        addPolylineVertex(p.x - off.x, p.y - off.y);
    } else {
        addCommandPoint(p.x, p.y, p.z);
        if (entity && entity->typeCode == EntityType3DPolyline) {
            if (auto* polyline = dynamic_cast<mmPolyline*>(entity))
                polyline->bulges.push_back(0.0);
        }
        basePixel = windowPixel(*this, p.x - off.x, p.y - off.y);
        if (commandWindow)
            commandWindow->runLine(pointText(p), true);
    }
    // The refresh comes before the reset clears edited and locked, since the place functions leave
    // a text alone while either is set.
    refreshDynamicBoxes();
    fullDynamicReset();
}

void CMyView::refreshDynamicBoxes()
{
    const CMyView::Offset off = viewOffset(*this);
    basePixel = windowPixel(*this, pickPoint.x, pickPoint.y);
    const double length = distance3D(pickPoint, mmPoint(lastPoint.x - off.x, lastPoint.y - off.y, lastPoint.z));
    distanceBox.placeDistance(pickPixel.x, pickPixel.y, basePixel.x, basePixel.y, length, clientWidth, clientHeight);
    // framed tells the two uses of the second box apart: framed it shows an angle, unframed a
    // segment length as in the grip display.
    if (angleBox.framed)
        angleBox.placeAngle(pickPixel.x, pickPixel.y, basePixel.x, basePixel.y, clientWidth, clientHeight);
    else
        angleBox.placeDistance(pickPixel.x, pickPixel.y, basePixel.x, basePixel.y, length, clientWidth,
                               clientHeight);
}

// Clears typing and locks without touching colours, texts or the keyboard. angleBox.active stays
// as well, so a caller that needs it off clears it itself, as preTranslateLeftButtonDown does.
void CMyView::shortDynamicReset()
{
    distanceBox.active = true;
    distanceBox.edited = false;
    angleBox.edited = false;
    for (CDynEdit* box : {&distanceBox, &angleBox}) {
        box->typed = false;
        box->locked = false;
    }
    distanceBoxActive = true;
    dynamicDisplay->boxesChanged();
}

void CMyView::fullDynamicReset()
{
    dynamicDisplay->focusBox(DistanceBoxId);
    distanceBox.framed = true;
    distanceBox.backgroundColour = BoxWhite;
    distanceBox.textColour = BoxBlack;
    distanceBox.textSelected = true;
    distanceBox.active = true;
    distanceBox.edited = false;
    angleBox.framed = true;
    angleBox.backgroundColour = BoxGrey;
    angleBox.textColour = BoxBlack;
    angleBox.textSelected = false;
    angleBox.active = false;
    angleBox.edited = false;
    for (CDynEdit* box : {&distanceBox, &angleBox}) {
        box->typed = false;
        box->locked = false;
    }
    distanceBoxActive = true;
    // Comes after focusBox above, so that the view's window is the last to ask for the keyboard.
    window->takeFocus();
    dynamicDisplay->boxesChanged();
}
