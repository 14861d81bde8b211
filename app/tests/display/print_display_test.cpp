#include "first_view.h"
#include "modal_dialog_watch.h"
#include "printed_page.h"
#include "wait_for.h"
#include "../app_fixture.h"
#include "application_printer.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "print_commands.h"
#include "viewport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

class PrintOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!havePoppler())
            GTEST_SKIP() << "poppler-utils are missing";
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        ASSERT_TRUE(run_.start());
        frame_ = run_.app->mainFrame();
        frame_->showNormal();
        frame_->resize(900, 700);
        child_ = frame_->activeMdiChild();
        ASSERT_NE(child_, nullptr);
        layoutView_ = child_->getViewOfTab(1);
        ASSERT_NE(layoutView_, nullptr);
        ASSERT_TRUE(waitFor([&] { return layoutView_->isLayout && !layoutView_->viewports().viewportIds.empty(); }));
        child_->tabView()->setCurrentIndex(1);
        ASSERT_TRUE(waitFor([&] {
            return frame_->currentView == layoutView_ && layoutView_->glReady &&
                   !activationPending(*child_, layoutView_);
        }));
        pdf_ = QString::fromStdString(run_.files.file("layout.pdf"));
        previous_ = setPdfFileChooser([this](const QString& proposed) {
            proposed_ = proposed;
            return pdf_;
        });
    }
    void TearDown() override { setPdfFileChooser(previous_); }

    AppFixture run_;
    CMainFrame* frame_ = nullptr;
    CChildFrame* child_ = nullptr;
    CMyView* layoutView_ = nullptr;
    QString pdf_;
    QString proposed_;
    PdfFileChooser previous_;
};

// Ctrl+P in the window prints the layout at once: with only the PDF printer
// the file is asked for, and the default viewport's frame lands 10 % of the
// printable area in from its edges.
TEST_F(PrintOnScreen, CtrlPPrintsTheLayoutToThePdfFileAsked)
{
    // Window shortcuts only fire in the active window.
    frame_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame_, 30000));
    QTest::keyClick(frame_, Qt::Key_P, Qt::ControlModifier);
    // The page picture is drawn on the software renderer: allow a loaded machine.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(pdf_); }, 120000));
    EXPECT_TRUE(proposed_.endsWith(QStringLiteral(".pdf"))) << proposed_.toStdString();
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf_});
    ASSERT_TRUE(info.waitForFinished(60000));
    const QString text = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(text.contains(QStringLiteral("Pages:           1"))) << text.toStdString();

    const QString base = QString::fromStdString(run_.files.file("page"));
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("600"), QStringLiteral("-gray"),
                                                    QStringLiteral("-singlefile"), pdf_, base});
    GreyPage page;
    ASSERT_TRUE(readPgm(base + QStringLiteral(".pgm"), page));
    const int width = page.width;
    const int height = page.height;
    const std::vector<unsigned char>& pixels = page.pixels;
    // The viewport frame's left side: the first dark pixel of the middle
    // row, at the printer's resolution, where the frame is one pixel wide.
    // The page the program chose for the drawing, not a fixed paper.
    const QPageLayout chosen = applicationPrinter().printer().pageLayout();
    const double perMm = 600 / 25.4;
    const double left = chosen.paintRect(QPageLayout::Millimeter).left() * perMm;
    const double printableMm = chosen.paintRect(QPageLayout::Millimeter).width();
    int frameColumn = -1;
    for (int x = 0; x < width / 2 && frameColumn < 0; ++x)
        if (pixels[static_cast<std::size_t>(height / 2) * width + x] < 128)
            frameColumn = x;
    ASSERT_GE(frameColumn, 0);
    EXPECT_NEAR((frameColumn - left) / perMm, 0.1 * printableMm, 1.5);
}

// The preview dialog shows the page while the view renders in preview mode.
TEST_F(PrintOnScreen, PreviewRunsInPreviewModeAndEndsIt)
{
    bool seenInPreview = false;
    ModalDialogWatch<QPrintPreviewDialog> watch([&](QPrintPreviewDialog* dialog) {
        seenInPreview = layoutView_->printPreview;
        dialog->reject();
    });
    OnFilePrintPreview(*frame_);
    ASSERT_TRUE(watch.seen());
    EXPECT_TRUE(seenInPreview);
    EXPECT_FALSE(layoutView_->printPreview);
    EXPECT_FALSE(QFile::exists(pdf_));
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();
}

// A cancelled page set-up keeps the view's set-up but still computes the
// paper metrics again.
TEST_F(PrintOnScreen, CancelledPageSetupStillRecomputesThePaperMetrics)
{
    const int frameWidth = layoutView_->paperFrameWidth;
    const int frameHeight = layoutView_->paperFrameHeight;
    ASSERT_GT(frameWidth, 1);
    layoutView_->paperFrameWidth = 1;
    layoutView_->paperFrameHeight = 1;
    ModalDialogWatch<QPageSetupDialog> watch([](QPageSetupDialog* dialog) { dialog->reject(); });
    OnFilePageSetup(*frame_);
    EXPECT_TRUE(watch.seen());
    EXPECT_EQ(layoutView_->paperFrameWidth, frameWidth);
    EXPECT_EQ(layoutView_->paperFrameHeight, frameHeight);
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();
}

} // namespace
