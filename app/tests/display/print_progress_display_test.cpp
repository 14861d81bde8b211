// A long print as a user follows it: Ctrl+P of a drawing of 200,000 lines to
// the PDF printer shows a progress dialog, its Cancel stops the print and
// leaves no file, and a print left to run writes a page with the drawing.
#include "printed_page.h"
#include "running_program.h"
#include "shown_drawing.h"

#include "panes_command_window.h"
#include "print_commands.h"

#include <QDir>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// 200,000 short lines on a 400 x 500 grid, each cell's diagonal.
std::string manyLinesDxf()
{
    std::string entities;
    entities.reserve(200000 * 90);
    for (int row = 0; row < 500; ++row)
        for (int column = 0; column < 400; ++column)
            entities += "  0\nLINE\n  8\n0\n 10\n" + std::to_string(column) + "\n 20\n" + std::to_string(row) +
                        "\n 30\n0\n 11\n" + std::to_string(column + 0.8) + "\n 21\n" + std::to_string(row + 0.8) +
                        "\n 31\n0\n";
    return emptyDxfWith(entities);
}

class LongPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!havePoppler())
            GTEST_SKIP() << "poppler-utils are missing";
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        pdf_ = QString::fromStdString(run_.files.file("lines.pdf"));
        previous_ = setPdfFileChooser([this](const QString&) { return pdf_; });
        const std::string path = run_.files.file("lines.dxf");
        std::ofstream(path) << manyLinesDxf();
        ASSERT_TRUE(run_.start({QString::fromStdString(path)}));
        frame_ = run_.app->mainFrame();
        frame_->showNormal();
        frame_->resize(1000, 700);
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame_, shown_));
        ASSERT_TRUE(waitFor([&] { return shown_.view->drawing && shown_.view->drawing->model.entities.size() == 200000; },
                            120000));
        enterLine(frame_, shown_.widget, QStringLiteral("ZOOM"));
        enterLine(frame_, shown_.widget, QStringLiteral("E"));
        ASSERT_TRUE(waitFor([&] { return shown_.view->commandId == 0 && !shown_.view->sceneDirty; }, 120000));
    }
    void TearDown() override { setPdfFileChooser(previous_); }

    // Ctrl+P typed where the keyboard is; the print runs inside the key.
    void printWithCtrlP()
    {
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_, 30000));
        shown_.widget->setFocus(Qt::OtherFocusReason);
        ASSERT_NO_FATAL_FAILURE(pressKey(frame_, Qt::Key_P, Qt::ControlModifier));
    }
    // Files beside the PDF whose names start with its own: the page and any
    // temporary file of it.
    QStringList printedFiles() const
    {
        const QFileInfo file(pdf_);
        return file.dir().entryList({file.fileName() + QStringLiteral("*")}, QDir::Files);
    }

    AppFixture run_;
    CMainFrame* frame_ = nullptr;
    FirstView shown_;
    QString pdf_;
    PdfFileChooser previous_;
};

// Watches for the print's progress dialog while the print runs; once it is
// shown, presses its Cancel button as a user does.
struct ProgressWatch {
    QTimer timer;
    bool seen = false;
    bool modal = false;
    bool pressed = false;
    explicit ProgressWatch(bool cancel)
    {
        QObject::connect(&timer, &QTimer::timeout, [this, cancel] {
            auto* dialog = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            seen = true;
            modal = dialog->isModal();
            if (!cancel || pressed)
                return;
            if (auto* button = dialog->findChild<QPushButton*>()) {
                pressed = true;
                button->click();
            }
        });
        timer.start(20);
    }
};

TEST_F(LongPrint, CancelInTheProgressDialogStopsThePrintAndLeavesNoFile)
{
    ProgressWatch watch(true);
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    EXPECT_TRUE(watch.seen);
    EXPECT_TRUE(watch.modal);
    ASSERT_TRUE(watch.pressed);
    EXPECT_TRUE(printedFiles().isEmpty()) << printedFiles().join(' ').toStdString();
    EXPECT_TRUE(frame_->commandDialog->historyText().contains(QStringLiteral("*Cancel*")))
        << frame_->commandDialog->historyText().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();
}

TEST_F(LongPrint, APrintLeftToRunWritesThePageWithTheDrawing)
{
    ProgressWatch watch(false);
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    EXPECT_TRUE(watch.seen);
    EXPECT_EQ(printedFiles(), QStringList{QFileInfo(pdf_).fileName()});
    EXPECT_FALSE(frame_->commandDialog->historyText().contains(QStringLiteral("*Cancel*")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();

    // The grid of diagonals greys the middle of the page.
    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf_, 50, QString::fromStdString(run_.files.file("lines")), page));
    int inked = 0;
    for (int y = page.height / 3; y < 2 * page.height / 3; ++y)
        for (int x = page.width / 3; x < 2 * page.width / 3; ++x)
            inked += page.inkAt(x, y) ? 1 : 0;
    EXPECT_GT(inked, page.width * page.height / 9 / 2);
}

} // namespace
