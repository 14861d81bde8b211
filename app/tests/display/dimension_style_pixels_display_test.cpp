// Dimension styles of an opened drawing as the running program draws them:
// an overall scale of 10 draws arrowheads and text ten times as large as a
// scale of 1, and four decimals draw a wider text than two.
#include "dimension.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>

namespace {

// A linear dimension from (x, y) to (x + length, y), its line 10 above.
std::string linearDimension(const char* style, double x, double y, double length)
{
    const std::string x0 = std::to_string(x), x1 = std::to_string(x + length), y0 = std::to_string(y);
    return "0\nDIMENSION\n8\n0\n3\n" + std::string(style) + "\n10\n" + x1 + "\n20\n" + std::to_string(y + 10) +
           "\n30\n0\n70\n32\n1\n\n13\n" + x0 + "\n23\n" + y0 + "\n33\n0\n14\n" + x1 + "\n24\n" + y0 +
           "\n34\n0\n50\n0\n";
}

std::string style(const char* name, const char* variables)
{
    return "0\nDIMSTYLE\n2\n" + std::string(name) +
           "\n70\n0\n41\n2.5\n42\n0.625\n44\n1.25\n140\n2.5\n147\n0.625\n" + variables;
}

// Styles One and Ten (overall scale 10) on 300-long dimensions at y 0 and
// -300; TwoDecimals and FourDecimals on dimensions of pi at y -600 and -700.
std::string stylesDrawing()
{
    std::string t = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n4\n";
    t += style("One", "40\n1\n") + style("Ten", "40\n10\n") + style("TwoDecimals", "271\n2\n278\n46\n") +
         style("FourDecimals", "271\n4\n278\n46\n");
    t += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
    t += linearDimension("One", 0, 0, 300) + linearDimension("Ten", 0, -300, 300);
    t += linearDimension("TwoDecimals", 0, -600, M_PI) + linearDimension("FourDecimals", 0, -700, M_PI);
    return t + "0\nENDSEC\n0\nEOF\n";
}

// Measures what the view draws, in drawing units.
struct WorldMeasure {
    ShownDrawing& shown;
    MouseOnScreen& mouse;

    double unitsPerPixel() const
    {
        const QPoint a = mouse.pixelOf(0, 0), b = mouse.pixelOf(100, 0);
        return 100.0 / std::abs(b.x() - a.x());
    }

    // Height and width of what is drawn inside the box, zoomed so that the
    // box fills the view.
    std::pair<double, double> litExtent(double x0, double y0, double x1, double y1)
    {
        const double marginX = (x1 - x0) / 2, marginY = (y1 - y0) / 2;
        shown.zoomTo(x0 - marginX, y0 - marginY, x1 + marginX, y1 + marginY);
        // The crosshair parked in a corner, away from the box.
        mouse.moveTo(QPoint(shown.widget->width() - 4, shown.widget->height() - 4));
        waitFor([&] { return !shown.view->sceneDirty; });
        const ViewPicture picture{shown.widget->grabFramebuffer(), shown.widget->devicePixelRatioF()};
        const QPoint a = mouse.pixelOf(x0, y1), b = mouse.pixelOf(x1, y0);
        int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
        for (int y = a.y(); y <= b.y(); ++y)
            for (int x = a.x(); x <= b.x(); ++x)
                if (picture.lit(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        if (bottom < 0)
            return {0.0, 0.0};
        const double unit = unitsPerPixel();
        return {(bottom - top + 1) * unit, (right - left + 1) * unit};
    }
};

TEST(DimensionStylePixels, OverallScaleTenDrawsArrowsAndTextTenTimesAsLarge)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "dimscale.dxf", stylesDrawing()));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    WorldMeasure measure{shown, mouse};

    // For each scale: the first arrowhead between half and 0.95 of its
    // length from its tip (no extension line there), and the text above
    // the middle of the dimension line.
    double arrow[2] = {}, text[2] = {};
    for (int i = 0; i < 2; ++i) {
        const double scale = i == 0 ? 1.0 : 10.0;
        const double line = i == 0 ? 10.0 : -290.0;
        const double size = 2.5 * scale;
        arrow[i] = measure.litExtent(0.5 * size, line - size, 0.95 * size, line + size).first;
        // Above the line by half the gap, up to twice the text height.
        text[i] = measure.litExtent(150 - 4 * size, line + 0.3125 * scale, 150 + 4 * size, line + 2.5 * size).first;
        EXPECT_GT(arrow[i], 0.2 * size) << "scale " << scale << ": no arrowhead drawn";
        EXPECT_GT(text[i], 0.5 * size) << "scale " << scale << ": no text drawn";
    }
    EXPECT_NEAR(arrow[1] / arrow[0], 10.0, 1.5) << arrow[0] << " and " << arrow[1] << " units";
    EXPECT_NEAR(text[1] / text[0], 10.0, 1.5) << text[0] << " and " << text[1] << " units";
}

TEST(DimensionStylePixels, FourDecimalsShowPiWiderThanTwo)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "decimals.dxf", stylesDrawing()));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    WorldMeasure measure{shown, mouse};

    std::wstring texts[2];
    double widths[2] = {};
    for (int i = 0; i < 2; ++i) {
        const double line = i == 0 ? -590.0 : -690.0;
        for (const auto& entity : shown.child->drawing.model.entities)
            if (const auto* dimension = dynamic_cast<const mmDimension*>(entity.get());
                dimension && dimension->P0.y == line - 10)
                texts[i] = dimension->dimText.text;
        widths[i] = measure.litExtent(M_PI / 2 - 12, line + 0.3, M_PI / 2 + 12, line + 5).second;
    }
    EXPECT_EQ(texts[0], L"3.14");
    EXPECT_EQ(texts[1], L"3.1416");
    // Six characters against four, the point narrower than a digit.
    EXPECT_GT(widths[1], 1.35 * widths[0]) << widths[0] << " and " << widths[1] << " units";
    EXPECT_LT(widths[1], 1.8 * widths[0]) << widths[0] << " and " << widths[1] << " units";
}

} // namespace
