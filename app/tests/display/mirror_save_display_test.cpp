#include "../app_fixture.h"
#include "ctrl_s_save.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The saved model space as ezdxf reads it: every INSERT with its scales and
// rotation, every TEXT with its rotation and insertion point.
std::string savedReferencesAndTexts(const std::string& path)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "out=[]\n"
        "for e in d.modelspace():\n"
        "    if e.dxftype()=='INSERT': out.append('INSERT %g,%g scale %g,%g rot %g' % (e.dxf.insert.x, e.dxf.insert.y, e.dxf.xscale, e.dxf.yscale, round(e.dxf.rotation, 6) % 360))\n"
        "    if e.dxftype()=='TEXT': out.append('TEXT %s rot %g' % (e.dxf.text, round(e.dxf.rotation, 6) % 360))\n"
        "print('; '.join(out))\n";
    return ezdxfPrints(script, path);
}

// A block of a text and a line, a reference to it and a loose text, mirrored
// about the upright line x = 50 with the keyboard: the reference is saved
// mirrored (it would otherwise reopen on the wrong side), the loose text
// readable; an Enter at an axis prompt asks again rather than taking the
// point of an earlier command.
TEST(MirrorOnScreen, MirroredReferenceAndTextAreSavedAsShown)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("mirror.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "mirror.dxf"));
    CMainFrame* frame = shown.frame;
    CMyView* view = shown.view;
    QWidget* widget = shown.widget;
    CCustomEdit2& line = frame->commandDialog->model();
    const auto enter = [&](const char* text) { enterLine(frame, widget, QString::fromLatin1(text)); };

    for (const char* text : {"TEXT", "ABC", "0,0", "2", "", "LINE", "0,-1", "10,-1", ""})
        enter(text);
    enter("BLOCK");
    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    for (const char* text : {"", "0,0", "B1", "INSERT", "B1", "20,10", "TEXT", "Loose", "20,30", "2", ""})
        enter(text);
    ASSERT_EQ(view->commandId, 0) << QString::fromStdWString(line.history).toStdString();

    // A point from another command lies about; the axis must not take it.
    view->commandParams.pointA = mmPoint(999, 999, 0);
    enter("MIRROR");
    widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    enter("");
    EXPECT_EQ(line.prompt, L"Specify first point of mirror axis: ");
    enter("");
    EXPECT_EQ(line.prompt, L"Specify first point of mirror axis: ");
    enter("50,0");
    EXPECT_EQ(line.prompt, L"Specify second point of mirror axis: ");
    enter("");
    EXPECT_EQ(line.prompt, L"Specify second point of mirror axis: ");
    enter("50,10");
    ASSERT_EQ(view->commandId, 0) << QString::fromStdWString(line.history).toStdString();

    saveWithCtrlS(run, frame, widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string saved = savedReferencesAndTexts(path);
    EXPECT_NE(saved.find("INSERT 20,10 scale 1,1 rot 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("INSERT 80,10 scale -1,1 rot 0"), std::string::npos) << saved;
    EXPECT_NE(saved.find("TEXT Loose rot 0"), std::string::npos) << saved;
    EXPECT_EQ(saved.find("rot 180"), std::string::npos) << saved;
}

} // namespace
