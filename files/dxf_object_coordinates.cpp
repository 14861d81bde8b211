#include "dxf_object_coordinates.h"

#include "angle_units.h"
#include "object_axes.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// An arc from start to end counter-clockwise in the plane, as world angles
// with the same sweep.
void placeArcAngles(const ObjectAxes& axes, double& start, double& end)
{
    const double sweep = end - start;
    start = axes.turnsBack() ? axes.angle(end) : axes.angle(start);
    end = start + sweep;
}

void placeArc(const ObjectAxes& axes, DxfArcData& d)
{
    const AxisVector c = axes.point(d.centreX, d.centreY, d.centreZ);
    d.centreX = c.x;
    d.centreY = c.y;
    d.centreZ = c.z;
    placeArcAngles(axes, d.startAngle, d.endAngle);
}

void placeCircle(const ObjectAxes& axes, DxfCircleData& d)
{
    const AxisVector c = axes.point(d.centreX, d.centreY, d.centreZ);
    d.centreX = c.x;
    d.centreY = c.y;
    d.centreZ = c.z;
}

// Centre and axis are world ones; the minor axis is the normal crossed with
// the major one, so a plane facing down runs the parameter backwards.
void placeEllipse(const ObjectAxes& axes, DxfEllipseData& d)
{
    if (!axes.turnsBack())
        return;
    const double sweep = d.endParameter - d.startParameter;
    d.startParameter = 2.0 * std::numbers::pi - d.endParameter;
    if (d.startParameter >= 2.0 * std::numbers::pi)
        d.startParameter -= 2.0 * std::numbers::pi;
    d.endParameter = d.startParameter + sweep;
}

// Vertices at the elevation; the polyline keeps one z, its first vertex's.
void placePolyline(const ObjectAxes& axes, DxfPolylineData& d)
{
    double z = axes.point(0.0, 0.0, d.elevation).z;
    bool first = true;
    for (DxfVertex& v : d.vertices) {
        const AxisVector p = axes.point(v.x, v.y, d.elevation);
        v.x = p.x;
        v.y = p.y;
        if (first)
            z = p.z;
        first = false;
        if (axes.turnsBack())
            v.bulge = -v.bulge;
    }
    d.elevation = z;
}

// A mirrored reference is one of mirrored scale x (and column spacing),
// turned the other way.
void placeInsert(const ObjectAxes& axes, DxfInsertData& d)
{
    const AxisVector p = axes.point(d.x, d.y, d.z);
    d.x = p.x;
    d.y = p.y;
    d.z = p.z;
    if (axes.turnsBack()) {
        d.rotation = wrappedDegrees(axes.angle(d.rotation) + 180.0);
        d.scaleX = -d.scaleX;
        d.scaleZ = -d.scaleZ;
        d.columnSpacing = -d.columnSpacing;
    } else {
        d.rotation = axes.angle(d.rotation);
    }
}

void placeText(const ObjectAxes& axes, DxfTextData& d)
{
    const double z = d.z;
    const AxisVector p = axes.point(d.x, d.y, z);
    d.x = p.x;
    d.y = p.y;
    d.z = p.z;
    if (d.hasAlignPoint) {
        const AxisVector a = axes.point(d.alignX, d.alignY, z);
        d.alignX = a.x;
        d.alignY = a.y;
    }
    d.rotation = axes.readableRotation(d.rotation);
    // Seen from above, a text facing down reads backwards: its letters keep
    // their side of the baseline, which runs the other way.
    if (axes.turnsBack()) {
        d.generation ^= 2;
        d.facesDown = !axes.tilted();
    }
}

// A DIMENSION's definition points are world ones; its text's middle point and
// its dimension line's angle are in its plane.
void placeDimension(const ObjectAxes& axes, DxfDimensionData& d)
{
    if (d.textPointRead) {
        const AxisVector p = axes.point(d.textX, d.textY, d.textZ);
        d.textX = p.x;
        d.textY = p.y;
        d.textZ = p.z;
    }
    // A line's angle: one that names the same line in the world stays as read.
    const auto lineAngle = [&](double degrees) {
        const double world = axes.angle(degrees);
        return std::fabs(std::remainder(world - degrees, 180.0)) < 1e-12 ? degrees : world;
    };
    d.rotation = lineAngle(d.rotation);
    d.groups.lineAngle = lineAngle(d.groups.lineAngle);
}

// A hatch arc edge stores a clockwise arc's angles negated (360 - angle).
void placeHatchArc(const ObjectAxes& axes, DxfHatchEdge& e)
{
    const AxisVector c = axes.point(e.centreX, e.centreY, 0.0);
    e.centreX = c.x;
    e.centreY = c.y;
    const double sweep = e.endAngle - e.startAngle;
    const double from = e.counterClockwise ? e.startAngle : 360.0 - e.startAngle;
    const double world = axes.angle(from);
    e.counterClockwise = e.counterClockwise != axes.turnsBack();
    e.startAngle = e.counterClockwise ? world : wrappedDegrees(360.0 - world);
    e.endAngle = e.startAngle + sweep;
}

void placeHatchEdge(const ObjectAxes& axes, DxfHatchEdge& e)
{
    switch (e.type) {
    case 1: {
        const AxisVector s = axes.point(e.startX, e.startY, 0.0);
        const AxisVector t = axes.point(e.endX, e.endY, 0.0);
        e.startX = s.x;
        e.startY = s.y;
        e.endX = t.x;
        e.endY = t.y;
        break;
    }
    case 2: placeHatchArc(axes, e); break;
    case 3: {
        // The parameter runs backwards on a mirrored ellipse: the stored
        // numbers stay, the turn changes.
        const AxisVector c = axes.point(e.centreX, e.centreY, 0.0);
        const AxisVector major = axes.vector(e.endX, e.endY);
        e.centreX = c.x;
        e.centreY = c.y;
        e.endX = major.x;
        e.endY = major.y;
        if (axes.turnsBack())
            e.counterClockwise = !e.counterClockwise;
        break;
    }
    case 4:
        for (std::vector<double>* points : {&e.controlPoints, &e.fitPoints}) {
            for (std::size_t i = 0; i + 1 < points->size(); i += 3) {
                const AxisVector p = axes.point((*points)[i], (*points)[i + 1], 0.0);
                (*points)[i] = p.x;
                (*points)[i + 1] = p.y;
            }
        }
        for (double* t : {e.startTangent, e.endTangent}) {
            const AxisVector v = axes.vector(t[0], t[1]);
            t[0] = v.x;
            t[1] = v.y;
        }
        break;
    default: break;
    }
}

void placeHatch(const ObjectAxes& axes, DxfHatchData& d)
{
    d.elevation = axes.point(0.0, 0.0, d.elevation).z;
    for (DxfHatchPath& path : d.paths) {
        for (DxfVertex& v : path.vertices) {
            const AxisVector p = axes.point(v.x, v.y, 0.0);
            v.x = p.x;
            v.y = p.y;
            if (axes.turnsBack())
                v.bulge = -v.bulge;
        }
        for (DxfHatchEdge& e : path.edges)
            placeHatchEdge(axes, e);
    }
    for (DxfHatchPatternLine& line : d.patternLines) {
        line.angle = axes.angle(line.angle);
        const AxisVector base = axes.point(line.baseX, line.baseY, 0.0);
        const AxisVector offset = axes.vector(line.offsetX, line.offsetY);
        line.baseX = base.x;
        line.baseY = base.y;
        line.offsetX = offset.x;
        line.offsetY = offset.y;
    }
}

} // namespace

void placeDxfDimensionInWorld(const double extrusion[3], DxfDimensionData& d)
{
    const ObjectAxes axes = ObjectAxes::of(extrusion);
    if (!axes.identity())
        placeDimension(axes, d);
}

DxfPlacement placeDxfRecordInWorld(const DxfEntityRecord& record, DxfGeometry& geometry)
{
    const ObjectAxes axes = ObjectAxes::of(record.extrusion);
    if (axes.identity())
        return DxfPlacement::World;
    switch (record.kind) {
    case DxfKindCircle: placeCircle(axes, geometry.circle); break;
    case DxfKindArc: placeArc(axes, geometry.arc); break;
    case DxfKindEllipse: placeEllipse(axes, geometry.ellipse); break;
    case DxfKindLwPolyline: placePolyline(axes, geometry.polyline); break;
    case DxfKindPolyline:
        // 3D polylines and meshes have world vertices.
        if ((geometry.polyline.flags & (8 | 16 | 64)) != 0)
            return DxfPlacement::World;
        placePolyline(axes, geometry.polyline);
        break;
    case DxfKindInsert: placeInsert(axes, geometry.insert); break;
    case DxfKindText: placeText(axes, geometry.text); break;
    case DxfKindHatch: placeHatch(axes, geometry.hatch); break;
    // Its point and direction are world ones; facing down, its frame is
    // mirrored (the build follows it); only a tilted plane is lost.
    case DxfKindMText: geometry.text.facesDown = axes.turnsBack() && !axes.tilted(); break;
    case DxfKindDimension: placeDimension(axes, geometry.dimension); break;
    default: return DxfPlacement::World;
    }
    return axes.tilted() ? DxfPlacement::Flattened : DxfPlacement::World;
}
