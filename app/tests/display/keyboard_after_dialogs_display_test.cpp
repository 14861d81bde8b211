// Where the keyboard is after dialogs, menus and shortcuts in the running
// program: the window that had it gets it back when a dialog or drop-down
// closes (no window manager runs under Xvfb), the window's shortcuts work
// from the command line without running what was typed there, and Esc is
// never text.
#include "running_program.h"
#include "shown_drawing.h"
#include "object.h"
#include "panes_command_window.h"
#include "print_commands.h"
#include "ribbon.h"
#include "settings_store.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int LineCommand = 4541;

// Answers the next modal dialog of type T once it holds the keyboard, as a
// user does; `seen` tells whether one came.
template <typename T>
class DialogAnswer {
public:
    explicit DialogAnswer(std::function<void(T&)> answer) : answer_(std::move(answer))
    {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || QApplication::activeWindow() != dialog)
                return;
            timer_.stop();
            seen = true;
            answer_(*dialog);
        });
        timer_.start();
    }
    bool seen = false;

private:
    std::function<void(T&)> answer_;
    QTimer timer_;
};

class KeyboardAfterDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        // Letters typed into the view go to the command line, not to the
        // floating command box.
        settings::writeInt("dynInput", 0);
        ASSERT_TRUE(shown_.open(run_, "keys.dxf"));
        frame_ = shown_.frame;
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_, 30000));
        input_ = frame_->commandDialog->inputLine();
        // Ctrl+P asks for the PDF file first: asked is enough, nothing prints.
        previousChooser_ = setPdfFileChooser([this](const QString&) {
            ++pdfAsked_;
            return QString();
        });
    }
    void TearDown() override
    {
        if (previousChooser_)
            setPdfFileChooser(previousChooser_);
    }

    // The keyboard is in the main window again, at the widget given (null:
    // at any of its widgets).
    bool keyboardBackAt(QWidget* widget)
    {
        return waitFor(
            [&] {
                QWidget* focus = QApplication::focusWidget();
                return QApplication::activeWindow() == frame_ && focus && focus->window() == frame_ &&
                       (!widget || focus == widget);
            },
            5000);
    }

    // The lines of the drawing's file as ezdxf reads them.
    std::string savedLines() const
    {
        if (!TARVEX_HAVE_EZDXF)
            return "1";
        return ezdxfPrints("import ezdxf,sys; print(len(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))",
                           run_.files.file("keys.dxf"));
    }

    QString history() const { return frame_->commandDialog->historyText(); }

    int lineCount() const
    {
        int n = 0;
        for (const auto& entity : shown_.child->drawing.model.entities)
            n += entity && !entity->erased ? 1 : 0;
        return n;
    }

    AppFixture run_;
    ShownDrawing shown_;
    CMainFrame* frame_ = nullptr;
    QLineEdit* input_ = nullptr;
    int pdfAsked_ = 0;
    PdfFileChooser previousChooser_;
};

// EXPTOIMG's save dialog, cancelled or answered: the window has the
// keyboard again at once and Ctrl+P, pressed where the keyboard is, starts printing.
TEST_F(KeyboardAfterDialogs, ExportImageDialogGivesTheKeyboardBackForCtrlP)
{
    const QString picture = QString::fromStdString(run_.files.file("view.png"));
    const struct {
        const char* name;
        bool save;
    } answers[] = {{"cancelled", false}, {"saved", true}};
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.name);
        DialogAnswer<QFileDialog> dialog([&](QFileDialog& d) {
            if (!answer.save) {
                d.reject();
                return;
            }
            // The path typed into the name field, ended with Enter.
            QWidget* field = d.focusWidget();
            ASSERT_NE(field, nullptr);
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, picture);
            QTest::keyClick(field, Qt::Key_Return);
        });
        enterLine(frame_, shown_.widget, QStringLiteral("EXPTOIMG"));
        ASSERT_TRUE(dialog.seen);
        EXPECT_EQ(QFileInfo::exists(picture), answer.save);

        ASSERT_TRUE(keyboardBackAt(nullptr)) << "active " << (QApplication::activeWindow() ? "elsewhere" : "nowhere");
        const int asked = pdfAsked_;
        pressKey(frame_, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(pdfAsked_, asked + 1);
    }
}

// With text typed into the command line, each shortcut does its own job;
// the text is not run, and the keyboard stays in the command line.
TEST_F(KeyboardAfterDialogs, ShortcutsWorkFromTheCommandLineAndRunNothingTyped)
{
    for (const char* line : {"LINE", "0,0", "10,0", ""})
        enterLine(frame_, shown_.widget, QString::fromLatin1(line));
    ASSERT_EQ(lineCount(), 1);
    ASSERT_EQ(savedLines(), TARVEX_HAVE_EZDXF ? "0" : "1");

    DialogAnswer<QFileDialog> openDialog([](QFileDialog& d) { d.reject(); });
    DialogAnswer<QPrintPreviewDialog> preview([](QPrintPreviewDialog& d) { d.reject(); });
    const struct {
        const char* name;
        Qt::Key key;
        std::function<bool()> done;
    } rows[] = {
        {"Ctrl+O opens the file dialog", Qt::Key_O, [&] { return openDialog.seen; }},
        {"Ctrl+P prints", Qt::Key_P, [&] { return pdfAsked_ == 1; }},
        {"Ctrl+F2 shows the preview", Qt::Key_F2, [&] { return preview.seen; }},
        {"Ctrl+Z undoes the line", Qt::Key_Z, [&] { return lineCount() == 0; }},
        {"Ctrl+Y redoes it", Qt::Key_Y, [&] { return lineCount() == 1; }},
        {"Ctrl+S saves it", Qt::Key_S, [&] { return savedLines() == "1"; }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        input_->setFocus(Qt::OtherFocusReason);
        typeKeys(frame_, QStringLiteral("circle"));
        ASSERT_EQ(QApplication::focusWidget(), input_);
        pressKey(frame_, row.key, Qt::ControlModifier);
        EXPECT_TRUE(waitFor(row.done, 5000));
        EXPECT_TRUE(keyboardBackAt(input_));
        EXPECT_EQ(shown_.view->commandId, 0);
        EXPECT_FALSE(history().contains(QStringLiteral("circle"), Qt::CaseInsensitive)) << history().toStdString();
    }
}

// Esc, also with Shift held, ends or leaves commands but never lands in the
// line or the history as a character.
TEST_F(KeyboardAfterDialogs, EscIsNeverText)
{
    const struct {
        const char* name;
        bool inView;
        Qt::KeyboardModifiers modifiers;
    } rows[] = {
        {"Esc in the command line", false, Qt::NoModifier},
        {"Shift+Esc in the command line", false, Qt::ShiftModifier},
        {"Esc in the view", true, Qt::NoModifier},
        {"Shift+Esc in the view", true, Qt::ShiftModifier},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        enterLine(frame_, shown_.widget, QStringLiteral("LINE"));
        enterLine(frame_, shown_.widget, QStringLiteral("0,0"));
        ASSERT_EQ(shown_.view->commandId, LineCommand);
        QWidget* target = row.inView ? static_cast<QWidget*>(shown_.widget) : input_;
        target->setFocus(Qt::OtherFocusReason);
        // Shift held down while Esc is pressed.
        const bool shift = row.modifiers.testFlag(Qt::ShiftModifier);
        if (shift)
            QTest::keyPress(target, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyClick(target, Qt::Key_Escape, row.modifiers);
        if (shift)
            QTest::keyRelease(target, Qt::Key_Shift);
        QCoreApplication::processEvents();
        // Whatever the key left, an empty line ends LINE.
        if (shown_.view->commandId != 0)
            pressKey(frame_, Qt::Key_Return);
        ASSERT_TRUE(waitFor([&] { return shown_.view->commandId == 0; }, 5000)) << history().toStdString();
        for (const QString& text : {history(), input_->text()})
            for (QChar c : text)
                EXPECT_TRUE(c == u'\n' || (c.unicode() >= 0x20 && c.unicode() != 0x7f))
                    << "character " << int(c.unicode()) << " in " << text.toStdString();
    }
}

// The Annotation panel folded into its drop-down: Text runs TEXT, the
// drop-down closes and the keyboard is the window's again.
TEST_F(KeyboardAfterDialogs, RibbonDropDownGivesTheKeyboardBack)
{
    RibbonPanelWidget* annotation = frame_->ribbonBar->panel(QStringLiteral("Home"), QStringLiteral("Annotation"));
    ASSERT_NE(annotation, nullptr);
    frame_->showNormal();
    frame_->resize(900, 700);
    ASSERT_TRUE(waitFor([&] { return annotation->isCollapsed() && annotation->collapsedButton()->isVisible(); }));
    ASSERT_TRUE(keyboardBackAt(nullptr));

    QTest::mouseClick(annotation->collapsedButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    auto* text = qobject_cast<QToolButton*>(frame_->ribbonBar->button(QStringLiteral("Home"), 32827));
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(waitFor([&] { return text->isVisible(); }));
    QTest::mouseClick(text, Qt::LeftButton);

    EXPECT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }, 5000));
    EXPECT_TRUE(history().contains(QStringLiteral("TEXT"))) << history().toStdString();
    ASSERT_TRUE(keyboardBackAt(nullptr));
    pressKey(frame_, Qt::Key_Escape);
    typeKeys(frame_, QStringLiteral("LINE"));
    pressKey(frame_, Qt::Key_Return);
    EXPECT_EQ(shown_.view->commandId, LineCommand) << history().toStdString();
}

} // namespace
