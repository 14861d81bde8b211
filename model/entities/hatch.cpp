/*
 * Gives the hatch its picking, selection, transforms, pattern scaling and deep copy, and enters it
 * into the entity factory. Boundary points are held relative to vertex 0, so hits and crossings
 * are tested through a view shifted by that origin. A rotation or scaling changes the origin about
 * the base point, then applies the same turn or factors to the boundary about (0, 0); a mirror
 * takes the edges out to drawing coordinates and back. Those three end by refreshing grips and
 * extents, which must come after the boundary has changed.
 */
#include "hatch.h"

#include "entity_math.h"
#include "hatch_lines.h"
#include "object_snap.h"
#include "arc.h"
#include "circle.h"
#include "distance.h"
#include "ellipse.h"
#include "entity_factory.h"
#include "line.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "spline.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Turns (x, y) counter-clockwise about (0, 0).
void turn(double& x, double& y, double degrees)
{
    const double rad = degrees * Pi / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    // Both results are worked out before x is written, since each needs the old x and y. A turn of
    // 90 takes (1, 0) to (0, 1).
    const double nx = x * c - y * s;
    const double ny = x * s + y * c;
    x = nx;
    y = ny;
}

// A new boundary entity of the source's class filled by its assign; null for
// kinds a boundary does not hold.
EntityPtr assignedBoundaryEntity(const mmObject& source)
{
    // The type code alone picks the cast, so it must agree with the object's real class.
    switch (source.typeCode) {
    case EntityTypePolyline: {
        auto copy = makePooledEntity<mmPolyline>();
        copy->assign(static_cast<const mmPolyline&>(source));
        return copy;
    }
    case EntityType3DPolyline: {
        auto copy = makePooledEntity<mm3DPolyline>();
        copy->assign(static_cast<const mmPolyline&>(source));
        return copy;
    }
    case EntityTypeCircle: {
        auto copy = makePooledEntity<mmCircle>();
        copy->assign(source);
        return copy;
    }
    case EntityTypeEllipse: {
        auto copy = makePooledEntity<mmEllipse>();
        copy->assign(static_cast<const mmEllipse&>(source));
        return copy;
    }
    case EntityTypeArc: {
        auto copy = makePooledEntity<mmArc>();
        copy->assign(static_cast<const mmArc&>(source));
        return copy;
    }
    case EntityTypeLine: {
        auto copy = makePooledEntity<mmLine>();
        mmLine::assign(*copy, static_cast<const mmLine&>(source));
        return copy;
    }
    case EntityTypeSpline: {
        auto copy = makePooledEntity<mmSpline>();
        copy->assign(static_cast<const mmSpline&>(source));
        return copy;
    }
    default:
        return nullptr;
    }
}

// The way an arc or elliptical arc edge runs (true: counter-clockwise from
// its start); nothing for other kinds and for a full ellipse, which closes
// by itself.
std::optional<bool> arcWay(const mmObject& edge)
{
    if (edge.typeCode == EntityTypeArc)
        return static_cast<const mmArc&>(edge).direction;
    if (edge.typeCode == EntityTypeEllipse) {
        const auto& ellipse = static_cast<const mmEllipse&>(edge);
        // The test is exact: 0 to 360 is a full ellipse, while 90 to 450 still counts as an arc
        // and reports its way.
        if (!(ellipse.startAngle == 0.0 && ellipse.endAngle == 360.0))
            return ellipse.counterClockwise;
    }
    return std::nullopt;
}

// A mirror swaps an arc's start and end: running it the other way round
// keeps the outline entering it where it entered the arc's image.
void setArcWay(mmObject& edge, bool counterClockwise)
{
    if (edge.typeCode == EntityTypeArc)
        static_cast<mmArc&>(edge).direction = counterClockwise;
    else if (edge.typeCode == EntityTypeEllipse)
        static_cast<mmEllipse&>(edge).counterClockwise = counterClockwise;
}

// assignedBoundaryEntity with its extents: most assigns leave them, and the
// hatch's own extents, which drawing and picking go by, are their union.
EntityPtr copyBoundaryEntity(const mmObject& source)
{
    EntityPtr copy = assignedBoundaryEntity(source);
    if (copy)
        copy->updateExtent();
    return copy;
}

} // namespace

bool isSolidPattern(const HatchPattern& pattern)
{
    static constexpr wchar_t solid[] = L"SOLID";
    // The length is settled first so that the loop can index both strings up to 4.
    if (pattern.name.size() != 5)
        return false;
    for (std::size_t i = 0; i < 5; ++i) {
        wchar_t c = pattern.name[i];
        // Folding a to z by hand keeps the match independent of the locale.
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        if (c != solid[i])
            return false;
    }
    return true;
}

// For angle 90 and scale 2, a line at angle 0 with origin (1, 0) and offset (0, 1) comes out at
// angle 90 with origin (0, 2) and offset (-2, 0).
HatchPattern hatchFormPattern(const HatchPattern& filePattern, double angle, double scale)
{
    HatchPattern result = filePattern;
    result.angle = angle;
    result.scale = scale;
    for (PatternLine& line : result.lines) {
        // Must come before the offset is turned below: that turn uses the new line angle, whereas
        // the origin turns by the pattern angle alone.
        line.angle += angle;
        double x = line.origin.x * scale;
        double y = line.origin.y * scale;
        turn(x, y, angle);
        line.origin = mmPoint(x, y, line.origin.z);
        double dx = line.offsetX * scale;
        double dy = line.offsetY * scale;
        turn(dx, dy, line.angle);
        line.offsetX = dx;
        line.offsetY = dy;
        // A negative scale must not turn dashes into gaps.
        for (double& dash : line.dashes)
            dash *= std::fabs(scale);
    }
    return result;
}

mmHatch::mmHatch()
{
    typeCode = EntityTypeHatch;
    // Gives the hatch its origin from the start, so that vertex 0 exists before loops are added.
    addPoint(mmPoint(0.0, 0.0, 0.0));
}

mmHatch::~mmHatch() = default;

mmPoint mmHatch::origin() const
{
    return vertices.count > 0 ? vertices[0] : mmPoint(0.0, 0.0, 0.0);
}

ViewContext mmHatch::boundaryView(const ViewContext& view) const
{
    const mmPoint o = origin();
    ViewContext child = view;
    // The coordinate offset is folded into the reference offset and then zeroed, so that it is not
    // taken off twice. With refX 100, offX 30 and an origin at x 50 the child's refX is 120.
    child.refX = view.refX + o.x - view.offX;
    child.refY = view.refY + o.y - view.offY;
    child.offX = 0.0;
    child.offY = 0.0;
    return child;
}

bool mmHatch::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    return hitAt(cursorX, cursorY, view, clip) != Hit::None;
}

// The outline is asked before the area, so a cursor inside the hatch but close to an edge reports
// Outline.
mmHatch::Hit mmHatch::hitAt(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return Hit::None;
    if (boundaryNearCursor(cursorX, cursorY, view))
        return Hit::Outline;
    return areaUnderCursor(cursorX, cursorY, view) ? Hit::Fill : Hit::None;
}

bool mmHatch::boundaryNearCursor(int cursorX, int cursorY, const ViewContext& view) const
{
    const ViewContext child = boundaryView(view);
    // The entities are told not to clip: hitAt has already decided that for the hatch as a whole.
    return anyBoundary([&](mmObject& e) { return e.hitTest(cursorX, cursorY, child, false); });
}

bool mmHatch::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                        const ViewContext& view, bool clip)
{
    return snapAtGrips(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip);
}

int mmHatch::setSelected(bool flag, int& delta)
{
    selected = flag;
    int added = 0;
    // The callback returns false so that the walk goes on to the last entity; true would end it
    // early. Each entity counts into a fresh variable, so with four edges newly selected and delta
    // at 3, delta becomes 7 and the result is 4.
    anyBoundary([&](mmObject& e) {
        int one = 0;
        e.setSelected(flag, one);
        added += one;
        return false;
    });
    delta += added;
    return added;
}

bool mmHatch::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    // Serves twice: the entities are tested through it, and taking its reference offset from the
    // rectangle's corner gives the origin-relative point that contains expects. A minX of 130 with
    // refX 120 becomes 10.
    const ViewContext child = boundaryView(view);
    if (anyBoundary([&](mmObject& e) { return e.crossesRect(rect, child, true); }))
        return true;
    // No boundary crosses the window's edges: they lie wholly inside the
    // hatched area or wholly outside it, and their corner tells which.
    return contains(rect.minX - child.refX, rect.minY - child.refY);
}

void mmHatch::updateGrips()
{
    flatGripsFromVertices();
}

void mmHatch::updateExtent()
{
    // Starts inverted, so that the first entity's box replaces all four sides; without entities it
    // stays inverted.
    DrawingRect e{ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    anyBoundary([&](mmObject& entity) {
        const DrawingRect b = entity.getExtent(0.0, 0.0);
        e.minX = std::min(e.minX, b.minX);
        e.minY = std::min(e.minY, b.minY);
        e.maxX = std::max(e.maxX, b.maxX);
        e.maxY = std::max(e.maxY, b.maxY);
        return false;
    });
    // The union is still relative to the origin here: 0 to 10 with the origin at x 50 becomes 50
    // to 60.
    const mmPoint o = origin();
    extent = {e.minX + o.x, e.minY + o.y, e.maxX + o.x, e.maxY + o.y};
}

void mmHatch::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

// Turning the origin about the base and the boundary about (0, 0) equals turning the whole about
// the base. With base (0, 0), origin (10, 0) and a relative point (1, 0), 90 degrees gives (0, 10)
// and (0, 1), together (0, 11), the image of (11, 0).
void mmHatch::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateFirstVertex(base, angle, view);
    const double rad = angle * Pi / 180.0;
    const double c = std::cos(rad);
    const double s = std::sin(rad);
    mapKeptSplines(c, -s, s, c);
    ViewContext local = view;
    // The boundary points and the centre are both relative to the origin, so the view's coordinate
    // offset must not enter.
    local.offX = 0.0;
    local.offY = 0.0;
    const mmPoint centre(0.0, 0.0, 0.0);
    anyBoundary([&](mmObject& e) {
        e.rotate(centre, angle, local);
        return false;
    });
    updateGrips();
    updateExtent();
}

void mmHatch::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    scaleVertices(base, sx, sy, view);
    mapKeptSplines(sx, 0.0, 0.0, sy);
    // Line spacing follows sx even where sy differs: sx 2 takes a pattern scale of 1.5 to 3. If
    // the change is refused the pattern stays as it was and the boundary still scales.
    setPatternScale(sx * pattern.scale);
    ViewContext local = view;
    local.offX = 0.0;
    local.offY = 0.0;
    const mmPoint centre(0.0, 0.0, 0.0);
    anyBoundary([&](mmObject& e) {
        e.scale(centre, sx, sy, local);
        return false;
    });
    updateGrips();
    updateExtent();
}

void mmHatch::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // Taken before vertex 0 is overwritten: the edges are moved out by the old origin and back by
    // the new one.
    const mmPoint o = origin();
    mmPoint image;
    mirrorPoint(o, p1, p2, view.offX, view.offY, image);
    image.z = o.z;
    if (vertices.count > 0)
        vertices[0] = image;
    else
        vertices.append(image);
    // The boundary is mirrored in drawing coordinates and made relative to
    // the new origin again.
    ViewContext local = view;
    local.offX = 0.0;
    local.offY = 0.0;
    const Vector3D along(p2.x - p1.x, p2.y - p1.y, 0.0);
    // Two equal points give a half turn about them, which keeps every way.
    const bool reflects = along.x != 0.0 || along.y != 0.0;
    anyBoundary([&](mmObject& e) {
        // Read before the mirror, which may change the edge, and written back after it. A
        // counter-clockwise arc ends clockwise after a reflection and stays counter-clockwise
        // after a half turn.
        const std::optional<bool> way = arcWay(e);
        e.move(o.x, o.y, local);
        e.mirror(p1, p2, local);
        e.move(-image.x, -image.y, local);
        if (way)
            setArcWay(e, reflects != *way);
        return false;
    });
    // The kept splines reflect about the parallel line through the origin,
    // as the spline edges' tangents do.
    const Vector3D centre(0.0, 0.0, 0.0);
    // The images of the two unit vectors are the columns of the linear map. A mirror about the x
    // axis gives (1, 0) and (0, -1), passed on row by row as 1, 0, 0, -1.
    const Vector3D xImage = reflectAcrossLine(Vector3D(1.0, 0.0, 0.0), centre, along);
    const Vector3D yImage = reflectAcrossLine(Vector3D(0.0, 1.0, 0.0), centre, along);
    mapKeptSplines(xImage.x, yImage.x, xImage.y, yImage.y);
    updateGrips();
    updateExtent();
}

std::unique_ptr<mmObject> mmHatch::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmHatch>();
    // The copy constructor is deleted, so the state goes through assign; neither clone argument is
    // needed.
    assign(*copy, *this);
    return copy;
}

bool mmHatch::setPatternScale(double newScale)
{
    // From scale 2 to 3 the ratio is 1.5 and a dash of 4 becomes 6. An old scale of 0 gives
    // infinity or NaN, a new one of 0 gives 0; both are refused before anything is written.
    const double ratio = newScale / pattern.scale;
    if (!std::isfinite(ratio) || ratio == 0.0)
        return false; // a pattern at scale 0 has lost its shape for good
    pattern.scale = newScale;
    for (PatternLine& line : pattern.lines) {
        line.origin.x *= ratio;
        line.origin.y *= ratio;
        line.offsetX *= ratio;
        line.offsetY *= ratio;
        for (double& dash : line.dashes)
            dash *= std::fabs(ratio);
    }
    return true;
}

void mmHatch::setPatternAngle(double newAngle)
{
    // The stored offsets are already steps in drawing units, so they turn by the change alone, not
    // by the line angle as in hatchFormPattern. From 30 to 45, a line at 75 goes to 90.
    const double delta = newAngle - pattern.angle;
    pattern.angle = newAngle;
    for (PatternLine& line : pattern.lines) {
        turn(line.origin.x, line.origin.y, delta);
        turn(line.offsetX, line.offsetY, delta);
        line.angle += delta;
    }
}

double mmHatch::maxPatternOffset() const
{
    double longest = 0.0;
    for (const PatternLine& line : pattern.lines)
        longest = std::max(longest, std::sqrt(line.offsetX * line.offsetX + line.offsetY * line.offsetY));
    // Offsets (3, 4) and (0, 2) have lengths 5 and 2, which gives 3.5.
    return 0.7 * longest;
}

void mmHatch::assign(mmHatch& target, const mmHatch& source)
{
    // Without this, clearing the target's loops below would destroy the source's too.
    if (&target == &source)
        return;
    target.copyAttributes(source);
    if (source.vertices.count > 0) {
        if (target.vertices.count > 0)
            target.vertices[0] = source.vertices[0];
        else
            target.vertices.append(source.vertices[0]);
    }
    target.copyExtData(source);
    target.solid = source.solid;
    target.style = source.style;
    target.gradient = source.gradient;
    target.seedPoints = source.seedPoints;
    target.fileSeeds = source.fileSeeds;

    // Copied field by field so that the target keeps its own preview handles.
    HatchPattern& p = target.pattern;
    p.name = source.pattern.name;
    p.description = source.pattern.description;
    p.angle = source.pattern.angle;
    p.scale = source.pattern.scale;
    p.patternType = source.pattern.patternType;
    p.doubleFlag = source.pattern.doubleFlag;
    p.lines = source.pattern.lines;
    target.patternLines_ = source.patternLines_;

    // The loops are rebuilt instead of copied as records, since a copied record would share its
    // edges or polyline and a later transform of one hatch would alter the other.
    target.loops.clear();
    for (const HatchLoop& loop : source.loops) {
        if (loop.isPolyline) {
            target.addPolylineLoop();
            target.loops.back().pathFlags = loop.pathFlags;
            if (loop.polyline)
                target.loops.back().polyline->assign(*loop.polyline);
            continue;
        }
        target.addEdgeLoop();
        target.loops.back().pathFlags = loop.pathFlags;
        target.loops.back().edgesAsGiven = loop.edgesAsGiven;
        // These records name edges by index, so the edges below are appended in source order.
        target.loops.back().fittedSplines = loop.fittedSplines;
        target.loops.back().keptSplines = loop.keptSplines;
        if (!loop.edges)
            continue;
        HatchLoop::EdgeList& edges = *target.loops.back().edges;
        for (const auto& edge : *loop.edges) {
            if (!edge)
                continue;
            // Appended directly, not through addLoopEdge, which would draw a new id from the
            // boundary counter. A kind that a boundary does not hold gives null and is left out.
            if (auto copy = copyBoundaryEntity(*edge))
                edges.push_back(std::move(copy));
        }
    }
    target.updateGrips();
    // Comes last because it reads both the copied origin and the finished loops.
    target.updateExtent();
}

void registerHatchEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeHatch;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmHatch>()); };
    // Both objects must be hatches, since the casts are unchecked; the glyph table and the float
    // have no use here.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        mmHatch::assign(static_cast<mmHatch&>(target), static_cast<const mmHatch&>(source));
    };
    registerEntityClass(entry);
}
