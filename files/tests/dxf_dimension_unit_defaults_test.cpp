// A dimension whose file gives it no block and whose style leaves its sizes
// out, as a web library writes it: drawn and saved at the sizes of the
// drawing's units, millimetre ones in a metric drawing, inch ones else; a
// style that states its sizes keeps them whatever the units.

#include "dimension.h"
#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kDrawing = fs::path(TARVEX_TESTDATA_DIR) / "dxfjs" / "linear_dimension_mm.dxf";

// The file's header states $INSUNITS 4 alone; its "Standard" dimension
// style no value.
const std::string kUnits = "9\n$INSUNITS\n70\n4\n";
const std::string kStyle = "2\nStandard\n70\n0\n340\n";

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    const std::size_t at = text.find(what);
    if (at == std::string::npos)
        return {};
    return text.replace(at, what.size(), with);
}

// Text heights of the saved file: each dimension block's texts, then the
// "Standard" style's DIMTXT and DIMASZ.
const char* const kSavedSizes = "import ezdxf,sys\n"
                                "d=ezdxf.readfile(sys.argv[1])\n"
                                "for e in d.modelspace().query('DIMENSION'):\n"
                                "  for t in d.blocks.get(e.dxf.geometry).query('TEXT MTEXT'):\n"
                                "    print(t.dxftype(), '%g' % (t.dxf.height if t.dxftype()=='TEXT' else t.dxf.char_height))\n"
                                "s=d.dimstyles.get('Standard')\n"
                                "print('style', '%g' % s.dxf.dimtxt, '%g' % s.dxf.dimasz)\n";

std::string sizeText(double size)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", size);
    return text;
}

} // namespace

TEST(DxfDimensionUnitDefaults, AStyleWithoutSizesTakesTheDrawingsUnitsInTheDrawingAndTheSave)
{
    if (!fs::exists(kDrawing))
        GTEST_SKIP() << "no test data at " << kDrawing;
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    std::ifstream in(kDrawing, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_NE(original.find(kUnits), std::string::npos);
    ASSERT_NE(original.find(kStyle), std::string::npos);

    const struct {
        const char* header; // in place of $INSUNITS 4
        bool metric;
    } units[] = {
        {"9\n$INSUNITS\n70\n4\n", true},                           // as the library writes it
        {"9\n$INSUNITS\n70\n6\n", true},                           // metres
        {"9\n$MEASUREMENT\n70\n1\n", true},                        // no $INSUNITS
        {"9\n$MEASUREMENT\n70\n1\n9\n$INSUNITS\n70\n1\n", true},   // $MEASUREMENT decides
        {"9\n$INSUNITS\n70\n1\n", false},                          // inches
        {"9\n$INSUNITS\n70\n0\n", false},                          // unitless
        {"9\n$MEASUREMENT\n70\n0\n9\n$INSUNITS\n70\n4\n", false},  // $MEASUREMENT decides
        {"", false},                                               // neither
    };
    const struct {
        const char* values; // after the style's flags
        double text;        // expected: metric, else inch; 0 for the units'
        double arrow;
    } styles[] = {
        {"", 0.0, 0.0},
        {"41\n3.0\n140\n3.5\n", 3.5, 3.0},
    };
    ScopedTempDir folder;
    SavedLineTypes lineTypes;
    int n = 0;
    for (const auto& style : styles) {
        for (const auto& unit : units) {
            std::string row = std::string(unit.header) + "| style " + style.values;
            std::replace(row.begin(), row.end(), '\n', ' ');
            SCOPED_TRACE(row);
            const double text = style.text > 0.0 ? style.text : unit.metric ? 2.5 : 0.18;
            const double arrow = style.arrow > 0.0 ? style.arrow : unit.metric ? 2.5 : 0.18;
            const std::string made =
                replaced(replaced(original, kUnits, unit.header), kStyle, std::string("2\nStandard\n70\n0\n") + style.values + "340\n");
            ASSERT_FALSE(made.empty());
            const fs::path path = folder.file("made" + std::to_string(n) + ".dxf");
            std::ofstream(path, std::ios::binary) << made;

            startSessionLineTypes();
            OpenedDrawing opened(path);
            ASSERT_TRUE(opened.opened);
            const mmDimension* dimension = nullptr;
            for (const EntityPtr& entity : opened.drawing.model.entities)
                if (entity->typeCode == EntityTypeDimension)
                    dimension = static_cast<const mmDimension*>(entity.get());
            ASSERT_NE(dimension, nullptr);
            EXPECT_DOUBLE_EQ(dimension->dimText.height, text);
            // The arrow head's barbs reach back the arrow size from its tip.
            ASSERT_GE(dimension->arrow1.vertices.count, 2);
            const mmPoint& barb = dimension->arrow1.vertices[0];
            const mmPoint& tip = dimension->arrow1.vertices[1];
            EXPECT_NEAR(std::abs(barb.x - tip.x), arrow, 1e-9);

            const fs::path saved = folder.file("saved" + std::to_string(n++) + ".dxf");
            ASSERT_TRUE(opened.save(saved));
            int exitCode = 0;
            const std::vector<std::string> read = runEzdxfScript(folder.path(), kSavedSizes, saved, exitCode);
            ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
            const std::vector<std::string> expected = {"TEXT " + sizeText(text),
                                                       "style " + sizeText(text) + " " + sizeText(arrow)};
            EXPECT_EQ(read, expected);
        }
    }
}

// Styles whose DIMDSEP is 0 (a "." when drawn) keep the 0 through a save.
TEST(DxfDimensionUnitDefaults, ADecimalSeparatorOfZeroIsSavedAsRead)
{
    const char* const drawings[] = {
        "skymakerolof-dxf/elliptical-arc1.dxf",
        "skymakerolof-dxf/elliptical-arc7.dxf",
        "skymakerolof-dxf/elliptical-arc13.dxf",
        "skymakerolof-dxf/ellipticalarcs.dxf",
    };
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    const char* const separators = "import ezdxf,sys\n"
                                   "d=ezdxf.readfile(sys.argv[1])\n"
                                   "for s in d.dimstyles:\n"
                                   "  print(s.dxf.name, s.dxf.get('dimdsep'))\n";
    ScopedTempDir folder;
    SavedLineTypes lineTypes;
    for (const char* name : drawings) {
        SCOPED_TRACE(name);
        const fs::path path = fs::path(TARVEX_TESTDATA_DIR) / name;
        if (!fs::exists(path))
            GTEST_SKIP() << "no test data at " << path;
        startSessionLineTypes();
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened);
        const auto standard = std::find_if(opened.drawing.dimStyles.begin(), opened.drawing.dimStyles.end(),
                                           [](const auto& entry) { return entry.second.name == L"Standard"; });
        ASSERT_NE(standard, opened.drawing.dimStyles.end());
        EXPECT_EQ(standard->second.decimalSeparator, L'.'); // drawn as the "." it stands for
        const fs::path saved = folder.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        const std::vector<std::string> read = runEzdxfScript(folder.path(), separators, saved, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
        EXPECT_EQ(read, std::vector<std::string>{"Standard 0"});
    }
}
