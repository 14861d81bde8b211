// Hatches whose pattern the file names but does not define take the
// program's own pattern of that name (in millimetres in a metric drawing),
// which a save then writes; the open names them, and the patterns the
// program lacks too, whose hatches keep no lines.
#include "ezdxf_runner.h"
#include "hatch_pattern.h"
#include "opened_drawing.h"
#include "temp_environment.h"
#include "undefined_patterns.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A 10 x 10 square hatch at x with the pattern header and the pattern
// definition lines as given.
std::string hatch(int x, const std::string& name, const std::string& solid, const std::string& lines)
{
    const std::string a = std::to_string(x);
    const std::string b = std::to_string(x + 10);
    return "  0\nHATCH\n  8\n0\n100\nAcDbEntity\n100\nAcDbHatch\n 10\n0\n 20\n0\n 30\n0\n"
           "210\n0\n220\n0\n230\n1\n  2\n" + name + "\n 70\n" + solid + "\n 71\n0\n 91\n1\n"
           " 92\n7\n 72\n0\n 73\n1\n 93\n4\n 10\n" + a + "\n 20\n0\n 10\n" + b + "\n 20\n0\n 10\n" + b +
           "\n 20\n10\n 10\n" + a + "\n 20\n10\n 97\n0\n 75\n0\n 76\n1\n 52\n0\n 41\n1\n 77\n0\n" + lines +
           " 98\n0\n";
}

const std::string NoLines = " 78\n0\n";
const std::string TwoLines = " 78\n2\n 53\n45\n 43\n0\n 44\n0\n 45\n-2\n 46\n2\n 79\n2\n 49\n1\n 49\n-0.5\n"
                             " 53\n135\n 43\n0\n 44\n0\n 45\n-2\n 46\n2\n 79\n0\n";

std::string drawing(const std::string& blockEntities, const std::string& entities, int measurement = 0)
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$MEASUREMENT\n 70\n" +
           std::to_string(measurement) + "\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n" +
           blockEntities + "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n" + entities + "  0\nENDSEC\n  0\nEOF\n";
}

// Each saved hatch as its pattern name, its number of pattern lines and each
// line's angle / distance to the next.
const char* const kPatterns = R"(import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
out = []
for layout in [d.modelspace()] + [b for b in d.blocks if b.name == 'B']:
    for h in layout.query('HATCH'):
        lines = h.pattern.lines if h.pattern else []
        out.append('%s %d %s' % (h.dxf.pattern_name, len(lines),
                                 ','.join('%g/%g' % (l.angle, round(l.offset.magnitude, 4)) for l in lines)))
print('; '.join(out))
)";

} // namespace

TEST(UndefinedHatchPatterns, TakeTheProgramsOwnNamedAfterTheOpenAndSaved)
{
    std::vector<HatchPattern> own;
    readHatchPatternFile(std::filesystem::path(TARVEX_SOURCE_SUPPORT_DIR) / "tarv.pat", own);
    ASSERT_FALSE(own.empty());
    const struct {
        const char* what;
        std::string block;    // the hatches in block B
        std::string entities; // the hatches in model space
        int measurement;
        std::wstring notice;
        const char* saved; // model space first, then block B
    } cases[] = {
        {"defined by the file or solid", "", hatch(0, "MINE", "0", TwoLines) + hatch(20, "SOLID", "1", NoLines), 0,
         L"", "MINE 2 45/2.8284,135/2.8284; SOLID 0 "},
        {"one the program lacks", "", hatch(0, "NOSUCH", "0", NoLines) + hatch(20, "MINE", "0", TwoLines), 0,
         L"Hatch patterns the drawing does not define (their hatches show no lines): NOSUCH",
         "NOSUCH 0 ; MINE 2 45/2.8284,135/2.8284"},
        {"named once, in sorted order, blocks too", hatch(0, "ZIGZAG", "0", NoLines),
         hatch(0, "ANSI99", "0", NoLines) + hatch(20, "ZIGZAG", "0", NoLines) + hatch(40, "ANSI99", "0", NoLines), 0,
         L"Hatch patterns the drawing does not define (their hatches show no lines): ANSI99, ZIGZAG",
         "ANSI99 0 ; ZIGZAG 0 ; ANSI99 0 ; ZIGZAG 0 "},
        {"the program's own, in inches", hatch(0, "ansi31", "0", NoLines), hatch(0, "ANSI31", "0", NoLines), 0,
         L"Hatch patterns the drawing does not define take the program's own: ANSI31, ansi31",
         "ANSI31 1 45/0.125; ansi31 1 45/0.125"},
        {"the program's own, in millimetres", "", hatch(0, "ANSI31", "0", NoLines), 1,
         L"Hatch patterns the drawing does not define take the program's own: ANSI31", "ANSI31 1 45/3.175"},
        {"both at once", "", hatch(0, "ANSI31", "0", NoLines) + hatch(20, "NOSUCH", "0", NoLines), 0,
         L"Hatch patterns the drawing does not define take the program's own: ANSI31; those the program lacks show "
         L"no lines: NOSUCH",
         "ANSI31 1 45/0.125; NOSUCH 0 "},
    };
    ScopedTempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path original = folder.file("hatches.dxf");
        std::ofstream(original) << drawing(c.block, c.entities, c.measurement);
        const SavedLineTypes keep;
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        EXPECT_EQ(takeOwnPatternsForUndefined(opened.drawing, [&]() -> const std::vector<HatchPattern>& { return own; }),
                  c.notice);

        const std::filesystem::path saved = folder.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        if (!ezdxfAvailable())
            continue;
        int exitCode = 0;
        const std::vector<std::string> lines = runEzdxfScript(folder.path(), kPatterns, saved, exitCode);
        ASSERT_EQ(exitCode, 0);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.saved);
    }
}
