// A dimension text with stacks or line breaks is saved in its block as an
// MTEXT, which other programs read the codes of, where a TEXT would show
// them as written; a plain dimension text stays a TEXT.
#include "dimension.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Per model-space dimension and text of its block: the block name, the
// record type, the insertion point and the string.
const char* const BlockTextScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("DIMENSION"):
    block = e.get_geometry_block()
    for x in block:
        if x.dxftype() in ("TEXT", "MTEXT"):
            p = x.dxf.insert
            print(block.name, x.dxftype(), repr(p.x), repr(p.y), x.text if x.dxftype() == "MTEXT" else x.dxf.text)
)PY";

struct BlockText {
    std::string type;
    double x = 0.0;
    double y = 0.0;
    std::string text;
};

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

TEST(DxfDimensionMText, CodedTextIsSavedAsMTextWhereTheTextStood)
{
    const std::filesystem::path example = std::filesystem::path(TARVEX_TESTDATA_DIR) / "qcad" / "example01.dxf";
    if (!std::filesystem::exists(example))
        GTEST_SKIP() << "no test data at " << example;
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes lineTypes;
    OpenedDrawing opened(example);
    ASSERT_TRUE(opened.opened);
    // Drawn anew, as after an edit, not as their file drew them.
    for (const EntityPtr& entity : opened.drawing.model.entities)
        if (auto* dimension = dynamic_cast<mmDimension*>(entity.get()))
            dimension->fileBlock.reset();
    ScopedTempDir folder;
    const std::filesystem::path saved = folder.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    int exitCode = 0;
    const auto lines = runEzdxfScript(folder.path(), BlockTextScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0);
    std::map<std::string, std::vector<BlockText>> byBlock;
    for (const std::string& line : lines) {
        std::istringstream in(line);
        std::string name;
        BlockText text;
        in >> name >> text.type >> text.x >> text.y;
        std::getline(in >> std::ws, text.text);
        byBlock[name].push_back(text);
    }

    int coded = 0;
    int plain = 0;
    for (const EntityPtr& entity : opened.drawing.model.entities) {
        const auto* dimension = dynamic_cast<const mmDimension*>(entity.get());
        if (!dimension || dimension->erased)
            continue;
        const std::vector<BlockText>& texts = byBlock[narrow(dimension->blockName)];
        ASSERT_EQ(texts.size(), 1u) << narrow(dimension->blockName);
        const BlockText& text = texts[0];
        const std::wstring& shown = dimension->dimText.text;
        if (shown.find(L"\\S0^ -0.05;") != std::wstring::npos) {
            ++coded;
            EXPECT_EQ(text.type, "MTEXT");
            EXPECT_NE(text.text.find("\\S0^ -0.05;"), std::string::npos) << text.text;
            const mmPoint& at = dimension->dimText.vertices[0];
            EXPECT_NEAR(text.x, at.x, 1e-6);
            EXPECT_NEAR(text.y, at.y, 1e-6);
        } else if (shown.find(L'\\') == std::wstring::npos) {
            ++plain;
            EXPECT_EQ(text.type, "TEXT") << text.text;
        }
    }
    EXPECT_EQ(coded, 1);
    EXPECT_GT(plain, 0);
}

} // namespace
