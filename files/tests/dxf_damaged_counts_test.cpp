// Records whose counts, indices or references cannot hold: each is named
// after the open, and what is saved passes ezdxf's audit.
#include "dxf_open.h"

#include "drawing_data.h"
#include "dxf_context.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A sound LINE that follows the damaged record in most rows. When ezdxf still counts it in the
// save, the reader found its way from the bad record to the next one.
const char* const kLine = "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n11\n1.0\n21\n1.0\n";

// The flags land in group 70: 64 marks a vertex of a polygon mesh, and 192 (128 + 64) a corner of
// a polyface.
std::string vertex(double x, double y, int flags)
{
    return "0\nVERTEX\n8\n0\n10\n" + std::to_string(x) + "\n20\n" + std::to_string(y) + "\n30\n0.0\n70\n" +
           std::to_string(flags) + "\n";
}

// Flag 128 without 64 makes the VERTEX a face, so its own point is unused. Groups 71 to 73 number
// the polyface's corners from 1, and a negative number means the same corner with a hidden edge:
// -30000 asks for corner 30000.
std::string face(int a, int b, int c)
{
    return "0\nVERTEX\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n70\n128\n71\n" + std::to_string(a) + "\n72\n" +
           std::to_string(b) + "\n73\n" + std::to_string(c) + "\n";
}

// The M and N sizes are written as given, independent of how many vertices follow, so a header can
// claim 30000 x 30000 = 900,000,000 points and bring one.
std::string mesh(const std::string& m, const std::string& n, int vertices)
{
    std::string text = "0\nPOLYLINE\n8\n0\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n16\n71\n" + m + "\n72\n" + n + "\n";
    // Walks a grid two points wide: 0 to 3 give (0,0), (1,0), (0,1) and (1,1), which fills a 2 by
    // 2 mesh exactly.
    for (int i = 0; i < vertices; ++i)
        text += vertex(i % 2, i / 2, 64);
    return text + "0\nSEQEND\n8\n0\n";
}

// The header's 3 vertices and 2 faces are fixed, whatever faces holds. The three corners come
// first, so valid indices are 1 to 3 and a face naming 4 points past them.
std::string polyface(const std::string& faces)
{
    return "0\nPOLYLINE\n8\n0\n66\n1\n10\n0.0\n20\n0.0\n30\n0.0\n70\n64\n71\n3\n72\n2\n" + vertex(0, 0, 192) +
           vertex(1, 0, 192) + vertex(0, 1, 192) + faces + "0\nSEQEND\n8\n0\n";
}

// Group 76 carries count while the loop writes vertices points, so the two can disagree. The
// points lie 5 apart on the x axis, which keeps them distinct.
std::string leader(const std::string& count, int vertices)
{
    std::string text = "0\nLEADER\n100\nAcDbEntity\n8\n0\n100\nAcDbLeader\n3\nStandard\n71\n1\n72\n0\n73\n3\n74\n0\n75\n0\n40\n0.0\n41\n0.0\n76\n" +
                       count + "\n";
    for (int i = 0; i < vertices; ++i)
        text += "10\n" + std::to_string(i * 5) + ".0\n20\n0.0\n30\n0.0\n";
    return text;
}

// The knot count in group 72 always matches the knots written. What can fail is the relation
// between the numbers: degree 3 with 4 control points needs 4 + 3 + 1 = 8 knots.
std::string spline(int knots)
{
    std::string text = "0\nSPLINE\n8\n0\n70\n8\n71\n3\n72\n" + std::to_string(knots) + "\n73\n4\n74\n0\n";
    for (int i = 0; i < knots; ++i)
        text += "40\n" + std::to_string(i) + ".0\n";
    for (int i = 0; i < 4; ++i)
        text += "10\n" + std::to_string(i) + ".0\n20\n" + std::to_string(i % 2) + ".0\n30\n0.0\n";
    return text;
}

// The major axis has y and z fixed at 0, so a majorX of "0.0" leaves it without length or
// direction. The parameters run from 0 to 2 pi, a full ellipse.
std::string ellipse(const char* majorX, const char* ratio)
{
    return std::string("0\nELLIPSE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n") + majorX + "\n21\n0.0\n31\n0.0\n40\n" +
           ratio + "\n41\n0.0\n42\n6.283185307179586\n";
}

std::string insertOf(const std::string& block)
{
    return "0\nINSERT\n8\n0\n2\n" + block + "\n10\n0.0\n20\n0.0\n";
}

// Blocks of the given names and contents, then the entities.
std::string drawingOf(const std::vector<std::pair<std::string, std::string>>& blocks, const std::string& entities)
{
    std::string text;
    // Without blocks the section is left out entirely, and the file holds ENTITIES alone.
    if (!blocks.empty()) {
        text += "0\nSECTION\n2\nBLOCKS\n";
        for (const auto& [name, inner] : blocks)
            text += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n" + inner + "0\nENDBLK\n";
        text += "0\nENDSEC\n";
    }
    return text + "0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// ezdxf loads the file strictly, audits it, and counts its entities by
// kind: "LINE" in model space, "B:LINE" in the blocks it holds.
const char* const kAuditScript = R"(import sys, collections, ezdxf
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for error in auditor.errors:
    print('error\t%s' % error.message)
counts = collections.Counter()
for e in doc.modelspace():
    counts[e.dxftype()] += 1
    if e.dxftype() == 'LEADER':
        print('leader vertices\t%d' % len(e.vertices))
for block in doc.blocks:
    name = block.name.lower()
    if name.startswith('*model_space') or name.startswith('*paper_space'):
        continue
    for e in block:
        counts['B:' + e.dxftype()] += 1
for key, n in sorted(counts.items()):
    print('%s\t%d' % (key, n))
)";

struct Row {
    const char* name;
    std::string dxf;
    const char* named;                  // the "Not read" list
    std::map<std::string, int> saved;   // what ezdxf counts in the saved file
};

// The expected counts show what a loop costs: the one INSERT that closes it. For A holding B and B
// holding A, two block INSERTs become one and both LINEs stay; three blocks in a ring keep two of
// three. The INSERT in model space survives.
std::vector<Row> rows()
{
    const std::string selfLoop = drawingOf({{"SELF", kLine + insertOf("SELF")}}, insertOf("SELF"));
    return {
        {"mesh of 30,000 by 30,000 with one vertex", drawingOf({}, mesh("30000", "30000", 1) + kLine),
         "1 POLYLINE (damaged)", {{"LINE", 1}}},
        {"mesh of 2 by 2 with four vertices", drawingOf({}, mesh("2", "2", 4) + kLine), "", {{"LINE", 1}, {"POLYLINE", 1}}},
        {"polyface face naming a fourth of three vertices",
         drawingOf({}, polyface(face(1, 2, 3) + face(1, 2, 4)) + kLine), "1 POLYLINE face naming a vertex it lacks",
         {{"LINE", 1}, {"POLYLINE", 1}}},
        {"polyface face naming vertex -30,000", drawingOf({}, polyface(face(1, -30000, 3)) + kLine),
         "1 POLYLINE face naming a vertex it lacks", {{"LINE", 1}, {"POLYLINE", 1}}},
        {"leader counting 30,000 of its 2 vertices", drawingOf({}, leader("30000", 2) + kLine), "",
         {{"LINE", 1}, {"LEADER", 1}, {"leader vertices", 2}}},
        {"leader of one vertex", drawingOf({}, leader("1", 1) + kLine), "1 LEADER (damaged)", {{"LINE", 1}}},
        {"spline with 2 knots for 4 control points", drawingOf({}, spline(2) + kLine), "1 SPLINE",
         {{"LINE", 1}}},
        {"spline with its 8 knots", drawingOf({}, spline(8) + kLine), "", {{"LINE", 1}, {"SPLINE", 1}}},
        {"ellipse of no major axis", drawingOf({}, ellipse("0.0", "0.5") + kLine), "1 ELLIPSE", {{"LINE", 1}}},
        {"ellipse of a ratio of 0", drawingOf({}, ellipse("2.0", "0.0") + kLine), "", {{"ELLIPSE", 1}, {"LINE", 1}}},
        {"block inserting itself", selfLoop, "1 INSERT looping back into a block that holds it (first: SELF)",
         {{"INSERT", 1}, {"B:LINE", 1}}},
        {"blocks inserting each other",
         drawingOf({{"A", kLine + insertOf("B")}, {"B", kLine + insertOf("A")}}, insertOf("A")),
         "1 INSERT looping back into a block that holds it (first: A)", {{"INSERT", 1}, {"B:LINE", 2}, {"B:INSERT", 1}}},
        {"an unused loop of three blocks",
         drawingOf({{"A", insertOf("B")}, {"B", insertOf("C")}, {"C", kLine + insertOf("A")}}, kLine),
         "1 INSERT looping back into a block that holds it (first: A)", {{"LINE", 1}, {"B:LINE", 1}, {"B:INSERT", 2}}},
    };
}

} // namespace

TEST(DxfDamagedCounts, EachBrokenCountIndexOrLoopIsNamedAndTheSaveAuditsClean)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf not found";
    ScopedTempDir dir;
    const fs::path folder = dir.path();
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        SavedLineTypes keepLineTypes;
        const fs::path input = folder / "input.dxf";
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the reader opens it. Each row overwrites the same input.
        std::ofstream(input) << row.dxf;
        DrawingData drawing;
        const DxfReadResult result = readDxfDrawing(input, drawing, defaultDxfHost(), nullptr);
        // Damage inside a record must not stop the drawing from opening. A failure here ends the
        // whole test, so later rows do not run.
        ASSERT_TRUE(result.opened());
        // The list is compared whole, so an empty string in a row demands that nothing is
        // reported.
        EXPECT_EQ(QString::fromStdWString(result.notRead.list()).toStdString(), row.named);

        const fs::path saved = folder / "saved.dxf";
        std::wstring error;
        ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
        // Starts at a failing value, so the check for 0 below cannot pass on the initial value.
        int exitCode = -1;
        std::map<std::string, int> counts;
        std::vector<std::string> errors;
        for (const std::string& line : runEzdxfScript(folder, kAuditScript, saved, exitCode)) {
            const std::size_t tab = line.rfind('\t');
            // Error lines hold a tab too, so they must be caught first; otherwise their message
            // text would reach std::stoi, which throws on words. A line such as "B:LINE", tab, "2"
            // becomes the count 2 under "B:LINE".
            if (line.rfind("error\t", 0) == 0)
                errors.push_back(line);
            else if (tab != std::string::npos)
                counts[line.substr(0, tab)] = std::stoi(line.substr(tab + 1));
        }
        // An exception from ezdxf's strict load ends the script with a nonzero code, which tells a
        // file that would not load from one with wrong counts.
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(errors, std::vector<std::string>{});
        // Whole maps are compared, so an extra kind fails as surely as a lost one. The "leader
        // vertices" entry is the number of points in the LEADER, not a number of entities.
        EXPECT_EQ(counts, row.saved);
    }
}
