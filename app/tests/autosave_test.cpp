#include "app_settings.h"
#include "autosave.h"
#include "settings_store.h"
#include "temp_environment.h"

#include <QCoreApplication>
#include <QDateTime>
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

// Where older versions put the autosave: plan.dxf and plan.dwg shared one.
TEST(Autosave, OlderVersionsAutosavedInPlaceOfTheExtension)
{
    struct Case {
        const char* path;
        const char* older; // empty: none
    };
    const Case cases[] = {
        {"/d/plan.dxf", "/d/plan.bak"},   {"/d/plan.DWG", "/d/plan.bak"},    {"/d/PLAN.Dxf", "/d/PLAN.bak"},
        {"/d/plan.dwg.dxf", "/d/plan.dwg.bak"}, {"/d/a.dxf/plan.dwg", "/d/a.dxf/plan.bak"},
        {"/d/plan.bak", ""},              {"/d/plan", ""},                   {"/d/plans.dxf/Site", ""},
        {"/d/plan.dxf.txt", ""},          {"/d/plan.", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(olderAutosavePathFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.older)) << c.path;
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

using OpenAutosaveList = UntitledAutosave;

void writeAt(const QString& path, const QDateTime& modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0\nEOF\n");
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

// Every listed autosave comes back with its own drawing, unless the drawing
// was saved after it or it is gone; twins of one name in two folders stay
// apart; one drawing comes back once. The list is empty afterwards.
TEST_F(OpenAutosaveList, EveryListedDrawingIsTakenOnceWithItsOwnFile)
{
    ScopedTempDir folder;
    const QDateTime saved(QDate(2026, 3, 4), QTime(10, 0));
    const auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
    ASSERT_TRUE(QDir().mkpath(path("a")));
    ASSERT_TRUE(QDir().mkpath(path("b")));
    struct Case {
        const char* drawing;  // null: a drawing never saved
        const char* autosave;
        int drawingMinutes;   // when the drawing was saved; -1: no such file
        int autosaveMinutes;  // when it was autosaved; -1: no such file
        bool taken;
    };
    const Case cases[] = {
        {"a/plan.dxf", "a/plan.dxf.bak", 0, 10, true},
        {"b/plan.dxf", "b/plan.dxf.bak", 0, 10, true},
        {"site.dwg", "site.dwg.bak", 0, 10, true},
        {"saved later.dxf", "saved later.dxf.bak", 20, 10, false},
        {"same minute.dxf", "same minute.dxf.bak", 10, 10, false},
        {"deleted.dxf", "deleted.dxf.bak", -1, 10, true},
        {"gone.dxf", "gone.dxf.bak", 0, -1, false},
        {nullptr, "Drawing7.bak", -1, 10, true},
    };
    for (const Case& c : cases) {
        if (c.drawingMinutes >= 0) {
            ASSERT_NO_FATAL_FAILURE(writeAt(path(c.drawing), saved.addSecs(60 * c.drawingMinutes)));
        }
        if (c.autosaveMinutes >= 0) {
            ASSERT_NO_FATAL_FAILURE(writeAt(path(c.autosave), saved.addSecs(60 * c.autosaveMinutes)));
        }
        listOpenAutosave({path(c.autosave), c.drawing ? path(c.drawing) : QString()}, QString());
    }
    // An older version's recoverFile naming another autosave of a listed
    // drawing: that drawing still comes back once.
    ASSERT_NO_FATAL_FAILURE(writeAt(path("a/plan.bak"), saved.addSecs(60 * 30)));
    writeRegistryString(L"recoverFile", path("a/plan.bak").toStdWString());
    writeRecoverDocument(path("a/plan.dxf"));

    QStringList expected;
    for (const Case& c : cases) {
        if (c.taken)
            expected.append(path(c.autosave) + " for " + (c.drawing ? path(c.drawing) : QString()));
    }
    QStringList taken;
    for (const DrawingAutosave& left : takeAutosavesToRecover())
        taken.append(left.autosave + " for " + left.drawing);
    EXPECT_EQ(taken.join('\n').toStdString(), expected.join('\n').toStdString());
    // Start-up clears recoverFile as it recovers.
    writeRegistryString(L"recoverFile", L"");
    EXPECT_TRUE(takeAutosavesToRecover().isEmpty());
}

// Two instances share the list: each takes off only its own, by closing a
// drawing or by a clean exit; a drawing saved under a new name replaces
// its entry.
TEST_F(OpenAutosaveList, ACleanExitTakesOffOnlyItsOwnAutosaves)
{
    ScopedTempDir folder;
    const auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
    const QDateTime old(QDate(2026, 3, 4), QTime(10, 0));
    for (const char* name : {"mine.dxf", "renamed.dxf", "closed.dxf", "theirs.dxf"})
        ASSERT_NO_FATAL_FAILURE(writeAt(path(name), old));
    for (const char* name : {"mine.dxf.bak", "renamed.dxf.bak", "closed.dxf.bak", "theirs.dxf.bak", "first.dxf.bak"})
        ASSERT_NO_FATAL_FAILURE(writeAt(path(name), old.addSecs(600)));
    // The other instance's entry, as its write left it.
    settings::writeString("recoverList", QStringLiteral("[{\"autosave\":\"%1\",\"drawing\":\"%2\"}]")
                                             .arg(path("theirs.dxf.bak"), path("theirs.dxf"))
                                             .toStdString());
    listOpenAutosave({path("mine.dxf.bak"), path("mine.dxf")}, QString());
    listOpenAutosave({path("first.dxf.bak"), path("first.dxf")}, QString());
    listOpenAutosave({path("renamed.dxf.bak"), path("renamed.dxf")}, path("first.dxf.bak"));
    listOpenAutosave({path("closed.dxf.bak"), path("closed.dxf")}, QString());
    unlistOpenAutosave(path("closed.dxf.bak"));

    // A crash now: every open drawing of both instances comes back.
    const auto takenNow = [] {
        QStringList taken;
        for (const DrawingAutosave& left : takeAutosavesToRecover())
            taken.append(QFileInfo(left.drawing).fileName());
        return taken;
    };
    const QString stored = QString::fromStdString(settings::readString("recoverList").value_or(""));
    EXPECT_EQ(takenNow(), (QStringList{"theirs.dxf", "mine.dxf", "renamed.dxf"}));

    // This instance ends cleanly: only the other's is left.
    settings::writeString("recoverList", stored.toStdString());
    unlistOwnAutosaves();
    EXPECT_EQ(takenNow(), QStringList{"theirs.dxf"});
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
