// The Properties pane's pattern row of a clicked hatch opens the pattern
// grid with every pattern's picture and name; the tile double-clicked there
// becomes the hatch's pattern.
#include "mouse_on_screen.h"
#include "pattern_picture_pixels.h"
#include "shown_drawing.h"
#include "hatch.h"
#include "pattern_preview_timer.h"
#include "properties_pane.h"
#include "property_grid.h"
#include "property_grid_model.h"
#include "settings_store.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace pattern_pixels;

const PropertyGridItem* patternRow(const PropertyGridModel& model)
{
    for (const PropertyGridSection& section : model.sections)
        if (section.name == L"Pattern")
            for (const PropertyGridItem& item : section.items)
                if (item.name == L"Name")
                    return &item;
    return nullptr;
}

TEST(HatchPatternPicturesInThePane, PatternRowOpensThePicturesAndTheDoubleClickedOneIsApplied)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "pane_pictures.dxf"));
    auto* pane = qobject_cast<PropertiesPane*>(shown.frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(waitFor([&] { return shown.frame->findChild<QTimer*>("patternPreviewTimer") == nullptr; }, 20000));
    const std::vector<HatchPattern>& patterns = patternPreviews().previewPatterns();
    ASSERT_EQ(patterns.size(), 18u) << "the pattern file beside the program was not read";

    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    mouse.enter(QStringLiteral("CIRCLE"));
    mouse.enter(QStringLiteral("500,500"));
    mouse.enter(QStringLiteral("450"));
    shown.zoomTo(-50, -50, 1050, 1050);
    mouse.enter(QStringLiteral("HATCH"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(950, 500)));
    mouse.enter(QString());
    mouse.enter(QStringLiteral("ANSI31"));
    mmHatch* hatch = lastHatch(shown.child);
    ASSERT_NE(hatch, nullptr);

    ASSERT_TRUE(mouse.click(mouse.pixelOf(420, 610)));
    ASSERT_TRUE(hatch->selected);
    PropertyGrid& grid = pane->grid();
    // The pane paints in its own time (the window's other widgets draw with
    // GL): a user clicks what has been drawn, so the test waits for it.
    ASSERT_TRUE(waitFor([&] {
        const PropertyGridItem* row = patternRow(grid.model());
        return row && !row->valueRect.empty();
    }));
    const GridRect cell = patternRow(grid.model())->valueRect;
    const int middleY = (cell.top + cell.bottom) / 2;

    // A click on the value picks the row; its "..." button appears at the
    // row's right end.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint((cell.left + cell.right) / 2, middleY));
    ASSERT_TRUE(waitFor([&] {
        const PropertyGridItem* row = patternRow(grid.model());
        return row && row->valueRect.right == cell.right - grid.rowHeight();
    })) << "the picked row shows no button";
    const int buttonX = patternRow(grid.model())->valueRect.right + grid.rowHeight() / 2;

    const int linePick = 9; // LINE
    bool gridShown = false;
    whenShown<CHatchPatternsDlg>([&](CHatchPatternsDlg& dialog) {
        gridShown = true;
        expectTilesShowTheirPatterns(*dialog.grid(), patterns);
        QTest::mouseDClick(dialog.grid(), Qt::LeftButton, Qt::NoModifier, dialog.grid()->placeRect(linePick).center());
    });
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(buttonX, middleY));
    ASSERT_TRUE(gridShown);
    EXPECT_EQ(hatch->pattern.name, L"LINE");
    EXPECT_FALSE(hatch->solid);
}

} // namespace
