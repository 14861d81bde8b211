// A text naming a style the STYLE table lacks, as some library sheets write
// "unicode2": the save keeps the name on every record that gives it and adds
// the style's entry, with Standard's font and values, so that the reference
// holds. Read back by ezdxf.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Every text, multi-line text, attribute and attribute definition with its
// style, whether the table holds it, the header's current text styles, the
// table's entries and the audit.
const char* const kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
names = {s.dxf.name.lower() for s in doc.styles}
rows = []
for layout in [doc.modelspace()] + [b for b in doc.blocks if not b.name.startswith('*')]:
    for e in layout.query('TEXT MTEXT ATTDEF INSERT'):
        for t in (e.attribs if e.dxftype() == 'INSERT' else [e]):
            style = t.dxf.get('style', 'Standard')
            rows.append('%s %s %s' % (t.dxftype(), style, 'held' if style.lower() in names else 'missing'))
for row in sorted(rows):
    print(row)
for name in ('$TEXTSTYLE', '$DIMTXSTY'):
    print(name, doc.header.get(name))
for s in sorted(doc.styles, key=lambda s: s.dxf.name.lower()):
    if s.dxf.name.lower() not in ('annotative',):
        print('STYLE', s.dxf.name, s.dxf.font, s.dxf.width)
print('audit errors', len(doc.audit().errors))
)PY";

} // namespace

TEST(DxfMissingTextStyle, ANamedStyleTheTableLacksIsKeptAndAdded)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    startSessionLineTypes();
    OpenedDrawing opened(fs::path(TARVEX_TEST_DATA_DIR) / "missing_text_style.dxf");
    ASSERT_TRUE(opened.opened);
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    int exitCode = 0;
    const std::vector<std::string> read = runEzdxfScript(env.path(), kReadScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
    // The attribute names it "Unicode2": one entry, named as first met.
    const std::vector<std::string> expected = {
        "ATTDEF unicode2 held", "ATTRIB unicode2 held", "MTEXT unicode2 held", "TEXT unicode2 held",
        "$TEXTSTYLE unicode2",  "$DIMTXSTY unicode2",
        "STYLE Standard isocp.shx 0.8", "STYLE unicode2 isocp.shx 0.8",
        "audit errors 0",
    };
    EXPECT_EQ(read, expected);

    // The texts are drawn with Standard's values before and after: a save
    // of the save, which reads the entry as the file's own, is the same.
    startSessionLineTypes();
    OpenedDrawing again(saved);
    ASSERT_TRUE(again.opened);
    const fs::path twice = env.file("twice.dxf");
    ASSERT_TRUE(again.save(twice));
    EXPECT_TRUE(savedText(twice) == savedText(saved)) << "a save of the save differs";
}
