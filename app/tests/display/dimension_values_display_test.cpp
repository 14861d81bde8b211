// A real drawing's dimensions as the running program shows and saves them.
#include "../app_fixture.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "dimension.h"
#include "document.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The fraction of the pixels from one point to the other (a horizontal or
// vertical run) that differ from the background.
double drawnAlong(const QImage& picture, QPoint from, QPoint to, QRgb background)
{
    // A run whose ends share a y is walked along x. Any other run is walked along y at the x of
    // `from`, so a slanting run would be measured in the wrong place.
    const bool alongX = from.y() == to.y();
    // The ends may come in either order, as a greater drawing y is a smaller pixel y. Both ends
    // count.
    const int first = alongX ? std::min(from.x(), to.x()) : std::min(from.y(), to.y());
    const int last = alongX ? std::max(from.x(), to.x()) : std::max(from.y(), to.y());
    int drawn = 0;
    for (int t = first; t <= last; ++t) {
        // A step counts once if the run's own pixel or a neighbour on either side is drawn, which
        // absorbs a pixel of rounding. Steps outside the picture count as not drawn.
        for (int across = -1; across <= 1; ++across) {
            const QPoint p = alongX ? QPoint(t, from.y() + across) : QPoint(from.x() + across, t);
            if (picture.valid(p) && picture.pixel(p) != background) {
                ++drawn;
                break;
            }
        }
    }
    // With 27 of 30 steps drawn this gives 0.9, which the callers' strict "greater than 0.9" turns
    // down.
    return last >= first ? double(drawn) / double(last - first + 1) : 0.0;
}

TEST(DimensionValuesOnScreen, FlangeShowsAndSavesTheMeasuredValues)
{
    const std::filesystem::path flange = std::filesystem::path(TARVEX_TESTDATA_DIR) / "qcad" / "flange.dxf";
    if (!std::filesystem::exists(flange))
        GTEST_SKIP() << "no test data at " << flange;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    // Saved over a copy, never over the shared file.
    const std::string path = run.files.file("flange.dxf");
    copyWritable(flange, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    // A fatal failure inside the helper ends only the helper, so the macro is needed to stop the
    // test before `first` is used.
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    CMyView* view = first.view;
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);

    // The texts are gathered in the model's entity order, and the comparison below depends on that
    // order as well as on the values.
    std::vector<std::wstring> shownTexts;
    for (const auto& entity : first.child->drawing.model.entities)
        if (const auto* dimension = dynamic_cast<const mmDimension*>(entity.get()))
            shownTexts.push_back(dimension->dimText.text);
    const std::vector<std::wstring> expectedTexts = {L"42", L"60", L"2", L"6", L"R5", L"\u00D828"};
    EXPECT_EQ(shownTexts, expectedTexts);

    // On screen: the 42 and 60 dimension lines run level at y -30 and -40,
    // the 6 one upright at x 45.
    view->zoomWindow(-50.0, -50.0, 60.0, 50.0, 0);
    view->requestRegen();
    // The picture is grabbed only once the regen has cleared the dirty flag, or it could show the
    // earlier view.
    ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
    MouseOnScreen screen(frame, widget, view);
    QImage picture;
    ASSERT_TRUE(waitFor([&] {
        picture = widget->grabFramebuffer();
        return !picture.isNull();
    }));
    const qreal ratio = widget->devicePixelRatioF();
    // The grabbed picture is in device pixels and mouse positions are in logical ones: at a ratio
    // of 1.5, 101 becomes 151.
    const auto device = [ratio](QPoint p) { return QPoint(int(p.x() * ratio), int(p.y() * ratio)); };
    // The corner pixel stands for the background, so nothing may be drawn there in this view.
    const QRgb background = picture.pixel(2, 2);
    EXPECT_GT(drawnAlong(picture, device(screen.pixelOf(-15.0, -30.0)), device(screen.pixelOf(15.0, -30.0)),
                         background),
              0.9);
    EXPECT_GT(drawnAlong(picture, device(screen.pixelOf(-25.0, -40.0)), device(screen.pixelOf(25.0, -40.0)),
                         background),
              0.9);
    EXPECT_GT(drawnAlong(picture, device(screen.pixelOf(45.0, -1.5)), device(screen.pixelOf(45.0, 1.5)), background),
              0.9);

    // Saved with Ctrl+S, the dimension blocks hold the same texts.
    CChildFrame* child = first.child;
    // Nothing has been edited, so the flag is set by hand; otherwise the wait below would end
    // without any save.
    first.child->document()->setModified(true);
    ASSERT_TRUE(waitFor(
        [&] {
            // Each round presses Ctrl+S only if the window became active, and the rounds repeat
            // until the save clears the flag.
            frame->activateWindow();
            if (QTest::qWaitForWindowActive(frame, 1000)) {
                widget->setFocus(Qt::OtherFocusReason);
                pressKey(frame, Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(100);
            }
            return !child->document()->isModified();
        },
        30000));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "print(' '.join(t.dxf.text for e in d.modelspace().query('DIMENSION')"
        " for t in e.get_geometry_block() if t.dxftype()=='TEXT'))\n";
    // The save keeps the file's code page 1252, which has the diameter sign.
    EXPECT_EQ(ezdxfPrints(script, path), "42 60 2 6 R5 \xC3\x98"
                                         "28");
}

} // namespace
