// A dimension of an opened file shows the numbers the file's own dimension
// block holds: a style that gives no decimals has the format's four, with
// its own zero suppression, not the program's two.
#include "dimension.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

// Per model-space dimension: its block's name and the text in that block.
const char* const BlockTextScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("DIMENSION"):
    block = e.get_geometry_block()
    for x in block or []:
        if x.dxftype() in ("TEXT", "MTEXT"):
            print(block.name + "\t" + (x.text if x.dxftype() == "MTEXT" else x.dxf.text))
)PY";

std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 0x80 ? std::string(1, static_cast<char>(c)) : "?";
    return out;
}

// The numbers a dimension text shows, in order: what its decimals decide.
// Symbols and height codes, which programs write in several ways, are left out.
std::vector<std::string> numbersOf(const std::string& text)
{
    static const std::regex codes(R"((\\U\+[0-9A-Fa-f]{4})|(\\[AH][^;]*;)|(%%[cdp]))");
    static const std::regex number(R"([0-9]+([.,][0-9]+)?)");
    const std::string plain = std::regex_replace(text, codes, " ");
    std::vector<std::string> numbers;
    for (auto it = std::sregex_iterator(plain.begin(), plain.end(), number); it != std::sregex_iterator(); ++it)
        numbers.push_back(it->str());
    return numbers;
}

TEST(DxfDimensionFileTexts, EachDimensionShowsTheNumbersOfItsBlockInTheFile)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // The drawings whose dimensions have blocks (qcad/flange.dxf's have none).
    const char* const files[] = {
        "qcad/example01.dxf",        "netdxf/sample.dxf", "libredwg/2000/TS1.dxf", "libredwg/example_2000.dxf",
        "csharp-dwg-lib/sample_AC1015_ascii.dxf",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << "no test data at " << path;
        ScopedTempDir folder;
        int exitCode = 0;
        const auto lines = runEzdxfScript(folder.path(), BlockTextScript, path, exitCode);
        ASSERT_EQ(exitCode, 0);
        std::map<std::string, std::string> blockText;
        for (const std::string& line : lines) {
            const std::size_t tab = line.find('\t');
            if (tab != std::string::npos)
                blockText[line.substr(0, tab)] = line.substr(tab + 1);
        }

        SavedLineTypes lineTypes;
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened);
        int compared = 0;
        for (const EntityPtr& entity : opened.drawing.model.entities) {
            const auto* dimension = dynamic_cast<const mmDimension*>(entity.get());
            if (!dimension || dimension->erased)
                continue;
            const std::string name = narrow(dimension->blockName);
            const auto inFile = blockText.find(name);
            if (inFile == blockText.end())
                continue;
            ++compared;
            EXPECT_EQ(numbersOf(narrow(dimension->dimText.text)), numbersOf(inFile->second))
                << name << ": " << narrow(dimension->dimText.text) << " / " << inFile->second;
        }
        EXPECT_GT(compared, 0);
    }
}

} // namespace
