// What the running command would make with the next input: rubber lines from
// the last point, the shapes that follow the cursor and the grip previews.
// Previews only draw; what they show was set by the command and the mouse
// move.
#include "command_preview.h"

#include "app_state.h"
#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "ellipse.h"
#include "my_view.h"
#include "overlay_frame.h"
#include "polyline.h"
#include "spline.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace cs = command_state;

namespace {

// atan2 gives radians, while the arc angles set here are in degrees.
constexpr double RadToDeg = 180.0 / std::numbers::pi;

// The names of the notation: V the temporary entity's vertices, G its grips,
// n the points taken, C the cursor and I the input point (both less the
// offsets).
struct Preview {
    CMyView& view;
    const OverlayFrame& frame;
    // Not owned, and null when no temporary entity exists; hasVertex and hasGrip test for that.
    mmObject* temp;
    // During grip editing this is the index of the dragged grip, not a count.
    int n;
    mmPoint c;
    mmPoint input;

    // Takes copies of the cursor, the input point and the count, so a Preview is good for one draw
    // and must be built anew for the next.
    Preview(CMyView& v, const OverlayFrame& f)
        : view(v), frame(f), temp(appState().tempEntity), n(appState().tempPointIndex), c(v.cursorPoint),
          input(v.pickPoint)
    {
    }

    // Turns full drawing coordinates into the frame of c and input. Those two are already reduced
    // and must not go through it again.
    mmPoint reduced(const mmPoint& p) const { return mmPoint(p.x - frame.dx, p.y - frame.dy, p.z); }
    bool hasVertex(int i) const { return temp && i >= 0 && i < temp->vertices.count; }
    bool hasGrip(int i) const { return temp && i >= 0 && i < temp->grips.count; }
    // Unchecked, like grip below: call hasVertex or hasGrip first.
    const mmPoint& vertex(int i) const { return temp->vertices[i]; }
    const mmPoint& grip(int i) const { return temp->grips[i]; }

    // A GL_LINES segment from reduced p to the cursor.
    void rubberFrom(const mmPoint& p) const
    {
        const mmPoint r = reduced(p);
        overlaySegment(r.x, r.y, r.z, c.x, c.y, c.z);
    }
    // Draws nothing for an index out of range, so callers may pass n - 1 without a test of their
    // own.
    void rubberFromVertex(int i) const
    {
        if (hasVertex(i))
            rubberFrom(vertex(i));
    }
    void rubberFromGrip(int i) const
    {
        if (hasGrip(i))
            rubberFrom(grip(i));
    }
    // Line strip a, C, b (a and b reduced).
    void stripThroughCursor(const mmPoint& a, const mmPoint& b) const
    {
        const mmPoint ra = reduced(a);
        const mmPoint rb = reduced(b);
        glBegin(GL_LINE_STRIP);
        glVertex3d(ra.x, ra.y, ra.z);
        glVertex3d(c.x, c.y, c.z);
        glVertex3d(rb.x, rb.y, rb.z);
        glEnd();
    }
    // Plan distance only; z is left out. The centre is reduced first so both points share a frame:
    // centre (500000, 0) with offset 500000 and the cursor at (3, 4) give 5. Being a length, it
    // also suits an entity kept in full coordinates.
    double radiusToCursor(const mmPoint& centre) const
    {
        const mmPoint r = reduced(centre);
        return std::hypot(c.x - r.x, c.y - r.y);
    }
    // Pass true for an entity holding full coordinates and false for one built from reduced
    // points; the wrong choice displaces it by the whole offset.
    void draw(mmObject& entity, bool withOffsets) const
    {
        drawPreviewEntity(entity, view, frame, withOffsets ? frame.dx : 0.0, withOffsets ? frame.dy : 0.0);
    }
    // The arc through three reduced points, drawn without offsets; nothing
    // when they are collinear.
    void arcThrough(const mmPoint& a, const mmPoint& b, const mmPoint& d) const
    {
        mmArc arc{mmPoint(0.0, 0.0, 0.0)};
        arc.lineWeight = 1;
        if (arc.setFrom3Points(a.x, a.y, b.x, b.y, d.x, d.y, 0.0, 0.0))
            draw(arc, false);
    }
    // A new circle about vertex 0 through the cursor, drawn with the offsets.
    void circleToCursor() const
    {
        // Vertex 0 is copied in full coordinates, hence the offsets at the draw. Callers must have
        // checked hasVertex(0).
        mmCircle circle;
        circle.lineWeight = 1;
        circle.addPoint(vertex(0));
        circle.setRadius(radiusToCursor(vertex(0)));
        draw(circle, true);
    }
};

// Arc that leaves the last vertex along the stored tangent and ends at the cursor. With the angle
// t between tangent and chord the arc spans 2t, so its bulge is tan(t / 2), computed as sin t / (1
// + cos t) from cross and dot products.
void drawPlineTangentArc(const Preview& p, const mmPoint& last)
{
    const mmPoint l = p.reduced(last);
    const double cx = p.c.x - l.x;
    const double cy = p.c.y - l.y;
    const double chord = std::hypot(cx, cy);
    // Holds a direction here, not a position, so no offset is taken from it.
    const mmPoint& a = p.view.commandParams.pointA;
    const double tangent = std::hypot(a.x, a.y);
    if (!(chord > 0.0) || !(tangent > 0.0))
        return;
    // The tangent is stretched to the chord's length, so that the products below share the factor
    // chord * chord and it cancels.
    const double tx = a.x / tangent * chord;
    const double ty = a.y / tangent * chord;
    const double denominator = tx * cx + ty * cy + chord * chord;
    // Happens when the cursor lies straight behind the tangent: the arc would have to turn a full
    // circle and no finite bulge describes it.
    if (denominator == 0.0)
        return;
    mmArc arc{mmPoint(0.0, 0.0, 0.0)};
    // Tangent (1, 0) and a cursor at (1, 1) from the last vertex give 1.414 / 3.414 = 0.414, the
    // bulge of a counterclockwise quarter circle.
    setArcFromBulge((tx * cy - ty * cx) / denominator, l.x, l.y, p.c.x, p.c.y, arc);
    p.draw(arc, false);
}

void polylinePreview(const Preview& p)
{
    // The count and the entity are kept apart, so the vertex is checked as well as n.
    if (p.n < 1 || !p.hasVertex(p.n - 1))
        return;
    const mmPoint& last = p.vertex(p.n - 1);
    switch (p.view.commandStep) {
    case 0:
    case 1:
    case 4:
    case 31: p.rubberFrom(last); break;
    case 2:
        p.rubberFrom(last);
        drawPlineTangentArc(p, last);
        break;
    // Three-point arc: pointB is the middle point and is used as already reduced, unlike the last
    // vertex, which comes from the entity in full coordinates.
    case 32: {
        const mmPoint& second = p.view.commandParams.pointB;
        p.arcThrough(p.input, second, p.reduced(last));
        break;
    }
    default: break;
    }
}

// Steps 2 and 32 need only the first axis point, so they are handled before the test for an
// ellipse with a centre.
void ellipsePreview(const Preview& p)
{
    auto* ellipse = dynamic_cast<mmEllipse*>(p.temp);
    const int step = p.view.commandStep;
    if (step == 2 || step == 32) {
        // Already less the offsets in this command, so it goes to the segment as it is.
        const mmPoint& first = p.view.commandParams.pointA;
        overlaySegment(first.x, first.y, first.z, p.c.x, p.c.y, p.c.z);
        return;
    }
    if (step == 22) {
        p.rubberFromVertex(0);
        return;
    }
    if (!ellipse || p.n < 1 || !p.hasVertex(0))
        return;
    const mmPoint centre = p.reduced(p.vertex(0));
    // The major axis is settled and the cursor sets the minor radius. A fresh shape is drawn as a
    // whole ellipse, whatever angles the temporary one holds.
    if (step == 3 || step == 23 || step == 33) {
        mmEllipse shape;
        shape.lineWeight = 1;
        shape.addPoint(p.vertex(0));
        shape.majorAxis = ellipse->majorAxis;
        shape.majorRadius = ellipse->majorRadius;
        shape.startAngle = 0.0;
        shape.endAngle = 360.0;
        // Takes the cursor relative to the centre, not as a position.
        shape.setMinorRadiusToPoint(p.c.x - centre.x, p.c.y - centre.y);
        p.draw(shape, true);
        p.rubberFromVertex(0);
    } else if (step == 34 || step == 35) {
        // Only a copy gets the trial angle, so drawing leaves the command's own entity as it was.
        mmEllipse copy;
        copy.assign(*ellipse);
        copy.lineWeight = 1;
        // The copy's centre is in full coordinates and the cursor is reduced, so the offsets are
        // passed along.
        if (step == 34)
            copy.setStartAngleToPoint(p.c.x, p.c.y, p.frame.dx, p.frame.dy);
        else
            copy.setEndAngleToPoint(p.c.x, p.c.y, p.frame.dx, p.frame.dy);
        copy.updateGrips();
        copy.updateExtent();
        p.draw(copy, true);
        p.rubberFromVertex(0);
    }
}

// Steps 2 and 3 are the three-point form, whose first two points sit at vertices 1 and 2; steps 12
// to 14 are the centre form, with the centre at vertex 0.
void arcPreview(const Preview& p)
{
    auto* arc = dynamic_cast<mmArc*>(p.temp);
    const int step = p.view.commandStep;
    if (step == 2) {
        if (p.n >= 2)
            p.rubberFromVertex(1);
        return;
    }
    if (step == 3) {
        if (p.n >= 3 && arc && p.hasVertex(2))
            p.arcThrough(p.reduced(p.vertex(1)), p.reduced(p.vertex(2)), p.c);
        return;
    }
    if ((step != 12 && step != 13 && step != 14) || p.n < 1 || !arc || !p.hasVertex(0))
        return;
    // A copy takes the trial radius or angle. Its grips and extent derive from those values, so
    // they are recomputed before drawing.
    mmArc copy;
    copy.assign(*arc);
    copy.lineWeight = 1;
    const mmPoint centre = p.reduced(p.vertex(0));
    if (step == 12) {
        copy.radius = p.radiusToCursor(p.vertex(0));
    } else {
        // Between -180 and 180 degrees; a cursor at (-1, -1) from the centre gives -135.
        const double angle = std::atan2(p.c.y - centre.y, p.c.x - centre.x) * RadToDeg;
        (step == 13 ? copy.startAngle : copy.endAngle) = angle;
    }
    copy.updateGrips();
    copy.updateExtent();
    p.draw(copy, true);
    p.rubberFromVertex(0);
}

// Draws the curve as it would be with the input point added. With one point there is no curve yet,
// so a rubber line stands in.
void splinePreview(const Preview& p)
{
    auto* spline = dynamic_cast<mmSpline*>(p.temp);
    if (!spline || p.n < 1 || !p.hasVertex(0))
        return;
    if (p.n == 1) {
        p.rubberFromVertex(0);
        return;
    }
    // The count can run ahead of the vertices, so the smaller of the two picks the last one.
    const mmPoint& last = p.vertex(std::min(p.n, spline->vertices.count) - 1);
    const mmPoint lastReduced = p.reduced(last);
    const double gap = std::sqrt((p.input.x - lastReduced.x) * (p.input.x - lastReduced.x) +
                                 (p.input.y - lastReduced.y) * (p.input.y - lastReduced.y) +
                                 (p.input.z - lastReduced.z) * (p.input.z - lastReduced.z));
    // The input still rests on the point just taken. Adding it would put the same fit point in
    // twice, so the curve is drawn as it stands.
    const bool onLast = gap < 1e-4;
    if (onLast && p.n == 2) {
        p.rubberFromVertex(0);
        return;
    }
    mmSpline copy;
    copy.assign(*spline);
    copy.lineWeight = 1;
    if (!onLast) {
        // The order may not exceed the number of points: two taken plus the input make 3 points
        // and order 3, three make 4, and from there it stays 4, a cubic.
        copy.order = p.n <= 3 ? p.n + 1 : 4;
        copy.hasFitPoints = true;
        // Vertices are in full coordinates, so the offsets go back on.
        copy.addPoint(mmPoint(p.input.x + p.frame.dx, p.input.y + p.frame.dy, p.input.z));
        if (!copy.applyVertices())
            return;
    }
    copy.tessellate();
    copy.updateExtent();
    p.draw(copy, true);
}

// Grip previews: the entity being edited with its dragged grip k at the cursor.
void polylineGripPreview(const Preview& p, const mmPolyline& polyline, int k, bool flat)
{
    // Segment a has its start at grip 2a, its middle at 2a + 1 and its end at 2a + 2. Grip 4 is
    // thus vertex 2, and grip 5 the middle of the segment that leaves it.
    const int a = k / 2;
    const bool even = k % 2 == 0;
    const double bulge = polyline.bulgeAt(a);
    // Only a flat polyline shows arcs; a 3D one with a bulge here falls through to the last branch
    // and draws nothing.
    if (flat && bulge != 0.0) {
        p.rubberFromGrip(k);
        if (p.hasGrip(2 * a + 2)) {
            // The segment's own three grips define the arc, with the cursor standing in for the
            // one being dragged.
            mmPoint g0 = p.reduced(p.grip(2 * a));
            mmPoint g1 = p.reduced(p.grip(2 * a + 1));
            (even ? g0 : g1) = p.c;
            p.arcThrough(g0, g1, p.reduced(p.grip(2 * a + 2)));
        }
    } else if (bulge == 0.0) {
        p.rubberFromVertex(a);
        // The first vertex has one neighbour, vertex 1; the last has only the one before it; one
        // in between pulls both straight sides along.
        if (k == 0) {
            p.rubberFromVertex(1);
        } else if (a > 0 && p.hasVertex(a - 1)) {
            if (a == polyline.vertices.count - 1)
                p.rubberFromVertex(a - 1);
            else if (p.hasVertex(a + 1))
                p.stripThroughCursor(p.vertex(a - 1), p.vertex(a + 1));
        }
    } else {
        return;
    }
    // Dragging a vertex also bends the arc that ends there: for grip 4 that is the arc through
    // grips 2, 3 and the cursor. A middle grip moves no vertex, so it is left out.
    if (flat && a > 0 && even && polyline.bulgeAt(a - 1) != 0.0 && p.hasGrip(2 * a - 1))
        p.arcThrough(p.reduced(p.grip(2 * a - 2)), p.reduced(p.grip(2 * a - 1)), p.c);
}

// Spline grips number the vertices directly, without the halving used for polylines. If the moved
// vertex gives no valid curve, only the rubber line is left.
void splineGripPreview(const Preview& p, const mmSpline& spline, int k)
{
    p.rubberFromGrip(k);
    if (!p.hasVertex(k))
        return;
    mmSpline copy;
    copy.assign(spline);
    copy.lineWeight = 1;
    copy.vertices[k] = mmPoint(p.input.x + p.frame.dx, p.input.y + p.frame.dy, p.input.z);
    if (!copy.applyVertices())
        return;
    p.draw(copy, true);
}

// Chooses by typeCode, and the static casts rely on it matching the real class. Entities made by
// an extension are skipped.
void gripPreview(const Preview& p)
{
    mmObject* e = p.temp;
    const int k = p.n;
    if (!e || e->extensionCreated || k < 0)
        return;
    switch (e->typeCode) {
    case EntityTypePolyline: polylineGripPreview(p, static_cast<mmPolyline&>(*e), k, true); break;
    case EntityType3DPolyline: polylineGripPreview(p, static_cast<mmPolyline&>(*e), k, false); break;
    case EntityTypeCircle:
        if (!p.hasVertex(0))
            break;
        // Grip 0 is the centre and leaves the radius alone, so it gets only the line; any other
        // grip sets a new radius.
        if (k != 0)
            p.circleToCursor();
        p.rubberFromVertex(0);
        break;
    case EntityTypeEllipse: {
        if (!p.hasVertex(0) || k > 4)
            break;
        if (k != 0) {
            mmEllipse copy;
            copy.assign(static_cast<mmEllipse&>(*e));
            copy.lineWeight = 1;
            const double r = p.radiusToCursor(p.vertex(0));
            (k == 1 || k == 3) ? copy.setMajorRadius(r) : copy.setMinorRadius(r);
            p.draw(copy, true);
        }
        p.rubberFromVertex(0);
        break;
    }
    case EntityTypeArc:
        if (k == 0) {
            p.rubberFromVertex(0);
        } else if (k <= 3 && p.hasGrip(3)) {
            // Grips 1 to 3 are points on the arc. The dragged one is replaced by the cursor: for k
            // = 2 the ends stay and the middle moves.
            mmPoint g[3] = {p.reduced(p.grip(1)), p.reduced(p.grip(2)), p.reduced(p.grip(3))};
            g[k - 1] = p.c;
            p.arcThrough(g[0], g[1], g[2]);
            p.rubberFromGrip(k);
        }
        break;
    case EntityTypePoint:
    case EntityTypeBlockRef:
    case EntityTypeHatch:
    case EntityTypeText:
    case EntityTypeMText: p.rubberFromVertex(0); break;
    case EntityTypeLine:
        // Grip 1 takes a single line. An end grip joins its old place, the cursor and the opposite
        // vertex: vertex 1 for grip 0, else vertex 0.
        if (k == 1)
            p.rubberFromGrip(1);
        else if (p.hasGrip(k) && p.hasVertex(1))
            p.stripThroughCursor(p.grip(k), p.vertex(k == 0 ? 1 : 0));
        break;
    case EntityTypeSpline: splineGripPreview(p, static_cast<mmSpline&>(*e), k); break;
    case EntityTypeViewport: p.rubberFromVertex(k); break;
    case EntityTypeDimension:
        // The edited dimension is a separate object, drawn in place of the temporary entity.
        if (p.view.dimensionEdit)
            p.draw(*p.view.dimensionEdit, true);
        break;
    default: break;
    }
}

void dimensionPreview(const Preview& p)
{
    // The cast also yields null for a missing entity, so no further test is needed.
    if (auto* dimension = dynamic_cast<mmDimension*>(p.temp))
        p.draw(*dimension, true);
}

} // namespace

// Sets the colour, line width and logic operation first, since GL keeps whatever the previous
// drawing left, then dispatches on command and step. A command or step not listed draws nothing.
void drawCommandPreview(CMyView& view, const OverlayFrame& frame)
{
    // The complement of the grey level: 0 gives white lines, 1 gives black.
    const float g = 1.0f - view.greyLevel;
    glColor3f(g, g, g);
    glLineWidth(1.0f);
    glLogicOp(GL_COPY);
    const Preview p(view, frame);
    const int step = view.commandStep;
    // What pointA means depends on the command. The cases below that pass it to rubberFrom treat
    // it as a full coordinate and have the offset taken off.
    const mmPoint& base = view.commandParams.pointA;
    switch (view.commandId) {
    case cs::Pline:
    case cs::Poly3D: polylinePreview(p); break;
    case cs::Line:
        if (step <= 2 && p.n >= 1)
            p.rubberFromVertex(p.n - 1);
        break;
    case cs::Circle:
        if (step == 2 && p.n >= 1 && p.hasVertex(0)) {
            p.circleToCursor();
            p.rubberFromVertex(0);
        }
        break;
    case cs::Ellipse: ellipsePreview(p); break;
    case cs::Arc: arcPreview(p); break;
    case cs::Rectangle:
    case cs::Viewport:
        if (step >= 2)
            view.drawRubberRectangle(false);
        break;
    case cs::Insert:
        // Drawn only while the preview is itself the current temporary entity, so one left from an
        // earlier choice does not show.
        if (step == 2 && view.insertPreview && view.insertPreview.get() == p.temp)
            view.drawInsertPreview(*view.insertPreview);
        break;
    case cs::DimLinear:
    case cs::DimAligned:
    case cs::DimAngular:
        if (step == 3 || (view.commandId == cs::DimAngular && step == 14))
            dimensionPreview(p);
        break;
    case cs::DimRadius:
    case cs::DimDiameter:
        if (step == 2)
            dimensionPreview(p);
        break;
    case cs::Spline:
        if (step == 1 || step == 2)
            splinePreview(p);
        break;
    case cs::GripEdit: gripPreview(p); break;
    case cs::Zoom:
        // The zoom corners are already less the offset, hence true; the drawn rectangle and
        // viewport above pass false.
        if (step >= 5)
            view.drawRubberRectangle(true);
        break;
    case cs::Mirror:
        if (step >= 3)
            p.rubberFrom(base);
        break;
    case cs::Move:
    case cs::Rotate:
    case cs::Scale:
        if (step < 3)
            break;
        p.rubberFrom(base);
        if (view.commandId == cs::Move)
            view.drawMovePreview();
        else if (view.commandId == cs::Rotate)
            view.drawRotatePreview();
        else
            view.drawScalePreview();
        break;
    case cs::AreaSplit:
        if (step >= 5)
            p.rubberFrom(base);
        break;
    default: break;
    }
}

// A narrower set of previews than drawCommandPreview. It sets no colour, line width or logic
// operation, so the caller's GL state applies. Ellipse, spline, insert and the move family are
// among the commands that draw nothing here.
void drawUncachedCommandPreview(CMyView& view, const OverlayFrame& frame)
{
    const Preview p(view, frame);
    const int step = view.commandStep;
    switch (view.commandId) {
    case cs::Pline:
    case cs::Poly3D:
        // Straight segments only; the arc steps of the polyline are not drawn here.
        if (step <= 1 && p.n >= 1)
            p.rubberFromVertex(p.n - 1);
        break;
    case cs::Line:
        // LINE waits for its next point at step 2.
        if (step <= 2 && p.n >= 1)
            p.rubberFromVertex(p.n - 1);
        break;
    case cs::Circle:
        if (step == 2 && p.n >= 1 && p.hasVertex(0)) {
            p.circleToCursor();
            p.rubberFromVertex(0);
        }
        break;
    case cs::Arc: {
        // The centre form only: the three-point steps have no centre yet.
        auto* arc = dynamic_cast<mmArc*>(p.temp);
        if ((step == 12 || step == 13 || step == 14) && p.n >= 1 && arc && p.hasVertex(0)) {
            mmArc copy;
            copy.assign(*arc);
            copy.lineWeight = 1;
            const mmPoint centre = p.reduced(p.vertex(0));
            if (step == 12)
                copy.radius = p.radiusToCursor(p.vertex(0));
            else
                (step == 13 ? copy.startAngle : copy.endAngle) =
                    std::atan2(p.c.y - centre.y, p.c.x - centre.x) * RadToDeg;
            copy.updateGrips();
            copy.updateExtent();
            p.draw(copy, true);
            p.rubberFromVertex(0);
        }
        break;
    }
    case cs::Rectangle:
    case cs::Viewport:
        if (step >= 2)
            view.drawRubberRectangle(false);
        break;
    case cs::DimLinear:
    case cs::DimAligned:
        if (step == 3)
            dimensionPreview(p);
        break;
    case cs::GripEdit: {
        mmObject* e = p.temp;
        const int k = p.n;
        if (!e || k < 0)
            break;
        switch (e->typeCode) {
        case EntityTypePolyline:
        case EntityType3DPolyline:
        case EntityTypePolyMesh:
        case EntityTypeViewport: p.rubberFromVertex(k); break;
        case EntityTypeCircle:
            if (k != 0 && p.hasVertex(0))
                p.circleToCursor();
            p.rubberFromVertex(0);
            break;
        case EntityTypeArc:
            // Any grip but the centre changes just the radius here and keeps both angles, where
            // gripPreview passes a new arc through three points.
            if (k != 0 && p.hasVertex(0)) {
                mmArc copy;
                copy.assign(static_cast<mmArc&>(*e));
                copy.lineWeight = 1;
                copy.radius = p.radiusToCursor(p.vertex(0));
                copy.updateGrips();
                copy.updateExtent();
                p.draw(copy, true);
            }
            p.rubberFromVertex(0);
            break;
        case EntityTypePoint:
        case EntityTypeBlockRef:
        case EntityTypeHatch:
        case EntityTypeText: p.rubberFromVertex(0); break;
        case EntityTypeDimension:
            if (view.dimensionEdit)
                p.draw(*view.dimensionEdit, true);
            break;
        default: break;
        }
        break;
    }
    case cs::Zoom:
        if (step >= 5)
            view.drawRubberRectangle(true);
        break;
    default: break;
    }
}

// Draws the temporary polyline as a rectangle. Anything but a polyline of exactly five vertices is
// ignored, because the loop reads that many without further checks.
void CMyView::drawRubberRectangle(bool noOffset)
{
    const mmObject* temp = appState().tempEntity;
    if (!temp || temp->typeCode != EntityTypePolyline || temp->vertices.count != 5)
        return;
    // Subtract the offset only for model coordinates stored in full; the zoom window's corners and
    // paper space points are drawn as they are.
    const bool shift = !noOffset && !(isLayout && paperSpaceActive);
    // The offset goes in double precision, before GL's single precision.
    const double dx = shift ? coordOffset.x : 0.0;
    const double dy = shift ? coordOffset.y : 0.0;
    glBegin(GL_LINE_STRIP);
    // A strip through five points has four sides, so the last vertex has to repeat the first for
    // the outline to close.
    for (int i = 0; i < 5; ++i)
        glVertex3d(temp->vertices[i].x - dx, temp->vertices[i].y - dy, temp->vertices[i].z);
    glEnd();
}
