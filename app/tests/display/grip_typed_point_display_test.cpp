// A grip dragged with the real mouse and dropped by a point typed into the
// view: the line is drawn to the typed point at once and saved there.
#include "app_state.h"
#include "ctrl_s_save.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// With the entity selected: the mouse grabs the grip at grip, moves on to
// cursor, and the text is typed into the view with Enter; Esc then clears
// the selection.
void dropGripByTyping(ShownDrawing& shown, MouseOnScreen& mouse, QPoint grip, QPoint cursor, const QString& text)
{
    ASSERT_EQ(shown.view->getSelectedCount(), 1);
    ASSERT_TRUE(mouse.moveTo(grip));
    ASSERT_TRUE(appState().gripHot);
    ASSERT_TRUE(mouse.click(grip));
    ASSERT_EQ(shown.view->commandId, CommandStateGripEdit);
    ASSERT_TRUE(mouse.moveTo(cursor));
    mouse.enter(text);
    EXPECT_EQ(shown.view->commandId, 0);
    pressKey(shown.frame, Qt::Key_Escape);
}

} // namespace

TEST(GripOnScreen, TypedRelativePointDropsTheDraggedLineEnd)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "typed_grip.dxf",
                           emptyDxfWith("  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n")));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const qreal ratio = shown.widget->devicePixelRatioF();
    shown.zoomTo(-20.0, -60.0, 150.0, 60.0);
    const auto litAt = [&](double x, double y) {
        return brightAround(shown.widget->grabFramebuffer(), mouse.pixelOf(x, y) * ratio, 1) > 0;
    };

    ASSERT_TRUE(mouse.click(mouse.pixelOf(30.0, 0.0)));
    // From the grip's place: the end goes to (110, 22), whatever the cursor.
    ASSERT_NO_FATAL_FAILURE(dropGripByTyping(shown, mouse, mouse.pixelOf(100.0, 0.0), mouse.pixelOf(120.0, 30.0),
                                             QStringLiteral("@10,22")));
    EXPECT_TRUE(waitFor([&] { return !shown.view->sceneDirty && litAt(55.0, 11.0) && !litAt(55.0, 0.0); }))
        << "the line is not drawn to the typed point";

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "l=ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')\n"
                               "print(len(l), '%g,%g' % tuple(l[0].dxf.start)[:2], '%g,%g' % tuple(l[0].dxf.end)[:2])\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("typed_grip.dxf")), "1 0,0 110,22");
}

// An elliptical arc's end grip dropped by a typed point: the end runs along
// the ellipse to the ray through the point, shown at once and saved there.
TEST(GripOnScreen, TypedPointMovesTheEndOfAnEllipticalArc)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    // Centre (0, 0), radii 100 and 50, from parameter 30 to 200 degrees.
    ASSERT_TRUE(shown.open(run, "typed_ellipse_grip.dxf",
                           emptyDxfWith("  0\nELLIPSE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n"
                                        " 40\n0.5\n 41\n0.5235987755982988\n 42\n3.490658503988659\n")));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const qreal ratio = shown.widget->devicePixelRatioF();
    shown.zoomTo(-120.0, -70.0, 120.0, 70.0);
    const auto onEllipse = [](double degrees) {
        const double t = degrees * std::numbers::pi / 180.0;
        return QPointF(100.0 * std::cos(t), 50.0 * std::sin(t));
    };
    const auto litAt = [&](QPointF p) {
        return brightAround(shown.widget->grabFramebuffer(), mouse.pixelOf(p.x(), p.y()) * ratio, 1) > 0;
    };
    ASSERT_FALSE(litAt(onEllipse(250.0)));

    const QPointF picked = onEllipse(100.0);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(picked.x(), picked.y())));
    const QPointF end = onEllipse(200.0);
    // Straight below the centre: the end goes to parameter 270, (0, -50).
    ASSERT_NO_FATAL_FAILURE(dropGripByTyping(shown, mouse, mouse.pixelOf(end.x(), end.y()),
                                             mouse.pixelOf(-60.0, -40.0), QStringLiteral("0,-80")));
    EXPECT_TRUE(waitFor([&] { return !shown.view->sceneDirty && litAt(onEllipse(250.0)) && !litAt(onEllipse(300.0)); }))
        << "the arc is not drawn to its new end";

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "e=ezdxf.readfile(sys.argv[1]).modelspace().query('ELLIPSE')\n"
                               "r=lambda v:'%.3f,%.3f' % (round(v.x,3)+0,round(v.y,3)+0)\n"
                               "print(len(e), r(e[0].start_point), r(e[0].end_point))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("typed_ellipse_grip.dxf")), "1 86.603,25.000 0.000,-50.000");
}

// An aligned text shows a grip at its second point: grabbed there and
// dropped by a typed point, the text spans anew from its first point, which
// stays, and is saved so.
TEST(GripOnScreen, AlignedTextSecondPointIsAGripOfItsOwn)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "typed_text_grip.dxf",
                           emptyDxfWith("  0\nTEXT\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n10\n  1\nABCD\n 72\n3\n"
                                        " 11\n100\n 21\n0\n 31\n0\n")));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    shown.zoomTo(-20.0, -60.0, 150.0, 60.0);

    pressKey(shown.frame, Qt::Key_A, Qt::ControlModifier);
    ASSERT_NO_FATAL_FAILURE(dropGripByTyping(shown, mouse, mouse.pixelOf(100.0, 0.0), mouse.pixelOf(120.0, 40.0),
                                             QStringLiteral("@0,30")));
    EXPECT_EQ(appState().tempPointIndex, 1) << "not the second point's grip";

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = "import ezdxf,sys\n"
                               "t=ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT')[0]\n"
                               "r=lambda v:'%.3f,%.3f' % (round(v[0],3)+0,round(v[1],3)+0)\n"
                               "print(t.dxf.halign, r(t.dxf.insert), r(t.dxf.align_point))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("typed_text_grip.dxf")), "3 0.000,0.000 100.000,30.000");
}
