/*
 * Checks buildHatchBoundaries, which chains the selected entities end to end into the loops of a
 * hatch. The tests draw with the fixture's builders, select entities in drawing order and examine
 * the edges of each loop. Edges are copies, turned where the chain needs it, and those of lines
 * and circles keep the id of their entity. A parameterised set draws closed outlines and follows
 * their edges all the way round.
 */
#include "geometry_edit_fixture.h"

#include "boundary_chains.h"
#include "hatch.h"
#include "pooled_entity.h"
#include "text.h"

#include <cctype>
#include <functional>
#include <string>
#include <utility>

namespace {

class BoundaryChainsTest : public GeometryEditTest {
public:
    // For the drawing functions of a table's rows.
    using GeometryEditTest::arc;
    using GeometryEditTest::line;
    using GeometryEditTest::polyline;
    using GeometryEditTest::spline;

protected:
    void selectAll()
    {
        for (const auto& e : space().entities)
            space().selection.add(e->id);
    }

    static std::vector<std::vector<int32_t>> loopIds(const mmHatch& hatch)
    {
        std::vector<std::vector<int32_t>> out;
        for (const HatchLoop& loop : hatch.loops) {
            out.emplace_back();
            for (const auto& edge : *loop.edges)
                out.back().push_back(edge->id);
        }
        return out;
    }
};

TEST_F(BoundaryChainsTest, FourSeparateLinesMakeOneLoopWithTheReversedLineTurned)
{
    line(0, 0, 10, 0);
    line(10, 0, 10, 10);
    line(0, 10, 10, 10); // met at its end: comes reversed
    line(0, 10, 0, 0);
    selectAll();
    mmHatch hatch;
    ASSERT_TRUE(buildHatchBoundaries(view, hatch));
    ASSERT_EQ(loopIds(hatch), (std::vector<std::vector<int32_t>>{{0, 1, 2, 3}}));
    const auto& edges = *hatch.loops[0].edges;
    expectPoints(*edges[2], {{10, 10}, {0, 10}});
    // The drawing's line is untouched.
    expectPoints(*FindEntity(space(), 2), {{0, 10}, {10, 10}});
}

struct GapCase {
    double gap;
    std::size_t loops;
};

// An open chain is a loop as well, so the number of loops tells whether the lines joined: gaps of
// 0.0005 and 0.005 give one, 0.02 gives two. The limit lies between 0.005 and 0.02.
TEST_F(BoundaryChainsTest, NearbyEndsJoinWithinTheNearestEndLimit)
{
    for (const GapCase& c : {GapCase{0.0005, 1}, GapCase{0.005, 1}, GapCase{0.02, 2}}) {
        SCOPED_TRACE(c.gap);
        drawing.reset();
        line(0, 0, 10, 0);
        line(10 + c.gap, 0, 10, 10);
        selectAll();
        mmHatch hatch;
        ASSERT_TRUE(buildHatchBoundaries(view, hatch));
        EXPECT_EQ(hatch.loops.size(), c.loops);
    }
}

TEST_F(BoundaryChainsTest, CircleIsALoopOfOneFullArcAndEndsTheLoopBeforeIt)
{
    line(0, 0, 10, 0);
    mmCircle& c = circle(30, 30, 4);
    // Shares (10, 0) with the first line, yet makes a loop of its own because the circle stands
    // between them.
    line(10, 0, 10, 10);
    selectAll();
    mmHatch hatch;
    ASSERT_TRUE(buildHatchBoundaries(view, hatch));
    ASSERT_EQ(loopIds(hatch), (std::vector<std::vector<int32_t>>{{0}, {1}, {2}}));
    const auto& full = static_cast<const mmArc&>(*(*hatch.loops[1].edges)[0]);
    EXPECT_EQ(full.typeCode, EntityTypeArc);
    EXPECT_EQ(full.startAngle, 0.0);
    EXPECT_EQ(full.endAngle, 360.0);
    EXPECT_EQ(full.radius, 4.0);
    EXPECT_EQ(full.vertices[0].x, 30.0);
    EXPECT_EQ(full.id, c.id);
}

// Bulge 1 is a half circle: the chord of 5 gives centre (7.5, 0), radius 2.5 and lowest point
// (7.5, -2.5). The polyline is run backwards, from (10, 0) to (5, 0), and keeping the bulge's sign
// on that reversed chord would put the arc above it.
TEST_F(BoundaryChainsTest, PolylineAttachedByItsEndKeepsItsArcsBulgingTheSameSide)
{
    line(20, 0, 10, 0);
    // Reaches the chain point (10, 0) with its last vertex.
    polyline({mmPoint(0, 0, 0), mmPoint(5, 0, 0), mmPoint(10, 0, 0)}, false, {0.0, 1.0, 0.0});
    selectAll();
    mmHatch hatch;
    ASSERT_TRUE(buildHatchBoundaries(view, hatch));
    ASSERT_EQ(hatch.loops.size(), 1u);
    const auto& edges = *hatch.loops[0].edges;
    ASSERT_EQ(edges.size(), 3u);
    ASSERT_EQ(edges[1]->typeCode, EntityTypeArc);
    const auto& a = static_cast<const mmArc&>(*edges[1]);
    // The arc of bulge 1 from (5,0) to (10,0) lies below the chord.
    EXPECT_NEAR(a.vertices[0].x, 7.5, 1e-9);
    EXPECT_NEAR(a.vertices[2].y, -2.5, 1e-9);
    expectPoints(*edges[2], {{5, 0}, {0, 0}});
}

// Where the fill's outline enters and leaves an edge.
std::pair<mmPoint, mmPoint> outlineEnds(const mmObject& edge)
{
    if (edge.typeCode == EntityTypeArc) {
        const auto& arc = static_cast<const mmArc&>(edge);
        // Grips 1 and 3 are the arc's two ends, and the direction flag decides which comes first;
        // other edges are read in the order of their vertices.
        return arc.direction ? std::pair{arc.grips[1], arc.grips[3]} : std::pair{arc.grips[3], arc.grips[1]};
    }
    return {edge.vertices[0], edge.vertices[edge.vertices.count - 1]};
}

struct ClosedLoopCase {
    const char* name;
    std::function<void(BoundaryChainsTest&)> draw;
    std::size_t edges;
};

// Each row runs as a test of its own on a fresh fixture, so the drawing needs no reset between
// rows.
class ClosedLoops : public BoundaryChainsTest, public ::testing::WithParamInterface<ClosedLoopCase> {};

// Each boundary is one loop whose edges run end to start all the way round.
TEST_P(ClosedLoops, BoundaryIsOneLoopRunningRoundWithoutGaps)
{
    const ClosedLoopCase& c = GetParam();
    c.draw(*this);
    selectAll();
    mmHatch hatch;
    ASSERT_TRUE(buildHatchBoundaries(view, hatch));
    ASSERT_EQ(hatch.loops.size(), 1u);
    const auto& edges = *hatch.loops[0].edges;
    ASSERT_EQ(edges.size(), c.edges);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const mmPoint end = outlineEnds(*edges[i]).second;
        // The remainder pairs the last edge with the first, so the closing joint is checked too.
        const mmPoint next = outlineEnds(*edges[(i + 1) % edges.size()]).first;
        EXPECT_NEAR(end.x, next.x, 1e-6) << i;
        EXPECT_NEAR(end.y, next.y, 1e-6) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ClosedLoops,
    ::testing::Values(
        ClosedLoopCase{"slot of two lines and two arcs",
                       [](BoundaryChainsTest& t) {
                           // Drawn head to tail: (20, 40) to (80, 40), the right arc up to (80,
                           // 60), back to (20, 60) and the left arc down, so no edge has to be
                           // turned.
                           t.line(20, 40, 80, 40);
                           t.arc(80, 50, 10, 270, 90);
                           t.line(80, 60, 20, 60);
                           t.arc(20, 50, 10, 90, 270);
                       },
                       4},
        ClosedLoopCase{"slot with its arcs drawn first",
                       [](BoundaryChainsTest& t) {
                           // The second arc does not touch the first, so the chain has to go on
                           // with a line drawn later. Both lines run left to right, so one of them
                           // has to be turned.
                           t.arc(20, 50, 10, 90, 270);
                           t.arc(80, 50, 10, 270, 90);
                           t.line(20, 60, 80, 60);
                           t.line(20, 40, 80, 40);
                       },
                       4},
        ClosedLoopCase{"closed polyline of four vertices",
                       [](BoundaryChainsTest& t) {
                           t.polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 5, 0), mmPoint(0, 5, 0)}, true);
                       },
                       4},
        ClosedLoopCase{"closed polyline with a bulged closing segment",
                       [](BoundaryChainsTest& t) {
                           // A bulge belongs to the segment that starts at its vertex, so the last
                           // one bends the closing segment into a half circle of radius 2.5.
                           t.polyline({mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(10, 5, 0), mmPoint(0, 5, 0)}, true,
                                      {0.0, 0.0, 0.0, 1.0});
                       },
                       4},
        ClosedLoopCase{"line and spline",
                       [](BoundaryChainsTest& t) {
                           // The line ends at (10, 0), where the spline has its last point, so one
                           // of the two has to be turned to close the loop.
                           t.line(0, 0, 10, 0);
                           t.spline({mmPoint(0, 0, 0), mmPoint(5, 4, 0), mmPoint(10, 0, 0)});
                       },
                       2}),
    [](const ::testing::TestParamInfo<ClosedLoopCase>& info) {
        std::string name;
        // GoogleTest names take only letters, digits and underscores, so "line and spline" becomes
        // line_and_spline. The cast is needed because isalnum is undefined for negative char
        // values.
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The text is drawn first and has no ends to chain, so a loop opened for it would stay empty. The
// number of loops is not fixed here.
TEST_F(BoundaryChainsTest, ATextAmongTheBoundaryLeavesNoEmptyLoop)
{
    auto text = makePooledEntity<mmText>(L"A", nullptr, 0.0f);
    text->id = space().nextEntityId();
    AddEntity(space(), text);
    line(0, 0, 10, 0);
    line(10, 0, 0, 0);
    selectAll();
    mmHatch hatch;
    ASSERT_TRUE(buildHatchBoundaries(view, hatch));
    for (const HatchLoop& loop : hatch.loops)
        EXPECT_FALSE(loop.edges->empty());
}

TEST_F(BoundaryChainsTest, NothingUsableIsFalse)
{
    mmPolyline& p = polyline({mmPoint(0, 0, 0), mmPoint(1, 0, 0)});
    p.extensionCreated = true;
    mmHatch hatch;
    // Nothing is selected yet; the second call has a selection, but its one entity is marked and
    // passed over.
    EXPECT_FALSE(buildHatchBoundaries(view, hatch));
    selectAll();
    EXPECT_FALSE(buildHatchBoundaries(view, hatch));
    EXPECT_TRUE(hatch.loops.empty());
}

} // namespace
