#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Why the drawing file cannot be read, in a line that names it: missing, a
// loop of symbolic links, no permission, a folder or a device; empty for a
// regular file that this user can read.
QString unreadableReason(const QString& path);

// What a drawing window knows of its file on disk: the time and size it had
// when the drawing was read from it or saved to it, so a save can tell that
// another program changed it since; and its lock, a file named by the path's
// hash in the user's data folder holding this process's id, which tells
// another instance of the program that the drawing is open here; the file
// stays open and locked (flock) while the drawing is, so a lock whose
// process ended, or whose number another process took, is known stale. Kept there,
// not beside the drawing, so read-only folders and other users' folders lock
// too and nothing is left among the user's files.
class DrawingFileGuard {
public:
    DrawingFileGuard() = default;
    ~DrawingFileGuard();
    DrawingFileGuard(const DrawingFileGuard&) = delete;
    DrawingFileGuard& operator=(const DrawingFileGuard&) = delete;

    // Guards the file: takes its time and size now and locks it, unless a
    // live instance of the program holds the lock (a stale lock is taken
    // over). Releases the file guarded before. An empty path guards nothing.
    void guard(const QString& path);
    // Drops the lock (the drawing closes).
    void release();

    // The file exists and its time or size differs from the ones taken.
    bool changedOnDisk() const;
    // This process holds the file's lock.
    bool locked() const { return !lockPath_.isEmpty(); }

    // The process id of another running instance of the program that holds
    // the file's lock; none when no one else does (a stale lock).
    static std::optional<qint64> otherHolder(const QString& path);
    // Empty when the data folder cannot be made.
    static QString lockPathFor(const QString& path);

private:
    QString path_;
    QString lockPath_;
    int lockFd_ = -1; // the open, locked lock file
    QDateTime modified_;
    qint64 size_ = -1;
};
