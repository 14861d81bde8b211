// A dimension text is read as the DWG file's bytes give it: the two
// entities drawings hold the text " " (the measurement suppressed), which
// their DXF twins write empty (the measurement shown).

#include "dwg_decode.h"
#include "dwg_test_support.h"

#include <gtest/gtest.h>

namespace {

TEST(DwgDimensionTextBytes, ABlankTextIsReadAsTheFileHoldsIt)
{
    for (const char* file : {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-3d.dwg"}) {
        const std::filesystem::path path = testdata(file);
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no test data at " << path;
        SCOPED_TRACE(file);
        DwgDrawing dwg;
        ASSERT_EQ(ReadDwgFile(path, dwg), 0);
        const DwgObject* object = dwg.find(0x45);
        ASSERT_NE(object, nullptr);
        const DwgDimension* dimension = object->as<DwgDimension>();
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(dimension->userText, L" ");
    }
}

} // namespace
