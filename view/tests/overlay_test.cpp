/*
 * Paints a view into an off-screen framebuffer and reads the pixels back to check what is drawn
 * over the scene: the selection window, rubber lines, snap markers, highlights, previews, cursors
 * and input guides. A test first puts the view into the state that a user's actions would leave,
 * then paints a frame, converts drawing points to pixels and looks for ink there. Rasterising may
 * shift a line by a pixel, so many checks accept a small neighbourhood or the best of three rows.
 * The cursor is painted in the same frame, and several tests park it in a corner to keep its ink
 * out of the way.
 */
#include "overlay_fixture.h"

#include "circle.h"
#include "input_guides.h"
#include "pooled_entity.h"
#include "spline.h"
#include "viewport.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The corners are inclusive, so columns 5 to 16 are 12 wide. The start values lie outside the
// frame, x0 far to the right and x1 at -1, so the first hit replaces all four and a box without
// hits reads as empty. Ask empty() before using the sizes.
struct Box {
    int x0 = 1 << 20;
    int y0 = 1 << 20;
    int x1 = -1;
    int y1 = -1;
    bool empty() const { return x1 < x0; }
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};

// Takes in each matching pixel of the whole frame, so the colour must belong to one shape alone; a
// stray pixel elsewhere would stretch the box.
Box boxOf(const Frame& frame, const std::function<bool(std::uint32_t)>& test)
{
    Box b;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (test(frame.rgb(x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

// GoogleTest accepts letters, digits and underscores in parameter names, hence "99 selected"
// becomes "99_selected". Other punctuation in a case name would pass through unchanged.
std::string caseName(const char* name)
{
    std::string s = name;
    std::replace(s.begin(), s.end(), ' ', '_');
    return s;
}

// ---- Selection window --------------------------------------------------------

struct WindowCase {
    const char* name;
    bool dark;
    bool rightToLeft;
    float fill[3];
    bool dashed;
};

class SelectionWindowTest : public OverlayTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(SelectionWindowTest, FillAndOutlineFollowTheDirectionAndTheBackground)
{
    const WindowCase& c = GetParam();
    setDark(c.dark);
    view_.selectionWindowOpen = true;
    const double x0 = c.rightToLeft ? 60.0 : -60.0;
    // The reset gives the corner where the drag starts and the stretch the opposite one; swapping
    // the sign of x is all that turns a window into a crossing.
    view_.resetRubberRect(x0, -40.0);
    view_.stretchRubberRect(-x0, 40.0);
    view_.cursorPixel = {220, 20}; // a crosshair here would cross the picture
    const Frame frame = paint();

    const std::uint32_t background = c.dark ? DarkPixel : WhitePixel;
    // The fill combines with the background: AND on white, OR on the dark one.
    const auto fillByte = [&](int i, int shift) {
        // On dark, a red of 0.3 is 77 or 0x4D, and with the background's 0x20 it gives 0x6D, 109.
        // On white, AND with 0xFF leaves the fill as it is.
        const int f = static_cast<int>(c.fill[i] * 255.0f + 0.5f);
        const int b = channel(background, shift);
        return c.dark ? (f | b) : (f & b);
    };
    const std::uint32_t centre = frame.rgb(128, 128);
    EXPECT_NEAR(channel(centre, 16), fillByte(0, 16), 3) << c.name;
    EXPECT_NEAR(channel(centre, 8), fillByte(1, 8), 3) << c.name;
    EXPECT_NEAR(channel(centre, 0), fillByte(2, 0), 3) << c.name;

    int left = 0, top = 0, right = 0, bottom = 0;
    pixelOf(-60.0, 40.0, left, top);
    pixelOf(60.0, -40.0, right, bottom);
    const auto outline = c.dark ? std::function<bool(std::uint32_t)>(isLight) : isDark;
    int best = 0;
    for (int y = top - 1; y <= top + 1; ++y)
        best = std::max(best, frame.count(left + 10, y, right - 10, y, outline));
    // The row runs from left + 10 to right - 10 inclusive, hence right - left - 19 pixels: 101 for
    // a window 120 pixels wide.
    const double share = best / static_cast<double>(right - left - 19);
    if (c.dashed) {
        EXPECT_GT(share, 0.3) << c.name;
        EXPECT_LT(share, 0.7) << c.name;
    } else {
        EXPECT_GT(share, 0.95) << c.name;
    }
    // No cursor while the window is dragged.
    EXPECT_EQ(frame.count(180, 15, 250, 25, exactly(background)), 71 * 11) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Directions, SelectionWindowTest,
    ::testing::Values(WindowCase{"window on white", false, false, {0.7f, 0.8f, 1.0f}, false},
                      WindowCase{"crossing on white", false, true, {0.7f, 1.0f, 0.8f}, true},
                      WindowCase{"window on dark", true, false, {0.3f, 0.4f, 0.7f}, false},
                      WindowCase{"crossing on dark", true, true, {0.3f, 0.7f, 0.4f}, true}),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return caseName(info.param.name); });

TEST_F(OverlayTest, ACrossingWindowOnTheDarkBackgroundHasNoFillUnderItsGaps)
{
    // The solid strip in the background grey clears the fill where the dashes
    // leave gaps: the outline row holds only white and black.
    setDark(true);
    view_.selectionWindowOpen = true;
    view_.resetRubberRect(60.0, -40.0);
    view_.stretchRubberRect(-60.0, 40.0);
    const Frame frame = paint();
    int left = 0, top = 0, right = 0, bottom = 0;
    pixelOf(-60.0, 40.0, left, top);
    pixelOf(60.0, -40.0, right, bottom);
    // Finds the outline's row as the one with the most light pixels. The count below must then
    // account for each sampled pixel of it, so a fill colour or the plain 0x202931 showing in a
    // gap fails the test.
    int row = top;
    for (int y = top - 1; y <= top + 1; ++y)
        if (frame.count(left + 10, y, right - 10, y, isLight) > frame.count(left + 10, row, right - 10, row, isLight))
            row = y;
    EXPECT_EQ(frame.count(left + 10, row, right - 10, row, [](std::uint32_t c) { return c == 0 || c == 0xFFFFFF; }),
              right - left - 19);
}

// ---- Rubber band, snap markers --------------------------------------------------

class RubberLineTest : public OverlayTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RubberLineTest, LineRubberBandIsInTheOppositeGrey)
{
    const bool dark = GetParam();
    setDark(dark);
    setZoom(5.0f);
    view_.startCommand(4541);
    view_.addCommandPoint(0.0, 0.0, 0.0);
    view_.commandStep = 2; // as LINE leaves it after its first point
    moveTo(10.0, 0.0);
    const Frame frame = paint();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    pixelOf(0.0, 0.0, x0, y0);
    pixelOf(10.0, 0.0, x1, y1);
    // At zoom 5 the 10 units are 50 pixels. The samples at x0 + 2 to x0 + 8 are thus at least 42
    // pixels left of the cursor, just past the bar's 40.
    ASSERT_EQ(x1 - x0, 50);
    // Left of the crosshair's 80-pixel bar, which ends 40 pixels from the cursor.
    const std::uint32_t ink = dark ? 0xFFFFFF : 0x000000;
    int best = 0;
    for (int y = y0 - 1; y <= y0 + 1; ++y)
        best = std::max(best, frame.count(x0 + 2, y, x0 + 8, y, exactly(ink)));
    EXPECT_EQ(best, 7);
    // Above and below the line the background stays.
    EXPECT_EQ(frame.count(x0 + 2, y0 - 6, x0 + 8, y0 - 3, exactly(ink)), 0);
}

INSTANTIATE_TEST_SUITE_P(Backgrounds, RubberLineTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "dark" : "white");
                         });

TEST_F(OverlayTest, EndPointMarkerKeepsItsPixelSizeAtEveryZoom)
{
    view_.startCommand(4541);
    appState().osnapOn = true;
    Box boxes[2];
    const float zooms[2] = {1.0f, 100.0f};
    for (int i = 0; i < 2; ++i) {
        setZoom(zooms[i]);
        // The line is half a pixel long at zoom 1 and 50 pixels at zoom 100, so a marker sized in
        // drawing units would differ a hundredfold between the two frames.
        addLine(0.0, 0.0, 0.5, 0.0);
        moveTo(0.5, 0.0);
        // The snap pass itself decides what the overlay marks.
        ASSERT_TRUE(appState().snapMarker) << zooms[i];
        ASSERT_NEAR(view_.pickPoint.x, 0.5, 1e-9) << zooms[i];
        const Frame frame = paint();
        boxes[i] = boxOf(frame, exactly(OrangePixel));
        ASSERT_FALSE(boxes[i].empty()) << zooms[i];
        int px = 0, py = 0;
        pixelOf(0.5, 0.0, px, py);
        // From -5 to +6 pixels about the end, the line two pixels wide.
        EXPECT_NEAR(boxes[i].x0, px - 5, 2) << zooms[i];
        EXPECT_NEAR(boxes[i].x1, px + 6, 2) << zooms[i];
        EXPECT_NEAR(boxes[i].width(), 12, 2) << zooms[i];
    }
    EXPECT_EQ(boxes[0].width(), boxes[1].width());
    EXPECT_EQ(boxes[0].height(), boxes[1].height());
}

TEST_F(OverlayTest, NearestIsMarkedByTheHourglassWithoutAnyOtherSnap)
{
    view_.startCommand(4541);
    moveTo(-60.0, -60.0);
    // Written after the move because the move's own snap pass fills the same record.
    view_.snapInfo.kind = SnapKindNearest;
    view_.snapInfo.x = 20.0;
    view_.snapInfo.y = 20.0;
    appState().snapMarker = false;
    const Frame frame = paint();
    const Box box = boxOf(frame, exactly(OrangePixel));
    ASSERT_FALSE(box.empty());
    int px = 0, py = 0;
    pixelOf(20.0, 20.0, px, py);
    EXPECT_NEAR(box.x0, px - 5, 2);
    EXPECT_NEAR(box.width(), 12, 2);
    // An hourglass, not a square: its middle column is filled only at the
    // crossing, its sides are open.
    EXPECT_EQ(frame.count(box.x0, py - 2, box.x0, py + 2, exactly(OrangePixel)), 0);
}

TEST_F(OverlayTest, TrackingLineIsDottedAndItsPointSquaredInOrange)
{
    view_.startCommand(4541);
    moveTo(60.0, -60.0);
    // What the tracking of that move left: one alignment through an acquired point.
    TrackingState& t = view_.tracking;
    t.active = true;
    t.firstFound = true;
    t.firstSource = mmPoint(-80.0, 40.0, 0.0);
    t.firstDrawStart = mmPoint(-100.0, 40.0, 0.0);
    t.firstDrawEnd = mmPoint(100.0, 40.0, 0.0);
    const Frame frame = paint();
    int x0 = 0, y = 0;
    // A hundred columns make the expected count plain: 100 / 4 = 25. They end near x 39, left of
    // the cursor's vertical bar at x 60.
    pixelOf(-60.0, 40.0, x0, y);
    int best = 0;
    for (int r = y - 1; r <= y + 1; ++r)
        best = std::max(best, frame.count(x0, r, x0 + 99, r, isDark));
    // Pattern 0x1111: one pixel in four.
    EXPECT_NEAR(best, 25, 3);
    int sx = 0, sy = 0;
    pixelOf(-80.0, 40.0, sx, sy);
    EXPECT_TRUE(frame.any(sx - 7, sy - 7, sx + 7, sy + 7, exactly(OrangePixel)));
}

// ---- Highlight -------------------------------------------------------------------

struct HighlightCase {
    const char* name;
    int lines;
    bool gripsExpected;
};

class HighlightTest : public OverlayTest, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(HighlightTest, OverlayDrawsGripsForAtMost99Selected)
{
    const HighlightCase& c = GetParam();
    // Fills the lower left corner with half-unit lines, ten to a row and two units apart, so that
    // they raise the count without touching the line that is examined.
    for (int i = 0; i < c.lines; ++i)
        addLine(-100.0 + 2.0 * (i % 10), -100.0 + 2.0 * (i / 10), -100.5 + 2.0 * (i % 10), -100.0 + 2.0 * (i / 10));
    addLine(40.0, 40.0, 90.0, 40.0); // the one whose grips are looked for
    view_.selectAll();
    ASSERT_EQ(view_.highlightCount, c.lines + 1);
    view_.cursorPixel = {20, 240};
    const Frame frame = paint();
    int px = 0, py = 0;
    pixelOf(90.0, 40.0, px, py);
    const bool blue = frame.any(px - 6, py - 6, px + 6, py + 6, near(0.0f, 0.5f, 1.0f, 4));
    EXPECT_EQ(blue, c.gripsExpected) << c.name;
    // Highlighted either way: by the overlay, or from 100 on by the scene.
    int mx = 0, my = 0;
    pixelOf(52.0, 40.0, mx, my); // between the grips
    EXPECT_TRUE(frame.any(mx - 3, my - 1, mx + 3, my + 1, isDark)) << c.name;
}

// Each case selects one more line than it adds in the loop, the examined one: 98 + 1 and 99 + 1
// sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Counts, HighlightTest,
                         ::testing::Values(HighlightCase{"99 selected", 98, true},
                                           HighlightCase{"100 selected", 99, false}),
                         [](const ::testing::TestParamInfo<HighlightCase>& info) {
                             return caseName(info.param.name);
                         });

TEST_F(OverlayTest, ABlackLineOnTheDarkBackgroundIsHighlightedInTheOppositeGrey)
{
    setDark(true);
    addLine(-80.0, 30.0, 80.0, 30.0, 0);
    view_.selectAll();
    // The middle grip at (0, 30) would lie in the sampled strip, so grips are switched off.
    view_.showGrips = false;
    view_.cursorPixel = {20, 240};
    const Frame frame = paint();
    int px = 0, py = 0;
    pixelOf(0.0, 30.0, px, py);
    EXPECT_GT(frame.count(px - 40, py - 1, px + 40, py + 1, exactly(0xFFFFFF)), 20);
    EXPECT_EQ(frame.count(px - 40, py - 1, px + 40, py + 1, exactly(0x000000)), 0);
}

// The entity under the cursor is drawn thick in the opposite grey over the
// cached scene: a hover change repaints without redrawing the scene.
TEST_F(OverlayTest, HoveredEntityIsDrawnThickOverTheCachedScene)
{
    // Red, so that the hover's black can be told from the line's own colour.
    auto line = addLine(-80.0, 30.0, 80.0, 30.0, 0xFF0000);
    view_.cursorPixel = {20, 240};
    int px = 0, py = 0;
    pixelOf(0.0, 30.0, px, py);
    // Rows across the red line where the hover's black shows.
    const auto blackAcross = [&](const Frame& frame) {
        int rows = 0;
        for (int y = py - 6; y <= py + 6; ++y)
            rows += frame.any(px - 2, y, px + 2, y, exactly(0x000000)) ? 1 : 0;
        return rows;
    };
    // This first paint also fills the texture cache, which is why the scene must be clean
    // afterwards; the rows below then show that a hover change leaves it so.
    EXPECT_EQ(blackAcross(paint()), 0) << "no hover yet";
    ASSERT_FALSE(view_.sceneDirty);

    struct Row {
        const char* name;
        bool hovered;
        bool erased;
        bool shown;
    };
    const Row rows[] = {{"hovered", true, false, true}, {"hover gone", false, false, false},
                        {"hovered but erased", true, true, false}};
    for (const Row& row : rows) {
        // The flag is changed without marking the scene dirty, so the cached picture still holds
        // the red line and it is the overlay that has to react.
        line->erased = row.erased;
        view_.hoverId = row.hovered ? line->id : -1;
        const Frame frame = paint();
        EXPECT_FALSE(view_.sceneDirty) << row.name;
        // Thick: the line's weight and three pixels more.
        if (row.shown)
            EXPECT_GE(blackAcross(frame), 3) << row.name;
        else
            EXPECT_EQ(blackAcross(frame), 0) << row.name;
    }
}

// ---- Command previews ----------------------------------------------------------

TEST_F(OverlayTest, CirclePreviewRunsThroughTheCursorAboutTheCentre)
{
    view_.startCommand(4561);
    view_.addCommandPoint(10.0, -10.0, 0.0);
    view_.commandStep = 2;
    moveTo(70.0, -10.0); // radius 60
    const Frame frame = paint();
    // The three points lie at distance 60 above, left of and below the centre (10, -10); the
    // fourth, to the right, is the cursor itself.
    for (const auto& [x, y] : {std::pair{10.0, 50.0}, {-50.0, -10.0}, {10.0, -70.0}}) {
        int px = 0, py = 0;
        pixelOf(x, y, px, py);
        EXPECT_TRUE(frame.any(px - 1, py - 1, px + 1, py + 1, isDark)) << x << "," << y;
    }
    // The radius line from the centre to the cursor.
    int cx = 0, cy = 0;
    pixelOf(35.0, -10.0, cx, cy);
    EXPECT_TRUE(frame.any(cx - 1, cy - 1, cx + 1, cy + 1, isDark));
}

TEST_F(OverlayTest, RectanglePreviewReachesTheCursor)
{
    // With an offset of (1000, 2000) the rectangle's drawing corner (940, 1950) is (-60, -50) in
    // the view and (1070, 2030) is (70, 30). The middles are therefore at x 5 and y -10.
    view_.coordOffset = {1000.0, 2000.0};
    view_.startCommand(4581);
    view_.resetRubberRect(940.0, 1950.0); // drawing coordinates
    view_.commandStep = 2;
    moveTo(70.0, 30.0);
    view_.stretchRubberRect(1070.0, 2030.0);
    const Frame frame = paint();
    // Middles of the four sides, in view coordinates.
    for (const auto& [x, y] : {std::pair{5.0, -50.0}, {5.0, 30.0}, {-60.0, -10.0}, {70.0, -10.0}}) {
        int px = 0, py = 0;
        pixelOf(x, y, px, py);
        EXPECT_TRUE(frame.any(px - 1, py - 1, px + 1, py + 1, isDark)) << x << "," << y;
    }
    int mx = 0, my = 0;
    pixelOf(5.0, -10.0, mx, my);
    EXPECT_EQ(frame.rgb(mx, my), WhitePixel);
}

struct MoveCase {
    const char* name;
    double offset;
};

class MovePreviewTest : public OverlayTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovePreviewTest, SelectionIsShownDisplacedFromTheBasePointToTheCursor)
{
    const double d = GetParam().offset;
    view_.coordOffset = {d, d};
    addLine(d - 100.0, d - 100.0, d - 40.0, d - 100.0);
    view_.selectAll();
    view_.startCommand(7211);
    view_.commandStep = 3;
    // The base point is the line's start, (-100, -100) in the view. With the cursor at (20, 60)
    // the displacement is (120, 160), which takes the line's end (-40, -100) to (80, 60).
    view_.commandParams.pointA = mmPoint(d - 100.0, d - 100.0, 0.0);
    view_.showGrips = false;
    moveTo(20.0, 60.0);
    const Frame frame = paint();
    // The moved copy: (20, 60)-(80, 60) in view coordinates.
    int x0 = 0, y0 = 0;
    pixelOf(50.0, 60.0, x0, y0);
    EXPECT_TRUE(frame.any(x0 - 1, y0 - 1, x0 + 1, y0 + 1, isDark)) << GetParam().name;
    int x1 = 0, y1 = 0;
    // x 75 is 55 pixels right of the cursor, past the end of the crosshair's bar, so the ink there
    // comes from the moved copy.
    pixelOf(75.0, 60.0, x1, y1);
    EXPECT_TRUE(frame.any(x1 - 1, y1 - 1, x1 + 1, y1 + 1, isDark)) << GetParam().name;
    // The rubber line from the base point reaches the cursor.
    int rx = 0, ry = 0;
    pixelOf(-40.0, -20.0, rx, ry);
    EXPECT_TRUE(frame.any(rx - 1, ry - 1, rx + 1, ry + 1, isDark)) << GetParam().name;
}

// Near 5.0e6 a 32-bit float steps by 0.5 units, half a pixel at zoom 1. The second case therefore
// asks for the same picture with coordinates where precision starts to matter.
INSTANTIATE_TEST_SUITE_P(Offsets, MovePreviewTest,
                         ::testing::Values(MoveCase{"no offset", 0.0}, MoveCase{"large coordinates", 5.0e6}),
                         [](const ::testing::TestParamInfo<MoveCase>& info) { return caseName(info.param.name); });

class SplinePreviewTest : public OverlayTest {
protected:
    void startSpline()
    {
        view_.startCommand(5171);
        view_.addCommandPoint(-90.0, -30.0, 0.0);
        view_.addCommandPoint(0.0, 60.0, 0.0);
        view_.commandStep = 2;
    }
};

TEST_F(SplinePreviewTest, TwoFitPointsAndTheCursorGiveACurveThroughAllThree)
{
    startSpline();
    moveTo(90.0, -30.0);
    const Frame frame = paint();
    for (const auto& [x, y] : {std::pair{-90.0, -30.0}, {0.0, 60.0}, {90.0, -30.0}}) {
        int px = 0, py = 0;
        pixelOf(x, y, px, py);
        EXPECT_TRUE(frame.any(px - 2, py - 2, px + 2, py + 2, isDark)) << x << "," << y;
    }
    // Curved: the straight line from the first fit point to the cursor is not drawn.
    int mx = 0, my = 0;
    // (0, -30) is the middle of that straight line and 90 pixels from the cursor, clear of its
    // bars.
    pixelOf(0.0, -30.0, mx, my);
    EXPECT_FALSE(frame.any(mx - 2, my - 2, mx + 2, my + 2, isDark));
}

TEST_F(SplinePreviewTest, CursorOnTheLastFitPointGivesAStraightLine)
{
    startSpline();
    moveTo(0.0, 60.0);
    // The mouse works in whole pixels and could miss the fit point by a fraction, so the pick is
    // set to the exact point, which is the case under test.
    view_.pickPoint = mmPoint(0.0, 60.0, 0.0);
    const Frame frame = paint();
    int mx = 0, my = 0;
    // (-45, 15) is the middle of (-90, -30)-(0, 60). The point checked next, (-60, 30), is 30
    // units above the chord, which has y 0 there.
    pixelOf(-45.0, 15.0, mx, my);
    EXPECT_TRUE(frame.any(mx - 1, my - 1, mx + 1, my + 1, isDark));
    // Not the quadratic's bulge beyond the chord.
    int bx = 0, by = 0;
    pixelOf(-60.0, 30.0, bx, by);
    EXPECT_FALSE(frame.any(bx - 2, by - 2, bx + 2, by + 2, isDark));
}

// ---- Cursor ----------------------------------------------------------------------

struct CursorCase {
    const char* name;
    int inputMode;
    bool crosshair;
    bool pickBox;
    bool square; // the hand's stand-in: a filled 16 x 16 square
};

class CursorTest : public OverlayTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, TheInputModeChoosesTheCursor)
{
    const CursorCase& c = GetParam();
    view_.inputMode = c.inputMode;
    view_.cursorPixel = {100, 120};
    const Frame frame = paint();
    // The horizontal bar's row, 35 pixels left of the cursor; the vertical one.
    EXPECT_EQ(isDark(frame.rgb(65, 119)), c.crosshair) << c.name;
    EXPECT_EQ(isDark(frame.rgb(100, 150)), c.crosshair) << c.name;
    // The pick box's outline 4 pixels left of the cursor.
    const int x = 100 - 8 + 4;
    // The picture's left edge is 8 pixels left of the cursor and the outline begins at its column
    // 4, hence 96. A filled square has dark pixels in that column too, so the test also wants (99,
    // 121), inside the box and off the crosshair, not to be dark.
    EXPECT_EQ(frame.count(x, 110, x, 125, isDark) >= 7 && !isDark(frame.rgb(99, 121)), c.pickBox) << c.name;
    // The region is 14 x 14, 196 pixels, all of them within the square. Crosshair and pick box
    // together cover far fewer than 150.
    EXPECT_EQ(frame.count(93, 113, 106, 126, isDark) > 150, c.square) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, CursorTest,
    ::testing::Values(CursorCase{"no input", 0, true, true, false}, CursorCase{"point", 1, true, false, false},
                      CursorCase{"pick one", 2, false, true, false}, CursorCase{"pan", 3, false, false, true}),
    [](const ::testing::TestParamInfo<CursorCase>& info) { return caseName(info.param.name); });

TEST_F(OverlayTest, CrosshairBarsAre80PixelsLongAndTheYCorrectionMovesTheHorizontalOne)
{
    view_.inputMode = 1;
    view_.cursorPixel = {100, 120};
    for (const float correction : {0.0f, 1.0f}) {
        appState().cursorYCorrection = correction;
        view_.sceneDirty = true;
        const Frame frame = paint();
        // Without a correction the bar is one row above the cursor's y of 120, and a correction of
        // 1 moves it down to 120.
        const int row = 119 + static_cast<int>(correction);
        EXPECT_EQ(frame.count(60, row, 139, row, isDark), 80) << correction;
        EXPECT_EQ(frame.count(50, row, 59, row, isDark) + frame.count(140, row, 150, row, isDark), 0) << correction;
        EXPECT_EQ(frame.count(100, 80, 100, 159, isDark), 80) << correction;
        EXPECT_FALSE(isDark(frame.rgb(100, 75))) << correction;
    }
}

TEST_F(OverlayTest, TheSystemArrowStaysOnlyWhileAskedFor)
{
    view_.cursorPixel = {100, 120};
    paint();
    // The list records what the window was asked for, with the newest request at the back; back()
    // on an empty list would be undefined, hence the ASSERT.
    ASSERT_FALSE(window_.cursorHidden.empty());
    EXPECT_TRUE(window_.cursorHidden.back());
    view_.showSystemCursor = true;
    paint();
    EXPECT_FALSE(window_.cursorHidden.back());
}

// ---- Dynamic-input guides ----------------------------------------------------------

TEST_F(OverlayTest, DistanceGuideRunsFiftyPixelsBesideItsSegment)
{
    appState().dynInputOn = true;
    view_.distanceBox.shown = true;
    view_.distanceBox.side = 1;
    // The guide points are window pixels with y downwards, so side 1 puts the guide at y 150 - 50
    // = 100 and side -1 at 200.
    view_.guidePoints[0] = mmPoint(60.0, 150.0, 0.0);
    view_.guidePoints[1] = mmPoint(200.0, 150.0, 0.0);
    view_.cursorPixel = {20, 240};
    const Frame frame = paint();
    const auto grey = near(0.5f, 0.5f, 0.5f, 3);
    // The 4-pixel points 50 pixels above the segment's ends.
    EXPECT_GE(frame.count(57, 97, 63, 103, grey), 9);
    EXPECT_GE(frame.count(197, 97, 203, 103, grey), 9);
    // The dotted line between them.
    int best = 0;
    for (int y = 98; y <= 102; ++y)
        best = std::max(best, frame.count(80, y, 180, y, grey));
    EXPECT_NEAR(best, 50, 6);
    view_.distanceBox.side = -1;
    view_.sceneDirty = true;
    const Frame below = paint();
    EXPECT_GE(below.count(57, 197, 63, 203, grey), 9);
}

TEST_F(OverlayTest, AngleGuideMarksTheHorizontalAtTheSegmentsLength)
{
    appState().dynInputOn = true;
    view_.startCommand(4541);
    view_.distanceBox.shown = true;
    // From the base (60, 180) to the pick (160, 80) the length is sqrt(20000) = 141.4, rounded to
    // 141. The mark is expected on the horizontal through the base at x 60 + 141 = 201.
    view_.basePixel = {60, 180};
    view_.pickPixel = {160, 80};
    view_.cursorPixel = {160, 80};
    const Frame frame = paint();
    const auto grey = near(0.5f, 0.5f, 0.5f, 3);
    const int r = static_cast<int>(std::lround(std::hypot(100.0, 100.0)));
    EXPECT_GE(frame.count(60 + r - 3, 177, 60 + r + 3, 183, grey), 9);
}

} // namespace

namespace {

// A layout whose model space is worked on through one viewport around the
// window's centre.
class LayoutCursorTest : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // GTEST_SKIP returns from the base SetUp alone, so the skip has to be checked again before
        // the view is used without a GL context.
        if (IsSkipped())
            return;
        LayoutSpace& layout = makeSheetView(view_, 200, 200, 1.0);
        view_.setBackgroundLevel(1.0f);
        view_.updateTransforms();
        // Moving the mouse to the window's centre lets the view compute which paper point lies
        // there; the viewport is then built around it.
        view_.onMouseMove(128, 128);
        const double cx = view_.paperCursor.x;
        const double cy = view_.paperCursor.y;
        auto viewport = makePooledEntity<mmViewport>();
        // The id comes first because appendViewport takes it and returns the index that the
        // viewport stores beside it.
        viewport->id = layout.nextEntityId();
        viewport->viewportIndex = layout.appendViewport(viewport->id);
        viewport->lineWeight = 1;
        viewport->shown = true;
        // At 1 pixel per millimetre the 80 mm square covers about pixels 88 to 168 in both
        // directions, so (20, 20) is well outside it.
        viewport->addPoint(mmPoint(cx - 40.0, cy - 40.0, 0.0));
        viewport->addPoint(mmPoint(cx + 40.0, cy - 40.0, 0.0));
        viewport->addPoint(mmPoint(cx + 40.0, cy + 40.0, 0.0));
        viewport->addPoint(mmPoint(cx - 40.0, cy + 40.0, 0.0));
        viewport->updateExtent();
        AddEntity(layout, viewport);
        view_.currentViewportId = viewport->id;
        view_.currentViewportIndex = viewport->viewportIndex;
        view_.paperSpaceActive = false;
        view_.inputMode = 1;
        view_.updateTransforms();
        view_.sceneDirty = true;
    }
};

TEST_F(LayoutCursorTest, OutsideTheCurrentViewportTheArrowReplacesTheCrosshair)
{
    view_.onMouseMove(128, 128);
    Frame inside = paint();
    ASSERT_FALSE(window_.cursorHidden.empty());
    EXPECT_TRUE(window_.cursorHidden.back());
    EXPECT_GE(inside.count(100, 127, 150, 127, isDark), 40);

    view_.onMouseMove(20, 20);
    paint();
    EXPECT_FALSE(window_.cursorHidden.back());
}

} // namespace

namespace {

struct ModuleCase {
    const char* name;
    int moduleInputMode;
    bool lineExpected;
};

class ModuleRubberBandTest : public OverlayTest, public ::testing::WithParamInterface<ModuleCase> {};

TEST_P(ModuleRubberBandTest, OnlyAPointRequestWithABasePointGetsTheRubberBand)
{
    const ModuleCase& c = GetParam();
    view_.extensionCommandId = 31035;
    view_.inputMode = 1;
    view_.moduleInputMode = c.moduleInputMode;
    view_.coordOffset = {500.0, 500.0};
    // 400 less the offset of 500 is -100 in the view. The middle of the band to (60, 60) is then
    // (-20, -20), 80 pixels from the cursor in both directions.
    view_.moduleBasePoint = mmPoint(400.0, 400.0, 0.0); // drawing coordinates
    moveTo(60.0, 60.0);
    const Frame frame = paint();
    // The middle of (-100, -100)-(60, 60), away from the crosshair.
    int px = 0, py = 0;
    pixelOf(-20.0, -20.0, px, py);
    EXPECT_EQ(frame.any(px - 1, py - 1, px + 1, py + 1, isDark), c.lineExpected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Requests, ModuleRubberBandTest,
                         ::testing::Values(ModuleCase{"point with base", 2, true}, ModuleCase{"point", 1, false},
                                           ModuleCase{"objects", 3, false}),
                         [](const ::testing::TestParamInfo<ModuleCase>& info) { return caseName(info.param.name); });

} // namespace
