// A dimension and a line read with z, scaled about a typed base point with a
// z and moved by typed points with z in the running program, then saved with
// Ctrl+S: the saved file has the z a uniform scale about that base point
// gives (MOVE works in the plane and keeps it).
#include "first_view.h"
#include "running_program.h"
#include "document.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string drawingWithZ()
{
    const std::string entities =
        "  0\nDIMENSION\n  8\n0\n 10\n20\n 20\n10\n 30\n3\n 11\n15\n 21\n11\n 31\n3\n 70\n32\n"
        " 13\n10\n 23\n0\n 33\n3\n 14\n20\n 24\n0\n 34\n3\n"
        "  0\nLINE\n  8\n0\n 10\n0\n 20\n-5\n 30\n5\n 11\n10\n 21\n-5\n 31\n5\n";
    return emptyDxfWith(entities);
}

} // namespace

TEST(TypedZDimensionOnScreen, ScaleAboutATypedZThenMoveAndCtrlSKeepZ)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "dimension_z.dxf", drawingWithZ(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    ASSERT_EQ(shown.child->drawing.model.entities.size(), 2u);

    const auto everything = [&](const char* command, const QString& first, const QString& second) {
        shown.widget->setFocus(Qt::OtherFocusReason);
        pressKey(frame, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(shown.view->getSelectedCount(), 2) << command;
        enterLine(frame, shown.widget, QString::fromLatin1(command));
        enterLine(frame, shown.widget, first);
        enterLine(frame, shown.widget, second);
        EXPECT_EQ(shown.view->commandId, 0) << command;
    };
    ASSERT_NO_FATAL_FAILURE(everything("SCALE", QStringLiteral("0,0,1"), QStringLiteral("2")));
    ASSERT_NO_FATAL_FAILURE(everything("MOVE", QStringLiteral("0,0,0"), QStringLiteral("1,1,5")));

    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
        "d=m.query('DIMENSION')[0]; l=m.query('LINE')[0]\n"
        "p=lambda v: '%g,%g,%g' % tuple(v)\n"
        "print(p(d.dxf.defpoint), p(d.dxf.defpoint2), p(d.dxf.defpoint3), p(l.dxf.start), p(l.dxf.end))\n";
    // Scaled by 2 about (0, 0, 1): z 3 becomes 5 and z 5 becomes 9; then
    // moved by (1, 1, 5).
    EXPECT_EQ(ezdxfPrints(script, run.files.file("dimension_z.dxf")), "41,21,10 21,1,10 41,1,10 1,-9,14 21,-9,14");
}
