// The scene pass draws runs of solid lines through one vertex array; the
// picture must be the one the lines give when each draws itself.
#include "circle.h"
#include "dashed_line_types.h"
#include "linetype_table.h"
#include "pooled_entity.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Draws exactly as a line, but is not a plain line, so the pass hands it to
// its own draw one by one.
class SelfDrawnLine : public mmLine {};

class LineBatchTest : public RenderTest {
protected:
    LineBatchTest() : RenderTest(320, 240) {}

    // A few thousand short lines in the view (more than one array holds), in
    // few colours so neighbours share them, among them the background's,
    // with weights 0 to 4, some dashed, and a circle now and then.
    template <class Line>
    void fill(unsigned seed, int count)
    {
        drawing_.reset();
        std::mt19937 random(seed);
        std::uniform_real_distribution<double> x(-150.0, 150.0);
        std::uniform_real_distribution<double> y(-110.0, 110.0);
        std::uniform_real_distribution<double> step(-12.0, 12.0);
        const int colours[] = {rgbOf(255, 0, 0), rgbOf(0, 0, 255), rgbOf(255, 255, 255), rgbOf(0, 128, 0),
                               rgbOf(0, 0, 0)};
        for (int i = 0; i < count; ++i) {
            const double x0 = x(random);
            const double y0 = y(random);
            if (i % 997 == 500) {
                auto circle = makePooledEntity<mmCircle>();
                circle->vertices.append(mmPoint(x0, y0, 0.0));
                circle->vertices.append(mmPoint(x0 + 20.0, y0, 0.0));
                circle->updateGrips();
                circle->updateExtent();
                circle->shown = true;
                circle->color = rgbOf(0, 200, 200);
                circle->lineWeight = 2;
                circle->id = drawing_.model.nextEntityId();
                AddEntity(drawing_.model, circle);
                continue;
            }
            auto line = makePooledEntity<Line>();
            line->addPoint(mmPoint(x0, y0, 0.0));
            line->addPoint(mmPoint(x0 + step(random), y0 + step(random), 0.0));
            line->updateGrips();
            line->updateExtent();
            line->shown = true;
            line->color = colours[(i / 3) % 5];
            line->lineWeight = (i / 7) % 5;
            if (i % 53 == 0)
                line->lineType = 3;
            line->id = drawing_.model.nextEntityId();
            AddEntity(drawing_.model, line);
        }
    }

    std::vector<std::uint8_t> picture()
    {
        renderDirect(view_);
        return gl_.readPixels();
    }

    ScopedDashedLineTypes lineTypes_;
};

struct BatchCase {
    const char* name;
    bool lineWeights;
    float grey;
    int count;
};

class LineBatchCases : public LineBatchTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(LineBatchCases, ThePictureIsTheOneOfLinesDrawnOneByOne)
{
    const BatchCase& c = GetParam();
    displaySettings().lineWeightDisplay = c.lineWeights;
    view_.greyLevel = c.grey;
    fill<mmLine>(7, c.count);
    const std::vector<std::uint8_t> batched = picture();
    fill<SelfDrawnLine>(7, c.count);
    const std::vector<std::uint8_t> oneByOne = picture();
    ASSERT_EQ(batched.size(), oneByOne.size());
    std::size_t differing = 0;
    std::size_t lit = 0;
    const std::uint8_t background = batched[0];
    for (std::size_t i = 0; i < batched.size(); i += 4) {
        differing += batched[i] != oneByOne[i] || batched[i + 1] != oneByOne[i + 1] ||
                     batched[i + 2] != oneByOne[i + 2];
        lit += batched[i] != background;
    }
    EXPECT_EQ(differing, 0u) << c.name;
    EXPECT_GT(lit, batched.size() / 4 / 10) << c.name; // the lines did draw
}

INSTANTIATE_TEST_SUITE_P(Scenes, LineBatchCases,
                         ::testing::Values(BatchCase{"weights_shown_white", true, 1.0f, 12000},
                                           BatchCase{"weights_hidden_white", false, 1.0f, 12000},
                                           BatchCase{"weights_shown_dark", true, 0.0f, 3000}),
                         [](const ::testing::TestParamInfo<BatchCase>& info) { return info.param.name; });

} // namespace
