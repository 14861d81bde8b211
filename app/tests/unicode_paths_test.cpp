/*
 * Runs the autosave, lock and change checks against real files whose folders and names are not
 * Latin. Each name goes through the same sequence: write a drawing dated in the past, write a
 * newer backup, then guard the drawing in an inner scope and rewrite it. Modification times are
 * set explicitly, so no step has to wait for the clock.
 */
#include "app_fixture.h"
#include "autosave.h"
#include "drawing_file_guard.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// A failed ASSERT only returns from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
// stop the test too.
void writeAt(const QString& path, const QByteArray& bytes, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Flushed before the time is set, because buffered bytes written later would move the
    // modification time again.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// A drawing in folders and names of Cyrillic, Chinese and Greek letters:
// its autosave is found beside it, its lock is taken and given back, and a
// change another program makes to it is seen.
TEST(UnicodePaths, AutosaveLockAndChangeGuardWorkInAnyScript)
{
    AppFixture run;
    const char* const names[] = {"Чертежи/план этажа.dxf", "图纸/平面图.dxf", "σχέδια/κάτοψη.DXF"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const QString drawing = QString::fromStdString(run.files.path()) + '/' + QString::fromUtf8(name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(drawing).absolutePath()));
        const QDateTime saved = QDateTime::currentDateTime().addSecs(-600);
        ASSERT_NO_FATAL_FAILURE(writeAt(drawing, "0\nEOF\n", saved));

        const QString backup = autosavePathFor(drawing);
        EXPECT_EQ(QFileInfo(backup).fileName(), QFileInfo(drawing).fileName() + ".bak");
        EXPECT_TRUE(newerAutosaveOf(drawing).isEmpty());
        ASSERT_NO_FATAL_FAILURE(writeAt(backup, "0\nEOF\n", saved.addSecs(60)));
        EXPECT_EQ(newerAutosaveOf(drawing), backup);

        QString lock;
        {
            DrawingFileGuard guard;
            guard.guard(drawing);
            EXPECT_TRUE(guard.locked());
            lock = DrawingFileGuard::lockPathFor(drawing);
            EXPECT_TRUE(QFileInfo(lock).isFile());
            EXPECT_FALSE(guard.changedOnDisk());
            // The modification time stays the same, so only the content and its size (6 bytes,
            // then 28) show the change.
            ASSERT_NO_FATAL_FAILURE(writeAt(drawing, "999\nchanged elsewhere\n0\nEOF\n", saved));
            EXPECT_TRUE(guard.changedOnDisk());
        }
        EXPECT_FALSE(QFileInfo::exists(lock));
    }
}

} // namespace
