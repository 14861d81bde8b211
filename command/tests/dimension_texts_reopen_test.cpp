// Dimensions drawn with the program's own "Standard" style, saved and opened
// again, show the texts they showed: whole numbers as such, the others with
// two decimals. Other programs read the style's decimals as two.
#include "../../files/tests/ezdxf_runner.h"

#include "command_session.h"
#include "dimension.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "linetype_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> dimensionTexts(const DrawingData& drawing)
{
    std::vector<std::wstring> texts;
    for (const EntityPtr& entity : drawing.model.entities)
        if (const auto* dimension = dynamic_cast<const mmDimension*>(entity.get()))
            texts.push_back(dimension->dimText.text);
    return texts;
}

const char* const StyleScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
style = doc.dimstyles.get("Standard")
print("dimdec", style.dxf.dimdec, "dimzin", style.dxf.dimzin)
print("audit errors", len(doc.audit().errors))
)PY";

} // namespace

TEST(DimensionTextsReopen, ADrawingMadeByTheProgramReopensWithTheTextsItShowed)
{
    // Second origins at lengths on each side of the rule: whole, near whole,
    // a trailing zero among two decimals, a half that rounds, below one.
    const struct {
        const wchar_t* second;
        const wchar_t* shown;
    } rows[] = {
        {L"10,0", L"10"},    {L"100.004,0", L"100"}, {L"38.3,0", L"38.30"},
        {L"7.126,0", L"7.13"}, {L"0.5,0", L"0.50"},   {L"12.98,0", L"12.98"},
    };
    CommandSession s;
    std::vector<std::wstring> shown;
    for (const auto& row : rows) {
        for (const wchar_t* line : {L"DIMLINEAR", L"0,0", row.second, L"5,-8"})
            s.type(line);
        ASSERT_EQ(s.view.commandId, 0) << testing::PrintToString(s.historyTail(300));
        shown.push_back(row.shown);
    }
    ASSERT_EQ(dimensionTexts(s.drawing), shown);

    ScopedTempDir dir;
    const std::filesystem::path saved = dir.file("made.dxf");
    buildDimensionBlocks(s.drawing, s.view.glyphTable);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, nullptr, error)) << testing::PrintToString(error);

    const std::vector<LineType> lineTypes = masterLineTypes();
    DrawingData reopened;
    LayoutSpace& layout = reopened.addLayout();
    ASSERT_TRUE(readDxfDrawing(saved, reopened, defaultDxfHost(), &layout).opened());
    masterLineTypes() = lineTypes;
    EXPECT_EQ(dimensionTexts(reopened), shown);

    // Saved again, it reopens the same once more.
    const std::filesystem::path again = dir.file("again.dxf");
    buildDimensionBlocks(reopened, s.view.glyphTable);
    ASSERT_TRUE(writeDxfDrawing(again, reopened, nullptr, error)) << testing::PrintToString(error);
    DrawingData third;
    LayoutSpace& thirdLayout = third.addLayout();
    ASSERT_TRUE(readDxfDrawing(again, third, defaultDxfHost(), &thirdLayout).opened());
    masterLineTypes() = lineTypes;
    EXPECT_EQ(dimensionTexts(third), shown);

    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    int exitCode = -1;
    const std::vector<std::string> lines = runEzdxfScript(dir.path(), StyleScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"dimdec 2 dimzin 8", "audit errors 0"}));
}
