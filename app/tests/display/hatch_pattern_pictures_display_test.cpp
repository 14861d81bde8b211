// The HATCH command's pattern dialog opened as a user opens it: every tile of
// the pattern grid and the swatch show the pattern's lines across the whole
// picture, where a walk of the pattern's first family on the CPU puts them,
// and a tile picked by double click becomes the swatch and the hatch's
// pattern.
#include "mouse_on_screen.h"
#include "pattern_picture_pixels.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "settings_store.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using namespace pattern_pixels;

TEST(HatchPatternPictures, HatchDialogShowsEveryPatternWhereItsLinesLieAndPicksByPicture)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "pictures.dxf"));
    CMainFrame* frame = shown.frame;
    // The program reads its own pattern file and renders the previews at
    // start-up.
    ASSERT_TRUE(waitFor([&] { return frame->findChild<QTimer*>("patternPreviewTimer") == nullptr; }, 20000));
    const HatchPatternTable& table = hatchPatternTable();
    ASSERT_TRUE(table.loaded());
    const std::vector<HatchPattern>& patterns = table.patterns();
    ASSERT_EQ(patterns.size(), 18u) << "the pattern file beside the program was not read";

    MouseOnScreen mouse(frame, shown.widget, shown.view);
    mouse.enter(QStringLiteral("CIRCLE"));
    mouse.enter(QStringLiteral("500,500"));
    mouse.enter(QStringLiteral("450"));
    shown.zoomTo(-50, -50, 1050, 1050);
    mouse.enter(QStringLiteral("HATCH"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(950, 500)));
    mouse.enter(QString());

    const int gridPick = 11; // GRID
    bool insertShown = false;
    bool gridShown = false;
    whenShown<CInsertHatchDlg>([&](CInsertHatchDlg& dialog) {
        insertShown = true;
        ASSERT_EQ(dialog.chosenIndex(), 1);
        const Comparison first = swatchComparison(dialog, patterns[1]);
        EXPECT_TRUE(first.fillsTheArea()) << "swatch of ANSI31:" << first.text();

        whenShown<CHatchPatternsDlg>([&](CHatchPatternsDlg& patternDialog) {
            gridShown = true;
            PictureGrid& grid = *patternDialog.grid();
            expectTilesShowTheirPatterns(grid, patterns);
            const QPoint centre = grid.placeRect(gridPick).center();
            QTest::mouseDClick(&grid, Qt::LeftButton, Qt::NoModifier, centre);
        });
        QTest::mouseClick(dialog.swatch(), Qt::LeftButton);
        EXPECT_TRUE(gridShown);
        ASSERT_EQ(dialog.chosenIndex(), gridPick);
        EXPECT_EQ(dialog.patternList()->currentText(), "GRID");
        const Comparison chosen = swatchComparison(dialog, patterns[gridPick]);
        EXPECT_TRUE(chosen.fillsTheArea()) << "swatch of GRID:" << chosen.text();

        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    mouse.enter(QString()); // <Choose from list>
    EXPECT_TRUE(insertShown);

    const mmHatch* hatch = lastHatch(shown.child);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(hatch->pattern.name, L"GRID");
    EXPECT_FALSE(hatch->solid);
}

} // namespace
