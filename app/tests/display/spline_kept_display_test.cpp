// A spline a file gives by its control points alone, in the running
// program: REGEN and ZOOM E leave its curve as the file drew it, MOVE and a
// grip drag move its control points, and two saves write the same control
// points and knots with no fit points.
#include "app_state.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "document.h"
#include "spline.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Control points (200, 0), (300, 200), (400, -200), (500, 200), (600, 0)
// with one inner knot: two humps, at (318.75, 75) and (481.25, 75); a curve
// fitted through its knot points would run flat along y = 0.
std::string twoHumps()
{
    std::string text = std::string(EmptyDxf);
    text.resize(text.find("  0\nENDSEC\n  0\nEOF"));
    text += "  0\nSPLINE\n  8\n0\n100\nAcDbSpline\n 70\n8\n 71\n3\n 72\n9\n 73\n5\n 74\n0\n";
    for (const char* k : {"0", "0", "0", "0", "0.5", "1", "1", "1", "1"})
        text += " 40\n" + std::string(k) + "\n";
    for (const char* p : {"200\n 20\n0", "300\n 20\n200", "400\n 20\n-200", "500\n 20\n200", "600\n 20\n0"})
        text += " 10\n" + std::string(p) + "\n 30\n0\n";
    return text + "  0\nENDSEC\n  0\nEOF\n";
}

const char* const kSavedSpline =
    "import ezdxf,sys\n"
    "s=[e for e in ezdxf.readfile(sys.argv[1]).modelspace() if e.dxftype()=='SPLINE']\n"
    "print(len(s), len(s[0].fit_points), list(s[0].knots))\n"
    "r=lambda v,step: '%g' % (round(v/step)*step)\n"
    "print(';'.join(r(p[0],5)+','+r(p[1],5) for p in s[0].control_points))\n"
    "q=s[0].construction_tool().point(0.25)\n"
    "print(r(q[0],1.25)+','+r(q[1],1.25))\n";

} // namespace

TEST(SplineOnScreen, ControlPointSplineKeepsItsCurveThroughRegenZoomMoveGripAndSaves)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "humps.dxf", twoHumps()));
    const std::string path = run.files.file("humps.dxf");
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const qreal ratio = shown.widget->devicePixelRatioF();

    // Both humps show after each way the view is rebuilt.
    const auto humpsShown = [&](double dx, double dy) {
        return waitFor(
            [&] {
                const QImage picture = shown.widget->grabFramebuffer();
                return brightAround(picture, mouse.pixelOf(318.75 + dx, 75.0 + dy) * ratio, 2) > 0 &&
                       brightAround(picture, mouse.pixelOf(481.25 + dx, 75.0 + dy) * ratio, 2) > 0 &&
                       brightAround(picture, mouse.pixelOf(400.0 + dx, 75.0 + dy) * ratio, 2) == 0;
            },
            5000);
    };
    shown.zoomTo(150.0, -150.0, 650.0, 150.0);
    EXPECT_TRUE(humpsShown(0.0, 0.0)) << "after the open";
    mouse.enter(QStringLiteral("REGEN"));
    EXPECT_TRUE(humpsShown(0.0, 0.0)) << "after REGEN";
    mouse.enter(QStringLiteral("ZOOM"));
    mouse.enter(QStringLiteral("E"));
    EXPECT_TRUE(humpsShown(0.0, 0.0)) << "after ZOOM E";

    // MOVE by (10, 5), picked on its first hump.
    mouse.enter(QStringLiteral("MOVE"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(318.75, 75.0)));
    ASSERT_EQ(shown.view->getSelectedCount(), 1) << "picked on its curve";
    mouse.enter(QString());
    mouse.enter(QStringLiteral("0,0"));
    mouse.enter(QStringLiteral("10,5"));
    EXPECT_EQ(shown.view->commandId, 0);
    EXPECT_TRUE(humpsShown(10.0, 5.0)) << "after MOVE";

    // The middle control point's grip dragged from (410, -195) to (410, -150);
    // ZOOM E fitted the curve, which the control points lie outside.
    shown.zoomTo(150.0, -250.0, 650.0, 250.0);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(328.75, 80.0)));
    const QPoint grip = mouse.pixelOf(410.0, -195.0);
    ASSERT_TRUE(mouse.moveTo(grip));
    EXPECT_TRUE(appState().gripHot) << "a grip on the control point";
    ASSERT_TRUE(mouse.click(grip));
    ASSERT_EQ(shown.view->commandId, CommandStateGripEdit);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(410.0, -150.0)));
    EXPECT_EQ(shown.view->commandId, 0);
    pressKey(shown.frame, Qt::Key_Escape);

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // The drop lands within a pixel: control points are read to the
    // nearest 5, the curve's point to the nearest 1.25.
    const std::string expected = "1 0 [0.0, 0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0, 1.0]\n"
                                 "210,5;310,205;410,-150;510,205;610,5\n"
                                 "328.75,91.25";
    for (int save = 0; save < 2; ++save) {
        shown.child->document()->setModified(true);
        pressKey(shown.frame, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
        EXPECT_EQ(ezdxfPrints(kSavedSpline, path), expected) << "save " << save + 1;
    }
}
