#pragma once

#include <QString>
#include <QStringList>

// What the command line asks for.
enum class ShellCommand {
    FileNew,  // no file argument
    FileOpen, // a file to open
    Other,    // print, registration and the like: not carried out
};

struct CommandLineInfo {
    ShellCommand command = ShellCommand::FileNew;
    QString fileName;
};

// The arguments after the program name. The first one that is not a switch
// names the file to open. Switches begin with "-"; "-p", "-pt", "-dde",
// "-register", "-regserver", "-unregister", "-unregserver", "-embedding" and
// "-automation" (any letter case) make it another command; other switches
// are ignored. "--" ends the switches.
CommandLineInfo parseCommandLine(const QStringList& arguments);

// How start-up begins.
enum class StartMode {
    NewDrawing,   // a plain start with a new drawing
    OpenFile,     // the file of the command line
    Recover,      // the autosave file a run that did not end cleanly left
    PlainNoDrawing, // another shell command: a plain start with no drawing
};

struct StartDecision {
    StartMode mode = StartMode::NewDrawing;
    QString path; // the file to open or recover
};

// A file argument wins (recoverFile is then not read); without one a set
// recoverFile means recovery.
StartDecision decideStart(const CommandLineInfo& commandLine, const QString& recoverFile);
