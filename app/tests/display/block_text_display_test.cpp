/*
 * Types TEXT, LINE, BLOCK and INSERT into the program's window, saves with Ctrl+S and compares
 * what ezdxf reads from the file with one expected line. Lines and shortcuts go through a small
 * helper bound to one frame and one view. Each command must be over, with commandId back at 0,
 * before the next is typed, since a later line would otherwise answer the earlier command.
 */
#include "../app_fixture.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "block_ref.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "settings_store.h"

#include <QApplication>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The saved file as ezdxf reads it: the audit's error count, the model
// space's TEXT and INSERT entities, and the entity types of block B1.
std::string describeByEzdxf(const std::string& path)
{
    // Model space entities other than TEXT and INSERT are passed over, so the LINE drawn there
    // never shows in the result. The types in B1 are sorted, which makes their order in the file
    // irrelevant.
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "a=d.audit()\n"
        "out=['audit %d' % len(a.errors)]\n"
        "for e in d.modelspace():\n"
        "    if e.dxftype()=='TEXT': out.append('TEXT %s %g,%g %g' % (e.dxf.text, e.dxf.insert.x, e.dxf.insert.y, e.dxf.height))\n"
        "    if e.dxftype()=='INSERT': out.append('INSERT %s %g,%g' % (e.dxf.name, e.dxf.insert.x, e.dxf.insert.y))\n"
        "out.append('B1 ' + ' '.join(sorted(e.dxftype() for e in d.blocks.get('B1'))))\n"
        "print('; '.join(out))\n";
    return ezdxfPrints(script, path);
}

class Keys {
public:
    Keys(CMainFrame* frame, QWidget* viewWidget) : frame_(frame), viewWidget_(viewWidget) {}

    // Types a line into the view as a user does and ends it with Enter.
    void enter(const QString& text) { enterLine(frame_, viewWidget_, text); }

    // Unlike enter, this passes no view widget, so the test focuses the view before each shortcut.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { pressKey(frame_, key, modifiers); }

private:
    // Both pointers are borrowed; the frame and the view must outlive this object.
    CMainFrame* frame_;
    QWidget* viewWidget_;
};

TEST(BlockTextOnScreen, TextBlockAndInsertTypedIntoTheWindowAreSaved)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("blocks.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "blocks.dxf"));
    CMainFrame* frame = shown.frame;
    CChildFrame* child = shown.child;
    CMyView* view = shown.view;
    QWidget* viewWidget = shown.widget;
    CCustomEdit2& line = frame->commandDialog->model();

    Keys keys(frame, viewWidget);
    for (const char* text : {"TEXT", "Hello world", "5,5", "2.5", ""})
        keys.enter(QString::fromLatin1(text));
    EXPECT_EQ(view->commandId, 0);
    for (const char* text : {"LINE", "10,5", "20,5", ""})
        keys.enter(QString::fromLatin1(text));

    keys.enter(QStringLiteral("BLOCK"));
    EXPECT_EQ(line.prompt, L"Select objects to make block: ");
    viewWidget->setFocus(Qt::OtherFocusReason);
    keys.press(Qt::Key_A, Qt::ControlModifier);
    // The empty line ends the selection; the base point and the block name follow.
    for (const char* text : {"", "10,5", "B1"})
        keys.enter(QString::fromLatin1(text));
    EXPECT_EQ(view->commandId, 0);

    keys.enter(QStringLiteral("INSERT"));
    keys.enter(QStringLiteral("b1"));
    ASSERT_EQ(view->commandId, 5131);
    // The reference follows a real mouse move over the view.
    const QPoint middle(viewWidget->width() / 2 + 37, viewWidget->height() / 2 - 21);
    QTest::mouseMove(viewWidget, middle);
    // The preview may not exist yet or may have no vertices, so both are tested before its first
    // vertex is compared with the cursor.
    ASSERT_TRUE(waitFor([&] {
        return view->insertPreview && view->insertPreview->vertices.count > 0 &&
               std::abs(view->insertPreview->vertices[0].x - (view->cursorPoint.x + view->coordOffset.x)) < 1e-9 &&
               std::abs(view->insertPreview->vertices[0].y - (view->cursorPoint.y + view->coordOffset.y)) < 1e-9;
    }));
    // The typed point wins over the mouse position: the INSERT is expected at 30,30.
    keys.enter(QStringLiteral("30,30"));
    EXPECT_EQ(view->commandId, 0);

    // The window may lose activation, so each round asks for it again and presses Ctrl+S only once
    // it is active. A cleared modified flag ends the loop.
    ASSERT_TRUE(waitFor(
        [&] {
            frame->activateWindow();
            if (QTest::qWaitForWindowActive(frame, 1000)) {
                viewWidget->setFocus(Qt::OtherFocusReason);
                keys.press(Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(100);
            }
            return !child->document()->isModified();
        },
        30000));
    // Skipping only here lets the on-screen checks and the save run without ezdxf.
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(describeByEzdxf(path), "audit 0; TEXT Hello world 5,5 2.5; INSERT B1 30,30; B1 LINE TEXT")
        << QString::fromStdWString(line.history).toStdString();
}

} // namespace
