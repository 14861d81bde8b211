// A colour chosen in the "Properties" pane is one undo step: Ctrl+Z takes
// back that change and nothing before it.
#include "grid_row.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "object.h"
#include "panes.h"
#include "properties_pane.h"
#include "property_grid.h"
#include "settings_store.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

// The line and circle are drawn by typed commands, then the line's colour is changed through the
// grid's popup with the keyboard. The circle is the last step before that change, so an undo that
// goes one step too far shows up as an erased circle.
TEST(PaletteUndoOnScreen, CtrlZAfterAColourChangeUndoesOnlyThatChange)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "palette_undo.dxf"));
    auto* pane = qobject_cast<PropertiesPane*>(shown.frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(shown.frame->propertiesPane->isVisible());
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    // The empty entry ends LINE, which would otherwise take CIRCLE as its next point. The circle
    // about (20, 0) with radius 3 stays well clear of the point clicked on the line.
    for (const char* line : {"LINE", "0,0", "6,8", "", "CIRCLE", "20,0", "3"})
        mouse.enter(QString::fromLatin1(line));
    shown.zoomTo(-2.0, -5.0, 25.0, 10.0);
    const EntitySpace& model = shown.child->drawing.model;
    ASSERT_EQ(model.entities.size(), 3u); // the rubber band's erased line too
    // Both references are held through the change and the undo, so the closing checks read the
    // very objects that were drawn.
    const mmObject& line = *model.entities[0];
    const mmObject& circle = *model.entities.back();
    ASSERT_EQ(circle.typeCode, EntityTypeCircle);
    const int colourBefore = line.color;
    const int settingBefore = line.colorSetting;

    // (3, 4) is half way from (0, 0) to (6, 8), 5 units from either end.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(3.0, 4.0)));
    PropertyGrid& grid = pane->grid();
    // The row can exist before it has been laid out; until its value rectangle has some height,
    // the cell centre worked out below would be no place to click.
    ASSERT_TRUE(waitFor([&] {
        const PropertyGridItem* colour = row(grid.model(), L"Color");
        return colour && colour->valueRect.bottom > colour->valueRect.top;
    }));
    const PropertyGridItem* colour = row(grid.model(), L"Color");
    const QPoint cell((colour->valueRect.left + colour->valueRect.right) / 2,
                      (colour->valueRect.top + colour->valueRect.bottom) / 2);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cell);
    QCoreApplication::processEvents();
    ASSERT_NE(grid.openColorPopup(), nullptr);
    // Down from ByLayer past ByBlock to the first real colour.
    QTest::keyClick(grid.openColorPopup(), Qt::Key_Down);
    QTest::keyClick(grid.openColorPopup(), Qt::Key_Down);
    QTest::keyClick(grid.openColorPopup(), Qt::Key_Return);
    QCoreApplication::processEvents();
    // The setting has to differ first, or the equality checks after the undo would pass without
    // any colour having been chosen.
    ASSERT_TRUE(waitFor([&] { return line.colorSetting != settingBefore; }));

    // Ctrl+Z where the keyboard is after the choice.
    QWidget* focus = shown.frame->focusWidget();
    // The key goes to whichever widget the popup left focused, so the shortcut has to work from
    // there and not just from the drawing view.
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(line.colorSetting, settingBefore);
    EXPECT_EQ(line.color, colourBefore);
    EXPECT_FALSE(circle.erased) << "Ctrl+Z took back the CIRCLE drawn before the colour change";
    EXPECT_FALSE(line.erased);
}

} // namespace
