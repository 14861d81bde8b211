#include "../app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every DXF file of the shared test data (the compressed ones left out),
// in a fixed order.
std::vector<std::filesystem::path> sampleDrawings(const std::filesystem::path& root)
{
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(root, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        std::string extension = it->path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (extension == ".dxf")
            found.push_back(it->path());
    }
    std::sort(found.begin(), found.end());
    return found;
}

bool isBinaryDxf(const std::filesystem::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) && file.read(18) == QByteArray("AutoCAD Binary DXF");
}

// Runs the event loop until the condition holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Notes the first frame a view draws of its drawing (it draws nothing
// before its activation).
class FirstFrame {
public:
    FirstFrame(DrawingViewWidget& widget, const CMyView& view)
        : connection_(QObject::connect(&widget, &QOpenGLWidget::frameSwapped, [this, &view] {
              if (view.glReady && renderState().viewsActivated)
                  drawn_ = true;
          }))
    {
    }
    ~FirstFrame() { QObject::disconnect(connection_); }
    FirstFrame(const FirstFrame&) = delete;
    FirstFrame& operator=(const FirstFrame&) = delete;

    // Runs the event loop until the frame is drawn or the time is up.
    bool wait(int ms)
    {
        return waitFor([this] { return drawn_; }, ms);
    }

private:
    bool drawn_ = false;
    QMetaObject::Connection connection_;
};

TEST(RealDrawings, EachOpensDrawsAndClosesOrIsRefusedWithAMessage)
{
    const std::filesystem::path root = TARVEX_TESTDATA_DIR;
    if (!std::filesystem::is_directory(root))
        GTEST_SKIP() << "no test data at " << root;
    const std::vector<std::filesystem::path> drawings = sampleDrawings(root);
    ASSERT_FALSE(drawings.empty());

    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start());
    QMdiArea* area = run.app->mainFrame()->mdiArea();
    // A smaller window than the maximised one: the software rasteriser of a
    // virtual display takes most of the time, and it grows with the pixels.
    run.app->mainFrame()->showNormal();
    run.app->mainFrame()->resize(800, 600);
    const qsizetype windowsBefore = area->subWindowList().size();

    int opened = 0;
    int refused = 0;
    qint64 slowest = 0;
    std::string slowestName;
    for (const std::filesystem::path& path : drawings) {
        const std::string name = std::filesystem::relative(path, root).string();
        SCOPED_TRACE(name);
        const qsizetype messagesBefore = run.messages.size();
        QElapsedTimer clock;
        clock.start();

        CTarvexDoc* document = run.app->OpenDocumentFile(QString::fromStdString(path.string()));
        if (!document) {
            ++refused;
            // Refused: the user is told once, and no empty drawing is left
            // open.
            EXPECT_EQ(run.messages.size(), messagesBefore + 1);
            AppFixture::flushDeletes();
            EXPECT_EQ(area->subWindowList().size(), windowsBefore);
            continue;
        }
        ++opened;
        EXPECT_FALSE(isBinaryDxf(path)) << "a binary file was opened";
        CChildFrame* frame = document->childFrame;
        ASSERT_NE(frame, nullptr);
        CMyView* model = frame->views.front();
        auto* widget = qobject_cast<DrawingViewWidget*>(frame->widgetOfView(model));
        ASSERT_NE(widget, nullptr);
        // The view's deferred activation is due; it runs now rather than
        // after its delay, which would make this walk twice as long.
        FirstFrame firstFrame(*widget, *model);
        EXPECT_GT(widget->link().timers().interval(CMyView::ActivationTimer), 0);
        model->timerFired(CMyView::ActivationTimer);
        EXPECT_TRUE(firstFrame.wait(10000)) << "never drawn";

        frame->close();
        AppFixture::flushDeletes();
        EXPECT_EQ(area->subWindowList().size(), windowsBefore);
        if (clock.elapsed() > slowest) {
            slowest = clock.elapsed();
            slowestName = name;
        }
    }
    std::printf("%d opened, %d refused; slowest %s (%lld ms)\n", opened, refused, slowestName.c_str(),
                static_cast<long long>(slowest));
    EXPECT_GT(opened, 0);
}

} // namespace
