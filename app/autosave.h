#pragma once

#include <QString>

// Where drawings autosave.

// The autosave file of a drawing that has a path: the same folder and name
// with the extension ".dxf" or ".dwg" (any letter case) made ".bak"; a ".bak"
// file autosaves into itself; any other name gets ".bak" appended, so the
// drawing's own file is never overwritten.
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

// The path of the drawing whose autosave recoverFile names, kept beside it
// so that a recovered drawing saves to its own file; empty for a drawing
// never saved.
void writeRecoverDocument(const QString& documentPath);
QString readRecoverDocument();
