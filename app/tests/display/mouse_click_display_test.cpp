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
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using LineEnds = std::array<double, 4>; // x1, y1, x2, y2

// The LINEs of model space as ezdxf reads them, in order of their ends; false
// when ezdxf's audit finds errors or its output does not parse (shown in the
// message).
::testing::AssertionResult linesByEzdxf(const std::string& path, std::vector<LineEnds>& lines)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "print(len(d.audit().errors),' '.join('%.9g %.9g %.9g %.9g'%(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y)"
        " for e in d.modelspace().query('LINE')))\n";
    const std::string out = ezdxfPrints(script, path);
    std::istringstream in(out);
    int errors = -1;
    if (!(in >> errors) || errors != 0)
        return ::testing::AssertionFailure() << out;
    LineEnds ends{};
    while (in >> ends[0] >> ends[1] >> ends[2] >> ends[3])
        lines.push_back(ends);
    if (!in.eof())
        return ::testing::AssertionFailure() << out;
    std::sort(lines.begin(), lines.end());
    return ::testing::AssertionSuccess();
}

LineEnds endsOf(const mmObject& line)
{
    return {line.vertices[0].x, line.vertices[0].y, line.vertices[1].x, line.vertices[1].y};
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

    std::vector<LineEnds> expected{endsOf(*first), endsOf(*second)};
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
    std::vector<LineEnds> saved;
    ASSERT_TRUE(linesByEzdxf(path, saved));
    ASSERT_EQ(saved.size(), expected.size());
    // The file keeps what single precision holds of each coordinate.
    for (std::size_t i = 0; i < saved.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_NEAR(saved[i][k], expected[i][k], 1e-3) << "line " << i << " value " << k;
}

} // namespace
