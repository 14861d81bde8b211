#include "running_program.h"
#include "shown_drawing.h"
#include "block_explorer.h"
#include "block_ref.h"
#include "panes_command_window.h"
#include "picture_grid.h"
#include "settings_store.h"

#include <QLabel>
#include <QTabBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Two blocks with a line each, one named with the "_" a typed command word
// loses; no entities.
const char* const TwoBlocksDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1009\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nBLOCKS\n"
    "  0\nBLOCK\n  8\n0\n  2\n_ArchTick\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\n_ArchTick\n"
    "  0\nLINE\n  8\n0\n 10\n-1.0\n 20\n-1.0\n 30\n0.0\n 11\n1.0\n 21\n1.0\n 31\n0.0\n"
    "  0\nENDBLK\n  8\n0\n"
    "  0\nBLOCK\n  8\n0\n  2\nDoor\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n  3\nDoor\n"
    "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 11\n0.0\n 21\n9.0\n 31\n0.0\n"
    "  0\nENDBLK\n  8\n0\n"
    "  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";

std::vector<std::string> listed(const CBlockExplorerDlg& explorer)
{
    std::vector<std::string> names;
    for (const QString& name : explorer.grid()->names())
        names.push_back(name.toStdString());
    std::sort(names.begin(), names.end());
    return names;
}

// The drawing with blocks opened in the running program, its explorer ready.
struct OpenedWithBlocks {
    CMainFrame* frame = nullptr;
    FirstView first;
    CBlockExplorerDlg* explorer = nullptr;

    void open(AppFixture& run)
    {
        settings::writeInt("dynInput", 0);
        const std::string path = run.files.file("blocks.dxf");
        std::ofstream(path) << TwoBlocksDxf;
        ASSERT_TRUE(run.start({QString::fromStdString(path)}));
        frame = run.app->mainFrame();
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
        explorer = qobject_cast<CBlockExplorerDlg*>(frame->blockExplorer);
        ASSERT_NE(explorer, nullptr);
        ASSERT_TRUE(waitFor([&] { return listed(*explorer) == Blocks; }));
    }

    static inline const std::vector<std::string> Blocks{"Door", "_ArchTick"};
};

// Ctrl+N, then back to the first drawing by its tab: the explorer lists the
// blocks of the drawing made current each time.
TEST(BlockExplorerOnScreen, FollowsTheDrawingShownAfterCtrlNAndATabSwitch)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    OpenedWithBlocks opened;
    ASSERT_NO_FATAL_FAILURE(opened.open(run));
    CMainFrame* frame = opened.frame;
    CBlockExplorerDlg* explorer = opened.explorer;

    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().size() == 2; }));
    auto* second = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(1));
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(waitFor([&] { return explorer->shows(&second->drawing); }));
    EXPECT_EQ(explorer->grid()->placeCount(), 0);

    auto* tabs = frame->mdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 2);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    ASSERT_TRUE(waitFor([&] { return explorer->shows(&opened.first.child->drawing); }));
    EXPECT_EQ(listed(*explorer), OpenedWithBlocks::Blocks);
}

// A double click on the picture of "_ArchTick" starts INSERT with that very
// block: the name keeps the "_" that a typed command word loses.
TEST(BlockExplorerOnScreen, ADoubleClickInsertsTheBlockNamedAsListed)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no display with GL";
    OpenedWithBlocks opened;
    ASSERT_NO_FATAL_FAILURE(opened.open(run));
    CMainFrame* frame = opened.frame;
    CBlockExplorerDlg* explorer = opened.explorer;

    const auto& names = explorer->grid()->names();
    const int tick = static_cast<int>(std::find(names.begin(), names.end(), QStringLiteral("_ArchTick")) - names.begin());
    QLabel* tile = explorer->grid()->tile(tick);
    ASSERT_NE(tile, nullptr);
    const QPoint centre = tile->rect().center();
    // What the window system sends: a press and release, then the second
    // press as a double click, and its release.
    QTest::mousePress(tile, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseDClick(tile, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseRelease(tile, Qt::LeftButton, Qt::NoModifier, centre);
    QCoreApplication::processEvents();

    CMyView* view = opened.first.view;
    const std::wstring& history = frame->commandDialog->model().history;
    ASSERT_TRUE(waitFor([&] { return view->commandId == 5131; })) << QString::fromStdWString(history).toStdString();
    ASSERT_NE(view->insertPreview, nullptr);
    EXPECT_EQ(view->insertPreview->blockName, L"_ArchTick");
    EXPECT_EQ(history.find(L"does not exist"), std::wstring::npos);
    EXPECT_EQ(frame->commandDialog->model().prompt, L"Specify point to insert block reference: ");
}

} // namespace
