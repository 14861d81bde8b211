// A real drawing with hatches, texts and an image opened and closed again
// and again in the running program, as a user does: Ctrl+O, its name typed
// into the file dialog, shown (now and then its layout too), and closed with
// its tab's close button. What each dialog, window, view and GL context held
// is given back, so the program does not grow with each drawing it has shown.
#include "running_program.h"

#include "document.h"
#include "modal_dialog_watch.h"
#include "process_memory.h"

#include <QFileDialog>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

double residentAfterTrim()
{
    malloc_trim(0);
    return processStatusMegabytes("VmRSS");
}

class OpenCloseOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        // The drawing names its image ".\image.JPG": a picture of the test
        // data stands in for it beside the copy.
        const std::filesystem::path data(TARVEX_TESTDATA_DIR);
        drawing = run.files.file("sample.dxf");
        copyWritable(data / "csharp-dwg-lib/sample_AC1015_ascii.dxf", drawing);
        copyWritable(data / "ezdxf/image1.jpg", run.files.file("image.JPG"));
        ASSERT_TRUE(run.start());
        frame = run.app->mainFrame();
        // Fifty opens draw fifty views: a smaller window draws them sooner.
        frame->showNormal();
        frame->resize(800, 600);
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    }

    // Ctrl+O, the drawing's path typed into the file dialog's name field and
    // Enter: the drawing opens in a window of its own; back when its model
    // view has drawn it.
    void openByDialog()
    {
        ModalDialogWatch<QFileDialog> watch([&](QFileDialog* dialog) {
            QWidget* field = dialog->focusWidget();
            ASSERT_NE(field, nullptr);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, QString::fromStdString(drawing));
            QTest::keyClick(field, Qt::Key_Return);
        });
        pressKey(frame, Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(waitFor([&] { return watch.seen(); }));
        ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().size() == 2; }));
        auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(1));
        ASSERT_NE(child, nullptr);
        ASSERT_FALSE(child->drawing.model.entities.empty());
        ASSERT_TRUE(waitFor([&] { return startUpDone(*child) && child->views[0]->glReady && !child->views[0]->sceneDirty; }));
    }

    // A click on the close button of the drawing's tab.
    void closeByTabButton()
    {
        ASSERT_EQ(frame->mdiArea()->subWindowList().size(), 2);
        ASSERT_NO_FATAL_FAILURE(clickTabClose(frame->mdiArea(), 1));
        // The window's own deletion and what its GL contexts let go later.
        for (int i = 0; i < 3; ++i) {
            AppFixture::flushDeletes();
            QTest::qWait(20);
        }
    }

    // Its layout shown, then its model again, each clicked on its tab.
    void showLayoutAndBack()
    {
        auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(1));
        ASSERT_NE(child, nullptr);
        QTabBar* bar = child->tabView()->tabBar();
        for (int tab : {1, 0}) {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
            CMyView* view = child->views[static_cast<std::size_t>(tab)];
            ASSERT_TRUE(waitFor([&] {
                return child->activeView == view && !activationPending(*child, view) && !view->sceneDirty;
            }));
        }
    }

    // Every fifth time the layout is shown too: its view sets up GL objects
    // of its own, and showing it each time would take too long.
    void cycle()
    {
        ASSERT_NO_FATAL_FAILURE(openByDialog());
        if (cycles_++ % 5 == 0) {
            ASSERT_NO_FATAL_FAILURE(showLayoutAndBack());
        }
        ASSERT_NO_FATAL_FAILURE(closeByTabButton());
    }

    AppFixture run;
    CMainFrame* frame = nullptr;
    FirstView first;
    std::string drawing;

private:
    int cycles_ = 0;
};

TEST_F(OpenCloseOnScreen, FiftyCyclesLeaveTheResidentMemoryWhereTheTenthLeftIt)
{
    // The GL driver frees a closed view's multisampled framebuffer (some
    // 25 MB here) only at some later frame: the least resident memory of
    // several cycles is what the program itself keeps.
    const auto leastOver = [&](int cycles) {
        double least = 1e12;
        for (int i = 0; i < cycles; ++i) {
            cycle();
            if (::testing::Test::HasFatalFailure())
                return least;
            least = std::min(least, residentAfterTrim());
        }
        return least;
    };
    // The first cycles fill what stays for good (fonts, patterns, caches).
    for (int i = 0; i < 5; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle()) << "cycle " << i;
    const double settled = leastOver(5);
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 10; i < 40; ++i)
        ASSERT_NO_FATAL_FAILURE(cycle()) << "cycle " << i;
    const double after = leastOver(10);
    ASSERT_FALSE(HasFatalFailure());
    RecordProperty("growthMB", std::to_string(after - settled));
    EXPECT_LT(after - settled, 5.0) << "resident " << settled << " MB about cycle 10, " << after << " MB about cycle 50";
}

} // namespace
