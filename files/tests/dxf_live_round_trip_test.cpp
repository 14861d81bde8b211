// Every drawing of the test data opened and saved as the user does, then
// held against what it was read from by ezdxf: entity by entity in each
// space and block, the table records, the header, and what the file holds
// beyond them (groups, views, draw order, extended data of every
// application, extension dictionaries, named objects, block records with
// their units). What differs must be named on open or stand
// in the table below; a save of the save is the same bytes.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Opens and saves each drawing, opens and saves the result again, and demands that the two saves
// agree byte for byte. Pairs of original and first save are gathered in a list file, which a
// Python script reads once after the loop and answers with tab-separated lines of file, difference
// and detail. Those lines are held against the table of known differences in both directions: one
// that is not in the table fails, and so does a row that no longer shows up. The path relative to
// the test data is the key that joins the loop, the script's output and the table.
const fs::path kTestData = TARVEX_TESTDATA_DIR;
// Holds the comparison script, not the drawings. The two macros differ by one underscore, so take
// care not to swap them.
const std::string kScripts = TARVEX_TEST_DATA_DIR;

// The reasons take no part in matching. They are printed when a row's difference is no longer
// found, to tell the reader what the row was there for.
const char* const kLayoutDictionary =
    "the layout's dictionary comes back with the template's round-trip record beside the file's entries";
const char* const kTwinNavigation =
    "the twin's writer added the *Active view's ACAD_NAV_VCDISPLAY data and application, which the DWG lacks";
const char* const kTwinViewStyles =
    "the twin's writer added detail and section view styles and their variables, which the DWG lacks";
const char* const kTwinCutName = "the R14 twin cuts ACAD_EXEMPT_FROM_CAD_STANDARDS to 31 characters";
const char* const kTwinZeroedData =
    "the R14 twin gives a REGION without extended data a zeroed ACAD_OBJECT_CHANGE_GUID and names model space's "
    "record *U";
const char* const kTwinProxies =
    "the R14 twin holds as proxies what the DWG read names by kind (DIMASSOC, MULTILEADER ...), and its scales";
const char* const kTwinRefittedView =
    "the twin's writer fitted the view to a window of another shape: the same width and lower left corner";
const char* const kTwinFitWithinTolerance =
    "a spline the DWG keeps by fit points and a tolerance of 1.0: the save fits it through them";
const char* const kTwinVisualStyles =
    "the twin's writer added the visual styles of later releases (Hidden, Shaded ...), which the DWG lacks";
const char* const kScaleProxies =
    "the file's scales are proxies, told by their entries' names: the save's own scales of those names, told by "
    "their values, stand for them";

// Differences a save keeps, each with the file, what differs and why; a
// difference that goes away must leave the table.
struct KnownDifference {
    // The path relative to the test data, with forward slashes. It must equal the label written
    // into the list file, since rows are found by exact comparison.
    const char* file;
    // Each entry must be the script's second field word for word, such as "SPLINE knots"; a slight
    // change of wording there makes the row miss and the difference fail as a new one.
    std::vector<std::string> whats;
    const char* why;
};

// A file may stand in several rows, one for each reason, and each difference in a row counts by
// itself. The three ELLIPSE entries of one file, for instance, must all still appear, or the one
// that is gone is reported. Add a row with the narrowest wording the script gives, as it covers
// every difference of that wording in the file.
const std::vector<KnownDifference> kKnownDifferences = {
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", {"VIEWPORT view"},
     "an R12 viewport keeps its view in extended data, which ezdxf does not read"},
    {"debian/z88-data/b16_n.dxf", {"VIEWPORT view"},
     "an R12 viewport keeps its view in extended data, which ezdxf does not read"},
    {"debian/openscad-testing-data/ellipse-arc-rot.dxf", {"ELLIPSE axis", "ELLIPSE params", "ELLIPSE ratio"},
     "a ratio above 1 is written with the axes swapped: the same curve"},
    {"ezdxf/malformed/duplicate_handles.dxf", {"ELLIPSE axis", "ELLIPSE params", "ELLIPSE ratio"},
     "a ratio above 1 is written with the axes swapped: the same curve"},
    {"dxf-parser/arcs-as-splines.dxf", {"SPLINE degree"},
     "degree 3 given with the knots of degree 2: written as the knots give it"},
    {"dxf-parser/splines.dxf", {"SPLINE layer"},
     "the file has no LAYER table: ezdxf puts its SPLINEs on 0, Tarvex makes their layer PLOTLINES"},
    {"ezdxf/Leica_Disto_S910.dxf", {"DIMSTYLE dimlim"}, "DIMLIM 1000 is on: written as 1"},
    {"ezdxf/valid_lineweights.dxf", {"LINE lineweight"}, "10 is no lineweight DXF allows: written as the nearest, 9"},
    {"ezdxf/malformed/recover01.dxf", {"TEXT style"},
     "its texts name ROMANS, which it has no STYLE table for: the save keeps the name and adds the style, where "
     "ezdxf's recovery reads the original's as Standard"},
    {"npm-dxf-writer/drawing.dxf", {"LWPOLYLINE/POLYLINE count"},
     "its POLYLINE is 3D by its subclass and vertex flags, which ezdxf leaves 2D by its group 70 of 0"},
    {"npm-tarikjabiri-dxf/drawing.dxf", {"LWPOLYLINE/POLYLINE count"},
     "its POLYLINE is 3D by its subclass and vertex flags, which ezdxf leaves 2D by its group 70 of 0"},
    {"npm-makerjs/drawing.dxf", {"TEXT text"},
     "UTF-8 text of a file that names no code page, which ezdxf reads in code page 1252"},
    {"skymakerolof-dxf/floorplan.dxf", {"INSERT insert", "INSERT rotation", "INSERT scales"},
     "references facing down are written in world coordinates: mirrored in x, facing up"},
    {"skymakerolof-dxf/issue42.dxf", {"ARC angles", "ARC centre", "CIRCLE centre"},
     "arcs and circles facing down are written in world coordinates: the same curves"},
    // Not carried yet, or told apart by the comparison only.
    {"libredwg/2000/PolyLine2D.dxf", {"DICTIONARY lost"}, kLayoutDictionary},
    {"libredwg/2000/PolyLine3D.dxf", {"DICTIONARY lost"}, kLayoutDictionary},
    {"skymakerolof-dxf/floorplan.dxf", {"DICTIONARY lost"}, kLayoutDictionary},
    {"libredwg/sample_r14.dxf", {"OBJECT lost"}, kScaleProxies},
    {"libredwg/r14/Leader.dxf", {"OBJECT lost"}, kScaleProxies},
    {"skymakerolof-dxf/floorplan.dxf", {"OBJECT lost"},
     "an index record names references facing down, told by a first point now in world coordinates"},
    {"libredwg/r14/Leader.dxf", {"DICTIONARY lost"},
     "the VPORT table's record points at a proxy visual style, which the save writes as a null handle"},
    {"libredwg/sample_r14.dxf", {"DICTIONARY lost"},
     "the VPORT table's record points at a proxy visual style, which the save writes as a null handle"},
    // What the DWG files' DXF twins hold and the DWG files do not.
    {"libredwg/2000/TS1.dwg", {"XDATA lost", "APPID lost"}, kTwinNavigation},
    {"libredwg/sample_2000.dwg", {"XDATA lost", "APPID lost"}, kTwinNavigation},
    {"libredwg/2000/TS1.dwg", {"OBJECT lost"}, kTwinViewStyles},
    {"libredwg/sample_2000.dwg", {"OBJECT lost"},
     "the twin's writer added detail and section view styles and their variables, drawing properties and a "
     "product record, which the DWG lacks"},
    {"libredwg/r14/Leader.dwg", {"OBJECT lost"},
     "the twin's writer added detail and section view styles and their variables, and the R14 twin holds its "
     "scales as proxies"},
    {"libredwg/2000/PolyLine3D.dwg", {"OBJECT lost"},
     "the twin's writer added a header round-trip record and gave the drawing properties its own times"},
    {"libredwg/2000/PolyLine3D.dwg", {"DICTIONARY lost"}, kLayoutDictionary},
    {"libredwg/sample_2000.dwg", {"DICTIONARY lost"},
     "the twin's writer gave layers 0 and TAVOLO 1 a reconciled-layer record, which the DWG's layers lack"},
    {"libredwg/example_r14.dwg", {"XDATA lost"}, kTwinZeroedData},
    {"libredwg/example_r14.dwg", {"APPID lost"}, kTwinCutName},
    {"libredwg/r14/Leader.dwg", {"APPID lost"}, kTwinCutName},
    {"libredwg/2000/TS1.dwg", {"VPORT *Active center", "VPORT *Active height", "VPORT *Active aspect_ratio"},
     kTwinRefittedView},
    {"libredwg/example_2000.dwg",
     {"VPORT *Active center", "VPORT *Active height", "VPORT *Active aspect_ratio"}, kTwinRefittedView},
    {"libredwg/sample_2000.dwg", {"VPORT *Active center", "VPORT *Active height", "VPORT *Active aspect_ratio"},
     kTwinRefittedView},
    {"libredwg/sample_2000.dwg", {"MLEADERSTYLE dogleg_length", "MLEADERSTYLE break_gap_size"},
     "the twin's writer added a multileader style of its own sizes, which the DWG lacks"},
    {"libredwg/2000/TS1.dwg", {"VISUALSTYLE missing"}, kTwinVisualStyles},
    {"libredwg/sample_2000.dwg", {"VISUALSTYLE missing"}, kTwinVisualStyles},
    // The R14 twins keep as proxies what the DWG read names by its kind.
    {"libredwg/example_r14.dwg", {"DICTIONARY lost", "OBJECT lost"}, kTwinProxies},
    {"libredwg/r14/Leader.dwg", {"DICTIONARY lost", "XDATA lost"}, kTwinProxies},
    {"skymakerolof-dxf/issue42.dxf", {"XDATA lost"},
     "the same arcs and circles carry their data, told by a first point now in world coordinates"},
    {"libredwg/2000/entities-2d.dwg", {"DIMENSION text"}, "the DWG's dimension text is a blank, the twin's empty"},
    {"libredwg/2000/entities-3d.dwg", {"DIMENSION text"}, "the DWG's dimension text is a blank, the twin's empty"},
    {"libredwg/example_r13.dwg",
     {"INSERT count", "ARC count", "LINE count", "MTEXT count", "POINT count", "SOLID count", "BLOCK missing"},
     "the ARC_DIMENSION and ACAD_TABLE, named on open, are INSERTs of anonymous blocks in the twin, "
     "which the DWG read has not"},
    {"libredwg/example_r14.dwg",
     {"INSERT count", "ARC count", "LINE count", "MTEXT count", "POINT count", "SOLID count", "BLOCK missing"},
     "the ARC_DIMENSION and ACAD_TABLE, named on open, are INSERTs of anonymous blocks in the twin, "
     "which the DWG read has not"},
    {"libredwg/example_2000.dwg",
     {"ARC count", "LINE count", "MTEXT count", "POINT count", "SOLID count", "BLOCK missing"},
     "the twin's extra dimension block is the ARC_DIMENSION's, named on open, and goes with it"},
    {"libredwg/example_2004.dwg",
     {"ARC count", "LINE count", "MTEXT count", "POINT count", "SOLID count", "BLOCK missing"},
     "the twin's extra dimension block is the ARC_DIMENSION's, named on open, and goes with it"},
    // The DWG keeps a spline by its fit points: the reader fits the curve
    // through them, the twin's writer this one within its tolerance of 1.0.
    {"libredwg/example_2000.dwg", {"SPLINE knots", "SPLINE control points"}, kTwinFitWithinTolerance},
    {"libredwg/example_2004.dwg", {"SPLINE knots", "SPLINE control points"}, kTwinFitWithinTolerance},
    {"libredwg/example_r13.dwg", {"SPLINE knots", "SPLINE control points"}, kTwinFitWithinTolerance},
    {"libredwg/example_r14.dwg", {"SPLINE knots", "SPLINE control points"}, kTwinFitWithinTolerance},
    {"libredwg/example_r13.dwg", {"DIMSTYLE dimfit", "DIMSTYLE dimunit"}, "the DWG style's older variables"},
    {"libredwg/example_r14.dwg", {"DIMSTYLE dimfit", "DIMSTYLE dimunit"}, "the DWG style's older variables"},
    {"libredwg/r14/Leader.dwg", {"DIMSTYLE dimfit", "DIMSTYLE dimunit"}, "the DWG style's older variables"},
    {"libredwg/2000/PolyLine2D.dwg", {"DIMSTYLE dimaltf", "header $DIMALTF"}, "the DWG stores 25.4 as a float"},
    {"libredwg/2000/PolyLine3D.dwg", {"LTYPE missing"}, "PHANTOM2 of the twin is not in the DWG read"},
    {"csharp-dwg-lib/sample_AC1018.dwg",
     {"LAYER colour", "DIMSTYLE dimclrd", "DIMSTYLE dimclre", "DIMSTYLE dimclrt", "header $CECOLOR"},
     "an R2004 true colour holds no palette index: the save gives the nearest one, the twin's writer one of its "
     "own choosing"},
    {"csharp-dwg-lib/sample_AC1018.dwg", {"MTEXT text"},
     "the same line feed: the twin writes it ^J, the save \\U+000A, which ezdxf reads as the character"},
};

// Header variables a DWG file's open does not take over: the save writes
// the session's own. The files hold ATTDIA 1 and XCLIPFRAME 2 where their
// twins write 0.
const std::set<std::string> kDwgHeaderNotTaken = {"$ATTDIA", "$XCLIPFRAME"};

// (file, what) -> why.
std::map<std::pair<std::string, std::string>, std::string> knownDifferences()
{
    std::map<std::pair<std::string, std::string>, std::string> known;
    // Flattens the rows into single pairs. If a pair stands in two rows the later reason replaces
    // the earlier one, while whether the difference is known stays the same.
    for (const KnownDifference& row : kKnownDifferences)
        for (const std::string& what : row.whats)
            known[{row.file, what}] = row.why;
    return known;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    // An empty field between two tabs is kept, but a tab at the very end adds none: "a\tb\t" gives
    // two fields. An empty line gives no fields at all.
    for (std::string field; std::getline(in, field, '\t');)
        out.push_back(field);
    return out;
}

// The DXF a save is held against: the file itself, a DWG file's DXF twin
// (name.dxf, or name_ascii.dxf beside a binary one).
fs::path heldAgainst(const fs::path& path)
{
    // A DXF file is its own reference, so what the comparison shows for it is what opening and
    // saving changed.
    if (!isDwg(path))
        return path;
    // The plain name is tried first, so example_2000.dwg takes example_2000.dxf and the _ascii
    // file is used just where that one does not exist.
    for (const char* suffix : {".dxf", "_ascii.dxf"}) {
        const fs::path twin = path.parent_path() / (path.stem().string() + suffix);
        if (fs::exists(twin))
            return twin;
    }
    // An empty path means there is no twin; the caller tests for it before it adds a line to the
    // list.
    return {};
}

TEST(DxfLiveRoundTrip, WhatASaveChangesIsNamedOnOpenAndASecondSaveIsTheSame)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    SavedLineTypes lineTypes;

    const fs::path listPath = env.file("live.txt");
    std::ofstream list(listPath);
    int saved = 0;
    int compared = 0;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        const fs::path original = heldAgainst(path);
        const std::string label = fs::relative(path, kTestData).string();
        // The linetype list is shared by the process, so it is started anew before each open, here
        // and before the second one. Otherwise linetypes left by an earlier file could affect how
        // this one is read.
        startSessionLineTypes();
        OpenedDrawing first(path);
        // A file that does not open is passed over without a failure. The count checked after the
        // loop keeps the test from passing when too many drop out this way.
        if (!first.opened)
            continue;
        // The first saves get a number each because the script reads them after the loop has
        // ended. The second save is compared right here, so one name is enough and is overwritten
        // each time.
        const fs::path once = env.file("once" + std::to_string(saved) + ".dxf");
        const fs::path twice = env.file("twice.dxf");
        ASSERT_TRUE(first.save(once)) << label;
        startSessionLineTypes();
        OpenedDrawing second(once);
        ASSERT_TRUE(second.opened) << label;
        ASSERT_TRUE(second.save(twice)) << label;
        // Compared as whole texts, so even a changed order or a new handle counts as a difference.
        // No table of exceptions applies to this check.
        EXPECT_EQ(savedText(twice), savedText(once)) << "a save of the save differs: " << label;
        // Counted before the twin is looked at, so a DWG file without one also uses up its number
        // and no first save is overwritten by the next.
        ++saved;
        if (original.empty())
            continue; // a DWG file without a DXF twin: only its second save speaks
        // Four fields to a line: the reference, the save, the label the script repeats in its
        // answers, and what the open named as not taken over. The last lets the script tell
        // announced losses from silent ones.
        list << original.string() << "\t" << once.string() << "\t" << label << "\t"
             << QString::fromStdWString(first.named).toStdString() << "\n";
        ++compared;
    }
    // Closing writes out what is still buffered; without it the script could read a list that
    // lacks its last lines.
    list.close();
    // Keeps a run that compared hardly anything, because files were missing or did not open, from
    // counting as a success.
    ASSERT_GT(compared, 50);

    const std::vector<std::string> lines =
        runPythonLines("'" + kScripts + "/live_round_trip_compare.py' '" + listPath.string() + "'");
    ASSERT_FALSE(lines.empty());
    // The script ends with the number of pairs it went through. Equal counts show that it reached
    // the end of the list, and did not stop halfway with few differences to report.
    EXPECT_EQ(lines.back(), "compared\t" + std::to_string(compared));
    const auto known = knownDifferences();
    std::set<std::pair<std::string, std::string>> seen;
    std::set<std::string> dwgHeaderSeen;
    for (const std::string& line : lines) {
        const std::vector<std::string> f = fields(line);
        // A difference has exactly three fields. The closing line with the count has two, so it is
        // dropped here as well.
        if (f.size() != 3 || f[1] == "original unreadable")
            continue; // ezdxf's notes, and originals it cannot read
        const std::pair<std::string, std::string> key{f[0], f[1]};
        // Noted before the exceptions below, so the check for outdated rows sees each difference
        // reported, whether or not it is then let through.
        seen.insert(key);
        // The rfind from position 0 asks whether the text begins with "header ", without searching
        // any further.
        const bool dwgHeader = isDwg(f[0]) && f[1].rfind("header ", 0) == 0;
        // The prefix is 7 characters long, so "header $ATTDIA" becomes "$ATTDIA". These variables
        // pass for each DWG file alike; any other, such as $DIMALTF, needs a row for its file, and
        // a DXF file gets no such exception.
        if (dwgHeader && kDwgHeaderNotTaken.count(f[1].substr(7))) {
            dwgHeaderSeen.insert(f[1].substr(7));
            continue;
        }
        if (!known.count(key))
            ADD_FAILURE() << f[0] << ": " << f[1] << ": " << f[2];
    }
    // The reverse check: a row whose difference did not appear fails, so the table cannot keep
    // entries that would hide a later relapse. Rows for drawings absent from this copy of the test
    // data are let off.
    for (const auto& [key, reason] : known)
        EXPECT_TRUE(seen.count(key) || !fs::exists(kTestData / key.first))
            << "gone, remove it from the table: " << key.first << " " << key.second << " (" << reason << ")";
    // The same for the header variables, which are not tied to a file: one DWG that still shows
    // the difference is enough to keep a name in the set.
    for (const std::string& name : kDwgHeaderNotTaken)
        EXPECT_TRUE(dwgHeaderSeen.count(name)) << "a DWG file's open takes it over now, remove it: " << name;
}

} // namespace
