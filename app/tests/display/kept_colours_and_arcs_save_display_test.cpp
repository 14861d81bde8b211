// A real drawing whose blocks hold arcs through 0 degrees and colours given
// as an index beside a true colour, opened in the running program, moved
// with a typed MOVE and saved with Ctrl+S: every arc keeps the angles and
// every entity the colour index and true colour the file gave.
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

namespace {

// The block reference's place, then per block entity of the line-like kinds
// its colour index, true colour and, for an arc, its angles.
const char* const kShowColoursAndArcs =
    "import ezdxf,sys\n"
    "d=ezdxf.readfile(sys.argv[1])\n"
    "i=d.modelspace().query('INSERT')[0]\n"
    "print('%.6f %.6f' % (i.dxf.insert.x, i.dxf.insert.y))\n"
    "for b in sorted(d.blocks, key=lambda b: b.name):\n"
    "  if b.name.startswith('*'): continue\n"
    "  for e in b:\n"
    "    if e.dxftype() in ('LINE','ARC','CIRCLE','ELLIPSE','LWPOLYLINE','POINT'):\n"
    "      a='%.5f %.5f' % (e.dxf.start_angle, e.dxf.end_angle) if e.dxftype()=='ARC' else ''\n"
    "      print(b.name, e.dxftype(), e.dxf.get('color', 256), e.dxf.get('true_color'), a)\n";

// The first line, the rest.
std::pair<std::string, std::string> headAndRest(const std::string& text)
{
    const std::size_t end = text.find('\n');
    if (end == std::string::npos)
        return {text, {}};
    return {text.substr(0, end), text.substr(end + 1)};
}

} // namespace

TEST(KeptColoursAndArcsOnScreen, TypedMoveThenCtrlSKeepsArcAnglesAndColourIndices)
{
    const std::filesystem::path original =
        std::filesystem::path(TARVEX_TESTDATA_DIR) / "skymakerolof-dxf" / "texts-in-block.dxf";
    if (!std::filesystem::exists(original))
        GTEST_SKIP() << original;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    // Ctrl+S writes over the file it opened: a copy, never the test data.
    const std::string path = run.files.file("texts-in-block.dxf");
    copyWritable(original, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));

    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(shown.view->getSelectedCount(), 1) << "the one block reference";
    enterLine(frame, shown.widget, QStringLiteral("MOVE"));
    enterLine(frame, shown.widget, QStringLiteral("0,0"));
    enterLine(frame, shown.widget, QStringLiteral("10,5"));
    EXPECT_EQ(shown.view->commandId, 0);

    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const auto [placeBefore, blocksBefore] = headAndRest(ezdxfPrints(kShowColoursAndArcs, original.string()));
    const auto [placeAfter, blocksAfter] = headAndRest(ezdxfPrints(kShowColoursAndArcs, path));
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    std::istringstream(placeBefore) >> x0 >> y0;
    ASSERT_TRUE(std::istringstream(placeAfter) >> x1 >> y1) << placeAfter;
    EXPECT_NEAR(x1, x0 + 10.0, 1e-6);
    EXPECT_NEAR(y1, y0 + 5.0, 1e-6);
    ASSERT_NE(blocksBefore.find(" ARC 250 "), std::string::npos) << "arcs of index 250 beside a true colour";
    EXPECT_EQ(blocksAfter, blocksBefore);
}
