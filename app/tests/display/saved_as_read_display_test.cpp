// Real drawings opened in the running program and saved with Ctrl+S: what
// the file said of its layouts, the model layout's sheet and its polylines'
// widths comes back as read; and a second drawing opened in the same program
// saves its own linetype patterns, none of the first's.
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "document.h"
#include "main_frame.h"

#include <QMdiArea>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Saves drawings through the running program with Ctrl+S and checks with ezdxf what reached the
// disk. Each test starts the program on a file in its own test folder, waits for the view, saves,
// then runs a Python script on the result and compares the printed text. One test compares a saved
// copy with its untouched source; the other opens two drawings in one program and checks that the
// second's linetypes are its own. The save steps run even without ezdxf; only the reading back is
// skipped.
const std::filesystem::path kTestData = TARVEX_TESTDATA_DIR;

// Ctrl+S on the drawing in front, then waits for the save.
void saveWithCtrlS(CMainFrame* frame, CChildFrame* child)
{
    // The modified mark is the signal waited on: a freshly opened drawing may already be
    // unmodified, and the wait below would then end before any save. The key goes to the frame's
    // focus widget, so the drawing to save must hold the focus.
    child->document()->setModified(true);
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !child->document()->isModified(); }));
}

} // namespace

TEST(SavedAsReadOnScreen, FloorplanKeepsItsLayoutSheetAndPolylineWidths)
{
    const std::filesystem::path original = kTestData / "skymakerolof-dxf/floorplan.dxf";
    if (!std::filesystem::exists(original))
        GTEST_SKIP() << original;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("floorplan.dxf");
    // The save overwrites the copy, so the original stays as the reference for the comparison.
    copyWritable(original, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
    ASSERT_NO_FATAL_FAILURE(saveWithCtrlS(frame, shown.child));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";

    // The first line printed holds the tab order and the model layout's sheet; the second the
    // polylines with a constant width or flag 128, each point as x, y, start width, end width and
    // bulge. Rounding to six places hides differences in the last digits.
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "m=d.layouts.get('Model').dxf_layout.dxf\n"
        "print(d.layouts.names_in_taborder(), m.paper_size, m.paper_width, m.paper_height, m.plot_rotation,\n"
        "      m.left_margin, m.top_margin, round(m.scale_denominator, 6), m.plot_layout_flags)\n"
        "print([(e.dxf.flags, round(e.dxf.const_width, 6),\n"
        "        [tuple(round(v, 6) for v in p) for p in e.get_points('xyseb')])\n"
        "       for e in d.modelspace().query('LWPOLYLINE') if e.dxf.const_width or e.dxf.flags & 128])\n";
    const std::string before = ezdxfPrints(script, original.string());
    // Script errors are part of the printed text, so the same failure on both files would compare
    // equal. These two checks prove that the original was really read.
    EXPECT_NE(before.find("['Model', 'Layout1'] Super_VGA"), std::string::npos) << before;
    EXPECT_NE(before.find("0.7827"), std::string::npos) << before;
    EXPECT_EQ(ezdxfPrints(script, path), before);
}

TEST(SavedAsReadOnScreen, TheSecondDrawingSavesItsOwnLinetypes)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    // Both name DASHED, each with a pattern of its own; the first has FENCE.
    const auto drawing = [](const std::string& types, const std::string& lines) {
        std::string dxf = EmptyDxf;
        // The linetype table goes in just before the layer table, and the lines directly after the
        // ENTITIES name.
        dxf.insert(dxf.find("  0\nTABLE\n  2\nLAYER"), "  0\nTABLE\n  2\nLTYPE\n" + types + "  0\nENDTAB\n");
        const std::string marker = "ENTITIES\n";
        dxf.insert(dxf.find(marker) + marker.size(), lines);
        return dxf;
    };
    // Group 40 is the pattern's length, the sum of the group 49 sizes without their signs: 0.5 +
    // 0.25 = 0.75 here, 2 + 1 = 3 in the second DASHED.
    const std::string dashedFirst = "  0\nLTYPE\n  2\nDASHED\n 70\n0\n  3\nfirst\n 72\n65\n 73\n2\n 40\n0.75\n"
                                    " 49\n0.5\n 74\n0\n 49\n-0.25\n 74\n0\n";
    const std::string fence = "  0\nLTYPE\n  2\nFENCE\n 70\n0\n  3\nfence\n 72\n65\n 73\n2\n 40\n2\n"
                              " 49\n1\n 74\n0\n 49\n-1\n 74\n0\n";
    const std::string dashedSecond = "  0\nLTYPE\n  2\nDASHED\n 70\n0\n  3\nsecond\n 72\n65\n 73\n2\n 40\n3\n"
                                     " 49\n2\n 74\n0\n 49\n-1\n 74\n0\n";
    const auto line = [](const char* type) {
        return std::string("  0\nLINE\n  8\n0\n  6\n") + type + "\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n";
    };
    const std::string first = run.files.file("first.dxf");
    const std::string second = run.files.file("second.dxf");
    std::ofstream(first) << drawing(dashedFirst + fence, line("DASHED") + line("FENCE"));
    std::ofstream(second) << drawing(dashedSecond, line("DASHED"));

    ASSERT_TRUE(run.start({QString::fromStdString(first)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
    ASSERT_NE(run.app->OpenDocumentFile(QString::fromStdString(second)), nullptr);
    ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().size() == 2; }));
    auto* secondChild = qobject_cast<CChildFrame*>(frame->mdiArea()->activeSubWindow());
    ASSERT_NE(secondChild, nullptr);
    ASSERT_NE(secondChild, shown.child);
    // Ctrl+S must reach the second drawing's view, not whatever had the focus before.
    secondChild->widgetOfView(secondChild->views[0])->setFocus(Qt::OtherFocusReason);
    ASSERT_NO_FATAL_FAILURE(saveWithCtrlS(frame, secondChild));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "print([(t.dxf.name, [g.value for g in t.pattern_tags.tags if g.code == 49]) for t in d.linetypes\n"
        "       if t.dxf.name.upper() not in ('BYLAYER', 'BYBLOCK', 'CONTINUOUS')])\n";
    // The first drawing's DASHED would show as [0.5, -0.25], and a leaked FENCE as a second entry.
    EXPECT_EQ(ezdxfPrints(script, second), "[('DASHED', [2.0, -1.0])]");
}
