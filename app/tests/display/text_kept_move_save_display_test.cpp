// A real drawing with centred texts and formatted multi-line texts, opened in
// the running program, all moved with a typed MOVE and saved with Ctrl+S:
// every text keeps both its points, its alignment, its reference width and
// its string with the formatting codes, at the new place.
#include "mouse_on_screen.h"
#include "running_program.h"
#include "document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// The aligned texts and the multi-line texts of model space, their points
// less (dx, dy). No double quotes: the script goes through the shell.
std::string textsLessShift(double dx, double dy)
{
    return "import ezdxf,sys\n"
           "d=ezdxf.readfile(sys.argv[1])\n"
           "def p(v):\n"
           "    return 'none' if v is None else '%s,%s' % (round(v[0]-(" +
           std::to_string(dx) + "),3)+0.0, round(v[1]-(" + std::to_string(dy) +
           "),3)+0.0)\n"
           "for e in d.modelspace().query('TEXT MTEXT'):\n"
           "    if e.dxftype()=='TEXT' and (e.dxf.halign or e.dxf.valign):\n"
           "        print('TEXT', e.dxf.text, p(e.dxf.insert), p(e.dxf.get('align_point')), e.dxf.halign, "
           "e.dxf.valign)\n"
           "    elif e.dxftype()=='MTEXT':\n"
           "        print('MTEXT', e.text, p(e.dxf.insert), round(e.dxf.get('width', 0), 6), "
           "e.dxf.attachment_point)\n"
           "print('audit', len(d.audit().errors))\n";
}

} // namespace

TEST(TextKeptOnScreen, MovedTextsSaveTheirPointsAlignmentAndFormatting)
{
    const std::filesystem::path original = std::filesystem::path(TARVEX_TESTDATA_DIR) / "skymakerolof-dxf/floorplan.dxf";
    if (!std::filesystem::exists(original))
        GTEST_SKIP() << original;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("floorplan.dxf");
    copyWritable(original, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    MouseOnScreen mouse(frame, widget, first.view);

    mouse.enter(QStringLiteral("MOVE"));
    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    ASSERT_GT(first.view->getSelectedCount(), 100);
    mouse.enter(QString());
    mouse.enter(QStringLiteral("0,0"));
    mouse.enter(QStringLiteral("100,50"));
    EXPECT_EQ(first.view->commandId, 0);

    first.child->document()->setModified(true);
    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !first.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";

    const std::string before = ezdxfPrints(textsLessShift(0.0, 0.0), original.string());
    EXPECT_NE(before.find("TEXT FLOOR PLAN -627.096,-495.14 -282.434,-449.322 1 2"), std::string::npos) << before;
    EXPECT_NE(before.find("MTEXT {\\Farchquik|c0;MIN. 22"), std::string::npos) << before;
    EXPECT_EQ(ezdxfPrints(textsLessShift(100.0, 50.0), path), before);
}
