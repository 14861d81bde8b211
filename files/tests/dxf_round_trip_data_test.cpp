// Drawings opened and saved as the document does, read back by Tarvex and by
// ezdxf: what was read is written back.

#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "drawing_data.h"
#include "ezdxf_runner.h"
#include "layer.h"
#include "mtext.h"
#include "opened_drawing.h"
#include "polyline.h"
#include "spline.h"
#include "temp_environment.h"
#include "text.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Root of the drawings to read. The paths in the tests and the keys of kKnownDifferences are
// relative to it, so moving a drawing inside this folder means changing its key too.
const fs::path kTestData = TARVEX_TESTDATA_DIR;
// A second folder, for the comparison script and not for drawings. It is a std::string because it
// is pasted into a command line between single quotes.
const std::string kScripts = TARVEX_TEST_DATA_DIR;

// Makes wide names fit for std::string comparison and failure messages. Plain ASCII passes
// unchanged and each other character becomes '?', so "Plan é" gives "Plan ?" and two names that
// differ only in such characters compare equal here.
std::string narrow(const std::wstring& text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// Files that keep a difference after a round trip, each with its reason; a
// file that stops differing must leave the list.
const std::map<std::string, std::string> kKnownDifferences = {
    {"ezdxf/mtext_columns_R2000.dxf", "MTEXT columns are saved as separate texts, named on open"},
    {"ezdxf/malformed/circle_radius_le_0.dxf", "a circle of negative radius has no shape: dropped and named on open"},
    {"debian/openscad-testing-data/nothing-decimal-comma-separated.dxf",
     "its reals are written with decimal commas: each such LINE is damaged, dropped and named on open"},
    {"libredwg/2000/entities-2d.dwg", "the DWG's dimension text is a blank, the twin's empty"},
    {"libredwg/2000/entities-3d.dwg", "the DWG's dimension text is a blank, the twin's empty"},
    {"libredwg/example_r13.dwg", "the ARC_DIMENSION and ACAD_TABLE, not read and named on open, are INSERTs of "
                                 "anonymous blocks in the twin"},
    {"libredwg/example_r14.dwg", "the ARC_DIMENSION and ACAD_TABLE, not read and named on open, are INSERTs of "
                                 "anonymous blocks in the twin"},
    {"libredwg/example_2000.dwg", "the twin keeps a dimension block none of its dimensions names, which the DWG "
                                  "read leaves out"},
    {"libredwg/example_2004.dwg", "the twin keeps a dimension block none of its dimensions names, which the DWG "
                                  "read leaves out"},
    {"npm-dxf-writer/drawing.dxf", "its POLYLINE is 3D by its subclass and vertex flags, which ezdxf leaves 2D by "
                                   "its group 70 of 0"},
    {"npm-tarikjabiri-dxf/drawing.dxf", "its POLYLINE is 3D by its subclass and vertex flags, which ezdxf leaves 2D "
                                        "by its group 70 of 0"},
};

// Base of the tests below. googletest builds a new object of it for each test, so env and
// lineTypes start anew each time and are destroyed when that test ends.
class DxfRoundTripData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so without the folder ezdxf is not looked for, and a skip
        // in here also keeps the test body from running. A machine without the data or without
        // ezdxf reports skipped tests, not failures.
        if (!fs::is_directory(kTestData))
            GTEST_SKIP() << "no test data";
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
    }
    ScopedTempDir env;
    SavedLineTypes lineTypes;
};

// Every drawing of the test data that opens, saved and compared with its
// original (a DWG file with its DXF twin) by one ezdxf process.
TEST_F(DxfRoundTripData, EveryDrawingKeepsItsEntitiesAndProperties)
{
    // The index into this list names the output files. Drawings that do not open leave gaps in the
    // numbers, but no two saves share a name.
    const std::vector<fs::path> files = roundTripDrawings(kTestData);

    // The work list for the Python process, one line per saved drawing with four fields parted by
    // tabs. Collecting the pairs first lets a single process compare them, instead of one start of
    // Python per drawing.
    const fs::path listPath = env.file("round_trip.txt");
    std::ofstream list(listPath);
    int saved = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& path = files[i];
        fs::path original = path;
        std::string scope = "all";
        // A DWG is judged by the DXF of the same name beside it: libredwg/example_2000.dwg is
        // compared with libredwg/example_2000.dxf, under the scope "model" instead of "all". With
        // no such file, original goes back to the DWG path, which the check after the save
        // recognises.
        if (isDwg(path)) {
            original = path;
            original.replace_extension(".dxf");
            scope = "model";
            if (!fs::exists(original))
                original = path; // no twin: only the audit speaks
        }
        // A drawing that does not open is passed over without a failure. The lower bound on saved
        // after the loop is what notices if this happens to too many of them.
        OpenedDrawing opened(path);
        if (!opened.opened)
            continue;
        const fs::path output = env.file("out" + std::to_string(i) + ".dxf");
        // A failed save ends the whole test here, before the comparison runs, so differences in
        // other drawings are not reported in that run.
        ASSERT_TRUE(opened.save(output)) << path;
        ++saved;
        // True just for a DWG without a twin; a DXF also has original equal to path, hence the
        // second condition. The save then stands on both sides of the comparison, so it cannot
        // differ from itself and what remains to report is the audit.
        if (original == path && isDwg(path))
            original = output;
        // The path opened goes in as a field of its own because original may be the twin or the
        // save, while kKnownDifferences names the drawing that was opened, such as
        // libredwg/example_r14.dwg.
        list << original.string() << "\t" << output.string() << "\t" << scope << "\t" << path.string() << "\n";
    }
    // Flushes the list to disk before Python reads it. Without this the last lines could still sit
    // in the stream's buffer and their drawings would go uncompared.
    list.close();
    // Keeps the test from passing when hardly anything was opened, since an empty list would yield
    // no differences either.
    ASSERT_GT(saved, 50);

    const std::vector<std::string> lines =
        runPythonLines("'" + kScripts + "/round_trip_compare.py' '" + listPath.string() + "'");
    // Needed before back(), which is undefined on an empty vector. The last line must then give
    // the same count as saved, for example "compared", a tab and 120 after 120 saves, so a script
    // that stopped halfway does not pass as one that found nothing.
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "compared\t" + std::to_string(saved));
    std::map<std::string, std::vector<std::string>> differences;
    // Stops before the last line, which is the count checked above and not a difference.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        if (tab == std::string::npos)
            continue; // ezdxf's own notes on what it recovered
        // Turns the full path before the tab into the form the keys of kKnownDifferences have,
        // such as "npm-dxf-writer/drawing.dxf".
        const std::string file = fs::relative(lines[i].substr(0, tab), kTestData).string();
        const std::string what = lines[i].substr(tab + 1);
        // rfind with position 0 tests for a prefix. An original that cannot be read gives nothing
        // to compare with, so it is not counted as a difference of the save.
        if (what.rfind("original unreadable", 0) == 0)
            continue;
        differences[file].push_back(what);
    }
    // What ezdxf's audit finds in a save is never a known difference.
    for (const auto& [file, what] : differences) {
        // For a listed file just the lines starting with "audit:" are reported, for an unlisted
        // one each line is. A listed file with one entity difference and one audit line thus fails
        // with the audit line alone.
        const bool known = kKnownDifferences.count(file) != 0;
        std::string all;
        for (const std::string& line : what)
            if (!known || line.rfind("audit:", 0) == 0)
                all += "\n  " + line;
        // One failure per file with its lines gathered, and not a fatal one, so the remaining
        // files are still reported.
        if (!all.empty())
            ADD_FAILURE() << file << all;
    }
    // The other direction: a listed file that exists must have shown some difference in this run.
    // A listed file that no longer opens has none either and fails here too, so look at the open
    // before removing its entry. Files absent from the test data are let through.
    for (const auto& [file, reason] : kKnownDifferences)
        EXPECT_TRUE(differences.count(file) || !fs::exists(kTestData / file))
            << "gone, remove it from the list: " << file << " (" << reason << ")";
}

// A fixture made by ezdxf with what the model holds and other readers must
// find again: each printed line comes back the same after a Tarvex round trip.
const char* const kFixtureScript = R"PY(
import sys
import ezdxf

def write(path):
    doc = ezdxf.new("R2004")
    doc.layers.add("Hidden", color=3).off()
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0, 0, 0, 0.5), (10, 0, 0, 0, 0), (10, 5, 0, 0, -0.25)], format="xyseb", close=True)
    inner = doc.blocks.new("Inner")
    inner.add_line((0, 0), (1, 1), dxfattribs={"color": 0})
    outer = doc.blocks.new("Outer")
    outer.add_blockref("Later", (0, 0))
    later = doc.blocks.new("Later")
    later.add_circle((0, 0), 2)
    msp.add_blockref("Inner", (5, 5))
    msp.add_blockref("Outer", (9, 9))
    circle = msp.add_circle((20, 0), 3)
    circle.rgb = (12, 34, 56)
    msp.add_mtext("1\\S1/2;", dxfattribs={"insert": (0, 20), "char_height": 2})
    dim = msp.add_linear_dim(base=(0, -5), p1=(0, 0), p2=(10, 0), text="<> typ.")
    dim.render()
    msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Missing"})
    msp.add_line((0, 0), (1, 0), dxfattribs={"layer": "Hidden"})
    anonymous = doc.blocks.new_anonymous_block("U")
    anonymous.add_line((0, 0), (3, 3))
    msp.add_blockref(anonymous.name, (30, 30))
    doc.saveas(path)

def show(path):
    doc = ezdxf.readfile(path)
    msp = doc.modelspace()
    for p in msp.query("LWPOLYLINE"):
        print("lwpolyline", len(p), p.closed, [round(b, 6) for _, _, b in p.get_points("xyb")])
    for c in msp.query("CIRCLE"):
        print("circle", c.rgb)
    for m in msp.query("MTEXT"):
        print("mtext", m.plain_text())
    for d in msp.query("DIMENSION"):
        print("dimension", d.dxf.text)
    for i in msp.query("INSERT"):
        name = "anonymous" if i.dxf.name.startswith("*") else i.dxf.name
        print("insert", name, sorted(e.dxftype() for e in doc.blocks.get(i.dxf.name)))
    print("inner", [e.dxf.color for e in doc.blocks.get("Inner")])
    print("outer", [(e.dxftype(), e.dxf.name) for e in doc.blocks.get("Outer")])
    print("lines", sorted(l.dxf.layer for l in msp.query("LINE")))
    print("off", sorted(l.dxf.name for l in doc.layers if l.is_off()))
    print("audit", len(doc.audit().errors))

{"write": write, "show": show}[sys.argv[1]](sys.argv[2])
)PY";

// Compares two readings by the same show command, one of the file ezdxf wrote and one of Tarvex's
// save of it. What ezdxf itself rounds or fills in on reading therefore falls on both sides alike.
TEST_F(DxfRoundTripData, WhatTheModelHoldsComesBackInEzdxf)
{
    const std::string script = env.file("fixture.py");
    // The stream is a temporary, so it is closed at the end of this statement and the script is
    // complete on disk before Python runs it.
    std::ofstream(script) << kFixtureScript;
    const std::string made = env.file("made.dxf");
    runPythonLines("'" + script + "' write '" + made + "'");
    const std::vector<std::string> before = runPythonLines("'" + script + "' show '" + made + "'");
    // The show command prints twelve lines for this fixture. If writing or reading it failed,
    // before and after could both be empty and compare equal; this bound stops that.
    ASSERT_GE(before.size(), 8u);

    OpenedDrawing opened(made);
    ASSERT_TRUE(opened.opened);
    const std::string saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    std::vector<std::string> after = runPythonLines("'" + script + "' show '" + saved + "'");
    // Compares the lines in order, with the number of audit errors as the last one, so an extra,
    // lost or reordered entity line fails as well as a changed value.
    EXPECT_EQ(after, before);
}

// example_r14.dxf holds anonymous blocks and INSERTs of them: each INSERT
// comes back with its block's entities.
TEST_F(DxfRoundTripData, AnonymousBlocksAndTheirReferencesSurvive)
{
    const fs::path path = kTestData / "libredwg/example_r14.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << path;
    OpenedDrawing first(path);
    ASSERT_TRUE(first.opened);
    // Describes each INSERT as its block name and number of children, such as "*U3 4". A multiset
    // keeps two references to one block as two entries and makes the order of entities irrelevant.
    auto references = [](const DrawingData& drawing) {
        std::multiset<std::string> found;
        for (const EntityPtr& entity : drawing.model.entities)
            if (const auto* ref = dynamic_cast<const mmBlockRef*>(entity.get()))
                found.insert(narrow(ref->blockName) + " " + std::to_string(ref->children.size()));
        return found;
    };
    const std::multiset<std::string> original = references(first.drawing);
    // Makes sure the drawing still has what the test is about. r[0] can be read even for an empty
    // block name, because the string then starts with the space before the count.
    EXPECT_TRUE(std::any_of(original.begin(), original.end(), [](const std::string& r) { return r[0] == '*'; }));
    const std::string saved = env.file("r14.dxf");
    ASSERT_TRUE(first.save(saved));
    OpenedDrawing second(saved);
    ASSERT_TRUE(second.opened);
    EXPECT_EQ(references(second.drawing), original);
    // Equality alone would also hold if the references were empty both before and after. The count
    // is taken from the last space on, since a block name may contain spaces itself: "Door 2 5"
    // gives " 5".
    for (const std::string& r : original)
        EXPECT_NE(r.substr(r.rfind(' ')), " 0") << r;
}

// Layout names, the viewports of every layout and the off layers.
TEST_F(DxfRoundTripData, LayoutsViewportsAndOffLayersSurvive)
{
    const fs::path path = kTestData / "dxf-parser/api-cw750-details.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << path;
    // Gives a drawing as short lines: "Sheet 1 2" is the layout "Sheet 1" with two viewports, and
    // the last line counts the layers not shown. The same function serves both openings, so the
    // two results are directly comparable.
    auto summary = [](DrawingData& drawing) {
        std::vector<std::string> lines;
        for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
            const LayoutSpace& layout = *drawing.layout(i);
            lines.push_back(narrow(layout.name) + " " + std::to_string(layout.viewportIds.size()));
        }
        int off = 0;
        for (const auto& [id, layer] : drawing.layers)
            off += layer.shown ? 0 : 1;
        lines.push_back("off " + std::to_string(off));
        return lines;
    };
    OpenedDrawing first(path);
    ASSERT_TRUE(first.opened);
    const std::vector<std::string> expected = {"Sheet 1 2", "Sheet 2 1", "Sheet 3 2", "Sheet 4 3", "off 13"};
    // Checked before saving too, so that a failure tells whether reading the original went wrong
    // or the save lost something.
    EXPECT_EQ(summary(first.drawing), expected);
    const std::string saved = env.file("details.dxf");
    ASSERT_TRUE(first.save(saved));
    OpenedDrawing second(saved);
    ASSERT_TRUE(second.opened);
    EXPECT_EQ(summary(second.drawing), expected);

    const std::string script = env.file("layouts.py");
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "for l in doc.layouts:\n"
                             "    if l.name != 'Model':\n"
                             "        print(l.name, len(l.query('VIEWPORT')))\n"
                             "print('off', sum(1 for layer in doc.layers if layer.is_off()))\n";
    // In the file every layout has its viewports; ezdxf adds the sheet's own
    // one to each layout that lacks it.
    const std::vector<std::string> inEzdxf = runPythonLines("'" + script + "' '" + saved + "'");
    ASSERT_FALSE(inEzdxf.empty());
    // The script prints this line after the layouts, so it is the last. For the layouts the check
    // below looks at the start of the line alone, leaving the viewport count aside.
    EXPECT_EQ(inEzdxf.back(), "off 13");
    for (const char* name : {"Sheet 1", "Sheet 2", "Sheet 3", "Sheet 4"})
        EXPECT_TRUE(std::any_of(inEzdxf.begin(), inEzdxf.end(),
                                [&](const std::string& line) { return line.rfind(name, 0) == 0; }))
            << name;
}

// Images saved right after opening, before anything is drawn, keep their
// definitions; a relative path stays as it was.
TEST_F(DxfRoundTripData, ImagesKeepTheirDefinitionsAndPaths)
{
    const fs::path path = kTestData / "ezdxf/viewports.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << path;
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    const std::string saved = env.file("images.dxf");
    ASSERT_TRUE(opened.save(saved));
    const std::string script = env.file("images.py");
    // Prints one line per file given, so the original and the save are read by one run. The set
    // folds images that share a file name and sorting fixes the order, which makes the two lines
    // comparable as text.
    std::ofstream(script) << "import sys, ezdxf\n"
                             "for f in sys.argv[1:]:\n"
                             "    doc = ezdxf.readfile(f)\n"
                             "    images = doc.modelspace().query('IMAGE')\n"
                             "    print(len(images), sorted(set(i.image_def.dxf.filename for i in images if i.image_def)))\n";
    const std::vector<std::string> lines = runPythonLines("'" + script + "' '" + path.string() + "' '" + saved + "'");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], lines[0]);
    // Python prints strings in a list with each backslash doubled, and C++ needs each of those
    // escaped again: the four here stand for the single one in .\image1.jpg. It also proves the
    // original has such an image, as two empty results would be equal.
    EXPECT_NE(lines[0].find(".\\\\image1.jpg"), std::string::npos) << lines[0];
}

// Centred, right-aligned and middle texts stand on their alignment point;
// saving and reading again keeps where they stand.
TEST_F(DxfRoundTripData, AlignedTextsStandOnTheirAlignmentPoints)
{
    const fs::path path = kTestData / "ezdxf/text_alignments.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << path;
    const std::string script = env.file("align.py");
    std::ofstream(script) << "import sys, ezdxf\n"
                             "for t in ezdxf.readfile(sys.argv[1]).modelspace().query('TEXT'):\n"
                             "    p = t.dxf.align_point if t.dxf.hasattr('align_point') else t.dxf.insert\n"
                             "    print(t.dxf.text, t.dxf.halign, t.dxf.valign, p.x, p.y)\n";
    // Alignment as ezdxf reads it, by text: horizontal code, vertical code, x, y. The codes are
    // kept as doubles to share one vector with the coordinates.
    std::map<std::wstring, std::vector<double>> points;
    for (const std::string& line : runPythonLines("'" + script + "' '" + path.string() + "'")) {
        // Reads words, so this suits texts of one word. In a text with spaces the second word
        // would be taken for the horizontal code; the loop below leaves such texts out of the
        // alignment checks.
        std::istringstream in(line);
        std::string text;
        double h = 0, v = 0, x = 0, y = 0;
        in >> text >> h >> v >> x >> y;
        points[std::wstring(text.begin(), text.end())] = {h, v, x, y};
    }
    OpenedDrawing first(path);
    ASSERT_TRUE(first.opened);
    int checked = 0;
    std::map<std::wstring, mmPoint> placed;
    for (const EntityPtr& entity : first.drawing.model.entities) {
        const auto* text = dynamic_cast<const mmText*>(entity.get());
        if (!text)
            continue;
        // Recorded before the alignment checks, so the comparison after the save also covers texts
        // those checks pass over.
        placed[text->text] = text->vertices[0];
        const auto found = points.find(text->text);
        if (found == points.end() || text->text.str().find(L' ') != std::wstring::npos)
            continue;
        const int h = static_cast<int>(found->second[0]);
        const int v = static_cast<int>(found->second[1]);
        const double x = found->second[2];
        const double y = found->second[3];
        // The extent is compared within two hundredths of the text height: for a height of 2.5
        // that is 0.05.
        const double tolerance = 0.02 * text->height;
        const DrawingRect& box = text->extent;
        // DXF horizontal codes: 1 is centred, 2 right-aligned, 4 middle. For 1 and 4 the middle of
        // the box must be at x, so a box from 3 to 7 belongs to an alignment point at 5; for 2 it
        // is the right edge.
        if (h == 1 || h == 4) {
            EXPECT_NEAR((box.minX + box.maxX) / 2.0, x, tolerance) << narrow(text->text);
            ++checked;
        } else if (h == 2) {
            EXPECT_NEAR(box.maxX, x, tolerance) << narrow(text->text);
            ++checked;
        }
        // The first vertex lies below the alignment point by half the height for middle texts and
        // by the full height for top ones. With height 2 and y 10 it is at 9 or 8. Horizontal code
        // 4 means middle in both directions, whatever the vertical code is.
        if (h == 4 || v == 2) {
            EXPECT_NEAR(text->vertices[0].y + text->height / 2.0, y, 1e-9) << narrow(text->text);
        } else if (v == 3) {
            EXPECT_NEAR(text->vertices[0].y + text->height, y, 1e-9) << narrow(text->text);
        }
    }
    // The exact number of horizontal checks made. Without it, texts that were not found would make
    // the test pass by checking nothing.
    EXPECT_EQ(checked, 9);

    const std::string saved = env.file("aligned.dxf");
    ASSERT_TRUE(first.save(saved));
    OpenedDrawing second(saved);
    ASSERT_TRUE(second.opened);
    int compared = 0;
    for (const EntityPtr& entity : second.drawing.model.entities) {
        const auto* text = dynamic_cast<const mmText*>(entity.get());
        // Asks with count first because operator[] would insert a missing text into placed and
        // change the size compared at the end.
        if (!text || !placed.count(text->text))
            continue;
        EXPECT_NEAR(text->vertices[0].x, placed[text->text].x, 1e-6) << narrow(text->text);
        EXPECT_NEAR(text->vertices[0].y, placed[text->text].y, 1e-6) << narrow(text->text);
        ++compared;
    }
    // Each text must be found again once. This relies on the texts in the drawing being distinct,
    // since placed holds one entry per text.
    EXPECT_EQ(compared, static_cast<int>(placed.size()));
}

// A DWG spline given by fit points and end tangents is the curve its DXF
// twin stores.
TEST_F(DxfRoundTripData, DwgFitSplinesWithTangentsMatchTheDxfTwin)
{
    for (const char* name : {"libredwg/example_2000", "libredwg/example_r14"}) {
        const fs::path dwg = kTestData / (std::string(name) + ".dwg");
        const fs::path dxf = kTestData / (std::string(name) + ".dxf");
        if (!fs::exists(dwg) || !fs::exists(dxf))
            continue;
        SCOPED_TRACE(name);
        OpenedDrawing fromDwg(dwg);
        OpenedDrawing fromDxf(dxf);
        ASSERT_TRUE(fromDwg.opened && fromDxf.opened);
        // The pointers belong to the entities of the drawing passed in, so they are valid while
        // fromDwg and fromDxf live, which is to the end of this pass.
        auto splines = [](const DrawingData& drawing) {
            std::vector<const mmSpline*> found;
            for (const EntityPtr& entity : drawing.model.entities)
                if (const auto* spline = dynamic_cast<const mmSpline*>(entity.get()))
                    found.push_back(spline);
            return found;
        };
        // The first fit point of each twin spline that stores both tangents.
        const std::string script = env.file("tangents.py");
        std::ofstream(script) << "import sys, ezdxf\n"
                                 "for s in ezdxf.readfile(sys.argv[1]).modelspace().query('SPLINE'):\n"
                                 "    if len(s.fit_points) and s.dxf.hasattr('start_tangent') and "
                                 "s.dxf.hasattr('end_tangent'):\n"
                                 "        print(s.fit_points[0][0], s.fit_points[0][1])\n";
        std::vector<std::pair<double, double>> withTangents;
        for (const std::string& line : runPythonLines("'" + script + "' '" + dxf.string() + "'")) {
            std::istringstream in(line);
            double x = 0, y = 0;
            in >> x >> y;
            withTangents.emplace_back(x, y);
        }
        // If the twin had no spline with both tangents, there would be nothing for the DWG splines
        // to match.
        ASSERT_FALSE(withTangents.empty());
        const auto a = splines(fromDwg.drawing);
        const auto b = splines(fromDxf.drawing);
        int matched = 0;
        for (const mmSpline* dwgSpline : a) {
            // Leaves out splines without fit points, and tests that first, since the comparison
            // reads vertices[0]. The others count just if their first fit point lies within 0.001
            // of one the script printed.
            if (dwgSpline->vertices.count == 0 ||
                std::none_of(withTangents.begin(), withTangents.end(), [&](const auto& p) {
                    return std::fabs(p.first - dwgSpline->vertices[0].x) < 1e-3 &&
                           std::fabs(p.second - dwgSpline->vertices[0].y) < 1e-3;
                }))
                continue;
            // Its twin: the spline of the same fit points.
            const auto twin = std::find_if(b.begin(), b.end(), [&](const mmSpline* s) {
                return s->vertices.count == dwgSpline->vertices.count && s->vertices.count > 0 &&
                       std::fabs(s->vertices[0].x - dwgSpline->vertices[0].x) < 1e-3 &&
                       std::fabs(s->vertices[0].y - dwgSpline->vertices[0].y) < 1e-3;
            });
            // The twin is dereferenced from here on, so a missing one must end the test. The equal
            // sizes asserted next keep the index k valid for both lists of control points.
            ASSERT_NE(twin, b.end());
            ASSERT_EQ((*twin)->controlPoints.size(), dwgSpline->controlPoints.size());
            const DrawingRect& e = (*twin)->extent;
            // The larger side of the twin's extent scales the tolerance for control points: a
            // curve 200 units wide may be off by 0.0002. Knots below are held to a fixed 0.000001,
            // as far as both lists reach.
            const double size = std::max(e.maxX - e.minX, e.maxY - e.minY);
            for (std::size_t k = 0; k < dwgSpline->controlPoints.size(); ++k)
                EXPECT_NEAR(dwgSpline->controlPoints[k], (*twin)->controlPoints[k], 1e-6 * size) << k;
            for (std::size_t k = 0; k < dwgSpline->knots.size() && k < (*twin)->knots.size(); ++k)
                EXPECT_NEAR(dwgSpline->knots[k], (*twin)->knots[k], 1e-6) << k;
            ++matched;
        }
        // Demands at least one compared spline per pair of files, so that the filter above cannot
        // quietly reject them all.
        EXPECT_GE(matched, 1);
    }
}

} // namespace
