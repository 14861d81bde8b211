/*
 * Checks how the program's arguments decide what is opened at start. parseCommandLine reduces them
 * to a command and one file name, and decideStart weighs that result against the recover file to
 * give a mode and a path. Both tests loop over a table with EXPECT checks, so a failing row prints
 * its arguments and the later rows still run.
 */
#include "start_mode.h"

#include <gtest/gtest.h>

namespace {

TEST(StartMode, CommandLineNamesTheShellCommand)
{
    struct Case {
        QStringList arguments;
        ShellCommand command;
        QString file;
    };
    // Switches match in either case (-p, -PT), an unknown one is skipped, and the first file name
    // wins over later ones. After "--" a leading dash belongs to the name, and a lone "-" is a
    // name too.
    const Case cases[] = {
        {{}, ShellCommand::FileNew, {}},
        {{"/home/u/plan.dxf"}, ShellCommand::FileOpen, "/home/u/plan.dxf"},
        {{"Plan Á.DXF", "second.dxf"}, ShellCommand::FileOpen, "Plan Á.DXF"},
        {{"-p", "plan.dxf"}, ShellCommand::Other, "plan.dxf"},
        {{"-PT", "plan.dxf", "printer"}, ShellCommand::Other, "plan.dxf"},
        {{"-register"}, ShellCommand::Other, {}},
        {{"-verbose"}, ShellCommand::FileNew, {}},
        {{"-verbose", "plan.dxf"}, ShellCommand::FileOpen, "plan.dxf"},
        {{"--", "-odd name.dxf"}, ShellCommand::FileOpen, "-odd name.dxf"},
        {{"-"}, ShellCommand::FileOpen, "-"},
    };
    for (const Case& c : cases) {
        const CommandLineInfo info = parseCommandLine(c.arguments);
        EXPECT_EQ(info.command, c.command) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(info.fileName, c.file) << c.arguments.join(' ').toStdString();
    }
}

TEST(StartMode, FileArgumentWinsOverRecoveryAndOtherCommandsOpenNothing)
{
    struct Case {
        QStringList arguments;
        QString recoverFile;
        StartMode mode;
        QString path;
    };
    // parseCommandLine still reports a.dxf for the -p rows, yet the decision's path must be empty.
    const Case cases[] = {
        {{}, {}, StartMode::NewDrawing, {}},
        {{}, "/x/Drawing1.bak", StartMode::Recover, "/x/Drawing1.bak"},
        {{"a.dxf"}, "/x/Drawing1.bak", StartMode::OpenFile, "a.dxf"},
        {{"-p", "a.dxf"}, {}, StartMode::PlainNoDrawing, {}},
        {{"-p", "a.dxf"}, "/x/Drawing1.bak", StartMode::PlainNoDrawing, {}},
    };
    for (const Case& c : cases) {
        const StartDecision decision = decideStart(parseCommandLine(c.arguments), c.recoverFile);
        EXPECT_EQ(decision.mode, c.mode) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(decision.path, c.path);
    }
}

} // namespace
