// What a DWG file holds beyond its entities that a save does not carry
// (groups, named views and UCSs, draw order) is named after the open, as a
// DXF file's objects a save drops are.

#include "dwg_test_support.h"
#include "tests/opened_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(DwgObjectsNamed, GroupsViewsAndDrawOrderOfADwgAreNamedAfterTheOpen)
{
    struct Case {
        const char* file;
        std::vector<std::string> named; // entries of the "not kept on save" list
    };
    const Case cases[] = {
        {"csharp-dwg-lib/sample_AC1015.dwg", {"2 GROUP", "1 VIEW", "3 SORTENTSTABLE"}},
        {"csharp-dwg-lib/sample_AC1018.dwg", {"2 GROUP", "1 VIEW", "3 SORTENTSTABLE"}},
        {"libredwg/sample_2000.dwg", {}},
    };
    for (const Case& c : cases) {
        if (!std::filesystem::exists(testdata(c.file)))
            GTEST_SKIP() << "no test data for " << c.file;
        SCOPED_TRACE(c.file);
        SavedLineTypes keep;
        const OpenedDrawing opened(testdata(c.file));
        ASSERT_TRUE(opened.opened);
        const std::string named = narrow(opened.named.substr(opened.named.find(L';')));
        for (const std::string& entry : c.named)
            EXPECT_NE(named.find(entry), std::string::npos) << named;
        if (c.named.empty()) {
            for (const char* kind : {"GROUP", "VIEW", "UCS", "SORTENTSTABLE"})
                EXPECT_EQ(named.find(kind), std::string::npos) << named;
        }
    }
}

} // namespace
