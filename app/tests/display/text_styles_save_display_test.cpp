// Text styles through an edit and Ctrl+S in the running program, told by
// ezdxf against what the drawing was read from: a text naming a style the
// file's table lacks keeps the name and the saved table holds it; the
// unnamed entries of shape files keep their path and values, a DWG's too.
#include "opened_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Drawing {
    const char* path;     // under the test data, or the files' own fixtures
    const char* heldWith; // the DXF the save is held against; null: itself
    bool fixture;
};

void PrintTo(const Drawing& row, std::ostream* out)
{
    *out << row.path;
}

const Drawing kDrawings[] = {
    // "unicode2" is named by a text, a multi-line text, an attribute and
    // its definition, and the header.
    {"missing_text_style.dxf", nullptr, true},
    // Shape files by a full path, last heights 0.2 and 7.5.
    {"csharp-dwg-lib/sample_AC1015_ascii.dxf", nullptr, false},
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", false},
};

// BEFORE SAVED: a line per text style fact of the first the save lacks.
const char* const kDifferences = R"PY(
import sys, ezdxf
before, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])
def shapes(doc):
    return sorted((s.dxf.font.lower(), s.dxf.get('last_height', 2.5), s.dxf.get('flags', 0) & 7)
                  for s in doc.entitydb.values() if s.dxftype() == 'STYLE' and not s.dxf.name)
def texts(doc):
    return [(e.dxftype(), e.dxf.get('style', 'Standard').lower()) for e in doc.modelspace().query('TEXT MTEXT')]
for shape in shapes(before):
    if shape not in shapes(saved):
        print('shape file', shape, 'saved as', shapes(saved))
if texts(before) != texts(saved):
    print('texts', texts(before), '->', texts(saved))
held = {s.dxf.name.lower() for s in saved.styles}
for kind, style in texts(saved):
    if style not in held:
        print(kind, 'names', style, 'which the saved table lacks')
)PY";

class TextStylesOnSave : public ::testing::TestWithParam<Drawing> {};

} // namespace

TEST_P(TextStylesOnSave, CtrlSKeepsNamedStylesAndShapeFiles)
{
    const fs::path data = TARVEX_TESTDATA_DIR;
    const Drawing& row = GetParam();
    const fs::path source = row.fixture ? fs::path(TARVEX_FILES_TEST_DATA) / row.path : data / row.path;
    AppFixture run;
    if (const std::string why = whyCopySaveCannotRun(source); !why.empty())
        GTEST_SKIP() << why;
    // The save replaces the copy, or writes a DWG's DXF beside it.
    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(saveCopyWithAPoint(run, source, "drawing" + source.extension().string(), copy));
    const fs::path before = row.heldWith ? data / row.heldWith : source;
    EXPECT_EQ(scriptPrintsOn(run, kDifferences, {before.string(), copy.saved}), "");
}

INSTANTIATE_TEST_SUITE_P(Drawings, TextStylesOnSave, ::testing::ValuesIn(kDrawings));
