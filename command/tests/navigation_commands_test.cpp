/*
 * Drives a view by wheel, middle button, clicks and typed commands, and checks the zoom, pan,
 * orbit and settings that result, along with the prompt or message left for the user. Typed lines
 * enter through a CommandSession, mouse calls go straight to its view, and results are read back
 * from the view, the prompt and the history. Expected pixels and zooms rest on a client of 1000 x
 * 800 pixels with its centre at (500, 400) and a starting zoom of 1. Command output, printer
 * source and dialogs are set through global functions, so the helper types that replace them reset
 * them in their destructors.
 */
#include "app_state.h"
#include "block.h"
#include "command_output.h"
#include "command_session.h"
#include "frame_services.h"
#include "line.h"
#include "pooled_entity.h"
#include "printer_metrics.h"
#include "screen_conversion.h"
#include "settings_store.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

bool endsWith(const std::wstring& text, const std::wstring& tail)
{
    // The size test must come first: the sizes are unsigned, so a text shorter than the tail would
    // wrap the subtraction round to a huge position and compare would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The search resumes one character after the last hit, so overlapping hits would count as well;
// the warning texts passed here cannot overlap themselves.
int count(const std::wstring& text, const std::wstring& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The history gets the view's messages as the command window would show them.
struct OutputToLine {
    // The output is a global pointer into the session, so this object must be declared after its
    // session: it is then destroyed first and clears the pointer while the line still exists.
    explicit OutputToLine(CommandSession& s) { setCommandOutput(&s.line); }
    ~OutputToLine() { setCommandOutput(nullptr); }
};

double zoomOf(CommandSession& s)
{
    return s.view.viewports().viewportZoom[0];
}

// The drawing point under a window pixel, through the view's transform.
void pointUnder(CommandSession& s, PixelPoint pixel, double& x, double& y)
{
    // The transform is brought up to date first, because a wheel step or pan changes the zoom and
    // pan that it is built from. The function returns void and hands back x and y by reference
    // because ASSERT_TRUE can only be used in a void function.
    s.view.updateTransforms();
    ASSERT_TRUE(screenToWorld(pixel.x, pixel.y, x, y, s.view.modelTransform));
}

// The cursor is put off the centre on purpose: a zoom about the window's centre would hold the
// centre still but would move the point under this cursor.
TEST(WheelZoom, ANotchInAndOutGivesTheZoomBackWithThePointUnderTheCursorFixed)
{
    CommandSession s;
    s.pointAt(120.0, -75.0);
    const PixelPoint mouse = s.view.cursorPixel;
    double x0 = 0.0, y0 = 0.0;
    pointUnder(s, mouse, x0, y0);
    const double before = zoomOf(s);

    s.view.onMouseWheel(0, 120, mouse);
    // One notch of 120 multiplies the zoom by 1.224, and a notch of -120 divides by the same
    // number, so the pair gives back the starting zoom to within rounding.
    EXPECT_NEAR(zoomOf(s), before * 1.224, before * 1e-6);
    double x1 = 0.0, y1 = 0.0;
    pointUnder(s, mouse, x1, y1);
    EXPECT_NEAR(x1, x0, 1e-3);
    EXPECT_NEAR(y1, y0, 1e-3);

    s.view.onMouseWheel(0, -120, mouse);
    EXPECT_LT(std::fabs(zoomOf(s) - before) / before, 1e-9);
    pointUnder(s, mouse, x1, y1);
    EXPECT_NEAR(x1, x0, 1e-3);
    EXPECT_NEAR(y1, y0, 1e-3);
}

TEST(WheelZoom, TheLimitWarnsOnceAndAZoomOutRearmsIt)
{
    CommandSession s;
    // Needed here because the limit warning comes from the view; without it the history would not
    // receive the text that the test counts.
    OutputToLine output(s);
    s.type(L"ZOOM");
    s.type(L"S");
    s.type(L"800000");
    EXPECT_EQ(zoomOf(s), 800000.0);
    EXPECT_EQ(s.view.commandId, 0);

    s.view.onMouseWheel(0, 120, s.view.cursorPixel);
    // 800000 x 1.224 = 979200 is still accepted. The next notch would give 1198540.8, so it is
    // refused, the zoom stays at 979200 and the warning is written.
    EXPECT_EQ(zoomOf(s), 979200.0);
    s.view.onMouseWheel(0, 120, s.view.cursorPixel);
    EXPECT_EQ(zoomOf(s), 979200.0);
    EXPECT_TRUE(endsWith(s.line.history, L"\r\nWarning: Zoom too large!")) << testing::PrintToString(s.line.history);
    // A further notch at the limit is refused silently, so turning the wheel on does not fill the
    // history with the same line.
    s.view.onMouseWheel(0, 120, s.view.cursorPixel);
    EXPECT_EQ(count(s.line.history, L"Warning: Zoom too large!"), 1);

    // The step down to about 800000 arms the warning again. Of the two notches that follow, the
    // first is accepted and reaches 979200 again, the second is refused and writes the second
    // warning.
    s.view.onMouseWheel(0, -120, s.view.cursorPixel);
    EXPECT_NEAR(zoomOf(s), 800000.0, 1.0);
    s.view.onMouseWheel(0, 120, s.view.cursorPixel);
    s.view.onMouseWheel(0, 120, s.view.cursorPixel);
    EXPECT_EQ(count(s.line.history, L"Warning: Zoom too large!"), 2);
}

// The timer must survive the first tick(100) after the last notch and be gone after the second.
// The flag in the view has to follow the clock, so both are checked at the end.
TEST(WheelZoom, TheWheelTimerRunsUntilTheWheelRests)
{
    CommandSession s;
    s.view.onMouseWheel(0, 120, s.view.cursorPixel);
    EXPECT_TRUE(s.clock.running(CMyView::WheelTimer));
    s.view.onMouseWheel(0, 120, s.view.cursorPixel);
    s.tick(100);
    EXPECT_TRUE(s.clock.running(CMyView::WheelTimer));
    s.tick(100);
    EXPECT_FALSE(s.clock.running(CMyView::WheelTimer));
    EXPECT_FALSE(s.view.wheelTimerRunning);
}

TEST(MiddleButton, ADragPansAndWithShiftOrbits)
{
    CommandSession s;
    // The cursor pixel at the press is the origin of the drag, so it is set before onMButtonDown.
    // From (500, 400) to (530, 380) the pan changes by +30 and -20, one unit per pixel.
    s.view.cursorPixel = PixelPoint{500, 400};
    const double panX = s.view.viewports().viewportPanX[0];
    const double panY = s.view.viewports().viewportPanY[0];
    s.view.onMButtonDown(false);
    EXPECT_EQ(s.view.inputMode, 3);
    EXPECT_TRUE(s.view.dragNavigation(530, 380));
    s.view.onMButtonUp(false);
    EXPECT_EQ(s.view.inputMode, 0);
    // After the release the move is not taken as navigation: the call returns false and the pan
    // checked below still shows the 30 and -20 of the drag itself.
    EXPECT_FALSE(s.view.dragNavigation(540, 380));
    EXPECT_DOUBLE_EQ(s.view.viewports().viewportPanX[0], panX + 30.0);
    EXPECT_DOUBLE_EQ(s.view.viewports().viewportPanY[0], panY - 20.0);

    s.view.cursorPixel = PixelPoint{540, 380};
    s.view.onMButtonDown(true);
    // From (540, 380) to (570, 390) the 30 pixels sideways go into angle 2 and the 10 pixels down
    // into angle 0, one degree of angle per pixel. The pan must not move, which tells the orbit
    // apart from the plain drag.
    EXPECT_TRUE(s.view.dragNavigation(570, 390));
    EXPECT_EQ(s.view.viewPreset, 6);
    EXPECT_FLOAT_EQ(s.view.orbitAngles[2], 30.0f);
    EXPECT_FLOAT_EQ(s.view.orbitAngles[0], 10.0f);
    EXPECT_DOUBLE_EQ(s.view.viewports().viewportPanX[0], panX + 30.0);
    s.view.onMButtonUp(true);
    // The release folds the drag into the orbit.
    EXPECT_FLOAT_EQ(s.view.orbitAngles[0], 0.0f);
    // The matrix must have left its starting value: the angle going back to 0 would otherwise also
    // fit a release that just dropped the drag.
    EXPECT_NE(s.view.orbitMatrix[0], 1.0f);
}

TEST(ZoomCommand, TheRealTimeDragZoomsUpInAndSidewaysOut)
{
    CommandSession s;
    s.type(L"Z");
    // An empty line at the first prompt picks the real-time zoom, which then waits in step 2 for
    // the drag.
    s.type(L"");
    EXPECT_EQ(s.view.commandStep, 2);
    EXPECT_EQ(s.line.line, L"Hold left mouse button and move up/down. Hit <Enter> or <Esc> to exit.");
    const double before = zoomOf(s);
    // The button state and the last drag height are set by hand in place of a click, so the move
    // to y = 390 counts as 10 pixels up from 400.
    s.view.leftButtonDown = true;
    s.view.zoomDragY = 400;
    s.view.dragNavigation(500, 390);
    EXPECT_NEAR(zoomOf(s), before * 1.0302, before * 1e-6);
    s.view.dragNavigation(510, 390);
    // The second move has the same y, and a move that is not upward zooms out. Its factor
    // 98.0392156862745 / 101 is 1 / 1.0302, so the zoom comes back to where it was before the
    // drag.
    EXPECT_NEAR(zoomOf(s), before * 1.0302 * (98.0392156862745 / 101), before * 1e-6);
    s.view.leftButtonDown = false;
    s.type(L"");
    EXPECT_EQ(s.view.commandId, 0);
}

// The zoom is the smaller of the two fits, so the whole window shows: 1000 / 100 = 10 pixels per
// unit across against 800 / 50 = 16 up. Its middle (50, 25) lands on the client's centre. Two
// equal corners would mean a division by zero; that window ends the command with a message and
// leaves the zoom at 10.
TEST(ZoomCommand, AWindowFillsTheClientAndAnEmptyOneIsRefused)
{
    CommandSession s;
    s.type(L"Z");
    s.type(L"w");
    EXPECT_EQ(s.line.line, L"Specify first window's corner: ");
    s.type(L"0,0");
    EXPECT_EQ(s.line.line, L"Specify second window's corner: ");
    s.type(L"100,50");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_NEAR(zoomOf(s), 10.0, 1e-5);
    const PixelPoint centre = s.pixelOf(50.0, 25.0);
    EXPECT_NEAR(centre.x, 500, 1);
    EXPECT_NEAR(centre.y, 400, 1);

    s.type(L"Z");
    s.type(L"w");
    s.type(L"5,5");
    s.type(L"5,5");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_NEAR(zoomOf(s), 10.0, 1e-5);
    EXPECT_NE(s.line.history.find(L"Zoom window has no width or height! Zoom not changed."), std::wstring::npos);
}

TEST(ZoomCommand, ScalesThatAreNoZoomAreRefused)
{
    // A refused factor is asked again; none is taken by its leading digits.
    for (const wchar_t* text : {L"0", L"-2", L"abc", L"2x", L"1,5"}) {
        CommandSession s;
        // The texts include "2x" and "1,5" because a parser that stops at the first bad character
        // would read them as 2 and 1. After a refusal the command stays active with the same
        // prompt, and the 2 typed next is taken as an absolute zoom, not as a multiple.
        const double before = zoomOf(s);
        s.type(L"ZOOM");
        s.type(L"s");
        EXPECT_EQ(s.line.line, L"Specify scale factor <1.0000>: ");
        s.type(text);
        EXPECT_EQ(zoomOf(s), before) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(s.view.commandId, 6221);
        EXPECT_EQ(s.line.line, L"Specify scale factor <1.0000>: ");
        EXPECT_NE(s.line.history.find(L"Scale factor must be a number above 0! Zoom not changed."), std::wstring::npos);
        s.type(L"2");
        EXPECT_EQ(zoomOf(s), 2.0);
        EXPECT_EQ(s.view.commandId, 0);
    }
    CommandSession s;
    s.type(L"ZOOM");
    s.type(L"S");
    // Enter takes the factor offered in the prompt, 1.0000, which is the zoom the session already
    // has.
    s.type(L"");
    EXPECT_EQ(zoomOf(s), 1.0);
}

// Center: the point typed or clicked comes to the window's centre, shown at
// the height typed, at a magnification of the shown height ("2x"), or at the
// shown height (Enter).
TEST(ZoomCommand, CenterShowsThePointAtTheHeightAsked)
{
    // The zoom expected is 800 divided by the height shown: a height of 80 gives 10. With "2x" the
    // shown height of 800 is halved, giving 2; "0.5X" doubles it, giving 0.5, and shows that the
    // letter's case does not matter. The centre "@100<0" is relative and polar, 100 units at angle
    // 0, and gives (100, 0) in a fresh session.
    const struct {
        const wchar_t* centre;
        const wchar_t* height;
        double cx, cy;
        double zoom; // pixels per unit; the window is 800 pixels high
    } rows[] = {
        {L"50,25", L"80", 50.0, 25.0, 10.0},
        {L"c", L"", 0.0, 0.0, 1.0}, // "c" is no point: asked again, then a click
        {L"-30,40", L"2x", -30.0, 40.0, 2.0},
        {L"@100<0", L"0.5X", 100.0, 0.0, 0.5},
        {L"10,10", L"", 10.0, 10.0, 1.0},
    };
    for (const auto& row : rows) {
        CommandSession s;
        // Both spellings must lead to the same prompt. Esc drops the command each time, so that
        // the next ZOOM is read as a command and not as an answer.
        for (const wchar_t* option : {L"C", L"Center"}) {
            s.type(L"ZOOM");
            s.type(option);
            EXPECT_EQ(s.line.line, L"Specify center point: ") << testing::PrintToString(std::wstring(option));
            s.key(keys::Esc);
        }
        s.type(L"Z");
        s.type(L"c");
        s.type(row.centre);
        if (std::wstring(row.centre) == L"c") {
            EXPECT_EQ(s.line.line, L"Specify center point: ");
            // The cursor is moved before the press, since the click takes its point from where the
            // cursor stands.
            s.pointAt(0.0, 0.0);
            s.view.onLButtonDown();
            s.view.onLButtonUp();
        }
        EXPECT_EQ(s.line.line, L"Enter magnification or height <800.0000>: ") << testing::PrintToString(std::wstring(row.centre));
        s.type(row.height);
        EXPECT_EQ(s.view.commandId, 0) << testing::PrintToString(std::wstring(row.height));
        EXPECT_NEAR(zoomOf(s), row.zoom, row.zoom * 1e-6) << testing::PrintToString(std::wstring(row.height));
        const PixelPoint centre = s.pixelOf(row.cx, row.cy);
        EXPECT_NEAR(centre.x, 500, 1) << testing::PrintToString(std::wstring(row.centre));
        EXPECT_NEAR(centre.y, 400, 1) << testing::PrintToString(std::wstring(row.centre));
    }
}

// A corner typed at the first prompt starts the window, as the prompt says.
TEST(ZoomCommand, ACornerTypedAtTheFirstPromptStartsTheWindow)
{
    // Same window as in the test with the "w" option, so the same result is due: zoom 10 with (50,
    // 25) in the middle. The first corner skips straight to the prompt for the second.
    CommandSession s;
    s.type(L"ZOOM");
    s.type(L"0,0");
    EXPECT_EQ(s.line.line, L"Specify second window's corner: ");
    s.type(L"100,50");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_NEAR(zoomOf(s), 10.0, 1e-5);
    const PixelPoint centre = s.pixelOf(50.0, 25.0);
    EXPECT_NEAR(centre.x, 500, 1);
    EXPECT_NEAR(centre.y, 400, 1);
}

// A height that is no number above 0 changes nothing and is asked again.
TEST(ZoomCommand, CenterRefusesAHeightThatIsNoneAndAsksAgain)
{
    // "0x" and "x" look like magnifications but hold no factor above 0, and "2y" must not pass as
    // a height of 2. The 400 typed afterwards shows that the centre prompt is not asked again: 800
    // / 400 gives zoom 2.
    for (const wchar_t* text : {L"0", L"-5", L"abc", L"0x", L"x", L"2y"}) {
        CommandSession s;
        OutputToLine output(s);
        s.type(L"ZOOM");
        s.type(L"Center");
        s.type(L"50,25");
        s.type(text);
        EXPECT_EQ(s.view.commandId, 6221) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(zoomOf(s), 1.0) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(s.line.line, L"Enter magnification or height <800.0000>: ");
        EXPECT_EQ(count(s.line.history, L"Magnification or height must be a number above 0! Zoom not changed."), 1)
            << testing::PrintToString(s.line.history);
        s.type(L"400");
        EXPECT_EQ(s.view.commandId, 0);
        EXPECT_NEAR(zoomOf(s), 2.0, 2e-6);
    }
}

// All shows the whole drawing, as Extents does.
TEST(ZoomCommand, AllShowsTheWholeDrawing)
{
    for (const wchar_t* option : {L"A", L"all"}) {
        CommandSession s;
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0.0, 0.0, 0.0));
        line->addPoint(mmPoint(100.0, 40.0, 0.0));
        s.add(line);
        s.type(L"ZOOM");
        s.type(option);
        EXPECT_EQ(s.view.commandId, 0);
        // The line is 100 units wide, so an exact fit would be 1000 / 100 = 10. The bound of 5
        // leaves room for a margin, while still failing if the zoom stayed at 1.
        EXPECT_GT(zoomOf(s), 5.0) << testing::PrintToString(std::wstring(option));
        const PixelPoint middle = s.pixelOf(50.0, 20.0);
        EXPECT_NEAR(middle.x, 500, 2);
        EXPECT_NEAR(middle.y, 400, 2);
    }
}

TEST(ZoomCommand, ExtentsOfNothingAndOfFarEntities)
{
    {
        CommandSession s;
        s.type(L"ZOOM");
        s.type(L"E");
        EXPECT_TRUE(endsWith(s.line.history, L"\r\nCan't zoom extents! Zoom coordinates range to big."))
            << testing::PrintToString(s.line.history);
        EXPECT_EQ(zoomOf(s), 1.0);
    }
    CommandSession s;
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(20000.0, 0.0, 0.0));
    line->addPoint(mmPoint(20100.0, 40.0, 0.0));
    s.add(line);
    s.type(L"ZOOM");
    s.type(L"e");
    EXPECT_DOUBLE_EQ(s.view.coordOffset.x, 20000.0);
    EXPECT_DOUBLE_EQ(s.view.coordOffset.y, 0.0);
    s.pointAt(20050.0, 20.0);
    EXPECT_TRUE(s.view.viewports().viewportZoom[0] > 5.0f);
}

// The three axes of the front preset are x, z and -y, a right-handed set whose last member is also
// the normal of the view plane. The components are exactly 0, 1 or -1, so they are compared
// without a tolerance. Changing the preset must keep the selection made before it.
TEST(ViewCommand, PresetsByLetter)
{
    CommandSession s;
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0.0, 0.0, 0.0));
    line->addPoint(mmPoint(10.0, 0.0, 0.0));
    s.add(line);
    s.view.addToSelection(line->id, false);

    s.type(L"VIEW");
    EXPECT_EQ(s.line.line, L"Specify view [Top/Bottom/Front/bAck/Left/Right/Isometric]: <I> ");
    s.type(L"f");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.view.viewPreset, 2);
    const Vector3D expected[3] = {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.view.viewAxes[i].x, expected[i].x) << i;
        EXPECT_EQ(s.view.viewAxes[i].y, expected[i].y) << i;
        EXPECT_EQ(s.view.viewAxes[i].z, expected[i].z) << i;
    }
    EXPECT_EQ(appState().viewPlaneNormal.y, -1.0);
    EXPECT_EQ(s.view.getSelectedCount(), 1);
    EXPECT_EQ(appState().recentCommands.back(), L"VIEW");

    s.type(L"V");
    // Enter takes the default <I>, which is preset 6 with the angles -60, 0 and 25. The unknown
    // letter below ends the command and must leave these values alone.
    s.type(L"");
    EXPECT_EQ(s.view.viewPreset, 6);
    EXPECT_FLOAT_EQ(s.view.orbitAngles[0], -60.0f);
    EXPECT_FLOAT_EQ(s.view.orbitAngles[1], 0.0f);
    EXPECT_FLOAT_EQ(s.view.orbitAngles[2], 25.0f);

    s.type(L"V");
    s.type(L"x");
    EXPECT_EQ(s.view.viewPreset, 6);
    EXPECT_FLOAT_EQ(s.view.orbitAngles[0], -60.0f);
    EXPECT_EQ(s.view.commandId, 0);
}

TEST(DragCommands, PanAndOrbitEndOnEnterOnly)
{
    for (const wchar_t* name : {L"PAN", L"3DO"}) {
        CommandSession s;
        s.type(name);
        // The id is read back rather than written down, since the two commands may have different
        // ones; what matters is that stray text keeps it and an empty line sets it to 0.
        const int id = s.view.commandId;
        EXPECT_NE(id, 0);
        s.type(L"x");
        EXPECT_EQ(s.view.commandId, id);
        s.type(L"");
        EXPECT_EQ(s.view.commandId, 0);
    }
}

// An accepted value must reach both the running setting and the stored string; a refused one must
// leave both as they were. A missing key reads as an empty string, so it fails the comparison
// instead of throwing.
TEST(SettingCommands, PointSizeAndCursorCorrectionTakeNumbersOnly)
{
    CommandSession s;
    s.type(L"POINTSIZE");
    EXPECT_EQ(s.line.line, L"Enter new point size <4>: ");
    s.type(L"6");
    EXPECT_EQ(displaySettings().pointSize, 6);
    EXPECT_EQ(settings::readString("PointSize").value_or(""), "6");
    for (const wchar_t* text : {L"0", L"-3", L"2.5", L"abc"}) {
        s.type(L"POINTSIZE");
        s.type(text);
        EXPECT_EQ(displaySettings().pointSize, 6) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(settings::readString("PointSize").value_or(""), "6");
        EXPECT_TRUE(endsWith(s.line.history, L"Point size must be a whole number above 0! Size not changed."));
    }
    s.type(L"POINTSIZE");
    s.type(L"");
    EXPECT_EQ(displaySettings().pointSize, 6);

    s.type(L"CURSYCORR");
    EXPECT_EQ(s.line.line, L"Enter cursor Y correction value [0.0-1.0] <0.000>:");
    s.type(L"0.5");
    EXPECT_FLOAT_EQ(appState().cursorYCorrection, 0.5f);
    EXPECT_EQ(settings::readString("CursYCorr").value_or(""), "0.5");
    s.type(L"CURSYCORR");
    s.type(L"abc");
    EXPECT_FLOAT_EQ(appState().cursorYCorrection, 0.5f);
    EXPECT_EQ(settings::readString("CursYCorr").value_or(""), "0.5");
    EXPECT_TRUE(endsWith(s.line.history, L"Cursor Y correction must be a number! Value not changed."));
    s.type(L"CURSYCORR");
    // The range in the prompt is a hint to the user: a number above it is taken as typed.
    s.type(L"1.7");
    EXPECT_FLOAT_EQ(appState().cursorYCorrection, 1.7f);
}

// The block is stored under id 7 and looked up by name without regard to case. The second PURGE of
// the same name must fail, which shows that the definition has gone from the lookup as well as
// from the map.
TEST(PurgeCommand, RemovesABlockByNameInAnyCase)
{
    CommandSession s;
    auto block = std::make_shared<mmBlock>(L"Door", 7, 0.0, 0.0, 0.0);
    ASSERT_TRUE(addBlock(s.drawing.model, block));
    s.type(L"PURGE");
    EXPECT_EQ(s.line.line, L"Type block name to remove it permanently: ");
    s.type(L"door");
    EXPECT_EQ(s.drawing.model.blocks.count(7), 0u);
    EXPECT_TRUE(endsWith(s.line.history, L"\r\nBlock definition successfuly removed."))
        << testing::PrintToString(s.line.history);
    s.type(L"PURGE");
    s.type(L"door");
    EXPECT_TRUE(endsWith(s.line.history,
                         L"\r\nBlock definition with specified name have not found! Block is not removed."));
}

// A printer with a page of 4800 x 6400 device pixels at 600 dpi.
class FakePrinter : public PrinterMetricsSource {
public:
    Answer answer = Answer::Read;
    Answer defaultPrinter(PrinterMetrics& metrics) override
    {
        // The metrics are filled in just for the answer Read; with another answer the caller's
        // values stay untouched.
        if (answer == Answer::Read) {
            metrics.printableWidth = 4800;
            metrics.printableHeight = 6400;
            metrics.dpi = 600;
        }
        return answer;
    }
};

// The dialogs of the program itself with the fake printer, instead of the
// session's scripted answer.
struct PlotScaleSession : CommandSession {
    // The printer and the dialogs are members because the global setters keep pointers to them;
    // they must live as long as the session does.
    FakePrinter printer;
    CommandDialogs programDialogs;
    PlotScaleSession()
    {
        // The base class is built by now, so these calls replace what the session has set up for
        // itself.
        setPrinterMetricsSource(&printer);
        setCommandDialogs(&programDialogs);
    }
    ~PlotScaleSession()
    {
        // This body runs before the members and the base are destroyed, so the session's own
        // dialogs are still alive when they are handed back, and no global is left pointing at the
        // fake printer.
        setCommandDialogs(&dialogs);
        setPrinterMetricsSource(nullptr);
    }
};

TEST(PlotScaleCommand, SetsTheScaleAndZoomsToIt)
{
    PlotScaleSession s;
    s.type(L"PLOTSCALE");
    EXPECT_EQ(s.view.commandId, 6331);
    EXPECT_EQ(s.line.line, L"Specify plot scale, 1[mm] = <1.0000> [units]: ");
    // A 1000 x 800 client: the page is 700 pixels high, 525 wide.
    EXPECT_EQ(s.view.paperFrameHeight, 700);
    // The width follows from the page's shape: 700 x 4800 / 6400 = 525.
    EXPECT_EQ(s.view.paperFrameWidth, 525);
    s.type(L"2");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.view.viewports().viewportScale[0], 2.0);
    // The page is 6400 / 600 inches high, about 270.9 mm, so the frame shows about 2.58 pixels per
    // mm of paper. Divided by the screen's pixels per mm and by the 2 units that one mm stands
    // for, this gives the zoom expected.
    const double pageMm = 6400 * 25.4 / 600;
    const double expected = 1.0 / s.view.pixelsPerMm / 2.0 * 700 / pageMm;
    EXPECT_NEAR(zoomOf(s), expected, expected * 1e-6);

    for (const wchar_t* text : {L"0", L"-1", L"abc"}) {
        const double zoom = zoomOf(s);
        s.type(L"PLOTSCALE");
        s.type(text);
        EXPECT_EQ(s.view.viewports().viewportScale[0], 2.0) << testing::PrintToString(std::wstring(text));
        EXPECT_EQ(zoomOf(s), zoom);
        EXPECT_TRUE(endsWith(s.line.history, L"Plot scale must be a number above 0! Plot scale not changed."));
    }
}

TEST(PlotScaleCommand, WithoutAPrinterAndTheDialogCancelledNothingStarts)
{
    PlotScaleSession s;
    // The answer is changed before the command is typed, because the printer is asked as the
    // command starts. The command must then be over at once, with the idle prompt showing and no
    // scale asked for.
    s.printer.answer = PrinterMetricsSource::Answer::NoPrinter;
    s.type(L"PLOTSCALE");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.line, L"> ");
}

} // namespace
