#include "drawing_file_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::optional<qint64> lockHolder(const QString& lockPath)
{
    QFile file(lockPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool number = false;
    const qint64 pid = file.readLine(32).trimmed().toLongLong(&number);
    if (!number || pid <= 0)
        return std::nullopt;
    return pid;
}

// The process exists and has not ended: a process that ended but was not
// yet waited for (a zombie) still answers kill(pid, 0).
bool isRunning(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
    const QByteArray line = stat.readAll();
    // "pid (name) state ...": the name may hold spaces and parentheses.
    const qsizetype close = line.lastIndexOf(')');
    const char state = close >= 0 && close + 2 < line.size() ? line[close + 2] : '?';
    return state != 'Z' && state != 'X' && state != 'x';
}

// The process runs this program: a dead process or one that took its number
// since has no claim on the drawing.
bool isLiveInstance(qint64 pid)
{
    if (!isRunning(pid))
        return false;
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QString theirs = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    // Another user's process cannot be looked into: its lock stands.
    return theirs.isEmpty() || QFileInfo(theirs).fileName() == QFileInfo(own).fileName();
}

// Someone keeps the lock file open with its lock taken: the instance that
// wrote it, as long as it runs. A lock left by a process that ended, or
// whose number another process took since, is held by no one.
bool lockFileHeld(const QString& lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// Creates the lock file with this process's id and keeps it open and locked
// for as long as the drawing is open; -1 when it exists.
int createLock(const QString& lockPath)
{
    const QByteArray native = QFile::encodeName(lockPath);
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return -1;
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    const bool written = ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                         ::write(fd, pid.constData(), static_cast<size_t>(pid.size())) == pid.size();
    if (!written) {
        ::unlink(native.constData());
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

QString unreadableReason(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status {};
    int failure = ::stat(native.constData(), &status) == 0 ? 0 : errno;
    if (failure == 0 && !S_ISREG(status.st_mode))
        return S_ISDIR(status.st_mode) ? QStringLiteral("%1 is a folder, not a drawing file.").arg(path)
                                       : QStringLiteral("%1 is not a regular file.").arg(path);
    if (failure == 0) {
        // Non-blocking, though it is a regular file: it may have become
        // something else since.
        const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::close(fd);
            return {};
        }
        failure = errno;
    }
    switch (failure) {
    case ENOENT:
        return QFileInfo(path).isSymLink() ? QStringLiteral("%1 is a link to a file that does not exist.").arg(path)
                                           : QStringLiteral("%1 does not exist.").arg(path);
    case ELOOP:
        return QStringLiteral("%1: its symbolic links lead round in a loop.").arg(path);
    case EACCES:
    case EPERM:
        return QStringLiteral("%1: permission denied, this user may not read it.").arg(path);
    case ENOTDIR:
        return QStringLiteral("%1: a part of its folder path is not a folder.").arg(path);
    case ENAMETOOLONG:
        return QStringLiteral("%1: the name is too long.").arg(path);
    default:
        return QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(failure)));
    }
}

DrawingFileGuard::~DrawingFileGuard()
{
    release();
}

QString DrawingFileGuard::lockPathFor(const QString& path)
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty() || path.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/locks");
    if (!QDir().mkpath(folder))
        return {};
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    const QString name = canonical.isEmpty() ? info.absoluteFilePath() : canonical;
    return folder + QLatin1Char('/') +
           QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex()) +
           QStringLiteral(".lock");
}

std::optional<qint64> DrawingFileGuard::otherHolder(const QString& path)
{
    const QString lockPath = lockPathFor(path);
    if (lockPath.isEmpty())
        return std::nullopt;
    const std::optional<qint64> pid = lockHolder(lockPath);
    if (!pid || *pid == static_cast<qint64>(::getpid()) || !isLiveInstance(*pid) || !lockFileHeld(lockPath))
        return std::nullopt;
    return pid;
}

void DrawingFileGuard::guard(const QString& path)
{
    const QString wanted = lockPathFor(path);
    if (wanted != lockPath_)
        release();
    path_ = path;
    const QFileInfo info(path);
    modified_ = info.exists() ? info.lastModified() : QDateTime();
    size_ = info.exists() ? info.size() : -1;
    if (wanted.isEmpty() || locked())
        return;
    lockFd_ = createLock(wanted);
    if (lockFd_ >= 0) {
        lockPath_ = wanted;
        return;
    }
    // A stale lock is taken over quietly; one of a live instance stays, and
    // so does one held whose holder has not written its id yet.
    if (lockFileHeld(wanted) && lockHolder(wanted) != static_cast<qint64>(::getpid()))
        return;
    if (!lockHolder(wanted) || !otherHolder(path)) {
        QFile::remove(wanted);
        lockFd_ = createLock(wanted);
        if (lockFd_ >= 0)
            lockPath_ = wanted;
    }
}

void DrawingFileGuard::release()
{
    if (lockPath_.isEmpty())
        return;
    // Only a lock still ours goes: another instance may have taken it over.
    if (lockHolder(lockPath_) == static_cast<qint64>(::getpid()))
        QFile::remove(lockPath_);
    if (lockFd_ >= 0)
        ::close(lockFd_);
    lockFd_ = -1;
    lockPath_.clear();
}

bool DrawingFileGuard::changedOnDisk() const
{
    if (path_.isEmpty() || size_ < 0)
        return false;
    const QFileInfo info(path_);
    return info.exists() && (info.lastModified() != modified_ || info.size() != size_);
}
