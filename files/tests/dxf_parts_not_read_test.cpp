// What an entity record gives that the drawing does not hold (its own
// linetype scale, thickness, transparency, invisibility, a polyface's face
// records of their own colour or layer, an image's clipping and look) is
// named after the open; a file
// without such values names nothing.

#include "dxf_open.h"

#include "drawing_data.h"
#include "dxf_context.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string lineRecord(const std::string& extra)
{
    return "0\nLINE\n8\n0\n" + extra + "10\n0\n20\n0\n11\n1\n21\n1\n";
}

std::string imageRecord(const std::string& extra)
{
    return "0\nIMAGE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n4\n23\n4\n" + extra;
}

std::string polyfaceRecord(const std::string& faceGroups)
{
    std::string text = "0\nPOLYLINE\n8\n0\n62\n1\n66\n1\n70\n64\n71\n3\n72\n1\n";
    for (const char* x : {"0", "1", "0"})
        text += std::string("0\nVERTEX\n8\n0\n10\n") + x + "\n20\n" + x + "\n30\n0\n70\n192\n";
    text += "0\nVERTEX\n8\n0\n" + faceGroups + "10\n0\n20\n0\n30\n0\n70\n128\n71\n1\n72\n2\n73\n3\n";
    return text + "0\nSEQEND\n8\n0\n";
}

// How opening a file of the sections before its entities and the ENTITIES
// section holding the records went.
DxfReadResult opened(const std::string& before, const std::string& records)
{
    ScopedTempDir dir;
    const fs::path path = fs::path(dir.path()) / "parts.dxf";
    std::ofstream(path, std::ios::binary) << before << "0\nSECTION\n2\nENTITIES\n" << records
                                          << "0\nENDSEC\n0\nEOF\n";
    SavedLineTypes keep;
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    const DxfReadResult result = readDxfDrawing(path, drawing, defaultDxfHost(), &layout);
    EXPECT_TRUE(result.opened());
    EXPECT_TRUE(result.notKeptOnSave.empty());
    return result;
}

// What opening a file of the ENTITIES section holding the records names as
// not read.
std::wstring namedAfterOpening(const std::string& records)
{
    return opened("", records).notRead.list();
}

TEST(DxfPartsNotRead, EachValueOtherThanTheDefaultIsNamed)
{
    struct Case {
        const char* what;
        std::string records;
        const wchar_t* named;
    };
    const std::string mtextStart = "0\nMTEXT\n100\nAcDbEntity\n8\n0\n";
    const std::string mtextOwn = "100\nAcDbMText\n10\n0\n20\n0\n40\n1\n1\nabc\n";
    const Case cases[] = {
        {"plain", lineRecord("") + "0\nCIRCLE\n8\n0\n10\n0\n20\n0\n40\n1\n", L""},
        {"a linetype scale is read", lineRecord("48\n2.0\n"), L""},
        {"counted", lineRecord("60\n1\n") + lineRecord("60\n1\n"), L"2 LINE invisibility"},
        {"thickness", "0\nCIRCLE\n8\n0\n39\n5\n10\n0\n20\n0\n40\n1\n", L"1 CIRCLE thickness"},
        {"thickness of a polyline", "0\nLWPOLYLINE\n8\n0\n90\n2\n39\n2\n10\n0\n20\n0\n10\n1\n20\n0\n",
         L"1 LWPOLYLINE thickness"},
        {"a SOLID keeps its thickness",
         "0\nSOLID\n8\n0\n39\n2\n10\n0\n20\n0\n11\n1\n21\n0\n12\n0\n22\n1\n13\n1\n23\n1\n", L""},
        {"transparency", "0\nTEXT\n8\n0\n440\n33554560\n10\n0\n20\n0\n40\n1\n1\nabc\n", L"1 TEXT transparency"},
        {"transparency by block", lineRecord("440\n16777216\n"), L"1 LINE transparency"},
        {"invisible", lineRecord("60\n1\n"), L"1 LINE invisibility"},
        {"visible", lineRecord("60\n0\n"), L""},
        {"an MTEXT's column width", mtextStart + mtextOwn + "75\n1\n48\n5.0\n", L""},
        {"an MTEXT's linetype scale is read", mtextStart + "48\n2.0\n" + mtextOwn, L""},
        {"everything at once", lineRecord("48\n3\n39\n1\n440\n33554442\n"),
         L"1 LINE thickness, 1 LINE transparency"},
        {"carried as read",
         "0\nXLINE\n100\nAcDbEntity\n8\n0\n48\n2.0\n440\n33554560\n100\nAcDbXline\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n"
         "31\n0\n",
         L""},
        {"a polyface's faces as their polyline", polyfaceRecord("62\n1\n"), L""},
        {"a face of its own colour", polyfaceRecord("62\n5\n"), L"1 POLYLINE face colour or layer"},
        {"a face of its own true colour", polyfaceRecord("420\n255\n"), L"1 POLYLINE face colour or layer"},
        {"a face on its own layer", polyfaceRecord("8\nOther\n"), L"1 POLYLINE face colour or layer"},
        {"an image as written", imageRecord("280\n0\n281\n50\n282\n50\n283\n0\n"), L""},
        {"a clipped image", imageRecord("280\n1\n"), L"1 IMAGE clipping"},
        {"a faded image", imageRecord("283\n40\n"), L"1 IMAGE brightness, contrast or fade"},
        {"a bright image", imageRecord("281\n70\n282\n50\n"), L"1 IMAGE brightness, contrast or fade"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(namedAfterOpening(c.records), c.named) << c.what;
}

} // namespace

// What is read and kept on save but not drawn is told after the open in a
// line of its own, which is not counted as lost: the kinds carried as read
// (not an ATTDEF of a block, whose references show their ATTRIBs), points
// of a $PDMODE style other than the plain dot, and the shapes of complex
// linetypes (their texts are drawn).
TEST(DxfPartsNotRead, WhatIsKeptButNotDrawnIsToldApart)
{
    const std::string header = "0\nSECTION\n2\nHEADER\n9\n$PDMODE\n70\n35\n0\nENDSEC\n";
    const std::string complexLineType =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nGAS\n70\n0\n3\nGas\n72\n65\n73\n3\n40\n0.95\n"
        "49\n0.5\n74\n0\n49\n-0.2\n74\n2\n75\n0\n46\n0.1\n50\n0\n44\n-0.1\n45\n-0.05\n9\nGAS\n49\n-0.25\n74\n0\n"
        "0\nENDTAB\n0\nENDSEC\n";
    const std::string shapeLineType =
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLTYPE\n70\n1\n0\nLTYPE\n2\nZIG\n70\n0\n3\nZig\n72\n65\n73\n2\n40\n1\n"
        "49\n0.5\n74\n4\n75\n130\n46\n0.2\n50\n0\n44\n0\n45\n0\n49\n-0.5\n74\n0\n0\nENDTAB\n0\nENDSEC\n";
    const std::string ray = "0\nRAY\n100\nAcDbEntity\n8\n0\n100\nAcDbRay\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string xline =
        "0\nXLINE\n100\nAcDbEntity\n8\n0\n100\nAcDbXline\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n";
    const std::string point = "0\nPOINT\n8\n0\n10\n1\n20\n2\n30\n0\n";
    const std::string attdef = "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n?\n2\nTAG\n3\nTag?\n";
    const std::string blockWithAttdef = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n2\n10\n0\n20\n0\n30\n0\n" +
                                        attdef + "0\nENDBLK\n8\n0\n0\nENDSEC\n";
    const struct {
        const char* what;
        std::string beforeEntities;
        std::string entities;
        std::wstring notice;
    } cases[] = {
        {"nothing", "", point, L""},
        {"rays and lines", "", ray + xline + xline, L"Not drawn (kept on save): 1 RAY, 2 XLINE"},
        {"an ATTDEF of model space, not of a block", blockWithAttdef, attdef,
         L"Not drawn (kept on save): 1 ATTDEF"},
        {"a point style", header, point + point + lineRecord(""),
         L"Not drawn (kept on save): 2 POINT style $PDMODE 35"},
        {"a linetype's text, drawn", complexLineType, lineRecord("6\nGAS\n"), L""},
        {"a linetype's shape", shapeLineType, lineRecord("6\nZIG\n"), L"Not drawn (kept on save): 1 LTYPE shape"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const DxfReadResult result = opened(c.beforeEntities, c.entities);
        EXPECT_EQ(notDrawnNotice(result.notRead), c.notice);
        EXPECT_TRUE(result.notRead.empty()) << "not counted as lost";
    }
}
