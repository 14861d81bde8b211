// A drawing of blocks nested 3,000 deep opens to a window that takes keys as
// soon as it is read: the Block Explorer lists every block at once and
// makes the pictures of those in its window only.
#include "block_explorer.h"
#include "first_view.h"
#include "main_frame.h"
#include "wait_for.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Block B0 holds a line; block Bi a line and an INSERT of B(i-1); model
// space an INSERT of the outermost.
std::string nestedBlocks(int depth)
{
    std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n";
    for (int i = 0; i < depth; ++i) {
        blocks += "  0\nBLOCK\n  8\n0\n  2\nB" + std::to_string(i) + "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n";
        blocks += "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n0.0\n";
        if (i > 0)
            blocks += "  0\nINSERT\n  8\n0\n  2\nB" + std::to_string(i - 1) + "\n 10\n0.001\n 20\n0.001\n";
        blocks += "  0\nENDBLK\n";
    }
    blocks += "  0\nENDSEC\n";
    std::string dxf = emptyDxfWith("  0\nINSERT\n  8\n0\n  2\nB" + std::to_string(depth - 1) + "\n 10\n0.0\n 20\n0.0\n");
    dxf.insert(dxf.find("  0\nSECTION\n  2\nENTITIES"), blocks);
    return dxf;
}

TEST(DeepBlocksOnScreen, TheExplorerListsEveryBlockAndPicturesOnlyThoseShown)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "deep.dxf", nestedBlocks(3000), first, widget));
    auto* explorer = qobject_cast<CBlockExplorerDlg*>(run.app->mainFrame()->blockExplorer);
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(waitFor([&] { return explorer->grid()->placeCount() == 3000 && !explorer->filling(); }, 60000));
    EXPECT_EQ(explorer->grid()->names()[2999], "B2999");
    // A pane's window holds a few dozen pictures, never thousands.
    EXPECT_GT(explorer->picturesMade(), 0);
    EXPECT_LT(explorer->picturesMade(), 100);
}

} // namespace
