// A real drawing's radius dimension in the running program: its text shows
// where the file put it and a save writes it there; once the user drags the
// dimension's point on the curve, the text goes where the program places it.
#include "../app_fixture.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "light_pixels.h"
#include "app_state.h"
#include "dimension.h"
#include "document.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text point (11) of the fourth DIMENSION of model space.
const char* const kFourthTextPoint = "import ezdxf,sys\n"
                                     "d=list(ezdxf.readfile(sys.argv[1]).modelspace().query('DIMENSION'))[3]\n"
                                     "p=d.dxf.text_midpoint\n"
                                     "print('%.6f %.6f' % (p.x, p.y))";

std::string pointText(double x, double y)
{
    char text[80];
    std::snprintf(text, sizeof text, "%.6f %.6f", x, y);
    return text;
}

bool saveWithCtrlS(CMainFrame* frame, QWidget* widget, CChildFrame* child)
{
    child->document()->setModified(true);
    return waitFor(
        [&] {
            frame->activateWindow();
            if (QTest::qWaitForWindowActive(frame, 1000)) {
                widget->setFocus(Qt::OtherFocusReason);
                pressKey(frame, Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(100);
            }
            return !child->document()->isModified();
        },
        30000);
}

TEST(DimensionTextPositionOnScreen, FileTextPositionIsShownAndSavedUntilTheDimensionIsReshaped)
{
    const std::filesystem::path sample =
        std::filesystem::path(TARVEX_TESTDATA_DIR) / "csharp-dwg-lib" / "sample_AC1015_ascii.dxf";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no test data at " << sample;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    // Saved over a copy, never over the shared file.
    const std::string path = run.files.file("sample.dxf");
    copyWritable(sample, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    CMyView* view = first.view;
    CChildFrame* child = first.child;
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);

    std::vector<mmDimension*> dimensions;
    for (const auto& entity : child->drawing.model.entities)
        if (auto* dimension = dynamic_cast<mmDimension*>(entity.get()))
            dimensions.push_back(dimension);
    ASSERT_GE(dimensions.size(), 4u);
    mmDimension& radius = *dimensions[3];
    ASSERT_EQ(radius.kind, DimensionRadius);
    // The file puts "R11.40" up and to the right of where the program's rule
    // would: 9 units away, its height 2.5.
    const double fileX = radius.P6.x;
    const double fileY = radius.P6.y;
    const std::string filePoint = "583.348482 42.420551"; // its 11 in the file
    EXPECT_EQ(pointText(fileX, fileY), filePoint);
    const bool haveEzdxf = TARVEX_HAVE_EZDXF != 0;

    // The text and the whole circle it measures, 11.4 in radius down and to the left.
    view->zoomWindow(fileX - 40.0, fileY - 35.0, fileX + 20.0, fileY + 10.0, 0);
    view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
    MouseOnScreen mouse(frame, widget, view);
    const qreal ratio = widget->devicePixelRatioF();
    const auto device = [ratio](QPoint p) { return QPoint(int(p.x() * ratio), int(p.y() * ratio)); };
    // A box as high as the text, in device pixels.
    const int half = std::abs(device(mouse.pixelOf(fileX, fileY + 1.25)).y() - device(mouse.pixelOf(fileX, fileY)).y());
    ASSERT_GT(half, 3);
    const int textPixels = half * half / 4;

    QImage picture;
    ASSERT_TRUE(waitFor([&] {
        picture = widget->grabFramebuffer();
        return !picture.isNull();
    }));
    EXPECT_GT(brightAround(picture, device(mouse.pixelOf(fileX, fileY)), half), textPixels)
        << "no text drawn at the file's point";

    ASSERT_TRUE(saveWithCtrlS(frame, widget, child));
    ASSERT_TRUE(haveEzdxf) << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints(kFourthTextPoint, path), filePoint);

    // The user picks the dimension on its line, then drags its point on the
    // curve half a turn round the centre.
    const mmPoint centre = radius.P4;
    const mmPoint onCurve = radius.P2;
    ASSERT_TRUE(mouse.click(mouse.pixelOf((centre.x + onCurve.x) / 2.0, (centre.y + onCurve.y) / 2.0)));
    ASSERT_TRUE(radius.selected);
    const QPoint grip = mouse.pixelOf(onCurve.x, onCurve.y);
    ASSERT_TRUE(mouse.moveTo(grip));
    EXPECT_TRUE(appState().gripHot);
    ASSERT_TRUE(mouse.click(grip));
    ASSERT_EQ(view->commandId, CommandStateGripEdit);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(2.0 * centre.x - onCurve.x, 2.0 * centre.y - onCurve.y)));
    EXPECT_EQ(view->commandId, 0);
    pressKey(frame, Qt::Key_Escape);

    // The text now stands on the other side of the centre, by the rule.
    const double newX = radius.P6.x;
    const double newY = radius.P6.y;
    EXPECT_GT(std::hypot(newX - fileX, newY - fileY), 10.0);
    view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
    ASSERT_TRUE(waitFor([&] {
        picture = widget->grabFramebuffer();
        return !picture.isNull();
    }));
    EXPECT_EQ(brightAround(picture, device(mouse.pixelOf(fileX, fileY)), half), 0)
        << "the text is still drawn at the file's point";
    EXPECT_GT(brightAround(picture, device(mouse.pixelOf(newX, newY)), half), textPixels)
        << "no text drawn at its new place";

    ASSERT_TRUE(saveWithCtrlS(frame, widget, child));
    EXPECT_EQ(ezdxfPrints(kFourthTextPoint, path), pointText(newX, newY));
}

} // namespace
