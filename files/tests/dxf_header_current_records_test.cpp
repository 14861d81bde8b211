// The current layer and dimension style are the ones the header names; a
// header that names none (or names a record the tables lack) means layer
// "0" and style "Standard", never the first entry of a table.

#include "drawing_text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each item is a DXF pair, a code line then a value line, so headerPairs must be whole pairs
// ending in a newline or the ENDSEC after them is read out of step. Table records are written in
// the order of the vectors, which lets a row choose what comes first in each table.
std::string drawingWith(const std::string& headerPairs, const std::vector<std::string>& layers,
                        const std::vector<std::string>& dimStyles)
{
    std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n" + headerPairs + "0\nENDSEC\n";
    text += "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n";
    for (const std::string& name : layers)
        text += "0\nLAYER\n2\n" + name + "\n70\n0\n62\n2\n6\nCONTINUOUS\n";
    text += "0\nENDTAB\n0\nTABLE\n2\nDIMSTYLE\n";
    for (const std::string& name : dimStyles)
        text += "0\nDIMSTYLE\n2\n" + name + "\n70\n0\n";
    return text + "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
}

} // namespace

TEST(DxfHeaderCurrentRecords, CurrentLayerAndStyleAreTheNamedOrTheFormatsDefault)
{
    // Names go in as narrow text and are expected back wide, in the table's spelling: a header
    // saying TEXTS must give the layer "texts". Rows that test the fallback put another record
    // first, such as "center" before "0", so that taking the first entry would fail.
    const struct {
        const char* name;
        std::string header;
        std::vector<std::string> layers;
        std::vector<std::string> dimStyles;
        std::wstring layer;
        std::wstring dimStyle;
    } rows[] = {
        {"nothing named", "", {"center", "0", "texts"}, {"ISO-25", "Standard"}, L"0", L"Standard"},
        {"named", "9\n$CLAYER\n8\ntexts\n9\n$DIMSTYLE\n2\nISO-25\n", {"center", "0", "texts"},
         {"Standard", "ISO-25"}, L"texts", L"ISO-25"},
        {"named in another case", "9\n$CLAYER\n8\nTEXTS\n9\n$DIMSTYLE\n2\niso-25\n", {"center", "0", "texts"},
         {"Standard", "ISO-25"}, L"texts", L"ISO-25"},
        {"named but missing", "9\n$CLAYER\n8\ngone\n9\n$DIMSTYLE\n2\ngone\n", {"center", "0"},
         {"ISO-25", "STANDARD"}, L"0", L"STANDARD"},
        // No layer "0" to fall back to: the first stays current.
        {"no layer 0 nor Standard in the tables", "", {"center", "texts"}, {"ISO-25"}, L"center", L"ISO-25"},
    };
    for (const auto& row : rows) {
        DrawingTextFile file;
        DrawingData drawing;
        // A fatal failure inside read only returns from read; the wrapper turns it into an end of
        // this test, before the half-filled drawing is looked at.
        ASSERT_NO_FATAL_FAILURE(file.read(drawingWith(row.header, row.layers, row.dimStyles), drawing));
        // The current layer is a key into the map, not a name. Its presence is asserted first
        // because at() throws on a missing key, which would lose the row's name from the report.
        ASSERT_EQ(drawing.layers.count(drawing.currentLayer), 1u) << row.name;
        EXPECT_EQ(drawing.layers.at(drawing.currentLayer).name, row.layer) << row.name;
        ASSERT_EQ(drawing.dimStyles.count(drawing.currentDimStyle), 1u) << row.name;
        EXPECT_EQ(drawing.dimStyles.at(drawing.currentDimStyle).name, row.dimStyle) << row.name;
    }
}

TEST(DxfHeaderCurrentRecords, ASaveNamesLayerZeroWhereTheFileNamedNone)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    DrawingTextFile file;
    DrawingData drawing;
    // "center" and "ISO-25" stand first in their tables, so a save that named first entries would
    // print "center ISO-25".
    ASSERT_NO_FATAL_FAILURE(file.read(drawingWith("", {"center", "0"}, {"ISO-25", "Standard"}), drawing));
    const char* const show = "import sys, ezdxf\ndoc = ezdxf.readfile(sys.argv[1])\n"
                             "print(doc.header['$CLAYER'], doc.header['$DIMSTYLE'])\n";
    // The script prints once, with a space between its two values, hence a single string in the
    // vector.
    EXPECT_EQ(file.savedAsEzdxfReads(drawing, show), std::vector<std::string>{"0 Standard"});
}
