// The running program saved with Ctrl+S while a drawing command waits, after
// Esc at its prompts, and after values it must refuse: the file holds the
// finished entities only, each as it was drawn; a word at a point prompt is
// asked again.
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Every entity of model space, type and rounded points; no double quotes:
// the script goes through the shell.
const char* const EntitiesScript =
    "import ezdxf,sys\n"
    "d=ezdxf.readfile(sys.argv[1])\n"
    "for e in d.modelspace():\n"
    "    if e.dxftype()=='LINE':\n"
    "        print('LINE', round(e.dxf.start.x,3), round(e.dxf.start.y,3), round(e.dxf.end.x,3), "
    "round(e.dxf.end.y,3))\n"
    "    else:\n"
    "        print(e.dxftype())\n";

// The lines of the file that are no number but inf or nan.
int nonNumberLines(const std::string& path)
{
    std::ifstream in(path);
    int found = 0;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        for (const char* word : {"nan", "-nan", "inf", "-inf"})
            found += line == word ? 1 : 0;
    }
    return found;
}

void save(AppFixture& run, ShownDrawing& shown)
{
    shown.child->document()->setModified(true);
    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
}

TEST(UnfinishedOnScreen, CtrlSAndEscLeaveOnlyFinishedEntities)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "unfinished.dxf"));
    const std::string path = run.files.file("unfinished.dxf");
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    // Saved while LINE waits for the next point after one segment.
    for (const char* line : {"LINE", "10,10", "20,20"})
        mouse.enter(QString::fromLatin1(line));
    ASSERT_EQ(shown.view->commandId, 4541);
    save(run, shown);
    ASSERT_EQ(shown.view->commandId, 4541);
    pressKey(shown.frame, Qt::Key_Escape);
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string finished = "LINE 10.0 10.0 20.0 20.0";
    EXPECT_EQ(ezdxfPrints(EntitiesScript, path), finished);

    // Saved while CIRCLE waits for its radius, then Esc at later prompts.
    for (const char* line : {"CIRCLE", "5,5"})
        mouse.enter(QString::fromLatin1(line));
    save(run, shown);
    EXPECT_EQ(ezdxfPrints(EntitiesScript, path), finished);
    pressKey(shown.frame, Qt::Key_Escape);
    const std::vector<std::vector<const char*>> interrupted = {
        {"ELLIPSE", "C", "0,0"}, {"ARC", "C", "0,0", "2"}, {"TEXT"}, {"PLINE", "1,1"}, {"ELLIPSE", "0,0", "4,0"}};
    for (const auto& lines : interrupted) {
        for (const char* line : lines)
            mouse.enter(QString::fromLatin1(line));
        EXPECT_NE(shown.view->commandId, 0) << lines.front();
        pressKey(shown.frame, Qt::Key_Escape);
        EXPECT_EQ(shown.view->commandId, 0) << lines.front();
    }
    save(run, shown);
    EXPECT_EQ(ezdxfPrints(EntitiesScript, path), finished);
}

TEST(UnfinishedOnScreen, RefusedValuesLeaveTheDrawingAsItWas)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "refused.dxf"));
    const std::string path = run.files.file("refused.dxf");
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    // A word at the first point is asked again, not read as the last point.
    mouse.enter(QStringLiteral("LINE"));
    mouse.enter(QStringLiteral("abc"));
    EXPECT_EQ(shown.view->commandStep, 1);
    for (const char* line : {"10,10", "20,20", ""})
        mouse.enter(QString::fromLatin1(line));

    // Each after the base point 0,0; the last scales or moves too far.
    const std::vector<std::pair<const char*, std::vector<const char*>>> refused = {
        {"ROTATE", {"1e308", "inf", "nan"}},
        {"SCALE", {"1e308", "inf", "nan", "1e15"}},
        {"MOVE", {"1e308,0", "inf,0", "nan,0", "1e15,0"}},
    };
    for (const auto& [command, values] : refused) {
        for (const char* value : values) {
            mouse.enter(QString::fromLatin1(command));
            shown.widget->setFocus(Qt::OtherFocusReason);
            pressKey(shown.frame, Qt::Key_A, Qt::ControlModifier);
            ASSERT_EQ(shown.view->getSelectedCount(), 1);
            mouse.enter(QString());
            mouse.enter(QStringLiteral("0,0"));
            mouse.enter(QString::fromLatin1(value));
            EXPECT_NE(shown.view->commandId, 0) << command << " " << value;
            pressKey(shown.frame, Qt::Key_Escape);
        }
    }
    // An array of 1e9 x 1e9 is refused at once, not worked on.
    mouse.enter(QStringLiteral("ARRAY"));
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, Qt::Key_A, Qt::ControlModifier);
    mouse.enter(QString());
    mouse.enter(QStringLiteral("1e9,1e9"));
    EXPECT_EQ(shown.view->commandStep, 2);
    pressKey(shown.frame, Qt::Key_Escape);

    // A word at BLOCK's base point is asked again; the block still gets the
    // line selected before it.
    mouse.enter(QStringLiteral("BLOCK"));
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, Qt::Key_A, Qt::ControlModifier);
    mouse.enter(QString());
    mouse.enter(QStringLiteral("abc"));
    EXPECT_EQ(shown.view->commandStep, 2);
    for (const char* line : {"0,0", "KEPT"})
        mouse.enter(QString::fromLatin1(line));
    EXPECT_EQ(shown.view->commandId, 0);

    save(run, shown);
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints(EntitiesScript, path), "LINE 10.0 10.0 20.0 20.0");
    EXPECT_EQ(nonNumberLines(path), 0);
    EXPECT_EQ(ezdxfPrints("import ezdxf,sys; b=ezdxf.readfile(sys.argv[1]).blocks.get('KEPT'); "
                          "print(' '.join(e.dxftype() for e in b) if b else 'no block')",
                          path),
              "LINE");
}

} // namespace
