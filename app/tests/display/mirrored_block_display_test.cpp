// Block references with negative and unequal scales opened from a file in
// the running program: the text, the arc and the line of the block are all
// drawn where the reference's one transform puts them.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

struct Box {
    double minX, minY, maxX, maxY;
};

// Where each child of the block lies in the block's own axes: the text "ABC"
// (height 2 at (1, 0)), the upper half of a circle about (9, 1) and the line
// y = -1.
const Box TextBox{0.8, -0.1, 7.2, 2.1};
const Box ArcBox{7.9, 0.9, 10.1, 2.1};
const Box LineBox{-0.1, -1.1, 10.1, -0.9};

struct Reference {
    double x, y;
    double scaleX, scaleY;
    double rotation; // degrees
};

// The box of a child box's corners as the reference places them.
Box placed(const Reference& r, const Box& b)
{
    const double a = r.rotation * 3.14159265358979323846 / 180.0;
    Box out{1e300, 1e300, -1e300, -1e300};
    for (double x : {b.minX, b.maxX})
        for (double y : {b.minY, b.maxY}) {
            const double sx = x * r.scaleX;
            const double sy = y * r.scaleY;
            const double wx = r.x + sx * std::cos(a) - sy * std::sin(a);
            const double wy = r.y + sx * std::sin(a) + sy * std::cos(a);
            out = {std::min(out.minX, wx), std::min(out.minY, wy), std::max(out.maxX, wx), std::max(out.maxY, wy)};
        }
    return out;
}

const std::vector<Reference> References = {
    {0, 0, 1, 1, 0},       {30, 0, -1, 1, 0},    {45, 0, 1, -1, 0},
    {0, 20, 2, 1, 0},      {50, 25, -2, 0.5, 0}, {70, 10, -1, 1, 90},
};

std::string blockDrawing()
{
    const std::string blocks =
        "  0\nSECTION\n  2\nBLOCKS\n"
        "  0\nBLOCK\n  8\n0\n  2\nB\n 70\n0\n 10\n0\n 20\n0\n 30\n0\n"
        "  0\nTEXT\n  8\n0\n 10\n1\n 20\n0\n 30\n0\n 40\n2\n  1\nABC\n"
        "  0\nARC\n  8\n0\n 10\n9\n 20\n1\n 30\n0\n 40\n1\n 50\n0\n 51\n180\n"
        "  0\nLINE\n  8\n0\n 10\n0\n 20\n-1\n 30\n0\n 11\n10\n 21\n-1\n 31\n0\n"
        "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n";
    std::string inserts;
    for (const Reference& r : References)
        inserts += "  0\nINSERT\n  8\n0\n  2\nB\n 10\n" + std::to_string(r.x) + "\n 20\n" + std::to_string(r.y) +
                   "\n 30\n0\n 41\n" + std::to_string(r.scaleX) + "\n 42\n" + std::to_string(r.scaleY) + "\n 50\n" +
                   std::to_string(r.rotation) + "\n";
    std::string dxf = emptyDxfWith(inserts);
    dxf.insert(dxf.find("  0\nSECTION\n  2\nENTITIES\n"), blocks);
    return dxf;
}

} // namespace

TEST(MirroredBlockOnScreen, EveryChildIsDrawnWhereTheReferencePutsIt)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "mirrored.dxf", blockDrawing(), first, widget));

    MouseOnScreen mouse(run.app->mainFrame(), widget, first.view);
    const ViewPicture picture = quietPicture(first, widget, mouse, -25.0, -20.0, 95.0, 45.0);
    // Pixel rectangle of a drawing box, grown by a margin of pixels.
    const auto pixels = [&](const Box& b, int margin) {
        const QPoint a = mouse.pixelOf(b.minX, b.maxY);
        const QPoint c = mouse.pixelOf(b.maxX, b.minY);
        return QRect(QPoint(a.x() - margin, a.y() - margin), QPoint(c.x() + margin, c.y() + margin));
    };

    for (const Reference& r : References) {
        SCOPED_TRACE(testing::Message() << "scale " << r.scaleX << "," << r.scaleY << " rotation " << r.rotation);
        const QRect text = pixels(placed(r, TextBox), 0);
        const QRect arc = pixels(placed(r, ArcBox), 0);
        const QRect line = pixels(placed(r, LineBox), 1);
        EXPECT_GT(picture.litIn(text.adjusted(2, 2, -2, -2)), 10);
        EXPECT_GT(picture.litIn(arc), 3);
        EXPECT_GT(picture.litIn(line), 10);
        // Nothing of this reference lies outside its children's places.
        const QRect around = pixels(placed(r, Box{-1.0, -3.0, 11.0, 3.0}), 40);
        int stray = 0;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x) {
                const QPoint p(x, y);
                if (picture.lit(x, y) && !text.adjusted(-2, -2, 2, 2).contains(p) && !arc.adjusted(-2, -2, 2, 2).contains(p) &&
                    !line.adjusted(-2, -2, 2, 2).contains(p))
                    ++stray;
            }
        EXPECT_EQ(stray, 0);
    }
}
