/*
 * Recasts a decoded DWG hatch as the record the DXF reader fills and hands it to the DXF hatch
 * builder, so no hatch entity is put together here. The boundary paths are converted first, each
 * one as either a polyline or a list of edges, and the fill, pattern and seed values follow.
 * Angles go through degrees() on the way, while points, radii, knots and weights are copied
 * unchanged.
 */
#include "dwg_convert_builders.h"

#include "angle_units.h"
#include "dxf_hatch_records.h"

#include "hatch.h"

namespace {

// Elliptic arcs and unknown edge types give nothing.
bool takeEdge(const DwgHatchEdge& in, DxfHatchEdge& out)
{
    // The type is set before the switch, so an edge that is refused still leaves out partly
    // filled. The caller must drop it when the result is false.
    out.type = in.type;
    switch (in.type) {
    case 1:
        out.startX = in.start.x;
        out.startY = in.start.y;
        out.endX = in.end.x;
        out.endY = in.end.y;
        return true;
    case 2:
        out.centreX = in.centre.x;
        out.centreY = in.centre.y;
        out.radius = in.radius;
        out.startAngle = degrees(in.startAngle);
        out.endAngle = degrees(in.endAngle);
        out.counterClockwise = in.counterClockwise;
        return true;
    case 4:
        // As the DXF reader takes a spline edge, so that both draw and save
        // it alike.
        out.degree = in.degree;
        out.rational = in.rational;
        out.periodic = in.periodic;
        // Points become flat x, y, z triples with z at 0: (1,2) and (3,4) give 1, 2, 0, 3, 4, 0.
        for (const DwgPoint2& p : in.controlPoints)
            out.controlPoints.insert(out.controlPoints.end(), {p.x, p.y, 0.0});
        out.weights = in.weights;
        out.knots = in.knots;
        for (const DwgPoint2& p : in.fitPoints)
            out.fitPoints.insert(out.fitPoints.end(), {p.x, p.y, 0.0});
        // Without fit points the tangents keep the defaults of DxfHatchEdge, whatever the DWG edge
        // holds.
        if (!in.fitPoints.empty()) {
            out.startTangent[0] = in.startTangent.x;
            out.startTangent[1] = in.startTangent.y;
            out.endTangent[0] = in.endTangent.x;
            out.endTangent[1] = in.endTangent.y;
        }
        return true;
    default:
        return false;
    }
}

DxfHatchPath takePath(const DwgHatchPath& in)
{
    DxfHatchPath out;
    out.flags = static_cast<std::int32_t>(in.flags);
    // Bit value 2 picks the form: flags 3 give a polyline path, flags 1 an edge path. Only the
    // list of the chosen form is filled.
    out.polyline = (in.flags & 2) != 0;
    if (out.polyline) {
        out.closed = in.closed;
        for (const DwgHatchPathPoint& p : in.polyline) {
            DxfVertex v;
            v.x = p.point.x;
            v.y = p.point.y;
            v.bulge = in.hasBulges ? p.bulge : 0.0;
            out.vertices.push_back(v);
        }
        return out;
    }
    for (const DwgHatchEdge& edge : in.edges) {
        DxfHatchEdge taken;
        // A refused edge is left out and the others keep their order, so out can hold fewer edges
        // than in.
        if (takeEdge(edge, taken))
            out.edges.push_back(std::move(taken));
    }
    return out;
}

} // namespace

std::unique_ptr<mmHatch> buildDwgHatch(const DwgHatch& hatch, const mmObject& attributes)
{
    DxfHatchData data;
    for (const DwgHatchPath& path : hatch.paths)
        data.paths.push_back(takePath(path));
    data.solidFill = hatch.solidFill;
    data.elevation = hatch.elevation;
    data.hasGradient = hatch.hasGradient;
    data.gradient = hatch.gradient;
    // The range is tested before the narrowing cast: -1 becomes 0 here, where the cast alone would
    // give 255.
    data.style = hatch.style >= 0 && hatch.style <= 2 ? static_cast<std::uint8_t>(hatch.style) : 0;
    data.patternName = hatch.patternName;
    data.patternType = hatch.patternType >= 0 && hatch.patternType <= 2 ? static_cast<std::uint8_t>(hatch.patternType)
                                                                        : HatchPattern::typePredefined;
    data.patternAngle = degrees(hatch.patternAngle);
    data.patternScale = hatch.patternScaleOrSpacing;
    data.patternDouble = hatch.patternDouble;
    for (const DwgHatchPatternLine& line : hatch.patternLines) {
        DxfHatchPatternLine out;
        out.angle = degrees(line.angle);
        out.baseX = line.base.x;
        out.baseY = line.base.y;
        out.offsetX = line.offset.x;
        out.offsetY = line.offset.y;
        out.dashes = line.dashes;
        data.patternLines.push_back(std::move(out));
    }
    // Seeds are stored flat, two numbers to a point, hence twice the count.
    data.seeds.reserve(2 * hatch.seedPoints.size());
    for (const DwgPoint2& seed : hatch.seedPoints)
        data.seeds.insert(data.seeds.end(), {seed.x, seed.y});
    return buildHatchFromDxf(data, attributes);
}
