/*
 * Checks how a drawing's file is guarded against other programs and other instances: a save asks
 * when the file changed since the open, and a lock file holding a process id marks a drawing as
 * open. The fixture writes a plan on disk, and each test opens, saves or guards it after the
 * outside event has been staged. Real forked processes hold the locks, because what decides is
 * whether the lock file is locked, not merely which number it contains. Message answers and the
 * Save As name are set before the step that needs them.
 */
#include "app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_file_guard.h"
#include "main_frame.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Its lines end in a bare line feed, while isOurDxf() looks for carriage return and line feed, so
// this starting file is never taken for one the program saved.
const QByteArray OneLineDxf = "  0\nSECTION\n  2\nENTITIES\n"
                              "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n10.0\n 21\n0.0\n"
                              "  0\nENDSEC\n  0\nEOF\n";

// Empty when the file cannot be read. Parsed as a number that gives 0, which matches no process
// id, so a missing lock file fails the comparisons below.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because the ASSERT macros leave the function with a plain return. A failure
// therefore ends this helper, not the test that called it.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Another program's save: new bytes, or the same bytes with a new time.
void touch(const QString& path, int seconds)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Counted from the file's own time, not from the clock, so the time surely differs even when
    // the file was written a moment ago. The bytes stay as they are.
    ASSERT_TRUE(file.setFileTime(QFileInfo(path).lastModified().addSecs(seconds), QFileDevice::FileModificationTime));
}

bool isOurDxf(const QByteArray& bytes)
{
    return bytes.startsWith("0\r\nSECTION") || bytes.startsWith("  0\r\nSECTION");
}

// The Save As dialog answers with the name given; empty: cancelled.
class SaveAsAnswer {
public:
    // Setting a chooser hands back the one before it, which is kept to be put back at the end. The
    // lambda writes to this object, so it must not outlive it.
    explicit SaveAsAnswer(const QString& name)
        : previous_(CTarvexDoc::setSaveAsChooser([this, name](QWidget*, const QString&) {
              asked = true;
              return name;
          }))
    {
    }
    ~SaveAsAnswer() { CTarvexDoc::setSaveAsChooser(std::move(previous_)); }
    // A copy would put the old chooser back a second time, and the installed lambda would still
    // point to the first object.
    SaveAsAnswer(const SaveAsAnswer&) = delete;
    SaveAsAnswer& operator=(const SaveAsAnswer&) = delete;

    bool asked = false;

private:
    CTarvexDoc::SaveAsChooser previous_;
};

// A process of this program that lives until the test ends it; asked to,
// it locks a drawing as an instance that opened it does: its id in the lock
// file, kept open and locked.
class OtherInstance {
public:
    OtherInstance()
    {
        // Both pipes have to exist before the fork so that the two processes share them. If one
        // fails, pid_ stays -1, which the tests can check.
        if (::pipe(toChild_) != 0 || ::pipe(fromChild_) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Zeroed and read one byte short, so the path, sent without a terminator, always ends
            // in a zero.
            char path[4096] = {};
            if (::read(toChild_[0], path, sizeof path - 1) > 0) {
                // Never closed: the lock lasts as long as this descriptor is open, that is, until
                // the process is killed.
                const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC, 0644);
                const std::string pid = std::to_string(::getpid()) + "\n";
                const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0 &&
                                    ::write(fd, pid.data(), pid.size()) == static_cast<ssize_t>(pid.size());
                // Sent only after the lock is taken and the number written, so a 'y' means both
                // are in place.
                const char answer = locked ? 'y' : 'n';
                (void)!::write(fromChild_[1], &answer, 1);
            }
            // The child must never return into the test code. pause() comes back after a handled
            // signal, hence the loop.
            for (;;)
                ::pause();
        }
    }
    ~OtherInstance()
    {
        end();
        for (int fd : {toChild_[0], toChild_[1], fromChild_[0], fromChild_[1]})
            if (fd >= 0)
                ::close(fd);
    }
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

    pid_t pid() const { return pid_; }
    void end()
    {
        // Makes a second call harmless. It also keeps -1 away from kill(), where it would mean
        // every process that may be signalled.
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGKILL);
        // Waiting removes the ended process from the process table, so its number really is gone
        // when end() returns.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    // Locks the drawing as the instance holding it does.
    void lock(const QString& drawing) const
    {
        // Works once for each object, since the child reads a single path and then only pauses.
        const QByteArray path = QFile::encodeName(DrawingFileGuard::lockPathFor(drawing));
        ASSERT_EQ(::write(toChild_[1], path.constData(), static_cast<size_t>(path.size())), path.size());
        char answer = 0;
        // Blocks until the child has answered; without it the test could open the drawing before
        // the lock is held.
        ASSERT_EQ(::read(fromChild_[0], &answer, 1), 1);
        ASSERT_EQ(answer, 'y');
    }

private:
    int toChild_[2] = {-1, -1};
    int fromChild_[2] = {-1, -1};
    pid_t pid_ = -1;
};

// Does not start the program: the plan is on disk first, and each test calls start() itself.
class FileOnDisk : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        plan = QString::fromStdString(files.file("plan.dxf"));
        writeBytes(plan, OneLineDxf);
    }

    int windowCount()
    {
        flushDeletes();
        return int(app->mainFrame()->mdiArea()->subWindowList().size());
    }

    QString plan;
};

TEST_F(FileOnDisk, ASaveAsksBeforeReplacingAFileAnotherProgramChanged)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> otherProgram;
        MessageAnswer answer;
        const char* saveAsName; // what the Save As dialog answers (No); empty: cancelled
        bool asked;
        bool replaced;
    };
    // Not a DXF at all, so isOurDxf() holds afterwards only if the save replaced it.
    const auto rewrite = [](const QString& path) { writeBytes(path, "five circles added elsewhere"); };
    const Case cases[] = {
        {"rewritten, Yes", rewrite, MessageAnswer::Yes, "", true, true},
        {"rewritten, No, Save As cancelled", rewrite, MessageAnswer::No, "", true, false},
        {"rewritten, No, saved under another name", rewrite, MessageAnswer::No, "copy.dxf", true, false},
        {"rewritten, Cancel", rewrite, MessageAnswer::Cancel, "", true, false},
        {"same size, newer time", [](const QString& path) { touch(path, 60); }, MessageAnswer::No, "", true, false},
        {"untouched", [](const QString&) {}, MessageAnswer::No, "", false, true},
    };
    ASSERT_TRUE(start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written before the open, because the question compares the file with its state at that
        // moment; the other program's change has to come after it.
        writeBytes(plan, OneLineDxf);
        CTarvexDoc* document = app->OpenDocumentFile(plan);
        ASSERT_NE(document, nullptr);
        c.otherProgram(plan);
        // Taken between the change and the save, to show that a refused save leaves each byte
        // alone.
        const QByteArray theirs = bytesOf(plan);
        messages.clear();
        answer = c.answer;
        const QString saveAsPath = *c.saveAsName ? QString::fromStdString(files.file(c.saveAsName)) : QString();
        SaveAsAnswer saveAs(saveAsPath);
        document->setModified(true);
        const bool saved = document->doFileSave();

        EXPECT_EQ(messages.size(), c.asked ? 1 : 0) << messages.join('|').toStdString();
        if (c.asked) {
            EXPECT_EQ(messages.value(0), "plan.dxf was changed by another program since it was opened. Replace it?");
        }
        // No leads on to Save As, but only where the question was put: the untouched row also
        // answers No and must not reach the dialog.
        EXPECT_EQ(saveAs.asked, c.answer == MessageAnswer::No && c.asked);
        EXPECT_EQ(isOurDxf(bytesOf(plan)), c.replaced);
        if (!c.replaced) {
            EXPECT_EQ(bytesOf(plan), theirs);
        }
        // Saved means written somewhere. With No and "copy.dxf" the plan is kept and the result is
        // still true; with No and a cancelled dialog it is false.
        EXPECT_EQ(saved, c.replaced || !saveAsPath.isEmpty());
        if (!saveAsPath.isEmpty()) {
            EXPECT_TRUE(isOurDxf(bytesOf(saveAsPath)));
            EXPECT_EQ(document->pathName(), saveAsPath);
        }
        // Once saved the file is the drawing's again: the next save asks nothing.
        if (saved) {
            messages.clear();
            document->setModified(true);
            EXPECT_TRUE(document->doFileSave());
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        }
        answer = MessageAnswer::No;
        // A refused save leaves the drawing modified; clearing the flag lets the window close
        // without another question.
        document->setModified(false);
        document->childFrame->close();
        ASSERT_EQ(windowCount(), 1);
        QFile::remove(saveAsPath);
    }
}

TEST_F(FileOnDisk, ADrawingOpenInAnotherInstanceIsToldAndOpensOnlyWhenWanted)
{
    ASSERT_TRUE(start());
    OtherInstance other;
    ASSERT_GT(other.pid(), 0);
    other.lock(plan);
    // The number in the question comes from the lock file, so it has to be the other process's.
    const QString question =
        QStringLiteral("plan.dxf is open in another Tarvex window (pid %1). Open it anyway?").arg(other.pid());

    answer = MessageAnswer::No;
    EXPECT_EQ(app->OpenDocumentFile(plan), nullptr);
    EXPECT_EQ(messages, QStringList{question});
    EXPECT_EQ(windowCount(), 1);

    messages.clear();
    answer = MessageAnswer::Yes;
    CTarvexDoc* document = app->OpenDocumentFile(plan);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(messages, QStringList{question});
    // The lock stays the other instance's.
    EXPECT_FALSE(document->fileGuard().locked());
    // Opening anyway must not write this program's number over that of the instance holding the
    // lock.
    EXPECT_EQ(bytesOf(DrawingFileGuard::lockPathFor(plan)).trimmed().toLongLong(), other.pid());
}

TEST_F(FileOnDisk, AnOpenDrawingIsLockedUntilClosedAndAStaleLockIsTakenOver)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> leftBefore;
    };
    const Case cases[] = {
        {"no lock", [](const QString&) {}},
        {"lock of a process gone",
         [](const QString& drawing) {
             OtherInstance gone;
             const qint64 pid = gone.pid();
             // Ended and waited for before its number is written, so the lock names a process that
             // no longer exists.
             gone.end();
             writeBytes(DrawingFileGuard::lockPathFor(drawing), QByteArray::number(pid) + '\n');
         }},
        {"lock that is no number", [](const QString& drawing) { writeBytes(DrawingFileGuard::lockPathFor(drawing), "?"); }},
        // Ended, not yet waited for: the process still answers kill(pid, 0).
        {"lock of a process that ended", [](const QString& drawing) {
             const pid_t ended = ::fork();
             if (ended == 0)
                 ::_exit(0);
             // WNOWAIT waits for the end but leaves the process unreaped, so its number is still
             // in use when the drawing is opened.
             siginfo_t info{};
             ::waitid(P_PID, static_cast<id_t>(ended), &info, WEXITED | WNOWAIT);
             writeBytes(DrawingFileGuard::lockPathFor(drawing), QByteArray::number(qint64(ended)) + '\n');
         }},
        // This program's process under that number, holding no lock: the
        // number was taken again since.
        {"lock naming a running instance that holds none", [](const QString& drawing) {
             // Static so that it is still running when the drawing is opened, after this function
             // has returned. It is never told to lock anything.
             static OtherInstance unrelated;
             writeBytes(DrawingFileGuard::lockPathFor(drawing), QByteArray::number(qint64(unrelated.pid())) + '\n');
         }},
    };
    ASSERT_TRUE(start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.leftBefore(plan);
        messages.clear();
        CTarvexDoc* document = app->OpenDocumentFile(plan);
        ASSERT_NE(document, nullptr);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        const QString lock = DrawingFileGuard::lockPathFor(plan);
        EXPECT_TRUE(document->fileGuard().locked());
        EXPECT_EQ(bytesOf(lock).trimmed().toLongLong(), qint64(::getpid()));
        document->childFrame->close();
        ASSERT_EQ(windowCount(), 1);
        // Closing removes the file as well as the lock, so the next row finds only what it leaves
        // there itself.
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}

// Another process between taking the lock and writing its number into it:
// the lock is held, so it is that process's, not a stale one.
TEST_F(FileOnDisk, ALockHeldBeforeItsNumberIsWrittenIsNotTakenOver)
{
    ASSERT_TRUE(start());
    // Made before the fork, so the child has the path ready and needs only system calls.
    const QByteArray lock = QFile::encodeName(DrawingFileGuard::lockPathFor(plan));
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        // O_EXCL makes sure that the child creates the file itself, and it stays empty: no number
        // is ever written.
        const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0)
            (void)!::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char taken = 0;
    // Waits until the child holds the lock; otherwise the guard could get there first.
    ASSERT_EQ(::read(ready[0], &taken, 1), 1);
    DrawingFileGuard guard;
    // The file has no readable number, like the "?" row above that is taken over. The difference
    // is that here a process holds the lock.
    guard.guard(plan);
    EXPECT_FALSE(guard.locked());
    EXPECT_TRUE(QFileInfo::exists(QFile::decodeName(lock)));
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // The killed holder leaves its file behind, and the guard, which never had the lock, does not
    // remove it.
    QFile::remove(QFile::decodeName(lock));
}

// Save As takes the lock along: the old name is free, the new one locked.
TEST_F(FileOnDisk, SaveAsMovesTheLock)
{
    ASSERT_TRUE(start());
    CTarvexDoc* document = app->OpenDocumentFile(plan);
    ASSERT_NE(document, nullptr);
    const QString copy = QString::fromStdString(files.file("copy.dxf"));
    SaveAsAnswer saveAs(copy);
    // Goes straight to the chooser, which answers with the copy's name whatever is proposed.
    ASSERT_TRUE(document->doFileSaveAs());
    EXPECT_FALSE(QFileInfo::exists(DrawingFileGuard::lockPathFor(plan)));
    EXPECT_EQ(bytesOf(DrawingFileGuard::lockPathFor(copy)).trimmed().toLongLong(), qint64(::getpid()));
}

} // namespace
