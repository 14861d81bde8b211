// A long print as a user follows it: Ctrl+P of a drawing of 200,000 lines to
// the PDF printer shows a progress dialog and keeps the window painted all
// through; its Cancel, pressed while the drawing is put on the page, stops
// the print at once and leaves no file, and a print left to run writes a
// page with the drawing. PLOTVIEW of the drawing keeps the window painted
// too, while its picture is encoded.
#include "printed_page.h"
#include "running_program.h"
#include "shown_drawing.h"

#include "command_dialogs.h"
#include "panes_command_window.h"
#include "print_commands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QOpenGLWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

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
// shown, presses its Cancel button as a user does, noting how far the print
// had come and when.
struct ProgressWatch {
    QTimer timer;
    QElapsedTimer clock;
    bool seen = false;
    bool modal = false;
    bool pressed = false;
    int valueAtCancel = 0;
    int maximumAtCancel = 0;
    qint64 cancelledAtMs = 0;
    explicit ProgressWatch(bool cancel)
    {
        clock.start();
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
                valueAtCancel = dialog->value();
                maximumAtCancel = dialog->maximum();
                cancelledAtMs = clock.elapsed();
                button->click();
            }
        });
        timer.start(20);
    }
};

// Asks the drawing's window for a repaint every 40 ms and notes when it
// paints: a stretch of the print without events shows as a gap. Half a
// second in, it takes a picture of the window as it paints then.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget* window) : window_(window)
    {
        window_->installEventFilter(this);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (midway.isNull() && clock_.elapsed() > 500)
                if (auto* gl = qobject_cast<QOpenGLWidget*>(window_))
                    midway = gl->grabFramebuffer();
            if (onTick)
                onTick();
            window_->update();
        });
    }
    ~PaintWatch() override { window_->removeEventFilter(this); }
    void start()
    {
        clock_.start();
        paints_ = {0};
        timer_.start(40);
    }
    // The longest time between two paints, from start to now.
    qint64 longestGapMs()
    {
        std::vector<qint64> times = paints_;
        times.push_back(clock_.elapsed());
        qint64 longest = 0;
        for (std::size_t i = 1; i < times.size(); ++i)
            longest = std::max(longest, times[i] - times[i - 1]);
        return longest;
    }
    std::size_t paints() const { return paints_.size() - 1; }

    QImage midway;
    // Runs as each paint begins.
    std::function<void()> onPaint;
    // Runs at each tick of the timer that asks for a paint.
    std::function<void()> onTick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint) {
            paints_.push_back(clock_.elapsed());
            if (onPaint)
                onPaint();
        }
        return false;
    }

private:
    QWidget* window_;
    QTimer timer_;
    QElapsedTimer clock_;
    std::vector<qint64> paints_;
};

TEST_F(LongPrint, CancelWhileTheDrawingIsPutOnThePageStopsAtOnceAndLeavesNoFile)
{
    ProgressWatch watch(true);
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    const qint64 stoppedAtMs = watch.clock.elapsed();
    EXPECT_TRUE(watch.seen);
    EXPECT_TRUE(watch.modal);
    ASSERT_TRUE(watch.pressed);
    // The drawing's bands are the first two thirds of the steps (a band of
    // the picture is half a band of the page).
    EXPECT_LT(watch.valueAtCancel * 3, watch.maximumAtCancel * 2)
        << watch.valueAtCancel << " of " << watch.maximumAtCancel;
    EXPECT_LT(stoppedAtMs - watch.cancelledAtMs, 500);
    EXPECT_TRUE(printedFiles().isEmpty()) << printedFiles().join(' ').toStdString();
    EXPECT_TRUE(frame_->commandDialog->historyText().contains(QStringLiteral("*Cancel*")))
        << frame_->commandDialog->historyText().toStdString();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();
}

TEST_F(LongPrint, APrintLeftToRunKeepsTheWindowPaintedAndWritesThePage)
{
    auto* gl = qobject_cast<QOpenGLWidget*>(shown_.widget);
    ASSERT_NE(gl, nullptr);
    const QImage before = gl->grabFramebuffer();
    ProgressWatch watch(false);
    PaintWatch painted(shown_.widget);
    painted.start();
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    EXPECT_LT(painted.longestGapMs(), 500) << painted.paints() << " paints";
    // Painted in the middle of the print, the window shows the drawing as
    // before it.
    ASSERT_FALSE(painted.midway.isNull());
    EXPECT_EQ(painted.midway.convertToFormat(before.format()), before);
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

// The file dialog of PLOTVIEW answered with a path.
class AnsweredExportDialog : public CommandDialogs {
public:
    std::wstring path;
    std::wstring chooseExportImageFile() override { return path; }
};

// The plot's tiles are steps 1 to 16 of 17 and the encoding of its picture
// the last: the window keeps painting while the picture is encoded, and the
// file holds the picture of four times the window's size.
TEST_F(LongPrint, PlotViewKeepsTheWindowPaintedWhileItsPictureIsEncoded)
{
    AnsweredExportDialog dialog;
    const QString image = QString::fromStdString(run_.files.file("plot.png"));
    dialog.path = image.toStdWString();
    CommandDialogs* installed = &commandDialogs();
    setCommandDialogs(&dialog);
    PaintWatch painted(shown_.widget);
    const auto encoding = [&] {
        const auto* progress = frame_->findChild<QProgressDialog*>();
        return progress && progress->maximum() == 17 && progress->value() == 16;
    };
    int paintsWhileEncoding = 0;
    int asksWhileEncoding = 0;
    painted.onPaint = [&] { paintsWhileEncoding += encoding() ? 1 : 0; };
    painted.onTick = [&] { asksWhileEncoding += encoding() ? 1 : 0; };
    const QSize window = shown_.widget->size();
    painted.start();
    enterLine(frame_, shown_.widget, QStringLiteral("PLOTVIEW"));
    setCommandDialogs(installed);
    // The timer that asks for paints ran while the picture was encoded (a
    // blocked event loop would run it only once the dialog is gone), and the
    // window painted the last step. Counting paints alone missed by one on a
    // loaded machine, where the paint asked for last lands after the encoding.
    EXPECT_GE(asksWhileEncoding, 1) << "the event loop did not run while the picture was encoded";
    EXPECT_GE(paintsWhileEncoding, 1) << painted.paints() << " paints in all";
    EXPECT_EQ(QImageReader(image).size(), QSize(window.width() / 4 * 16, window.height() / 4 * 16));
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();
}

} // namespace
