#pragma once

#include <QString>
#include <QStringList>

// Where drawings autosave.

// The autosave file of a drawing that has a path: beside it, its whole file
// name with ".bak" appended, so plan.dwg and plan.dxf autosave apart and the
// drawing's own file is never overwritten. A name too long for that is cut
// and marked with a hash of the whole name, which keeps long twins apart.
QString autosavePathFor(const QString& documentPath);

// The drawing's autosave file when it is newer than the drawing's own file
// (a session that ended without saving left it); empty otherwise.
QString newerAutosaveOf(const QString& documentPath);

// The folder of the autosave files of drawings never saved: the
// application's local data folder + "/autosave", made private (mode 0700).
// Empty when it cannot be made.
QString autosaveFolder();

// Takes a new "Drawing<N>.bak" in the autosave folder for a drawing never
// saved: the file is created empty, exclusively, so no other drawing of this
// or another process takes the same name. Empty when no file can be made.
QString reserveUntitledAutosaveFile();

// At start-up, the autosaves that runs which did not end left: the file
// recoverFile names, then every autosave of a drawing never saved in the
// autosave folder, oldest first. None that is gone or that another live
// instance of the program holds (with its drawing). Files reserved but never
// written are removed.
QStringList autosavesToRecover();

// The path of the drawing whose autosave recoverFile names, kept beside it
// so that a recovered drawing saves to its own file; empty for a drawing
// never saved.
void writeRecoverDocument(const QString& documentPath);
QString readRecoverDocument();
