// What the running program says where a user's click or key does nothing:
// a click on an object of a locked layer, Ctrl+Z past the oldest step kept.
#include "mouse_on_screen.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::size_t occurrences(const std::wstring& text, const std::wstring& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// A line on the locked layer "Fixed" from (0,0) to (10,0) and one on layer
// 0 from (0,5) to (10,5), ezdxf's own.
const char* const LockedLineScript = "import ezdxf,sys\n"
                                     "d=ezdxf.new('R2000')\n"
                                     "d.layers.add('Fixed').lock()\n"
                                     "d.modelspace().add_line((0,0),(10,0),dxfattribs={'layer':'Fixed'})\n"
                                     "d.modelspace().add_line((0,5),(10,5))\n"
                                     "d.saveas(sys.argv[1])\n";

TEST(MessagesOnScreen, AClickOnALockedLayersObjectSaysWhyItIsNotSelected)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("locked.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "locked.dxf", dxfMadeByScript(run, path, LockedLineScript)));
    shown.zoomTo(-5.0, -5.0, 15.0, 5.0);
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const std::wstring& history = shown.frame->commandDialog->model().history;
    const std::wstring message = L"The object is on a locked layer.";

    // No command running, then at MOVE's selection prompt.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 0.0)));
    EXPECT_EQ(occurrences(history, message), 1u) << QString::fromStdWString(history).toStdString();
    EXPECT_FALSE(shown.view->selectionWindowOpen);
    mouse.enter(QStringLiteral("MOVE"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 0.0)));
    EXPECT_EQ(occurrences(history, message), 2u) << QString::fromStdWString(history).toStdString();
    EXPECT_EQ(shown.view->getSelectedCount(), 0);

    // A point typed at the prompt picks as a click there does: the locked
    // line is named, the other selected, and the selection goes on.
    mouse.enter(QStringLiteral("5,0"));
    EXPECT_EQ(occurrences(history, message), 3u) << QString::fromStdWString(history).toStdString();
    EXPECT_EQ(shown.frame->commandDialog->model().line, L"Select object(s) to move: ");
    mouse.enter(QStringLiteral("5,5"));
    EXPECT_EQ(shown.view->getSelectedCount(), 1);
    // A point far off the window finds nothing and the selection goes on.
    mouse.enter(QStringLiteral("1000000000000,-1000000000000"));
    EXPECT_EQ(shown.view->getSelectedCount(), 1);
    EXPECT_EQ(shown.frame->commandDialog->model().line, L"Select object(s) to move: ");
    EXPECT_EQ(shown.frame->commandDialog->model().line, L"Select object(s) to move: ");
    for (const char* line : {"", "0,0", "0,1"})
        mouse.enter(QString::fromLatin1(line));
    ASSERT_EQ(shown.view->commandId, 0);
    EXPECT_EQ(lineTexts(*shown.child), (std::vector<std::string>{"0,0-10,0", "0,6-10,6"}));
}

TEST(MessagesOnScreen, CtrlZPastTheOldestStepKeptSaysSo)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "points.dxf"));
    CCustomEdit2& line = shown.frame->commandDialog->model();
    // 103 commands, each an undo step: the oldest three are not kept.
    for (int i = 0; i < 103; ++i) {
        line.executeLine(L"POINT");
        line.executeLine(std::to_wstring(i) + L",0");
    }
    ASSERT_EQ(shown.view->commandId, 0);
    const std::wstring limit = L"Nothing more to undo: only the last 100 steps are kept.";
    for (int i = 0; i < 100; ++i) {
        shown.widget->setFocus(Qt::OtherFocusReason);
        pressKey(shown.frame, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(occurrences(line.history, limit), 0u);
    for (int press = 1; press <= 2; ++press) {
        shown.widget->setFocus(Qt::OtherFocusReason);
        pressKey(shown.frame, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(occurrences(line.history, limit), static_cast<std::size_t>(press))
            << QString::fromStdWString(line.history.substr(line.history.size() - 300)).toStdString();
    }
    // The three points older than the kept steps stay.
    int live = 0;
    for (const auto& entity : shown.child->drawing.model.entities)
        live += entity->erased ? 0 : 1;
    EXPECT_EQ(live, 3);
    // The ribbon's Undo stays enabled to say the same.
    EXPECT_TRUE(shown.frame->commandEnabled(57643));
}

} // namespace
