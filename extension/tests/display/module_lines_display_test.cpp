// A module's own thread, a module command that fails and the user sharing
// the command line in the running program: every line runs whole, in turn,
// and every message reaches the history once.
#include "app_state.h"
#include "command_line.h"
#include "ctrl_s_save.h"
#include "keyboard_typing.h"
#include "object.h"
#include "panes_command_window.h"
#include "program_modules.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <dlfcn.h>

#include <string>
#include <vector>

namespace {

// Counts matches that do not overlap, as each search resumes behind the last match. The part must
// not be empty: find would then return the same position again and the loop would not end.
std::size_t occurrences(const std::wstring& text, const std::wstring& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// Erased entities stay in the model's list with a flag set, so the size of the list would not do
// as a count.
int liveEntities(const CChildFrame& child, int typeCode)
{
    int n = 0;
    for (const auto& entity : child.drawing.model.entities)
        n += !entity->erased && entity->typeCode == typeCode ? 1 : 0;
    return n;
}

// Runs the program with the fault module copied into a temporary module folder and one drawing
// open. Each test types into the Command Window through enter() and asks the loaded module about
// its thread through moduleFunction().
class ModuleLinesOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString modules = QString::fromStdString(folder.path()) + QStringLiteral("/ExtensionModules");
        ASSERT_TRUE(QDir().mkpath(modules));
        module = modules + QStringLiteral("/FaultModule.tvx");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_FIXTURE_MODULE_DIR "/FaultModule.tvx"), module));
        setExtensionModuleFolder(modules);
        run = std::make_unique<AppFixture>();
        // Dynamic input starts switched off, so that the tests choose it for themselves; the one
        // that needs it presses F12.
        settings::writeInt("dynInput", 0);
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        ASSERT_TRUE(shown.open(*run, "module_lines.dxf"));
    }

    // Also runs when SetUp skipped or failed part way, in which case no drawing was opened and
    // there is no frame to close.
    void TearDown() override
    {
        if (shown.frame) {
            shown.frame->close();
            for (QMdiSubWindow* window : shown.frame->mdiArea()->subWindowList())
                window->setWindowModified(false);
        }
        // The program is destroyed while the module folder is still set, and only then is the
        // setting cleared.
        run.reset();
        setExtensionModuleFolder(QString());
    }

    const std::wstring& history() const { return shown.frame->commandDialog->model().history; }
    std::string shownHistory() const { return QString::fromStdWString(history()).toStdString(); }
    // Types the line into the Command Window's input line and presses Enter.
    void enter(const char* text)
    {
        QLineEdit* input = shown.frame->commandDialog->inputLine();
        shown.frame->activateWindow();
        input->setFocus(Qt::OtherFocusReason);
        // Typing starts only once the input line really has the focus, since a focus change can
        // take a while to arrive. A failed assertion here leaves enter() alone; the calling test
        // carries on and fails at its own checks.
        ASSERT_TRUE(waitFor([&] { return shown.frame->focusWidget() == input; }));
        QTest::qWait(20);
        typeKeys(shown.frame, QString::fromLatin1(text));
        pressKey(shown.frame, Qt::Key_Return);
    }

    template <class F>
    F moduleFunction(const char* name)
    {
        // RTLD_NOLOAD finds the module only if the program has already loaded it, so the function
        // returned works on the same state as the running commands. Without the flag a module that
        // had failed to load would be loaded here and the failure hidden. The result is null when
        // the module is not loaded or has no function of that name, so callers check it before
        // use.
        void* handle = dlopen(QFile::encodeName(module).constData(), RTLD_NOW | RTLD_NOLOAD);
        return handle ? reinterpret_cast<F>(dlsym(handle, name)) : nullptr;
    }

    // Declared first and therefore destroyed last: the directory with the module file outlives the
    // program object that uses it.
    ScopedTempDir folder;
    QString module;
    std::unique_ptr<AppFixture> run;
    ShownDrawing shown;
};

// The thread's CIRCLE lines and the user's LINE input compete for one command line. If a line of
// one landed inside the command of the other, the entity counts or the echoes in the history would
// come out wrong.
TEST_F(ModuleLinesOnScreen, ThreadLinesAndTheUsersLineBothRunWhole)
{
    auto done = moduleFunction<bool (*)()>("FaultModuleThreadLinesDone");
    ASSERT_NE(done, nullptr);

    enter("threadcircles");
    // The user draws a line while the thread's circles come in.
    for (const char* typed : {"LINE", "0,0", "100,100", ""})
        enter(typed);
    // The long limit leaves room for 500 circles that are drawn between the user's lines.
    ASSERT_TRUE(waitFor([&] { return done(); }, 60000)) << shownHistory();
    // The thread being done does not by itself show that the last command has ended, so that is
    // waited for separately before counting.
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; }));

    EXPECT_EQ(liveEntities(*shown.child, EntityTypeCircle), 500);
    EXPECT_EQ(liveEntities(*shown.child, EntityTypeLine), 1);
    EXPECT_EQ(occurrences(history(), L"\r\n> CIRCLE\r\n"), 500u);
    EXPECT_EQ(occurrences(history(), L"> LINE\r\n"), 1u) << shownHistory();
    // The end message is looked for without a line break behind it, so it is also found as the
    // last text of the history.
    for (const wchar_t* message : {L"\r\nThread circles begin\r\n", L"\r\nThread circles end"})
        EXPECT_EQ(occurrences(history(), message), 1u) << shownHistory();
    EXPECT_LT(history().find(L"Thread circles begin"), history().find(L"Thread circles end"));

    saveWithCtrlS(*run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // Reads the saved file with an independent reader. The set of centres has as many members as
    // there are circles only if no two share a centre, so "500 500" rules out a circle drawn twice
    // in place of another.
    const std::string script = "import ezdxf,sys\n"
                               "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
                               "c=m.query('CIRCLE')\n"
                               "print(len(c),len({(e.dxf.center.x,e.dxf.center.y) for e in c}),"
                               "[(e.dxf.start.x,e.dxf.start.y,e.dxf.end.x,e.dxf.end.y) for e in m.query('LINE')])\n";
    EXPECT_EQ(ezdxfPrints(script, run->files.file("module_lines.dxf")), "500 500 [(0.0, 0.0, 100.0, 100.0)]");
}

TEST_F(ModuleLinesOnScreen, ThreadMessagesShowAndFailedCommandsEnd)
{
    // Remembers where this test's own text begins, so that the search for "Wrong command" at the
    // end ignores what starting the program may have written.
    const std::size_t start = history().size();
    enter("threadmessage");
    // The message comes from another thread at a time of its own, so the test waits for it to
    // appear before counting that it came once.
    ASSERT_TRUE(waitFor([&] { return history().find(L"Said by a module thread") != std::wstring::npos; }))
        << shownHistory();
    EXPECT_EQ(occurrences(history(), L"\r\nSaid by a module thread"), 1u) << shownHistory();

    // A command that throws at its second step, and one that reports
    // failure: each ends with its message, and LINE typed next draws.
    enter("waitsthenthrows");
    // This prompt shows that the command got past its first step and is waiting; the value typed
    // next takes it to the step that throws.
    EXPECT_EQ(shown.frame->commandDialog->model().line, L"Give a value: ");
    enter("5");
    EXPECT_NE(history().find(L"\r\nWarning: Extension module FAULTMODULE.TVX command [WaitsThenThrows] failed! "
                             L"(no use for that value)"),
              std::wstring::npos)
        << shownHistory();
    for (const char* typed : {"LINE", "0,0", "10,0", ""})
        enter(typed);
    EXPECT_EQ(liveEntities(*shown.child, EntityTypeLine), 1) << shownHistory();

    // A failing command is to report in the history and not in a message box, so the number of
    // boxes must be the same after it.
    const qsizetype boxes = run->messages.size();
    enter("returnszero");
    EXPECT_NE(history().find(L"\r\nWarning: Extension module FAULTMODULE.TVX command [ReturnsZero] failed!"),
              std::wstring::npos)
        << shownHistory();
    for (const char* typed : {"LINE", "0,5", "10,5", ""})
        enter(typed);
    // Two, because the line drawn after the earlier failure is still there.
    EXPECT_EQ(liveEntities(*shown.child, EntityTypeLine), 2) << shownHistory();
    EXPECT_EQ(run->messages.size(), boxes) << run->messages.join('\n').toStdString();
    EXPECT_EQ(history().find(L"Wrong command", start), std::wstring::npos) << shownHistory();
    EXPECT_EQ(shown.view->commandId, 0);
}

// With dynamic input on, letters typed while the view has the keyboard
// open the floating command box; the thread's lines coming in meanwhile
// wait for the word, which runs as typed.
TEST_F(ModuleLinesOnScreen, WordsTypedIntoTheViewWhileThreadLinesRunReachTheCommandLine)
{
    auto stop = moduleFunction<void (*)()>("FaultModuleStopThreadLines");
    auto sent = moduleFunction<int (*)()>("FaultModuleThreadLinesSent");
    auto done = moduleFunction<bool (*)()>("FaultModuleThreadLinesDone");
    ASSERT_TRUE(stop && sent && done);
    const std::size_t start = history().size();
    enter("threadcirclesuntilstopped");
    // Typing begins only after the thread has sent something, so that the two really overlap.
    ASSERT_TRUE(waitFor([&] { return sent() > 0; })) << shownHistory();
    // F12 switches the setting over, so it is pressed only when dynamic input is off.
    if (!appState().dynInputOn)
        pressKey(shown.frame, Qt::Key_F12);
    ASSERT_TRUE(appState().dynInputOn);

    // The counts are running totals over the rows: the third row adds a point and still expects
    // the two lines of the rows before it.
    struct Row {
        const char* word;
        std::vector<QString> then; // lines typed after it, "" is Enter alone
        int lines;                 // LINE entities afterwards
        int points;                // POINT entities afterwards
    };
    const Row rows[] = {
        {"LINE", {"0,0", "10,0", ""}, 1, 0},
        {"line", {"0,5", "10,5", ""}, 2, 0},
        {"PoInT", {"7,7"}, 2, 1},
    };
    for (const Row& row : rows) {
        shown.widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return shown.frame->focusWidget() == shown.widget; }));
        for (const char* c = row.word; *c; ++c) {
            // Allows at least three more thread lines between two letters: with 10 sent before, it
            // waits for 13. The result is ignored on purpose, because the thread's lines may be
            // held back while a word is open, and then the 200 ms simply pass.
            const int before = sent();
            typeCharacter(shown.frame, QLatin1Char(*c));
            // Lines may come between every two letters.
            waitFor([&] { return sent() > before + 2; }, 200);
        }
        // Enter goes to whichever widget has the focus now, as typing may have moved it from the
        // view to the floating box.
        QTest::keyClick(shown.frame->focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        for (const QString& typed : row.then)
            enterTyped(shown.frame, shown.widget, typed);
        ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; })) << row.word << "\n" << shownHistory();
        EXPECT_EQ(liveEntities(*shown.child, EntityTypeLine), row.lines) << row.word << "\n" << shownHistory();
        EXPECT_EQ(liveEntities(*shown.child, EntityTypePoint), row.points) << row.word << "\n" << shownHistory();
    }
    // If the thread had finished early, the words would have been typed undisturbed and the checks
    // above would prove nothing.
    EXPECT_FALSE(done()) << "the thread's lines had ended before the words were typed";
    stop();
    ASSERT_TRUE(waitFor([&] { return done(); }, 60000)) << shownHistory();
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; }));
    // Compared only after the thread has stopped and the last command has ended, when neither
    // number can still change: each line sent must have given one circle.
    EXPECT_EQ(liveEntities(*shown.child, EntityTypeCircle), sent());
    EXPECT_EQ(history().find(L"Wrong command", start), std::wstring::npos) << shownHistory();
}

} // namespace
