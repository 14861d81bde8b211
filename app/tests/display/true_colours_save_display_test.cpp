// A real drawing with true colours on a layer, on lines (black among them),
// hatches and viewports, opened in the running program, regenerated and
// saved with Ctrl+S: ezdxf reads every true colour back.
#include "opened_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Each true colour with the kind of record holding it (a layer by name) and
// how many hold it; dimension blocks are rebuilt on saving and left out.
const char* const kShowTrueColours =
    "import ezdxf,sys,collections\n"
    "d=ezdxf.readfile(sys.argv[1])\n"
    "c=collections.Counter()\n"
    "for l in d.layers:\n"
    "  if l.dxf.hasattr('true_color'): c['LAYER %s #%06X' % (l.dxf.name.lower(), l.dxf.true_color)]+=1\n"
    "for b in d.blocks:\n"
    "  if b.name.upper().startswith('*D'): continue\n"
    "  for e in b:\n"
    "    if e.dxf.hasattr('true_color'): c['%s #%06X' % (e.dxftype(), e.dxf.true_color)]+=1\n"
    "for k in sorted(c): print(k, c[k])\n";

} // namespace

TEST(TrueColoursOnScreen, RegenThenCtrlSKeepsEveryTrueColour)
{
    const std::filesystem::path original = std::filesystem::path(TARVEX_TESTDATA_DIR) / "qcad" / "flange.dxf";
    AppFixture run;
    if (const std::string why = whyCopySaveCannotRun(original); !why.empty())
        GTEST_SKIP() << why;
    const std::string before = ezdxfPrints(kShowTrueColours, original.string());
    ASSERT_NE(before.find("LINE #000000"), std::string::npos) << before;
    // Ctrl+S writes over the file it opened: a copy, never the test data.
    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(openCopy(run, original, "flange.dxf", copy));

    enterLine(copy.frame, copy.first.widget, QStringLiteral("REGEN"));
    // A change, so Ctrl+S has something to save.
    for (const char* text : {"LINE", "0,0", "10,10", ""})
        enterLine(copy.frame, copy.first.widget, QString::fromLatin1(text));
    ASSERT_NO_FATAL_FAILURE(saveCopyWithCtrlS(run, copy));

    EXPECT_EQ(ezdxfPrints(kShowTrueColours, copy.path), before);
}
