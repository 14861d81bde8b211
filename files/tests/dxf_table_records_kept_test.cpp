// Table and block records of other programs' drawings through a save, read
// back by ezdxf: linetypes keep their descriptions (also where the support
// file names the same pattern otherwise) and the shape-file styles their
// shapes come from; a block keeps its "has attribute definitions" flag; a
// dimension style its R12 arrow names (DIMBLK, group 5).

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// Every linetype with its description and, per shape or text, the name and
// font of the style it takes them from.
const char* const kLineTypes = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
for lt in sorted(doc.linetypes, key=lambda l: l.dxf.name.upper()):
    if lt.dxf.name.upper() in ('BYLAYER', 'BYBLOCK', 'CONTINUOUS'):
        continue
    styles = [t.value for t in lt.pattern_tags.tags if t.code == 340]
    print(lt.dxf.name, lt.dxf.description, [(db[h].dxf.name, db[h].dxf.font) if h in db else None for h in styles])
)PY";

const char* const kAttributeBlock =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nTAG\n70\n2\n10\n0\n20\n0\n30\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n?\n3\nName?\n2\nNAME\n70\n0\n"
    "0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nPLAIN\n70\n0\n10\n0\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n"
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";

using DxfTableRecordsKept = EzdxfSaveTest;

} // namespace

TEST_F(DxfTableRecordsKept, LineTypesKeepTheirDescriptionsAndShapeFileStyles)
{
    for (const char* name : {"csharp-dwg-lib/sample_AC1015_ascii.dxf", "dxf-parser/extendeddata.dxf"}) {
        const fs::path path = kTestData / name;
        if (!fs::exists(path))
            GTEST_SKIP() << path;
        // The support file names DASHED and others with descriptions of its own.
        startSessionLineTypes();
        loadLineTypes(TARVEX_SOURCE_SUPPORT_DIR);
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened) << name;
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved)) << name;
        int exitCode = 0;
        const std::vector<std::string> read = runEzdxfScript(env.path(), kLineTypes, path, exitCode);
        ASSERT_EQ(exitCode, 0) << name;
        EXPECT_NE(std::find_if(read.begin(), read.end(),
                               [](const std::string& line) { return line.find("ltypeshp.shx") != std::string::npos; }),
                  read.end())
            << name;
        EXPECT_EQ(runEzdxfScript(env.path(), kLineTypes, saved, exitCode), read) << name;
    }
}

TEST_F(DxfTableRecordsKept, ABlockKeepsItsAttributeDefinitionFlag)
{
    const fs::path input = env.file("blocks.dxf");
    std::ofstream(input) << kAttributeBlock;
    OpenedDrawing opened(input);
    ASSERT_TRUE(opened.opened);
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    int exitCode = 0;
    const std::vector<std::string> flags = runEzdxfScript(env.path(),
                                                          "import sys, ezdxf\n"
                                                          "doc = ezdxf.readfile(sys.argv[1])\n"
                                                          "for name in ('TAG', 'PLAIN'):\n"
                                                          "    print(name, doc.blocks.get(name).block.dxf.flags)\n",
                                                          saved, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(flags, (std::vector<std::string>{"TAG 2", "PLAIN 0"}));
}

// Group 5 of a DIMSTYLE record is the arrow name DIMBLK where it can be no
// handle, or where the record's handle is its 105; else it is the handle.
TEST_F(DxfTableRecordsKept, DimensionStylesKeepTheirArrowNamesButNotTheirHandles)
{
    const fs::path input = env.file("styles.dxf");
    std::ofstream(input) << "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n4\n"
                            "0\nDIMSTYLE\n2\nTICKS\n70\n0\n5\nARCHTICK\n6\n\n7\n\n140\n2.5\n"
                            "0\nDIMSTYLE\n105\n2C\n2\nDOTS\n70\n0\n5\nDOT\n140\n2.5\n"
                            "0\nDIMSTYLE\n5\n2D\n2\nHANDLED\n70\n0\n140\n2.5\n"
                            "0\nDIMSTYLE\n105\n2E\n2\nBLANKS\n70\n0\n5\nCLOSEDBLANK\n140\n2.5\n"
                            "0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
    OpenedDrawing opened(input);
    ASSERT_TRUE(opened.opened);
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    int exitCode = 0;
    const std::vector<std::string> arrows =
        runEzdxfScript(env.path(),
                       "import sys, ezdxf\n"
                       "doc = ezdxf.readfile(sys.argv[1])\n"
                       "for name in ('TICKS', 'DOTS', 'HANDLED', 'BLANKS'):\n"
                       "    print(name, repr(doc.dimstyles.get(name).dxf.get('dimblk')))\n",
                       saved, exitCode);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(arrows, (std::vector<std::string>{"TICKS 'ARCHTICK'", "DOTS 'DOT'", "HANDLED ''",
                                                "BLANKS 'CLOSEDBLANK'"}));
}

// A DWG file's layer frozen in new viewports is so in the drawing, as in
// its DXF twin.
TEST(DwgLayerFlags, ALayerFrozenInNewViewportsIsSoAsInItsDxfTwin)
{
    SavedLineTypes lineTypes;
    for (const char* name : {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"}) {
        const fs::path path = kTestData / name;
        if (!fs::exists(path))
            GTEST_SKIP() << path;
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened) << name;
        std::vector<std::wstring> frozen;
        for (const auto& [id, layer] : opened.drawing.layers)
            if (layer.frozenInNewViewports)
                frozen.push_back(layer.name);
        EXPECT_EQ(frozen, std::vector<std::wstring>{L"Layer_vp_freeze"}) << name;
    }
}

// A DWG file's dimension style keeps its dimension-line weight (DIMLWD), as
// its DXF twin gives it.
TEST(DwgDimStyleLineweight, DimensionLineWeightIsReadAsInTheDxfTwin)
{
    SavedLineTypes lineTypes;
    for (const char* name : {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1018.dwg",
                             "csharp-dwg-lib/sample_AC1015_ascii.dxf"}) {
        const fs::path path = kTestData / name;
        if (!fs::exists(path))
            GTEST_SKIP() << path;
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened) << name;
        const DimStyleVariable* weight = nullptr;
        for (const auto& [id, style] : opened.drawing.dimStyles)
            if (style.name == L"custom_style_ltypes")
                weight = style.fileVariable(371);
        ASSERT_NE(weight, nullptr) << name;
        EXPECT_EQ(weight->number, 15.0) << name;
    }
}
