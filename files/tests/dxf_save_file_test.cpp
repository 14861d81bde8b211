#include "dxf_save_file.h"

#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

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
            if (i == 100 && c.place)
                EXPECT_TRUE(file.placeBody(c.room));
        }
        if (c.place)
            EXPECT_FALSE(file.placeBody(c.room)) << "the body moves once";
        ASSERT_TRUE(file.commit(head, error));
        EXPECT_TRUE(error.empty());
        EXPECT_EQ(readFile(target), head + body);
        EXPECT_EQ(folderEntries(folder.path()), std::set<std::string>{"drawing.dxf"});
    }
}

} // namespace
