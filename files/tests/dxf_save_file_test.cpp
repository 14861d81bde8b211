#include "dxf_save_file.h"

#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> folderEntries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Whether the body stays spooled, moves behind room of the header's length,
// or behind room of another length, the file is the header, then the body,
// and nothing else is left in the folder.
TEST(DxfSaveFile, HeaderThenBodyWhereverTheBodyWent)
{
    const std::string head = "0\r\nSECTION\r\n2\r\nHEADER\r\n0\r\nENDSEC\r\n";
    const struct {
        const char* name;
        bool place;
        std::size_t room;
    } cases[] = {
        {"spooled", false, 0},
        {"in place", true, head.size()},
        {"room too small", true, head.size() - 5},
        {"room too large", true, head.size() + 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir folder;
        const fs::path target = fs::path(folder.path()) / "drawing.dxf";
        std::ofstream(target, std::ios::binary) << "previous";
        DxfSaveFile file(target);
        std::wstring error;
        ASSERT_TRUE(file.open(error));
        std::string body;
        for (int i = 0; i < 40000; ++i) { // well beyond one write
            ASSERT_TRUE(dxfWriteInt(&file.body(), 90, i));
            body += "90\r\n" + std::to_string(i) + "\r\n";
            if (i == 100 && c.place) {
                EXPECT_TRUE(file.placeBody(c.room));
            }
        }
        if (c.place) {
            EXPECT_FALSE(file.placeBody(c.room)) << "the body moves once";
        }
        ASSERT_TRUE(file.commit(head, error));
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(readFile(target), head + body);
        EXPECT_EQ(folderEntries(folder.path()), std::set<std::string>{"drawing.dxf"});
    }
}

} // namespace

namespace {

// A process id no process has now.
pid_t deadProcess()
{
    for (pid_t pid = 4000000; pid > 1000; pid -= 997)
        if (::kill(pid, 0) != 0 && errno == ESRCH)
            return pid;
    return 0;
}

} // namespace

// A save killed before its rename leaves its new file; the next save into
// the folder removes it, and only it: other programs' hidden files, whatever
// numbers they carry, and another machine's save in progress in a shared
// folder stay.
TEST(DxfSaveFile, TheNextSaveRemovesWhatAnInterruptedSaveLeft)
{
    const pid_t dead = deadProcess();
    ASSERT_GT(dead, 0);
    const std::string deadId = std::to_string(dead);
    const std::string ours = saveFileMarks(dead, 0);
    const std::string otherMachine = ".tarvex-save.elsewhere-machine." + deadId + "-0";
    const struct {
        std::string name;
        bool removed;
    } cases[] = {
        {".big.dxf" + ours, true},
        {".other.bak" + saveFileMarks(dead, 12), true},
        {".big.dxf" + saveFileMarks(::getpid(), 3), false}, // a save of this process
        {".big.dxf" + saveFileMarks(1, 0), false},          // a process that runs
        {"big.dxf" + ours, false},                          // not hidden: not a save's
        {".big.dxf" + ours + "x", false},
        {".big.dxf" + ours.substr(0, ours.rfind('-')), false},
        {".big.dxf" + otherMachine, false},
        // Another program's hidden files, with numbers of no running process.
        {".notes.txt.tmp" + deadId + "-1", false},
        {".big.dxf.tmp" + deadId + "-0", false},
    };
    ScopedTempDir folder;
    const fs::path dir = folder.path();
    for (const auto& c : cases)
        std::ofstream(dir / c.name) << "partial";
    DxfSaveFile file(dir / "drawing.dxf");
    std::wstring error;
    ASSERT_TRUE(file.open(error));
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
}

// A read-only file is not replaced, though the folder could take a new one
// and the user may be one whom the system lets write anyway.
TEST(DxfSaveFile, AReadOnlyFileIsRefusedWithTheReason)
{
    ScopedTempDir folder;
    const fs::path target = fs::path(folder.path()) / "plan.dxf";
    std::ofstream(target, std::ios::binary) << "previous";
    fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    DxfSaveFile file(target);
    std::wstring error;
    EXPECT_FALSE(file.open(error));
    EXPECT_NE(error.find(L"read-only"), std::wstring::npos);
    EXPECT_EQ(readFile(target), "previous");
    EXPECT_EQ(folderEntries(folder.path()), std::set<std::string>{"plan.dxf"});
}

namespace {

// A name of exactly `bytes` bytes of the script's character, ".dxf" last;
// the characters before the dot fill what is left.
std::string nameOfBytes(const std::string& character, std::size_t bytes)
{
    std::string name;
    while (name.size() + character.size() + 4 <= bytes)
        name += character;
    name.append(bytes - 4 - name.size(), 'x');
    return name + ".dxf";
}

} // namespace

// Every name the file system takes can be saved to, the longest included:
// the new file's name is cut to fit, at a whole character.
TEST(DxfSaveFile, NamesUpToTheLimitSave)
{
    const std::string head = "0\r\nSECTION\r\n";
    for (const char* character : {"a", "ж", "图", "😀"}) {
        for (std::size_t bytes : {5, 200, 240, 250, 255}) {
            SCOPED_TRACE(std::string(character) + " " + std::to_string(bytes));
            ScopedTempDir folder;
            const fs::path target = fs::path(folder.path()) / nameOfBytes(character, bytes);
            ASSERT_EQ(target.filename().string().size(), bytes);
            for (bool place : {false, true}) {
                DxfSaveFile file(target);
                std::wstring error;
                ASSERT_TRUE(file.open(error)) << fs::path(error).string();
                ASSERT_TRUE(dxfWriteInt(&file.body(), 90, 7));
                if (place) {
                    EXPECT_TRUE(file.placeBody(head.size() + 3)); // other room: a second new file
                }
                ASSERT_TRUE(file.commit(head, error)) << fs::path(error).string();
                EXPECT_EQ(readFile(target), head + "90\r\n7\r\n");
            }
            EXPECT_EQ(folderEntries(folder.path()), std::set<std::string>{target.filename().string()});
        }
    }
}

TEST(DxfSaveFile, NamesAreCutAtWholeCharacters)
{
    const struct {
        std::string name;
        std::size_t tail;
        std::string kept;
    } cases[] = {
        {"plan.dxf", 4, "plan.dxf"},
        {std::string(300, 'a'), 5, std::string(250, 'a')},
        {std::string(126, 'b') + "жжж", 0, std::string(126, 'b') + "жжж"},
        {std::string(254, 'b') + "ж", 0, std::string(254, 'b')}, // its second byte would pass the limit
        {std::string(253, 'b') + "ж", 0, std::string(253, 'b') + "ж"},
        {std::string(250, 'c') + "😀", 2, std::string(250, 'c')},
        {"name", 300, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fileNameWithin(c.name, std::string(c.tail, 't')), c.kept) << c.name.size() << " " << c.tail;
}
