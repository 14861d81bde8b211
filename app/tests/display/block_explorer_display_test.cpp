/*
 * Opens a sample drawing with blocks and checks that the explorer has one place for each block it
 * should list, with at least one picture not blank. The pictures are made while events are
 * processed, so the test pumps the event loop until the explorer has places and is no longer
 * filling, and only then counts. It is skipped without the sample or without GL views.
 */
#include "../app_fixture.h"
#include "block.h"
#include "block_explorer.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "picture_grid.h"
#include "render_state.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

// Tests the condition before each round of events and once more at the end, so it must bear being
// evaluated again after it has held. A timeout returns false unless that last test succeeds.
template <typename Condition>
bool waitFor(Condition condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Whether the picture has a pixel that is not white, inside its frame.
bool hasDrawing(const QImage& image)
{
    // Three pixels are left out on every side, so an image of six pixels or less either way counts
    // as having no drawing.
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            if (image.pixelColor(x, y) != QColor(Qt::white))
                return true;
        }
    }
    return false;
}

TEST(BlockExplorerOnScreen, DrawingWithBlocksShowsTheirPictures)
{
    const QString file = QStringLiteral(TARVEX_TESTDATA_DIR "/libredwg/example_2000.dxf");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "test data absent";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start({file}));
    CMainFrame* frame = run.app->mainFrame();
    auto* explorer = qobject_cast<CBlockExplorerDlg*>(frame->blockExplorer);
    ASSERT_NE(explorer, nullptr);
    // The pictures come a slice at a time once the drawing is open.
    ASSERT_TRUE(waitFor([&] { return explorer->grid()->placeCount() > 0 && !explorer->filling(); }));
    int listed = 0;
    // The expected count comes from the drawing's own block table, through the same rule for which
    // blocks are listed.
    for (const auto& [id, block] : frame->activeMdiChild()->drawing.model.blocks)
        listed += explorerListsBlock(*block) ? 1 : 0;
    EXPECT_EQ(explorer->grid()->placeCount(), listed);
    int drawn = 0;
    for (int i = 0; i < explorer->grid()->placeCount(); ++i) {
        // A place may have no tile; it then adds nothing to the count.
        if (QLabel* tile = explorer->grid()->tile(i))
            drawn += hasDrawing(tile->pixmap().toImage()) ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

} // namespace
