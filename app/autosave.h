#pragma once

#include <QString>
#include <QList>

// Where drawings autosave.

// The autosave file of a drawing that has a path: beside it, its whole file
// name with ".bak" appended, so plan.dwg and plan.dxf autosave apart and the
// drawing's own file is never overwritten. A name too long for that is cut
// and marked with a hash of the whole name, which keeps long twins apart.
QString autosavePathFor(const QString& documentPath);

// The drawing's autosave file when it is newer than the drawing's own file
// (a session that ended without saving left it); empty otherwise.
QString newerAutosaveOf(const QString& documentPath);

// Where older versions autosaved a drawing: ".dxf" or ".dwg" replaced by
// ".bak", so plan.dxf and plan.dwg shared plan.bak. Empty for other names.
QString olderAutosavePathFor(const QString& documentPath);

// The autosave to offer when a drawing opens: its own when that is newer
// than the file, else an older version's when that is; none otherwise.
struct AutosaveOffer {
    QString path;       // empty: nothing to offer
    bool older = false; // an older version's, which may be a twin's
};
AutosaveOffer autosaveToOffer(const QString& documentPath);

// The folder of the autosave files of drawings never saved: the
// application's local data folder + "/autosave", made private (mode 0700).
// Empty when it cannot be made.
QString autosaveFolder();

// Where a saved drawing autosaves while its own folder cannot take the
// autosave (read-only, renamed, gone): the private autosave folder, as its
// file name, "~", a hash of its whole path and ".autosave", so drawings of
// one name in two folders stay apart and no drawing never saved is taken
// for it. Empty when the folder cannot be made.
QString privateAutosavePathFor(const QString& documentPath);

// Takes a new "Drawing<N>.bak" in the autosave folder for a drawing never
// saved: the file is created empty, exclusively, so no other drawing of this
// or another process takes the same name. Empty when no file can be made.
QString reserveUntitledAutosaveFile();

// An autosave and the drawing it belongs to (empty: one never saved).
struct DrawingAutosave {
    QString autosave;
    QString drawing;
};

// The autosaves of the open drawings, kept in the settings ("recoverList")
// so that a start after a crash finds every one; shared by every running
// instance, each taking off only its own. An autosave written: listed, in
// place of the one the drawing had before (replaced, may be empty).
void listOpenAutosave(const DrawingAutosave& written, const QString& replaced);
// The drawing closed cleanly: its autosave is off the list.
void unlistOpenAutosave(const QString& autosave);
// A clean exit: every autosave this process listed is off the list.
void unlistOwnAutosaves();

// At start-up, the autosaves that runs which did not end left: the listed
// ones, the file recoverFile names, then every autosave of a drawing never
// saved in the autosave folder, oldest first. None that is gone, that is
// not newer than its drawing's file, or that another live instance of the
// program holds (with its drawing); one per drawing. They are taken off the
// list at once, so a recovery that fails is not tried again. Files reserved
// but never written are removed.
QList<DrawingAutosave> takeAutosavesToRecover();

// The path of the drawing whose autosave recoverFile names, kept beside it
// so that a recovered drawing saves to its own file; empty for a drawing
// never saved.
void writeRecoverDocument(const QString& documentPath);
QString readRecoverDocument();
