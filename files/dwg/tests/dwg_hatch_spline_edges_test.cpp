// Spline edges of DWG hatches: a rational one (weights) and, from R2010 on,
// one given by its fit points and end tangents, decoded from their bits,
// built into the same hatch edge the DXF reader makes of the same edge,
// drawn through the fit points and saved as read (ezdxf reads it back).

#include "dwg/dwg_convert_builders.h"
#include "dwg/dwg_decode_entities.h"
#include "tests/dxf_record_fixtures.h"
#include "tests/ezdxf_runner.h"
#include "dwg_test_support.h"
#include "temp_environment.h"

#include "drawing_data.h"
#include "dxf_hatch_records.h"
#include "dxf_writer.h"
#include "hatch.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Values as DWG packs them, on top of the raw ones.
struct Packed {
    // The setters append to one bit stream and return the same object, so a chain of calls lists
    // the fields in file order. A BS, BL or BD value starts with a two-bit code that says how the
    // rest is stored, and zero() is that code alone.
    Bits bits;
    Packed& bit(bool value) { bits.bits(value ? "1" : "0"); return *this; }
    // Code 01 stores the value in one unsigned byte, so this holds 0 to 255 only; the cast would
    // turn 256 into 0.
    Packed& bs(int value) { bits.bits("01").byte(static_cast<uint8_t>(value)); return *this; }
    Packed& bl(int value) { bits.bits("00").rl(static_cast<uint32_t>(value)); return *this; }
    Packed& bd(double value) { bits.bits("00").rd(value); return *this; }
    Packed& zero() { bits.bits("10"); return *this; } // BS, BL or BD 0
    // Raw doubles without the two-bit code, unlike bd().
    Packed& point(double x, double y) { bits.rd(x).rd(y); return *this; }
    // The length goes first as a BS and the characters follow without a terminator: "SOLID" is 5,
    // then five bytes. Through bs(), the length is bound to 255 at most.
    Packed& text(const std::string& value)
    {
        bs(static_cast<int>(value.size()));
        for (char c : value)
            bits.byte(static_cast<uint8_t>(c));
        return *this;
    }
};

// One description feeds both the packed bits and the DXF text, so the two readers are compared on
// the same edge. A rational edge needs one weight per control point, as both writers index weights
// by control point. The tangents are written only when there are fit points.
struct Edge {
    int degree = 0;
    bool rational = false;
    std::vector<double> knots;
    std::vector<DwgPoint2> controls;
    std::vector<double> weights;
    std::vector<DwgPoint2> fits;
    DwgPoint2 startTangent, endTangent;
};

// A solid HATCH with one edge path: the spline edge, then a line from its
// end back to its start.
Packed hatchBits(DwgVersion version, const Edge& edge, DwgPoint2 from, DwgPoint2 to)
{
    // The stream carries no field tags: a field added, dropped or moved here shifts each one after
    // it. The order must therefore be exactly the one the decoder reads for the given version.
    Packed p;
    if (version == DwgVersion::R2004 || version == DwgVersion::R2010) {
        // No gradient: flag, reserved, angle, shift, single, tint, no colours, no name.
        p.zero().zero().zero().zero().zero().zero().zero().zero();
    }
    p.zero();                              // elevation
    // The two zeros are x and y; the bare code 01 is a BD of 1.0 for z, with no further bytes.
    p.zero().zero().bits.bits("01");       // extrusion (0, 0, 1)
    p.text("SOLID").bit(true).bit(false);  // name, solid, not associative
    p.bl(1);                               // one path
    p.bl(1).bl(2);                         // external, two edges
    p.bits.byte(4);
    // Degree, rational, periodic, then the knot and control point counts. Both counts stand before
    // the arrays, since the reader has nothing else to tell where the arrays end.
    p.bl(edge.degree).bit(edge.rational).bit(false).bl(static_cast<int>(edge.knots.size()))
        .bl(static_cast<int>(edge.controls.size()));
    for (double k : edge.knots)
        p.bd(k);
    // A weight follows its own control point instead of standing in an array of its own.
    for (std::size_t i = 0; i < edge.controls.size(); ++i) {
        p.point(edge.controls[i].x, edge.controls[i].y);
        if (edge.rational)
            p.bd(edge.weights[i]);
    }
    // From R2010 on the fit point count is there even when it is zero, but the tangents follow
    // only a count above zero. The row without fit points thus writes a 0 and goes straight on to
    // the closing line.
    if (version == DwgVersion::R2010) {
        p.bl(static_cast<int>(edge.fits.size()));
        for (const DwgPoint2& f : edge.fits)
            p.point(f.x, f.y);
        if (!edge.fits.empty())
            p.point(edge.startTangent.x, edge.startTangent.y).point(edge.endTangent.x, edge.endTangent.y);
    }
    p.bits.byte(1);
    p.point(from.x, from.y).point(to.x, to.y);
    p.zero();                          // no boundary objects
    p.zero().bs(1);                    // style normal, predefined
    // The solid bit set above means that no pattern angle, scale or definition lines come between
    // the pattern type and this seed count.
    p.zero();                          // no seed points
    return p;
}

bool decode(const Packed& packed, DwgVersion version, DwgHatch& hatch)
{
    // The handle stream stays empty because the packed hatch counts no boundary objects, so it has
    // no handles to resolve.
    DwgObjectStreams streams;
    streams.version = version;
    streams.data = packed.bits.reader(version);
    Bits none;
    streams.handles = none.reader(version);
    DwgEntityCommon common;
    return decodeDwgHatch(streams, common, hatch);
}

std::string number(double value)
{
    // 17 significant digits bring a double back exactly, which lets the test compare most values
    // with EXPECT_EQ. Whole numbers come out without a decimal point, 10 as "10"; SavedAsRead
    // relies on that.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// The same edge as a DXF HATCH record gives it.
std::string hatchText(const Edge& edge, DwgPoint2 from, DwgPoint2 to)
{
    DxfPairText t;
    t.pairs({{0, "HATCH"}, {8, "0"}, {2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}, {92, "1"}, {93, "2"}});
    t(72, "4")(94, std::to_string(edge.degree))(73, edge.rational ? "1" : "0")(74, "0");
    t(95, std::to_string(edge.knots.size()))(96, std::to_string(edge.controls.size()));
    for (double k : edge.knots)
        t(40, number(k));
    for (std::size_t i = 0; i < edge.controls.size(); ++i) {
        t(10, number(edge.controls[i].x))(20, number(edge.controls[i].y));
        if (edge.rational)
            t(42, number(edge.weights[i]));
    }
    // Without fit points the whole group is left out, count included, while the R2010 bits hold a
    // zero count. Both must lead to the same edge.
    if (!edge.fits.empty()) {
        t(97, std::to_string(edge.fits.size()));
        for (const DwgPoint2& f : edge.fits)
            t(11, number(f.x))(21, number(f.y));
        t(12, number(edge.startTangent.x))(22, number(edge.startTangent.y));
        t(13, number(edge.endTangent.x))(23, number(edge.endTangent.y));
    }
    t(72, "1")(10, number(from.x))(20, number(from.y))(11, number(to.x))(21, number(to.y));
    // This 97 counts the boundary objects of the path. The 97 inside the spline edge above counts
    // fit points, so only its place tells the two apart.
    t.pairs({{97, "0"}, {75, "0"}, {76, "1"}, {98, "0"}});
    return t.str();
}

struct Row {
    const char* name;
    DwgVersion version;
    Edge edge;
    DwgPoint2 from, to; // the closing line
    DwgPoint2 through;  // a point the drawn curve passes
};

const std::vector<Row>& rows()
{
    // The points to pass are the curves at their middle. The arch at t = 0.5 has y = 0.5 * 0.25 *
    // 10 / (0.25 + 0.125 + 0.25) = 2, where equal weights would give 5. The cubic has y = 3/8 * 6
    // + 3/8 * 6 = 4.5. For the row of fit points alone it is the middle fit point.
    static const std::vector<Row> list = {
        {"R2004 rational arch", DwgVersion::R2004,
         {2, true, {0, 0, 0, 1, 1, 1}, {{0, 0}, {5, 10}, {10, 0}}, {1, 0.25, 1}, {}, {}, {}},
         {10, 0}, {0, 0}, {5, 2}},
        {"R2010 by fit points and tangents alone", DwgVersion::R2010,
         {3, false, {}, {}, {}, {{0, 0}, {5, 5}, {10, 0}}, {1, 1}, {1, -1}},
         {10, 0}, {0, 0}, {5, 5}},
        {"R2010 control points with fit points", DwgVersion::R2010,
         {3, false, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {2, 6}, {8, 6}, {10, 0}}, {}, {{0, 0}, {10, 0}}, {2, 6},
          {2, -6}},
         {10, 0}, {0, 0}, {5, 4.5}},
        {"R2010 without fit points", DwgVersion::R2010,
         {3, false, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {2, 6}, {8, 6}, {10, 0}}, {}, {}, {}, {}},
         {10, 0}, {0, 0}, {5, 4.5}},
    };
    return list;
}

// The result refers into the hatch, which must outlive it. A hatch without loops or without a
// spline edge ends in an exception, which fails the test.
const mmSpline& splineOf(const mmHatch& hatch)
{
    const HatchLoop& loop = hatch.loops.at(0);
    for (const auto& edge : *loop.edges)
        if (edge->typeCode == EntityTypeSpline)
            return static_cast<const mmSpline&>(*edge);
    throw std::runtime_error("no spline edge");
}

TEST(DwgHatchSplineEdges, DecodedAndBuiltAsTheDxfReaderBuildsThem)
{
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        DwgHatch hatch;
        ASSERT_TRUE(decode(hatchBits(row.version, row.edge, row.from, row.to), row.version, hatch));
        ASSERT_EQ(hatch.paths.size(), 1u);
        ASSERT_EQ(hatch.paths[0].edges.size(), 2u);
        const DwgHatchEdge& spline = hatch.paths[0].edges[0];
        EXPECT_EQ(spline.rational, row.edge.rational);
        EXPECT_EQ(spline.weights, row.edge.weights);
        EXPECT_EQ(spline.fitPoints.size(), row.edge.fits.size());
        // The line after it is read whole: nothing of the spline was left over.
        EXPECT_EQ(hatch.paths[0].edges[1].type, 1);
        EXPECT_EQ(hatch.paths[0].edges[1].end.x, row.to.x);

        // Both builds get the same attributes, so a difference between the two hatches can come
        // only from the edge data.
        mmObject attributes;
        const std::unique_ptr<mmHatch> fromDwg = buildDwgHatch(hatch, attributes);
        ReadOne one(hatchText(row.edge, row.from, row.to));
        ASSERT_TRUE(one.read);
        const std::unique_ptr<mmHatch> fromDxf = buildHatchFromDxf(one.geometry.hatch, attributes);
        ASSERT_TRUE(fromDwg && fromDxf);

        const mmSpline& a = splineOf(*fromDwg);
        const mmSpline& b = splineOf(*fromDxf);
        EXPECT_EQ(a.order, b.order);
        EXPECT_EQ(a.controlPoints, b.controlPoints);
        EXPECT_EQ(a.knots, b.knots);
        EXPECT_EQ(a.weights, b.weights);
        EXPECT_EQ(a.fileFlags, b.fileFlags);
        EXPECT_EQ(a.hasFitPoints, b.hasFitPoints);
        EXPECT_EQ(a.startTangent.x, b.startTangent.x);
        EXPECT_EQ(a.startTangent.y, b.startTangent.y);
        EXPECT_EQ(a.endTangent.x, b.endTangent.x);
        EXPECT_EQ(a.endTangent.y, b.endTangent.y);
        // The loop below indexes both point lists by the count of the first, so unequal counts
        // have to stop the test here.
        ASSERT_EQ(a.vertices.count, b.vertices.count);
        for (int i = 0; i < a.vertices.count; ++i) {
            EXPECT_EQ(a.vertices.points[static_cast<std::size_t>(i)].x, b.vertices.points[static_cast<std::size_t>(i)].x);
            EXPECT_EQ(a.vertices.points[static_cast<std::size_t>(i)].y, b.vertices.points[static_cast<std::size_t>(i)].y);
        }
        EXPECT_EQ(fromDwg->loops[0].fittedSplines.size(), fromDxf->loops[0].fittedSplines.size());
        EXPECT_TRUE(fromDwg->loops[0].keptSplines.empty());

        // Drawn as its curve (kept relative to the hatch's origin): the same
        // points, through the point the row names.
        for (int i = 0; i < mmSpline::TessellationPoints; ++i)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(a.curvePoints[i][k], b.curvePoints[i][k]) << i;
        const mmPoint o = fromDwg->origin();
        // The curve is sampled, and no sample has to fall on the named point itself; the nearest
        // one must come within 0.1. Adding the origin turns the samples back into drawing
        // coordinates.
        double nearest = 1e9;
        for (const auto& p : a.curvePoints)
            nearest = std::min(nearest, std::hypot(p[0] + o.x - row.through.x, p[1] + o.y - row.through.y));
        EXPECT_LT(nearest, 0.1);
        EXPECT_NEAR(fromDwg->extent.maxY, fromDxf->extent.maxY, 1e-9);
    }
}

// The fit points, tangents and weights of what a save writes, as ezdxf
// reads them: "degree rational weights | fit points | start | end".
const char* const kEdges = R"PY(
import sys, ezdxf
for h in ezdxf.readfile(sys.argv[1]).modelspace().query('HATCH'):
    for path in h.paths:
        for e in path.edges:
            if type(e).__name__ == "SplineEdge":
                print(e.degree, int(e.rational), [round(w, 9) for w in e.weights], '|',
                      [(round(p[0], 9), round(p[1], 9)) for p in e.fit_points], '|',
                      tuple(round(v, 9) for v in e.start_tangent or ()), '|',
                      tuple(round(v, 9) for v in e.end_tangent or ()))
)PY";

TEST(DwgHatchSplineEdges, SavedAsRead)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    // The hatches of all rows go into one drawing and one save. The lists are compared in order,
    // so the expected lines are gathered in the order the hatches are added.
    DrawingData drawing;
    std::vector<std::string> expected;
    for (const Row& row : rows()) {
        DwgHatch hatch;
        ASSERT_TRUE(decode(hatchBits(row.version, row.edge, row.from, row.to), row.version, hatch)) << row.name;
        mmObject attributes;
        attributes.layerId = 0;
        EntityHandle<mmHatch> built = buildDwgHatch(hatch, attributes);
        ASSERT_TRUE(built) << row.name;
        built->id = drawing.model.nextEntityId();
        ASSERT_TRUE(AddEntity(drawing.model, built));

        // The text has to match Python's own printing. The rational arch gives "2 1 [1.0, 0.25,
        // 1.0] | [] | () | ()".
        std::string line = std::to_string(row.edge.degree) + " " + (row.edge.rational ? "1" : "0") + " [";
        // Only the weights 1 and 0.25 are spelled here; a row with another weight needs its own
        // text.
        for (std::size_t i = 0; i < row.edge.weights.size(); ++i)
            line += (i ? ", " : "") + std::string(row.edge.weights[i] == 1 ? "1.0" : "0.25");
        line += "] | [";
        // Appending ".0" gives Python's form of a float for whole coordinates only: 5 becomes
        // "5.0", but 2.5 would become "2.5.0".
        for (std::size_t i = 0; i < row.edge.fits.size(); ++i)
            line += (i ? ", (" : "(") + number(row.edge.fits[i].x) + ".0, " + number(row.edge.fits[i].y) + ".0)";
        line += "] | ";
        // An edge without fit points has no tangents in the save, and the script prints an empty
        // tuple for them.
        const auto tangent = [&](const DwgPoint2& t) {
            return row.edge.fits.empty() ? std::string("()") : "(" + number(t.x) + ".0, " + number(t.y) + ".0)";
        };
        line += tangent(row.edge.startTangent) + " | " + tangent(row.edge.endTangent);
        expected.push_back(line);
    }
    const std::string saved = env.file("hatches.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    std::ofstream(env.file("edges.py")) << kEdges;
    EXPECT_EQ(runPythonLines("'" + env.file("edges.py") + "' '" + saved + "'"), expected);
}

} // namespace
