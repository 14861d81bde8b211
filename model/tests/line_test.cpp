/*
 * Exercises the line entity from its vertices outward: grips and extents, moves and other
 * transforms, hit and crossing tests, copying, snapping and drawing. Most geometry tests use a
 * plan view in which drawing (0, 0) is screen pixel (128, 128), one unit is one pixel and screen y
 * grows downwards. Snap tests start a pass on a SnapInfo, then hand it to one or more lines, which
 * leave their candidates in it. Drawing tests begin a frame, draw, and read the pixels back to
 * count lit ones.
 */
#include "line.h"

#include "frame_services.h"
#include "gl_view.h"
#include "hit_cases.h"
#include "line_builder.h"
#include "linetype_table.h"
#include "plan_view.h"
#include "point_checks.h"
#include "scoped_settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Fixture with a linetype table of the fixed records and a few patterns.
class LineTypes : public ::testing::Test {
protected:
    // These are positions in the table below, which is what a line's lineType holds, so reordering
    // its records means changing them too.
    static constexpr int Dashed = 3;
    static constexpr int Dotted = 4;
    static constexpr int Broken = 5; // negative pattern length

private:
    ScopedLineTypeTable types_{{
        {L"ByLayer", L"", {}, 0.0},
        {L"ByBlock", L"", {}, 0.0},
        {L"Continuous", L"Solid line", {}, 0.0},
        {L"DASHED", L"", {10.0, -10.0}, 20.0},
        {L"DOTS", L"", {0.0, -10.0}, 10.0},
        {L"BROKEN", L"", {1.0, -1.0}, -2.0},
    }};
};

} // namespace

TEST(Line, ConstructorState)
{
    mmLine line;
    EXPECT_EQ(line.typeCode, EntityTypeLine);
    EXPECT_EQ(line.lineWeight, 1);
    EXPECT_EQ(line.lineWeightSetting, -1);
    EXPECT_EQ(line.lineType, LineTypeContinuous);
    EXPECT_EQ(line.vertices.count, 0);
    EXPECT_EQ(line.grips.count, 0);
}

TEST(Line, GripsAreStartMidpointEnd)
{
    // Different end heights show that the midpoint averages z as well: (3 + 7) / 2 = 5.
    mmLine line = makeLine(0, 0, 3, 10, 0, 7);
    ASSERT_EQ(line.grips.count, 3);
    expectPoint(line.grips[0], 0, 0, 3);
    expectPoint(line.grips[1], 5, 0, 5);
    expectPoint(line.grips[2], 10, 0, 7);
}

TEST(Line, GripsFollowTheVertexCount)
{
    mmLine empty;
    empty.updateGrips();
    EXPECT_EQ(empty.grips.count, 0);

    mmLine one;
    mmPoint p(4, 5, 6);
    p.hover = true;
    // No updateGrips call follows, so addPoint itself has to rebuild the grips: one vertex gives
    // one grip, two give three.
    one.addPoint(p);
    ASSERT_EQ(one.grips.count, 1);
    expectPoint(one.grips[0], 4, 5, 6);
    EXPECT_TRUE(one.grips[0].hover); // a full copy of the vertex

    // The midpoint's flags are cleared, the end grips copy the vertices'.
    mmLine two;
    mmPoint a(0, 0, 0);
    a.selected = true;
    two.addPoint(a);
    two.addPoint(mmPoint(2, 2, 2));
    EXPECT_TRUE(two.grips[0].selected);
    EXPECT_FALSE(two.grips[1].selected);
}

TEST(Line, ExtentOfNoVerticesKeepsSentinels)
{
    mmLine line;
    line.updateExtent();
    EXPECT_EQ(line.extent.minX, ExtentMinSentinel);
    EXPECT_EQ(line.extent.minY, ExtentMinSentinel);
    EXPECT_EQ(line.extent.maxX, ExtentMaxSentinel);
    EXPECT_EQ(line.extent.maxY, ExtentMaxSentinel);

    // With the extents still at their sentinels, neither test may report a hit, not even for a
    // rectangle two million units wide.
    const ViewContext view = planView();
    EXPECT_FALSE(line.hitTest(128, 128, view, true));
    EXPECT_FALSE(line.crossesRect({-1e6, -1e6, 1e6, 1e6}, view, true));
}

TEST(Line, MoveKeepsZAndRebuildsGrips)
{
    mmLine line = makeLine(0, 0, 3, 10, 0, 7);
    // Set beforehand to show that move clears a vertex's selected mark.
    line.vertices[0].selected = true;
    // Only x and y are displaced. Both z values stay, so the rebuilt midpoint is (6, 2, 5).
    line.move(1, 2, ViewContext{});
    expectPoint(line.vertices[0], 1, 2, 3);
    expectPoint(line.vertices[1], 11, 2, 7);
    EXPECT_FALSE(line.vertices[0].selected);
    ASSERT_EQ(line.grips.count, 3);
    EXPECT_EQ(line.grips[0].z, 3.0);
    EXPECT_EQ(line.grips[2].z, 7.0);
    expectPoint(line.grips[1], 6, 2, 5);
    EXPECT_EQ(line.extent.minX, 1.0);
    EXPECT_EQ(line.extent.maxX, 11.0);
    EXPECT_EQ(line.extent.minY, 2.0);
}

TEST(Line, RotateQuarterTurnAboutOrigin)
{
    mmLine line = makeLine(0, 0, 0, 10, 0, 5);
    // The angle is in degrees and turns counterclockwise: (10, 0) goes to (0, 10). z is left
    // alone, and the extents have to be rebuilt for maxY to reach 10.
    line.rotate(mmPoint(0, 0, 0), 90.0, ViewContext{});
    expectPoint(line.vertices[0], 0, 0, 0);
    expectPoint(line.vertices[1], 0, 10, 5);
    expectPoint(line.grips[1], 0, 5, 2.5);
    EXPECT_NEAR(line.extent.maxY, 10.0, 1e-9);
}

TEST(Line, TransformsTakeTheBasePointInViewCoordinates)
{
    // The base point (0, 0) of a view offset by (100, 50) is the drawing
    // point (100, 50).
    ViewContext view;
    view.offX = 100;
    view.offY = 50;

    mmLine rotated = makeLine(100, 50, 0, 110, 50, 0);
    // The end lies (10, 0) from the base at drawing (100, 50); the quarter turn makes that (0,
    // 10), giving (100, 60).
    rotated.rotate(mmPoint(0, 0, 0), 90.0, view);
    expectPoint(rotated.vertices[1], 100, 60, 0);

    mmLine scaled = makeLine(100, 50, 0, 110, 60, 0);
    // The start coincides with the base and stays put. The end is (10, 10) away, which the factors
    // 2 and 3 turn into (20, 30), giving (120, 80).
    scaled.scale(mmPoint(0, 0, 0), 2.0, 3.0, view);
    expectPoint(scaled.vertices[0], 100, 50, 0);
    expectPoint(scaled.vertices[1], 120, 80, 0);

    // The mirror line is given in drawing coordinates; the offset only keeps
    // the arithmetic near the origin.
    mmLine mirrored = makeLine(110, 55, 4, 120, 50, 0);
    // Reflection about x = 100 takes 110 to 90 and 120 to 80. Had the mirror line been shifted by
    // the view offset like the base points, it would lie at x = 200 and 110 would land on 290.
    mirrored.mirror(mmPoint(100, -10, 0), mmPoint(100, 10, 0), view);
    EXPECT_NEAR(mirrored.vertices[0].x, 90, 1e-5);
    EXPECT_NEAR(mirrored.vertices[0].y, 55, 1e-5);
    EXPECT_EQ(mirrored.vertices[0].z, 4.0);
    EXPECT_NEAR(mirrored.vertices[1].x, 80, 1e-5);
    EXPECT_NEAR(mirrored.vertices[1].y, 50, 1e-5);
}

TEST(Line, HitTestWithinFivePixels)
{
    const ViewContext view = planView(2.0f); // 2 pixels per unit
    const mmLine line = makeLine(0, 0, 0, 50, 0, 0); // screen (128,128)-(228,128)
    // The limit is exclusive, so 4 px hits and exactly 5 px misses. It holds past the ends too:
    // the end is at x = 228, so 232 hits and 233 does not.
    expectHits(line, view, {
        {"on the line", 170, 128, true},
        {"4 px above", 170, 124, true},
        {"5 px below", 170, 133, false},
        {"4 px beyond the end", 232, 128, true},
        {"5 px beyond the end", 233, 128, false},
    });
}

TEST(Line, HitAndCrossingPresentVerticesWithOffsets)
{
    ViewContext view = planView();
    view.offX = 1000;
    view.offY = 2000;
    // A presented coordinate is the stored one minus the offset plus the reference: 990 - 1000 +
    // 10 = 0.
    view.refX = 10;
    // Stored at (990, 2000)-(1040, 2000); presented at (0, 0)-(50, 0).
    const mmLine line = makeLine(990, 2000, 0, 1040, 2000, 0);
    EXPECT_TRUE(line.hitTest(150, 128, view, true));
    EXPECT_FALSE(line.hitTest(150, 100, view, true));

    // The rectangle is given in presented coordinates, so it is compared with y = 0 and x from 0
    // to 50, not with the stored 2000 and 990 to 1040.
    EXPECT_TRUE(line.crossesRect({20, -5, 30, 5}, view, true));
    EXPECT_FALSE(line.crossesRect({20, 5, 30, 15}, view, true));
    EXPECT_FALSE(line.crossesRect({60, -5, 70, 5}, view, true));

    // Without the offsets the extents miss the view, and the clip test ends
    // the hit test; without the clip flag the segment alone decides.
    view.offX = view.offY = view.refX = 0;
    view.viewRect = {-10, -10, 10, 10};
    EXPECT_FALSE(line.hitTest(150, 128, view, true));
}

TEST(Line, AssignFollowsTheVertexCounts)
{
    mmLine source = makeLine(1, 2, 3, 4, 5, 6);
    source.id = 42;
    source.color = 0x0000FF;
    source.colorSetting = 1;
    source.layerId = 7;
    source.lineType = 5;
    source.lineTypeSetting = 5;
    source.selected = true;
    source.erased = true;
    source.extensionCreated = true;
    source.openMode = 1;
    source.extData.push_back({0, ObjectExtData::String, L"key", 0, 0, 0.0, L"value", {}, true});

    // A target without vertices receives the source's two and the three grips that go with them.
    mmLine empty;
    mmLine::assign(empty, source);
    EXPECT_EQ(empty.id, 42);
    EXPECT_EQ(empty.color, 0x0000FF);
    EXPECT_EQ(empty.layerId, 7);
    EXPECT_EQ(empty.lineType, 5);
    EXPECT_TRUE(empty.selected);
    EXPECT_TRUE(empty.erased);
    EXPECT_TRUE(empty.extensionCreated);
    EXPECT_EQ(empty.openMode, 0); // the open mode stays the target's
    ASSERT_EQ(empty.extData.size(), 1u);
    EXPECT_EQ(empty.extData[0].stringValue, L"value");
    ASSERT_EQ(empty.vertices.count, 2);
    ASSERT_EQ(empty.grips.count, 3);
    expectPoint(empty.grips[1], 2.5, 3.5, 4.5);

    // Equal vertex counts: the existing points and grips are overwritten in place of being added
    // to.
    mmLine full = makeLine(9, 9, 9, 8, 8, 8);
    full.extData.push_back({});
    full.extData.push_back({});
    mmLine::assign(full, source);
    expectPoint(full.vertices[0], 1, 2, 3);
    expectPoint(full.grips[2], 4, 5, 6);
    EXPECT_EQ(full.extData.size(), 1u); // replaced, not appended

    // One source vertex against two in the target: the target keeps its own geometry, both points
    // and count.
    mmLine shortSource;
    shortSource.addPoint(mmPoint(-1, -1, 0));
    mmLine kept = makeLine(9, 9, 9, 8, 8, 8);
    mmLine::assign(kept, shortSource);
    expectPoint(kept.vertices[0], 9, 9, 9);
    EXPECT_EQ(kept.vertices.count, 2);
}

TEST(Line, CloneIsAnIndependentFullCopy)
{
    mmLine source = makeLine(0, 0, 0, 10, 0, 0);
    source.id = 9;
    source.selected = true;
    source.extensionCreated = true;
    source.extData.push_back({0, ObjectExtData::StringList, L"names", 0, 0, 0.0, L"", {L"a", L"b"}, false});

    std::unique_ptr<mmObject> copy = source.clone(nullptr, 0.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->typeCode, EntityTypeLine);
    EXPECT_EQ(copy->id, 9);
    EXPECT_TRUE(copy->selected);
    EXPECT_TRUE(copy->extensionCreated);

    // The source is changed after the copy was taken, including a string inside a nested list, so
    // shared storage at either depth would show up in the copy.
    source.vertices[1].x = 99;
    source.extData[0].stringList[0] = L"changed";
    EXPECT_EQ(copy->vertices[1].x, 10.0);
    EXPECT_EQ(copy->extData[0].stringList[0], L"a");
}

// Snapping ----------------------------------------------------------------

namespace {

// What one cursor pixel should find. vertexIndex counts grips, so 1 is the midpoint and 2 the end
// of a two-point line. Rows expecting no snap fill the last four fields with values that are not
// checked.
struct SnapCase {
    const char* name;
    int cursorX, cursorY;
    int kind;
    int vertexIndex;
    int segmentIndex;
    bool prevValid;
    bool nextValid;
};

} // namespace

TEST(LineSnap, EndPointCandidates)
{
    const ViewContext view = planView();
    // (0,0)-(100,0): grips at screen (128,128), (178,128), (228,128).
    const SnapCase cases[] = {
        {"start grip 10 px away", 138, 128, SnapKindEndPoint, 0, 0, false, true},
        {"midpoint grip", 180, 130, SnapKindEndPoint, 1, 0, false, true},
        {"end grip", 225, 124, SnapKindEndPoint, 2, 1, true, false},
        {"start grip exactly 15 px away", 143, 128, SnapKindNone, 0, 0, false, false},
        {"start grip diagonally 9,12 = 15 px", 137, 140, SnapKindNone, 0, 0, false, false},
    };
    for (const SnapCase& c : cases) {
        mmLine line = makeLine(0, 0, 0, 100, 0, 0);
        line.id = 17;
        SnapInfo snap;
        // A pass is begun before each call because the SnapInfo keeps the best candidate and its
        // distances from one line to the next.
        snap.beginPass(SnapModeEndPoint, 0, 0);
        const bool found = line.snapPoint(0, false, c.cursorX, c.cursorY, snap, view, true);
        EXPECT_EQ(found, c.kind != SnapKindNone) << c.name;
        EXPECT_EQ(snap.kind, c.kind) << c.name;
        if (c.kind != SnapKindEndPoint)
            continue;
        EXPECT_EQ(snap.vertexIndex, c.vertexIndex) << c.name;
        EXPECT_EQ(snap.segmentIndex, c.segmentIndex) << c.name;
        EXPECT_EQ(snap.entityId, 17) << c.name;
        EXPECT_TRUE(snap.pointValid && snap.isVertex) << c.name;
        EXPECT_EQ(snap.prevVertexValid, c.prevValid) << c.name;
        EXPECT_EQ(snap.nextVertexValid, c.nextValid) << c.name;
        // Without view offsets the snapped coordinate is the grip's own, so exact equality holds.
        const mmPoint& grip = line.grips[c.vertexIndex];
        EXPECT_EQ(snap.x, grip.x) << c.name;
        EXPECT_EQ(snap.pixelX, screenX(view, grip.x)) << c.name;
    }
}

TEST(LineSnap, EndPointKeepsZAndTracksNeighbours)
{
    const ViewContext view = planView();
    mmLine line = makeLine(0, 0, 3, 100, 0, 7);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    ASSERT_TRUE(line.snapPoint(0, false, 226, 128, snap, view, true));
    EXPECT_EQ(snap.z, 7.0);
    ASSERT_TRUE(snap.prevVertexValid);
    // The neighbour of the end grip is the line's start vertex at z = 3, not the midpoint grip
    // that precedes it in the grip list, whose z would be 5.
    expectPoint(snap.prevVertex, 0, 0, 3);
}

TEST(LineSnap, SelectedGripsSnapWithoutEndPointMode)
{
    const ViewContext view = planView();
    mmLine line = makeLine(0, 0, 0, 100, 0, 0);
    SnapInfo snap;
    // With no snap mode set, a cursor 2 px from the start grip finds nothing; only the selected
    // argument of the second call lets the grips take part.
    snap.beginPass(0, 0, 0);
    EXPECT_FALSE(line.snapPoint(0, false, 130, 128, snap, view, true));
    snap.beginPass(0, 0, 0);
    EXPECT_TRUE(line.snapPoint(0, true, 130, 128, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
}

TEST(LineSnap, ClearsGripMarksExceptHotOnesWhileGripEditing)
{
    const ViewContext view = planView();
    mmLine line = makeLine(0, 0, 0, 100, 0, 0);
    // Both marks are set afresh per state, as the first call clears them. The hover mark goes in
    // either state, whereas the selected mark survives while grips are being edited.
    for (int state : {0, CommandStateGripEdit}) {
        line.grips[1].hover = true;
        line.grips[1].selected = true;
        SnapInfo snap;
        snap.beginPass(SnapModeEndPoint, 0, 0);
        // The cursor at (0, 0) is far out of reach of the grips, so the marks must be cleared even
        // when nothing is snapped to.
        line.snapPoint(state, false, 0, 0, snap, view, true);
        EXPECT_FALSE(line.grips[1].hover);
        EXPECT_EQ(line.grips[1].selected, state == CommandStateGripEdit);
    }
}

TEST(LineSnap, NearestIsTheFootOfTheCursor)
{
    const ViewContext view = planView();
    mmLine line = makeLine(0, 0, 0, 100, 0, 10);
    line.id = 3;
    SnapInfo snap;
    snap.beginPass(SnapModeNearest | SnapModeEndPoint, 0, 0);
    // The cursor is at drawing (30, 4), so its foot is (30, 0), three tenths along, with z = 0.3 *
    // 10 = 3. The closest grip, the midpoint, is over 20 px away, which leaves the nearest point
    // as the result.
    ASSERT_TRUE(line.snapPoint(0, false, 128 + 30, 128 - 4, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    EXPECT_NEAR(snap.x, 30.0, 1e-5); // the segment parameter is single precision
    EXPECT_NEAR(snap.y, 0.0, 1e-5);
    EXPECT_NEAR(snap.z, 3.0, 1e-5);
    // A nearest point leaves pointValid false, unlike the end point, perpendicular and
    // intersection results in the other tests.
    EXPECT_FALSE(snap.pointValid);
    EXPECT_EQ(snap.entityId, 3);
    EXPECT_NEAR(snap.distNearest, 4.0, 1e-6);

    // An End-Point within reach replaces it.
    snap.beginPass(SnapModeNearest | SnapModeEndPoint, 0, 0);
    // The start grip is about 5.7 px from the cursor and the foot only 4 px, yet the End-Point
    // wins: priority goes by kind here, not by distance.
    ASSERT_TRUE(line.snapPoint(0, false, 128 + 4, 128 - 4, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
}

TEST(LineSnap, PerpendicularFootIsClampedToTheSegment)
{
    const ViewContext view = planView();
    // The base point decides the foot and the cursor only whether it is in reach. Base x = 40
    // falls at 0.4 of the line, giving z = 4; base x = -20 falls at -0.2 and is clamped to the
    // start; base x = 130 falls at 1.3 and is clamped to the end, z = 10.
    struct Case {
        const char* name;
        double baseX, baseY;
        int cursorX, cursorY;
        double x, z;
    } cases[] = {
        {"foot inside", 40, 30, 170, 130, 40, 4},
        {"base before the start", -20, 10, 130, 126, 0, 0},
        {"base beyond the end", 130, -10, 226, 128, 100, 10},
    };
    for (const Case& c : cases) {
        mmLine line = makeLine(0, 0, 0, 100, 0, 10);
        SnapInfo snap;
        snap.beginPass(SnapModePerpendicular, c.baseX, c.baseY);
        ASSERT_TRUE(line.snapPoint(0, false, c.cursorX, c.cursorY, snap, view, true)) << c.name;
        EXPECT_EQ(snap.kind, SnapKindPerpendicular) << c.name;
        EXPECT_NEAR(snap.x, c.x, 1e-5) << c.name;
        EXPECT_NEAR(snap.y, 0.0, 1e-5) << c.name;
        EXPECT_NEAR(snap.z, c.z, 1e-5) << c.name;
        EXPECT_TRUE(snap.pointValid) << c.name;
    }

    // A foot 15 px or more from the cursor is no candidate.
    mmLine line = makeLine(0, 0, 0, 100, 0, 0);
    SnapInfo snap;
    // The foot (40, 0) is at screen x = 168 and the cursor at 188, so 20 px separate them.
    snap.beginPass(SnapModePerpendicular, 40, 30);
    EXPECT_FALSE(line.snapPoint(0, false, 128 + 60, 128, snap, view, true));
}

TEST(LineSnap, IntersectionOfTwoCrossingLines)
{
    const ViewContext view = planView();
    mmLine a = makeLine(-50, -50, 0, 50, 50, 0);
    mmLine b = makeLine(-50, 50, 0, 50, -50, 0);
    a.id = 1;
    b.id = 2;
    // One SnapInfo has to go through both lines in the same pass: the first call stores its
    // segment as piece1 and returns false, and the second works out the crossing from the two
    // pieces.
    SnapInfo snap;
    snap.beginPass(SnapModeIntersection, 0, 0);
    // The cursor is at drawing (3, 2), about 0.7 px from the first line and 3.5 px from the
    // second, so both segments are within the 15 px reach.
    const int cx = 128 + 3;
    const int cy = 128 - 2;
    EXPECT_FALSE(a.snapPoint(0, false, cx, cy, snap, view, true));
    EXPECT_TRUE(snap.secondPieceNext);
    EXPECT_LT(snap.distPiece1, 15.0);
    EXPECT_EQ(snap.piece1.pieceKind, SnapPieceSegment);

    ASSERT_TRUE(b.snapPoint(0, false, cx, cy, snap, view, true));
    EXPECT_LT(snap.distPiece2, 15.0);
    EXPECT_EQ(snap.kind, SnapKindIntersection);
    EXPECT_NEAR(snap.x, 0.0, 1e-9);
    EXPECT_NEAR(snap.y, 0.0, 1e-9);
    // The result belongs to the line that completed the pair, and the flag below is reset once the
    // crossing is found.
    EXPECT_EQ(snap.entityId, 2);
    EXPECT_TRUE(snap.pointValid);
    EXPECT_EQ(snap.pixelX, 128);
    EXPECT_FALSE(snap.secondPieceNext);
}

TEST(LineSnap, IntersectionCases)
{
    const ViewContext view = planView();
    // In all four rows the cursor is near both lines, so the geometry decides. In the last one the
    // vertical line at x = 60 would meet the other 10 units past its end at x = 50; the cursor is
    // 4 px from one and 6 px from the other, and still nothing may be found.
    struct Case {
        const char* name;
        double a[4];
        double b[4];
        int cursorX, cursorY;
        bool found;
        double x, y;
    } cases[] = {
        {"ends touch", {0, 0, 50, 0}, {50, 0, 50, 50}, 128 + 45, 128 - 3, true, 50, 0},
        {"start touches the other's start", {0, 0, 50, 0}, {0, 0, 0, 50}, 128 + 4, 128 - 4, true, 0, 0},
        {"parallel", {0, 0, 50, 0}, {0, 5, 50, 5}, 128 + 25, 128 - 2, false, 0, 0},
        {"lines would cross beyond an end", {0, 0, 50, 0}, {60, -10, 60, 10}, 128 + 54, 128, false, 0, 0},
    };
    for (const Case& c : cases) {
        mmLine a = makeLine(c.a[0], c.a[1], 0, c.a[2], c.a[3], 0);
        mmLine b = makeLine(c.b[0], c.b[1], 0, c.b[2], c.b[3], 0);
        SnapInfo snap;
        snap.beginPass(SnapModeIntersection, 0, 0);
        // The result is ignored because this call only supplies the first piece; it has to precede
        // the call on b.
        a.snapPoint(0, false, c.cursorX, c.cursorY, snap, view, true);
        const bool found = b.snapPoint(0, false, c.cursorX, c.cursorY, snap, view, true);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(snap.kind == SnapKindIntersection, c.found) << c.name;
        if (c.found) {
            EXPECT_NEAR(snap.x, c.x, 1e-9) << c.name;
            EXPECT_NEAR(snap.y, c.y, 1e-9) << c.name;
        }
    }
}

TEST(LineSnap, OffsetsPresentTheSnapPointInViewCoordinates)
{
    ViewContext view = planView();
    view.offX = 5000;
    view.offY = -3000;
    mmLine line = makeLine(5000, -3000, 0, 5100, -3000, 0);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint, 0, 0);
    // The end grip, stored at x = 5100, is presented at 100 and so at screen x = 228, 2 px from
    // the cursor. Both the snapped point and its neighbour come back with the offset removed.
    ASSERT_TRUE(line.snapPoint(0, false, 230, 128, snap, view, true));
    EXPECT_EQ(snap.vertexIndex, 2);
    EXPECT_EQ(snap.x, 100.0);
    EXPECT_EQ(snap.y, 0.0);
    ASSERT_TRUE(snap.prevVertexValid);
    expectPoint(snap.prevVertex, 0, 0, 0);
}

TEST(LineSnap, ClippedLineOffersNothing)
{
    ViewContext view = planView();
    // The rectangle misses the line's extents, so with the clip flag set the start grip is not
    // offered although the cursor is only 2 px away.
    view.viewRect = {200, 200, 300, 300};
    mmLine line = makeLine(0, 0, 0, 100, 0, 0);
    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint | SnapModeNearest, 0, 0);
    EXPECT_FALSE(line.snapPoint(0, false, 130, 128, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNone);
}

// Drawing -------------------------------------------------------------------

namespace {

// The line's normal draw as the view calls it: line strip, clip set.
void drawNormal(mmLine& line, const ViewContext& view)
{
    line.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
}

// Half a unit above the axis is the centre of a pixel row, which keeps a one-pixel line on a
// single row.
constexpr int Row = 127; // screen row of drawing y = 0.5

} // namespace

class LineDraw : public GLDrawOn<LineTypes> {
private:
    // Line weights start switched off, so lines are one pixel wide and the counts of lit pixels
    // stay predictable.
    ScopedLineWeightDisplay display_{false};
};

TEST_F(LineDraw, ContinuousDashedAndDotted)
{
    // The 200-unit line covers 200 pixels, and the limits leave room for rounding at the ends.
    // Dashes of 10 with gaps of 10 light about half. Dots every 10 units make 200 / 10 + 1 = 21,
    // and the upper limit of 42 lets a dot cover two pixels.
    struct Case {
        const char* name;
        int lineType;
        int minLit, maxLit;
    } cases[] = {
        {"continuous", LineTypeContinuous, 199, 202},
        {"dashed: half the length", Dashed, 95, 115},
        {"21 dots, 10 units apart", Dotted, 21, 42},
        {"index beyond the table draws solid", 999, 199, 202},
        {"negative index draws solid", -1, 199, 202},
        {"negative pattern length draws nothing", Broken, 0, 0},
    };
    for (const Case& c : cases) {
        mmLine line = makeLine(-100, 0.5, 0, 100, 0.5, 0);
        line.lineType = c.lineType;
        beginFrame(gl_, view_);
        drawNormal(line, view_);
        // The pixels are read when the Frame is built, so it has to come after the draw.
        const Frame frame(gl_);
        const int lit = litOnRow(frame, Row, 0, 255);
        EXPECT_GE(lit, c.minLit) << c.name;
        EXPECT_LE(lit, c.maxLit) << c.name;
        // The whole frame has as many lit pixels as the row, so nothing was drawn elsewhere.
        EXPECT_EQ(frame.litCount(), lit) << c.name << ": nothing off the row";
    }
}

TEST_F(LineDraw, DashesAreCentredOnTheSegment)
{
    mmLine line = makeLine(-100, 0.5, 0, 100, 0.5, 0);
    line.lineType = Dashed;
    beginFrame(gl_, view_);
    drawNormal(line, view_);
    const Frame frame(gl_);
    // Both ends fall on a dash; the pattern is symmetric about the middle.
    EXPECT_TRUE(frame.lit(29, Row));
    // The line covers columns 28 to 227; 29 and 226 lie one pixel inside its ends, clear of edge
    // rounding.
    EXPECT_TRUE(frame.lit(226, Row));
    // Columns 128 - d and 127 + d mirror each other about x = 0, which is the border between
    // columns 127 and 128.
    for (int d = 1; d < 100; ++d)
        EXPECT_EQ(frame.lit(128 - d, Row), frame.lit(127 + d, Row)) << d;
}

TEST_F(LineDraw, OpenPrimitiveEmitsBareVertices)
{
    // The caller's GL_LINES spans two lines; a dashed linetype makes no
    // difference inside it.
    mmLine a = makeLine(-100, 0.5, 0, 0, 0.5, 0);
    mmLine b = makeLine(0, 0.5, 0, 100, 0.5, 0);
    a.lineType = Dashed;
    b.lineType = Broken;
    beginFrame(gl_, view_);
    // Between glBegin and glEnd OpenGL accepts vertex calls but rejects state changes and a nested
    // glBegin, so draw may only send its points here. Drawn alone, the dashed line would lose half
    // its pixels and the other all of them; the nearly full row shows that both came out solid.
    glBegin(GL_LINES);
    a.draw(view_, DrawModeNormal, PrimitiveOpen, true);
    b.draw(view_, DrawModeNormal, PrimitiveOpen, true);
    glEnd();
    const Frame frame(gl_);
    EXPECT_GE(litOnRow(frame, Row, 0, 255), 199);
}

TEST_F(LineDraw, SelectedLookIsStippledInTheBackgroundColour)
{
    // A grey level of 0.8 gives 0.8 * 255 = 204 in all three channels, while level 0 gives the
    // bluish 32, 41, 49 and not black.
    struct Case {
        float grey;
        int r, g, b;
    } cases[] = {{0.0f, 32, 41, 49}, {0.8f, 204, 204, 204}};
    for (const Case& c : cases) {
        mmLine line = makeLine(-100, 0.5, 0, 100, 0.5, 0);
        line.lineType = Broken; // the selected look ignores the linetype
        ViewContext view = view_;
        view.greyLevel = c.grey;
        beginFrame(gl_, view);
        line.draw(view, DrawModeSelected, GL_LINE_STRIP, true);
        // Starts as GL_TRUE so that a query that writes nothing fails the check. Stippling has to
        // be off again after the draw, or it would carry over into whatever is drawn next.
        GLboolean stipple = GL_TRUE;
        glGetBooleanv(GL_LINE_STIPPLE, &stipple);
        EXPECT_EQ(stipple, GL_FALSE);
        const Frame frame(gl_);
        const int lit = litOnRow(frame, Row, 0, 255);
        // Every other 4-pixel stretch.
        EXPECT_GE(lit, 95);
        EXPECT_LE(lit, 105);
        // Finds the first lit column and samples the one after it, away from the edge of the
        // stretch. The assertion stops the test before it reads outside the frame when nothing was
        // lit.
        int x = 0;
        while (x < 256 && !frame.lit(x, Row))
            ++x;
        ASSERT_LT(x + 1, 256);
        EXPECT_NEAR(frame.r(x + 1, Row), c.r, 2);
        EXPECT_NEAR(frame.g(x + 1, Row), c.g, 2);
        EXPECT_NEAR(frame.b(x + 1, Row), c.b, 2);
    }
}

TEST_F(LineDraw, SelectedLookWidthFollowsLineWeightDisplay)
{
    mmLine line = makeLine(-100, 0.5, 0, 100, 0.5, 0);
    for (bool display : {false, true}) {
        displaySettings().lineWeightDisplay = display;
        beginFrame(gl_, view_);
        line.draw(view_, DrawModeSelected, GL_LINE_STRIP, true);
        GLfloat width = 0;
        // The width is read back from the GL state after the draw, so this relies on draw leaving
        // its line width set.
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, display ? 2.0f : 1.0f);
    }
}

TEST_F(LineDraw, NegativeModeAndClippedLineDrawNothing)
{
    mmLine line = makeLine(-100, 0.5, 0, 100, 0.5, 0);
    beginFrame(gl_, view_);
    // The negative mode must suppress drawing with the clip flag set and without it, since the
    // flag alone would let this visible line through.
    line.draw(view_, -1, GL_LINE_STRIP, true);
    line.draw(view_, -1, GL_LINE_STRIP, false);
    ViewContext away = view_;
    away.viewRect = {500, 500, 600, 600};
    line.draw(away, DrawModeNormal, GL_LINE_STRIP, true);
    line.draw(away, DrawModeGrips, GL_LINE_STRIP, true);
    // One reading covers the four draws above. The frame is not begun again afterwards, so its
    // being empty here proves that the pixels counted next come from the last draw.
    EXPECT_EQ(Frame(gl_).litCount(), 0);

    // Without the clip flag the line is drawn whatever the rectangle.
    line.draw(away, DrawModeNormal, GL_LINE_STRIP, false);
    EXPECT_GT(Frame(gl_).litCount(), 0);
}

TEST_F(LineDraw, DrawSubtractsTheCoordinateOffset)
{
    ViewContext view = view_;
    view.offX = 1.0e9;
    view.offY = -1.0e9;
    mmLine line = makeLine(1.0e9 - 100, -1.0e9 + 0.5, 0, 1.0e9 + 100, -1.0e9 + 0.5, 0);
    beginFrame(gl_, view);
    line.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_GE(litOnRow(frame, Row, 0, 255), 199);
}
