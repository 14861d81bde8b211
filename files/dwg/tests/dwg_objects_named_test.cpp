// What a DWG file holds beyond its entities is carried for the save
// (groups, named views and UCSs, draw order, extended data); what does not
// decode of it is named after the open, as a DXF file's objects a save
// drops are.

#include "dwg/dwg_file.h"
#include "dwg_test_support.h"
#include "tests/carried_objects_lines.h"
#include "tests/opened_drawing.h"

#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(DwgObjectsNamed, GroupsViewsAndDrawOrderThatDecodeAreNotNamed)
{
    for (const char* file : {"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015.dwg",
                             "csharp-dwg-lib/sample_AC1018.dwg", "libredwg/example_2000.dwg"}) {
        if (!std::filesystem::exists(testdata(file)))
            GTEST_SKIP() << "no test data for " << file;
        SCOPED_TRACE(file);
        SavedLineTypes keep;
        const OpenedDrawing opened(testdata(file));
        ASSERT_TRUE(opened.opened);
        const std::string named = narrow(opened.named.substr(opened.named.find(L';')));
        for (const char* kind : {"GROUP", "VIEW", "UCS", "SORTENTSTABLE"})
            EXPECT_FALSE(listNamesKind(named, kind)) << kind << ": " << named;
        EXPECT_EQ(named.find("extended data (damaged)"), std::string::npos) << named;
        EXPECT_FALSE(opened.drawing.carried.fileObjects.empty());
    }
}

// The file's first object of a kind, its data overwritten so that it fails
// its check: the open names it and the other objects of the kind stay.
TEST(DwgObjectsNamed, AnObjectThatDoesNotDecodeIsNamed)
{
    const std::filesystem::path source = testdata("csharp-dwg-lib/sample_AC1015.dwg");
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "no test data";
    const std::vector<uint8_t> whole = fileBytes(source);
    DwgFile file;
    ASSERT_TRUE(file.open(whole));
    struct Case {
        int type;
        const char* named;
        std::size_t groupsLeft, viewsLeft;
    };
    const Case cases[] = {{DwgTypeGroup, "1 GROUP", 1, 1}, {DwgTypeView, "1 VIEW", 2, 0}};
    ScopedTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.named);
        const DwgObjectEntry* entry = nullptr;
        for (const DwgObjectEntry& candidate : file.objects())
            if (candidate.resolvedType == c.type && !entry)
                entry = &candidate;
        ASSERT_NE(entry, nullptr);
        std::vector<uint8_t> damaged = whole;
        for (std::size_t i = entry->offset + 2; i < entry->offset + entry->size; ++i)
            damaged[i] = static_cast<uint8_t>(i * 131 + 7);
        const std::filesystem::path path = dir.file("damaged.dwg");
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(damaged.data()),
                                                    static_cast<std::streamsize>(damaged.size()));
        SavedLineTypes keep;
        const OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened);
        const std::string named = narrow(opened.named.substr(opened.named.find(L';')));
        EXPECT_NE(named.find(c.named), std::string::npos) << named;
        const CarriedFileObjects& kept = opened.drawing.carried.fileObjects;
        std::size_t groups = 0;
        for (const CarriedObject& object : kept.objects)
            groups += object.pairs.front().value == L"GROUP" ? 1 : 0;
        EXPECT_EQ(groups, c.groupsLeft);
        EXPECT_EQ(kept.views.size(), c.viewsLeft);
    }
}

} // namespace
