// Dimensions whose records override variables of their style (the "ACAD"
// "DSTYLE" list of their extended data) draw with the style and the
// overrides, and a save writes the overrides back as ezdxf reads them: in a
// fixture ezdxf makes and in real drawings of other programs.

#include "dimension.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The script runs in three modes below: make writes the fixture, list prints the overrides of one
// drawing, and compare takes a text file that lists the saved drawings. It lies under
// TARVEX_TEST_DATA_DIR, while the real drawings come from TARVEX_TESTDATA_DIR, a different macro.
const std::string kScript = std::string(TARVEX_TEST_DATA_DIR) + "/dimension_overrides.py";

// Keeps a path with spaces together as one argument of the command string. Nothing is escaped, so
// the path must not hold a single quote itself.
std::string quoted(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Cuts each wide character to one char, so it suits ASCII text only; here it serves searches and
// failure messages.
std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

TEST(DxfDimensionOverrides, AnEzdxfFixtureDrawsWithItsOverridesAndSavesThemBack)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir folder;
    SavedLineTypes lineTypes;
    const fs::path fixture = folder.file("overrides.dxf");
    runPythonLines("'" + kScript + "' make " + quoted(fixture));

    OpenedDrawing opened(fixture);
    ASSERT_TRUE(opened.opened);
    // By the y of the first extension-line origin; the style "Two" gives
    // two decimals without zero suppression.
    const struct {
        double y;
        std::wstring text;
        // Checked against both the text height and the arrow size. The row at 100 expects 25, ten
        // times the 2.5 of the others, although the style's own overall scale stays 1.
        double height;
    } rows[] = {
        {0.0, L"3.14", 2.5},
        {50.0, L"3.1416 mm", 2.5},
        {100.0, L"100.00", 25.0},
        {150.0, L"1'-3 1/2\"", 2.5},
        {200.0, L"10.00%%p0.10", 2.5},
    };
    // Exact doubles work as keys because 0, 50, 100, 150 and 200 are stored without rounding.
    std::map<double, const mmDimension*> linear;
    const mmDimension* angular = nullptr;
    for (const EntityPtr& entity : opened.drawing.model.entities) {
        // The angular dimension is taken out first, so that it cannot replace a linear one whose
        // first origin has the same y.
        const auto* dimension = dynamic_cast<const mmDimension*>(entity.get());
        if (dimension && dimension->kind == DimensionAngular3Point)
            angular = dimension;
        else if (dimension)
            linear[dimension->P0.y] = dimension;
    }
    for (const auto& row : rows) {
        ASSERT_TRUE(linear.count(row.y)) << row.y;
        const mmDimension& dimension = *linear[row.y];
        EXPECT_EQ(dimension.dimText.text, row.text) << row.y;
        EXPECT_DOUBLE_EQ(dimension.dimText.height, row.height) << row.y;
        EXPECT_DOUBLE_EQ(dimension.arrowSize, row.height) << row.y;
    }
    ASSERT_NE(angular, nullptr);
    // 30.5 degrees, written as degrees and minutes.
    EXPECT_EQ(angular->dimText.text, L"30\u00B030'");
    // The style itself is not changed by what one dimension overrides.
    for (const auto& [id, style] : opened.drawing.dimStyles)
        if (style.name == L"Two") {
            // Still 2 decimals and no postfix, although one dimension above shows "3.1416 mm".
            EXPECT_EQ(style.decimals, 2);
            EXPECT_TRUE(style.postfix.empty());
            EXPECT_DOUBLE_EQ(style.overallScale, 1.0);
        }

    const fs::path saved = folder.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    const std::vector<std::string> before = runPythonLines("'" + kScript + "' list " + quoted(fixture));
    const std::vector<std::string> after = runPythonLines("'" + kScript + "' list " + quoted(saved));
    // Five linear dimensions and one angular give six lines. The count comes first, because two
    // empty lists would also compare equal.
    ASSERT_EQ(before.size(), 6u);
    EXPECT_EQ(after, before);
}

TEST(DxfDimensionOverrides, RealDrawingsKeepEveryOverrideThroughASave)
{
    const fs::path testData = TARVEX_TESTDATA_DIR;
    if (!fs::is_directory(testData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // Drawings with and without overrides, the overrides by several programs:
    // colours, decimals, units, arrow blocks by handle.
    const struct {
        const char* drawing;
        int withOverrides;
    } rows[] = {
        {"qcad/flange.dxf", 6},
        {"qcad/example01.dxf", 13},
        {"netdxf/sample.dxf", 3},
        {"debian/openscad-testing-data/dim-all.dxf", 0},
    };
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const fs::path listPath = env.file("drawings.txt");
    std::ofstream list(listPath);
    // The filter returns the path of a drawing to be saved and an empty path for one to pass over.
    const int saved = saveEachDrawing(testData, env.path(), list, [&](const fs::path& path) {
        const std::string name = fs::relative(path, testData).generic_string();
        for (const auto& row : rows)
            if (name == row.drawing)
                return path;
        return fs::path();
    });
    ASSERT_EQ(saved, static_cast<int>(std::size(rows)));
    // Closing writes out what the stream still buffers, which must happen before the script opens
    // the list.
    list.close();

    std::map<std::string, int> counted;
    std::vector<std::string> differences;
    bool finished = false;
    for (const std::string& line : runPythonLines("'" + kScript + "' compare " + quoted(listPath))) {
        if (line.rfind("overrides\t", 0) == 0) {
            // The name lies between the two tabs. In "overrides", tab, "qcad/flange.dxf", tab, "6"
            // it starts at 10 and the last tab is at 25, so 15 characters are taken.
            const std::size_t last = line.rfind('\t');
            counted[line.substr(10, last - 10)] = std::stoi(line.substr(last + 1));
        } else if (line == "compared\t" + std::to_string(saved)) {
            // Only this closing line, with the right number of drawings, shows that the script
            // reached its end; without it, an early stop could pass for no differences.
            finished = true;
        } else {
            // Whatever is not a count or the closing line is a difference, so unexpected output
            // fails the test as well.
            differences.push_back(line);
        }
    }
    EXPECT_TRUE(finished) << "the comparison did not run through";
    // Compared with an empty vector rather than by empty(), so that a failure prints the
    // differences.
    EXPECT_EQ(differences, std::vector<std::string>{});
    for (const auto& row : rows)
        EXPECT_EQ(counted[row.drawing], row.withOverrides) << row.drawing;
}

TEST(DxfDimensionOverrides, OverriddenColoursAndDecimalsOfARealDrawingAreDrawn)
{
    const fs::path path = fs::path(TARVEX_TESTDATA_DIR) / "netdxf/sample.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << "no test data at " << path;
    SavedLineTypes lineTypes;
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    // The one dimension that overrides its units to architectural with
    // diagonal fractions, and its arrow blocks by handle.
    int architectural = 0;
    for (const EntityPtr& entity : opened.drawing.model.entities) {
        const auto* dimension = dynamic_cast<const mmDimension*>(entity.get());
        if (!dimension || dimension->format.linearUnits != 4)
            continue;
        ++architectural;
        EXPECT_EQ(dimension->format.fractionFormat, 1);
        const std::string text = narrow(dimension->dimText.text);
        EXPECT_NE(text.find('"'), std::string::npos) << text;
        bool arrowNamed = false;
        // The file names the arrow block by handle under code 343; the override must hold the
        // block's name after reading.
        for (const DimStyleVariable& v : dimension->styleOverrides)
            arrowNamed = arrowNamed || (v.code == 343 && v.text == L"_ArchTick");
        std::string listed;
        for (const DimStyleVariable& v : dimension->styleOverrides)
            listed += std::to_string(v.code) + "=" + narrow(v.text) + " ";
        EXPECT_TRUE(arrowNamed) << "the arrow block's handle became its name: " << listed;
    }
    // Without this count the test would pass when no dimension matched the units.
    EXPECT_EQ(architectural, 1);
}
