/*
 * Holds a polyline's data together through grips, extents, rectangle tests, transforms and
 * copying. Grips and extents are derived from the vertices, the closed flag and the bulges, so
 * they are rebuilt after those change, as mirrorOutline does. A bulged segment goes through a
 * BulgeArc, one temporary arc that the next fill overwrites. The transforms change the outline
 * first and then repeat the operation on the fit frame kept in the widths. clone and the factory
 * entry both end in assign, so a new field that copies must carry belongs there.
 */
#include "polyline.h"

#include "entity_math.h"
#include "polyline_arc.h"
#include "arc_measure.h"
#include "distance.h"
#include "entity_factory.h"
#include "intersection.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace {

// Polylines come by the hundred thousand: the flags and the widths key sit
// in the padding after the base.
static_assert(sizeof(mmPolyline) == sizeof(mmObject) + 8 + sizeof(decltype(mmPolyline::bulges)), "polyline storage grew");

void includePoint(DrawingRect& e, double x, double y)
{
    // The box is the first argument on purpose: a NaN coordinate compares false and leaves the box
    // as it was.
    e.minX = std::min(e.minX, x);
    e.minY = std::min(e.minY, y);
    e.maxX = std::max(e.maxX, x);
    e.maxY = std::max(e.maxY, y);
}

// The middle of the bulge arc from a to b (vertex 2 of the temporary arc).
mmPoint arcMiddle(BulgeArc& arc, double bulge, const mmPoint& a, const mmPoint& b)
{
    // Returned by value, because the next fill changes the arc this vertex belongs to.
    return arc.fill(bulge, a, b).vertices[2];
}

// The mirror image of (x, y) across the line a-b, all in view coordinates;
// the foot is found in the plane.
Vector3D mirrorImage(double x, double y, const Vector3D& a, const Vector3D& b)
{
    return reflectAcrossLine(Vector3D(x, y, 0.0), a, b);
}

} // namespace

mmPolyline::mmPolyline()
{
    typeCode = EntityTypePolyline;
    lineWeight = 1;
    lineWeightSetting = -1;
}

double mmPolyline::bulgeAt(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < bulges.size() ? bulges[static_cast<std::size_t>(i)] : 0.0;
}

void mmPolyline::updateGrips()
{
    buildGrips(false);
}

// Vertex i owns grips 2i and 2i + 1, so vertex 3 has grips 6 and 7; drawing relies on this when it
// finds the bulge of grip i at i / 2. If the count no longer fits the vertices, the list is
// emptied first so that nothing of the old numbering stays.
void mmPolyline::buildGrips(bool fullVertexCopies)
{
    const int n = vertices.count;
    if (grips.count != 2 * n)
        grips.truncate(0);
    // Decided before the loop, since the first push_back makes the list non-empty and a test
    // inside would stop after one entry.
    const bool fill = bulges.empty();
    if (fill)
        bulges.reserve(static_cast<std::size_t>(n));
    BulgeArc arc;
    for (int i = 0; i < n; ++i) {
        if (fill)
            bulges.push_back(0.0);
        const mmPoint& v = vertices[i];
        mmPoint middle(0.0, 0.0, 0.0);
        // The last vertex has no following vertex to read, so its middle stays (0, 0, 0), even
        // when a closing segment is bulged. drawPolylineGrips leaves out that last grip.
        if (i < n - 1 && bulgeAt(i) != 0.0)
            middle = arcMiddle(arc, bulgeAt(i), v, vertices[i + 1]);
        setGrip(2 * i, fullVertexCopies ? v : mmPoint(v.x, v.y, 0.0));
        setGrip(2 * i + 1, middle);
    }
    grips.count = 2 * n;
}

void mmPolyline::updateExtent()
{
    // Starts inside out, so the first point replaces all four sides; without vertices the
    // sentinels remain.
    extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    const int n = vertices.count;
    BulgeArc temporary;
    for (int i = 0; i < n; ++i) {
        const mmPoint& v = vertices[i];
        const double bulge = bulgeAt(i);
        // The last vertex of an open polyline may still carry a bulge, but no segment starts
        // there, so it counts as a plain point.
        const bool hasSegment = i < n - 1 || closed;
        if (bulge == 0.0 || !hasSegment) {
            includePoint(extent, v.x, v.y);
            continue;
        }
        // The arc can reach past its end points: a bulge of 1 over a chord of length 10 is a half
        // circle reaching 5 beyond the chord.
        const mmArc& arc = temporary.fill(bulge, v, i < n - 1 ? vertices[i + 1] : vertices[0]);
        includePoint(extent, arc.extent.minX, arc.extent.minY);
        includePoint(extent, arc.extent.maxX, arc.extent.maxY);
    }
}

bool mmPolyline::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    if (!shown)
        return false;
    const int n = vertices.count;
    if (n < 2)
        return false;
    const std::array<double, 4> r = asArray(rect);
    const int segments = closed ? n : n - 1;
    BulgeArc temporary;
    for (int i = 0; i < segments; ++i) {
        // Both ends are converted before the arc is filled, so its centre and radius come out in
        // the same coordinates as the straight segments.
        const mmPoint a = presentedPoint(vertices[i], view);
        // The remainder leads the closing segment back to vertex 0; the check for n < 2 above
        // keeps it from dividing by zero.
        const mmPoint b = presentedPoint(vertices[(i + 1) % n], view);
        const double bulge = bulgeAt(i);
        if (bulge == 0.0) {
            if (segmentIntersectsRect(a, b, r.data()))
                return true;
            continue;
        }
        const mmArc& arc = temporary.fill(bulge, a, b);
        const mmPoint& c = arc.vertices[0];
        if (arcCrossesRect(mmPoint(c.x, c.y, 0.0), arc.radius, arc.startAngle, arc.endAngle, r.data()))
            return true;
    }
    return false;
}

// Copies the frame into a bare polyline, transforms that and writes the points back by index, so
// transform must keep their number and order. The stored widths are read-only here: a changed copy
// replaces them through set. Being a template defined in this file, it can only be called from
// here.
template <class Transform>
void mmPolyline::transformFitFrame(const Transform& transform)
{
    const PolylineWidths* kept = widths.get();
    if (!kept || kept->fit.frame.empty())
        return;
    mmPolyline frame;
    for (const mmPoint& p : kept->fit.frame)
        frame.vertices.append(p);
    transform(frame);
    PolylineWidths moved = *kept;
    for (std::size_t i = 0; i < moved.fit.frame.size(); ++i)
        moved.fit.frame[i] = frame.vertices[static_cast<int>(i)];
    widths.set(moved);
}

void mmPolyline::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
    transformFitFrame([&](mmPolyline& frame) { frame.moveVertices(dx, dy); });
}

void mmPolyline::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateVertices(base, angle, view);
    transformFitFrame([&](mmPolyline& frame) { frame.rotateVertices(base, angle, view); });
}

void mmPolyline::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    scaleVertices(base, sx, sy, view);
    transformFitFrame([&](mmPolyline& frame) { frame.scaleVertices(base, sx, sy, view); });
    // Read again, not kept from before, because transformFitFrame may just have replaced the
    // widths.
    const PolylineWidths* kept = widths.get();
    if (kept && sx == sy) {
        // Widths stay positive under a negative factor: at sx = sy = -2 a width of 3 becomes 6. An
        // uneven scale leaves them alone, as no single factor would fit every direction.
        const double factor = std::fabs(sx);
        PolylineWidths scaled = *kept;
        scaled.constant *= factor;
        for (double& w : scaled.start)
            w *= factor;
        for (double& w : scaled.end)
            w *= factor;
        widths.set(scaled);
    }
}

void mmPolyline::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    mirrorOutline(p1, p2, view, false);
}

void mmPolyline::mirrorOutline(const mmPoint& p1, const mmPoint& p2, const ViewContext& view, bool keepMarks)
{
    const int n = vertices.count;
    if (n >= 2) {
        const double ox = view.offX;
        const double oy = view.offY;
        // The line and the vertices are shifted by the same offset, which is added back
        // afterwards, so the image does not depend on the view.
        const Vector3D a(p1.x - ox, p1.y - oy, 0.0);
        const Vector3D b(p2.x - ox, p2.y - oy, 0.0);
        for (int i = 0; i < n; ++i) {
            mmPoint& v = vertices[i];
            const Vector3D image = mirrorImage(v.x - ox, v.y - oy, a, b);
            // Writing only x and y leaves the rest of the point, marks included; the other branch
            // builds a new point and carries over just z.
            if (keepMarks) {
                v.x = image.x + ox;
                v.y = image.y + oy;
            } else {
                v = mmPoint(image.x + ox, image.y + oy, v.z);
            }
        }
        // A mirrored arc joins the same two vertices with the same sweep,
        // the other way round: its bulge changes sign, exactly.
        const std::size_t segments = static_cast<std::size_t>(closed ? n : n - 1);
        // An open polyline of 4 vertices flips 3 bulges, a closed one 4. The second bound covers
        // an empty or short list.
        for (std::size_t s = 0; s < segments && s < bulges.size(); ++s)
            bulges[s] = -bulges[s];
    }
    transformFitFrame([&](mmPolyline& frame) { frame.mirrorVertices(p1, p2, view); });
    // Virtual, so a 3D polyline gets its own kind of grips here. It has to follow the bulge flip,
    // since the arc middles depend on the sign.
    updateGrips();
    updateExtent();
}

std::unique_ptr<mmObject> mmPolyline::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmPolyline>();
    // The copy starts without vertices, so assign takes over the points and grips whole.
    copy->assign(*this);
    return copy;
}

void mmPolyline::assign(const mmPolyline& other)
{
    if (&other == this)
        return;
    closed = other.closed;
    linetypeGeneration = other.linetypeGeneration;
    heavyRecord = other.heavyRecord;
    widths = other.widths;
    copyAttributes(other);
    extensionCreated = other.extensionCreated;
    bulges = other.bulges;
    copyExtData(other);

    // A target with fewer vertices takes the source's lists whole, so
    // nothing is written past the end of its own.
    if (vertices.count <= other.vertices.count) {
        copyPoints(vertices, other.vertices);
        copyPoints(grips, other.grips);
    }
    // Comes last because it reads the vertices, bulges and closed flag set above.
    updateExtent();
}

double mmPolyline::area() const
{
    if (vertices.count < 3)
        return 0.0;
    for (double bulge : bulges) {
        if (!(bulge == 0.0)) // NaN counts as bulged
            return 0.0;
    }
    return polygonArea(vertices.points.data(), vertices.count, closed);
}

namespace {

// The leftmost vertex; ties on x go to the larger y when preferTop, else
// to the smaller.
int findLeftmost(const mmPointList& vertices, bool preferTop, mmPoint& out)
{
    mmPoint candidate(99999999.0, 9999999.0, 0.0);
    int index = -1;
    for (int i = 0; i < vertices.count; ++i) {
        const mmPoint& v = vertices[i];
        const bool tieWins = preferTop ? v.y > candidate.y : v.y < candidate.y;
        if (v.x < candidate.x || (v.x == candidate.x && tieWins)) {
            candidate = v;
            index = i;
        }
    }
    out = candidate;
    return index;
}

} // namespace

int mmPolyline::findLeftmostTopVertex(mmPoint& out) const
{
    return findLeftmost(vertices, true, out);
}

int mmPolyline::findLeftmostBottomVertex(mmPoint& out) const
{
    return findLeftmost(vertices, false, out);
}

// This is a ratio of distances, not a projection: for a segment (0, 0)-(10, 0) and p = (3, 4) the
// distance is 5 and the result 0.5. It carries no sign, so a point before the start also gives a
// positive value.
double mmPolyline::segmentParameter(const mmPoint& p, int i) const
{
    if (i < 0 || i >= vertices.count - 1)
        return 0.0;
    const mmPoint& a = vertices[i];
    const mmPoint& b = vertices[i + 1];
    const double along = std::sqrt((p.x - a.x) * (p.x - a.x) + (p.y - a.y) * (p.y - a.y));
    return along / std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}

// The closed flag, bulges and widths are not taken over, even from another polyline: the result is
// open and straight.
std::unique_ptr<mmPolyline> toPolyline(const mmObject& entity)
{
    auto polyline = std::make_unique<mmPolyline>();
    polyline->color = entity.color;
    polyline->colorSetting = entity.colorSetting;
    polyline->selected = entity.selected;
    polyline->erased = entity.erased;
    polyline->shown = entity.shown;
    polyline->layerId = entity.layerId;
    polyline->lineWeight = entity.lineWeight;
    polyline->lineWeightSetting = entity.lineWeightSetting;
    polyline->id = entity.id;
    copyPoints(polyline->vertices, entity.vertices);
    copyPoints(polyline->grips, entity.grips);
    return polyline;
}

void registerPolylineEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypePolyline;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmPolyline>()); };
    // The casts are unchecked, so both objects must really be polylines; the glyph table and grey
    // level play no part.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        static_cast<mmPolyline&>(target).assign(static_cast<const mmPolyline&>(source));
    };
    registerEntityClass(entry);
}
