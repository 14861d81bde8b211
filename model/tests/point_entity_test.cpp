/*
 * Exercises the point entity from its data through transforms, copying, picking and snapping to
 * the pixels it draws. The geometric tests build a point with makePoint and look at it through
 * planView, so expected pixels follow from the origin at (128, 128). The drawing tests begin a
 * frame, draw into it and then read pixels back through Frame. Marker size and marker visibility
 * are settings shared by the whole program, so PointSize and the PointDraw fixture save them
 * before a change and put them back afterwards.
 */
#include "point_entity.h"

#include "distance.h"
#include "entity_factory.h"
#include "frame_services.h"
#include "gl_view.h"
#include "plan_view.h"
#include "point_checks.h"
#include "render_flags.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

namespace {

// The vertex goes in before updateExtent, so the extent covers it. addPoint already supplies the
// grip: tests read grips[0] on the result without calling updateGrips.
mmPointObj makePoint(double x, double y, double z = 0.0)
{
    mmPointObj point;
    point.addPoint(mmPoint(x, y, z));
    point.updateExtent();
    point.shown = true;
    return point;
}

// Sets the point size for one test and restores it.
class PointSize {
public:
    // The initializer list reads the old size before the body overwrites it; swapping the two
    // would restore the new size.
    explicit PointSize(int size) : saved_(displaySettings().pointSize) { displaySettings().pointSize = size; }
    ~PointSize() { displaySettings().pointSize = saved_; }
    // Copies are barred because each one would write the saved size back when it ends, possibly in
    // the middle of another test step.
    PointSize(const PointSize&) = delete;
    PointSize& operator=(const PointSize&) = delete;

private:
    int saved_;
};

} // namespace

TEST(PointEntity, ConstructorGripsAndExtents)
{
    const mmPointObj empty;
    EXPECT_EQ(empty.typeCode, EntityTypePoint);
    EXPECT_EQ(empty.vertices.count, 0);

    mmPointObj point;
    mmPoint p(3, 4, 5);
    p.hover = true;
    point.addPoint(p);
    point.updateGrips();
    point.updateExtent();
    ASSERT_EQ(point.grips.count, 1);
    expectPoint(point.grips[0], 3, 4, 5);
    EXPECT_TRUE(point.grips[0].hover); // a full copy of the vertex
    EXPECT_EQ(point.extent.minX, 3.0);
    EXPECT_EQ(point.extent.maxY, 4.0);
}

// Each transform must carry vertices, grips and extent along by itself; no update call follows any
// of them here.
TEST(PointEntity, TransformsKeepZ)
{
    mmPointObj rotated = makePoint(10, 0, 5);
    rotated.rotate(mmPoint(0, 0, 0), 90, ViewContext{});
    expectPoint(rotated.vertices[0], 0, 10, 5);
    expectPoint(rotated.grips[0], 0, 10, 5);

    mmPointObj mirrored = makePoint(10, 5, 3);
    // The mirror line is the x axis, so only y changes sign. The result is held to 1e-5 instead of
    // the usual 1e-9.
    mirrored.mirror(mmPoint(0, 0, 0), mmPoint(1, 0, 0), ViewContext{});
    expectPoint(mirrored.vertices[0], 10, -5, 3, 1e-5);

    ViewContext view;
    view.offX = 100;
    mmPointObj scaled = makePoint(103, 3, 7);
    // The base point is given relative to the view offset: x 1 + 100 = 101. Then x = 101 + (103 -
    // 101) * 2 = 105 and y = 1 + (3 - 1) * 3 = 7, while z stays 7 under these unequal factors.
    scaled.scale(mmPoint(1, 1, 0), 2, 3, view); // about the drawing point (101, 1)
    expectPoint(scaled.vertices[0], 105, 7, 7);
    EXPECT_EQ(scaled.extent.minX, 105.0);

    mmPointObj moved = makePoint(1, 2, 3);
    moved.move(1, 1, ViewContext{});
    expectPoint(moved.grips[0], 2, 3, 3);
}

// Two ways to copy differ in what they reset. clone keeps id, look, selection and erased state but
// clears extensionCreated and openMode; cloneEntity also leaves the copy unselected.
TEST(PointEntity, AssignAndCloneMakeOrdinaryPoints)
{
    mmPointObj source = makePoint(1, 2, 3);
    source.id = 77;
    source.color = 0xABCDEF;
    source.layerId = 3;
    source.lineType = 4;
    source.selected = true;
    source.erased = true;
    source.extensionCreated = true;
    source.openMode = 1;
    source.extData.push_back({0, ObjectExtData::String, L"s", 0, 0, 0.0, L"v", {}, false});

    const std::unique_ptr<mmObject> copy = source.clone(nullptr, 0.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->typeCode, EntityTypePoint);
    EXPECT_EQ(copy->id, 77);
    EXPECT_EQ(copy->color, 0xABCDEF);
    EXPECT_EQ(copy->layerId, 3);
    EXPECT_EQ(copy->lineType, 4);
    EXPECT_TRUE(copy->selected && copy->erased);
    EXPECT_FALSE(copy->extensionCreated);
    EXPECT_EQ(copy->openMode, 0);
    ASSERT_EQ(copy->extData.size(), 1u);
    expectPoint(copy->vertices[0], 1, 2, 3);

    EntityPtr made;
    cloneEntity(source, made, nullptr, 0.0f);
    ASSERT_NE(dynamic_cast<mmPointObj*>(made.get()), nullptr);
    EXPECT_FALSE(made->extensionCreated);
    EXPECT_FALSE(made->selected);
}

// Both the point and its marker ring can be picked, within 4 pixels. At size 4 the ring passes 4
// pixels from the centre, so y 136 is 8 - 4 = 4 pixels outside it and hits, while 137 is 5 outside
// and misses. The zoom of 2 shows that the size counts pixels: a ring of 4 drawing units would
// reach y 136 and make 137 a hit.
TEST(PointEntity, HitOnThePointAndOnItsRing)
{
    const ViewContext view = planView(2.0f);
    const mmPointObj point = makePoint(0, 0); // pixel (128, 128)
    {
        PointSize size(4);
        struct Case {
            const char* name;
            int x, y;
            bool hit;
        } cases[] = {
            {"on the point", 128, 128, true},
            {"next to the point", 129, 128, true},
            {"on the ring", 132, 128, true},
            {"4 px outside the ring", 128, 136, true},
            {"5 px outside the ring", 128, 137, false},
        };
        for (const Case& c : cases)
            EXPECT_EQ(point.hitTest(c.x, c.y, view, true), c.hit) << c.name;
    }
    {
        // Pixel 129 is only 1 pixel from the point but 9 from the ring, and misses; 138 lies on
        // the ring itself. So a large ring takes over from the point as the target.
        PointSize size(10); // the ring leaves the point's surroundings out of reach
        EXPECT_FALSE(point.hitTest(129, 128, view, true));
        EXPECT_TRUE(point.hitTest(138, 128, view, true));
    }
    EXPECT_FALSE(mmPointObj().hitTest(128, 128, view, false));
}

TEST(PointEntity, CrossingWindowIncludesItsBorder)
{
    const ViewContext view = planView();
    const mmPointObj point = makePoint(10, 10);
    struct Case {
        const char* name;
        DrawingRect rect;
        bool crosses;
    } cases[] = {
        {"on the lower left corner", {10, 10, 20, 20}, true},
        {"on the right edge", {0, 0, 10, 20}, true},
        {"inside", {0, 0, 20, 20}, true},
        {"just outside", {10.001, 0, 20, 20}, false},
    };
    // The last argument must not change the answer, at the borders either.
    for (const Case& c : cases) {
        EXPECT_EQ(point.crossesRect(c.rect, view, true), c.crosses) << c.name;
        EXPECT_EQ(point.crossesRect(c.rect, view, false), c.crosses) << c.name;
    }
    // A plain window needs the extents strictly inside: not on the border.
    const DrawingRect window{10, 10, 20, 20};
    // The extent of a single point has no size, so here all of it sits on the window's corner (10,
    // 10).
    EXPECT_FALSE(rectInsideRect(asArray(point.getExtent(0, 0)).data(), asArray(window).data()));
}

TEST(PointEntity, SnapsToItsGripOnly)
{
    const ViewContext view = planView();
    mmPointObj point = makePoint(0, 0, 6);
    point.id = 12;
    // Set beforehand so that the check after the snap can see it being cleared.
    point.grips[0].hover = true;

    SnapInfo snap;
    snap.beginPass(SnapModeEndPoint | SnapModeNearest, 0, 0);
    snap.prevVertexValid = true;
    // The cursor is 3 pixels right of and 4 below the point's pixel (128, 128), which gives the
    // distance of 5 checked below.
    ASSERT_TRUE(point.snapPoint(0, false, 131, 132, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_DOUBLE_EQ(snap.distEndPoint, 5.0);
    expectPoint(mmPoint(snap.x, snap.y, snap.z), 0, 0, 6);
    EXPECT_EQ(snap.pixelX, 128);
    EXPECT_EQ(snap.pixelY, 128);
    EXPECT_EQ(snap.vertexIndex, 0);
    EXPECT_EQ(snap.segmentIndex, 0);
    EXPECT_TRUE(snap.pointValid && snap.isVertex);
    EXPECT_EQ(snap.entityId, 12);
    EXPECT_TRUE(snap.prevVertexValid); // no neighbours taken
    EXPECT_FALSE(point.grips[0].hover);

    // Strictly closer than the best so far.
    mmPointObj other = makePoint(0, 0);
    other.id = 13;
    // This point shares the first one's pixel and so ties at distance 5; a tie must leave the
    // earlier entity in place.
    EXPECT_FALSE(other.snapPoint(0, false, 131, 132, snap, view, true));
    EXPECT_EQ(snap.entityId, 12);

    // Selected points snap whatever the mode; otherwise End-Point must be on.
    snap.beginPass(SnapModeNearest, 0, 0);
    EXPECT_FALSE(point.snapPoint(0, false, 129, 128, snap, view, true));
    EXPECT_TRUE(point.snapPoint(0, true, 129, 128, snap, view, true));
}

// The cast checks the class itself, which a base object carrying the right type code would fail.
TEST(PointEntity, FactoryMakesPoints)
{
    const std::unique_ptr<mmObject> made = createEntity(EntityTypePoint);
    ASSERT_NE(dynamic_cast<mmPointObj*>(made.get()), nullptr);
}

// Drawing -------------------------------------------------------------------

class PointDraw : public GLDrawTest {
protected:
    // The flag is saved before the base SetUp runs, because GoogleTest calls TearDown even when
    // SetUp fails or skips, and TearDown writes the saved value back.
    void SetUp() override
    {
        savedMarkers_ = renderFlags().drawPointMarkers;
        renderFlags().drawPointMarkers = true;
        GLDrawTest::SetUp();
    }
    void TearDown() override { renderFlags().drawPointMarkers = savedMarkers_; }

    // A point at the middle of pixel (128, 127).
    mmPointObj point_ = makePoint(0.5, 0.5);
    // GoogleTest builds a new fixture for each test, so this size lasts for one test including its
    // TearDown.
    PointSize size_{4};

private:
    bool savedMarkers_ = true;
};

TEST_F(PointDraw, PixelAndMarkerRing)
{
    for (float zoom : {1.0f, 2.0f}) {
        ViewContext view = planView(zoom);
        // Dividing by the zoom keeps the point half a pixel right of and above the centre, in the
        // middle of pixel (128, 127), at both zooms.
        mmPointObj point = makePoint(0.5 / zoom, 0.5 / zoom);
        beginFrame(gl_, view);
        point.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
        const Frame frame(gl_);
        // The ring is 4 pixels round the point whatever the zoom.
        EXPECT_TRUE(frame.lit(128, 127)) << zoom;
        EXPECT_TRUE(frame.lit(132, 127)) << zoom;
        EXPECT_TRUE(frame.lit(128, 123)) << zoom;
        EXPECT_TRUE(frame.lit(124, 127)) << zoom;
        // Two pixels out lies in the gap between point and ring, and 135 lies 3 pixels beyond the
        // ring.
        EXPECT_FALSE(frame.lit(130, 127)) << zoom;
        EXPECT_FALSE(frame.lit(135, 127)) << zoom;
    }
}

TEST_F(PointDraw, MarkerOnlyInModelViewsOrWhenSelected)
{
    const ViewContext view = planView();
    renderFlags().drawPointMarkers = false;
    beginFrame(gl_, view);
    point_.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    {
        const Frame frame(gl_);
        EXPECT_TRUE(frame.lit(128, 127));
        // Exactly one lit pixel: the point without a ring.
        EXPECT_EQ(frame.litCount(), 1);
    }

    point_.selected = true;
    beginFrame(gl_, view);
    point_.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    EXPECT_TRUE(Frame(gl_).lit(132, 127));
}

TEST_F(PointDraw, MarkerAtTheElevationLeavesTheMatrix)
{
    const ViewContext view = planView();
    // The plan view looks along z, so a height of 50 must not move any pixel; the ring shows where
    // it would at z 0.
    mmPointObj point = makePoint(0.5, 0.5, 50);
    beginFrame(gl_, view);
    point.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    GLdouble matrix[16];
    glGetDoublev(GL_MODELVIEW_MATRIX, matrix);
    // Whatever is drawn next in the frame uses the same matrix, so a shift made for the ring's
    // height must be undone exactly.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(matrix[i], view.transform.modelView[i]) << i;
    const Frame frame(gl_);
    EXPECT_TRUE(frame.lit(128, 127));
    EXPECT_TRUE(frame.lit(132, 127));
}

TEST_F(PointDraw, GripModeShowsTheGripSquare)
{
    const ViewContext view = planView();
    point_.grips[0].selected = true;
    beginFrame(gl_, view);
    point_.draw(view, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_NEAR(frame.r(131, 125), 204, 2); // the hot grip in red
    EXPECT_NEAR(frame.g(131, 125), 26, 2);
    EXPECT_FALSE(frame.lit(140, 127));
}

// All three draws share one frame, so a single count of zero covers them: a point outside the view
// rectangle, a draw mode of -1, and an entity without vertices drawn with the last argument off.
TEST_F(PointDraw, NothingWhenClippedOrEmpty)
{
    ViewContext view = planView();
    view.viewRect = {50, 50, 60, 60};
    beginFrame(gl_, view);
    point_.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    point_.draw(planView(), -1, GL_LINE_STRIP, true);
    mmPointObj().draw(planView(), DrawModeNormal, GL_LINE_STRIP, false);
    EXPECT_EQ(Frame(gl_).litCount(), 0);
}

// A point of no weight still draws its pixel and ring, with no GL error,
// as the view draws it and inside an open primitive.
TEST_F(PointDraw, NoWeightDrawsWithoutAGLError)
{
    mmPointObj point = makePoint(0.5, 0.5);
    point.lineWeight = 0;
    for (int mode : {DrawModeNormal, DrawModeSelected}) {
        for (int primitive : {int(GL_LINE_STRIP), PrimitiveOpen}) {
            beginFrame(gl_, view_);
            // GL keeps an error until it is read, so older ones are drained first and the check
            // below sees only those of this draw.
            while (glGetError() != GL_NO_ERROR) {
            }
            // PrimitiveOpen tells draw that the caller has already called glBegin. Between glBegin
            // and glEnd GL rejects state changes such as a new point size or line width, so draw
            // has to do without them.
            if (primitive == PrimitiveOpen)
                glBegin(GL_POINTS);
            point.draw(view_, mode, primitive, true);
            if (primitive == PrimitiveOpen)
                glEnd();
            // Read only after glEnd, since glGetError is itself not allowed inside an open
            // primitive. A width or point size of 0 would show up here as GL_INVALID_VALUE.
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "mode " << mode << ", primitive " << primitive;
            // The selected look is in the background's grey.
            if (mode == DrawModeNormal) {
                EXPECT_GT(Frame(gl_).litCount(), 0) << "primitive " << primitive;
            }
        }
    }
}
