/*
 * Decodes a hatch: optional gradient settings, boundary paths, pattern lines and seed points from
 * the data stream, then the handles of the boundary objects. decodeDwgHatch drives the order and
 * passes the same bit reader down through readGradient, readPath and readEdge, each of which must
 * consume exactly its own part for the next to start at the right bit. Counts are checked against
 * the bits left before their loops run. The handle counts lie among the paths in the data, so they
 * are kept aside until the data is done. After a false return the hatch may hold half-read items.
 */
#include "dwg_decode_entities.h"

#include "color_palette.h"

namespace {

// Smallest sizes of repeated items, for checking counts before sizing.
constexpr std::size_t pointRDBits = 128; // 2RD
// A BD starts with a two-bit code, and the values 0.0 and 1.0 need nothing beyond it.
constexpr std::size_t bdBits = 2;

// A gradient colour's index: an index colour's own (method byte 0xC3), the
// index field where it is set, else, as a true colour stores none, the
// palette's nearest to its rgb; -1 for no colour.
std::int32_t gradientIndex(const DwgColor& color)
{
    // The method byte is tested first because an index colour keeps its number in the low byte of
    // rgb: 0xC3000005 gives 5.
    if ((color.rgb >> 24) == 0xC3)
        return static_cast<std::int32_t>(color.rgb & 0xFF);
    if (color.index != 0)
        return color.index;
    if (!color.hasRgb)
        return -1;
    // The palette search is given red in the low byte, so red and blue change places and the
    // method byte drops out: 0x00FF8000 becomes 0x000080FF.
    const std::uint32_t rgb = color.rgb;
    return nearestColorIndex(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
}

// R2004: the gradient settings ahead of the hatch proper.
bool readGradient(DwgBitReader& d, DwgHatch& hatch)
{
    // These fields are read whatever the kind, since they stand ahead of each hatch from R2004 on
    // and the elevation comes straight after them.
    HatchGradient& g = hatch.gradient;
    g.kind = d.readBL();
    d.readBL(); // reserved
    g.angle = d.readBD();
    g.shift = d.readBD();
    g.singleColour = d.readBL();
    g.tint = d.readBD();
    const int32_t colors = d.readBL();
    // A colour takes at least a BD and two more bits, so 100 colours need 400 bits left.
    if (!dwgCountFits(d, colors, bdBits + 2))
        return false;
    for (int32_t i = 0; i < colors && d.ok(); ++i) {
        HatchGradient::Colour colour;
        colour.value = d.readBD();
        const DwgColor stored = d.readCMC();
        colour.aci = gradientIndex(stored);
        // The top byte holds the colour method and is masked off; a colour without rgb is kept as
        // 0, and only aci then tells what it is.
        colour.rgb = stored.hasRgb ? stored.rgb & 0xFFFFFF : 0;
        g.colours.push_back(colour);
    }
    g.name = d.readTV();
    // A kind of 0 marks a hatch without a gradient; its settings have been read only to get past
    // them.
    hatch.hasGradient = d.ok() && g.kind != 0;
    return d.ok();
}

// From R2010 on a spline edge also keeps the points it was fitted through.
bool splineFitStored(DwgVersion version)
{
    return version == DwgVersion::R2010 || version == DwgVersion::R2013 || version == DwgVersion::R2018;
}

bool readEdge(DwgBitReader& d, DwgHatchEdge& edge)
{
    // The type byte decides which fields follow and which members of the edge are set; the others
    // keep their defaults.
    edge.type = d.readRC();
    switch (edge.type) {
    case 1:
        edge.start = d.read2RD();
        edge.end = d.read2RD();
        break;
    case 2:
        edge.centre = d.read2RD();
        edge.radius = d.readBD();
        edge.startAngle = d.readBD();
        edge.endAngle = d.readBD();
        edge.counterClockwise = d.readBit() == 1;
        break;
    case 3:
        edge.centre = d.read2RD();
        edge.majorAxis = d.read2RD();
        edge.axisRatio = d.readBD();
        edge.startAngle = d.readBD();
        edge.endAngle = d.readBD();
        edge.counterClockwise = d.readBit() == 1;
        break;
    case 4: {
        edge.degree = d.readBL();
        edge.rational = d.readBit() == 1;
        edge.periodic = d.readBit() == 1;
        const int32_t knots = d.readBL();
        const int32_t controls = d.readBL();
        // Both counts are checked before either list is sized. For a rational spline this is a
        // lower bound, as the weights are not counted in.
        if (!dwgCountFits(d, knots, bdBits) || !dwgCountFits(d, controls, pointRDBits))
            return false;
        edge.knots.reserve(static_cast<std::size_t>(knots));
        for (int32_t i = 0; i < knots && d.ok(); ++i)
            edge.knots.push_back(d.readBD());
        edge.controlPoints.reserve(static_cast<std::size_t>(controls));
        for (int32_t i = 0; i < controls && d.ok(); ++i) {
            edge.controlPoints.push_back(d.read2RD());
            // Weights are interleaved with the control points, not stored as a list after them, so
            // weights[i] belongs to controlPoints[i].
            if (edge.rational)
                edge.weights.push_back(d.readBD());
        }
        // Leaves the switch, not the function, so the stream is still tested at the end.
        if (!splineFitStored(d.version()))
            break;
        const int32_t fits = d.readBL();
        // The tangents follow only fit points.
        if (fits == 0)
            break;
        if (!dwgCountFits(d, fits, pointRDBits))
            return false;
        edge.fitPoints.reserve(static_cast<std::size_t>(fits));
        for (int32_t i = 0; i < fits && d.ok(); ++i)
            edge.fitPoints.push_back(d.read2RD());
        edge.startTangent = d.read2RD();
        edge.endTangent = d.read2RD();
        break;
    }
    default:
        return false; // no size to step over an unknown edge by
    }
    return d.ok();
}

bool readPath(DwgBitReader& d, DwgHatchPath& path)
{
    path.flags = static_cast<uint32_t>(d.readBL());
    // Bit 2 chooses between the two forms of a path: a single polyline, or a list of separate
    // edges. Only one of the two vectors is filled.
    if (path.flags & 2) {
        path.hasBulges = d.readBit() == 1;
        path.closed = d.readBit() == 1;
        const int32_t count = d.readBL();
        // Counts the points alone; bulges, where present, take at least two bits more each, and
        // the loop's own d.ok() test catches a stream that runs out on them.
        if (!dwgCountFits(d, count, pointRDBits))
            return false;
        path.polyline.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count && d.ok(); ++i) {
            DwgHatchPathPoint point;
            point.point = d.read2RD();
            if (path.hasBulges)
                point.bulge = d.readBD();
            path.polyline.push_back(point);
        }
    } else {
        const int32_t count = d.readBL();
        // The smallest edge is a type byte and a line of two 2RD.
        if (!dwgCountFits(d, count, 8 + 2 * pointRDBits))
            return false;
        path.edges.reserve(static_cast<std::size_t>(count));
        for (int32_t i = 0; i < count && d.ok(); ++i) {
            // The edge is put in place first and filled there, which saves a copy of its vectors
            // but leaves a half-read edge at the end of the path on failure.
            path.edges.emplace_back();
            if (!readEdge(d, path.edges.back()))
                return false;
        }
    }
    return d.ok();
}

} // namespace

bool decodeDwgHatch(DwgObjectStreams& streams, DwgEntityCommon& common, DwgHatch& hatch)
{
    DwgBitReader& d = streams.data;
    // The gradient must be consumed before the elevation; older releases begin with the elevation
    // itself.
    if (dwgIsR2004OrLater(streams.version) && !readGradient(d, hatch))
        return false;
    hatch.elevation = d.readBD();
    common.extrusion = d.read3BD();
    hatch.patternName = d.readTV();
    hatch.solidFill = d.readBit() == 1;
    hatch.associative = d.readBit() == 1;
    const int32_t pathCount = d.readBL();
    // The smallest path: its flags, an edge count and a boundary count.
    if (!dwgCountFits(d, pathCount, 6))
        return false;
    // One entry for each path, in step with hatch.paths, for the handle loop at the end.
    std::vector<int32_t> boundaryCounts;
    bool derived = false;
    hatch.paths.reserve(static_cast<std::size_t>(pathCount));
    for (int32_t i = 0; i < pathCount && d.ok(); ++i) {
        hatch.paths.emplace_back();
        if (!readPath(d, hatch.paths.back()))
            return false;
        // A single path with bit 4 is enough for the pixel size to be stored, so the flag is
        // gathered over all paths.
        derived = derived || (hatch.paths.back().flags & 4) != 0;
        // This count follows each path directly, before the next path's flags.
        boundaryCounts.push_back(d.readBL());
    }
    hatch.style = d.readBS();
    hatch.patternType = d.readBS();
    // A solid fill stores none of the pattern values, and the stream goes on with the pixel size
    // or the seed count.
    if (!hatch.solidFill) {
        hatch.patternAngle = d.readBD();
        hatch.patternScaleOrSpacing = d.readBD();
        hatch.patternDouble = d.readBit() == 1;
        const int16_t lineCount = d.readBS();
        // A line has five BD (its angle, base and offset) and a dash count of at least two bits,
        // 12 bits in all.
        if (!dwgCountFits(d, lineCount, 5 * bdBits + 2))
            return false;
        hatch.patternLines.reserve(static_cast<std::size_t>(lineCount));
        for (int16_t i = 0; i < lineCount && d.ok(); ++i) {
            DwgHatchPatternLine line;
            line.angle = d.readBD();
            line.base = d.read2BD();
            line.offset = d.read2BD();
            const int16_t dashCount = d.readBS();
            if (!dwgCountFits(d, dashCount, bdBits))
                return false;
            for (int16_t j = 0; j < dashCount && d.ok(); ++j)
                line.dashes.push_back(d.readBD());
            hatch.patternLines.push_back(std::move(line));
        }
    }
    // Stored only if some path had bit 4; reading it otherwise would take bits from the seed
    // count.
    if (derived)
        hatch.pixelSize = d.readBD();
    const int32_t seedCount = d.readBL();
    if (!dwgCountFits(d, seedCount, pointRDBits))
        return false;
    for (int32_t i = 0; i < seedCount && d.ok(); ++i)
        hatch.seedPoints.push_back(d.read2RD());
    // The data must be whole before its counts are used to share out the handles.
    if (!d.ok())
        return false;

    // The handles form one run without separators, shared out in path order: with counts of 2 and
    // 1 the first two go to path 0 and the third to path 1. Each count is checked against what the
    // earlier paths left.
    for (std::size_t i = 0; i < hatch.paths.size(); ++i) {
        if (!dwgCountFits(streams.handles, boundaryCounts[i], 8))
            return false;
        for (int32_t j = 0; j < boundaryCounts[i]; ++j)
            hatch.paths[i].boundaryObjects.push_back(streams.readHandle());
    }
    return streams.ok();
}
