/*
 * Draws one square hatch with a gradient from red to blue and reads a pixel near each end, and one
 * outside, to check that the gradient's colours are used and run the right way.
 */
#include "hatch.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

class GradientHatchRender : public RenderTest {};

// A two-colour gradient runs from its first colour to its second along its
// angle (here along x), whatever the hatch's own colour.
TEST_F(GradientHatchRender, IsDrawnInItsColours)
{
    auto hatch = makePooledEntity<mmHatch>();
    hatch->addPolylineLoop();
    mmPolyline square;
    square.closed = true;
    const std::pair<double, double> corners[] = {{-100.0, -100.0}, {100.0, -100.0}, {100.0, 100.0}, {-100.0, 100.0}};
    for (const auto& [x, y] : corners)
        square.addPoint(mmPoint(x, y, 0.0));
    square.updateGrips();
    square.updateExtent();
    hatch->setLoopPolyline(square, 0);
    hatch->solid = true;
    // White, so that a fill in the hatch's own colour would fail both checks for a low channel
    // below.
    hatch->color = rgbOf(255, 255, 255);
    hatch->colorSetting = 7;
    hatch->shown = true;
    auto gradient = std::make_shared<HatchGradient>();
    // Gradient colours keep red in the high byte: 0xFF0000 at position 0 is red.
    gradient->colours = {{0.0, 1, 0xFF0000}, {1.0, 5, 0x0000FF}};
    gradient->name = L"LINEAR";
    hatch->gradient = gradient;
    hatch->recenter();
    hatch->updateGrips();
    hatch->updateExtent();
    hatch->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, hatch);
    renderDirect(view_);
    Picture picture(gl_);
    // Column 38 is x = -90, 5 % of the way from -100 to 100; an even blend gives red 242 and blue
    // 13 there. Column 218 is the mirror image at 95 %.
    const std::uint32_t left = picture.rgb(38, 128);
    const std::uint32_t right = picture.rgb(218, 128);
    EXPECT_GT(left >> 16, 200u) << std::hex << left;
    EXPECT_LT(left & 0xFF, 60u) << std::hex << left;
    EXPECT_GT(right & 0xFF, 200u) << std::hex << right;
    EXPECT_LT(right >> 16, 60u) << std::hex << right;
    EXPECT_EQ(picture.rgb(5, 5), White);
}

} // namespace
