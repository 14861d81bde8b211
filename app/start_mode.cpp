/*
 * Turns the program's arguments into a start-up decision. parseCommandLine reduces them to a
 * command and a file name, and decideStart picks the mode from these and the recovery path.
 * Neither looks at the disk, so paths are passed on unchecked.
 */
#include "start_mode.h"

#include <array>

namespace {

bool isOtherCommandSwitch(const QString& name)
{
    static const std::array<const char*, 9> switches = {
        "p", "pt", "dde", "register", "regserver", "unregister", "unregserver", "embedding", "automation",
    };
    for (const char* known : switches) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

CommandLineInfo parseCommandLine(const QStringList& arguments)
{
    CommandLineInfo info;
    bool switchesEnded = false;
    bool otherCommand = false;
    for (const QString& argument : arguments) {
        if (!switchesEnded && argument == QLatin1String("--")) {
            switchesEnded = true;
            continue;
        }
        // The size test lets a lone "-" count as a file name.
        if (!switchesEnded && argument.size() > 1 && argument.startsWith(QLatin1Char('-'))) {
            // Only one dash is cut off, so "--register" is compared as "-register", matches
            // nothing and is ignored.
            if (isOtherCommandSwitch(argument.mid(1)))
                otherCommand = true;
            continue;
        }
        if (info.fileName.isEmpty() && !argument.isEmpty())
            info.fileName = argument;
    }
    // A listed switch outranks a file: "-p plan" gives Other, although fileName is still filled
    // in.
    if (otherCommand)
        info.command = ShellCommand::Other;
    else if (!info.fileName.isEmpty())
        info.command = ShellCommand::FileOpen;
    return info;
}

StartDecision decideStart(const CommandLineInfo& commandLine, const QString& recoverFile)
{
    switch (commandLine.command) {
    case ShellCommand::FileOpen:
        return {StartMode::OpenFile, commandLine.fileName};
    case ShellCommand::Other:
        return {StartMode::PlainNoDrawing, {}};
    case ShellCommand::FileNew:
        break;
    }
    if (!recoverFile.isEmpty())
        return {StartMode::Recover, recoverFile};
    return {StartMode::NewDrawing, {}};
}
