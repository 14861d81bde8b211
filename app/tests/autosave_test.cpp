#include "autosave.h"
#include "temp_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

TEST(Autosave, SavedDrawingsAutosaveBesideThemselves)
{
    struct Case {
        const char* path;
        const char* autosave;
    };
    const Case cases[] = {
        {"/d/Site.DXF", "/d/Site.bak"},
        {"/d/Site.dwg", "/d/Site.bak"},
        {"/d/Site.bak", "/d/Site.bak"},
        {"/d/Site.BAK", "/d/Site.BAK"},
        // Only the file's own extension counts, never a folder's name.
        {"/d/plans.dxf/Site.dxf", "/d/plans.dxf/Site.bak"},
        {"/d/old.dwg.d/Site", "/d/old.dwg.d/Site.bak"},
        {"/d/Site.dwg.dxf", "/d/Site.dwg.bak"},
        // Another extension must not autosave over the drawing's own file.
        {"/d/Site.txt", "/d/Site.txt.bak"},
        {"/d/Site", "/d/Site.bak"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autosavePathFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.autosave)) << c.path;
}

class UntitledAutosave : public ::testing::Test {
protected:
    void SetUp() override
    {
        QCoreApplication::setOrganizationName("Tarvex");
        QCoreApplication::setApplicationName("Tarvex");
    }
    ScopedTempXdg xdg;
};

TEST_F(UntitledAutosave, EachDrawingTakesItsOwnPrivateFile)
{
    const QString first = reserveUntitledAutosaveFile();
    const QString second = reserveUntitledAutosaveFile();
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(first, second);

    const QString folder = QString::fromStdString(xdg.dataHome()) + "/Tarvex/Tarvex/autosave";
    for (const QString& path : {first, second}) {
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), folder);
        EXPECT_TRUE(info.fileName().startsWith("Drawing"));
        EXPECT_TRUE(info.fileName().endsWith(".bak"));
        EXPECT_TRUE(info.exists());
    }
    struct stat folderStat {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &folderStat), 0);
    EXPECT_EQ(folderStat.st_mode & 0777, 0700u);
}

TEST_F(UntitledAutosave, NeverTakesAFileAnEarlierRunLeft)
{
    const QString folder = autosaveFolder();
    ASSERT_FALSE(folder.isEmpty());
    QFile left(folder + "/Drawing1.bak");
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("earlier drawing");
    left.close();
    for (int i = 0; i < 3; ++i) {
        const QString path = reserveUntitledAutosaveFile();
        EXPECT_NE(path, left.fileName());
    }
    ASSERT_TRUE(left.open(QIODevice::ReadOnly));
    EXPECT_EQ(left.readAll(), QByteArray("earlier drawing"));
}

TEST_F(UntitledAutosave, OpenFolderIsMadePrivate)
{
    const QString base = QString::fromStdString(xdg.dataHome()) + "/Tarvex/Tarvex/autosave";
    ASSERT_TRUE(QDir().mkpath(base));
    ::chmod(QFile::encodeName(base).constData(), 0755);
    EXPECT_EQ(autosaveFolder(), base);
    struct stat folderStat {};
    ASSERT_EQ(::stat(QFile::encodeName(base).constData(), &folderStat), 0);
    EXPECT_EQ(folderStat.st_mode & 0777, 0700u);
}

} // namespace
