// The HEADER of a drawing read and saved: every variable comes back as read
// (ezdxf's tag loader compares), but for what the drawing holds itself; the
// dimension variables follow the current dimension style once it changes;
// and the header of a save of a save is the same bytes.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kCompare = std::string(TARVEX_TEST_DATA_DIR) + "/header_compare.py";

// The HEADER section's bytes, up to its ENDSEC.
std::string headerSection(const fs::path& path)
{
    const std::string text = savedText(path);
    return text.substr(0, text.find("ENDSEC"));
}

// What the compare script prints: "file <TAB> variable <TAB> ..." per
// variable that differs.
std::vector<std::string> headerDifferences(const fs::path& listPath, std::size_t files)
{
    std::vector<std::string> lines = runPythonLines("'" + kCompare + "' '" + listPath.string() + "'");
    EXPECT_FALSE(lines.empty());
    if (lines.empty())
        return lines;
    EXPECT_EQ(lines.back(), "compared " + std::to_string(files));
    lines.pop_back();
    return lines;
}

// Variables the drawing writes itself: release, code page, handle seed.
bool ownVariable(const std::string& name)
{
    return name == "$ACADVER" || name == "$ACADMAINTVER" || name == "$DWGCODEPAGE" || name == "$HANDSEED";
}

// A header of values other writers put there, with a DIMSTYLE table whose
// current style says what the header says.
const char* const kHeaderFixture =
    "0\nSECTION\n2\nHEADER\n"
    "9\n$ACADVER\n1\nAC1015\n"
    "9\n$LIMMIN\n10\n-0.3333333333333333\n20\n-1e-07\n"
    "9\n$LIMMAX\n10\n420.123456789012\n20\n297.000000001\n"
    "9\n$EXTMIN\n10\n-12.5\n20\n3.25\n30\n0.0\n"
    "9\n$EXTMAX\n10\n1000.125\n20\n700.0\n30\n0.0\n"
    "9\n$DIMSCALE\n40\n1.0\n"
    "9\n$DIMTXT\n40\n2.5\n"
    "9\n$DIMDEC\n70\n     4\n"
    "9\n$DIMDSEP\n70\n    46\n"
    "9\n$AUPREC\n70\n     2\n"
    "9\n$PDSIZE\n40\n1.0\n"
    "9\n$PSVPSCALE\n40\n1.0\n"
    "9\n$TDUPDATE\n40\n2459037.485694445\n"
    "9\n$FINGERPRINTGUID\n2\n{FDEAD578-A652-11D2-9A35-0060089B3A3F}\n"
    "9\n$MENU\n1\nacad\n"
    "9\n$LASTSAVEDBY\n1\nsomeone\n"
    "9\n$OSMODE\n70\n  4133\n"
    "9\n$CMATERIAL\n347\n96\n"
    "9\n$TEXTSTYLE\n7\nNowhere\n"
    "9\n$DIMSTYLE\n2\nPlan\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n"
    "0\nDIMSTYLE\n105\n2B\n2\nPlan\n70\n0\n40\n1.0\n140\n2.5\n271\n4\n278\n46\n"
    "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";

using DxfHeaderKept = EzdxfSaveTest;

} // namespace

TEST_F(DxfHeaderKept, VariablesComeBackAsReadButThoseNamingWhatTheFileLacks)
{
    const fs::path input = env.file("header.dxf");
    std::ofstream(input) << kHeaderFixture;
    OpenedDrawing opened(input);
    ASSERT_TRUE(opened.opened);
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));

    const fs::path listPath = env.file("list.txt");
    std::ofstream(listPath) << input.string() << "\t" << saved.string() << "\n";
    std::set<std::string> differing;
    for (const std::string& line : headerDifferences(listPath, 1)) {
        const std::size_t from = line.find('\t') + 1;
        differing.insert(line.substr(from, line.find('\t', from) - from));
    }
    // The handle names an object of the file read; the text style its
    // tables lack the save adds.
    const std::set<std::string> expected = {"$CMATERIAL"};
    EXPECT_EQ(differing, expected);
}

TEST_F(DxfHeaderKept, DimensionVariablesFollowTheCurrentStyleOnceItChanges)
{
    const fs::path input = env.file("header.dxf");
    std::ofstream(input) << kHeaderFixture;
    OpenedDrawing opened(input);
    ASSERT_TRUE(opened.opened);
    DimStyle& plan = opened.drawing.dimStyles.at(opened.drawing.currentDimStyle);
    ASSERT_EQ(plan.name, L"Plan");
    plan.textHeight = 250.0;
    plan.arrowSize = 180.0;
    plan.overallScale = 2.0;
    plan.decimals = 0;
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));

    const std::string script = env.file("dims.py");
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "h = doc.header\n"
                             "s = doc.dimstyles.get(h['$DIMSTYLE'])\n"
                             "print(h['$DIMSTYLE'], h['$DIMTXT'], h['$DIMASZ'], h['$DIMSCALE'], h['$DIMDEC'])\n"
                             "print(s.dxf.name, s.dxf.dimtxt, s.dxf.dimasz, s.dxf.dimscale, s.dxf.dimdec)\n";
    const std::vector<std::string> lines = runPythonLines("'" + script + "' '" + saved.string() + "'");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "Plan 250.0 180.0 2.0 0");
    EXPECT_EQ(lines[1], lines[0]);
}

// Dimensions the file gives no block: the first save measures them as the
// blocks it writes for them, as the save of that save does.
TEST_F(DxfHeaderKept, ExtentsOfDimensionsWithoutBlocksAreThoseOfTheBlocksSaved)
{
    const fs::path input = env.file("dimensions.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
msp.add_diameter_dim(center=(0, 0), radius=50, angle=60)
msp.add_radius_dim(center=(200, 0), radius=30, angle=200)
msp.add_line((-10, -10), (10, 10))
doc.saveas(sys.argv[1])
)PY",
                                                 input));
    const fs::path once = env.file("once.dxf");
    const fs::path twice = env.file("twice.dxf");
    ASSERT_NO_FATAL_FAILURE(saveTwice(input, once, twice));
    EXPECT_EQ(headerSection(twice), headerSection(once));
}

// Every drawing of the test data: its header as read in the save, but for
// what the drawing writes itself, a handle of the file read, and a name the
// file's tables lack; the header of a save of that save is the same bytes.
TEST_F(DxfHeaderKept, EveryDrawingOfTheTestDataKeepsItsHeader)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    const fs::path listPath = env.file("list.txt");
    std::ofstream list(listPath);
    std::size_t saved = 0;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        if (isDwg(path))
            continue;
        startSessionLineTypes();
        if (!OpenedDrawing(path).opened)
            continue;
        const fs::path once = env.file("once" + std::to_string(saved) + ".dxf");
        const fs::path twice = env.file("twice.dxf");
        ASSERT_NO_FATAL_FAILURE(saveTwice(path, once, twice));
        EXPECT_EQ(headerSection(once), headerSection(twice)) << path;
        list << path.string() << "\t" << once.string() << "\n";
        ++saved;
    }
    list.close();
    ASSERT_GT(saved, 50u);

    // name -> why it may differ, and the files ezdxf cannot read.
    const std::map<std::string, std::string> allowed = {
        {"$CMATERIAL", "names a handle of the file read"},
        {"$INTERFEREOBJVS", "names a handle of the file read"},
        {"$INTERFEREVPVS", "names a handle of the file read"},
        {"$DRAGVS", "names a handle of the file read"},
        {"$DIMSTYLE", "names no style of the file (\"*UNNAMED\", \"ISO-25\")"},
        {"$EXTMIN", "as read only while it holds the drawing, else the drawing's own extents"},
        {"$EXTMAX", "as read only while it holds the drawing, else the drawing's own extents"},
    };
    // file <TAB> name -> why.
    const std::map<std::string, std::string> allowedInFile = {
        {"libredwg/r2.10/entities.dxf\t$TEXTSTYLE", "a name under the layer's code 8"},
        {"libredwg/r2.10/entities.dxf\t$CLAYER", "a name under the text style's code 7"},
    };
    for (const std::string& line : headerDifferences(listPath, saved)) {
        const std::size_t from = line.find('\t') + 1;
        if (from == 0)
            continue; // ezdxf's notes
        const std::string name = line.substr(from, line.find('\t', from) - from);
        const std::string file = fs::relative(line.substr(0, from - 1), kTestData).string();
        if (!ownVariable(name) && !allowed.count(name) && !allowedInFile.count(file + "\t" + name))
            ADD_FAILURE() << line;
    }
}
