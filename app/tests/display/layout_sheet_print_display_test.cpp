// An A3 layout another program wrote, printed as a user does without a
// system printer: its tab clicked, Ctrl+P, the PDF file named; the page is
// the layout's own A3 sheet across, with the viewport's model where the
// sheet puts it, at the viewport's scale.
#include "a3_sheet_drawing.h"
#include "ctrl_p_print.h"
#include "printed_page.h"
#include "running_program.h"
#include "shown_drawing.h"


#include <QMdiArea>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int inkAround(const GreyPage& page, int x, int y, int half)
{
    int n = 0;
    for (int v = y - half; v <= y + half; ++v)
        for (int u = x - half; u <= x + half; ++u)
            n += page.inkAt(u, v) ? 1 : 0;
    return n;
}

TEST(LayoutSheetPrint, CtrlPPrintsAnA3LayoutOnItsSheetAtTheViewportScale)
{
    if (const std::string missing = printedPdfToolsMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    AppFixture run;
    if (const std::string missing = pdfPrintingMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const QString pdf = QString::fromStdString(run.files.file("sheet.pdf"));
    const std::string path = run.files.file("sheet.dxf");
    CMainFrame* frame = nullptr;
    FirstView first;
    CMyView* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnA3Sheet(run, path, frame, first, sheet));
    QWidget* widget = first.child->widgetOfView(sheet);

    QString proposed;
    ASSERT_TRUE(printWithCtrlP(frame, widget, pdf, &proposed));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("sheet.pdf"))) << proposed.toStdString();
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();

    // A3 across: 1191 x 842 points.
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 420 / 25.4 * 72, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 297 / 25.4 * 72, 1.0);

    // The circle about the sheet's middle, 300 units at 260 mm to 1100
    // units: 70.9 mm across from its centre, which stays blank.
    GreyPage page;
    const int dpi = 50;
    ASSERT_TRUE(rasterisePage(pdf, dpi, QString::fromStdString(run.files.file("sheet")), page));
    const double perMm = dpi / 25.4;
    const int middleX = page.width / 2;
    const int middleY = page.height / 2;
    const int radius = static_cast<int>(std::lround(300.0 * 260.0 / 1100.0 * perMm));
    EXPECT_EQ(inkAround(page, middleX, middleY, 20), 0);
    EXPECT_GT(inkAround(page, middleX - radius, middleY, 3), 0);
    EXPECT_GT(inkAround(page, middleX + radius, middleY, 3), 0);
    EXPECT_GT(inkAround(page, middleX, middleY - radius, 3), 0);
    EXPECT_GT(inkAround(page, middleX, middleY + radius, 3), 0);
    // Nothing beyond the circle inside the viewport.
    EXPECT_EQ(inkAround(page, middleX + radius + 12, middleY, 6), 0);
}

// The page set-ups a DWG file gives its layouts (ISO papers, one per tab):
// each tab clicked and printed at once, Ctrl+P pressed before the tab's
// activation has come, comes out on its own paper.
TEST(LayoutSheetPrint, EachLayoutOfADwgFilePrintsOnItsOwnPaper)
{
    if (!havePoppler())
        GTEST_SKIP() << "poppler-utils are missing";
    const std::filesystem::path file = std::filesystem::path(TARVEX_TESTDATA_DIR) / "libredwg/2000/PolyLine2D.dwg";
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "no test data";
    AppFixture run;
    if (const std::string missing = pdfPrintingMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    const std::string path = run.files.file("PolyLine2D.dwg");
    std::filesystem::copy_file(file, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));

    struct Row {
        const char* tab;
        double widthMm;
        double heightMm;
    };
    const Row rows[] = {{"A0", 1189, 841}, {"A2", 594, 420}, {"A3", 420, 297}, {"A4", 210, 297}};
    QTabBar* bar = first.child->tabView()->tabBar();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tab);
        const int tab = tabNamed(first.child, QString::fromLatin1(row.tab));
        ASSERT_GT(tab, 0);
        // The window active beforehand: nothing then runs the event loop
        // between the click and the key, so no timer comes between them.
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
        ASSERT_EQ(bar->currentIndex(), tab);
        CMyView* view = first.child->getViewOfTab(tab);
        ASSERT_TRUE(activationPending(*first.child, view));
        const QString pdf = QString::fromStdString(run.files.file(std::string(row.tab) + ".pdf"));
        ASSERT_TRUE(printWithCtrlP(frame, first.child->widgetOfView(view), pdf))
            << run.messages.join('\n').toStdString();
        const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
        const QRegularExpressionMatch size =
            QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
        ASSERT_TRUE(size.hasMatch()) << info.toStdString();
        EXPECT_NEAR(size.captured(1).toDouble(), row.widthMm / 25.4 * 72, 1.0);
        EXPECT_NEAR(size.captured(2).toDouble(), row.heightMm / 25.4 * 72, 1.0);
        EXPECT_EQ(frame->currentView, view);
    }
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

// Two drawings open, the second shown; the first one's window tab clicked
// and Ctrl+P pressed at once, before its view's activation has come: the
// print is the first drawing's A3 sheet, under its name.
TEST(LayoutSheetPrint, CtrlPRightAfterADrawingWindowSwitchPrintsTheDrawingSwitchedTo)
{
    if (const std::string missing = printedPdfToolsMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    AppFixture run;
    if (const std::string missing = pdfPrintingMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    CMainFrame* frame = nullptr;
    FirstView first;
    CMyView* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnA3Sheet(run, run.files.file("sheet.dxf"), frame, first, sheet));
    const std::string other = run.files.file("other.dxf");
    std::ofstream(other) << EmptyDxf;
    ASSERT_NE(run.app->OpenDocumentFile(QString::fromStdString(other)), nullptr);
    auto* second = qobject_cast<CChildFrame*>(frame->mdiArea()->currentSubWindow());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first.child);
    ASSERT_TRUE(waitFor([&] { return startUpDone(*second) && frame->currentView == second->views[0]; }));

    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    QTabBar* windows = frame->mdiArea()->findChild<QTabBar*>();
    ASSERT_NE(windows, nullptr);
    QTest::mouseClick(windows, Qt::LeftButton, Qt::NoModifier, windows->tabRect(0).center());
    ASSERT_EQ(frame->mdiArea()->currentSubWindow(), first.child);
    ASSERT_TRUE(activationPending(*first.child, sheet));
    const QString pdf = QString::fromStdString(run.files.file("printed.pdf"));
    QString proposed;
    ASSERT_TRUE(printWithCtrlP(frame, first.child->widgetOfView(sheet), pdf, &proposed));
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("/sheet.pdf"))) << proposed.toStdString();
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    ASSERT_TRUE(size.hasMatch()) << info.toStdString();
    EXPECT_NEAR(size.captured(1).toDouble(), 420 / 25.4 * 72, 1.0);
    EXPECT_NEAR(size.captured(2).toDouble(), 297 / 25.4 * 72, 1.0);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

} // namespace
