// In the running program: a drawing of another program whose layout has an
// isometric viewport showing 120 units, opened, its layout tab shown, then
// Ctrl+S. The saved viewport keeps its height exactly, its view direction
// and twist, and the file keeps its own stored model view; once the user
// zooms the model, Ctrl+S stores the view shown instead.
#include "ctrl_s_save.h"
#include "first_view.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

const char* const kMake = "import sys, ezdxf\n"
                          "doc = ezdxf.new('R2000')\n"
                          "doc.modelspace().add_line((0, 0), (100, 50))\n"
                          "active = doc.viewports.get('*Active')[0]\n"
                          "active.dxf.center = (50, 25)\n"
                          "active.dxf.height = 60\n"
                          "sheet = doc.layouts.new('Sheet')\n"
                          "doc.layouts.delete('Layout1')\n"
                          "sheet.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')\n"
                          "view = sheet.add_viewport(center=(200, 150), size=(300, 200), view_center_point=(50, 25),"
                          " view_height=120.0)\n"
                          "view.dxf.view_direction_vector = (-1, -1, 1)\n"
                          "view.dxf.view_twist_angle = 15\n"
                          "doc.saveas(sys.argv[1])\n";

// The viewport's height as Python writes it back, its direction and twist,
// then the stored model view.
const char* const kShow = "import ezdxf,sys\n"
                          "doc=ezdxf.readfile(sys.argv[1])\n"
                          "v=[e for e in doc.layouts.get('Sheet').query('VIEWPORT') if e.dxf.id != 1][0].dxf\n"
                          "print(repr(v.view_height), v.view_direction_vector, v.view_twist_angle)\n"
                          "a=doc.viewports.get('*Active')[0].dxf\n"
                          "print('%.9g %.9g %.9g' % (a.center[0], a.center[1], a.height))\n";

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void turnWheel(QWidget& widget, QPoint at, int delta)
{
    QWheelEvent event(QPointF(at), QPointF(widget.mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&widget, &event);
}

} // namespace

TEST(LayoutViewsSaveOnScreen, ViewportNumbersAndTheStoredViewComeBackUntilTheUserMovesTheView)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script = run.files.file("make.py");
    const std::string made = run.files.file("made.dxf");
    std::ofstream(script) << kMake;
    pythonScriptPrints(script, "'" + made + "'");
    const std::string content = fileText(made);
    ASSERT_FALSE(content.empty());

    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "views.dxf", content, shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    const std::string path = run.files.file("views.dxf");

    // The sheet drawn works its viewport's window out again.
    ASSERT_FALSE(clickDrawingTab(frame, shown.child, 1).isNull());
    ASSERT_FALSE(clickDrawingTab(frame, shown.child, 0).isNull());
    shown.child->document()->setModified(true);
    saveWithCtrlS(run, frame, shown.widget, shown.child->document());
    EXPECT_EQ(ezdxfPrints(kShow, path), "120.0 (-1.0, -1.0, 1.0) 15.0\n50 25 60");

    // Zoomed in by the wheel: the view shown is stored.
    shown.widget->setFocus(Qt::OtherFocusReason);
    for (int notch = 0; notch < 2; ++notch)
        turnWheel(*shown.widget, QPoint(shown.widget->width() / 2, shown.widget->height() / 2), 120);
    ASSERT_TRUE(waitFor([&] { return !shown.view->sceneDirty; }));
    double rect[4] = {};
    ASSERT_TRUE(shown.view->getVisibleWorldRect(rect));
    char expected[128];
    std::snprintf(expected, sizeof expected, "%.9g %.9g %.9g", (rect[0] + rect[2]) / 2.0 + shown.view->coordOffset.x,
                  (rect[1] + rect[3]) / 2.0 + shown.view->coordOffset.y, rect[3] - rect[1]);
    ASSERT_LT(rect[3] - rect[1], 59.0);
    shown.child->document()->setModified(true);
    saveWithCtrlS(run, frame, shown.widget, shown.child->document());
    const std::string saved = ezdxfPrints(kShow, path);
    EXPECT_EQ(saved.substr(saved.find('\n') + 1), expected);
}
