#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "panes.h"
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

#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// Two crossing red lines and a green circle, well inside the window an
// opened drawing starts with.
const char* const CrossDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 62\n1\n370\n100\n 10\n10.0\n 20\n10.0\n 30\n0.0\n 11\n80.0\n 21\n40.0\n 31\n0.0\n"
    "  0\nLINE\n  8\n0\n 62\n1\n370\n100\n 10\n10.0\n 20\n40.0\n 30\n0.0\n 11\n80.0\n 21\n10.0\n 31\n0.0\n"
    "  0\nCIRCLE\n  8\n0\n 62\n3\n 10\n45.0\n 20\n25.0\n 30\n0.0\n 40\n12.0\n"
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

int countPixels(const QImage& image, bool (*test)(QRgb))
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y)))
                ++count;
    return count;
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
        setMessageBoxHandler([](const QString& text) {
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
    ASSERT_TRUE(waitFor([widget] { return widget->isVisible() && widget->context() != nullptr; }));

    QImage picture;
    const bool drawn = waitFor([&] {
        picture = widget->grabFramebuffer();
        return countPixels(picture, isRed) > 200;
    });
    EXPECT_TRUE(drawn) << "red pixels: " << countPixels(picture, isRed);
    EXPECT_GT(countPixels(picture, isGreen), 100);
    // The picture has the widget's size in device pixels.
    EXPECT_EQ(picture.width(), child->views[0]->clientWidth);
    EXPECT_EQ(picture.height(), child->views[0]->clientHeight);
    // The dark background fills the corners.
    const QRgb corner = picture.pixel(2, 2);
    EXPECT_LT(qRed(corner) + qGreen(corner) + qBlue(corner), 3 * 80);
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
