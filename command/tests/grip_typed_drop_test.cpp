// A point typed while a grip is dragged drops the grip there, as a click at
// that point does: absolute, "@" relative and "@d<a" polar from where the
// grip was, and a lone distance towards the cursor; from the view and from
// the command line, with dynamic input on and off.
#include "app_state.h"
#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "command_session.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "grip_edit_drop.h"
#include "line.h"
#include "mtext.h"
#include "object.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "spline.h"
#include "text.h"
#include "undo_ring.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <functional>
#include <numbers>
#include <string>

namespace {

constexpr double Zoom = 10.0; // pixels per drawing unit

// Only x and y count; a difference in z between the two points is ignored.
double apart(const mmPoint& a, const mmPoint& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The circle is centred on the origin and the angle is in degrees, counterclockwise from the x
// axis.
mmPoint onCircle(double radius, double degrees)
{
    const double a = degrees * std::numbers::pi / 180.0;
    return mmPoint(radius * std::cos(a), radius * std::sin(a), 0);
}

// How far an arc is from running between the ends e1 and e2 (either way
// round) through `through`, with a sweep above 0 and at most a turn.
double arcMiss(const mmObject& e, const mmPoint& e1, const mmPoint& e2, const mmPoint& through)
{
    const auto& a = static_cast<const mmArc&>(e);
    const double sweep = a.endAngle - a.startAngle;
    // The tests are written as negated "greater than", so a NaN radius or sweep fails them too.
    // The huge result then fails the caller's near-zero check.
    if (!std::isfinite(a.radius) || !(a.radius > 0.0) || !(sweep > 1e-9 && sweep <= 360.0))
        return 1e9;
    // Grips 1 and 3 are the arc's two ends. Either end may have landed on e1, so both pairings are
    // summed and the better one counts.
    const double ends =
        std::min(apart(a.grips[1], e1) + apart(a.grips[3], e2), apart(a.grips[1], e2) + apart(a.grips[3], e1));
    const mmPoint c = a.vertices[0];
    const double at = std::atan2(through.y - c.y, through.x - c.x) * 180.0 / std::numbers::pi;
    // Adding 720 before the remainder keeps it from going negative. With a start of 350 and a
    // point at 10 degrees, 10 - 350 + 720 = 380, which leaves 20 degrees past the start.
    const double past = std::fmod(at - a.startAngle + 720.0, 360.0);
    // The point must also lie within the sweep, not just on the circle. For an arc from 0 to 90
    // degrees a point at 100 is 10 beyond the end, and those degrees are added to the miss.
    const double beyond = past <= sweep + 1e-9 ? 0.0 : past - sweep;
    return ends + std::fabs(apart(c, through) - a.radius) + beyond;
}

// A full turn starting and ending at s and passing through `through`.
double fullTurnMiss(const mmObject& e, const mmPoint& s, const mmPoint& through)
{
    // Both end grips have to sit on s, the sweep has to be exactly 360 degrees, and the radius has
    // to equal the distance from the centre to `through`.
    const auto& a = static_cast<const mmArc&>(e);
    if (!std::isfinite(a.radius) || !(a.radius > 0.0))
        return 1e9;
    return apart(a.grips[1], s) + apart(a.grips[3], s) + std::fabs(a.endAngle - a.startAngle - 360.0) +
           std::fabs(apart(a.vertices[0], through) - a.radius);
}

// The bulge of the arc from a through m to b, from the angle the chord
// subtends at m.
double bulgeOfArc(const mmPoint& a, const mmPoint& m, const mmPoint& b)
{
    const double ux = a.x - m.x, uy = a.y - m.y, vx = b.x - m.x, vy = b.y - m.y;
    // The signed angle at m from the direction of a to that of b, taken from the cross and dot
    // products; its sign tells which way round the arc runs.
    const double at = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    // An angle inscribed in an arc is pi less half the sweep, so half of what it lacks to pi is a
    // quarter of the sweep, whose tangent is the bulge. A half circle shows 90 degrees at m,
    // giving 45 degrees and a bulge of 1.
    const double quarterSweep = (std::numbers::pi - std::fabs(at)) / 2.0;
    // A negative angle means a counterclockwise arc and a positive bulge. From (22, 1) through
    // (27, 6) to (22, 11) the cross product is -50 and the dot product 0, so the angle is -90
    // degrees and the bulge +1.
    return at < 0.0 ? std::tan(quarterSweep) : -std::tan(quarterSweep);
}

// A slot: two straight sides joined by two half circles, closed.
mmObject& addSlot(CommandSession& s)
{
    auto pl = makePooledEntity<mmPolyline>();
    for (const mmPoint& p : {mmPoint(2, 1, 0), mmPoint(22, 1, 0), mmPoint(22, 11, 0), mmPoint(2, 11, 0)})
        pl->addPoint(p);
    // Entry i shapes the segment that leaves vertex i, so the half circles run from the second
    // vertex to the third and from the fourth back to the first.
    pl->bulges = {0, 1, 0, 1};
    // Without this there would be no segment from the last vertex to the first for the last bulge
    // to shape.
    pl->closed = true;
    return s.add(pl);
}

// How far the slot is from its vertices `at` (others where they were) and
// from the bulges `bulges`.
double slotMiss(const mmObject& e, const std::vector<mmPoint>& at, const std::vector<double>& bulges)
{
    const auto& pl = static_cast<const mmPolyline&>(e);
    // A slot that has come open counts as a whole unit of miss, far above the tolerance of the
    // check.
    double miss = pl.closed ? 0.0 : 1.0;
    for (int i = 0; i < 4; ++i)
        miss += apart(pl.vertices[i], at[static_cast<std::size_t>(i)]) +
                std::fabs(pl.bulges[static_cast<std::size_t>(i)] - bulges[static_cast<std::size_t>(i)]);
    // A NaN or infinite coordinate or bulge becomes a plain large miss.
    return std::isfinite(miss) ? miss : 1e9;
}

// The corners as addSlot places them, and the middle of the half circle from SlotB to SlotC: its
// centre is (22, 6) and its radius 5, so it reaches x = 27.
const mmPoint SlotA(2, 1, 0), SlotB(22, 1, 0), SlotC(22, 11, 0), SlotD(2, 11, 0), SlotArcMiddle(27, 6, 0);

// Centred on the origin with half axes 10 along x and 5 along y. The angles are in degrees; 0 and
// 360 give the whole ellipse.
mmEllipse& addEllipse(CommandSession& s, double start, double end)
{
    auto e = makePooledEntity<mmEllipse>();
    e->addPoint(mmPoint(0, 0, 0));
    e->setMajorAxis(10, 0);
    e->minorRadius = 5;
    e->startAngle = start;
    e->endAngle = end;
    return s.add(e);
}

// How far an ellipse is from centre c with radii a and b along the x axis.
double ellipseMiss(const mmObject& e, const mmPoint& c, double a, double b)
{
    const auto& el = static_cast<const mmEllipse&>(e);
    // The last term is the major axis's angle from the x axis in radians, so an ellipse that has
    // turned fails even when its radii are right.
    return apart(el.vertices[0], c) + std::fabs(el.majorRadius - a) + std::fabs(el.minorRadius - b) +
           std::fabs(std::atan2(el.majorAxis.y, el.majorAxis.x));
}

// How far grip i of an elliptical arc is off the ray from the centre
// through p, grip `kept` from where it was.
double ellipseEndMiss(const mmObject& e, int i, const mmPoint& p, int kept, const mmPoint& was)
{
    const mmPoint g = e.grips[i];
    // The cross product divided by the length of p is the grip's distance from the line through
    // the centre and p. The centre must be the origin, and p must not lie on it.
    const double across = std::fabs(g.x * p.y - g.y * p.x) / std::hypot(p.x, p.y);
    // The line also runs backwards through the centre, so a grip on the far side would measure 0
    // across; the dot product catches that.
    const double backwards = g.x * p.x + g.y * p.y > 0.0 ? 0.0 : 1.0;
    // The other end must stay put and the ellipse itself must keep its centre, radii and
    // direction: only the one end angle may change.
    return across + backwards + apart(e.grips[kept], was) + ellipseMiss(e, mmPoint(0, 0, 0), 10, 5);
}

mmObject& addEllipseArc(CommandSession& s)
{
    return addEllipse(s, 30, 200);
}

// The angle is the ellipse's parameter, not the direction seen from the centre: 45 gives about
// (7.07, 3.54), which lies at about 27 degrees.
mmPoint ellipsePoint(double degrees)
{
    const double t = degrees * std::numbers::pi / 180.0;
    return mmPoint(10 * std::cos(t), 5 * std::sin(t), 0);
}

// The text is 2 high and starts at (3, 2). When aligned it gets a second point, which is stored in
// text heights along and across the text.
mmText& addText(CommandSession& s, bool aligned)
{
    auto t = makePooledEntity<mmText>(L"ABC", nullptr, 1.0f);
    t->height = 2;
    t->setPosition(3, 2);
    if (aligned) {
        t->horizontalAlignment = 3;
        // 10 heights of 2 are 20 units, and 3 + 20 = 23.
        t->filePoints.secondAlong = 10; // heights: (23, 2)
        t->filePoints.hasSecond = true;
    }
    t->regenerate(nullptr, 1.0f);
    return s.add(t);
}

// Turns the stored offsets, which are in text heights, back into a drawing point, so that it can
// be compared with the point dropped on.
mmPoint secondPointOf(const mmObject& e)
{
    const auto& t = static_cast<const mmText&>(e);
    return t.pointInTextAxes(t.filePoints.secondAlong, t.filePoints.secondAcross);
}

// The block holds one line from (0, 0) to (6, 0), so its reference at (3, 2) covers x from 3 to 9.
mmObject& addReference(CommandSession& s)
{
    auto block = std::make_shared<mmBlock>(L"Sign", s.drawing.nextBlockId++, 0.0, 0.0, 0.0);
    auto part = makePooledEntity<mmLine>();
    part->addPoint(mmPoint(0, 0, 0));
    part->addPoint(mmPoint(6, 0, 0));
    block->addObject(part);
    // The block has to be in the model before the reference is made, because setBlockById is
    // handed the model's blocks to find it by its id.
    addBlock(s.drawing.model, block);
    auto reference = makePooledEntity<mmBlockRef>();
    reference->setBlockById(block->blockId, s.drawing.model.blocks, nullptr, 1.0f);
    reference->setInsertionPoint(3, 2, 0);
    return s.add(reference);
}

// The arc ARC makes by its centre, radius and start and end angles a turn apart.
mmObject& arcTypedFullTurn(CommandSession& s)
{
    // The command is typed on the input line whatever the focus was, and the focus is put back so
    // that the test's own typing goes where it would have gone.
    const SessionFocus was = s.focus;
    s.focus = SessionFocus::InputLine;
    s.typeAll({L"ARC", L"C", L"0,0", L"10", L"45", L"405"});
    s.focus = was;
    // The arc just made is the last entity in the model.
    return *s.drawing.model.entities.back();
}

// Start and end both lie at (10, 0) and the middle at (-10, 0). Dragging the start therefore opens
// the turn: the end stays at (10, 0) and the arc still runs through (-10, 0).
mmObject& addFullTurnArc(CommandSession& s)
{
    auto a = makePooledEntity<mmArc>();
    a->addPoint(mmPoint(0, 0, 0));
    a->radius = 10;
    a->startAngle = 0;
    a->endAngle = 360;
    return s.add(a);
}

// The zoom is written straight into the first viewport, so the transforms have to be refreshed
// before points are turned into pixels with it.
void zoomIn(CommandSession& s)
{
    s.view.modelViewports.viewportZoom[0] = static_cast<float>(Zoom);
    s.refreshTransforms();
}

// Selects the entity by a click at select, then grabs its grip with a click.
void grabGrip(CommandSession& s, const mmObject& entity, const mmPoint& select, int i)
{
    s.pointAt(select.x, select.y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    // A failed ASSERT returns from this function only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_TRUE(entity.selected);
    ASSERT_LT(i, entity.grips.count);
    const mmPoint grip = entity.grips[i];
    // The cursor has to be moved onto the grip before the button goes down: the move is what makes
    // the grip hot and records its index, and the click then starts the drag.
    s.pointAt(grip.x, grip.y);
    ASSERT_TRUE(appState().gripHot);
    ASSERT_EQ(appState().tempPointIndex, i);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
}

// One grip of one kind of entity. A fresh entity is made for each run, and the row itself knows
// what a right drop looks like.
struct KindRow {
    const char* name;
    std::function<mmObject&(CommandSession&)> make;
    mmPoint select; // a point on the entity that a click selects it by
    int grip;
    // How far the edited entity is from meeting the dropped point P while
    // keeping what the drop must not move; 0 when it does.
    std::function<double(const mmObject&, const mmPoint&)> miss;
};

// One way of typing a point, with the text as typed and the place it should come to.
struct FormRow {
    const char* name;
    std::wstring text;
    // The point meant, from the grip's place g (the cursor lies at g + (3, 4)).
    std::function<mmPoint(const mmPoint&)> meant;
};

// Each miss is a sum of terms that are never negative, so one comparison with 0 checks all of a
// row's conditions together.
const KindRow Kinds[] = {
    {"line end",
     [](CommandSession& s) -> mmObject& { return s.addLine(0, 0, 10, 0); },
     mmPoint(3, 0, 0), 2,
     [](const mmObject& e, const mmPoint& p) { return apart(e.vertices[1], p) + apart(e.vertices[0], mmPoint(0, 0, 0)); }},
    {"circle quadrant",
     [](CommandSession& s) -> mmObject& { return s.addCircle(0, 0, 5); },
     mmPoint(5 / std::numbers::sqrt2, 5 / std::numbers::sqrt2, 0), 1,
     [](const mmObject& e, const mmPoint& p) {
         // The centre stays and the radius becomes the distance to the drop: with the centre at
         // the origin, -12,17 gives about 20.81.
         const auto& c = static_cast<const mmCircle&>(e);
         return std::fabs(c.radius - apart(c.vertices[0], p)) + apart(c.vertices[0], mmPoint(0, 0, 0));
     }},
    {"arc middle",
     [](CommandSession& s) -> mmObject& {
         auto a = makePooledEntity<mmArc>();
         a->addPoint(mmPoint(0, 0, 0));
         a->radius = 10;
         a->startAngle = 0;
         a->endAngle = 180;
         return s.add(a);
     },
     mmPoint(10 / std::numbers::sqrt2, 10 / std::numbers::sqrt2, 0), 2,
     [](const mmObject& e, const mmPoint& p) {
         // Still between (10, 0) and (-10, 0), now through P.
         const auto& a = static_cast<const mmArc&>(e);
         const mmPoint right(10, 0, 0), left(-10, 0, 0);
         // Grips 1 and 3 may have changed places if the new arc runs the other way round, so
         // either pairing is accepted.
         const double ends = std::min(apart(a.grips[1], right) + apart(a.grips[3], left),
                                      apart(a.grips[1], left) + apart(a.grips[3], right));
         return std::fabs(a.radius - apart(a.vertices[0], p)) + ends;
     }},
    {"polyline vertex",
     [](CommandSession& s) -> mmObject& {
         auto pl = makePooledEntity<mmPolyline>();
         for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0)})
             pl->addPoint(p);
         return s.add(pl);
     },
     mmPoint(5, 0, 0), 2,
     [](const mmObject& e, const mmPoint& p) {
         // Grips of a polyline alternate between vertices and segment middles, so vertex i has
         // grip 2i and grip 2 is vertex 1. Its neighbours must not move.
         return apart(e.vertices[1], p) + apart(e.vertices[0], mmPoint(0, 0, 0)) +
                apart(e.vertices[2], mmPoint(10, 10, 0));
     }},
    {"control-point spline point",
     [](CommandSession& s) -> mmObject& {
         auto sp = makePooledEntity<mmSpline>();
         sp->order = 4;
         // Coordinates lie flat as x, y, z triples, here four points. With order 4 that takes
         // eight knots, and the repeated end knots make the curve start at (0, 0), where the row
         // clicks it.
         sp->controlPoints = {0, 0, 0, 6, 8, 0, 14, 8, 0, 20, 0, 0};
         sp->knots = {0, 0, 0, 0, 1, 1, 1, 1};
         sp->controlPointsToVertices();
         sp->tessellate();
         return s.add(sp);
     },
     mmPoint(0, 0, 0), 1,
     [](const mmObject& e, const mmPoint& p) {
         const auto& sp = static_cast<const mmSpline&>(e);
         const auto at = [&](int i) { return mmPoint(sp.controlPoints[3 * i], sp.controlPoints[3 * i + 1], 0); };
         // Going over to fit points would also count as a miss, since the spline is meant to stay
         // defined by its control points.
         return apart(at(1), p) + apart(at(0), mmPoint(0, 0, 0)) + apart(at(2), mmPoint(14, 8, 0)) +
                (sp.hasFitPoints ? 1.0 : 0.0);
     }},
    {"arc of a full turn, start",
     addFullTurnArc,
     mmPoint(0, -10, 0), 1,
     [](const mmObject& e, const mmPoint& p) { return arcMiss(e, p, mmPoint(10, 0, 0), mmPoint(-10, 0, 0)); }},
    {"arc of a full turn, middle",
     addFullTurnArc,
     mmPoint(0, -10, 0), 2,
     [](const mmObject& e, const mmPoint& p) { return fullTurnMiss(e, mmPoint(10, 0, 0), p); }},
    {"arc of a full turn, centre",
     addFullTurnArc,
     mmPoint(0, -10, 0), 0,
     [](const mmObject& e, const mmPoint& p) {
         // The whole circle moves with its centre, so the ends are expected 10 to the right of p
         // and the middle 10 to the left.
         return fullTurnMiss(e, mmPoint(p.x + 10, p.y, 0), mmPoint(p.x - 10, p.y, 0));
     }},
    {"ARC from 45 to 405, start",
     arcTypedFullTurn, mmPoint(0, -10, 0), 1,
     [](const mmObject& e, const mmPoint& p) { return arcMiss(e, p, onCircle(10, 45), onCircle(10, 225)); }},
    {"ARC from 45 to 405, middle",
     arcTypedFullTurn, mmPoint(0, -10, 0), 2,
     [](const mmObject& e, const mmPoint& p) { return fullTurnMiss(e, onCircle(10, 45), p); }},
    {"ARC from 45 to 405, centre",
     arcTypedFullTurn, mmPoint(0, -10, 0), 0,
     [](const mmObject& e, const mmPoint& p) {
         // 405 degrees is 45 again, so both ends share one point and the middle of the turn lies
         // opposite, at 225.
         const mmPoint s = onCircle(10, 45), m = onCircle(10, 225);
         return fullTurnMiss(e, mmPoint(p.x + s.x, p.y + s.y, 0), mmPoint(p.x + m.x, p.y + m.y, 0));
     }},
    {"ellipse major axis end",
     [](CommandSession& s) -> mmObject& { return addEllipse(s, 0, 360); },
     ellipsePoint(45), 1,
     [](const mmObject& e, const mmPoint& p) {
         // Only the length follows the drop, not the direction: from (10, 0), @6,-2.5 gives (16,
         // -2.5) and a major radius of about 16.19, with the axis still along x.
         return ellipseMiss(e, mmPoint(0, 0, 0), apart(p, mmPoint(0, 0, 0)), 5);
     }},
    {"ellipse minor axis end",
     [](CommandSession& s) -> mmObject& { return addEllipse(s, 0, 360); },
     ellipsePoint(45), 2,
     [](const mmObject& e, const mmPoint& p) {
         // The minor radius may outgrow the major one: -12,17 gives about 20.81 against 10, and
         // the axes are not expected to change roles.
         return ellipseMiss(e, mmPoint(0, 0, 0), 10, apart(p, mmPoint(0, 0, 0)));
     }},
    {"ellipse centre",
     [](CommandSession& s) -> mmObject& { return addEllipse(s, 0, 360); },
     ellipsePoint(45), 0,
     [](const mmObject& e, const mmPoint& p) { return ellipseMiss(e, p, 10, 5); }},
    {"elliptical arc start",
     addEllipseArc,
     ellipsePoint(100), 5,
     [](const mmObject& e, const mmPoint& p) { return ellipseEndMiss(e, 5, p, 6, ellipsePoint(200)); }},
    {"elliptical arc end",
     addEllipseArc,
     ellipsePoint(100), 6,
     [](const mmObject& e, const mmPoint& p) { return ellipseEndMiss(e, 6, p, 5, ellipsePoint(30)); }},
    {"slot vertex starting a half circle",
     addSlot,
     mmPoint(12, 1, 0), 2,
     [](const mmObject& e, const mmPoint& p) {
         // The half circle's middle stays at (27, 6), so its bulge has to change with its start.
         // Dropping at (28, -1.5) makes the angle at the middle about -143 degrees and the bulge
         // about 0.34.
         return slotMiss(e, {SlotA, p, SlotC, SlotD}, {0, bulgeOfArc(p, SlotArcMiddle, SlotC), 0, 1});
     }},
    {"slot vertex ending a half circle",
     addSlot,
     mmPoint(12, 1, 0), 4,
     [](const mmObject& e, const mmPoint& p) {
         return slotMiss(e, {SlotA, SlotB, p, SlotD}, {0, bulgeOfArc(SlotB, SlotArcMiddle, p), 0, 1});
     }},
    {"slot first vertex, ending the closing half circle",
     addSlot, mmPoint(12, 1, 0), 0,
     [](const mmObject& e, const mmPoint& p) {
         // The closing arc has no middle grip: it stays a half circle, now to p.
         return slotMiss(e, {p, SlotB, SlotC, SlotD}, {0, 1, 0, 1});
     }},
    {"slot half circle middle",
     addSlot,
     mmPoint(12, 1, 0), 3,
     [](const mmObject& e, const mmPoint& p) {
         // Both ends stay and the arc bends to pass through p. At (28.5, 8) the bulge is about
         // 1.38, more than a half circle; at (-12, 17), on the other side of the chord, it turns
         // negative.
         return slotMiss(e, {SlotA, SlotB, SlotC, SlotD}, {0, bulgeOfArc(SlotB, p, SlotC), 0, 1});
     }},
    {"text insertion point",
     [](CommandSession& s) -> mmObject& { return addText(s, false); },
     mmPoint(4, 2.8, 0), 0,
     [](const mmObject& e, const mmPoint& p) {
         const auto& t = static_cast<const mmText&>(e);
         // Without a second point the text just moves; its height and rotation must not change.
         return apart(t.vertices[0], p) + std::fabs(t.height - 2) + std::fabs(t.rotation);
     }},
    {"aligned text second point",
     [](CommandSession& s) -> mmObject& { return addText(s, true); },
     mmPoint(12, 2.8, 0), 1,
     [](const mmObject& e, const mmPoint& p) {
         // The first point stays, and grip 1 has to follow the second point to its new place.
         return apart(secondPointOf(e), p) + apart(e.vertices[0], mmPoint(3, 2, 0)) + apart(e.grips[1], p);
     }},
    {"aligned text first point",
     [](CommandSession& s) -> mmObject& { return addText(s, true); },
     mmPoint(12, 2.8, 0), 0,
     [](const mmObject& e, const mmPoint& p) {
         // The second point is stored as an offset from the first, so it stays at (23, 2) only if
         // the drop works that offset out afresh.
         const mmPoint second(23, 2, 0);
         return apart(e.vertices[0], p) + apart(secondPointOf(e), second) + apart(e.grips[1], second);
     }},
    {"MTEXT insertion point",
     [](CommandSession& s) -> mmObject& {
         auto t = makePooledEntity<mmMText>(L"ABC", nullptr, 1.0f);
         t->height = 2;
         t->setPosition(3, 2);
         t->regenerate(nullptr, 1.0f);
         return s.add(t);
     },
     mmPoint(4, 3.2, 0), 0,
     [](const mmObject& e, const mmPoint& p) { return apart(e.vertices[0], p); }},
    {"block reference insertion point",
     addReference, mmPoint(6, 2, 0), 0,
     [](const mmObject& e, const mmPoint& p) {
         const auto& r = static_cast<const mmBlockRef&>(e);
         // The extents have to follow as well: the block's line is 6 long and starts at the
         // insertion point.
         return apart(r.vertices[0], p) + std::fabs(r.extent.minX - p.x) + std::fabs(r.extent.maxX - p.x - 6);
     }},
};

// The cursor lies 5 units from the grip, at (3, 4), so a lone 2.5 goes halfway, to (1.5, 2). The
// polar form rises 8 times sin 30 degrees, which is 4.
const FormRow Forms[] = {
    {"absolute", L"-12,17", [](const mmPoint&) { return mmPoint(-12, 17, 0); }},
    {"relative", L"@6,-2.5", [](const mmPoint& g) { return mmPoint(g.x + 6, g.y - 2.5, 0); }},
    {"polar", L"@8<30",
     [](const mmPoint& g) { return mmPoint(g.x + 8 * std::cos(std::numbers::pi / 6), g.y + 4, 0); }},
    {"distance towards the cursor", L"2.5", [](const mmPoint& g) { return mmPoint(g.x + 1.5, g.y + 2, 0); }},
};

TEST(GripTypedDrop, ATypedPointEndsTheDragWhereItPoints)
{
    for (const KindRow& kind : Kinds) {
        for (const FormRow& form : Forms) {
            for (const bool dynamicInput : {false, true}) {
                for (const bool fromLine : {false, true}) {
                    SCOPED_TRACE(std::string(kind.name) + ", " + form.name + (dynamicInput ? ", dynamic input" : "") +
                                 (fromLine ? ", command line" : ", view"));
                    CommandSession s;
                    // This setting is shared state outside the session, so each run sets it
                    // explicitly.
                    appState().dynInputOn = dynamicInput;
                    zoomIn(s);
                    mmObject& entity = kind.make(s);
                    // Taken before the grab, because the drop changes this same object.
                    const std::vector<double> before = shapeOf(entity);
                    ASSERT_NO_FATAL_FAILURE(grabGrip(s, entity, kind.select, kind.grip));
                    // A copy of the grip's place, since the drop moves the grip and the expected
                    // point is measured from where it was.
                    const mmPoint grip = entity.grips[kind.grip];
                    // The drag goes on towards g + (3, 4).
                    s.pointAt(grip.x + 3, grip.y + 4);
                    if (fromLine)
                        s.focus = SessionFocus::InputLine;
                    // Read after the grab, so that only what the drop adds is counted.
                    const int undoBefore = s.drawing.undo.depth();

                    s.type(form.text);
                    EXPECT_EQ(s.view.commandId, 0);
                    EXPECT_NEAR(kind.miss(entity, form.meant(grip)), 0.0, 1e-9);
                    EXPECT_EQ(s.drawing.undo.depth(), undoBefore + 1);
                    ASSERT_EQ(s.events.modified.size(), 1u);
                    // The text must be used up as a point and not be tried as a command as well.
                    EXPECT_EQ(s.historyTail(200).find(L"Wrong command"), std::wstring::npos);

                    s.focus = SessionFocus::InputLine;
                    s.type(L"UNDO");
                    const mmObject* back = FindEntity(s.drawing.model, entity.id);
                    ASSERT_NE(back, nullptr);
                    // Compared exactly, without a tolerance: undo has to bring back the very same
                    // numbers.
                    EXPECT_EQ(shapeOf(*back), before) << "one undo step takes the drop back";
                }
            }
        }
    }
}

// A word or four numbers are no point: the
// drag goes on and a click still drops the grip.
TEST(GripTypedDrop, TextThatIsNoPointKeepsTheDragGoing)
{
    for (const wchar_t* text : {L"abc", L"1,2,3,4"}) {
        CommandSession s;
        appState().dynInputOn = false;
        s.view.modelViewports.viewportZoom[0] = static_cast<float>(Zoom);
        s.refreshTransforms();
        mmLine& line = s.addLine(0, 0, 10, 0);
        s.pointAt(3, 0);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        s.pointAt(10, 0);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
        s.type(text);
        EXPECT_EQ(s.view.commandId, CommandStateGripEdit) << text;
        EXPECT_NE(s.historyTail(200).find(L"is not a point"), std::wstring::npos) << text;
        // The refused text must leave the end where it was.
        EXPECT_NEAR(line.vertices[1].x, 10.0, 1e-12) << text;
        // The click that follows shows that the drag is still live, not just that its command id
        // is still set.
        s.pointAt(12, 3);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        EXPECT_EQ(s.view.commandId, 0) << text;
        EXPECT_NEAR(line.vertices[1].x, 12.0, 1e-9) << text;
        EXPECT_NEAR(line.vertices[1].y, 3.0, 1e-9) << text;
    }
}

} // namespace

// A drop that would leave no sound shape is refused with the reason: the
// entity stays as it was and the drag goes on, whether the point is typed or
// clicked.
TEST(GripTypedDrop, DropsThatLeaveNoSoundShapeAreRefused)
{
    // The same drop point is used typed and clicked; reason is a piece of the message looked for
    // in the history.
    struct Row {
        const char* name;
        std::function<mmObject&(CommandSession&)> make;
        mmPoint select;
        int grip;
        mmPoint drop;
        const wchar_t* reason;
    };
    // Start (10, 0), middle (0, 10) and end (-10, 0). The first two lie on x + y = 10, and so does
    // (-20, 30), so no circle passes through all three.
    const auto halfArc = [](CommandSession& s) -> mmObject& {
        auto a = makePooledEntity<mmArc>();
        a->addPoint(mmPoint(0, 0, 0));
        a->radius = 10;
        a->startAngle = 0;
        a->endAngle = 180;
        return s.add(a);
    };
    // The other rows each bring together points that must differ: a full turn's middle and its
    // ends at (10, 0), an elliptical arc's start and the centre, which gives no angle, or its end
    // at 200 degrees, and an aligned text's two points.
    const Row rows[] = {
        {"arc end on the line through start and middle", halfArc, onCircle(10, 45), 3, mmPoint(-20, 30, 0),
         L"lie on one line"},
        {"full turn's middle on its ends", addFullTurnArc,
         mmPoint(0, -10, 0), 2, mmPoint(10, 0, 0), L"coincide"},
        {"elliptical arc start on the centre", addEllipseArc,
         ellipsePoint(100), 5, mmPoint(0, 0, 0), L"no direction"},
        {"elliptical arc start onto its end", addEllipseArc,
         ellipsePoint(100), 5, ellipsePoint(200), L"would lie at one point"},
        {"aligned text's second point onto its first", [](CommandSession& s) -> mmObject& { return addText(s, true); },
         mmPoint(12, 2.8, 0), 1, mmPoint(3, 2, 0), L"two points would coincide"},
    };
    for (const Row& row : rows) {
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (typed ? ", typed" : ", clicked"));
            CommandSession s;
            appState().dynInputOn = false;
            zoomIn(s);
            mmObject& entity = row.make(s);
            const std::vector<double> before = shapeOf(entity);
            ASSERT_NO_FATAL_FAILURE(grabGrip(s, entity, row.select, row.grip));
            const mmPoint grip = entity.grips[row.grip];
            const int undoBefore = s.drawing.undo.depth();

            if (typed) {
                // The cursor is left away from the drop point, so the refusal can only come from
                // the typed text.
                s.pointAt(grip.x + 3, grip.y + 4);
                wchar_t exact[80];
                // 17 significant digits bring a double back exactly, so points that were worked
                // out, such as ellipsePoint(200), are typed without rounding.
                std::swprintf(exact, 80, L"%.17g,%.17g", row.drop.x, row.drop.y);
                s.type(exact);
            } else {
                s.pointAt(row.drop.x, row.drop.y);
                s.view.onLButtonDown();
                s.view.onLButtonUp();
            }
            EXPECT_EQ(s.view.commandId, CommandStateGripEdit) << "the drag goes on";
            EXPECT_NE(s.historyTail(300).find(row.reason), std::wstring::npos) << "history: " << s.historyTail(300);
            // A refused drop leaves no trace: the shape is exactly the same, and there is no new
            // undo step and no modification event.
            EXPECT_EQ(shapeOf(entity), before);
            EXPECT_EQ(s.drawing.undo.depth(), undoBefore);
            EXPECT_TRUE(s.events.modified.empty());
        }
    }
}
