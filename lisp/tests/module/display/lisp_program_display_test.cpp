// The program with the Lisp module, laid out as installed: the driver
// program (the whole program plus its tests) beside ExtensionModules and a
// support folder whose menu file names a Lisp file. Each case runs one test
// of the driver in a process of its own and needs it to end by itself with
// exit code 0; the time limit only catches a hang.
#include "temp_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <string>

#include <unistd.h>

namespace {

// A link where the file system allows one, so the large driver is not
// copied; the program's folder is that of the path it was started by.
bool placeProgram(const QString& from, const QString& to)
{
    if (::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

struct LispFile {
    const char* name;
    const char* text;
};

// Lays the program out with a menu file naming `files` in turn and runs the
// driver's test `test`.
void runsToACleanExit(const std::string& test, std::initializer_list<LispFile> files)
{
    ScopedTempDir folder;
    const QString root = QString::fromStdString(folder.path());
    const QString program = root + QStringLiteral("/lisp_running_program");
    ASSERT_TRUE(placeProgram(QStringLiteral(TARVEX_RUNNING_PROGRAM), program));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("ExtensionModules")));
    ASSERT_TRUE(QDir(root).mkpath(QStringLiteral("support")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/TarvexLispExtension.tvx"),
                            root + QStringLiteral("/ExtensionModules/TarvexLispExtension.tvx")));
    for (const char* shipped : {"tarv.lin", "tarv.pat"})
        QFile::copy(QStringLiteral(TARVEX_SOURCE_SUPPORT_DIR "/") + QLatin1String(shipped),
                    root + QStringLiteral("/support/") + QLatin1String(shipped));
    std::string menu = ";; the test's menu\n**LISP\n";
    for (const LispFile& file : files) {
        menu += std::string(file.name) + "\n";
        std::ofstream(folder.file(std::string("support/") + file.name)) << file.text;
    }
    std::ofstream(folder.file("support/tarv.mnu")) << menu << "\n";

    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.setWorkingDirectory(root);
    run.start(program, {QString::fromStdString("--gtest_filter=" + test)});
    ASSERT_TRUE(run.waitForStarted(10000));
    const bool ended = run.waitForFinished(120000);
    if (!ended) {
        run.kill();
        run.waitForFinished(5000);
    }
    const std::string output = QString::fromLocal8Bit(run.readAll()).toStdString();
    ASSERT_TRUE(ended) << "the program hung\n" << output;
    if (output.find("[  SKIPPED ]") != std::string::npos)
        GTEST_SKIP() << output;
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output;
    EXPECT_EQ(run.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

const LispFile answerFile{"answer.lsp", "(defun menu-answer (n) (* n 7))\n"};

class LispProgramOnScreen : public ::testing::TestWithParam<const char*> {};

TEST_P(LispProgramOnScreen, RunsToACleanExit)
{
    runsToACleanExit(std::string("LispInTheProgram.") + GetParam(), {answerFile});
}

// Without Esc this menu file's first Lisp file would hold start-up for ever.
TEST(LispProgramWithALoopingMenuFile, EscStopsTheLoopingFileAndTheFilesAfterItLoad)
{
    runsToACleanExit("LispMenuFileThatLoops.EscStopsTheLoopingFileAndTheFilesAfterItLoad",
                     {{"loop.lsp", "(setq before 1)\n(while t)\n(setq after 1)\n"}, answerFile});
}

// Errors of a menu file's Lisp file and what a looping one prints show
// while start-up goes on; Esc stops the loop and the files after it load.
TEST(LispProgramWithAPrintingMenuFile, ErrorsAndCountsShowWhileTheFileRunsAndEscStopsIt)
{
    runsToACleanExit("LispMenuFileThatPrints.ErrorsAndCountsShowWhileTheFileRunsAndEscStopsIt",
                     {{"faulty.lsp", "(car 1)\n(nosuch 2)\n(setq y 1))\n(defun menu-good (n) (* n 2))\n"},
                      {"count.lsp", "(setq n 0)\n"
                                    "(while t\n"
                                    "  (setq n (+ n 1))\n"
                                    "  (princ (strcat \"count \" (itoa n)))\n"
                                    "  (tv-wait 4000))\n"},
                      answerFile});
}

// A program killed while module commands wait for input: a forked child.
TEST(LispKilledProgram, CommandsWaitingForInputAreAutosaved)
{
    runsToACleanExit("LispKilledProgram.CommandsWaitingForInputAreAutosaved", {answerFile});
}

INSTANTIATE_TEST_SUITE_P(Cases, LispProgramOnScreen,
                         ::testing::Values("MenuFileLispIsDefinedAtStartAndTypedExpressionsShowTheirValue",
                                           "CommandDrawsALineThatTheViewShowsAndTheFileKeeps",
                                           "GetpointDrawsARubberBandFromItsBaseAndTakesAClick",
                                           "APickClearsTheQuestionAndTheNextTypedLineRuns",
                                           "ClosingWhileGetpointWaitsEndsTheProgram",
                                           "ClosingWhileALispLoopRunsEndsTheProgram",
                                           "ALongLineAndTheLineAfterEscAtGetpointAreEvaluatedAsTyped",
                                           "ARefusedValueLeavesLineAskingAndDrawsNothing",
                                           "SeveralExpressionsOnOneLineAreEvaluatedInTurn",
                                           "AResultArrivingDuringCircleKeepsItsPromptAndTheNextPointIsTheCentre",
                                           "CommandDrawsAThousandCircles",
                                           "ExpressionsOfEveryPrintableCharacterAreEvaluatedAsTyped",
                                           "EscStopsAnEndlessLoopOrALongWaitAndTheLinesAfterItAct",
                                           "AutosaveIsWrittenWhileALispLoopRuns",
                                           "CommandGivesTextAFiveThousandCharacterStringThatTheFileKeeps",
                                           "TypedPathsSelectionsPointListsAndZoomCenterReachTheirCommands",
                                           "TypedNamesTrimPointsAndEndedCommandCallsDoWhatIsMeant",
                                           "EscStopsAnEndlessBangValueWhileTheProgramGoesOnAndTheNextLinesAct",
                                           "AConsingBangValueStopsAtTheMemoryBoundAndTheNextLineActs",
                                           "AnApploadedFileShowsItsErrorsAndCountsWhileItRunsAndEscStopsIt",
                                           "RoutinesGiveTheDrawingTheirAuthorMeant",
                                           "EntmodKeepsTheDrawingSoundAndUndoTakesItsChangeBack"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace
