// Every printable character a keyboard types reaches the running command as
// typed: at TEXT's text and LINE's first point, with dynamic input on and
// off, from the view and from the command line; with a first point given,
// the dynamic-input boxes take a number's characters and hand everything
// else to the command line after what they hold. Typed coordinates give
// exact points in the saved file.
#include "ctrl_s_save.h"
#include "keyboard_typing.h"
#include "shown_drawing.h"
#include "app_state.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Printable ASCII after the blank, and characters of other scripts.
QString everyCharacter()
{
    QString text;
    for (char c = '!'; c <= '~'; ++c)
        text += QLatin1Char(c);
    return text + QString::fromUtf8("éßД€");
}

bool isNumberCharacter(QChar c)
{
    return c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.');
}

enum class Keyboard { View, CommandLine };

struct Typing {
    AppFixture& run;
    ShownDrawing shown;
    CCustomEdit2* line = nullptr;

    explicit Typing(AppFixture& fixture) : run(fixture) {}

    bool open()
    {
        if (!shown.open(run, "typed.dxf"))
            return false;
        line = &shown.frame->commandDialog->model();
        return true;
    }
    // Each key typed draws the view again: in a smaller window the tests
    // that type hundreds of keys take a fraction of the time under a
    // software renderer.
    bool openSmall()
    {
        if (!open())
            return false;
        const QSize full = shown.widget->size();
        shown.frame->showNormal();
        shown.frame->resize(800, 600);
        return waitFor([&] { return shown.widget->isVisible() && shown.widget->size() != full; });
    }
    // Opened with dynamic input on or off from the start.
    bool openWithDynamicInput(bool on, bool small)
    {
        settings::writeInt("dynInput", on ? 1 : 0);
        return (small ? openSmall() : open()) && appState().dynInputOn == on;
    }
    void give(Keyboard keyboard)
    {
        QWidget* target = keyboard == Keyboard::View ? static_cast<QWidget*>(shown.widget)
                                                     : shown.frame->commandDialog->inputLine();
        target->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(shown.frame->focusWidget(), key);
        QCoreApplication::processEvents();
    }
    void setDynamicInput(bool on)
    {
        if (appState().dynInputOn != on) {
            give(Keyboard::CommandLine);
            press(Qt::Key_F12);
        }
        ASSERT_EQ(appState().dynInputOn, on);
    }
    // Esc until no command runs.
    void endCommand()
    {
        for (int i = 0; i < 3 && shown.view->commandId != 0; ++i) {
            give(Keyboard::CommandLine);
            press(Qt::Key_Escape);
        }
        ASSERT_EQ(shown.view->commandId, 0);
    }
};

TEST(TypedCharactersOnScreen, ReachTheTextAndThePointPromptAsTyped)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    Typing typing(run);
    ASSERT_TRUE(typing.openSmall());
    const QString characters = everyCharacter();

    struct Prompt {
        const char* command;
        int state;
        QString characters;
    };
    // A blank is text at TEXT's prompt; at a point prompt it enters the line.
    const Prompt prompts[] = {{"TEXT", 5151, characters + QLatin1Char(' ')}, {"LINE", 4541, characters}};
    for (bool dynamic : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(typing.setDynamicInput(dynamic));
        for (Keyboard keyboard : {Keyboard::View, Keyboard::CommandLine}) {
            for (const Prompt& prompt : prompts) {
                enterTyped(typing.shown.frame, typing.shown.widget, QString::fromLatin1(prompt.command));
                ASSERT_EQ(typing.shown.view->commandId, prompt.state) << prompt.command;
                for (QChar c : prompt.characters) {
                    typing.give(keyboard);
                    typeCharacter(typing.shown.frame, c);
                    EXPECT_EQ(QString::fromStdWString(typing.line->typedText()), QString(c))
                        << prompt.command << (dynamic ? " dynamic input on" : " dynamic input off")
                        << (keyboard == Keyboard::View ? ", view" : ", command line");
                    typing.press(Qt::Key_Backspace);
                    ASSERT_TRUE(typing.line->typedText().empty());
                }
                ASSERT_NO_FATAL_FAILURE(typing.endCommand());
            }
        }
    }
}

TEST(TypedCharactersOnScreen, DynamicInputBoxesTakeNumbersAndHandOnTheRest)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    Typing typing(run);
    ASSERT_TRUE(typing.openSmall());
    ASSERT_NO_FATAL_FAILURE(typing.setDynamicInput(true));
    CMyView* view = typing.shown.view;

    // "7" goes into the distance box; the next character either joins it
    // or goes to the command line after it.
    for (QChar c : everyCharacter()) {
        enterTyped(typing.shown.frame, typing.shown.widget, QStringLiteral("LINE"));
        enterTyped(typing.shown.frame, typing.shown.widget, QStringLiteral("0,0"));
        ASSERT_EQ(view->commandId, 4541);
        typing.give(Keyboard::View);
        typeCharacters(typing.shown.frame, QStringLiteral("7") + c);
        const bool number = isNumberCharacter(c);
        const QString expectedBox = number ? QStringLiteral("7") + c : QString();
        const QString expectedLine = number ? QString() : QStringLiteral("7") + c;
        EXPECT_EQ(view->distanceBox.edited ? QString::fromStdWString(view->distanceBox.text) : QString(), expectedBox)
            << QString(c).toStdString();
        EXPECT_EQ(QString::fromStdWString(typing.line->typedText()), expectedLine) << QString(c).toStdString();
        ASSERT_NO_FATAL_FAILURE(typing.endCommand());
    }
}

TEST(TypedCharactersOnScreen, TypedCoordinatesGiveExactPoints)
{
    for (bool dynamic : {true, false}) {
        AppFixture run;
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        Typing typing(run);
        ASSERT_TRUE(typing.openWithDynamicInput(dynamic, false));
        // The pointer rests away from every point typed.
        typing.shown.zoomTo(-20.0, -20.0, 20.0, 20.0);
        QTest::mouseMove(typing.shown.widget, QPoint(40, 40));
        for (const char* line : {"LINE", "10,10", "-5,3", "5<90", "@-3,-4", "@10<-45", ""})
            enterTyped(typing.shown.frame, typing.shown.widget, QString::fromLatin1(line));
        ASSERT_EQ(typing.shown.view->commandId, 0) << QString::fromStdWString(typing.line->history).toStdString();
        CTarvexDoc* document = typing.shown.child->document();
        saveWithCtrlS(run, typing.shown.frame, typing.shown.widget, document);
        const std::string lines = ezdxfPrints(
            "import ezdxf,sys; print(' '.join('%.4f,%.4f>%.4f,%.4f' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, "
            "e.dxf.end.y) for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))",
            document->pathName().toStdString());
        EXPECT_EQ(lines, "10.0000,10.0000>-5.0000,3.0000 -5.0000,3.0000>0.0000,5.0000 "
                         "0.0000,5.0000>-3.0000,1.0000 -3.0000,1.0000>4.0711,-6.0711")
            << (dynamic ? "dynamic input on" : "dynamic input off");
        const std::wstring& history = typing.line->history;
        for (const wchar_t* typed : {L"-5,3", L"5<90", L"@-3,-4", L"@10<-45"})
            EXPECT_NE(history.find(typed), std::wstring::npos) << QString::fromStdWString(typed).toStdString();
    }
}

// TEXTs typed with dynamic input on and off, from the view and from the
// command line, save their text
// as typed: every printable character, percent codes, backslashes, carets,
// a text that reads as a point.
TEST(TypedCharactersOnScreen, TextsAreSavedAsTyped)
{
    const QString texts[] = {
        QStringLiteral(" ") + everyCharacter(),
        everyCharacter(),
        QStringLiteral("(+ 1 2)"),
        QStringLiteral("'ZOOM"),
        QStringLiteral("-"),
        QStringLiteral("%%d%%p%%c 50%% %%%"),
        QStringLiteral("C:\\temp\\Plan \\P\\~{\\f}"),
        QStringLiteral("^J^^ ^"),
        QStringLiteral("0,0"),
    };
    // Each typed once with the view and once with the command line holding
    // the keyboard.
    QStringList expected;
    for (int keyboard = 0; keyboard < 2; ++keyboard) {
        for (const QString& text : texts)
            expected.append(QString::fromLatin1(text.toUtf8().toHex()));
    }
    for (bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic ? "dynamic input on" : "dynamic input off");
        AppFixture run;
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        Typing typing(run);
        ASSERT_TRUE(typing.openWithDynamicInput(dynamic, true));
        const auto enter = [&](Keyboard keyboard, const QString& line) {
            typing.give(keyboard);
            typeCharacters(typing.shown.frame, line);
            typing.press(Qt::Key_Return);
        };
        int y = 0;
        for (Keyboard keyboard : {Keyboard::View, Keyboard::CommandLine}) {
            for (const QString& text : texts) {
                for (const QString& line : {QStringLiteral("TEXT"), text, QStringLiteral("0,%1").arg(y), QString(), QString()})
                    enter(keyboard, line);
                ASSERT_EQ(typing.shown.view->commandId, 0)
                    << QString::fromStdWString(typing.line->history).toStdString();
                y -= 5;
            }
        }
        CTarvexDoc* document = typing.shown.child->document();
        saveWithCtrlS(run, typing.shown.frame, typing.shown.widget, document);
        if (!TARVEX_HAVE_EZDXF)
            GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
        // As hexadecimal UTF-8, a file's \U+ codes read as a reader reads
        // them: the script's text goes through the shell.
        const std::string saved = ezdxfPrints(
            "import ezdxf,sys; from ezdxf.lldxf.encoding import decode_dxf_unicode as u; "
            "print(' '.join(u(e.dxf.text).encode('utf-8').hex() for e in "
            "ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT')))",
            document->pathName().toStdString());
        const QStringList read = QString::fromStdString(saved).split(QLatin1Char(' '));
        ASSERT_EQ(read.size(), expected.size()) << saved;
        for (qsizetype i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i], expected[i]) << QString::fromUtf8(QByteArray::fromHex(read[i].toLatin1())).toStdString()
                                            << " for " << texts[i % std::size(texts)].toStdString();
    }
}

} // namespace
