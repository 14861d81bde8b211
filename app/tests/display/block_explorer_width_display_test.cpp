// The Block Explorer lays its tiles out in as many columns as its pane holds.
#include "../app_fixture.h"
#include "block_explorer.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "panes.h"
#include "picture_grid.h"
#include "wait_for.h"

#include <QFileInfo>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// What is seen of the grid at one moment; with no tiles it reads as no columns and all inside.
struct Layout {
    int columns = 0;
    bool allInside = true;
};

// Counts columns by the distinct left edges of the tiles: five tiles laid out in rows of 2, 2 and
// 1 have two left edges, so two columns.
Layout shownLayout(PictureGrid* grid)
{
    Layout layout;
    std::set<int> lefts;
    for (int i = 0; i < grid->placeCount(); ++i) {
        QLabel* tile = grid->tile(i);
        if (!tile)
            continue;
        lefts.insert(tile->geometry().left());
        // QRect's right() is the last pixel within the tile, so it must be less than the width,
        // not equal to it.
        layout.allInside = layout.allInside && tile->geometry().right() < grid->width();
    }
    layout.columns = static_cast<int>(lefts.size());
    return layout;
}

} // namespace

TEST(BlockExplorerOnScreen, TilesFitThePaneWidthAndFollowItsResize)
{
    const QString file = QStringLiteral(TARVEX_TESTDATA_DIR "/skymakerolof-dxf/texts-in-block.dxf");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << "test data absent";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start({file}));
    CMainFrame* frame = run.app->mainFrame();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    auto* explorer = qobject_cast<CBlockExplorerDlg*>(frame->blockExplorer);
    ASSERT_NE(explorer, nullptr);
    PictureGrid* grid = explorer->grid();
    // Five places are needed, or the five-column layout below could not be told from a narrower
    // one.
    ASSERT_TRUE(waitFor([&] { return grid->placeCount() >= 5; }, 20000)) << grid->placeCount();

    const int expected[] = {2, 5};
    for (int columns : expected) {
        // Room for the margin and the wanted number of tile pitches, with 10 pixels to spare.
        const int width = PictureGrid::Margin + columns * PictureGrid::Pitch + 10;
        frame->resizeDocks({frame->blockExplorerPane}, {width}, Qt::Horizontal);
        // The layout follows the resize only after events have run, so it is measured anew on each
        // pass. The minimum is there because a grid cannot show more columns than it has places.
        ASSERT_TRUE(waitFor([&] { return shownLayout(grid).columns == std::min(columns, grid->placeCount()); }))
            << "asked " << columns << " columns of a " << grid->width() << " px grid, shown "
            << shownLayout(grid).columns;
        // The column count alone would not show a last column cut off by the pane's edge.
        EXPECT_TRUE(shownLayout(grid).allInside) << grid->width();
    }
}
