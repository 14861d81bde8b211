// A polyface opened in the running program: drawn as its faces' visible
// edges, picked on an edge for a typed MOVE, and saved with Ctrl+S as the
// same polyface at its new place.
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "document.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Builds one VERTEX record on layer 0. The corners text is appended as it stands, so it must be
// whole group code and value pairs, each line ended.
std::string vertex(double x, double y, double z, int flags, const std::string& corners = "")
{
    return "  0\nVERTEX\n  8\n0\n 10\n" + std::to_string(x) + "\n 20\n" + std::to_string(y) + "\n 30\n" +
           std::to_string(z) + "\n 70\n" + std::to_string(flags) + "\n" + corners;
}

// The square (0, 0)-(10, 10) of two triangles whose shared diagonal is
// hidden; one corner stands at z 3.
std::string polyfaceDrawing()
{
    std::string text = std::string(EmptyDxf);
    // Cuts the closing tail off so that entities can be added to the last section; the return line
    // puts the tail back after SEQEND.
    text.resize(text.find("  0\nENDSEC\n  0\nEOF"));
    // Flag 64 makes the polyline a polyface mesh; 71 and 72 announce four vertices and two faces,
    // matching the records added below.
    text += "  0\nPOLYLINE\n  8\n0\n 66\n1\n 70\n64\n 71\n4\n 72\n2\n";
    text += vertex(0, 0, 0, 192) + vertex(10, 0, 0, 192) + vertex(10, 10, 3, 192) + vertex(0, 10, 0, 192);
    // Flags 192 mark a corner point, 128 alone a face record. Corner numbers count from 1, and a
    // negative one hides the edge that starts there: -3 hides 3 to 1 here, -1 hides 1 to 3 in the
    // next face, so both copies of the diagonal are hidden.
    text += vertex(0, 0, 0, 128, " 71\n1\n 72\n2\n 73\n-3\n");
    text += vertex(0, 0, 0, 128, " 71\n-1\n 72\n3\n 73\n4\n");
    return text + "  0\nSEQEND\n  8\n0\n  0\nENDSEC\n  0\nEOF\n";
}

} // namespace

TEST(PolyfaceOnScreen, MovedByTypedMoveAndSavedAsTheSamePolyface)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "polyface.dxf", polyfaceDrawing()));
    const std::string path = run.files.file("polyface.dxf");
    shown.zoomTo(-5.0, -5.0, 35.0, 25.0);
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const qreal ratio = shown.widget->devicePixelRatioF();

    // The sides show; the hidden diagonal and the old chain through the
    // face records (back to the origin) do not.
    QImage picture;
    // The last grab stays in picture, so the diagonal is checked on a frame that already shows the
    // sides; a blank frame would pass that check for nothing.
    EXPECT_TRUE(waitFor(
        [&] {
            picture = shown.widget->grabFramebuffer();
            return brightAround(picture, mouse.pixelOf(5.0, 0.0) * ratio, 2) > 0 &&
                   brightAround(picture, mouse.pixelOf(10.0, 5.0) * ratio, 2) > 0 &&
                   brightAround(picture, mouse.pixelOf(5.0, 10.0) * ratio, 2) > 0;
        },
        5000));
    EXPECT_EQ(brightAround(picture, mouse.pixelOf(5.0, 5.0) * ratio, 2), 0) << "the hidden diagonal";

    mouse.enter(QStringLiteral("MOVE"));
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 0.0)));
    ASSERT_EQ(shown.view->getSelectedCount(), 1) << "picked on its bottom edge";
    // The empty line ends the selection; the two points then shift by (20, 5).
    mouse.enter(QString());
    mouse.enter(QStringLiteral("0,0"));
    mouse.enter(QStringLiteral("20,5"));
    EXPECT_EQ(shown.view->commandId, 0);

    // Rests the pointer clear of both squares, away from the sampled points.
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(-3.0, 20.0)));
    EXPECT_TRUE(waitFor(
        [&] {
            picture = shown.widget->grabFramebuffer();
            return brightAround(picture, mouse.pixelOf(25.0, 5.0) * ratio, 2) > 0 &&
                   brightAround(picture, mouse.pixelOf(5.0, 0.0) * ratio, 2) == 0;
        },
        5000));
    EXPECT_EQ(brightAround(picture, mouse.pixelOf(25.0, 10.0) * ratio, 2), 0) << "the hidden diagonal, moved";

    // Set first, so that the wait below can only end once the flag has been cleared again.
    shown.child->document()->setModified(true);
    pressKey(shown.frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "p=[e for e in d.modelspace() if e.dxftype()=='POLYLINE']\n"
        "print(len(p), p[0].is_poly_face_mesh, len(d.audit().errors))\n"
        "print(';'.join('%g,%g,%g' % tuple(v.dxf.location) for v in p[0].vertices if not v.is_face_record))\n"
        "print(';'.join(' '.join(str(v.dxf.get('vtx%d' % i, 0)) for i in range(4)) for v in p[0].vertices "
        "if v.is_face_record))\n";
    // Corner (10, 10, 3) lands on (30, 15, 3), its height kept, and the face records keep their
    // signs.
    EXPECT_EQ(ezdxfPrints(script, path), "1 True 0\n20,5,0;30,5,0;30,15,3;20,15,0\n1 2 -3 0;-1 3 4 0");
}
