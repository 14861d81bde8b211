// A DWG file opened and saved keeps the tree of its named-object dictionary
// as the DXF file the same program wrote of the drawing holds it: each
// entry is in the saved file under the same path with the same kind, or the
// open named its kind; what the save lists beyond its own dictionaries'
// entries (scales, drawing variables, dictionaries and XRECORDs of other
// names) holds the twin's values. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "named_kinds.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <cctype>
#include <set>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

const std::string kScript = std::string(TARVEX_TEST_DATA_DIR) + "/dictionary_dump.py";

// The named-object tree's lines (dictionary_dump.py) in capitals: an R14
// file holds its names so.
std::set<std::string> treeLines(const fs::path& dxf)
{
    std::set<std::string> upper;
    for (std::string line : runPythonLines("'" + kScript + "' '" + dxf.string() + "' tree")) {
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::toupper(c); });
        upper.insert(line);
    }
    return upper;
}

// "ENTRY PATH KIND" split; value lines give the path and an empty kind.
std::pair<std::string, std::string> pathAndKind(const std::string& line)
{
    const std::size_t start = line.find(' ') + 1;
    if (line.rfind("ENTRY ", 0) != 0)
        return {line.substr(start, line.find(' ', start) - start), ""};
    const std::size_t last = line.rfind(' ');
    return {line.substr(start, last - start), line.substr(last + 1)};
}

class DwgNamedObjects : public EzdxfSaveTest {};

TEST_F(DwgNamedObjects, EachReleaseKeepsTheTreeItsDxfTwinHolds)
{
    // What a save lists of its own: paths of these are stood for, their
    // values the save's.
    DrawingData empty;
    empty.addLayout();
    const fs::path templateFile = env.file("template.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(templateFile, empty, &empty.imageDefs, error));
    std::set<std::string> ownPaths;
    for (const std::string& line : treeLines(templateFile))
        ownPaths.insert(pathAndKind(line).first);

    struct Row {
        const char* dwg;
        const char* twin;
        std::vector<std::string> named; // kinds the open must name
        std::vector<std::string> holds; // lines the saved file must hold
        // Paths (by their start) the twin's writer added or renamed.
        std::vector<std::string> twinsOwn;
    };
    // The twins' writer added the visual styles of later releases, and
    // numbered the schemas of the decomposition data anew.
    const std::vector<std::string> laterStyles = {
        "ACAD_VISUALSTYLE/HIDDEN ",   "ACAD_VISUALSTYLE/SHADED ",   "ACAD_VISUALSTYLE/SHADED WITH EDGES ",
        "ACAD_VISUALSTYLE/SHADES OF GRAY ", "ACAD_VISUALSTYLE/SKETCHY ", "ACAD_VISUALSTYLE/WIREFRAME ",
        "ACAD_VISUALSTYLE/X-RAY "};
    const std::string schemas = "ACDSDECOMPOSEDATA/ACDSSCHEMAS/";
    // To the header's round-trip data of the R14 files it added entries of
    // its own and wrote the dimension style's anew.
    const std::vector<std::string> roundTripOwn = {
        "ACDBHEADERROUNDTRIPXREC/CEPSNID ", "ACDBHEADERROUNDTRIPXREC/COLORDICT ",
        "ACDBHEADERROUNDTRIPXREC/MATERIALDICT ", "ACDBHEADERROUNDTRIPXREC/DIMSTYLEDATA "};
    // A file of a release before the section and detail view styles, to
    // which the twins' writer added them.
    std::vector<std::string> viewStyles = {"ACAD_CIP_PREVIOUS_PRODUCT_INFO ", "ACAD_DETAILVIEWSTYLE",
                                           "ACAD_SECTIONVIEWSTYLE", "ACDBVARIABLEDICTIONARY/CVIEWDETAILSTYLE ",
                                           "ACDBVARIABLEDICTIONARY/CVIEWSECTIONSTYLE "};
    viewStyles.insert(viewStyles.end(), laterStyles.begin(), laterStyles.end());
    const Row rows[] = {
        {"libredwg/example_r13.dwg",
         "libredwg/example_r13.dxf",
         {"WIPEOUTVARIABLES", "FIELDLIST"},
         {"ENTRY ACDBHEADERROUNDTRIPXREC/UCSORGBACK XRECORD", "ENTRY ACDSDECOMPOSEDATA/ACDSRECORDS DICTIONARY"},
         {}},
        {"libredwg/example_r14.dwg",
         "libredwg/example_r14.dxf",
         {"WIPEOUTVARIABLES", "ACDBASSOCNETWORK", "ACDBDETAILVIEWSTYLE"},
         {"VALUE ACDBVARIABLEDICTIONARY/PROJECTNAME ''", "VALUE ACDBVARIABLEDICTIONARY/TEXTJUSTIFY 'ALIGN'"},
         roundTripOwn},
        {"libredwg/example_2000.dwg",
         "libredwg/example_2000.dxf",
         {"WIPEOUTVARIABLES", "ACDBASSOCNETWORK", "ACDBASSOCPERSSUBENTMANAGER", "ACDBPERSSUBENTMANAGER",
          "ACDBDETAILVIEWSTYLE", "ACDBSECTIONVIEWSTYLE"},
         {"ENTRY ACAD_ASSOCNETWORK DICTIONARY", "VALUE ACAD_CIP_PREVIOUS_PRODUCT_INFO [(300, 'ACDMAC'), (300, '2018'), "
                                               "(300, 'ACD_F_S')]"},
         {}},
        {"libredwg/example_2004.dwg",
         "libredwg/example_2004.dxf",
         {"WIPEOUTVARIABLES", "ACDBASSOCNETWORK"},
         {"ENTRY ACDSDECOMPOSEDATA/ACDSSCHEMAS DICTIONARY"},
         {schemas}},
        {"libredwg/2000/TS1.dwg",
         "libredwg/2000/TS1.dxf",
         {"FIELDLIST"},
         {"ENTRY ACAD_SCALELIST/D2 SCALE", "VALUE ACAD_SCALELIST/D2 [(70, 0), (300, '1\\'-0\" = 1\\'-0\"'), "
                                           "(140, 12.0), (141, 12.0), (290, 0)]"},
         viewStyles},
        {"libredwg/2000/Leader.dwg",
         "libredwg/2000/Leader.dxf",
         {"RASTERVARIABLES", "ACDBDETAILVIEWSTYLE"},
         {"ENTRY ACAD_IMAGE_DICT DICTIONARY"},
         {schemas}},
        {"libredwg/2004/Leader.dwg",
         "libredwg/2004/Leader.dxf",
         {"RASTERVARIABLES", "ACDBSECTIONVIEWSTYLE"},
         {"ENTRY ACAD_IMAGE_DICT DICTIONARY"},
         {schemas}},
        {"libredwg/r14/Leader.dwg",
         "libredwg/r14/Leader.dxf",
         {"RASTERVARIABLES"},
         {"ENTRY ACDBHEADERROUNDTRIPXREC/PSVPSCALE XRECORD"},
         roundTripOwn},
        {"libredwg/2000/PolyLine2D.dwg",
         "libredwg/2000/PolyLine2D.dxf",
         {"MLEADERSTYLE", "CSACDOCUMENTOPTIONS", "LAYOUTPRINTCONFIG"},
         {"ENTRY HOST_DOC_SETTINGS DICTIONARY"},
         laterStyles},
        {"libredwg/2000/PolyLine3D.dwg",
         "libredwg/2000/PolyLine3D.dxf",
         {"ACDBDETAILVIEWSTYLE"},
         {},
         {schemas, "ACDBHEADERROUNDTRIPXREC"}},
        {"libredwg/sample_2000.dwg", "libredwg/sample_2000.dxf", {}, {}, viewStyles},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dwg);
        if (!fs::exists(kTestData / row.dwg))
            GTEST_SKIP() << "no test data";
        startSessionLineTypes();
        OpenedDrawing opened(kTestData / row.dwg);
        ASSERT_TRUE(opened.opened);
        const std::set<std::string> named = namedKinds(opened.named);
        for (const std::string& kind : row.named)
            EXPECT_TRUE(named.count(kind)) << kind << ": " << QString::fromStdWString(opened.named).toStdString();
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::set<std::string> mine = treeLines(saved);
        for (const std::string& line : row.holds)
            EXPECT_TRUE(mine.count(line)) << line;
        for (const std::string& line : treeLines(kTestData / row.twin)) {
            const auto [path, kind] = pathAndKind(line);
            // The R13 and R14 twins give objects of later kinds as proxies;
            // the kinds the open carries are never left to its naming.
            const bool carriedKind = kind == "DICTIONARY" || kind == "XRECORD" || kind == "DICTIONARYVAR" ||
                                     kind == "SCALE";
            if (mine.count(line) || (named.count(kind) && !carriedKind) || kind == "ACAD_PROXY_OBJECT" ||
                (kind.empty() && ownPaths.count(path)))
                continue;
            if (std::none_of(row.twinsOwn.begin(), row.twinsOwn.end(),
                             [&](const std::string& start) { return (path + " ").rfind(start, 0) == 0; }))
                ADD_FAILURE() << "lost: " << line.substr(0, 300);
        }
    }
}

} // namespace
