#include "block.h"
#include "block_explorer.h"
#include "dialog_fixture.h"
#include "fake_timers.h"
#include "line.h"
#include "pooled_entity.h"
#include "system_variables.h"

#include <QLabel>
#include <QTest>
#include <QThread>

#include <set>

namespace {

// Pictures that fail for the calls listed in failing (0 = first call), each
// taking delayMs.
class FakeRenderer : public BlockPictureRenderer {
public:
    FakeRenderer(bool initOk, const std::set<int>& failing, int& calls, int delayMs)
        : initOk_(initOk), failing_(failing), calls_(calls), delayMs_(delayMs)
    {
    }
    bool init(int width, int height) override { return initOk_ && width == 70 && height == 70; }
    std::optional<QImage> renderBlock(const EntityList&) override
    {
        if (delayMs_ > 0)
            QThread::msleep(static_cast<unsigned long>(delayMs_));
        if (failing_.count(calls_++))
            return std::nullopt;
        QImage image(70, 70, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }

private:
    bool initOk_;
    std::set<int> failing_;
    int& calls_;
    int delayMs_;
};

class Lines : public ExplorerCommandLine {
public:
    void executeLine(const QString& text) override { sent.append("run:" + text); }
    void sendLiteralText(const QString& text) override { sent.append("text:" + text); }
    QStringList sent;
};

class BlockExplorer : public DialogTest {
protected:
    BlockExplorer()
    {
        drawing.reset();
        InitSystemVariables();
        SetSysVarInt(L"BLKEXPLOUT", 0);
        explorer = std::make_unique<CBlockExplorerDlg>(
            [this] {
                ++renderersMade;
                return std::make_unique<FakeRenderer>(initOk, failing, calls, delayMs);
            },
            &lines);
        explorer->resize(240, 400);
        explorer->show();
    }

    std::shared_ptr<mmBlock> addBlock(const QString& name, bool withEntity = true)
    {
        auto block = std::make_shared<mmBlock>(name.toStdWString(), drawing.nextBlockId++, 0, 0, 0);
        if (withEntity)
            block->addObject(makePooledEntity<mmLine>());
        ::addBlock(drawing.model, block);
        return block;
    }

    // n blocks B0, B1, ... shown in the explorer's grid.
    PictureGrid* gridOfBlocks(int n)
    {
        for (int i = 0; i < n; ++i)
            addBlock(QStringLiteral("B%1").arg(i));
        explorer->fillFromDrawing(&drawing);
        return explorer->grid();
    }

    void doubleClick(const QPoint& at)
    {
        QTest::mouseDClick(explorer->grid(), Qt::LeftButton, {}, at);
    }

    DrawingData drawing;
    bool initOk = true;
    std::set<int> failing;
    int calls = 0;
    int delayMs = 0;
    int renderersMade = 0;
    Lines lines;
    std::unique_ptr<CBlockExplorerDlg> explorer;
};

} // namespace

TEST_F(BlockExplorer, SevenBlocksFillRowsOfThreeAndTheSeventhStartsTheThirdRow)
{
    for (int i = 0; i < 7; ++i)
        addBlock(QStringLiteral("B%1").arg(i));
    addBlock("Empty", false);
    explorer->fillFromDrawing(&drawing);
    PictureGrid* grid = explorer->grid();
    ASSERT_EQ(grid->placeCount(), 7);
    EXPECT_EQ(grid->tile(6)->geometry(), QRect(5, 155, 70, 70));
    EXPECT_EQ(grid->tile(2)->geometry(), QRect(155, 5, 70, 70));
    EXPECT_EQ(grid->tile(3)->geometry().topLeft(), QPoint(5, 80));
    EXPECT_EQ(grid->tile(0)->property("controlId").toInt(), 2002);
}

TEST_F(BlockExplorer, DoubleClickSendsInsertAndTheNameAsText)
{
    addBlock("Door");
    addBlock("(command \"ERASE\")");
    explorer->fillFromDrawing(&drawing);
    // 3 pixels right of the second tile: still the second block.
    doubleClick(QPoint(80 + 70 + 3, 40));
    EXPECT_EQ(lines.sent, (QStringList{"run:INSERT", "text:(command \"ERASE\")"}));
    lines.sent.clear();
    doubleClick(QPoint(40, 90)); // below the last row
    EXPECT_TRUE(lines.sent.isEmpty());
    SetSysVarInt(L"BLKEXPLOUT", 1);
    doubleClick(QPoint(40, 40));
    EXPECT_EQ(lines.sent, QStringList{"text:Door"});
}

TEST_F(BlockExplorer, NamesStayWithTheirPlacesWhenAPictureFails)
{
    addBlock("A");
    addBlock("B");
    addBlock("C");
    failing = {1};
    explorer->fillFromDrawing(&drawing);
    PictureGrid* grid = explorer->grid();
    ASSERT_EQ(grid->placeCount(), 3);
    EXPECT_EQ(grid->tile(1), nullptr);
    EXPECT_EQ(grid->names(), (std::vector<QString>{"A", "", "C"}));
    doubleClick(QPoint(160, 40));
    EXPECT_EQ(lines.sent, (QStringList{"run:INSERT", "text:C"}));
    lines.sent.clear();
    doubleClick(QPoint(90, 40)); // the empty place inserts nothing
    EXPECT_TRUE(lines.sent.isEmpty());

    // An added block goes after the last place, not into the gap.
    failing = {};
    calls = 0;
    auto d = addBlock("D");
    explorer->addBlock(d.get());
    ASSERT_EQ(grid->placeCount(), 4);
    EXPECT_EQ(grid->tile(3)->geometry().topLeft(), QPoint(5, 80));
    doubleClick(QPoint(10, 90));
    EXPECT_EQ(lines.sent, (QStringList{"run:INSERT", "text:D"}));
}

TEST_F(BlockExplorer, RendererThatCannotStartIsReported)
{
    addBlock("A");
    initOk = false;
    explorer->fillFromDrawing(&drawing);
    EXPECT_EQ(messages, QStringList{"Error: ExpToImg failed initFBO!"});
    EXPECT_EQ(explorer->grid()->placeCount(), 0);
}

// Each renderer the program makes is a GL context, part of which the driver
// keeps: drawings opened, switched and closed all draw with the first.
TEST_F(BlockExplorer, OneRendererServesEveryDrawingShownAndClosed)
{
    addBlock("A");
    DrawingData other;
    other.reset();
    auto block = std::make_shared<mmBlock>(L"B", other.nextBlockId++, 0, 0, 0);
    block->addObject(makePooledEntity<mmLine>());
    ::addBlock(other.model, block);

    explorer->refill(&drawing);
    explorer->refill(&other);
    explorer->clear();
    explorer->refill(&drawing);
    EXPECT_EQ(renderersMade, 1);
    EXPECT_EQ(explorer->grid()->names(), std::vector<QString>{"A"});
    EXPECT_EQ(explorer->picturesMade(), 1);
}

TEST_F(BlockExplorer, DragAndThrowStepAtTheSpeedOfTheLastQuarterSecond)
{
    for (int i = 0; i < 30; ++i)
        addBlock(QStringLiteral("B%1").arg(i));
    explorer->fillFromDrawing(&drawing);
    PictureGrid* grid = explorer->grid();
    FakeTimers timers(*grid);
    struct Case {
        int pixelsPerQuarter;
        int period;
        int step;
    };
    for (const Case c : {Case{-10, 90, -3}, Case{-100, 72, -24}, Case{10, 90, 3}}) {
        // Start in the middle of the grid so that no end is reached.
        const int y0 = 200;
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(100, y0));
        ASSERT_EQ(timers.periods[501], 250);
        QTest::mouseMove(grid, QPoint(100, y0 + c.pixelsPerQuarter));
        timers.advance(250);
        EXPECT_EQ(timers.periods[502], c.period) << c.pixelsPerQuarter;
        EXPECT_EQ(grid->scrollStep(), c.step);
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(100, y0 + c.pixelsPerQuarter));
        timers.fired.clear();
        const int before = grid->placeRect(0).top();
        timers.advance(c.period * 2);
        // The thrown grid glides on: two steps in two periods.
        EXPECT_EQ(grid->placeRect(0).top() - before, 2 * c.step) << c.pixelsPerQuarter;
        timers.killTimer(501);
        timers.killTimer(502);
    }
}

TEST_F(BlockExplorer, ThrownGridStopsWithAFivePixelMargin)
{
    PictureGrid* grid = gridOfBlocks(30);
    FakeTimers timers(*grid);
    // Pull down at the top: the grid may not leave its top margin.
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(grid, QPoint(100, 150));
    timers.advance(250);
    timers.advance(1000);
    EXPECT_EQ(grid->placeRect(0).top(), 5);
    EXPECT_EQ(timers.periods.count(502), 0u);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(100, 150));

    // Flick up hard and let go within the quarter second: it glides until the last row sits 5 pixels above the
    // bottom.
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(100, 300));
    QTest::mouseMove(grid, QPoint(100, 200));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(100, 200));
    timers.advance(20000);
    const QRect last = grid->placeRect(29);
    EXPECT_EQ(last.top() + last.height(), grid->height() - 5);
    EXPECT_TRUE(timers.periods.empty());
}

TEST_F(BlockExplorer, AClickWithoutADragLeavesNoTimerRunning)
{
    PictureGrid* grid = gridOfBlocks(30);
    FakeTimers timers(*grid);
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(100, 100));
    timers.advance(250);
    EXPECT_TRUE(timers.periods.empty());
    const int top = grid->placeRect(0).top();

    // A drag still measures while the button is held, standing still or not.
    QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(100, 300));
    timers.advance(250);
    EXPECT_EQ(timers.periods.count(501), 1u);
    QTest::mouseMove(grid, QPoint(100, 290));
    timers.advance(250);
    EXPECT_EQ(timers.periods.count(502), 1u);
    EXPECT_EQ(grid->placeRect(0).top(), top);
    QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(100, 290));
}

TEST_F(BlockExplorer, AllBlocksAreListedAtOnceAndOnlyTheShownPlacesGetPictures)
{
    // 3000 blocks: the 400-pixel window shows six rows of three.
    PictureGrid* grid = gridOfBlocks(3000);
    ASSERT_EQ(grid->placeCount(), 3000);
    EXPECT_EQ(grid->names()[2999], "B2999");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !explorer->filling(); }, 10000));
    EXPECT_EQ(calls, 18);
    EXPECT_EQ(explorer->picturesMade(), 18);
    EXPECT_TRUE(grid->tile(17)->pixmap().width() == 70);
    EXPECT_TRUE(grid->tile(18)->pixmap().isNull());

    // Grown to show more rows: those get theirs from the event loop.
    explorer->resize(240, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls == 30 && !explorer->filling(); }, 10000));
    EXPECT_FALSE(grid->tile(29)->pixmap().isNull());

    // A block added while thousands wait for their turn goes last.
    const auto late = addBlock("Late");
    explorer->addBlock(late.get());
    ASSERT_EQ(grid->placeCount(), 3001);
    EXPECT_EQ(grid->names()[3000], "Late");
    QTest::qWait(50);
    EXPECT_EQ(calls, 30);
}

TEST_F(BlockExplorer, SlowPicturesComeASliceAtATimeAndNoneAfterAClear)
{
    delayMs = 5; // 18 shown pictures take three slices and more
    PictureGrid* grid = gridOfBlocks(60);
    EXPECT_TRUE(explorer->filling());
    EXPECT_GT(calls, 0);
    EXPECT_LT(calls, 18);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !explorer->filling(); }, 10000));
    EXPECT_EQ(calls, 18);
    for (int i = 0; i < 60; ++i)
        EXPECT_EQ(grid->names()[i], QStringLiteral("B%1").arg(i));

    // Emptied while pictures are still to come: none comes afterwards.
    explorer->clear();
    calls = 0;
    explorer->fillFromDrawing(&drawing);
    ASSERT_TRUE(explorer->filling());
    explorer->clear();
    const int made = calls;
    QTest::qWait(300);
    EXPECT_EQ(grid->placeCount(), 0);
    EXPECT_FALSE(explorer->filling());
    EXPECT_EQ(calls, made);
}

TEST_F(BlockExplorer, AnonymousBlocksAreNotListed)
{
    for (const char* name : {"Door", "*D15", "*U3", "*X1", "*T2", "*A1", "Window"})
        addBlock(name);
    explorer->fillFromDrawing(&drawing);
    EXPECT_EQ(explorer->grid()->names(), (std::vector<QString>{"Door", "Window"}));
}
