// A DWG opened in the running program and saved with Ctrl+S to the DXF the
// program asks for: the view the file opens on (its *Active viewport), its
// code page and its paper extents are the DWG's, as its DXF twin holds them,
// told by ezdxf.
#include "opened_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct DwgWithTwin {
    const char* dwg;
    const char* twin;
};

void PrintTo(const DwgWithTwin& row, std::ostream* out)
{
    *out << row.dwg;
}

// R2000 and R2004 files; the twins name ANSI_1250 and ANSI_1252.
const DwgWithTwin kDwgs[] = {
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf"},
    {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf"},
    {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf"},
};

// TWIN SAVED: a line per value of the saved file that is not the twin's.
const char* const kDifferences =
    "import sys, ezdxf\n"
    "twin, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])\n"
    "def close(a, b):\n"
    "    a = list(a) if isinstance(a, (tuple, list, ezdxf.math.Vec3, ezdxf.math.Vec2)) else [a]\n"
    "    b = list(b) if isinstance(b, (tuple, list, ezdxf.math.Vec3, ezdxf.math.Vec2)) else [b]\n"
    "    return len(a) == len(b) and all(abs(x - y) <= 1e-9 * max(1.0, abs(x)) for x, y in zip(a, b))\n"
    "a, b = twin.viewports.get('*Active')[0].dxf, saved.viewports.get('*Active')[0].dxf\n"
    "for key in ('center', 'height', 'aspect_ratio', 'target', 'direction', 'grid_spacing', 'snap_spacing',\n"
    "            'snap_base', 'grid_on', 'snap_on', 'ucs_icon', 'circle_sides', 'view_twist', 'snap_rotation'):\n"
    "    if not close(a.get(key), b.get(key)):\n"
    "        print('*Active %s %s -> %s' % (key, a.get(key), b.get(key)))\n"
    "x, y = twin.header['$DWGCODEPAGE'], saved.header['$DWGCODEPAGE']\n"
    "if x.upper() != y.upper():\n"
    "    print('$DWGCODEPAGE %s -> %s' % (x, y))\n"
    "for name in ('$PEXTMIN', '$PEXTMAX'):\n"
    "    if not close(twin.header[name], saved.header[name]):\n"
    "        print('%s %s -> %s' % (name, twin.header[name], saved.header[name]))\n";

class DwgStoredViewOnSave : public ::testing::TestWithParam<DwgWithTwin> {};

} // namespace

TEST_P(DwgStoredViewOnSave, CtrlSSavesTheViewCodePageAndPaperExtentsOfTheTwin)
{
    const fs::path data = TARVEX_TESTDATA_DIR;
    const fs::path dwg = data / GetParam().dwg;
    AppFixture run;
    if (const std::string why = whyCopySaveCannotRun(dwg); !why.empty())
        GTEST_SKIP() << why;
    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(saveCopyWithAPoint(run, dwg, "drawing.dwg", copy));
    EXPECT_EQ(scriptPrintsOn(run, kDifferences, {(data / GetParam().twin).string(), copy.saved}), "");
}

INSTANTIATE_TEST_SUITE_P(Releases, DwgStoredViewOnSave, ::testing::ValuesIn(kDwgs));
