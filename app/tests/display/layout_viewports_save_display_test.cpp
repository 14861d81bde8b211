// In the running program: a drawing of another program whose layout has
// viewports with layers frozen in them, opened and saved with Ctrl+S. The
// saved file has the same viewports, each with its frozen layers, and the
// header as read; a layout that had no viewport gets none.
#include "first_view.h"
#include "running_program.h"
#include "document.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Per layout: its viewports but the sheet's own (id 1), each as its frozen
// layers; then the header values the other program wrote.
const char* const kViewports = "import ezdxf,sys\n"
                               "doc=ezdxf.readfile(sys.argv[1])\n"
                               "for l in doc.layouts:\n"
                               "    if l.name != 'Model':\n"
                               "        print(l.name, [sorted(v.frozen_layers) for v in l.query('VIEWPORT')"
                               " if v.dxf.id != 1])\n"
                               "h=doc.header\n"
                               "print(h['$PDSIZE'], h['$AUPREC'], h['$LIMMAX'], h['$TDUPDATE'])\n";

} // namespace

TEST(LayoutViewportsSaveOnScreen, FrozenLayersAndLayoutsWithoutViewportsComeBackAsRead)
{
    const std::filesystem::path sample =
        std::filesystem::path(TARVEX_TESTDATA_DIR) / "ezdxf" / "viewport_frozen_layers.dxf";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << sample;
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "plan.dxf", fileText(sample), shown, widget));
    CMainFrame* frame = run.app->mainFrame();

    shown.child->document()->setModified(true);
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string before = ezdxfPrints(kViewports, sample.string());
    EXPECT_NE(before.find("['Layer1']"), std::string::npos) << before;
    EXPECT_EQ(ezdxfPrints(kViewports, run.files.file("plan.dxf")), before);
}

TEST(LayoutViewportsSaveOnScreen, ALayoutWithoutViewportsIsSavedWithoutOne)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "sheet.dxf", emptyDxfWith(
        "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n10\n 21\n0\n"), shown, widget));
    CMainFrame* frame = run.app->mainFrame();
    const std::string path = run.files.file("sheet.dxf");

    shown.child->document()->setModified(true);
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    const std::string once = fileText(path);
    shown.child->document()->setModified(true);
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    EXPECT_EQ(fileText(path), once);
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints("import ezdxf,sys\n"
                          "doc=ezdxf.readfile(sys.argv[1])\n"
                          "print([len(l.query('VIEWPORT')) for l in doc.layouts if l.name != 'Model'])\n",
                          path),
              "[0]");
}
