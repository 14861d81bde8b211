/*
 * Pins down what entities get from the shared base object: its initial state, attribute copying,
 * vertex and grip upkeep, clipping, transforms and grip drawing. A small derived class makes the
 * inherited helpers callable and counts its grip rebuilds, so a test can tell a full rebuild from
 * an incremental update. Points flow from vertices into grips and, once the extents are updated,
 * into the box used by the clip test. The drawing tests need a GL context from their fixture and
 * judge the result by the pixels read back.
 */
#include "object.h"

#include "gl_view.h"
#include "line.h"
#include "plan_view.h"
#include "point_checks.h"
#include "render_flags.h"

#include <gtest/gtest.h>

namespace {

// Exposes the shared implementations that classes build on.
class TestEntity : public mmObject {
public:
    // The type code is a constructor argument because addPoint chooses its grip handling by it, so
    // one class can stand for a polyline or a circle.
    explicit TestEntity(int type = 12345) { typeCode = type; }

    using mmObject::clippedOut;
    using mmObject::copyGripsFromVertices;
    using mmObject::drawGrips;
    using mmObject::flatGripsFromVertices;
    using mmObject::mirrorFirstVertex;
    using mmObject::mirrorVertices;
    using mmObject::rotateFirstVertex;
    using mmObject::rotateVertices;
    using mmObject::scaleVertices;

    void updateGrips() override
    {
        // Counts calls made through the virtual method, which shows whether a base helper rebuilt
        // the grips or left them alone.
        ++gripRebuilds;
        flatGripsFromVertices();
    }
    void updateExtent() override { extentFromVertices(); }

    int gripRebuilds = 0;
};

// Both flags start set and callers pass a nonzero z, so a transform that forgets to clear the
// flags or drops z is noticed.
mmPoint marked(double x, double y, double z)
{
    mmPoint p(x, y, z);
    p.selected = true;
    p.hover = true;
    return p;
}

} // namespace

TEST(Object, ConstructionState)
{
    const mmObject o;
    EXPECT_EQ(o.typeCode, EntityTypeObject);
    EXPECT_EQ(o.id, 0);
    EXPECT_EQ(o.openMode, 0);
    EXPECT_FALSE(o.selected || o.shown || o.erased || o.extensionCreated);
    EXPECT_EQ(o.lineType, LineTypeContinuous);
    EXPECT_EQ(o.lineTypeSetting, LineTypeContinuous);
    EXPECT_EQ(o.lineWeight, 0);
    EXPECT_EQ(o.extent.minX, 0.0);
    EXPECT_EQ(o.extent.maxY, 0.0);
    EXPECT_TRUE(o.extData.empty());
}

// The pattern is 32 rows of four bytes, the 32 by 32 bit layout glPolygonStipple reads, hence the
// index row * 4 + b.
TEST(Object, SelectionStippleAlternatesRows)
{
    for (int row = 0; row < 32; ++row)
        for (int b = 0; b < 4; ++b)
            EXPECT_EQ(mmObject::selectionStipple[row * 4 + b], row % 2 == 0 ? 0x77 : 0xDD) << row;
}

// The result follows the requested flag and not the transition: selecting an object that is
// already selected still reports 1, and deselecting an unselected one reports -1. A caller keeping
// a running count has to check the old state itself.
TEST(Object, SetSelectedReportsTheChangeWhateverTheState)
{
    for (bool before : {false, true}) {
        for (bool flag : {false, true}) {
            mmObject o;
            o.selected = before;
            int delta = 0;
            EXPECT_EQ(o.setSelected(flag, delta), flag ? 1 : -1);
            EXPECT_EQ(delta, flag ? 1 : -1);
            EXPECT_EQ(o.selected, flag);
        }
    }
}

// Geometry, type code, extents and extended data stay as the target had them. The source gets
// values for those too, so that an accidental copy would fail the checks at the end.
TEST(Object, CopyFromCopiesTheCommonAttributesOnly)
{
    TestEntity source;
    source.openMode = 1;
    source.id = 77;
    source.color = 0x123456;
    source.colorSetting = 5;
    source.selected = source.erased = source.shown = source.extensionCreated = true;
    source.layerId = 4;
    source.lineWeight = 3;
    source.lineWeightSetting = 3;
    source.lineType = 6;
    source.lineTypeSetting = 6;
    source.addPoint(mmPoint(1, 1, 0));
    source.extent = {1, 2, 3, 4};
    source.extData.push_back({});

    mmObject target;
    target.copyFrom(source);
    EXPECT_EQ(target.openMode, 1);
    EXPECT_EQ(target.id, 77);
    EXPECT_EQ(target.color, 0x123456);
    EXPECT_EQ(target.colorSetting, 5);
    EXPECT_TRUE(target.selected && target.erased && target.shown && target.extensionCreated);
    EXPECT_EQ(target.layerId, 4);
    EXPECT_EQ(target.lineWeight, 3);
    EXPECT_EQ(target.lineWeightSetting, 3);
    EXPECT_EQ(target.lineType, 6);
    EXPECT_EQ(target.lineTypeSetting, 6);
    EXPECT_EQ(target.vertices.count, 0);
    EXPECT_EQ(target.typeCode, EntityTypeObject);
    EXPECT_EQ(target.extent.minX, 0.0);
    EXPECT_TRUE(target.extData.empty());
}

// The base clone does not carry over the derived class's type code or its vertices, so a class
// that needs its geometry cloned has to override it.
TEST(Object, BaseCloneIsAnObjectWithTheCommonAttributes)
{
    TestEntity source;
    source.id = 5;
    source.selected = true;
    source.addPoint(mmPoint(1, 1, 0));
    const auto copy = source.clone(nullptr, 0.0f);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->typeCode, EntityTypeObject);
    EXPECT_EQ(copy->id, 5);
    EXPECT_TRUE(copy->selected);
    EXPECT_EQ(copy->vertices.count, 0);
}

TEST(Object, AddPointKeepsGripsInStep)
{
    TestEntity polyline(EntityTypePolyline);
    polyline.addPoint(mmPoint(1, 2, 3));
    EXPECT_EQ(polyline.vertices.count, 1);
    // A polyline already has two grips after its first point, while the circle type below gets one
    // grip for each point.
    EXPECT_EQ(polyline.grips.count, 2);

    TestEntity other(EntityTypeCircle);
    other.addPoint(mmPoint(1, 2, 3));
    other.addPoint(mmPoint(4, 5, 6));
    EXPECT_EQ(other.grips.count, 2);
    // Zero rebuilds means addPoint extended the grip list itself without going through
    // updateGrips.
    EXPECT_EQ(other.gripRebuilds, 0);
    expectPoint(other.grips[1], 4, 5, 6);

    mmLine line;
    line.addPoint(mmPoint(0, 0, 0));
    line.addPoint(mmPoint(2, 0, 0));
    // Two ends and the midpoint.
    EXPECT_EQ(line.grips.count, 3);
}

TEST(Object, GetExtentAndClipTest)
{
    TestEntity e;
    e.addPoint(mmPoint(10, 20, 0));
    e.addPoint(mmPoint(30, 40, 0));
    e.updateExtent();
    // The arguments are subtracted: x runs from 10 - 5 = 5 to 30 - 5 = 25, and y from 20 + 5 = 25
    // to 40 + 5 = 45.
    const DrawingRect moved = e.getExtent(5, -5);
    EXPECT_EQ(moved.minX, 5.0);
    EXPECT_EQ(moved.minY, 25.0);
    EXPECT_EQ(moved.maxX, 25.0);
    EXPECT_EQ(moved.maxY, 45.0);

    // The extents are presented at (x + refX - offX, y + refY - offY).
    ViewContext view;
    // The shift in x is 100 - 10 = 90, so the box is tested as x 100 to 120, y 20 to 40. Edges are
    // inclusive: a rectangle starting at 120 still counts as overlapping, one starting at 120.5
    // does not.
    view.refX = 100;
    view.offX = 10;
    struct Case {
        const char* name;
        DrawingRect rect;
        bool out;
    } cases[] = {
        {"overlaps", {110, 30, 115, 35}, false},
        {"touches the right edge", {120, 30, 200, 35}, false},
        {"right of it", {120.5, 30, 200, 35}, true},
        {"left of it", {0, 30, 99.5, 35}, true},
        {"above", {110, 41, 115, 50}, true},
        {"below", {110, 0, 115, 19}, true},
        {"unshifted extents would overlap", {10, 20, 30, 40}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.clippedOut(c.rect, view), c.out) << c.name;

    // With no vertices there is nothing to show, so even a huge rectangle leaves the entity
    // clipped out.
    TestEntity empty;
    empty.updateExtent();
    EXPECT_TRUE(empty.clippedOut({-1e6, -1e6, 1e6, 1e6}, ViewContext{}));
}

TEST(Object, SharedTransformsKeepZAndClearFlags)
{
    ViewContext view;
    view.offX = 10;
    view.offY = 20;

    TestEntity moved;
    moved.addPoint(marked(1, 2, 3));
    moved.move(1, 1, view); // the base's move does nothing
    expectPoint(moved.vertices[0], 1, 2, 3);

    TestEntity scaled;
    scaled.addPoint(marked(12, 22, 5));
    // The view offset is added to the given centre. Then x = 10 + (12 - 10) * 2 = 14 and y = 20 +
    // (22 - 20) * 3 = 26. The helper also refreshes grips and extents, as the next checks show.
    scaled.scaleVertices(mmPoint(0, 0, 0), 2, 3, view); // centre (10, 20)
    expectPoint(scaled.vertices[0], 14, 26, 5);
    EXPECT_FALSE(scaled.vertices[0].selected || scaled.vertices[0].hover);
    EXPECT_EQ(scaled.gripRebuilds, 1);
    EXPECT_EQ(scaled.extent.minX, 14.0);

    TestEntity mirrored;
    mirrored.addPoint(marked(15, 23, 5));
    // Unlike the centres for scaling and rotation, the axis points are taken without the view
    // offset: 15 mirrors to 5 about x = 10, where an offset axis at x = 20 would give 25.
    mirrored.mirrorVertices(mmPoint(10, 0, 0), mmPoint(10, 5, 0), view); // the line x = 10
    EXPECT_NEAR(mirrored.vertices[0].x, 5, 1e-5);
    EXPECT_NEAR(mirrored.vertices[0].y, 23, 1e-5);
    EXPECT_EQ(mirrored.vertices[0].z, 5.0);
    EXPECT_FALSE(mirrored.vertices[0].hover);

    TestEntity rotated;
    rotated.addPoint(marked(20, 20, 5));
    rotated.addPoint(marked(10, 30, 5));
    // Angles are in degrees, counterclockwise: (20, 20) lies 10 to the right of the centre and
    // ends 10 above it.
    rotated.rotateVertices(mmPoint(0, 0, 0), 90, view); // about (10, 20)
    expectPoint(rotated.vertices[0], 10, 30, 5);
    expectPoint(rotated.vertices[1], 0, 20, 5);
    EXPECT_FALSE(rotated.vertices[1].selected);
}

TEST(Object, FirstVertexTransformsLeaveTheOthers)
{
    ViewContext view;
    view.offX = 10;

    TestEntity rotated;
    rotated.addPoint(marked(20, 0, 4));
    // The second vertex has the same coordinates as the first, so it would visibly move if the
    // transform reached beyond index 0.
    rotated.addPoint(mmPoint(20, 0, 4));
    rotated.rotateFirstVertex(mmPoint(0, 0, 0), 90, view);
    expectPoint(rotated.vertices[0], 10, 10, 4);
    EXPECT_FALSE(rotated.vertices[0].selected);
    expectPoint(rotated.vertices[1], 20, 0, 4);

    TestEntity mirrored;
    mirrored.addPoint(marked(20, 3, 4));
    mirrored.addPoint(mmPoint(20, 3, 4));
    mirrored.mirrorFirstVertex(mmPoint(0, 0, 0), mmPoint(1, 0, 0), view);
    expectPoint(mirrored.vertices[0], 20, -3, 4);
    expectPoint(mirrored.vertices[1], 20, 3, 4);

    TestEntity empty;
    empty.rotateFirstVertex(mmPoint(0, 0, 0), 90, view);
    // Without vertices the transform touches no point but still rebuilds the grips once.
    EXPECT_EQ(empty.gripRebuilds, 1);
}

// The count field, not points.size(), says how many grips are live. Entries past the count are
// leftovers that a later rebuild overwrites, so code walking the grips must stop at the count.
TEST(Object, GripRebuildsKeepSpareGripsBeyondTheCount)
{
    TestEntity e;
    e.addPoint(marked(1, 2, 3));
    e.addPoint(mmPoint(4, 5, 6));
    e.addPoint(mmPoint(7, 8, 9));
    e.vertices.truncate(2);
    e.flatGripsFromVertices();
    EXPECT_EQ(e.grips.count, 2);
    EXPECT_EQ(e.grips.points.size(), 3u);
    // The flat rebuild sets z to 0 and drops the flags, whereas the copying rebuild below keeps
    // both.
    expectPoint(e.grips[0], 1, 2, 0);
    EXPECT_FALSE(e.grips[0].selected);

    e.copyGripsFromVertices();
    expectPoint(e.grips[0], 1, 2, 3);
    EXPECT_TRUE(e.grips[0].selected);

    // Growing again reuses the kept grip rather than appending after it.
    e.vertices.append(mmPoint(10, 11, 12));
    e.copyGripsFromVertices();
    EXPECT_EQ(e.grips.count, 3);
    EXPECT_EQ(e.grips.points.size(), 3u);
    expectPoint(e.grips[2], 10, 11, 12);
}

TEST(Object, ExtendedDataCopiesDeeply)
{
    ObjectExtData item;
    item.kind = ObjectExtData::StringList;
    item.name = L"a name longer than any fixed buffer would hold, kept whole as it was given";
    item.stringList = {L"one", L"two"};
    ObjectExtData copy = item;
    item.stringList[0] = L"changed";
    item.name.clear();
    EXPECT_EQ(copy.stringList[0], L"one");
    EXPECT_EQ(copy.name.size(), 74u);
}

TEST(RenderFlags, AreProcessWide)
{
    RenderFlags& flags = renderFlags();
    // The flags are shared by the whole process, so they are saved by value here and put back at
    // the end. The checks between are non-fatal EXPECTs, so a failure still reaches the restore.
    const RenderFlags saved = flags;
    flags.paperSpaceRender = true;
    flags.drawPointMarkers = false;
    EXPECT_TRUE(renderFlags().paperSpaceRender);
    EXPECT_FALSE(renderFlags().drawPointMarkers);
    flags = saved;
}

// Grip drawing -----------------------------------------------------------------

class GripDraw : public GLDrawTest {};

// The outline is drawn last in grey and that colour stays current, so a caller drawing several
// grips has to set the fill colour again before each one.
TEST_F(GripDraw, DrawGripLeavesTheColourGrey)
{
    beginFrame(gl_, view_);
    glColor3f(0.0f, 0.5f, 1.0f);
    mmObject::DrawGrip(mmPoint(0.5, 0.5, 0), view_.zoom);
    GLfloat colour[4] = {};
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(colour[0], 0.35f);
    EXPECT_FLOAT_EQ(colour[1], 0.35f);
    EXPECT_FLOAT_EQ(colour[2], 0.35f);

    // A 10-pixel square filled in the colour set before, with a grey outline.
    const Frame frame(gl_);
    EXPECT_EQ(frame.r(128, 127), 0);
    EXPECT_NEAR(frame.b(128, 127), 255, 2);
    EXPECT_FALSE(frame.lit(128, 115));
    EXPECT_FALSE(frame.lit(142, 127));
}

TEST_F(GripDraw, HoverIsGreenAndHotIsRedOnTop)
{
    struct Case {
        const char* name;
        bool hover, hot;
        int r, g, b;
    } cases[] = {
        {"plain grip is blue", false, false, 0, 128, 255},
        {"hover is green", true, false, 26, 204, 26},
        {"hot is red", false, true, 204, 26, 26},
        {"hover and hot show red", true, true, 204, 26, 26},
    };
    for (const Case& c : cases) {
        TestEntity e;
        e.addPoint(mmPoint(20.5, 20.5, 0));
        e.grips[0].hover = c.hover;
        e.grips[0].selected = c.hot;
        beginFrame(gl_, view_);
        // Drawing through the base in grip mode must leave the frame dark, so the pixels checked
        // further down can come only from drawGrips on the same frame.
        e.draw(view_, DrawModeGrips, GL_LINE_STRIP, true); // the base draws nothing
        EXPECT_EQ(Frame(gl_).litCount(), 0) << c.name;
        e.drawGrips(view_);
        const Frame frame(gl_);
        // At one unit a pixel with the origin at (128, 128), the grip at 20.5 falls at column
        // 148.5 and row 107.5, the centre of this pixel.
        const int x = 148;
        const int y = 107;
        EXPECT_NEAR(frame.r(x, y), c.r, 3) << c.name;
        EXPECT_NEAR(frame.g(x, y), c.g, 3) << c.name;
        EXPECT_NEAR(frame.b(x, y), c.b, 3) << c.name;
    }
}

TEST_F(GripDraw, LineGripsAndEmptyLine)
{
    mmLine line;
    beginFrame(gl_, view_);
    // A line without points must survive both modes and draw nothing.
    line.draw(view_, DrawModeGrips, GL_LINE_STRIP, false);
    line.draw(view_, DrawModeNormal, GL_LINE_STRIP, false);
    EXPECT_EQ(Frame(gl_).litCount(), 0);

    line.addPoint(mmPoint(-50.5, 0.5, 0));
    line.addPoint(mmPoint(50.5, 0.5, 0));
    line.updateExtent();
    line.draw(view_, 7, GL_LINE_STRIP, true); // any unclaimed mode draws grips
    const Frame frame(gl_);
    // The ends at -50.5 and 50.5 fall at columns 77.5 and 178.5 and the midpoint at 128, so each
    // sample lies inside a 10-pixel grip. Column 100 below lies between two grips, where only the
    // line itself could light a pixel.
    for (int x : {77, 128, 179})
        EXPECT_NEAR(frame.b(x, 127), 255, 2) << x;
    EXPECT_FALSE(frame.lit(100, 127)); // the outline itself is not drawn
}
