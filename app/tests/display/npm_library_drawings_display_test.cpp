// Drawings of three JavaScript DXF libraries (testdata/npm-*) opened in the
// running program: drawn on the first frame, printed with Ctrl+P and saved
// with Ctrl+S; ezdxf reads the save with the texts (UTF-8 of a file that
// names no code page), the 3D polylines' z values and layer "0" current.
#include "ctrl_p_print.h"
#include "ctrl_s_save.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "printed_page.h"

#include <gtest/gtest.h>

#include <QFile>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct LibraryDrawing {
    const char* name;
    const char* file; // under the test data
    double textX;     // where the first text's glyphs begin, at y -20
    const char* centerLineType; // of the layer "center"
    const char* saved;
};

void PrintTo(const LibraryDrawing& drawing, std::ostream* out)
{
    *out << drawing.file;
}

const char* const kText = "\xC3\x98" "25 \xC2\xB1" "0,1 \xC2\xB0" "C Gr\xC3\xB6\xC3\x9F" "e \xE6\xB8\xA9\xE5\xBA\xA6";

class NpmLibraryDrawings : public ::testing::TestWithParam<LibraryDrawing> {
protected:
    void SetUp() override
    {
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        if (!TARVEX_HAVE_EZDXF)
            GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
        if (!havePoppler())
            GTEST_SKIP() << "poppler-utils are missing";
    }
};

} // namespace

TEST_P(NpmLibraryDrawings, DrawnPrintedAndSavedAsTheLibraryWroteThem)
{
    const LibraryDrawing& row = GetParam();
    AppFixture run;
    const std::string path = run.files.file("drawing.dxf");
    std::filesystem::copy_file(std::filesystem::path(TARVEX_TESTDATA_DIR) / row.file, path);
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    MouseOnScreen mouse(frame, widget, first.view);

    // The white line's middle and the text's first glyphs (in its layer's
    // colour) are drawn.
    const ViewPicture picture = quietPicture(first, widget, mouse, -10.0, -40.0, 110.0, 100.0);
    EXPECT_TRUE(lightNear(picture.shot, mouse.pixelOf(50.0, 25.0) * picture.ratio));
    const QRect text(mouse.pixelOf(row.textX, -17.0) * picture.ratio,
                     mouse.pixelOf(row.textX + 10.0, -20.5) * picture.ratio);
    int drawn = 0;
    for (int y = text.top(); y <= text.bottom(); ++y)
        for (int x = text.left(); x <= text.right(); ++x)
            drawn += picture.shot.valid(x, y) && qGray(picture.shot.pixel(x, y)) > 60 ? 1 : 0;
    EXPECT_GT(drawn, 8);

    const QString pdf = QString::fromStdString(run.files.file("drawing.pdf"));
    ASSERT_TRUE(printWithCtrlP(frame, widget, pdf));
    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf, 100, QString::fromStdString(run.files.file("drawing-page")), page));
    int ink = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            ink += page.darkAt(x, y) ? 1 : 0;
    EXPECT_GT(ink, 200);

    first.child->document()->setModified(true);
    saveWithCtrlS(run, frame, first.widget, first.child->document());
    ASSERT_FALSE(first.child->document()->isModified());
    // Characters beyond the saved code page are \U+XXXX escapes.
    const std::string saved = ezdxfPrints("import ezdxf,sys\n"
                                          "from ezdxf.lldxf.encoding import decode_dxf_unicode as u\n"
                                          "d=ezdxf.readfile(sys.argv[1])\n"
                                          "m=d.modelspace()\n"
                                          "print(d.header['\\$CLAYER'], u(m.query('TEXT')[0].dxf.text))\n"
                                          "print(d.layers.get('center').dxf.linetype.upper())\n"
                                          "for p in m.query('POLYLINE'):\n"
                                          "    print(p.is_3d_polyline, [v.dxf.location.z for v in p.vertices])\n",
                                          path);
    EXPECT_EQ(saved, std::string("0 ") + kText + "\n" + row.centerLineType + row.saved);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, NpmLibraryDrawings,
    ::testing::Values(
        LibraryDrawing{"makerjs", "npm-makerjs/drawing.dxf", 10.0, "DASHED", "\nFalse [0.0, 0.0, 0.0, 0.0]"},
        LibraryDrawing{"dxfwriter", "npm-dxf-writer/drawing.dxf", 0.0, "DASHED", "\nTrue [0.0, 5.0, 12.5]"},
        LibraryDrawing{"tarikjabiri", "npm-tarikjabiri-dxf/drawing.dxf", 0.0, "CONTINUOUS", "\nTrue [0.0, 5.0, 12.5]"}),
    [](const ::testing::TestParamInfo<LibraryDrawing>& info) { return std::string(info.param.name); });
