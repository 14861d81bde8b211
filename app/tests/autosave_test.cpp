#include "autosave.h"
#include "temp_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <sys/stat.h>

namespace {

TEST(Autosave, SavedDrawingsAutosaveBesideThemselvesUnderTheirWholeName)
{
    struct Case {
        const char* path;
        const char* autosave;
    };
    const Case cases[] = {
        {"/d/Site.DXF", "/d/Site.DXF.bak"},
        // Twins of one stem autosave apart.
        {"/d/Site.dwg", "/d/Site.dwg.bak"},
        {"/d/Site.dxf", "/d/Site.dxf.bak"},
        {"/d/Site.bak", "/d/Site.bak.bak"},
        {"/d/plans.dxf/Site", "/d/plans.dxf/Site.bak"},
        {"/d/Site.txt", "/d/Site.txt.bak"},
        {"Site.dxf", "Site.dxf.bak"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(autosavePathFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.autosave)) << c.path;
}

// Names at the file system's limit of 255 bytes, in several scripts: the
// autosave's name fits the limit too, and twins that differ only at the end
// still autosave apart.
TEST(Autosave, LongNamesAutosaveWithinTheLimitAndApart)
{
    for (const char* character : {"a", "ж", "图"}) {
        for (int bytes : {200, 251, 252, 255}) {
            SCOPED_TRACE(std::string(character) + " " + std::to_string(bytes));
            QByteArray stem;
            while (stem.size() + int(std::strlen(character)) + 4 <= bytes)
                stem += character;
            stem.append(bytes - 4 - stem.size(), 'x');
            const QString dxf = "/d/" + QString::fromUtf8(stem + ".dxf");
            const QString dwg = "/d/" + QString::fromUtf8(stem + ".dwg");
            const QString autosave = autosavePathFor(dxf);
            const QByteArray name = QFile::encodeName(QFileInfo(autosave).fileName());
            EXPECT_LE(name.size(), 255);
            EXPECT_TRUE(name.endsWith(".bak"));
            EXPECT_TRUE(QString::fromUtf8(name).isValidUtf16());
            EXPECT_EQ(QFileInfo(autosave).path(), "/d");
            EXPECT_NE(autosave, autosavePathFor(dwg));
            EXPECT_EQ(autosave, autosavePathFor(dxf));
        }
    }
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
