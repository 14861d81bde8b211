// Entities read with z, moved, turned and scaled with typed commands in the
// running program and saved with Ctrl+S: the saved file keeps their z (a
// uniform scale scales it about the base point's z as it scales x and y),
// and a polyline's width goes along.
#include "first_view.h"
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

std::string drawingWithZ()
{
    std::string entities =
        "  0\nCIRCLE\n  8\n0\n 10\n10\n 20\n0\n 30\n5\n 40\n2\n"
        "  0\nTEXT\n  8\n0\n 10\n0\n 20\n10\n 30\n3\n 40\n2\n  1\nZ\n"
        "  0\nPOLYLINE\n  8\n0\n 66\n1\n 10\n0\n 20\n0\n 30\n0\n 70\n8\n"
        "  0\nVERTEX\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 70\n32\n"
        "  0\nVERTEX\n  8\n0\n 10\n5\n 20\n0\n 30\n10\n 70\n32\n  0\nSEQEND\n  8\n0\n"
        "  0\nLWPOLYLINE\n  8\n0\n 90\n2\n 70\n0\n 43\n0.5\n 38\n4\n 10\n0\n 20\n-5\n 10\n8\n 20\n-5\n";
    return emptyDxfWith(entities);
}

} // namespace

TEST(TransformKeepsZOnScreen, TypedMoveRotateScaleThenCtrlSKeepZ)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("with_z.dxf");
    std::ofstream(path) << drawingWithZ();
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
    ASSERT_EQ(shown.child->drawing.model.entities.size(), 4u);

    const auto everything = [&](const char* command, const QString& first, const QString& second) {
        shown.widget->setFocus(Qt::OtherFocusReason);
        pressKey(frame, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(shown.view->getSelectedCount(), 4) << command;
        enterLine(frame, shown.widget, QString::fromLatin1(command));
        enterLine(frame, shown.widget, first);
        enterLine(frame, shown.widget, second);
        EXPECT_EQ(shown.view->commandId, 0) << command;
    };
    ASSERT_NO_FATAL_FAILURE(everything("MOVE", QStringLiteral("0,0"), QStringLiteral("10,5")));
    ASSERT_NO_FATAL_FAILURE(everything("ROTATE", QStringLiteral("0,0"), QStringLiteral("90")));
    ASSERT_NO_FATAL_FAILURE(everything("SCALE", QStringLiteral("0,0"), QStringLiteral("2")));

    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
        "c=m.query('CIRCLE')[0]; t=m.query('TEXT')[0]; p=m.query('POLYLINE')[0]; w=m.query('LWPOLYLINE')[0]\n"
        "print(round(c.dxf.center.z,6), round(t.dxf.insert.z,6), [round(v.dxf.location.z,6) for v in p.vertices],\n"
        "      round(w.dxf.elevation,6), round(w.dxf.const_width,6),\n"
        "      round(c.dxf.center.x,6), round(c.dxf.center.y,6))\n";
    // Scaled about the base point at z 0, z doubles as x and y do; the
    // circle's centre (10, 0) went to (20, 5), (-5, 20), then (-10, 40).
    EXPECT_EQ(ezdxfPrints(script, path), "10.0 6.0 [0.0, 20.0] 8.0 1.0 -10.0 40.0");
}
