// A DWG file opened and saved keeps the extension dictionaries of its
// entities, layers, block records, LAYER table and layouts, with the dictionaries and
// XRECORDs in them, as the DXF file the same program wrote of the drawing
// holds them. What they hold that the open names (DIMASSOC ...) leaves its
// dictionary, and nothing points at it. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "named_kinds.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

const std::string kScript = std::string(TARVEX_TEST_DATA_DIR) + "/dictionary_dump.py";

// The entries of the records' extension dictionaries (dictionary_dump.py),
// without the kinds named.
std::multiset<std::string> dictionaryLines(const fs::path& dxf, const std::set<std::string>& named)
{
    std::string arguments = "'" + kScript + "' '" + dxf.string() + "' entries";
    for (const std::string& kind : named)
        arguments += " '" + kind + "'";
    const std::vector<std::string> lines = runPythonLines(arguments);
    std::multiset<std::string> kept;
    for (std::string line : lines) {
        // An R14 file holds names in capitals, with "___" for " @ ".
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
        for (std::size_t at = line.find(" @ "); at != std::string::npos; at = line.find(" @ ", at))
            line.replace(at, 3, "___");
        kept.insert(line);
    }
    return kept;
}

class DwgExtensionDictionaries : public EzdxfSaveTest {};

// Data of newer records that a file of an older release keeps in
// round-trip XRECORDs: the twins' writer took it back into the records, so
// those entries are held against the DWG file's own values instead.
const std::string kRoundTrip = "\tACAD_XREC_ROUNDTRIP\t";

// Model space's thumbnail, told by its first chunk's size.
const std::string kModelThumbnail = "LAYOUT MODEL\tADSK_XREC_LAYOUTTHUMBNAIL\tXRECORD[(310, 'BYTES 127 ";
// The twins of these were saved without it.
const std::string kThumbnailNotInTwin = "LAYOUT MODEL\tADSK_XREC_LAYOUTTHUMBNAIL\t";

TEST_F(DwgExtensionDictionaries, EachReleaseKeepsWhatItsDxfTwinHolds)
{
    struct Row {
        const char* dwg;
        const char* twin;
        // Kinds the open must name: what the dictionaries hold beyond
        // dictionaries and XRECORDs.
        std::vector<std::string> named;
        // Lines the saved file must hold, as the DWG file gives them.
        std::vector<std::string> holds;
        // The starts of lines the saved file must hold once.
        std::vector<std::string> holdsStarts;
        // Lines the two files give differently, by a part of them.
        std::vector<std::string> differing;
    };
    // The R13 and R14 twins' writer gave these XRECORDs as proxy objects.
    const std::vector<std::string> proxiesInTwin = {kRoundTrip, "\tADSK_XREC_LAYER_RECONCILED\t",
                                                    "\tACAD_LAYOUTSELFREF\t", "\tADSK_XREC_PHOTOMETRICLIGHTINFO\t"};
    std::vector<std::string> r13Differing = proxiesInTwin;
    r13Differing.push_back(kThumbnailNotInTwin);
    std::vector<std::string> r14Differing = r13Differing;
    // Its twin names model space's record "*U".
    r14Differing.insert(r14Differing.end(), {"BLOCK RECORD *U\t", "BLOCK RECORD *MODEL_SPACE\tACAD_ASSOCNETWORK\t"});
    const Row rows[] = {
        {"libredwg/example_r13.dwg",
         "libredwg/example_r13.dxf",
         {"DIMASSOC"},
         {"LAYER TAVOLO_2\tADSK_XREC_LAYER_RECONCILED\tXRECORD[(290, 1)]",
          "BLOCK RECORD *MODEL_SPACE\tACAD_LAYOUTSELFREF\tXRECORD[(340, 'BLOCK_RECORD')]",
          "LAYER TAVOLO_3\tACAD_XREC_ROUNDTRIP\tXRECORD[(102, 'EXTNAMES'), (1, 'TAVOLO_3'), (2, 'TAVOLO 3'), "
          "(102, 'PLOTSTYLENAMESTR'), (1, 'COLOR_4'), (102, 'MATERIAL'), (340, 'MATERIAL')]"},
         {kModelThumbnail},
         r13Differing},
        {"libredwg/example_r14.dwg",
         "libredwg/example_r14.dxf",
         {"DIMASSOC", "ACDBASSOCNETWORK"},
         {"LAYER 0\tADSK_XREC_LAYER_RECONCILED\tXRECORD[(290, 1)]",
          "BLOCK RECORD BLOKO\tACAD_XREC_ROUNDTRIP\tXRECORD[(102, 'EXTNAMES'), (1, 'BLOKO'), (2, 'BLOKO')]",
          "BLOCK RECORD *MODEL_SPACE\tACAD_ASSOCNETWORK\t{}"},
         {kModelThumbnail},
         r14Differing},
        {"libredwg/example_2000.dwg",
         "libredwg/example_2000.dxf",
         {"DIMASSOC", "ACDBASSOCNETWORK"},
         {"LAYER TABLE\tACAD_LAYERSTATES\t{}", "LAYER TAVOLO 3\tADSK_XREC_LAYER_RECONCILED\tXRECORD[(290, 1)]",
          "ENTITY 3DSOLID/TAVOLO 3\tACAD_XREC_ROUNDTRIP\tXRECORD[(102, 'ACAD_SOLID_HIST'), (360, 'NONE'), "
          "(102, 'ACAD_SOLID_HIST1'), (90, 0), (102, 'ACAD_SOLID_HIST2'), (90, 737)]"},
         {kModelThumbnail},
         {kRoundTrip}},
        {"libredwg/example_2004.dwg",
         "libredwg/example_2004.dxf",
         {"DIMASSOC", "ACDBASSOCNETWORK"},
         {"LAYER 0\tADSK_XREC_LAYER_RECONCILED\tXRECORD[(290, 1)]"},
         {kModelThumbnail},
         {kRoundTrip, kThumbnailNotInTwin}},
        // Its layers have no dictionaries; the twin's writer gave them some.
        {"libredwg/sample_2000.dwg", "libredwg/sample_2000.dxf", {}, {}, {}, {"LAYER "}},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", {}, {}, {}, {kRoundTrip}},
        {"libredwg/2000/Leader.dwg",
         "libredwg/2000/Leader.dxf",
         {},
         {},
         {kModelThumbnail},
         {kRoundTrip, kThumbnailNotInTwin}},
        {"libredwg/2004/Leader.dwg",
         "libredwg/2004/Leader.dxf",
         {},
         {},
         {kModelThumbnail},
         {kRoundTrip, kThumbnailNotInTwin}},
        {"libredwg/2000/entities-3d.dwg", "libredwg/2000/entities-3d.dxf", {}, {}, {}, {kRoundTrip}},
        // Model space's own dictionary: its thumbnail as the twin's, and
        // what the open names (a print configuration) left out.
        {"libredwg/2000/PolyLine3D.dwg", "libredwg/2000/PolyLine3D.dxf", {}, {}, {kModelThumbnail}, {kRoundTrip}},
        {"libredwg/2000/PolyLine2D.dwg", "libredwg/2000/PolyLine2D.dxf", {"LAYOUTPRINTCONFIG"}, {}, {}, {kRoundTrip}},
        {"csharp-dwg-lib/sample_AC1014.dwg",
         "csharp-dwg-lib/sample_AC1015_ascii.dxf",
         {"DIMASSOC"},
         {"BLOCK RECORD *MODEL_SPACE\tACAD_LAYOUTSELFREF\tXRECORD[(340, 'BLOCK_RECORD')]",
          "LAYER 0___1\tASDK_XREC_ANNO_SCALE_INFO\tXRECORD[(70, 1), (340, 'SCALE'), (340, 'LAYER'), (70, -1)]"},
         {},
         {kRoundTrip, "\tACAD_LAYOUTSELFREF\t"}},
        {"csharp-dwg-lib/sample_AC1015.dwg",
         "csharp-dwg-lib/sample_AC1015_ascii.dxf",
         {"DIMASSOC"},
         {"ENTITY TEXT/0___1/(147.819447, 10.325741, 0.0)\tACDBCONTEXTDATAMANAGER/ACDB_ANNOTATIONSCALES\t{}",
          // A layout beyond the saved file's two keeps the file's dictionary.
          "LAYOUT MYLAYOUT\tACAD_XREC_ROUNDTRIP\tXRECORD[(102, 'SHADEPLOT'), (70, 0), (102, 'SHADEPLOTRESLEVEL'), "
          "(70, 2), (102, 'SHADEPLOTCUSTOMDPI'), (70, 300)]"},
         {},
         {kRoundTrip}},
        {"csharp-dwg-lib/sample_AC1018.dwg",
         "csharp-dwg-lib/sample_AC1018_ascii.dxf",
         {},
         {},
         {kModelThumbnail},
         {kRoundTrip, kThumbnailNotInTwin}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dwg);
        if (!fs::exists(kTestData / row.dwg))
            GTEST_SKIP() << "no test data";
        startSessionLineTypes();
        OpenedDrawing opened(kTestData / row.dwg);
        ASSERT_TRUE(opened.opened);
        std::set<std::string> named = namedKinds(opened.named);
        for (const std::string& kind : row.named)
            EXPECT_TRUE(named.count(kind)) << kind;
        // Those on records the save writes are carried. The materials
        // named are those the named-object dictionary lists under names of
        // their own; what the records point at are the save's own.
        named.erase("XRECORD");
        named.erase("MATERIAL");
        named.insert("ACAD_PROXY_OBJECT");
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::multiset<std::string> written = dictionaryLines(saved, named);
        for (const std::string& line : row.holds)
            EXPECT_EQ(written.count(line), 1u) << line;
        for (const std::string& start : row.holdsStarts)
            EXPECT_EQ(std::count_if(written.begin(), written.end(),
                                    [&](const std::string& line) { return line.rfind(start, 0) == 0; }),
                      1)
                << start;
        const auto compared = [&](const std::multiset<std::string>& lines) {
            std::multiset<std::string> kept;
            for (const std::string& line : lines)
                if (std::none_of(row.differing.begin(), row.differing.end(),
                                 [&](const std::string& part) { return line.find(part) != std::string::npos; }))
                    kept.insert(line);
            return kept;
        };
        const std::multiset<std::string> mine = compared(written);
        const std::multiset<std::string> twin = compared(dictionaryLines(kTestData / row.twin, named));
        std::vector<std::string> lost, gained;
        std::set_difference(twin.begin(), twin.end(), mine.begin(), mine.end(), std::back_inserter(lost));
        std::set_difference(mine.begin(), mine.end(), twin.begin(), twin.end(), std::back_inserter(gained));
        EXPECT_TRUE(lost.empty() && gained.empty())
            << "lost:\n" << testing::PrintToString(lost) << "\ngained:\n" << testing::PrintToString(gained);
    }
}

// The saved file opened and saved again gives the same bytes: what it
// carries of the dictionaries reads back as it was written.
TEST_F(DwgExtensionDictionaries, ASecondSaveGivesTheSameBytes)
{
    for (const char* file : {"libredwg/example_r13.dwg", "libredwg/example_r14.dwg", "libredwg/example_2000.dwg",
                             "libredwg/example_2004.dwg", "csharp-dwg-lib/sample_AC1015.dwg"}) {
        SCOPED_TRACE(file);
        if (!fs::exists(kTestData / file))
            GTEST_SKIP() << "no test data";
        const fs::path once = env.file("once.dxf");
        const fs::path twice = env.file("twice.dxf");
        ASSERT_NO_FATAL_FAILURE(saveTwice(kTestData / file, once, twice));
        EXPECT_TRUE(savedText(once) == savedText(twice));
    }
}

} // namespace
