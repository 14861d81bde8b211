// Real mouse presses on the program's window: lines drawn by clicks, a
// double click taken as one click, a pick that selects, and a grip dragged
// by two clicks; the saved drawing read back by ezdxf.
#include "mouse_on_screen.h"
#include "../app_fixture.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "app_state.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"

#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

std::string runEzdxf(const std::string& path)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "f=lambda v:'%.4f,%.4f'%(v.x,v.y)\n"
        "print(''.join(sorted(f(e.dxf.start)+'-'+f(e.dxf.end)+';' for e in d.modelspace().query('LINE'))),"
        "len(d.audit().errors))\n";
    return ezdxfPrints(script, path);
}

std::string lineText(const mmObject& line)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.4f,%.4f-%.4f,%.4f;", line.vertices[0].x, line.vertices[0].y,
                  line.vertices[1].x, line.vertices[1].y);
    return buffer;
}

TEST(MouseClicksOnScreen, LinesByClicksThenAPickAndAGripDrag)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("clicked.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "clicked.dxf"));
    CMainFrame* frame = shown.frame;
    CChildFrame* child = shown.child;
    CMyView* view = shown.view;
    DrawingViewWidget* widget = shown.widget;

    MouseOnScreen mouse(frame, widget, view);
    const auto live = [&] {
        std::vector<mmObject*> lines;
        for (const auto& entity : child->drawing.model.entities)
            if (!entity->erased && entity->vertices.count == 2)
                lines.push_back(entity.get());
        return lines;
    };
    // Four corners of a box in the middle of the window.
    const QPoint centre(widget->width() / 2, widget->height() / 2);
    const QPoint a = centre + QPoint(-120, 60);
    const QPoint b = centre + QPoint(120, 60);
    const QPoint c = centre + QPoint(-120, -60);
    const QPoint d = centre + QPoint(120, -60);

    mouse.enter(QStringLiteral("LINE"));
    ASSERT_EQ(view->commandId, 4541);
    ASSERT_TRUE(mouse.click(a));
    ASSERT_TRUE(mouse.click(b));
    mouse.enter(QString());
    ASSERT_EQ(live().size(), 1u);

    // The second press of a double click is no second point.
    mouse.enter(QStringLiteral("LINE"));
    ASSERT_TRUE(mouse.click(c));
    ASSERT_TRUE(mouse.doubleClick(d));
    EXPECT_EQ(view->commandStep, 2);
    mouse.enter(QString());
    ASSERT_EQ(live().size(), 2u);
    mmObject* first = live()[0];
    mmObject* second = live()[1];
    const QPoint firstStart = mouse.pixelOf(first->vertices[0].x, first->vertices[0].y);
    EXPECT_LE((firstStart - a).manhattanLength(), 2);

    // A click on the first line selects it alone.
    ASSERT_TRUE(mouse.click((a + b) / 2));
    EXPECT_TRUE(first->selected);
    EXPECT_FALSE(second->selected);

    // Its end grip: hover, grab, drop lower down.
    const QPoint end = mouse.pixelOf(first->vertices[1].x, first->vertices[1].y);
    ASSERT_TRUE(mouse.moveTo(end + QPoint(2, 1)));
    EXPECT_TRUE(appState().gripHot);
    ASSERT_TRUE(mouse.click(end + QPoint(2, 1)));
    ASSERT_EQ(view->commandId, CommandStateGripEdit);
    const QPoint drop = end + QPoint(0, 80);
    ASSERT_TRUE(mouse.click(drop));
    EXPECT_EQ(view->commandId, 0);
    EXPECT_LE((mouse.pixelOf(first->vertices[1].x, first->vertices[1].y) - drop).manhattanLength(), 2);
    EXPECT_LE((mouse.pixelOf(first->vertices[0].x, first->vertices[0].y) - a).manhattanLength(), 2);

    std::vector<std::string> expected{lineText(*first), lineText(*second)};
    std::sort(expected.begin(), expected.end());
    ASSERT_TRUE(waitFor(
        [&] {
            frame->activateWindow();
            if (QTest::qWaitForWindowActive(frame, 1000)) {
                widget->setFocus(Qt::OtherFocusReason);
                if (QWidget* target = frame->focusWidget())
                    QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(100);
            }
            return !child->document()->isModified();
        },
        30000));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(runEzdxf(path), expected[0] + expected[1] + " 0");
}

} // namespace
