/*
 * Checks the packed colour the dialog returns after accept(): 0 when nothing was picked, otherwise
 * the colour of the swatch clicked in its grid.
 */
#include "color_dialog.h"
#include "dialog_fixture.h"

#include <QTest>

using ColorDialog = DialogTest;

TEST_F(ColorDialog, OkAloneGivesBlackAClickedSwatchItsColour)
{
    CColorDlg none;
    none.accept();
    EXPECT_EQ(none.chosenColor(), 0u);
    CColorDlg third;
    third.resize(400, 400);
    third.show();
    QTest::mouseClick(third.grid(), Qt::LeftButton, {}, third.grid()->swatchRect(2).center());
    third.accept();
    EXPECT_EQ(third.chosenColor(), 0x00FFFFu); // 255, 255, 0 packed red first
    EXPECT_EQ(third.palette().color(QPalette::Window), QColor(80, 80, 80));
}
