/*
 * Puts HATCH records together from group code pairs and checks them at two stages: the
 * DxfHatchData that the record reader fills, and the mmHatch that buildHatchFromDxf makes of it.
 * Header, paths and pattern must come in that order, because a group code changes its meaning with
 * its place: 10 is a vertex, a line's start, a centre, a control point or a seed point. Some tests
 * stop at the first stage, as they are about counts, cut records and long names rather than about
 * the entity.
 */
#include "dxf_hatch_records.h"

#include "arc.h"
#include "dxf_entity_records.h"
#include "dxf_record_fixtures.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A HATCH record: header, the paths as given, then the pattern data.
std::string hatch(const std::string& header, const std::string& paths, const std::string& pattern)
{
    return DxfPairText().pairs({{0, "HATCH"}, {8, "H"}, {62, "5"}}).str() + header + paths + pattern;
}

// A square from (0, 0) to (10, 10) as a polyline path; the 92 value of 7 contains the 2 that marks
// one. The 42 belongs to the vertex before it, the third. The bulge flag in 72 is 0, yet the first
// test expects the bulge to be kept.
std::string squarePath(const char* closed = "1")
{
    return DxfPairText()
        .pairs({{92, "7"}, {72, "0"}, {73, closed}, {93, "4"}, {10, "0"}, {20, "0"}, {10, "10"}, {20, "0"},
                {10, "10"}, {20, "10"}, {42, "0.5"}, {10, "0"}, {20, "10"}, {97, "0"}})
        .str();
}

// One edge of type 1, to be put after the 92 and 93 pairs of an edge path; the caller has to count
// it in 93.
std::string lineEdge(const char* x0, const char* y0, const char* x1, const char* y1)
{
    return DxfPairText()(72, "1")(10, x0)(20, y0)(11, x1)(21, y1).str();
}

// The attribute template of a record on layer 3 in colour 1.
struct Attributes : mmObject {
    // These values differ from those in the record text (layer H, colour 5), so a test can tell
    // whether a built entity took its attributes from this template.
    Attributes()
    {
        layerId = 3;
        color = 0xFF;
        colorSetting = 1;
        shown = true;
        id = 42;
    }
};


TEST(DxfHatchRecords, SolidHatchWithOnePolylinePath)
{
    const std::string text = hatch(DxfPairText().pairs({{2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"}}).str(),
                                   squarePath(), DxfPairText().pairs({{75, "1"}, {76, "1"}, {98, "0"}}).str());
    ReadOne one(text);
    ASSERT_TRUE(one.read);
    const DxfHatchData& d = one.geometry.hatch;
    EXPECT_EQ(one.record.kind, DxfKindHatch);
    EXPECT_EQ(one.record.layerName, L"H");
    EXPECT_EQ(one.record.color, 5);
    EXPECT_TRUE(d.solidFill);
    EXPECT_EQ(d.patternName, L"SOLID");
    EXPECT_EQ(d.style, 1);
    ASSERT_EQ(d.paths.size(), 1u);
    EXPECT_TRUE(d.paths[0].polyline);
    EXPECT_TRUE(d.paths[0].closed);
    ASSERT_EQ(d.paths[0].vertices.size(), 4u);
    EXPECT_EQ(d.paths[0].vertices[2].bulge, 0.5);

    std::unique_ptr<mmHatch> h = buildHatchFromDxf(d, Attributes());
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->solid);
    EXPECT_EQ(h->layerId, 3);
    EXPECT_EQ(h->colorSetting, 1);
    ASSERT_EQ(h->loops.size(), 1u);
    // Must hold before the polyline pointer is followed, since a loop has either a polyline or a
    // list of edges.
    ASSERT_TRUE(h->loops[0].isPolyline);
    const mmPolyline& p = *h->loops[0].polyline;
    EXPECT_TRUE(p.closed);
    EXPECT_EQ(p.vertices.count, 4);
    EXPECT_EQ(p.bulges[2], 0.5);
    EXPECT_TRUE(h->pattern.lines.empty());
    // Recentred: the origin is the middle of the boundary, the boundary relative to it.
    EXPECT_EQ(h->origin().x, 5.0);
    // 0 - 5 = -5. The bulge is on the top edge and swells upwards, not past x = 0 or x = 10, so
    // the middle in x is 5 whether or not the bulge is counted.
    EXPECT_EQ(p.vertices[0].x, -5.0);
}

TEST(DxfHatchRecords, ClockwiseArcEdgeRunsCounterClockwiseOverTheMirroredAngles)
{
    const std::string paths =
        DxfPairText()
            .pairs({{92, "1"}, {93, "1"}, {72, "2"}, {10, "0"}, {20, "0"}, {40, "5"}, {50, "0"}, {51, "90"}, {73, "0"}})
            .str();
    ReadOne one(hatch(DxfPairText().pairs({{70, "1"}, {91, "1"}}).str(), paths, DxfPairText()(75, "0").str()));
    std::unique_ptr<mmHatch> h = buildHatchFromDxf(one.geometry.hatch, Attributes());
    ASSERT_TRUE(h);
    const auto& arc = static_cast<const mmArc&>(*h->loops.at(0).edges->at(0));
    ASSERT_EQ(arc.typeCode, EntityTypeArc);
    // With 73 at 0 the angles are measured clockwise, so each is taken from 360 and the two change
    // places: the start is 360 - 90 = 270 and the end 360 - 0 = 360. The end stays 360 instead of
    // wrapping to 0, which keeps it above the start.
    EXPECT_EQ(arc.startAngle, 270.0);
    EXPECT_EQ(arc.endAngle, 360.0);
    EXPECT_FALSE(arc.direction);
}

TEST(DxfHatchRecords, EdgePathOfEveryEdgeType)
{
    // The 93 pair counts five edges, the last of the unknown type 9. The spline has 4 control
    // points and degree 3, so 4 + 3 + 1 = 8 knots. Group 97 comes twice with two meanings: inside
    // the spline it announces two fit points, given by 11 and 21, and at the end of the path it
    // counts the boundary's source objects.
    const std::string paths =
        DxfPairText().pairs({{92, "1"}, {93, "5"}}).str() + lineEdge("0", "0", "10", "0") +
        DxfPairText()
            .pairs({{72, "2"}, {10, "10"}, {20, "5"}, {40, "5"}, {50, "0"}, {51, "90"}, {73, "0"}})
            .pairs({{72, "3"}, {10, "5"}, {20, "10"}, {11, "3"}, {21, "4"}, {40, "0.5"}, {50, "0"}, {51, "180"},
                    {73, "1"}})
            .pairs({{72, "4"}, {94, "3"}, {73, "0"}, {74, "0"}, {95, "8"}, {96, "4"}, {40, "0"}, {40, "0"},
                    {40, "0"}, {40, "0"}, {40, "4"}, {40, "4"}, {40, "4"}, {40, "4"}, {10, "0"}, {20, "10"},
                    {10, "0"}, {20, "7"}, {10, "1"}, {20, "3"}, {10, "0"}, {20, "0"}, {97, "2"}, {11, "0"},
                    {21, "10"}, {11, "0"}, {21, "0"}})
            .pairs({{72, "9"}, {97, "0"}})
            .str();
    ReadOne one(hatch(DxfPairText().pairs({{2, "ANSI31"}, {70, "0"}, {91, "1"}}).str(), paths,
                      DxfPairText()(75, "0").str()));
    ASSERT_TRUE(one.read);
    const DxfHatchPath& path = one.geometry.hatch.paths.at(0);
    EXPECT_FALSE(path.polyline);
    ASSERT_EQ(path.edges.size(), 5u);
    EXPECT_EQ(path.edges[0].endX, 10.0);
    EXPECT_EQ(path.edges[1].radius, 5.0);
    EXPECT_FALSE(path.edges[1].counterClockwise);
    // The major axis is given as the vector (3, 4), of length 5; the ratio 0.5 then makes the
    // minor radius 2.5.
    EXPECT_EQ(path.edges[2].radius, 5.0);
    EXPECT_EQ(path.edges[2].minorRadius, 2.5);
    EXPECT_TRUE(path.edges[2].counterClockwise);
    const DxfHatchEdge& spline = path.edges[3];
    EXPECT_EQ(spline.degree, 3);
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 0, 4, 4, 4, 4}));
    // Points are stored flat as x, y, z triples. The record has no z for them, so each third value
    // is 0.
    EXPECT_EQ(spline.controlPoints, (std::vector<double>{0, 10, 0, 0, 7, 0, 1, 3, 0, 0, 0, 0}));
    EXPECT_EQ(spline.fitPoints, (std::vector<double>{0, 10, 0, 0, 0, 0}));
    // The reader keeps an edge of a type it doesn't know, so the count of edges still agrees with
    // 93; it is the builder that leaves it out.
    EXPECT_EQ(path.edges[4].type, 9);

    std::unique_ptr<mmHatch> h = buildHatchFromDxf(one.geometry.hatch, Attributes());
    ASSERT_TRUE(h);
    ASSERT_EQ(h->loops.size(), 1u);
    ASSERT_FALSE(h->loops[0].isPolyline);
    const HatchLoop::EdgeList& edges = *h->loops[0].edges;
    ASSERT_EQ(edges.size(), 4u); // the unknown type builds nothing
    // The edges are counted by type instead of being looked up by index, so the test doesn't
    // depend on the order in which the builder leaves them.
    int lines = 0, arcs = 0, ellipses = 0, splines = 0;
    for (const auto& e : edges) {
        // Boundary entities keep their own attributes.
        EXPECT_NE(e->layerId, 3);
        switch (e->typeCode) {
        case EntityTypeLine: ++lines; break;
        case EntityTypeArc: {
            ++arcs;
            const auto& arc = static_cast<const mmArc&>(*e);
            EXPECT_EQ(arc.radius, 5.0);
            EXPECT_EQ(arc.lineWeight, 1);
            break;
        }
        case EntityTypeEllipse: {
            ++ellipses;
            const auto& ellipse = static_cast<const mmEllipse&>(*e);
            EXPECT_EQ(ellipse.majorRadius, 5.0);
            EXPECT_EQ(ellipse.minorRadius, 2.5);
            EXPECT_EQ(ellipse.endAngle, 180.0);
            break;
        }
        case EntityTypeSpline: {
            ++splines;
            const auto& s = static_cast<const mmSpline&>(*e);
            EXPECT_TRUE(s.blockRelative);
            // The order is the degree plus one, 3 + 1.
            EXPECT_EQ(s.order, 4);
            EXPECT_EQ(s.vertices.count, 2); // its fit points
            EXPECT_EQ(s.controlPointCount(), 4);
            break;
        }
        default: ADD_FAILURE() << e->typeCode;
        }
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(ellipses, 1);
    EXPECT_EQ(splines, 1);
}

TEST(DxfHatchRecords, PatternLinesStyleAndType)
{
    // Style 5 and pattern type 7 lie outside the range 0 to 2 that DXF defines for both; the built
    // hatch is expected to have style 0 and type 1 instead. Group 78 declares two lines and 79 the
    // dashes of each, none and two. The 10 and 20 after 98 are a seed point and must not be taken
    // for part of a path.
    const std::string pattern = DxfPairText()
                                    .pairs({{75, "5"}, {76, "7"}, {52, "45"}, {41, "2"}, {77, "1"}, {78, "2"}})
                                    .pairs({{53, "45"}, {43, "1"}, {44, "2"}, {45, "-1.5"}, {46, "1.5"}, {79, "0"}})
                                    .pairs({{53, "135"}, {43, "0"}, {44, "0"}, {45, "0"}, {46, "3"}, {79, "2"},
                                            {49, "2"}, {49, "-1"}})
                                    .pairs({{47, "0.5"}, {98, "1"}, {10, "0"}, {20, "0"}})
                                    .str();
    ReadOne one(hatch(DxfPairText().pairs({{2, "USER"}, {70, "0"}, {91, "1"}}).str(), squarePath(), pattern));
    const DxfHatchData& d = one.geometry.hatch;
    EXPECT_EQ(d.patternAngle, 45.0);
    EXPECT_EQ(d.patternScale, 2.0);
    EXPECT_TRUE(d.patternDouble);
    ASSERT_EQ(d.patternLines.size(), 2u);
    EXPECT_EQ(d.patternLines[0].offsetX, -1.5);
    EXPECT_TRUE(d.patternLines[0].dashes.empty());
    EXPECT_EQ(d.patternLines[1].angle, 135.0);
    EXPECT_EQ(d.patternLines[1].dashes, (std::vector<double>{2.0, -1.0}));

    std::unique_ptr<mmHatch> h = buildHatchFromDxf(d, Attributes());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->style, 0);
    EXPECT_EQ(h->pattern.patternType, 1);
    EXPECT_EQ(h->pattern.name, L"USER");
    EXPECT_EQ(h->pattern.angle, 45.0);
    EXPECT_EQ(h->pattern.scale, 2.0);
    ASSERT_EQ(h->pattern.lines.size(), 2u);
    // Used as the file gives them: not turned or scaled again.
    EXPECT_EQ(h->pattern.lines[0].angle, 45.0);
    // The pattern's scale of 2 is already in the line's numbers. Applied once more it would make
    // this 4, and the offset of 3 below would become 6.
    EXPECT_EQ(h->pattern.lines[0].origin.y, 2.0);
    EXPECT_EQ(h->pattern.lines[1].offsetY, 3.0);
    EXPECT_EQ(h->pattern.lines[1].dashes, (std::vector<double>{2.0, -1.0}));
}

TEST(DxfHatchRecords, DeclaredCountsLimitWhatIsStored)
{
    // Two paths where one is declared; two pattern lines where one is declared.
    const std::string text =
        hatch(DxfPairText().pairs({{2, "P"}, {70, "0"}, {91, "1"}}).str(), squarePath() + squarePath("0"),
              DxfPairText()
                  .pairs({{75, "0"}, {76, "1"}, {78, "1"}, {53, "0"}, {46, "1"}, {79, "1"}, {49, "1"}, {49, "2"}})
                  .pairs({{53, "90"}, {46, "7"}})
                  .str());
    // The first pattern line declares one dash in 79 but has two 49 pairs, so the 2 is dropped.
    // The second 53 begins a line beyond the count in 78, and its 46 of 7 must not overwrite the
    // offset of 1 already stored for the first.
    ReadOne one(text);
    const DxfHatchData& d = one.geometry.hatch;
    EXPECT_EQ(d.paths.size(), 1u);
    ASSERT_EQ(d.patternLines.size(), 1u);
    EXPECT_EQ(d.patternLines[0].offsetY, 1.0); // the surplus line changes nothing
    EXPECT_EQ(d.patternLines[0].dashes, (std::vector<double>{1.0}));

    // Without group 91 no path is kept.
    ReadOne none(hatch(DxfPairText().pairs({{2, "P"}, {70, "0"}}).str(), squarePath(), DxfPairText()(75, "0").str()));
    EXPECT_TRUE(none.geometry.hatch.paths.empty());

    // Huge or negative counts size nothing, and the record is dropped as damaged.
    const std::string huge =
        hatch(DxfPairText().pairs({{70, "1"}, {91, "2000000000"}}).str(),
              DxfPairText().pairs({{92, "1"}, {93, "2000000000"}}).str() + lineEdge("0", "0", "1", "0") +
                  DxfPairText()
                      .pairs({{72, "4"}, {94, "3"}, {95, "-4"}, {96, "2000000000"}, {40, "0"}, {10, "1"}, {20, "2"}})
                      .pairs({{97, "0"}})
                      .str(),
              DxfPairText().pairs({{75, "0"}, {78, "-3"}, {53, "0"}}).str());
    ReadOne big(huge);
    // The read fails, but what was stored up to then is still in the geometry, and the checks
    // below look at that.
    EXPECT_FALSE(big.read);
    const DxfHatchData& b = big.geometry.hatch;
    ASSERT_EQ(b.paths.size(), 1u);
    // The capacity is checked as well as the size, because memory reserved for the declared two
    // billion would leave the size at 1.
    EXPECT_LT(b.paths.capacity(), 64u);
    ASSERT_EQ(b.paths[0].edges.size(), 2u);
    EXPECT_LT(b.paths[0].edges.capacity(), 64u);
    // The declared knot count is -4, so the 40 pair that follows is not stored. The control point
    // count is far too high, yet the one point present is kept, with z 0.
    EXPECT_TRUE(b.paths[0].edges[1].knots.empty());
    EXPECT_EQ(b.paths[0].edges[1].controlPoints, (std::vector<double>{1, 2, 0}));
    EXPECT_TRUE(b.patternLines.empty());
}

TEST(DxfHatchRecords, SplineEdgeAtTheEndOfAPathKeepsTheNextPath)
{
    // Only one 97 stands between the last control point and the 92 of the square. Whichever count
    // the reader takes it for, it must leave that 92 unread, or the second path would be lost. The
    // knots number 2 + 1 + 1 = 4 for two control points of degree 1.
    const std::string paths =
        DxfPairText()
            .pairs({{92, "1"}, {93, "1"}, {72, "4"}, {94, "1"}, {95, "4"}, {96, "2"}, {40, "0"}, {40, "0"},
                    {40, "2"}, {40, "2"}, {10, "0"}, {20, "0"}, {10, "5"}, {20, "0"}, {97, "0"}})
            .str() +
        squarePath();
    ReadOne one(hatch(DxfPairText().pairs({{70, "1"}, {91, "2"}}).str(), paths, DxfPairText()(75, "0").str()));
    const DxfHatchData& d = one.geometry.hatch;
    ASSERT_EQ(d.paths.size(), 2u);
    EXPECT_EQ(d.paths[0].edges.at(0).knots, (std::vector<double>{0, 0, 2, 2}));
    EXPECT_TRUE(d.paths[1].polyline);
    EXPECT_EQ(d.paths[1].vertices.size(), 4u);
}

TEST(DxfHatchRecords, RecordCutShortEndsAtTheGroupZero)
{
    // The path declares three edges but has one, and the next group is the 0 of a POINT. The
    // reader has to stop there without using that pair up, as it names the next record.
    const std::string text =
        hatch(DxfPairText().pairs({{70, "1"}, {91, "1"}}).str(),
              DxfPairText().pairs({{92, "1"}, {93, "3"}}).str() + lineEdge("0", "0", "1", "0"), "") +
        DxfPairText().pairs({{0, "POINT"}, {10, "4"}, {0, "ENDSEC"}}).str();
    // Both records are read from one handle, so the second read starts where the first stopped.
    // The same record and geometry are passed again, and must then describe the POINT.
    DxfHandle c = openEntityText(text);
    DxfEntityRecord record;
    DxfGeometry geometry;
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    ASSERT_EQ(geometry.hatch.paths.size(), 1u);
    EXPECT_EQ(geometry.hatch.paths[0].edges.size(), 1u);
    ASSERT_TRUE(readDxfEntityRecord(*c, record, geometry));
    EXPECT_EQ(record.kind, DxfKindPoint);
    EXPECT_EQ(geometry.point.x, 4.0);
}

TEST(DxfHatchRecords, LongPatternNameIsCut)
{
    // The name has to be longer than HatchPattern::maxNameLength for the test to show a cut; the
    // result is expected to fill that length exactly, not to be dropped.
    const std::string name(300, 'N');
    ReadOne one(hatch(DxfPairText()(2, name)(91, "0").str(), "", ""));
    EXPECT_EQ(one.geometry.hatch.patternName.size(), HatchPattern::maxNameLength);
}

} // namespace
