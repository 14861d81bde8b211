// The module's commands and its menu file, with the desktop faked.
#include "module_test_support.h"

#include "command_line.h"
#include "drawing_data.h"
#include "lisp_desktop.h"
#include "my_view.h"
#include "object.h"
#include "view_keys.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>

#include <algorithm>

#include <clocale>
#include <fstream>
#include <locale>
#include <string>

namespace {

// Runs the module's commands APPLOAD, LISPEDIT, LISPPOLY and TESTLINE and loads its menu file,
// then checks the history, the drawing, the Lisp variables and the registered commands. The
// fixture loads the module and gives it a fake desktop, so no dialog or editor opens. Loaded files
// are evaluated beside the session, which is why the tests pump events until a message or a value
// appears. Where a file has to be caught while it runs, it loops until the test adds an entity to
// the drawing.
const QString moduleFile = QStringLiteral("TarvexLispExtension.tvx");

// Answers from its fields and notes each call. An empty chosen path is what a cancelled dialog
// gives.
class FakeDesktop : public LispDesktop {
public:
    std::wstring chosen;
    // What openInEditor reports back; a test sets it to false to see the error for a failed
    // launch.
    bool launches = true;
    std::vector<std::wstring> opened;
    int dialogs = 0;
    std::wstring chooseLispFile() override
    {
        ++dialogs;
        return chosen;
    }
    bool openInEditor(const std::wstring& path) override
    {
        // The path is noted before the result is given, so opened also counts launches that are
        // reported as failed.
        opened.push_back(path);
        return launches;
    }
};

class LispCommandTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        load({moduleFile});
        // Can be done only after load, since the function is looked up in the loaded module. The
        // module gets the address of the fixture's member, so changes a test makes to it later
        // take effect.
        reinterpret_cast<LispModuleSetDesktopFn>(symbol(moduleFile, "LispModuleSetDesktop"))(&desktop);
    }

    std::wstring history() const
    {
        // Joined with the pending message, so a report is found whether or not it has moved into
        // the history.
        std::wstring text = session.line.history + L"\n" + session.line.pendingMessage;
        std::erase(text, L'\r');
        return text;
    }
    bool historyHas(const std::wstring& text) const { return history().find(text) != std::wstring::npos; }

    std::wstring writeFile(const QString& name, const std::string& text)
    {
        // The name may hold a folder, which must exist already. The bytes are written as given, so
        // the caller decides on the encoding. The temporary stream is closed at the end of its
        // statement, and the file is complete before its path is returned.
        const QString path = dir.path() + QLatin1Char('/') + name;
        std::ofstream(QFile::encodeName(path).constData()) << text;
        return path.toStdWString();
    }

    void waitIdle()
    {
        // A failed assertion here leaves this helper alone; the test that called it goes on and
        // fails where it next misses something.
        ASSERT_TRUE(pumpUntil([this] { return session.view.extensionCommandId == 0 && session.view.commandId == 0; }));
    }

    // Types the line and lets every worker it starts finish.
    void typeAndSettle(const std::wstring& text)
    {
        session.type(text);
        // The rounds of events come first because both numbers may still be 0 before the typed
        // line has started its work, and waitIdle would then return at once.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        waitIdle();
    }

    // The value of a global variable, as a "!" value prints it.
    std::wstring globalValue(const wchar_t* name)
    {
        auto value = reinterpret_cast<TvGetVarFn>(symbol(moduleFile, "TarvexExtGetVarEntry"));
        // The buffer has the full size of a request message, and the value is cut at its first
        // zero character on return.
        std::wstring result(TvRequestMessageSize, L'\0');
        // A worker that loaded a file may still hold the evaluator a moment.
        EXPECT_TRUE(pumpUntil([&] { return value(name, result.data(), 1) == 1; })) << name;
        return result.c_str();
    }

    FakeDesktop desktop;
};

TEST_F(LispCommandTest, ApploadEvaluatesATypedFile)
{
    const std::wstring path = writeFile(QStringLiteral("test.lsp"), "(defun c:hello () (princ \"hello there\"))\n");
    session.type(L"appload");
    // APPLOAD is still waiting for its answer here; the path typed next is that answer.
    EXPECT_EQ(session.line.prompt, L"Enter lisp file (.lsp) full path or <Browse...>: ");
    session.type(path);
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"test.lsp successfully loaded."); })) << history();
    typeAndSettle(L"");
    // A typed path must not bring up the dialog.
    EXPECT_EQ(desktop.dialogs, 0);
    // The command name may be registered later than the load message appears, so it is waited for
    // before it is typed. (defun c:hello ...) is listed as HELLO.
    ASSERT_TRUE(pumpUntil([this] {
        return std::any_of(host.extensionAliases.begin(), host.extensionAliases.end(),
                           [](const ExtCommandEntry& alias) { return alias.name == L"HELLO"; });
    }));
    typeAndSettle(L"hello");
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"hello there"); })) << history();
}

TEST_F(LispCommandTest, ApploadOfNothingOrAnUnreadablePath)
{
    session.type(L"appload");
    session.type(L"");
    // An empty answer opens the dialog, and the fake's empty path then cancels it without loading
    // anything.
    EXPECT_EQ(desktop.dialogs, 1);
    EXPECT_FALSE(historyHas(L"successfully loaded")) << history();

    const std::wstring missing = (dir.path() + QStringLiteral("/missing.lsp")).toStdWString();
    session.type(L"appload");
    session.type(missing);
    EXPECT_TRUE(historyHas(L"Error: cannot read Lisp file " + missing + L"!")) << history();
    session.type(L"appload");
    // A folder can be found but not read as a file, and it gets the same message as a missing
    // path.
    session.type(dir.path().toStdWString());
    EXPECT_TRUE(historyHas(L"Error: cannot read Lisp file " + dir.path().toStdWString() + L"!")) << history();
    EXPECT_FALSE(historyHas(L"successfully loaded")) << history();
}

// A path typed key by key at the file prompt is the whole line: blanks,
// quotes around it, words that name commands, a leading "_" and letters of
// any script stay in it, and nothing of it runs as a command.
TEST_F(LispCommandTest, ApploadTakesTheWholeTypedLineAsThePath)
{
    // The names are picked to break a prompt that splits its line: blanks, two blanks in a row,
    // the command names LINE, ERASE and CIRCLE, and a leading "_". The focus column has one row
    // typed with the view focused instead of the input line.
    const struct {
        const char* folder;
        const char* file;
        bool quoted;
        bool relative; // typed from the folder that holds the test's files
        SessionFocus focus;
    } rows[] = {
        {"dir with spaces", "x y.lsp", false, false, SessionFocus::InputLine},
        {"LINE and ERASE", "CIRCLE 5.lsp", false, false, SessionFocus::View},
        {"quoted dir", "two  blanks.lsp", true, false, SessionFocus::InputLine},
        {"Чертежи с пробелом", "файл один.lsp", false, false, SessionFocus::InputLine},
        {"_lisp dir", "a b.lsp", false, true, SessionFocus::InputLine},
    };
    const QString before = QDir::currentPath();
    // The row with the relative path is found from this folder.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.folder);
        ++n;
        // One more line each round gives a stray ERASE something to remove, and the count of
        // living entities at the end of the round should be exactly n.
        session.addLine(0, 0, 10, 0);
        const QString folder = QString::fromUtf8(row.folder);
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString relative = folder + QLatin1Char('/') + QString::fromUtf8(row.file);
        // Each file stores its own number, so the value left by the round before cannot pass for
        // this one.
        std::wstring path = writeFile(relative, "(setq loaded " + std::to_string(n) + ")\n");
        if (row.relative)
            path = relative.toStdWString();
        if (row.quoted)
            path = L"\"" + path + L"\"";
        session.focus = SessionFocus::InputLine;
        session.type(L"APPLOAD");
        // The focus is changed only for the path. The command itself is typed with the input line
        // focused, and the focus goes back there afterwards.
        session.focus = row.focus;
        session.type(path);
        session.focus = SessionFocus::InputLine;
        const std::wstring name = QString::fromUtf8(row.file).toStdWString();
        ASSERT_TRUE(pumpUntil([&] { return historyHas(name + L" successfully loaded."); })) << history();
        waitIdle();
        EXPECT_EQ(globalValue(L"loaded"), std::to_wstring(n));
        EXPECT_FALSE(historyHas(L"Wrong command")) << history();
        EXPECT_FALSE(historyHas(L"cannot read")) << history();
        EXPECT_EQ(session.view.commandId, 0);
        // A LINE or CIRCLE that ran would add to the count and an ERASE would lower it.
        EXPECT_EQ(std::count_if(session.drawing.model.entities.begin(), session.drawing.model.entities.end(),
                                [](const auto& entity) { return !entity->erased; }),
                  n)
            << "a word of the path ran as a command";
    }
    QDir::setCurrent(before);
}

// Files in UTF-8 (with and without its byte-order mark), UTF-16 of either
// byte order and Latin-1, with LF, CR LF or CR line ends, all load whole.
TEST_F(LispCommandTest, ApploadReadsEveryEncodingAndLineEnd)
{
    // Turns the text into the bytes of the named encoding. The letter U+00E9 becomes E9 00 in
    // utf-16le, 00 E9 in utf-16be, the single byte E9 in latin-1 and C3 A9 in UTF-8.
    const auto encode = [](const std::wstring& text, const std::string& encoding) {
        // The byte-order mark comes first. Plain UTF-8 and Latin-1 start without one, so those two
        // must be told apart by their content.
        std::string bytes = encoding == "utf-16le" ? "\xFF\xFE" : encoding == "utf-16be" ? "\xFE\xFF"
                          : encoding == "utf-8 bom" ? "\xEF\xBB\xBF" : "";
        for (const wchar_t c : text) {
            const auto code = static_cast<unsigned>(c);
            if (encoding == "utf-16le") {
                bytes += static_cast<char>(code & 0xFF);
                bytes += static_cast<char>(code >> 8);
            } else if (encoding == "utf-16be") {
                bytes += static_cast<char>(code >> 8);
                bytes += static_cast<char>(code & 0xFF);
            } else if (encoding == "latin-1" || code < 0x80) {
                bytes += static_cast<char>(code);
            } else {
                // Two bytes hold codes up to 0x7FF, which is enough for the text below. For 0xE9
                // the upper bits give 0xC0 | 3 = 0xC3 and the lower six give 0x80 | 0x29 = 0xA9.
                bytes += static_cast<char>(0xC0 | (code >> 6));
                bytes += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        return bytes;
    };
    int n = 0;
    for (const char* encoding : {"utf-8", "utf-8 bom", "utf-16le", "utf-16be", "latin-1"}) {
        for (const wchar_t* end : {L"\n", L"\r\n", L"\r"}) {
            SCOPED_TRACE(std::string(encoding) + " " + testing::PrintToString(std::wstring(end)));
            ++n;
            // Each comment is closed only by the line end under test. If a lone CR were not seen
            // as one, the first comment would swallow everything behind it and neither variable
            // would be set.
            const std::wstring source = L"; caf\x00e9" + std::wstring(end) + L"(setq loaded " + std::to_wstring(n) +
                                        L") ; set" + end + L"(setq word \"\x00e9t\x00e9\")" + end;
            // A new name for each of the 15 files, so a load message still in the history cannot
            // stand for the current one.
            const QString name = QStringLiteral("enc%1.lsp").arg(n);
            const std::wstring path = writeFile(name, encode(source, encoding));
            session.type(L"APPLOAD");
            session.type(path);
            ASSERT_TRUE(pumpUntil([&] { return historyHas(name.toStdWString() + L" successfully loaded."); })) << history();
            waitIdle();
            EXPECT_EQ(globalValue(L"loaded"), std::to_wstring(n));
            // The accented letters must come back as the same characters from every encoding; a
            // wrong guess would turn one letter into two or lose it.
            EXPECT_EQ(globalValue(L"word"), L"\"\x00e9t\x00e9\"");
        }
    }
}

TEST_F(LispCommandTest, LispeditReportsWhatTheLaunchDid)
{
    const std::wstring path = writeFile(QStringLiteral("edit.lsp"), "(princ)\n");
    session.type(L"lispedit");
    session.type(path);
    // The editor gets the path exactly as typed, and just once.
    ASSERT_EQ(desktop.opened, std::vector<std::wstring>{path});
    EXPECT_TRUE(historyHas(L"Lisp file edited successfully.")) << history();

    desktop.launches = false;
    session.type(L"lispedit");
    session.type(path);
    EXPECT_TRUE(historyHas(L"Error: cannot open " + path + L" in an editor!")) << history();

    // A cancelled dialog opens nothing and says nothing.
    session.line.history.clear();
    session.type(L"lispedit");
    session.type(L"");
    // Two is the number from before: the launch that failed was noted too, and the cancelled
    // dialog adds nothing.
    EXPECT_EQ(desktop.opened.size(), 2u);
    EXPECT_FALSE(historyHas(L"edited successfully")) << history();
    EXPECT_FALSE(historyHas(L"Error")) << history();
}

// What reaches the desktop is Lisp source only: never a program, a link to
// one, a binary or a folder, whatever its name.
TEST_F(LispCommandTest, LispeditOpensLispSourceOnly)
{
    const std::wstring good = writeFile(QStringLiteral("good.lsp"), "(princ)\n");
    // The length is passed because the bytes contain zeros, at which a plain literal would end.
    // The literal is split after \x7f, or the E would be read as a further hex digit.
    const std::wstring binary = writeFile(QStringLiteral("binary.lsp"), std::string("\x7f" "ELF\0\0\1", 7));
    const QString link = dir.path() + QStringLiteral("/tool.lsp");
    // The link has a name ending in .lsp but leads to a program, so judging by the name is not
    // enough.
    ASSERT_TRUE(QFile::link(QStringLiteral("/bin/sh"), link));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("folder.lsp")));
    const std::wstring refused[] = {
        L"/bin/sh", link.toStdWString(), binary, (dir.path() + QStringLiteral("/folder.lsp")).toStdWString(),
        (dir.path() + QStringLiteral("/missing.lsp")).toStdWString(),
    };
    // All five must be refused with the same message, which ends in the path as it was typed.
    for (const std::wstring& path : refused) {
        session.type(L"lispedit");
        session.type(path);
        EXPECT_TRUE(historyHas(L"Error: LISPEDIT opens Lisp source files (.lsp) only: " + path)) << history();
    }
    // Nothing reached the desktop in any of the refusals. The good file after them shows that the
    // command does still open Lisp source.
    EXPECT_TRUE(desktop.opened.empty());
    session.type(L"lispedit");
    session.type(good);
    EXPECT_EQ(desktop.opened, std::vector<std::wstring>{good});
}

// Lisp's (command "LISPEDIT" path) opens only a file the user loaded.
TEST_F(LispCommandTest, LispeditFromLispOpensOnlyFilesTheUserLoaded)
{
    const std::wstring mine = writeFile(QStringLiteral("mine.lsp"), "(setq mine 1)\n");
    const std::wstring other = writeFile(QStringLiteral("other.lsp"), "(setq other 1)\n");
    const auto editFromLisp = [&](const std::wstring& path) {
        // The path goes into a Lisp string as it is, which works because these paths hold no
        // quotes or backslashes.
        typeAndSettle(L"(command \"LISPEDIT\" \"" + path + L"\")");
    };
    // This file exists and is Lisp source, so the only ground for refusing it is that it was not
    // loaded.
    editFromLisp(other);
    ASSERT_TRUE(pumpUntil([&] {
        return historyHas(L"Error: from Lisp, LISPEDIT opens only files loaded with APPLOAD: " + other);
    })) << history();
    session.type(L"appload");
    session.type(mine);
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"mine.lsp successfully loaded."); })) << history();
    // The same call as before is accepted once APPLOAD has loaded the file, and the path matches
    // the one typed there.
    editFromLisp(mine);
    ASSERT_TRUE(pumpUntil([&] { return desktop.opened.size() == 1; })) << history();
    EXPECT_EQ(desktop.opened, std::vector<std::wstring>{mine});
    // Typed by the user, any Lisp source file opens.
    session.type(L"lispedit");
    // This is the file refused above; now the user types the command and it opens.
    session.type(other);
    EXPECT_EQ(desktop.opened, (std::vector<std::wstring>{mine, other}));
}

TEST_F(LispCommandTest, LisppolyAndTestline)
{
    // Two points and an empty line that ends the input.
    for (const wchar_t* text : {L"lisppoly", L"0,0", L"10,5", L""})
        session.type(text);
    EXPECT_TRUE(historyHas(L"Lisp polyline entered successfully.")) << history();
    ASSERT_EQ(liveEntities(session), 1u);
    const mmObject& polyline = *session.drawing.model.entities.back();
    ASSERT_EQ(polyline.vertices.points.size(), 2u);
    EXPECT_DOUBLE_EQ(polyline.vertices.points[1].x, 10.0);
    EXPECT_DOUBLE_EQ(polyline.vertices.points[1].y, 5.0);
    // Besides its two points the polyline carries three entries of extended data.
    EXPECT_EQ(polyline.extData.size(), 3u);

    session.type(L"lisppoly");
    // A single number is no point. The command reports it and ends at once, so it does not keep
    // the session waiting.
    session.type(L"5");
    EXPECT_TRUE(historyHas(L"Error: wrong input!")) << history();
    EXPECT_EQ(session.view.extensionCommandId, 0);

    // TESTLINE asks for nothing and draws its line between two fixed points.
    session.type(L"testline");
    const mmObject& line = *session.drawing.model.entities.back();
    ASSERT_EQ(line.vertices.points.size(), 2u);
    EXPECT_DOUBLE_EQ(line.vertices.points[0].x, 25.34);
    EXPECT_DOUBLE_EQ(line.vertices.points[0].y, 18.0);
    EXPECT_DOUBLE_EQ(line.vertices.points[1].x, 48.5);
    EXPECT_DOUBLE_EQ(line.vertices.points[1].y, 27.5);
}

// Each expression of the file needs the one before it to return, so the last one is reached only
// if neither the question nor the command is left hanging.
TEST_F(LispCommandTest, NothingWaitsForAnAnswerThatCannotCome)
{
    const std::wstring path = writeFile(QStringLiteral("ask.lsp"),
                                        "(setq asked (getpoint))\n(setq fed (command \"REDRAW\"))\n(setq done T)\n");
    session.type(L"appload");
    session.type(path);
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"ask.lsp successfully loaded."); }));
    // The file's own question and line come and go before anything is typed.
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"REDRAW"); })) << history();
    // The question gave nil, and T shows that the file ran to its end.
    typeAndSettle(L"(list asked done)");
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"(nil T)"); })) << history();
}

// The expression is typed while the loop may still be counting. Only after the whole file does i
// stand at 200 and the answer come to 201.
TEST_F(LispCommandTest, ATypedExpressionWaitsForALoadedLoop)
{
    const std::wstring path = writeFile(QStringLiteral("loop.lsp"),
                                        "(setq i 0)\n(while (< i 200) (tv-wait 1) (setq i (+ i 1)))\n");
    session.type(L"appload");
    session.type(path);
    session.type(L"(+ i 1)");
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"201"); })) << history();
}

// A loaded file's question has no command of its own: it is answered nil
// at once, never taken as the question of an expression the user typed
// meanwhile (entered and waiting for the file, or still being typed), which
// then asks its own question.
TEST_F(LispCommandTest, ALoadedFilesQuestionIsNeverTheTypedExpressionsQuestion)
{
    // The file asks once the drawing gets another entity, whatever the load.
    const std::wstring path = writeFile(QStringLiteral("asks.lsp"),
                                        "(setq before (entlast))\n(princ \"file waits\")\n"
                                        "(while (eq (entlast) before) (tv-wait 1))\n"
                                        "(setq filept (getpoint \"File point: \"))\n(princ \"file done\")\n");
    const std::wstring mine = L"(setq mine (getpoint \"My point: \"))";
    for (const bool entered : {true, false}) {
        SCOPED_TRACE(entered ? "entered" : "being typed");
        // Both rounds produce the same messages, so those of the first must go before the second
        // waits for them.
        session.line.history.clear();
        session.type(L"appload");
        session.type(path);
        ASSERT_TRUE(pumpUntil([this] { return historyHas(L"file waits"); })) << history();
        if (entered)
            session.type(mine);
        else
            session.typeChars(mine);
        // The new entity changes what (entlast) gives, which ends the file's loop and lets it ask
        // its question.
        session.addLine(0, 0, 1, 0);
        ASSERT_TRUE(pumpUntil([this] { return historyHas(L"file done"); })) << history();
        if (!entered) {
            // The file's question must leave the half-typed line as it is; only now does Enter
            // send it off.
            EXPECT_EQ(session.line.line, L"> " + mine);
            session.key(keys::Enter);
        }
        // The prompt that appears has to be the typed expression's own. The file's prompt must not
        // even have been shown, as the next check demands.
        ASSERT_TRUE(pumpUntil([this] { return session.line.prompt == L"My point: "; })) << history();
        EXPECT_FALSE(historyHas(L"File point: ")) << history();
        session.type(L"3,4");
        waitIdle();
        typeAndSettle(L"(princ (if (and (null filept) (equal mine '(3.0 4.0 0.0))) \"answered\" \"mixed up\"))");
        ASSERT_TRUE(pumpUntil([this] { return historyHas(L"answered") || historyHas(L"mixed up"); })) << history();
        EXPECT_TRUE(historyHas(L"answered")) << history();
    }
}

TEST_F(LispCommandTest, ValuePrefixIsRefusedWhileAWorkerRuns)
{
    // The file runs until the drawing gets an entity, whatever the load.
    const std::wstring path =
        writeFile(QStringLiteral("busy.lsp"), "(princ \"working\")\n(while (not (entlast)) (tv-wait 1))\n(setq done T)\n");
    session.type(L"appload");
    session.type(path);
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"working"); }));
    auto value = reinterpret_cast<TvGetVarFn>(symbol(moduleFile, "TarvexExtGetVarEntry"));
    std::wstring result(TvRequestMessageSize, L'\0');
    // No value at all, not even nil: the asking command gets nothing.
    EXPECT_EQ(value(L"(+ 1 2)", result.data(), 1), 2);
    EXPECT_EQ(std::wstring(result.c_str()), L"");
    EXPECT_TRUE(historyHas(L";error; Lisp is busy!")) << history();
    // Once the file is done the value is given.
    session.addLine(0, 0, 1, 0);
    // Asked again and again until the file is done. The text is compared, not the returned number,
    // as the variable must have got its T by then.
    ASSERT_TRUE(pumpUntil([&] {
        value(L"done", result.data(), 1);
        return std::wstring(result.c_str()) == L"T";
    }));
}

// A menu file names Lisp files to evaluate and toolbars to make.
TEST_F(LispCommandTest, MenuFileEvaluatesItsFilesAndMakesToolbars)
{
    writeFile(QStringLiteral("a.lsp"), "(setq order \"a\")\n");
    writeFile(QStringLiteral("b.lsp"), "(setq order (strcat order \"b\"))\n");
    // The section name is indented and in small letters, and still counts. The button line without
    // a comma is passed over, so the toolbar gets two buttons and not three.
    writeFile(QStringLiteral("tarv.mnu"), ";; comment\n\n  **lisp\na.lsp\nb.lsp\n\n***TOOLBAR,Mine,none.bmp\n"
                                         "42001,(MYFUNC)\nno comma here\n42002, (OTHER)\n");
    auto loadMenu = reinterpret_cast<LispModuleLoadMenuFn>(symbol(moduleFile, "LispModuleLoadMenu"));
    // The value is read right after this call with no pumping, so the files have to be evaluated
    // by the time it returns.
    EXPECT_EQ(loadMenu(dir.path().toStdWString().c_str()), 1);
    auto value = reinterpret_cast<TvGetVarFn>(symbol(moduleFile, "TarvexExtGetVarEntry"));
    std::wstring result(TvRequestMessageSize, L'\0');
    value(L"order", result.data(), 1);
    // "ab" needs both files and their order, since b.lsp adds to what a.lsp has set.
    EXPECT_EQ(std::wstring(result.c_str()), L"\"ab\"");

    const auto names = host.commandNames();
    // Each button's text becomes a command at the end of the list; the blank after the comma in
    // front of (OTHER) is dropped.
    EXPECT_EQ(std::vector<std::wstring>(names.end() - 2, names.end()), (std::vector<std::wstring>{L"(MYFUNC)", L"(OTHER)"}));
    // The bitmap none.bmp was never written, and the toolbar is made all the same.
    ASSERT_EQ(context.toolbars.size(), 1u);
    EXPECT_EQ(context.toolbars[0].first, QStringLiteral("Mine"));
    ASSERT_EQ(context.toolbars[0].second.size(), 2u);
    EXPECT_EQ(context.toolbars[0].second[1].commandId, 42002u);
}

// The errors of a Lisp file, as the history shows them, in order.
std::vector<std::wstring> errorLines(const std::wstring& history)
{
    std::vector<std::wstring> lines;
    std::size_t start = 0;
    // The last line may have no line feed. find then gives npos, min turns that into the size, and
    // start becomes size + 1, which ends the loop.
    while (start <= history.size()) {
        const std::size_t end = std::min(history.find(L'\n', start), history.size());
        const std::wstring line = history.substr(start, end - start);
        // Written without its first letter to match "Error:" as well as ";error;" and "errors".
        if (line.find(L"rror") != std::wstring::npos)
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// (car 1) is nil here, no error; the errors after it are shown, named by
// file and line, and every other expression of both files is evaluated.
const std::string faultyFile = "(car 1)\n"
                               "(nosuch 2)\n"
                               "(setq y 1))\n"
                               "\n"
                               "(defun menu-good (n)\n"
                               "  (* n 2))\n"
                               "(defun never-closed (x)\n"
                               "  (+ x 1)\n";
const std::vector<std::wstring> faultyFileErrors = {
    L"faulty.lsp, line 2: ;error; undefined symbol 'NOSUCH'",
    L"faulty.lsp, line 3: ;error; extra closing parenthesis",
    L"faulty.lsp, line 7: ;error; missing closing parenthesis",
};

TEST_F(LispCommandTest, MenuFileShowsEachErrorOfItsLispFilesAndLoadsOn)
{
    writeFile(QStringLiteral("faulty.lsp"), faultyFile);
    // Uses a function from the faulty file, so it gives 42 only if loading went on past the errors
    // and past the missing file.
    writeFile(QStringLiteral("after.lsp"), "(setq after (menu-good 21))\n");
    writeFile(QStringLiteral("tarv.mnu"), "**LISP\nfaulty.lsp\ngone.lsp\nafter.lsp\n");
    auto loadMenu = reinterpret_cast<LispModuleLoadMenuFn>(symbol(moduleFile, "LispModuleLoadMenu"));
    EXPECT_EQ(loadMenu(dir.path().toStdWString().c_str()), 1);

    std::vector<std::wstring> expected = faultyFileErrors;
    // The missing file is listed second in the menu, so its message follows the three errors of
    // the first.
    expected.push_back(L"Error: cannot read Lisp file " + dir.path().toStdWString() + L"/gone.lsp!");
    EXPECT_EQ(errorLines(history()), expected) << history();
    auto value = reinterpret_cast<TvGetVarFn>(symbol(moduleFile, "TarvexExtGetVarEntry"));
    std::wstring result(TvRequestMessageSize, L'\0');
    value(L"(list y after)", result.data(), 1);
    // y comes from the line with the extra bracket, and 42 is (menu-good 21) from the file after
    // it.
    EXPECT_EQ(std::wstring(result.c_str()), L"(1 42)");
}

TEST_F(LispCommandTest, ApploadShowsEachErrorOfItsFileAndLoadsOn)
{
    const std::wstring path = writeFile(QStringLiteral("faulty.lsp"), faultyFile);
    session.type(L"appload");
    session.type(path);
    // The errors first, then the word that the file loaded with them.
    std::vector<std::wstring> expected = faultyFileErrors;
    // This line contains "errors", so errorLines counts it as well: three errors and the closing
    // line make four.
    expected.push_back(L"faulty.lsp loaded with 3 errors.");
    ASSERT_TRUE(pumpUntil([&] { return errorLines(history()).size() == expected.size(); })) << history();
    typeAndSettle(L"(list y (menu-good 21))");
    ASSERT_TRUE(pumpUntil([this] { return historyHas(L"(1 42)"); })) << history();
    // Compared again after another evaluation, so nothing may have been reported twice or late.
    EXPECT_EQ(errorLines(history()), expected) << history();
    EXPECT_FALSE(historyHas(L"successfully loaded")) << history();
}

// The C locale for the test's span, as under LC_ALL=C: wide names cannot
// pass through it.
class CLocale {
public:
    // The name of the C locale is saved before the C++ one is replaced, because
    // std::locale::global can change the C locale as well. The members are therefore declared in
    // this order.
    CLocale() : c_(std::setlocale(LC_ALL, nullptr)), cpp_(std::locale::global(std::locale::classic()))
    {
        std::setlocale(LC_ALL, "C");
    }
    ~CLocale()
    {
        std::setlocale(LC_ALL, c_.c_str());
        std::locale::global(cpp_);
    }

private:
    // A copy, since a later call of setlocale may overwrite the text its result points to.
    std::string c_;
    std::locale cpp_;
};

// Folders and files whose names are no ASCII, or hold blanks, are found by
// the menu file, by APPLOAD and for a toolbar's bitmap, whatever the locale.
TEST_F(LispCommandTest, MenuAndLispFilesUnderNamesOfAnyScriptLoadInTheCLocale)
{
    struct Case {
        const char* folder;
        const char* lispFile;
        const char* bitmap;
    };
    const Case cases[] = {
        {"Чертежи", "начало.lsp", "значки.bmp"},
        {"图纸", "开始.lsp", "图标.bmp"},
        {"my lisp files", "start here.lsp", "my icons.bmp"},
    };
    // Both functions are looked up once, before the locale is changed, and used for all the cases.
    auto loadMenu = reinterpret_cast<LispModuleLoadMenuFn>(symbol(moduleFile, "LispModuleLoadMenu"));
    auto value = reinterpret_cast<TvGetVarFn>(symbol(moduleFile, "TarvexExtGetVarEntry"));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ++n;
        const QString folder = QString::fromUtf8(c.folder);
        ASSERT_TRUE(QDir(dir.path()).mkpath(folder));
        const QString lispFile = folder + QLatin1Char('/') + QString::fromUtf8(c.lispFile);
        // Each case stores its own number and defines its own command, FROMFILE1 to FROMFILE3, so
        // nothing left by an earlier case can satisfy a later one.
        const std::wstring lispPath =
            writeFile(lispFile, "(setq loaded " + std::to_string(n) + ")\n(defun c:fromfile" + std::to_string(n) +
                                    " () (princ \"from file\"))\n");
        // File and bitmap names go into the menu as UTF-8 bytes. The second case, for example,
        // gets the button number 42102 and the command (MYFUNC2).
        writeFile(folder + QStringLiteral("/tarv.mnu"), std::string("**LISP\n") + c.lispFile + "\n\n***TOOLBAR,Tools " +
                                                            std::to_string(n) + "," + c.bitmap + "\n" + std::to_string(42100 + n) +
                                                            ",(MYFUNC" + std::to_string(n) + ")\n");
        // A real image must be there, since the test asks whether the button has got its picture.
        QImage strip(16, 16, QImage::Format_RGB32);
        strip.fill(Qt::red);
        ASSERT_TRUE(strip.save(dir.path() + QLatin1Char('/') + folder + QLatin1Char('/') + QString::fromUtf8(c.bitmap),
                               "BMP"));
        const std::wstring support = (dir.path() + QLatin1Char('/') + folder).toStdWString();
        // Toolbars add up over the cases, so the count is compared with the one from before.
        const std::size_t toolbars = context.toolbars.size();
        std::wstring result(TvRequestMessageSize, L'\0');
        // The last case's file has been evaluated to its end.
        ASSERT_TRUE(pumpUntil([&] { return value(L"nil", result.data(), 1) == 1; }));
        {
            // Covers only what the module does. The files were written under the normal locale,
            // and the old one is back before the next case writes its own.
            CLocale cLocale;
            EXPECT_EQ(loadMenu(support.c_str()), 1);
            // A right number shows that the Lisp file named in the menu was found and evaluated
            // under this locale.
            value(L"loaded", result.data(), 1);
            EXPECT_EQ(std::wstring(result.c_str()), std::to_wstring(n));
            ASSERT_EQ(context.toolbars.size(), toolbars + 1);
            ASSERT_EQ(context.toolbars.back().second.size(), 1u);
            EXPECT_FALSE(context.toolbars.back().second[0].image.isNull()) << "the bitmap was not found";

            // Chosen in the dialog: a typed blank would end the path.
            desktop.chosen = lispPath;
            session.type(L"appload");
            // The empty answer opens the fake dialog, which gives the path set above.
            session.type(L"");
            const std::wstring name = QString::fromUtf8(c.lispFile).toStdWString();
            ASSERT_TRUE(pumpUntil([&] { return historyHas(name + L" successfully loaded."); })) << history();
            const std::wstring command = L"FROMFILE" + std::to_wstring(n);
            // The command made by the file must appear as well, not just the message that it
            // loaded.
            ASSERT_TRUE(pumpUntil([&] {
                return std::any_of(host.extensionAliases.begin(), host.extensionAliases.end(),
                                   [&](const ExtCommandEntry& alias) { return alias.name == command; });
            })) << history();
        }
    }
}

TEST_F(LispCommandTest, ShippedMenuFileHoldsOnlyComments)
{
    // Counted beforehand, because the module has commands of its own. Loading the shipped menu
    // must succeed and add neither a command nor a toolbar.
    const std::size_t commands = host.extensionCommands.size();
    auto loadMenu = reinterpret_cast<LispModuleLoadMenuFn>(symbol(moduleFile, "LispModuleLoadMenu"));
    EXPECT_EQ(loadMenu(QStringLiteral(TARVEX_SOURCE_SUPPORT_DIR).toStdWString().c_str()), 1);
    EXPECT_EQ(host.extensionCommands.size(), commands);
    EXPECT_TRUE(context.toolbars.empty());
}

} // namespace
