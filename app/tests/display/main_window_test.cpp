#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "panes.h"
#include "screen_conversion.h"
#include "tarvex_app.h"
#include "temp_environment.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QUrl>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Two crossing red lines and a green circle, well inside the window an
// opened drawing starts with; above them a black line (colour 0), which is
// the dark background's grey exactly, and below them a line of index 250, a
// dark grey that is not.
const char* const CrossDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 62\n1\n370\n100\n 10\n10.0\n 20\n10.0\n 30\n0.0\n 11\n80.0\n 21\n40.0\n 31\n0.0\n"
    "  0\nLINE\n  8\n0\n 62\n1\n370\n100\n 10\n10.0\n 20\n40.0\n 30\n0.0\n 11\n80.0\n 21\n10.0\n 31\n0.0\n"
    "  0\nCIRCLE\n  8\n0\n 62\n3\n 10\n45.0\n 20\n25.0\n 30\n0.0\n 40\n12.0\n"
    "  0\nLINE\n  8\n0\n 62\n0\n370\n100\n 10\n10.0\n 20\n50.0\n 30\n0.0\n 11\n80.0\n 21\n50.0\n 31\n0.0\n"
    "  0\nLINE\n  8\n0\n 62\n250\n370\n100\n 10\n20.0\n 20\n5.0\n 30\n0.0\n 11\n80.0\n 21\n5.0\n 31\n0.0\n"
    "  0\nENDSEC\n  0\nEOF\n";

void waitMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the condition holds or the time is up.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        waitMs(20);
    }
    return true;
}

bool isRed(QRgb pixel)
{
    return qRed(pixel) > 180 && qGreen(pixel) < 90 && qBlue(pixel) < 90;
}

bool isGreen(QRgb pixel)
{
    return qGreen(pixel) > 150 && qRed(pixel) < 120 && qBlue(pixel) < 120;
}

bool isWhite(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) > 200 && qBlue(pixel) > 200;
}

bool near(int value, int target, int tolerance)
{
    return value >= target - tolerance && value <= target + tolerance;
}

// Colour index 250: (51, 51, 51).
bool isDarkGrey(QRgb pixel)
{
    return near(qRed(pixel), 51, 8) && near(qGreen(pixel), 51, 8) && near(qBlue(pixel), 51, 8);
}

// The coordinate-system icon's grey, 0.4, also where a line between two
// pixel rows is shared out over both; brighter than the grid.
bool isIconGrey(QRgb pixel)
{
    return qRed(pixel) > 60 && qRed(pixel) < 130 && near(qGreen(pixel), qRed(pixel), 8) &&
           near(qBlue(pixel), qGreen(pixel), 8);
}

int countPixels(const QImage& image, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                ++count;
    return count;
}

// The share of the pixel steps from one window pixel to another, both
// included, that have a pixel passing the test within two pixels across. The
// path runs along x when its y stays, else along y.
double coverage(const QImage& image, QPoint from, QPoint to, bool (*test)(QRgb))
{
    const bool alongX = from.y() == to.y();
    const int first = alongX ? std::min(from.x(), to.x()) : std::min(from.y(), to.y());
    const int last = alongX ? std::max(from.x(), to.x()) : std::max(from.y(), to.y());
    int hits = 0;
    for (int t = first; t <= last; ++t) {
        for (int across = -2; across <= 2; ++across) {
            const QPoint p = alongX ? QPoint(t, from.y() + across) : QPoint(from.x() + across, t);
            if (image.valid(p) && test(image.pixel(p))) {
                ++hits;
                break;
            }
        }
    }
    return last >= first ? double(hits) / double(last - first + 1) : 0.0;
}

// The window pixel of a drawing point in the view's last scene pass.
QPoint pixelOf(const CMyView& view, double x, double y)
{
    int px = 0;
    int py = 0;
    worldToScreen(x, y, px, py, view.modelTransform);
    return {px, py};
}

// The whole program started on a small DXF, as a user starts it with a file.
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "Tarvex";
        static char* argv[] = {name, nullptr};
        app_ = new CTarvexApp(argc, argv);
        folder_ = new ScopedTempDir;
        path_ = folder_->file("cross.dxf");
        std::ofstream(path_) << CrossDxf;
        setMessageBoxHandler([](const QString& text, MessageQuestion) {
            ADD_FAILURE() << "message box: " << text.toStdString();
            return MessageAnswer::Cancel;
        });
        app_->setArguments({QString::fromStdString(path_)});
        started_ = app_->InitInstance();
    }

    static void TearDownTestSuite()
    {
        app_->ExitInstance();
        setMessageBoxHandler({});
        delete app_;
        app_ = nullptr;
        delete folder_;
        folder_ = nullptr;
    }

    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        ASSERT_TRUE(started_);
    }

    // The model view of the opened drawing and its first picture that shows
    // the drawing; null when there is none.
    static CMyView* drawnModelView(QImage& picture)
    {
        CMainFrame* frame = app_->mainFrame();
        if (!waitFor([frame] { return frame->currentView != nullptr; }))
            return nullptr;
        CChildFrame* child = frame->activeMdiChild();
        if (!child || child->views.empty())
            return nullptr;
        auto* widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(child->views[0]));
        if (!widget || !waitFor([widget] { return widget->isVisible() && widget->context() != nullptr; }))
            return nullptr;
        waitFor([&] {
            picture = widget->grabFramebuffer();
            return countPixels(picture, isRed) > 200;
        });
        return child->views[0];
    }

    static CTarvexApp* app_;
    static ScopedTempDir* folder_;
    static std::string path_;
    static bool started_;
};

CTarvexApp* MainWindowTest::app_ = nullptr;
ScopedTempDir* MainWindowTest::folder_ = nullptr;
std::string MainWindowTest::path_;
bool MainWindowTest::started_ = false;

TEST_F(MainWindowTest, TheOpenedDrawingIsTheActiveOneAndNamesTheWindow)
{
    CMainFrame* frame = app_->mainFrame();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(waitFor([frame] { return frame->currentView != nullptr; }));
    CChildFrame* child = frame->activeMdiChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(frame->activeChildFrame, child);
    EXPECT_EQ(frame->currentView, child->activeView);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("cross.dxf - Tarvex 2017"));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->propertiesPane->isVisible());
    EXPECT_TRUE(frame->commandPane->isVisible());
}

TEST_F(MainWindowTest, TheViewShowsTheDrawingsEntities)
{
    CMainFrame* frame = app_->mainFrame();
    ASSERT_TRUE(waitFor([frame] { return frame->currentView != nullptr; }));
    CChildFrame* child = frame->activeMdiChild();
    ASSERT_NE(child, nullptr);
    ASSERT_FALSE(child->views.empty());
    auto* widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(child->views[0]));
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(drawingViewOf(widget), child->views[0]);

    QImage picture;
    const CMyView* view = drawnModelView(picture);
    ASSERT_EQ(view, child->views[0]);
    EXPECT_GT(countPixels(picture, isRed), 200);
    EXPECT_GT(countPixels(picture, isGreen), 100);
    // The picture has the widget's size in device pixels.
    EXPECT_EQ(picture.width(), view->clientWidth);
    EXPECT_EQ(picture.height(), view->clientHeight);
    // The dark background fills the corners.
    const QRgb corner = picture.pixel(2, 2);
    EXPECT_LT(qRed(corner) + qGreen(corner) + qBlue(corner), 3 * 80);

    // The black line has the background's grey and is drawn in the opposite
    // one; the dark grey line differs a little and keeps its colour.
    ASSERT_EQ(view->greyLevel, 0.0f);
    const QPoint blackFrom = pixelOf(*view, 15.0, 50.0);
    const QPoint blackTo = pixelOf(*view, 75.0, 50.0);
    EXPECT_GT(coverage(picture, blackFrom, blackTo, isWhite), 0.9);
    EXPECT_EQ(coverage(picture, blackFrom, blackTo, isDarkGrey), 0.0);
    const QPoint greyFrom = pixelOf(*view, 25.0, 5.0);
    const QPoint greyTo = pixelOf(*view, 75.0, 5.0);
    EXPECT_GT(coverage(picture, greyFrom, greyTo, isDarkGrey), 0.9);
    EXPECT_EQ(coverage(picture, greyFrom, greyTo, isWhite), 0.0);
}

TEST_F(MainWindowTest, TheCoordinateIconStandsAtTheDrawingOrigin)
{
    QImage picture;
    CMyView* view = drawnModelView(picture);
    ASSERT_NE(view, nullptr);
    // The opened drawing fills the window, the origin beyond its lower-left
    // corner: bring the origin to the window's centre.
    ASSERT_TRUE(view->zoomWindow(-100.0, -100.0, 100.0, 100.0, 0));
    view->requestRegen();
    auto* widget = qobject_cast<DrawingViewWidget*>(app_->mainFrame()->activeMdiChild()->widgetOfView(view));
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
    picture = widget->grabFramebuffer();
    const QPoint origin = pixelOf(*view, 0.0, 0.0);
    ASSERT_TRUE(picture.rect().adjusted(100, 100, -100, -100).contains(origin))
        << origin.x() << "," << origin.y() << " in " << picture.width() << "x" << picture.height();
    // Both axes run 7 to 50 pixels from the origin, the arrow tips to 70; a
    // little beyond them there is no icon.
    const QPoint right(origin.x() + 12, origin.y());
    const QPoint up(origin.x(), origin.y() - 12);
    EXPECT_GT(coverage(picture, right, right + QPoint(33, 0), isIconGrey), 0.9);
    EXPECT_GT(coverage(picture, up, up + QPoint(0, -33), isIconGrey), 0.9);
    EXPECT_EQ(coverage(picture, origin + QPoint(100, 0), origin + QPoint(130, 0), isIconGrey), 0.0);
    EXPECT_EQ(coverage(picture, origin + QPoint(0, -110), origin + QPoint(0, -140), isIconGrey), 0.0);
}

TEST_F(MainWindowTest, ADroppedDrawingOpensInAWindowOfItsOwn)
{
    CMainFrame* frame = app_->mainFrame();
    ASSERT_TRUE(waitFor([frame] { return frame->currentView != nullptr; }));
    const std::string second = folder_->file("second.dxf");
    std::ofstream(second) << CrossDxf;

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(second))});
    const QPoint inside = frame->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(frame, &drop);

    ASSERT_TRUE(waitFor([frame] { return frame->mdiArea()->subWindowList().size() == 2; }));
    EXPECT_TRUE(waitFor([frame] { return frame->windowTitle() == QStringLiteral("second.dxf - Tarvex 2017"); }))
        << frame->windowTitle().toStdString();
}

} // namespace
