// Records of the line-like entities: LINE, LWPOLYLINE, SPLINE, CIRCLE, ARC,
// ELLIPSE and POINT.

#include "dxf_write_entities.h"

#include "arc.h"
#include "circle.h"
#include "dxf_read_back.h"
#include "ellipse.h"
#include "line.h"
#include "point_entity.h"
#include "polyline.h"
#include "spline.h"

#include <utility>

#include <cmath>
#include <cstddef>

namespace {

constexpr double Pi = 3.141592653589793;

mmPoint vertexOrOrigin(const mmObject& entity, int i)
{
    return i < entity.vertices.count ? entity.vertices[i] : mmPoint(0.0, 0.0, 0.0);
}

// The centre and radius that an ARC carries as a CIRCLE does.
void writeCircleBody(DxfPairSink& pairs, const mmObject& entity, double radius)
{
    const mmPoint c = vertexOrOrigin(entity, 0);
    pairs.text(100, "AcDbCircle");
    pairs.point(10, c.x, c.y, c.z);
    pairs.real(40, radius);
}

// The parameter in radians as the file gave it: read, it was turned into
// degrees by this factor.
double fileParameter(double degrees)
{
    constexpr double DegreesPerRadian = 57.29577951308232;
    return dxfNumberReadingBackAs(degrees * Pi / 180.0, degrees, [](double r) { return r * DegreesPerRadian; });
}

double withinOneTurn(double degrees)
{
    // A hair below 0 is written as 0, as six decimals give it, not as 360.
    if (degrees > -0.5e-6 && degrees <= 0.0)
        return 0.0;
    double a = std::fmod(degrees, 360.0);
    if (a < 0.0)
        a += 360.0;
    return a < 360.0 ? a : 0.0; // a hair below a whole turn rounds to 360 in the sum
}

// The angles of an arc as files give them: the model keeps start <= end and
// so holds an arc from 300 to 30 degrees as from -60 to 30. A negative angle
// is written within [0, 360); others, and a whole turn, stay as held.
struct ArcAngles {
    double start = 0.0;
    double end = 0.0;
};

ArcAngles fileArcAngles(double startAngle, double endAngle)
{
    if (endAngle - startAngle >= 360.0)
        return {startAngle, endAngle};
    return {startAngle < 0.0 ? withinOneTurn(startAngle) : startAngle,
            endAngle < 0.0 ? withinOneTurn(endAngle) : endAngle};
}

} // namespace

bool writeDxfLine(DxfWriteContext& context, const mmLine& line)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "LINE"))
        return false;
    const mmPoint a = vertexOrOrigin(line, 0);
    const mmPoint b = vertexOrOrigin(line, 1);
    pairs.text(100, "AcDbLine");
    pairs.point(10, a.x, a.y, a.z);
    pairs.point(11, b.x, b.y, b.z);
    return pairs.ok();
}

bool writeDxfLwPolyline(DxfWriteContext& context, const mmPolyline& polyline)
{
    // A light polyline holds no curve fitting; one read from a POLYLINE
    // stays that kind of record.
    if (const PolylineWidths* kept = polyline.widths.get(); polyline.heavyRecord || (kept && kept->fit.flags != 0))
        return writeDxf2dPolyline(context, polyline);
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "LWPOLYLINE"))
        return false;
    const int count = polyline.vertices.count;
    const bool withBulges = !polyline.bulges.empty();
    const PolylineWidths* widths = polyline.widths.get();
    // Widths per vertex only while an edit has not changed the vertex count.
    const bool perVertex = widths && widths->start.size() == static_cast<std::size_t>(count) &&
                           widths->end.size() == static_cast<std::size_t>(count);
    pairs.text(100, "AcDbPolyline");
    pairs.integer(90, count);
    pairs.integer(70, (polyline.closed ? 1 : 0) | (polyline.linetypeGeneration ? 128 : 0));
    if (widths && widths->constant != 0.0)
        pairs.real(43, widths->constant);
    // A 2D polyline lies at the z of its vertices.
    if (count > 0 && polyline.vertices[0].z != 0.0)
        pairs.real(38, polyline.vertices[0].z);
    for (int i = 0; i < count; ++i) {
        pairs.point2(10, polyline.vertices[i].x, polyline.vertices[i].y);
        if (perVertex) {
            pairs.real(40, widths->start[static_cast<std::size_t>(i)]);
            pairs.real(41, widths->end[static_cast<std::size_t>(i)]);
        }
        if (withBulges)
            pairs.real(42, polyline.bulgeAt(i));
    }
    return pairs.ok();
}

bool writeDxfSpline(DxfWriteContext& context, const mmSpline& spline)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "SPLINE"))
        return false;
    // Outside blocks the curve is held relative to the drawing offset.
    const bool shifted = !context.inBlock && !spline.blockRelative;
    const double dx = shifted ? spline.offsetX : 0.0;
    const double dy = shifted ? spline.offsetY : 0.0;
    const int controlCount = spline.controlPointCount();
    const bool rational = spline.weights.size() == static_cast<std::size_t>(controlCount);
    const int fitCount = spline.hasFitPoints ? spline.vertices.count : 0;
    pairs.text(100, "AcDbSpline");
    pairs.integer(70, (spline.fileFlags & ~4) | (rational ? 4 : 0));
    pairs.integer(71, spline.order - 1);
    pairs.integer(72, static_cast<int32_t>(spline.knots.size()));
    pairs.integer(73, controlCount);
    pairs.integer(74, fitCount);
    // The tolerances as read: a reader takes one not written as 1e-10.
    if (spline.knotTolerance > 0.0)
        pairs.real(42, spline.knotTolerance);
    if (spline.controlPointTolerance > 0.0)
        pairs.real(43, spline.controlPointTolerance);
    if (spline.fitTolerance > 0.0)
        pairs.real(44, spline.fitTolerance);
    if (fitCount > 0) {
        for (const auto& [code, v] : {std::pair{12, spline.startTangent}, std::pair{13, spline.endTangent}}) {
            if (v.length() > 0.0)
                pairs.point(code, v.x, v.y, v.z);
        }
    }
    for (const double knot : spline.fileKnots())
        pairs.real(40, knot);
    if (rational) {
        for (const double w : spline.weights)
            pairs.real(41, w);
    }
    for (int i = 0; i < controlCount; ++i) {
        const double* p = &spline.controlPoints[static_cast<std::size_t>(3 * i)];
        pairs.point(10, p[0] + dx, p[1] + dy, p[2]);
    }
    for (int i = 0; i < fitCount; ++i)
        pairs.point(11, spline.vertices[i].x, spline.vertices[i].y, spline.vertices[i].z);
    return pairs.ok();
}

bool writeDxfCircle(DxfWriteContext& context, const mmCircle& circle)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "CIRCLE"))
        return false;
    writeCircleBody(pairs, circle, circle.radius);
    return pairs.ok();
}

bool writeDxfArc(DxfWriteContext& context, const mmArc& arc)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "ARC"))
        return false;
    writeCircleBody(pairs, arc, arc.radius);
    pairs.text(100, "AcDbArc");
    const ArcAngles angles = fileArcAngles(arc.startAngle, arc.endAngle);
    pairs.real(50, angles.start);
    pairs.real(51, angles.end);
    return pairs.ok();
}

DxfEllipseAxes dxfEllipseAxes(const mmEllipse& ellipse)
{
    // Only the direction of the stored axis vector counts; its length need
    // not be the major radius. Where it is (the axis as read), it is written
    // as it is.
    const double x = ellipse.majorAxis.x;
    const double y = ellipse.majorAxis.y;
    const double length = std::sqrt(x * x + y * y);
    const double ux = length > 0.0 ? x / length : 1.0;
    const double uy = length > 0.0 ? y / length : 0.0;
    const double a = std::fabs(ellipse.majorRadius);
    const double b = std::fabs(ellipse.minorRadius);
    const bool full = ellipse.startAngle == 0.0 && ellipse.endAngle == 360.0;

    DxfEllipseAxes axes;
    axes.startAngle = ellipse.startAngle;
    axes.endAngle = ellipse.endAngle;
    if (b > a) {
        // The minor axis becomes the major one, a quarter turn further on;
        // the parameter of every curve point drops by 90 degrees.
        axes.majorX = -uy * b;
        axes.majorY = ux * b;
        axes.ratio = a / b;
        if (!full) {
            const double span = axes.endAngle - axes.startAngle;
            axes.startAngle = std::fmod(axes.startAngle - 90.0, 360.0);
            if (axes.startAngle < 0.0)
                axes.startAngle += 360.0;
            axes.endAngle = axes.startAngle + span;
        }
    } else {
        axes.majorX = length == a ? x : ux * a;
        axes.majorY = length == a ? y : uy * a;
        // The minor radius was read as ratio times major radius.
        axes.ratio = a > 0.0 ? dxfNumberReadingBackAs(b / a, b, [a](double r) { return std::fabs(r * a); }) : 1.0;
    }
    // No "-0.000000" in the file.
    axes.majorX += 0.0;
    axes.majorY += 0.0;
    // Readers refuse a ratio of 0.
    constexpr double MinRatio = 1e-6;
    if (!(axes.ratio >= MinRatio))
        axes.ratio = MinRatio;
    return axes;
}

bool writeDxfEllipse(DxfWriteContext& context, const mmEllipse& ellipse)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "ELLIPSE"))
        return false;
    const mmPoint c = vertexOrOrigin(ellipse, 0);
    const DxfEllipseAxes axes = dxfEllipseAxes(ellipse);
    pairs.text(100, "AcDbEllipse");
    pairs.point(10, c.x, c.y, c.z);
    pairs.point(11, axes.majorX, axes.majorY, 0.0);
    pairs.real(40, axes.ratio);
    pairs.real(41, fileParameter(axes.startAngle));
    pairs.real(42, fileParameter(axes.endAngle));
    return pairs.ok();
}

bool writeDxfPoint(DxfWriteContext& context, const mmPointObj& point)
{
    DxfPairSink pairs(context.out);
    if (!writeDxfEntityHead(context, pairs, "POINT"))
        return false;
    const mmPoint p = vertexOrOrigin(point, 0);
    pairs.text(100, "AcDbPoint");
    pairs.point(10, p.x, p.y, p.z);
    return pairs.ok();
}
