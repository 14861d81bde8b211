// A real click on a line fills the "Properties" pane with its rows.
#include "grid_row.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "object.h"
#include "panes.h"
#include "properties_pane.h"
#include "property_grid_model.h"
#include "settings_store.h"

#include <QComboBox>

#include <gtest/gtest.h>

#include <string>

namespace {

// The rows are read before and after the click, so their appearance is tied to the selection the
// click makes.
TEST(PropertiesOnScreen, AClickedLineShowsItsLayerAndLength)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "properties.dxf"));
    auto* pane = qobject_cast<PropertiesPane*>(shown.frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(shown.frame->propertiesPane->isVisible());
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    mouse.enter(QStringLiteral("LINE"));
    mouse.enter(QStringLiteral("0,0"));
    mouse.enter(QStringLiteral("6,8"));
    mouse.enter(QString());
    shown.zoomTo(-2.0, -2.0, 12.0, 10.0);
    // This is a reference to the grid's own model, so each later lookup sees the rows as they are
    // at that moment.
    const PropertyGridModel& model = pane->grid().model();
    // With nothing selected there is no Length row; this gives the wait after the click its
    // meaning.
    EXPECT_EQ(row(model, L"Length"), nullptr);

    ASSERT_TRUE(mouse.click(mouse.pixelOf(3.0, 4.0)));
    ASSERT_TRUE(waitFor([&] { return row(model, L"Length") != nullptr; }));
    EXPECT_EQ(pane->typeCombo().currentText(), QStringLiteral("Line"));
    // Rows are looked up again after the wait, and a null check comes before the value is read.
    const PropertyGridItem* layer = row(model, L"Layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(formatItemValue(*layer), L"0");
    const PropertyGridItem* length = row(model, L"Length");
    // From (0, 0) to (6, 8) the length is the root of 36 + 64, which is 10; the shown text adds
    // four decimals.
    EXPECT_NEAR(length->doubleValue, 10.0, 1e-9);
    EXPECT_EQ(formatItemValue(*length), L"10.0000");
}

} // namespace
