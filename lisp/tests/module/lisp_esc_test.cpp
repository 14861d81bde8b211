// Esc stops a Lisp program that runs without asking anything: the program
// ends at its next step, its prefix command ends, and the next Lisp line
// and the next typed command act at once.
#include "module_test_support.h"

#include "command_line.h"
#include "drawing_data.h"
#include "line.h"
#include "my_view.h"
#include "object.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

namespace {

// Starts Lisp programs that would not end in the time of a test, presses Esc while they run and
// reads from the history what happened. A test types a program, lets it run, makes sure it is
// still running, sends Esc and waits for the extension command number to fall back to 0. An
// ordinary Lisp line typed next must then give its answer, which shows that the interpreter is
// free again. The history text is read together with the message still pending, so output counts
// before it is moved over.
class LispEscTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        load({QStringLiteral("TarvexLispExtension.tvx")});
        ASSERT_TRUE(messages.empty());
    }

    bool evaluated()
    {
        // With nothing running this is true at once, so it says something only after a line has
        // been typed.
        return pumpUntil([this] { return session.view.extensionCommandId == 0; });
    }

    std::wstring history() const
    {
        // The pending message is added behind the history, so text that has been reported but not
        // yet shown is found too.
        std::wstring text = session.line.history + L"\n" + session.line.pendingMessage;
        std::erase(text, L'\r');
        return text;
    }
    std::wstring lastLine() const
    {
        // Trailing line feeds are cut first, or the last line would be empty. Without any line
        // feed rfind gives npos, and npos + 1 is 0, so the whole text is returned.
        std::wstring text = history();
        while (!text.empty() && text.back() == L'\n')
            text.pop_back();
        return text.substr(text.rfind(L'\n') + 1);
    }
    static std::size_t count(const std::wstring& text, const std::wstring& part)
    {
        std::size_t n = 0;
        // The search goes on one character after each match.
        for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    // Lets the program run on its own for a while, as the user watches it.
    void letRun()
    {
        // Ten rounds with a sleep of 20 ms make at least 200 ms, with events handled in between.
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
};

TEST_F(LispEscTest, EscStopsARunningProgramAndTheNextLinesActAtOnce)
{
    // Defined first because two of the programs below call it, once as a function and once as a
    // typed command.
    session.type(L"(defun c:spin () (while t (setq turns (+ turns 1))))");
    ASSERT_TRUE(evaluated());
    const wchar_t* programs[] = {
        L"(while t)",
        L"(setq turns 0) (while t (setq turns (+ turns 1)))",
        L"(repeat 2000000000 (+ 1 2))",
        L"(setq turns 0) (spin)",
        L"spin", // the command a Lisp DEFUN made
        L"(while t (tv-wait 5))",
        L"(tv-wait 60000)", // one long wait
    };
    for (const wchar_t* program : programs) {
        // The history grows from program to program, so only the text added after this point is
        // searched for the cancel message.
        const std::size_t start = history().size();
        session.type(program);
        letRun();
        // Without this check a program that failed at once would look like one that Esc had
        // stopped.
        ASSERT_NE(session.view.extensionCommandId, 0) << program << " ended by itself";
        session.key(keys::Esc);
        ASSERT_TRUE(evaluated()) << program;
        const std::wstring added = history().substr(start);
        EXPECT_EQ(count(added, L"*Cancel*"), 1u) << program << "\n" << added;

        session.type(L"(+ 100 1)");
        ASSERT_TRUE(evaluated()) << program;
        EXPECT_EQ(lastLine(), L"101") << program << "\n" << session.historyTail(200);
        // Each round leaves one line in the drawing, which the count after the loop relies on:
        // seven programs, seven living entities.
        session.typeAll({L"LINE", L"0,0", L"1,1", L""});
        EXPECT_EQ(session.view.commandId, 0) << program;
    }
    EXPECT_EQ(liveEntities(session), std::size(programs));
    // The counter the program stepped stays as far as it got.
    session.type(L"(> turns 0)");
    ASSERT_TRUE(evaluated());
    EXPECT_EQ(lastLine(), L"T");
}

// ENTNEXT and ENTLAST pass over erased entities one by one: after a large
// drawing was erased, one call walks all of it. Esc stops it there.
TEST_F(LispEscTest, EscStopsAnEntityWalkOverALargeErasedDrawing)
{
    // The lines are appended directly and already erased, so neither walk has a living entity to
    // stop at.
    EntitySpace& model = session.drawing.model;
    for (int i = 0; i < 400000; ++i) {
        auto line = makePooledEntity<mmLine>();
        line->id = model.nextEntityId();
        line->addPoint(mmPoint(i, 0, 0));
        line->addPoint(mmPoint(i, 1, 0));
        line->erased = true;
        model.appendEntity(std::move(line));
    }
    for (const wchar_t* walk : {L"(entnext)", L"(entlast)"}) {
        const std::size_t start = history().size();
        session.type(walk);
        letRun();
        ASSERT_NE(session.view.extensionCommandId, 0) << walk << " ended by itself";
        QElapsedTimer sinceEsc;
        sinceEsc.start();
        session.key(keys::Esc);
        ASSERT_TRUE(evaluated()) << walk;
        // The walk must notice Esc on its way: the time is measured from the key press and may not
        // reach two seconds.
        EXPECT_LT(sinceEsc.elapsed(), 2000) << walk;
        EXPECT_EQ(count(history().substr(start), L"*Cancel*"), 1u) << walk << "\n" << history().substr(start);
        session.type(L"(+ 100 1)");
        ASSERT_TRUE(evaluated()) << walk;
        EXPECT_EQ(lastLine(), L"101") << walk << "\n" << session.historyTail(200);
    }
}

TEST_F(LispEscTest, EscStopsALoadedFileAndItsLaterExpressions)
{
    const QString path = dir.path() + QStringLiteral("/spin.lsp");
    std::ofstream(QFile::encodeName(path).constData()) << "(setq before 1)\n(princ \"spinning\")\n(while t)\n(setq after 1)\n";
    // Set to 0 beforehand, so a 1 read at the end could only come from the file's last expression.
    session.type(L"(setq after 0)");
    ASSERT_TRUE(evaluated());
    session.type(L"appload");
    session.type(path.toStdWString());
    // Esc must not come before the file is being evaluated. The printed word shows that the next
    // expression is the endless loop.
    ASSERT_TRUE(pumpUntil([this] { return history().find(L"spinning") != std::wstring::npos; }));
    letRun();
    session.key(keys::Esc);
    ASSERT_TRUE(pumpUntil([this] { return history().find(L"*Cancel*") != std::wstring::npos; })) << history();

    session.type(L"(list before after)");
    ASSERT_TRUE(evaluated());
    // The 1 shows that what ran before the stop is kept, the 0 that the expression after the loop
    // was not reached.
    EXPECT_EQ(lastLine(), L"(1 0)") << session.historyTail(200);
    // A stopped file was never loaded.
    EXPECT_EQ(history().find(L"loaded"), std::wstring::npos) << history();
}

// At a question Esc is an answer, not a stop: GETPOINT gives nil and the expression after it on
// the same line still runs.
TEST_F(LispEscTest, EscAtAQuestionStillAnswersItAndTheProgramGoesOn)
{
    session.type(L"(setq p (getpoint)) (setq went-on 1)");
    // Waits until the question is really open; an earlier Esc would meet a running program and
    // stop it.
    ASSERT_TRUE(pumpUntil([this] { return session.view.moduleInputPending; }));
    session.key(keys::Esc);
    ASSERT_TRUE(evaluated());
    session.type(L"(list p went-on)");
    ASSERT_TRUE(evaluated());
    EXPECT_EQ(lastLine(), L"(nil 1)") << session.historyTail(200);
}

} // namespace
