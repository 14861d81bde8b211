/*
 * Checks splitArea, which cuts a polyline's area into equal parts with parallel lines, and
 * AreaSplitPointList on its own. The split tests draw an outline through the fixture, run the
 * split and read the outcome: the ids of the cut lines, looked up in the space, or a message when
 * the split is refused. Angles are written in degrees and turned into radians for the call.
 */
#include "geometry_edit_fixture.h"

#include "area_split.h"

#include <cmath>

namespace {

constexpr double Degree = M_PI / 180.0;

class AreaSplitTest : public GeometryEditTest {
protected:
    // Both outlines close by repeating the first vertex, without the closed flag; their areas are
    // 100 and 50.
    const std::vector<mmPoint> square = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0),
                                         mmPoint(0, 0, 0)};
    const std::vector<mmPoint> triangle = {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(0, 10, 0), mmPoint(0, 0, 0)};

    // The cut lines added, rounded to three decimals.
    std::vector<std::vector<std::pair<double, double>>> cuts(const EditOutcome& outcome)
    {
        std::vector<std::vector<std::pair<double, double>>> out;
        for (int32_t id : outcome.createdIds) {
            const mmObject* e = FindEntity(space(), id);
            EXPECT_EQ(e->typeCode, EntityTypeLine);
            out.emplace_back();
            // Rounding makes exact comparison work: 5008 / 1000 is the same double as the literal
            // 5.008. The order of the two ends is compared as well.
            for (int i = 0; i < e->vertices.count; ++i)
                out.back().emplace_back(std::round(e->vertices[i].x * 1000) / 1000,
                                        std::round(e->vertices[i].y * 1000) / 1000);
        }
        return out;
    }
};

struct SplitCase {
    const char* name;
    bool isTriangle;
    int parts;
    double degrees;
    std::vector<std::vector<std::pair<double, double>>> lines;
};

// Cuts land slightly past the exact place: half of the square is at 5 and the row expects 5.008;
// the horizontal 4.992 is the same distance measured down from the top edge. The triangle's exact
// half is at 10 - sqrt(50), about 2.929; the cut at 2.940 meets the slanted side at 10 - 2.940 =
// 7.060. The rows for 120 and 300 degrees differ, so an angle cannot simply be reduced by 180.
TEST_F(AreaSplitTest, CasesTable)
{
    const std::vector<SplitCase> cases = {
        {"square, 2 parts, 90 degrees", false, 2, 90, {{{5.008, 0}, {5.008, 10}}}},
        {"square, 3 parts, 90 degrees", false, 3, 90, {{{3.341, 0}, {3.341, 10}}, {{6.675, 0}, {6.675, 10}}}},
        {"square, 2 parts, 0 degrees", false, 2, 0, {{{10, 4.992}, {0, 4.992}}}},
        {"square, 2 parts, 180 degrees folds to 0", false, 2, 180, {{{10, 4.992}, {0, 4.992}}}},
        {"square, 2 parts, 270 degrees folds to 90", false, 2, 270, {{{5.008, 0}, {5.008, 10}}}},
        {"square, 2 parts, 120 degrees is vertical", false, 2, 120, {{{5.008, 0}, {5.008, 10}}}},
        {"square, 2 parts, 300 degrees is horizontal", false, 2, 300, {{{10, 4.992}, {0, 4.992}}}},
        {"square, 2 parts, -30 degrees is horizontal", false, 2, -30, {{{10, 4.992}, {0, 4.992}}}},
        {"triangle, 2 parts, 90 degrees", true, 2, 90, {{{2.940, 0}, {2.940, 7.060}}}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(c.isTriangle ? triangle : square);
        const auto before = xy(p);
        EditOutcome outcome;
        EXPECT_TRUE(splitArea(view, p, c.degrees * Degree, c.parts, 0.01, &outcome));
        EXPECT_EQ(cuts(outcome), c.lines);
        EXPECT_EQ(xy(p), before);
    }
}

TEST_F(AreaSplitTest, CutLinesTakeThePolylineLookOnTheCurrentLayerWithTheSpaceIds)
{
    mmPolyline& p = polyline(square);
    p.color = 0x123456;
    p.colorSetting = 5;
    p.lineType = 7;
    p.lineTypeSetting = 7;
    p.lineWeight = 3;
    p.lineWeightSetting = 3;
    p.layerId = 0;
    // Differs from the polyline's layer 0, so the check below can tell which of the two the cut
    // took.
    drawing.currentLayer = 4;
    space().nextId = 40;
    // Clears what drawing the polyline may have logged, so that the cut's own event is the only
    // one expected.
    sink.events.clear();
    EditOutcome outcome;
    splitArea(view, p, 90 * Degree, 2, 0.01, &outcome);
    ASSERT_EQ(outcome.createdIds, (std::vector<int32_t>{40}));
    const mmObject& cut = *FindEntity(space(), 40);
    EXPECT_EQ(cut.color, 0x123456);
    EXPECT_EQ(cut.colorSetting, 5);
    EXPECT_EQ(cut.lineType, 7);
    EXPECT_EQ(cut.lineTypeSetting, 7);
    EXPECT_EQ(cut.lineWeight, 3);
    EXPECT_EQ(cut.layerId, 4);
    EXPECT_FALSE(cut.selected);
    EXPECT_EQ(space().nextId, 41);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"+40"}));
}

// Must give the same cut as the five-vertex square; here the side from (0, 10) back to (0, 0)
// exists only through the flag.
TEST_F(AreaSplitTest, FlagClosedPolylineSweepsItsClosingSegmentToo)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 10, 0), mmPoint(0, 10, 0)}, true);
    EditOutcome outcome;
    splitArea(view, p, 90 * Degree, 2, 0.01, &outcome);
    EXPECT_EQ(cuts(outcome), (std::vector<std::vector<std::pair<double, double>>>{{{5.008, 0}, {5.008, 10}}}));
}

struct RefusalCase {
    const char* name;
    int parts;
    double tolerance;
    bool bulged;
    const wchar_t* message;
};

TEST_F(AreaSplitTest, InputsThatCannotEndAreRefusedBeforeAnySweep)
{
    // A tolerance that is not a number fails every ordered comparison, so testing for tolerance <=
    // 0 alone would let it pass; its row guards that case.
    const std::vector<RefusalCase> cases = {
        {"no parts", 0, 0.01, false, AreaSplitPartsError},
        {"negative parts", -2, 0.01, false, AreaSplitPartsError},
        {"tolerance 0", 2, 0.0, false, AreaSplitToleranceError},
        {"negative tolerance", 2, -1.0, false, AreaSplitToleranceError},
        {"tolerance not a number", 2, std::nan(""), false, AreaSplitToleranceError},
        {"area 0", 2, 0.01, true, AreaSplitAreaError},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        drawing.reset();
        mmPolyline& p = polyline(square, false, c.bulged ? std::vector<double>{0.5, 0, 0, 0, 0} : std::vector<double>{});
        EditOutcome outcome;
        EXPECT_FALSE(splitArea(view, p, 90 * Degree, c.parts, c.tolerance, &outcome));
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_TRUE(outcome.createdIds.empty());
    }
}

TEST_F(AreaSplitTest, PointListDropsARepeatedVertexAndKeepsCrossings)
{
    AreaSplitPointList list;
    list.add({mmPoint(0, 0, 0), 3, 0.5});
    list.add({mmPoint(1, 1, 0), 4, 0.0});
    list.add({mmPoint(1, 1, 0), 4, 0.0});
    list.add({mmPoint(2, 2, 0), 1, 0.25});
    // Four points went in and two remain: both copies of the repeated vertex are gone, not just
    // the second. The two left have a nonzero third value and count as crossings.
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(list.crossingCount(), 2);
    EXPECT_EQ(list.vertexCount(), 0);
    list.sort();
    EXPECT_EQ(list[0].code, 1);
    EXPECT_EQ(list[1].code, 3);

    // Among three crossings a vertex counts only ahead of the first crossing
    // with something before it.
    AreaSplitPointList strip;
    // All six share one position and all six stay, so position alone does not make a repeat.
    // Sorted by code, the vertices are 0, 2 and 6 and the crossings 3, 5 and 7. Vertex 2 stands
    // just ahead of crossing 3 and counts; 0 has nothing before it, and 6 comes after the first
    // crossing.
    strip.add({mmPoint(0, 0, 0), 0, 0.0});
    strip.add({mmPoint(0, 0, 0), 2, 0.0});
    strip.add({mmPoint(0, 0, 0), 3, 0.1});
    strip.add({mmPoint(0, 0, 0), 5, 0.1});
    strip.add({mmPoint(0, 0, 0), 6, 0.0});
    strip.add({mmPoint(0, 0, 0), 7, 0.1});
    strip.sort();
    std::vector<bool> corners;
    for (int i = 0; i < strip.size(); ++i) {
        AreaSplitPoint out;
        corners.push_back(strip.isSplitPoint(i, out));
    }
    EXPECT_EQ(corners, (std::vector<bool>{false, true, true, true, false, true}));
}

} // namespace
