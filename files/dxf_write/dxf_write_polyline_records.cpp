// POLYLINE records with their VERTEX and SEQEND records: 3D polylines, and
// 2D ones read from a POLYLINE or that a light polyline cannot hold
// (curve-fit and spline-fit).

#include "dxf_write_entities.h"

#include "polyline.h"
#include "polyline3d.h"

#include <cstddef>

namespace {

constexpr int closedFlag = 1;
constexpr int spaceFlag = 8;         // POLYLINE 70: a 3D polyline
constexpr int fitAddedVertex = 1;    // VERTEX 70
constexpr int splineVertex = 8;      // VERTEX 70: on the fitted curve
constexpr int frameVertex = 16;      // VERTEX 70: a spline frame's control point
constexpr int spaceVertex = 32;      // VERTEX 70: of a 3D polyline

// The defaults stand for straight and without width. A frame point sets just the position and
// flags, so its bulge and widths stay 0 and vertex() leaves those groups out.
struct VertexValues {
    mmPoint point;
    int flags = 0;
    double bulge = 0.0;
    double startWidth = 0.0;
    double endWidth = 0.0;
};

// Writes the records that follow a POLYLINE head. The owner is the handle of that POLYLINE, not of
// its space. The object keeps references, so the context and pair sink must outlive it. Call
// vertex() in drawing order, then end() once.
class PolylineRecord {
public:
    PolylineRecord(DxfWriteContext& context, DxfPairSink& pairs, std::uint32_t owner, bool space)
        : context_(context), pairs_(pairs), owner_(owner), space_(space)
    {
    }

    void vertex(const VertexValues& v)
    {
        pairs_.text(0, "VERTEX");
        pairs_.handleLower(5, context_.takeHandle());
        pairs_.handleLower(330, owner_);
        pairs_.text(100, "AcDbEntity");
        pairs_.text(8, context_.out.layerName);
        pairs_.text(100, "AcDbVertex");
        pairs_.text(100, space_ ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
        pairs_.point(10, v.point.x, v.point.y, v.point.z);
        // Either width being nonzero writes both, so a segment tapering from 0 to 2.5 gets 40 as 0
        // and 41 as 2.5.
        if (v.startWidth != 0.0 || v.endWidth != 0.0) {
            pairs_.real(40, v.startWidth);
            pairs_.real(41, v.endWidth);
        }
        if (v.bulge != 0.0)
            pairs_.real(42, v.bulge);
        pairs_.integer(70, v.flags);
    }

    // The closing record is an entity too: it takes a handle of its own and names the same owner
    // as the vertices.
    void end()
    {
        pairs_.text(0, "SEQEND");
        pairs_.handleLower(5, context_.takeHandle());
        pairs_.handleLower(330, owner_);
        pairs_.text(100, "AcDbEntity");
        pairs_.text(8, context_.out.layerName);
    }

private:
    DxfWriteContext& context_;
    DxfPairSink& pairs_;
    std::uint32_t owner_;
    bool space_;
};

// The pointer returned points into the polyline's own width data, so it must not outlive the
// polyline. Null means no fit: there is no such data, or its flags are 0.
const PolylineFit* fitOf(const mmPolyline& polyline)
{
    const PolylineWidths* kept = polyline.widths.get();
    return kept && kept->fit.flags != 0 ? &kept->fit : nullptr;
}

// The frame first, then the drawn vertices, flagged as the fit made them.
void writeVertices(PolylineRecord& record, const mmPolyline& polyline, bool space, double elevation)
{
    const PolylineFit* fit = fitOf(polyline);
    const int kind = space ? spaceVertex : 0;
    if (fit) {
        // Frame points come from the fit and not from the vertex list. In a 2D polyline their own
        // z is replaced by the common elevation.
        for (const mmPoint& p : fit->frame)
            record.vertex({mmPoint(p.x, p.y, space ? p.z : elevation), kind | frameVertex});
    }
    const int count = polyline.vertices.count;
    const PolylineWidths* widths = polyline.widths.get();
    // Widths and fit flags per vertex only while an edit has not changed
    // the vertex count.
    const bool perVertexWidths = widths && widths->start.size() == static_cast<std::size_t>(count) &&
                                 widths->end.size() == static_cast<std::size_t>(count);
    const bool perVertexFlags = fit && fit->vertexFlags.size() == static_cast<std::size_t>(count);
    // Bit 4 of the POLYLINE's group 70 marks a spline fit; a curve fit leaves it clear, and its
    // vertices then go without the spline flag.
    const bool splineFit = fit && (fit->flags & 4) != 0;
    for (int i = 0; i < count; ++i) {
        const mmPoint& p = polyline.vertices[i];
        VertexValues v;
        v.point = mmPoint(p.x, p.y, space ? p.z : elevation);
        // On a 3D spline fit a drawn vertex gets 32 | 8 = 40, while a frame point above got 32 |
        // 16 = 48.
        v.flags = kind | (splineFit ? splineVertex : 0);
        if (perVertexFlags)
            v.flags |= fit->vertexFlags[static_cast<std::size_t>(i)] & fitAddedVertex;
        v.bulge = polyline.bulgeAt(i);
        if (perVertexWidths) {
            v.startWidth = widths->start[static_cast<std::size_t>(i)];
            v.endWidth = widths->end[static_cast<std::size_t>(i)];
        }
        record.vertex(v);
    }
}

int fitFlagsOf(const mmPolyline& polyline)
{
    const PolylineFit* fit = fitOf(polyline);
    return fit ? fit->flags : 0;
}

// The curve type goes out for a spline fit with a known type; a type of 0 leaves group 75 out.
void writeCurveType(DxfPairSink& pairs, const mmPolyline& polyline)
{
    const PolylineFit* fit = fitOf(polyline);
    if (fit && (fit->flags & 4) && fit->curveType != 0)
        pairs.integer(75, fit->curveType);
}

} // namespace

bool writeDxf3dPolyline(DxfWriteContext& context, const mm3DPolyline& polyline)
{
    DxfPairSink pairs(context.out);
    const uint32_t owner = writeDxfEntityHead(context, pairs, "POLYLINE");
    // An owner of 0 means the head failed, and no vertex may follow without its POLYLINE.
    if (!owner)
        return false;
    pairs.text(100, "AcDb3dPolyline");
    pairs.text(66, " 1");
    pairs.point(10, 0.0, 0.0, 0.0);
    // A closed 3D polyline without a fit gives 1 | 8 = 9; with a spline fit's bit 4 it gives 13.
    pairs.integer(70, (polyline.closed ? closedFlag : 0) | spaceFlag | fitFlagsOf(polyline));
    writeCurveType(pairs, polyline);
    PolylineRecord record(context, pairs, owner, true);
    writeVertices(record, polyline, true, 0.0);
    record.end();
    return pairs.ok();
}

bool writeDxf2dPolyline(DxfWriteContext& context, const mmPolyline& polyline)
{
    DxfPairSink pairs(context.out);
    const uint32_t owner = writeDxfEntityHead(context, pairs, "POLYLINE");
    if (!owner)
        return false;
    // A 2D polyline has one elevation, taken from its first vertex, or 0 when it has none. It is
    // written in the head and then replaces the z of the frame points and vertices.
    const double elevation = polyline.vertices.count > 0 ? polyline.vertices[0].z : 0.0;
    const PolylineWidths* widths = polyline.widths.get();
    pairs.text(100, "AcDb2dPolyline");
    pairs.text(66, " 1");
    pairs.point(10, 0.0, 0.0, elevation);
    pairs.integer(70, (polyline.closed ? closedFlag : 0) | (polyline.linetypeGeneration ? 128 : 0) |
                          fitFlagsOf(polyline));
    // A constant width goes in the head as both default widths. The vertices still write their own
    // where those are kept.
    if (widths && widths->constant != 0.0) {
        pairs.real(40, widths->constant);
        pairs.real(41, widths->constant);
    }
    writeCurveType(pairs, polyline);
    PolylineRecord record(context, pairs, owner, false);
    writeVertices(record, polyline, false, elevation);
    record.end();
    return pairs.ok();
}
