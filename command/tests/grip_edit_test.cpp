// Grip editing through mouse moves and clicks over the view: hover, grab,
// drop, and Esc.
#include "app_state.h"
#include "circle.h"
#include "dimension.h"
#include "drawing_data.h"
#include "glyph_table.h"
#include "command_session.h"
#include "line.h"
#include "object.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "selection_set.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr double Zoom = 10.0; // pixels per drawing unit

void zoomSession(CommandSession& s)
{
    s.view.modelViewports.viewportZoom[0] = static_cast<float>(Zoom);
    // The transforms have to follow the new zoom before a drawing point is turned into a pixel, or
    // the cursor would be put in the wrong place.
    s.refreshTransforms();
}

void click(CommandSession& s, double x, double y)
{
    s.pointAt(x, y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
}

mmLine& addLine(CommandSession& s, double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x0, y0, 0));
    line->addPoint(mmPoint(x1, y1, 0));
    return s.add(line);
}

// Selects the entity the way the user does: a click on it.
void selectByClick(CommandSession& s, const mmObject& entity, double x, double y)
{
    click(s, x, y);
    // A failed assertion here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(entity.selected);
}

TEST(GripEdit, LineMiddleGripMovesTheWholeLine)
{
    CommandSession s;
    zoomSession(s);
    mmLine& line = addLine(s, 0, 0, 10, 0);
    selectByClick(s, line, 2, 0);

    // The line's grips are 0 at the start, 1 in the middle and 2 at the end. Four pixels are 0.4
    // units at this zoom, and that is near enough to make the grip hot.
    s.pointAt(5, 4.0 / Zoom); // 4 pixels from the middle grip
    EXPECT_TRUE(appState().gripHot);
    EXPECT_EQ(appState().tempPointIndex, 1);
    EXPECT_TRUE(line.grips[1].hover);
    // The first press and release grabs the grip and starts the edit; the next click drops it.
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    EXPECT_EQ(s.view.commandId, CommandStateGripEdit);
    EXPECT_EQ(s.view.commandStep, 1);
    EXPECT_TRUE(line.grips[1].selected);

    const int undoBefore = s.drawing.undo.depth();
    // The move is counted from the grip, not from where it was pressed: (5, 0) to (7, 3) shifts
    // both ends by (2, 3), although the press was 0.4 above the grip.
    click(s, 7, 3);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.view.inputMode, 0);
    EXPECT_NEAR(line.vertices[0].x, 2.0, 1e-9);
    EXPECT_NEAR(line.vertices[0].y, 3.0, 1e-9);
    EXPECT_NEAR(line.vertices[1].x, 12.0, 1e-9);
    EXPECT_NEAR(line.vertices[1].y, 3.0, 1e-9);
    EXPECT_EQ(s.drawing.undo.depth(), undoBefore + 1);
    ASSERT_EQ(s.events.modified.size(), 1u);
    EXPECT_EQ(s.events.modified[0], line.id);

    // The undo step brings the line back.
    s.type(L"UNDO");
    EXPECT_NEAR(FindEntity(s.drawing.model, line.id)->vertices[0].y, 0.0, 1e-9);
}

TEST(GripEdit, SixPixelsAwayTheClickSelectsInstead)
{
    CommandSession s;
    zoomSession(s);
    mmLine& line = addLine(s, 0, 0, 10, 0);
    selectByClick(s, line, 2, 0);
    s.pointAt(5, 6.0 / Zoom);
    // At 6 pixels the grip is no longer hot, so with the 4 pixels of the test above the limit is
    // held between the two. The press is then an ordinary one, and no edit starts.
    EXPECT_FALSE(appState().gripHot);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.view.inputType, 3);
    EXPECT_TRUE(line.selected);
}

TEST(GripEdit, EscAfterAGrabLeavesTheLineAsItWas)
{
    CommandSession s;
    zoomSession(s);
    mmLine& line = addLine(s, 0, 0, 10, 0);
    selectByClick(s, line, 2, 0);
    // 0.2 units are 2 pixels, so this grabs the end grip.
    s.pointAt(10, 0.2);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
    // The cursor moves away before Esc, so there is a drag under way to give up; the end must
    // still be at (10, 0), with no event sent.
    s.pointAt(30, 30);
    s.key(keys::Esc);
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_FALSE(line.erased);
    EXPECT_NEAR(line.vertices[1].x, 10.0, 1e-9);
    EXPECT_NEAR(line.vertices[1].y, 0.0, 1e-9);
    EXPECT_TRUE(s.events.modified.empty());
}

TEST(GripEdit, CircleQuadrantGripSetsTheRadiusFromAnyGrip)
{
    struct Row {
        double gripX, gripY, dropX, dropY;
    };
    // The new radius is the distance from the centre to the drop, whatever side the grip was on:
    // for (4.2, 5.6) it is the root of 17.64 + 31.36 = 49, so 7.
    const Row rows[] = {
        {5, 0, 7, 0},
        {0, 5, 0, -7},
        {-5, 0, 0, 7},
        {0, -5, 4.2, 5.6}, // 7 from the centre on a slant
    };
    for (const Row& row : rows) {
        CommandSession s;
        zoomSession(s);
        auto made = makePooledEntity<mmCircle>();
        made->addPoint(mmPoint(0, 0, 0));
        made->radius = 5.0;
        mmCircle& circle = s.add(made);
        // This point is on the circle at 45 degrees, midway between two quadrant grips, so the
        // click selects and does not grab.
        selectByClick(s, circle, 5 / std::sqrt(2.0), 5 / std::sqrt(2.0));
        s.pointAt(row.gripX, row.gripY);
        ASSERT_TRUE(appState().gripHot) << row.gripX << "," << row.gripY;
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        click(s, row.dropX, row.dropY);
        EXPECT_NEAR(circle.radius, 7.0, 1e-9) << row.gripX << "," << row.gripY;
        EXPECT_NEAR(circle.vertices[0].x, 0.0, 1e-12);
    }
}

TEST(GripEdit, ADropThatChangesNothingRecordsNothing)
{
    CommandSession s;
    zoomSession(s);
    auto made = makePooledEntity<GLTexture>();
    // The outline repeats its first point at the end, so there are five vertices and the gripped
    // corner (8, 6) is vertex 2.
    for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(8, 0, 0), mmPoint(8, 6, 0), mmPoint(0, 6, 0), mmPoint(0, 0, 0)})
        made->addPoint(p);
    made->width = 8;
    made->height = 6;
    GLTexture& image = s.add(made);
    mmLine& line = addLine(s, 20, 0, 30, 0);

    struct Row {
        const char* name;
        const mmObject* entity;
        double selectX, selectY, gripX, gripY, dropX, dropY;
    };
    const Row rows[] = {
        {"image corner", &image, 4, 0, 8, 6, 15, 15},
        {"line end onto itself", &line, 25, 0, 30, 0, 30, 0},
    };
    for (const Row& row : rows) {
        s.view.deselectAll();
        selectByClick(s, *row.entity, row.selectX, row.selectY);
        s.pointAt(row.gripX, row.gripY);
        ASSERT_TRUE(appState().gripHot) << row.name;
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        ASSERT_EQ(s.view.commandId, CommandStateGripEdit) << row.name;
        // The depth is taken after the grab, so the check covers the drop. Neither row may add a
        // step: the image corner stays where it is, and the line end comes back to its own place.
        const int undoBefore = s.drawing.undo.depth();
        click(s, row.dropX, row.dropY);
        EXPECT_EQ(s.view.commandId, 0) << row.name;
        EXPECT_EQ(s.drawing.undo.depth(), undoBefore) << row.name;
        EXPECT_TRUE(s.events.modified.empty()) << row.name;
    }
    EXPECT_NEAR(image.vertices[2].x, 8.0, 1e-12);
}

TEST(GripEdit, PolylineArcGrips)
{
    struct Row {
        const char* name;
        double dropX, dropY;
        // The bulge is the height of the arc over half the chord, here 5, and is positive below a
        // segment that runs to the right. A drop at y -2.5 gives 2.5 / 5 = 0.5, one at y 5 gives
        // -1, and one on the chord gives 0.
        double bulge;
    };
    // The segment (0,0)-(10,0) bulges by 1: a half circle whose middle grip
    // lies 5 below the chord.
    const Row rows[] = {
        {"onto the chord: straight", 5, 0, 0.0},
        {"to the other side", 5, 5, -1.0},
        {"flatter", 5, -2.5, 0.5},
    };
    for (const Row& row : rows) {
        CommandSession s;
        zoomSession(s);
        auto made = makePooledEntity<mmPolyline>();
        made->addPoint(mmPoint(0, 0, 0));
        made->addPoint(mmPoint(10, 0, 0));
        // There is one bulge for each vertex, belonging to the segment that starts there; the last
        // has no segment to bend in an open polyline.
        made->bulges = {1.0, 0.0};
        mmPolyline& polyline = s.add(made);
        ASSERT_NEAR(polyline.grips[1].y, -5.0, 1e-9) << "the middle grip of the arc";
        selectByClick(s, polyline, 0, 0);
        s.pointAt(polyline.grips[1].x, polyline.grips[1].y);
        ASSERT_TRUE(appState().gripHot) << row.name;
        ASSERT_EQ(appState().tempPointIndex, 1) << row.name;
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        click(s, row.dropX, row.dropY);
        EXPECT_NEAR(polyline.bulges[0], row.bulge, 1e-9) << row.name;
        EXPECT_NEAR(polyline.vertices[0].x, 0.0, 1e-12) << row.name;
        EXPECT_NEAR(polyline.vertices[1].x, 10.0, 1e-12) << row.name;
        EXPECT_EQ(s.events.modified.size(), 1u) << row.name;
    }
}

// The properties palette as the drop sees it.
class VertexPalette : public SelectionPalette {
public:
    // -1 means that no vertex has been reported yet, so the test can tell a call from none.
    int vertex = -1;
    void refreshValues() override {}
    void setCurrentVertex(int v) override { vertex = v; }
};

TEST(GripEdit, StraightSegmentMiddleGripMovesItsFirstVertex)
{
    // Declared before the session so that it outlives it, since the selection keeps a bare pointer
    // to it; the pointer is also cleared at the end of the test.
    VertexPalette palette;
    CommandSession s;
    s.drawing.model.selection.setPalette(&palette);
    zoomSession(s);
    auto made = makePooledEntity<mmPolyline>();
    made->addPoint(mmPoint(0, 0, 0));
    made->addPoint(mmPoint(10, 0, 0));
    made->addPoint(mmPoint(10, 10, 0));
    mmPolyline& polyline = s.add(made);
    selectByClick(s, polyline, 5, 0);
    s.pointAt(10, 0);
    // Grip and vertex numbers differ: the hot grip at (10, 0) is number 2, but the vertex it moves
    // is number 1, and that is the number the palette must get.
    ASSERT_EQ(appState().tempPointIndex, 2);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    click(s, 12, -3);
    EXPECT_NEAR(polyline.vertices[1].x, 12.0, 1e-12);
    EXPECT_NEAR(polyline.vertices[1].y, -3.0, 1e-12);
    EXPECT_NEAR(polyline.vertices[0].x, 0.0, 1e-12);
    EXPECT_NEAR(polyline.vertices[2].y, 10.0, 1e-12);
    EXPECT_EQ(palette.vertex, 1) << "the palette shows the vertex moved";
    s.drawing.model.selection.setPalette(nullptr);
}

TEST(GripEdit, LinearDimensionLineGripFollowsTheOrientationRule)
{
    struct Row {
        double dropX, dropY;
        // A drop above both origins keeps the line horizontal: P4 takes its y from the drop and
        // its x from P1, so (5, 12) gives (10, 12). A drop beside them, between their heights,
        // turns it vertical: P4 takes x from the drop and y from P1, so (14, 3) gives (14, 6).
        double p4x, p4y;
    };
    // Origins (0, 0) and (10, 6), the dimension line horizontal at y 9.
    const Row rows[] = {{5, 12, 10, 12}, {14, 3, 14, 6}};
    for (const Row& row : rows) {
        CommandSession s;
        zoomSession(s);
        // applyDimStyle() is handed the glyph table further down, so the table is built first.
        s.view.buildGlyphTable();
        auto made = makePooledEntity<mmDimension>();
        made->kind = DimensionLinear;
        made->initDefinitionPoints();
        made->P0 = mmPoint(0, 0, 0);
        made->P1 = mmPoint(10, 6, 0);
        made->P4 = mmPoint(10, 9, 0);
        made->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 0.0f);
        mmDimension& dimension = s.add(made);
        const mmPoint grip = dimension.grips[2];
        ASSERT_NEAR(grip.x, 10.0, 1e-9);
        ASSERT_NEAR(grip.y, 9.0, 1e-9);
        selectByClick(s, dimension, 5, 9);
        s.pointAt(grip.x, grip.y);
        ASSERT_TRUE(appState().gripHot);
        ASSERT_EQ(appState().tempPointIndex, 2);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        // dimensionEdit is set by the grab and must be clear again after the drop.
        ASSERT_TRUE(s.view.dimensionEdit);
        click(s, row.dropX, row.dropY);
        EXPECT_NEAR(dimension.P4.x, row.p4x, 1e-9) << row.dropX << "," << row.dropY;
        EXPECT_NEAR(dimension.P4.y, row.p4y, 1e-9) << row.dropX << "," << row.dropY;
        EXPECT_NEAR(dimension.P0.x, 0.0, 1e-12);
        EXPECT_FALSE(s.view.dimensionEdit);
        EXPECT_EQ(s.events.modified.size(), 1u);
    }
}

TEST(GripEdit, AGrabNeedsNoCommandRunning)
{
    CommandSession s;
    zoomSession(s);
    mmLine& line = addLine(s, 0, 0, 10, 0);
    selectByClick(s, line, 2, 0);
    s.type(L"LINE");
    // The point is 2 pixels from the middle grip of a selected line, near enough to be hot if no
    // command were running.
    s.pointAt(5, 0.2);
    EXPECT_FALSE(appState().gripHot) << "a command's point step has no grip hover";
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    EXPECT_EQ(s.view.commandId, 4541);
    EXPECT_EQ(s.view.commandStep, 2) << "the click was the line's first point";
}

} // namespace

// With the cursor resting on a grip the wheel zooms about the grip, not
// the mouse: the grip keeps its pixel, ready to be grabbed where it was.
// The mouse lies about 4.5 px off the grip, so a zoom about the mouse would
// carry the grip several pixels away.
TEST(GripEdit, TheWheelZoomsAboutTheHotGrip)
{
    struct Row {
        // One message may carry several notches: 600 is five steps of 120 at once, and the grip
        // has to hold its place in either form.
        std::vector<int> deltas;
        double gripX, gripY; // a grip of the line (0,0)-(10,0)
        int index;
        double mouseDx, mouseDy; // pixels from the grip
    };
    const Row rows[] = {
        {{120, 120, 120, 120}, 10, 0, 2, 4, 2},
        {{600}, 0, 0, 0, -4, -2},
        {{-600}, 5, 0, 1, -4, 2},
        {{-120, -120, -120, -120, 120}, 10, 0, 2, 2, -4},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        CommandSession s;
        zoomSession(s);
        mmLine& line = addLine(s, 0, 0, 10, 0);
        selectByClick(s, line, 2, 0);
        s.pointAt(row.gripX + row.mouseDx / Zoom, row.gripY + row.mouseDy / Zoom);
        ASSERT_TRUE(appState().gripHot);
        ASSERT_EQ(appState().tempPointIndex, row.index);
        const PixelPoint before = s.pixelOf(row.gripX, row.gripY);
        const PixelPoint mouse = s.view.cursorPixel;

        // Every message carries the same mouse pixel, as the mouse itself does not move while the
        // wheel turns.
        for (int delta : row.deltas)
            s.view.onMouseWheel(0, delta, mouse);
        // pixelOf() needs the transforms of the new zoom; with the old ones the grip would seem to
        // stay put whatever the wheel did.
        s.refreshTransforms();
        const PixelPoint after = s.pixelOf(row.gripX, row.gripY);
        // One pixel is allowed for rounding to whole pixels, well under the shift that a zoom
        // about the mouse would cause.
        EXPECT_LE(std::abs(after.x - before.x), 1);
        EXPECT_LE(std::abs(after.y - before.y), 1);

        // The grip is still the one a click grabs.
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        EXPECT_EQ(s.view.commandId, CommandStateGripEdit);
        EXPECT_TRUE(line.grips[row.index].selected);
        s.key(keys::Esc);
    }
}
