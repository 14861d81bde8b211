// A real drawing with true colours on a layer, on lines (black among them),
// hatches and viewports, opened in the running program, regenerated and
// saved with Ctrl+S: ezdxf reads every true colour back.
#include "../app_fixture.h"
#include "ctrl_s_save.h"
#include "running_program.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"
#include "settings_store.h"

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
    if (!std::filesystem::exists(original))
        GTEST_SKIP() << original;
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    // Ctrl+S writes over the file it opened: a copy, never the test data.
    const std::string path = run.files.file("flange.dxf");
    copyWritable(original, path);
    const std::string before = ezdxfPrints(kShowTrueColours, original.string());
    ASSERT_NE(before.find("LINE #000000"), std::string::npos) << before;
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));

    enterLine(frame, shown.widget, QStringLiteral("REGEN"));
    // A change, so Ctrl+S has something to save.
    for (const char* text : {"LINE", "0,0", "10,10", ""})
        enterLine(frame, shown.widget, QString::fromLatin1(text));
    saveWithCtrlS(run, frame, shown.widget, shown.child->document());
    ASSERT_FALSE(shown.child->document()->isModified()) << run.messages.join(QStringLiteral("\n")).toStdString();

    EXPECT_EQ(ezdxfPrints(kShowTrueColours, path), before);
}
