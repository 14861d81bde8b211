// A selected viewport shows what it sees of model space: the centre and
// height of its view and its plot scale, as the layout keeps them.
#include "palette_fixture.h"
#include "viewport.h"

#include <gtest/gtest.h>

namespace {

// The palette working on a layout's paper space.
class LayoutHost : public RecordingHost {
public:
    EntitySpace* space = nullptr;
    EntitySpace* activeSpace() override { return space; }
};

TEST(PaletteViewportRows, ASelectedViewportShowsItsViewAndScale)
{
    DrawingData drawing;
    drawing.reset();
    LayoutHost host;
    host.bound = &drawing;
    PropertyGridModel grid;
    PropertiesPalette palette{grid, host};
    LayoutSpace& layout = drawing.addLayout();
    host.space = &layout;
    const std::shared_ptr<mmViewport> viewport = createDefaultViewport(layout, 210.0, 300.0);
    ASSERT_NE(viewport, nullptr);
    viewport->viewWindow = DrawingRect{-100.0, 50.0, 740.0, 12050.0};
    layout.viewportScale[static_cast<std::size_t>(viewport->viewportIndex)] = 50.0;

    layout.selection.add(viewport->id, false);
    palette.refreshValues();
    EXPECT_EQ(palette.typeText, L"Viewport");
    struct Row {
        PaletteRow row;
        double value;
    };
    for (const Row& row : {Row{RowViewCenterX, 320.0}, Row{RowViewCenterY, 6050.0}, Row{RowViewHeight, 12000.0},
                           Row{RowPlotScale, 50.0}}) {
        ASSERT_GE(palette.rowIds[row.row], 0) << row.row;
        double shown = 0.0;
        ASSERT_TRUE(grid.GetItemDouble(palette.rowIds[row.row], shown)) << row.row;
        EXPECT_EQ(shown, row.value) << row.row;
        // The view changes by zooming in the viewport, not by typing here.
        const PropertyGridItem* item = grid.FindItem(palette.rowIds[row.row]);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->editable) << row.row;
    }
}

} // namespace
