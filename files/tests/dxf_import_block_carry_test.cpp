// A DXF file brought in as a block, or for its blocks, keeps the records the
// drawing does not build as an open keeps them: a save writes them in the
// block, ATTRIBs after their INSERT, with every reference valid.

#include "drawing_data.h"
#include "dxf_import_blocks.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Lines with a SOLID (extended data of another application), an XLINE on a
// layer the table lacks, an INSERT of TAG with its ATTRIB, a MULTILEADER
// naming a style object no save writes, and a RAY in paper space; the
// block TAG holds an ATTDEF in a text style of the file and a SOLID.
const char* const kInsertedFile =
    "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nWalls\n70\n0\n62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nTAG\n70\n2\n10\n0\n20\n0\n30\n0\n"
    "0\nATTDEF\n5\n40\n330\n1F\n100\nAcDbEntity\n8\n0\n100\nAcDbText\n10\n0\n20\n0\n30\n0\n40\n1\n1\n?\n"
    "7\nRomans\n100\nAcDbAttributeDefinition\n3\nName?\n2\nNAME\n70\n0\n"
    "0\nSOLID\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n12\n0\n22\n1\n32\n0\n13\n1\n23\n1\n33\n0\n"
    "0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "0\nSOLID\n5\nA0\n330\n1F\n8\nWalls\n62\n3\n"
    "10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n0\n22\n2\n32\n0\n13\n2\n23\n2\n33\n0\n"
    "1001\nOTHERAPP\n1000\ndropped\n"
    "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n3\n20\n4\n30\n0\n"
    "0\nATTRIB\n8\nWalls\n10\n3\n20\n4\n30\n0\n40\n1\n1\nDoor 7\n2\nNAME\n70\n0\n"
    "0\nSEQEND\n8\n0\n"
    "0\nXLINE\n8\nNowhere\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
    "0\nMULTILEADER\n8\n0\n340\n12E\n"
    "0\nRAY\n67\n1\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
    "0\nLINE\n8\n0\n10\n5\n20\n5\n30\n0\n11\n6\n21\n5\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

const char* const kShowBlocks = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in sys.argv[2:]:
    block = doc.blocks.get(name)
    print(name, [e.dxftype() for e in block] if block is not None else None)
    if block is None:
        continue
    for e in block:
        if e.dxftype() in ("SOLID", "XLINE"):
            print(" ", e.dxftype(), e.dxf.layer, e.dxf.color, e.has_xdata("OTHERAPP"), doc.layers.has_entry(e.dxf.layer))
        if e.dxftype() == "INSERT":
            print("  attribs", [(a.dxf.tag, a.dxf.text, a.dxf.layer) for a in e.attribs])
        if e.dxftype() == "ATTDEF":
            print("  style", e.dxf.style in doc.styles)
print("audit", [str(e.message) for e in doc.audit().errors])
)PY";

class DxfImportBlockCarry : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
        std::ofstream(input) << kInsertedFile;
        drawing.addLayout();
    }

    // The drawing saved, and what ezdxf reads in the named blocks.
    std::vector<std::string> savedBlocks(const std::string& names)
    {
        const std::string saved = env.file("saved.dxf");
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
        const std::string script = env.file("show.py");
        std::ofstream(script) << kShowBlocks;
        return runPythonLines("'" + script + "' '" + saved + "' " + names);
    }

    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const std::string input = env.file("part.dxf");
    DrawingData drawing;
};

} // namespace

TEST_F(DxfImportBlockCarry, AFileInsertedAsABlockKeepsWhatTheDrawingDoesNotBuild)
{
    const DxfReadResult result = importDxfAsBlock(input, L"part", drawing, defaultDxfHost());
    ASSERT_TRUE(result.opened());
    EXPECT_EQ(result.notRead.list(), L"1 MULTILEADER");
    const std::vector<std::string> expected = {
        "part ['LINE', 'SOLID', 'INSERT', 'XLINE', 'RAY', 'LINE']",
        "  SOLID Walls 3 False True",
        "  attribs [('NAME', 'Door 7', 'Walls')]",
        "  XLINE Nowhere 256 False True",
        "TAG ['ATTDEF', 'SOLID']",
        "  style True",
        "  SOLID 0 256 False True",
        "audit []",
    };
    EXPECT_EQ(savedBlocks("part TAG"), expected);
}

TEST_F(DxfImportBlockCarry, BlocksImportedFromAFileKeepWhatTheDrawingDoesNotBuild)
{
    std::vector<std::wstring> names;
    ASSERT_TRUE(importDxfBlocks(input, names, drawing, defaultDxfHost()).opened());
    ASSERT_EQ(names, std::vector<std::wstring>{L"TAG"});
    const std::vector<std::string> expected = {"TAG ['ATTDEF', 'SOLID']", "  style True", "  SOLID 0 256 False True",
                                                "audit []"};
    EXPECT_EQ(savedBlocks("TAG"), expected);
}
