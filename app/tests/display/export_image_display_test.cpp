/*
 * Draws a horizontal line by typed commands, exports the view to an image through a scripted
 * dialog, and compares the picture with the line's computed screen position. The dialog stands in
 * for the installed one only while the export command runs. The size check comes before the pixel
 * scans because these use view coordinates directly as picture coordinates.
 */
#include "../app_fixture.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "child_frame.h"
#include "command_dialogs.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "settings_store.h"

#include <QApplication>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The save dialog answered with a path.
class AnsweredExportDialog : public CommandDialogs {
public:
    std::wstring path;
    int asked = 0;
    std::wstring chooseExportImageFile() override
    {
        ++asked;
        return path;
    }
};

// Looks up the focus widget again for each character, since handling one key may move the focus.
// An empty text sends only Return, which ends the LINE command. A failed assertion here leaves
// this helper but not the calling test.
void typeLine(QWidget* viewWidget, const char* text)
{
    viewWidget->setFocus(Qt::OtherFocusReason);
    for (const char* c = text; *c; ++c) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, *c);
        QCoreApplication::processEvents();
    }
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// Sums the three channel differences, so a shift of 20 in each channel gives 60 and still counts
// as the same colour.
bool differs(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) > 60;
}

TEST(ExportImageOnScreen, TheSavedPictureHoldsTheLineWhereTheViewShowsIt)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "plan.dxf"));
    CMyView* view = shown.view;
    QWidget* viewWidget = shown.widget;

    for (const char* line : {"LINE", "0,0", "40,0", ""})
        typeLine(viewWidget, line);
    ASSERT_EQ(view->commandId, 0);

    AnsweredExportDialog dialog;
    dialog.path = QString::fromStdString(run.files.file("PLAN.PNG")).toStdWString();
    CommandDialogs* installed = &commandDialogs();
    setCommandDialogs(&dialog);
    typeLine(viewWidget, "EXPTOIMG");
    // Restored before any later assertion can end the test, because the dialog is a local object
    // and its address must not stay installed.
    setCommandDialogs(installed);
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_EQ(view->commandId, 0);

    QImageReader reader(QString::fromStdWString(dialog.path));
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage picture = reader.read();
    ASSERT_FALSE(picture.isNull()) << reader.errorString().toStdString();
    ASSERT_EQ(picture.size(), QSize(view->clientWidth, view->clientHeight));

    // Where the view shows the line's ends.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    worldToScreen(0.0 - view->coordOffset.x, 0.0 - view->coordOffset.y, x1, y1, view->modelTransform);
    worldToScreen(40.0 - view->coordOffset.x, 0.0 - view->coordOffset.y, x2, y2, view->modelTransform);
    ASSERT_EQ(y1, y2);
    // Leaves columns to scan after 5 pixels are dropped at each end: a length of 21 gives 12.
    ASSERT_GT(x2 - x1, 20);
    ASSERT_TRUE(picture.rect().contains(x1, y1) && picture.rect().contains(x2, y2));
    // The background, read well away from the line (and from the
    // coordinate-system icon in the lower left).
    const QRgb background = picture.pixel(picture.width() - 5, 5);
    const int row = y1;
    int hits = 0;
    for (int x = x1 + 5; x <= x2 - 5; ++x) {
        bool near = false;
        // One row of tolerance either way allows for rounding of the line's position.
        for (int dy = -1; dy <= 1 && !near; ++dy)
            near = differs(picture.pixel(x, row + dy), background);
        hits += near ? 1 : 0;
    }
    // Both scan limits are inclusive: ends at 100 and 300 give columns 105 to 295, which is 191,
    // or 200 - 9. One gap in the line fails the test.
    EXPECT_EQ(hits, x2 - x1 - 9) << "row " << row;
    // The line lies on its own row: a picture upside down would show it on
    // the mirrored row instead.
    EXPECT_GT(std::abs(picture.height() - 1 - row - row), 10);
    // Rows 8 pixels above and below must be mostly background, otherwise a filled area would pass
    // as the line.
    for (int off : {-8, 8}) {
        int stray = 0;
        for (int x = x1 + 5; x <= x2 - 5; ++x)
            stray += differs(picture.pixel(x, row + off), background) ? 1 : 0;
        EXPECT_LT(stray, (x2 - x1) / 4) << "row " << row + off;
    }
}

} // namespace
