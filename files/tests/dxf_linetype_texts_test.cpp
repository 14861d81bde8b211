// The texts of a complex linetype another program wrote: read with what
// draws them (the fixed height of their style included), not named as left
// undrawn, and saved as they were read.

#include "ezdxf_runner.h"
#include "linetype_table.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Follows the text inside a complex linetype from a file made by ezdxf, through opening, to a
// save. One Python script makes the drawing, then the elements in the shared linetype list are
// checked field by field, and a second script prints the patterns of the original and of the save,
// which must give the same lines. Without ezdxf the test is skipped.
const char* const MakeGasLines = R"(import sys, ezdxf
doc = ezdxf.new('R2000')
doc.styles.new('TALL', dxfattribs={'font': 'txt', 'height': 2.5})
doc.linetypes.add('GAS', pattern='A,.5,-.2,["GAS",TALL,S=.1,R=0.0,X=-0.1,Y=-.05],-.25',
                  description='Gas ----GAS----', length=0.95)
doc.linetypes.add('PLAINGAS', pattern='A,.5,-.2,["GAS",STANDARD,S=.1,R=30,X=-0.1,Y=-.05],-.25',
                  description='Gas', length=0.95)
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0), dxfattribs={'linetype': 'GAS'})
msp.add_line((0, 1), (10, 1), dxfattribs={'linetype': 'PLAINGAS'})
doc.saveas(sys.argv[1])
)";

// A style in the pattern is stored as a handle in group 340, and handles may differ between the
// original and the save. The script prints the style's name in its place, so the two outputs can
// be compared as text.
const char* const ShowGasLines = R"(import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in ('GAS', 'PLAINGAS'):
    tags = doc.linetypes.get(name).pattern_tags.tags
    print(name, [(t.code, doc.entitydb[t.value].dxf.name.upper() if t.code == 340 else t.value) for t in tags])
print('TALL', doc.styles.get('TALL').dxf.height)
)";

const LineType* lastNamed(const wchar_t* name)
{
    // Runs through the whole list so that the last entry of the name wins, as the shared list can
    // hold several. The name must match in case too; without a match the result is null.
    const LineType* found = nullptr;
    for (const LineType& type : masterLineTypes())
        if (type.name == name)
            found = &type;
    return found;
}

} // namespace

TEST(DxfLineTypeTexts, ReadWithTheirStylesHeightAndSavedAsRead)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes saved;
    startSessionLineTypes();
    ScopedTempDir dir;
    const std::string original = dir.file("gas.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeGasLines, original));

    OpenedDrawing opened(original);
    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(opened.notDrawn, L"");

    // Both linetypes carry the same text and differ in style and rotation: GAS takes the fixed
    // height 2.5 from TALL, while PLAINGAS expects 0 from STANDARD, which the script gives no
    // height.
    struct Expected {
        const wchar_t* name;
        std::int16_t flags;
        double rotation;
        double styleHeight;
    } expected[] = {{L"GAS", 2, 0.0, 2.5}, {L"PLAINGAS", 2, 30.0, 0.0}};
    for (const Expected& e : expected) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(e.name)));
        const LineType* type = lastNamed(e.name);
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->elements.size(), 1u);
        const LineTypeElement& text = type->elements.front();
        // Dashes count from 0: the text follows -.2, the second number of the pattern, so its
        // index is 1.
        EXPECT_EQ(text.dash, 1u);
        EXPECT_EQ(text.flags, e.flags);
        EXPECT_EQ(text.text, L"GAS");
        EXPECT_EQ(text.scale, 0.1);
        EXPECT_EQ(text.rotation, e.rotation);
        EXPECT_EQ(text.offsetX, -0.1);
        EXPECT_EQ(text.offsetY, -0.05);
        EXPECT_EQ(text.styleHeight, e.styleHeight);
    }

    int exitCode = -1;
    const std::vector<std::string> before = runEzdxfScript(dir.path(), ShowGasLines, original, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(before);
    // One line for each of the two linetypes and one for the height of TALL; more or fewer means
    // the script's output is not what the comparison below relies on.
    ASSERT_EQ(before.size(), 3u) << testing::PrintToString(before);
    const std::string saved1 = dir.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved1));
    EXPECT_EQ(runEzdxfScript(dir.path(), ShowGasLines, saved1, exitCode), before);
}
