#include "dxf_entity_records.h"

#include "dxf_pairs.h"

#include "block.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// POLYLINE, LWPOLYLINE and SPLINE: the records whose geometry is a list.
// Lists grow with what is read; a declared count only limits them.

namespace {

constexpr double maxBulge = 99999.0;
constexpr int polyfaceFlag = 64;       // POLYLINE 70
constexpr int gridFlag = 16;           // POLYLINE 70
constexpr int curveFitFlag = 2;        // POLYLINE 70
constexpr int splineFitFlag = 4;       // POLYLINE 70
constexpr int faceRecordFlag = 128;    // VERTEX 70
constexpr int polyfaceVertexFlag = 64; // VERTEX 70, with 128 on a polyface's vertices
constexpr int fittedVertexFlag = 8;    // VERTEX 70: a smoothed grid's surface point
constexpr int spaceFlag = 8;           // POLYLINE 70: a 3D polyline
constexpr int spaceVertexFlag = 32;    // VERTEX 70: a 3D polyline's vertex

// A layer (8) or colour (62, 420) of a VERTEX record other than its
// POLYLINE's.
bool givesOwnColorOrLayer(const DxfFileContext& context, const DxfEntityRecord& polyline)
{
    if (context.pairCode == 62)
        return dxfValueInt16(context) != polyline.color;
    if (context.pairCode == 420)
        return (dxfValueInt(context) & 0xFFFFFF) != polyline.trueColor;
    std::wstring layer;
    dxfValueText(context, layer);
    return !blockNamesEqualIgnoringCase(layer, polyline.layerName);
}

// A polygon mesh is a grid of M by N vertices: other counts leave it no
// shape a save could write. A polyface face that names a vertex the
// record lacks is dropped, named, and the rest of the mesh kept.
void checkMeshCounts(DxfFileContext& context, DxfPolylineData& d)
{
    if ((d.flags & polyfaceFlag) != 0) {
        const auto vertices = static_cast<std::int64_t>(d.vertices.size());
        const auto names = [&](const std::array<std::int32_t, 4>& corners) {
            // The first corner is always given; a 0 after it ends the face.
            if (corners[0] == 0)
                return false;
            for (const std::int32_t corner : corners)
                if (std::abs(static_cast<std::int64_t>(corner)) > vertices)
                    return false;
            return true;
        };
        const auto kept = std::stable_partition(d.faces.begin(), d.faces.end(), names);
        if (const auto lost = static_cast<std::size_t>(d.faces.end() - kept); lost > 0) {
            context.damaged.add("POLYLINE face naming a vertex it lacks", lost);
            d.faces.erase(kept, d.faces.end());
        }
        return;
    }
    if ((d.flags & gridFlag) == 0)
        return;
    // A smoothed grid adds its surface points to the M x N frame.
    const auto frame = std::count_if(d.vertexFlags.begin(), d.vertexFlags.end(),
                                     [](std::uint8_t flags) { return (flags & fittedVertexFlag) == 0; });
    if (static_cast<std::int64_t>(d.meshM) * d.meshN != static_cast<std::int64_t>(frame))
        context.pairDamaged = true;
}

} // namespace

void readDxfPolyline(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    DxfPolylineData& d = geometry.polyline;
    d.vertices.clear();
    d.faces.clear();
    d.vertexFlags.clear();
    d.flags = 0;
    d.elevation = 0.0;
    d.meshM = d.meshN = d.densityM = d.densityN = d.surfaceType = 0;
    d.constantWidth = 0.0;
    d.recordsOwnColorOrLayer = false;
    record.kind = DxfKindPolyline;
    // The header's widths are those of every vertex that gives none.
    double defaultStart = 0.0;
    double defaultEnd = 0.0;
    // Some writers mark a 3D polyline only by its subclass and its
    // vertices' flags, leaving 70 at 0: it is 3D all the same.
    bool space = false;
    for (;;) {
        dxfReadPair(context);
        if (context.pairCode == 0)
            break;
        if (takeDxfCommonGroup(context, record, DxfTakesAllCommon))
            continue;
        switch (context.pairCode) {
        case 100: space = space || context.pairValue == "AcDb3dPolyline"; break;
        case 70: d.flags = dxfValueInt16(context); break;
        case 30: d.elevation = dxfValueReal(context); break;
        case 40: defaultStart = dxfValueReal(context); break;
        case 41: defaultEnd = dxfValueReal(context); break;
        case 71: d.meshM = dxfValueInt(context); break;
        case 72: d.meshN = dxfValueInt(context); break;
        case 73: d.densityM = dxfValueInt(context); break;
        case 74: d.densityN = dxfValueInt(context); break;
        case 75: d.surfaceType = dxfValueInt(context); break;
        default: break;
        }
    }

    // Each VERTEX starts where the one before it ended, with no bulge. In a
    // polyface, a record flagged 128 without 64 is a face, not a vertex.
    const bool polyface = (d.flags & polyfaceFlag) != 0;
    const bool mesh = (d.flags & (polyfaceFlag | gridFlag)) != 0;
    const bool fitted = (d.flags & (curveFitFlag | splineFitFlag)) != 0;
    DxfVertex previous;
    while (context.pairCode == 0 && context.pairValue == "VERTEX") {
        DxfVertex v{previous.x, previous.y, previous.z, 0.0, defaultStart, defaultEnd};
        std::int32_t vertexFlags = 0;
        std::array<std::int32_t, 4> corners{};
        for (;;) {
            dxfReadPair(context);
            if (context.pairCode == 0)
                break;
            switch (context.pairCode) {
            case 10: v.x = dxfValueReal(context); break;
            case 20: v.y = dxfValueReal(context); break;
            case 30: v.z = dxfValueReal(context); break;
            case 40: v.startWidth = dxfValueReal(context); break;
            case 41: v.endWidth = dxfValueReal(context); break;
            case 42: v.bulge = dxfValueReal(context); break;
            case 70: vertexFlags = dxfValueInt(context); break;
            case 71: case 72: case 73: case 74:
                corners[static_cast<std::size_t>(context.pairCode - 71)] = dxfValueInt(context);
                break;
            case 8: case 62: case 420:
                d.recordsOwnColorOrLayer =
                    d.recordsOwnColorOrLayer || (polyface && givesOwnColorOrLayer(context, record));
                break;
            default: break;
            }
        }
        if (polyface && (vertexFlags & (faceRecordFlag | polyfaceVertexFlag)) == faceRecordFlag) {
            d.faces.push_back(corners);
            continue;
        }
        d.vertices.push_back(v);
        if (mesh || fitted)
            d.vertexFlags.push_back(static_cast<std::uint8_t>(vertexFlags));
        space = space || (vertexFlags & spaceVertexFlag) != 0;
        previous = v;
    }
    if (space && !mesh)
        d.flags = static_cast<std::int16_t>(d.flags | spaceFlag);
    checkMeshCounts(context, d);
}

void readDxfLwPolyline(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    DxfPolylineData& d = geometry.polyline;
    d.vertices.clear();
    d.flags = 0;
    d.elevation = 0.0;
    d.constantWidth = 0.0;
    record.kind = DxfKindLwPolyline;
    for (;;) {
        dxfReadPair(context);
        const int code = context.pairCode;
        if (code == 0 || code == 10)
            break;
        if (takeDxfCommonGroup(context, record, DxfTakesAllCommon))
            continue;
        if (code == 70)
            d.flags = dxfValueInt16(context);
        else if (code == 38)
            d.elevation = dxfValueReal(context);
        else if (code == 43)
            d.constantWidth = dxfValueReal(context);
    }
    // The vertices are those the record holds: a count (90) that is wrong,
    // zero or negative must not cut them off or end the section there.
    double y = 0.0;
    while (context.pairCode != 0) {
        DxfVertex v;
        v.x = dxfValueReal(context);
        v.y = y;
        for (;;) {
            dxfReadPair(context);
            const int code = context.pairCode;
            if (code == 0 || code == 10)
                break;
            if (code == 20)
                v.y = dxfValueReal(context);
            else if (code == 40)
                v.startWidth = dxfValueReal(context);
            else if (code == 41)
                v.endWidth = dxfValueReal(context);
            else if (code == 42)
                v.bulge = std::clamp(dxfValueReal(context), -maxBulge, maxBulge);
            else if (code == 210 || code == 220 || code == 230 || code == 39 || code >= 1000)
                takeDxfCommonGroup(context, record, 0); // the extrusion and extended data follow the vertices
        }
        d.vertices.push_back(v);
        y = v.y;
    }
}

namespace {

// Points of three coordinates: the x group starts a point while fewer than
// limit points are stored; the y and z groups fill the point it started.
class PointCollector {
public:
    PointCollector(std::vector<double>& values, std::size_t limit) : values_(values), limit_(limit) {}
    void setLimit(std::size_t limit) { limit_ = limit; }

    void take(const DxfFileContext& context, int axis)
    {
        if (axis == 0) {
            open_ = values_.size() / 3 < limit_;
            if (open_)
                values_.insert(values_.end(), {dxfValueReal(context), 0.0, 0.0});
        } else if (open_) {
            values_[values_.size() - 3 + static_cast<std::size_t>(axis)] = dxfValueReal(context);
        }
    }

private:
    std::vector<double>& values_;
    std::size_t limit_;
    bool open_ = false;
};

} // namespace

void readDxfSpline(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    DxfSplineData& d = geometry.spline;
    d = DxfSplineData{};
    record.kind = DxfKindSpline;
    std::size_t knotCount = 0;
    std::size_t controlCount = 0;
    std::size_t fitCount = 0;

    // The groups may stand in any order after the header; points start with
    // their x group.
    PointCollector controls(d.controlPoints, 0);
    PointCollector fits(d.fitPoints, 0);
    for (;;) {
        dxfReadPair(context);
        const int code = context.pairCode;
        if (code == 0)
            break;
        if (takeDxfCommonGroup(context, record, DxfTakesAllCommon))
            continue;
        switch (code) {
        case 70: d.flags = dxfValueInt(context); break;
        case 71: d.degree = dxfValueInt(context); break;
        case 72: knotCount = dxfDeclaredCount(context); break;
        case 73:
            controlCount = dxfDeclaredCount(context);
            controls.setLimit(controlCount);
            break;
        case 74:
            fitCount = dxfDeclaredCount(context);
            fits.setLimit(fitCount);
            break;
        case 40:
            if (d.knots.size() < knotCount)
                d.knots.push_back(dxfValueReal(context));
            break;
        case 41:
            if (d.weights.size() < controlCount)
                d.weights.push_back(dxfValueReal(context));
            break;
        case 10: case 20: case 30: controls.take(context, code / 10 - 1); break;
        case 11: case 21: case 31: fits.take(context, code / 10 - 1); break;
        case 12: case 22: case 32: d.startTangent[code / 10 - 1] = dxfValueReal(context); break;
        case 13: case 23: case 33: d.endTangent[code / 10 - 1] = dxfValueReal(context); break;
        case 42: d.knotTolerance = dxfValueReal(context); break;
        case 43: d.controlPointTolerance = dxfValueReal(context); break;
        case 44: d.fitTolerance = dxfValueReal(context); break;
        default: break;
        }
    }
    // Its writer fitted the curve within a tolerance of the points: drawn
    // through them here.
    if (d.fitPointCount() > 0 && !d.curveGiven() && d.fitTolerance > 1e-9)
        context.damaged.add("SPLINE fit tolerance");
}
