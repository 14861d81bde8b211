#include "../app_fixture.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "settings_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// The LINEs of model space as ezdxf reads them, sorted, one
// "x1,y1-x2,y2;" each (ends in drawing order), then the audit's error count.
std::string linesByEzdxf(const std::string& path)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "f=lambda v:'%g,%g'%(round(v.x,6),round(v.y,6))\n"
        "print(''.join(sorted(f(e.dxf.start)+'-'+f(e.dxf.end)+';' for e in d.modelspace().query('LINE'))),"
        "len(d.audit().errors))\n";
    return ezdxfPrints(script, path);
}

class EditKeys {
public:
    EditKeys(CMainFrame* frame, QWidget* viewWidget) : frame_(frame), viewWidget_(viewWidget) {}

    // Types a line into the view as a user does and ends it with Enter.
    void enter(const QString& text) { enterLine(frame_, viewWidget_, text); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { pressKey(frame_, key, modifiers); }

    void selectAll()
    {
        viewWidget_->setFocus(Qt::OtherFocusReason);
        press(Qt::Key_A, Qt::ControlModifier);
    }

private:
    CMainFrame* frame_;
    QWidget* viewWidget_;
};

TEST(EditKeysOnScreen, MoveUndoRedoCopyPasteAreSaved)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("edited.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "edited.dxf"));
    CMainFrame* frame = shown.frame;
    CChildFrame* child = shown.child;
    CMyView* view = shown.view;
    QWidget* viewWidget = shown.widget;

    EditKeys keys(frame, viewWidget);
    for (const char* line : {"LINE", "0,0", "10,0", "", "LINE", "0,5", "10,5", ""})
        keys.enter(QString::fromLatin1(line));
    // The rubber-band lines stay in the list, marked erased.
    const auto live = [&] {
        std::size_t n = 0;
        for (const auto& entity : child->drawing.model.entities)
            n += entity->erased ? 0 : 1;
        return n;
    };
    // The smallest start x of the lines drawn.
    const auto leftmost = [&] {
        double x = 1e9;
        for (const auto& entity : child->drawing.model.entities)
            if (!entity->erased)
                x = std::min(x, entity->vertices[0].x);
        return x;
    };
    ASSERT_EQ(live(), 2u);
    keys.selectAll();
    for (const char* line : {"MOVE", "0,0", "10,5"})
        keys.enter(QString::fromLatin1(line));
    EXPECT_EQ(leftmost(), 10.0);
    keys.enter(QStringLiteral("UNDO"));
    EXPECT_EQ(leftmost(), 0.0);
    keys.enter(QStringLiteral("REDO"));
    EXPECT_EQ(leftmost(), 10.0);
    keys.selectAll();
    for (const char* line : {"COPY", "0,0", "PASTE", "0,20"})
        keys.enter(QString::fromLatin1(line));
    EXPECT_EQ(view->commandId, 0);
    EXPECT_EQ(live(), 4u);

    // The save shortcut belongs to the active window; other tests' windows
    // on the same display may take the activation, so Ctrl+S is pressed
    // again until the drawing is saved.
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
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(linesByEzdxf(path), "10,10-20,10;10,25-20,25;10,30-20,30;10,5-20,5; 0")
        << QString::fromStdWString(frame->commandDialog->model().history).toStdString();
}

} // namespace
