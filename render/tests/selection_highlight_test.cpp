// A large selection is highlighted with its plain lines gathered into two
// draws; the picture must be the one every entity drawing itself in turn
// (normal look, then selected look) gives.
#include "circle.h"
#include "dashed_line_types.h"
#include "linetype_table.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "render_fixture.h"
#include "selection_highlight.h"

#include <GL/glext.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <ostream>
#include <random>

namespace {

// Draws exactly as a line, but is not a plain line, so every pass hands it to
// its own draw one by one.
class SelfDrawnLine : public mmLine {};

// One scene, made either of plain lines (gathered) or of lines that draw
// themselves (the reference); the rest is the same in both.
class SceneBuilder {
public:
    SceneBuilder(EntitySpace& space, bool plain, unsigned seed) : space_(space), plain_(plain), random_(seed) {}

    std::mt19937& random() { return random_; }

    // Ids from here on are handed out in a shuffled order, so the selection's
    // order (ascending ids) is not the list's.
    void shuffleIds(int count)
    {
        pool_.resize(static_cast<std::size_t>(count));
        std::iota(pool_.begin(), pool_.end(), 1000);
        std::shuffle(pool_.begin(), pool_.end(), random_);
    }

    void line(double x0, double y0, double x1, double y1, int rgb, int weight, bool selected = true, double z0 = 0.0,
              double z1 = 0.0, int lineType = 0)
    {
        EntityHandle<mmLine> line = plain_ ? makePooledEntity<mmLine>() : makePooledEntity<SelfDrawnLine>();
        line->addPoint(mmPoint(x0, y0, z0));
        line->addPoint(mmPoint(x1, y1, z1));
        line->lineType = lineType;
        finish(line, rgb, weight, selected);
    }

    void circle(double x, double y, double radius, int rgb, int weight)
    {
        auto circle = makePooledEntity<mmCircle>();
        circle->vertices.append(mmPoint(x, y, 0.0));
        circle->vertices.append(mmPoint(x + radius, y, 0.0));
        finish(circle, rgb, weight, true);
    }

    void polyline(double x, double y, int rgb, int weight)
    {
        auto polyline = makePooledEntity<mmPolyline>();
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {30.0, 5.0}, {10.0, 25.0}, {40.0, 30.0}})
            polyline->addPoint(mmPoint(x + dx, y + dy, 0.0));
        finish(polyline, rgb, weight, true);
    }

    // Short random lines over the view in few colours (the background's
    // among them), weights 0 to 4, some of no length.
    void randomLines(int count, double spread = 1.0)
    {
        std::uniform_real_distribution<double> x(-150.0 * spread, 150.0 * spread);
        std::uniform_real_distribution<double> y(-110.0 * spread, 110.0 * spread);
        std::uniform_real_distribution<double> step(-25.0, 25.0);
        for (int i = 0; i < count; ++i) {
            const double x0 = x(random_);
            const double y0 = y(random_);
            const bool point = i % 41 == 0;
            line(x0, y0, point ? x0 : x0 + step(random_), point ? y0 : y0 + step(random_), Colours[(i / 3) % 5],
                 (i / 7) % 5);
        }
    }

    // Pairs of lines on the same pixels, the later one shifted by half a
    // stipple period, so its gaps lie over the earlier one's dashes: there
    // the later line's normal colour must show. Weights and crossings vary.
    void gapsOverEarlierLines()
    {
        const int weights[][2] = {{1, 1}, {3, 1}, {1, 3}, {0, 4}};
        double y = -100.0;
        for (const auto& w : weights) {
            line(-140.0, y, 100.0, y, rgbOf(255, 0, 0), w[0]);
            line(-136.0, y, 104.0, y, rgbOf(0, 0, 255), w[1]);
            line(-120.0 + y / 2, y - 10.0, -100.0 + y / 2, y + 12.0, rgbOf(0, 128, 0), w[1]);
            y += 15.0;
        }
        // A fan through one point: each later line crosses every earlier one.
        for (int i = 0; i < 12; ++i) {
            const double a = i * 0.26;
            line(60.0 - 50.0 * std::cos(a), 40.0 - 50.0 * std::sin(a), 60.0 + 50.0 * std::cos(a),
                 40.0 + 50.0 * std::sin(a), Colours[i % 5], i % 4);
        }
    }

    static constexpr int Colours[5] = {rgbOf(255, 0, 0), rgbOf(0, 0, 255), rgbOf(255, 255, 255), rgbOf(0, 128, 0),
                                       rgbOf(0, 0, 0)};

private:
    void finish(const EntityPtr& entity, int rgb, int weight, bool selected)
    {
        entity->updateGrips();
        entity->updateExtent();
        entity->shown = true;
        entity->color = rgb;
        entity->lineWeight = weight;
        if (pool_.empty()) {
            entity->id = space_.nextEntityId();
        } else {
            entity->id = pool_.back();
            pool_.pop_back();
        }
        AddEntity(space_, entity);
        if (selected) {
            entity->selected = true;
            space_.selection.add(entity->id, false);
        }
    }

    EntitySpace& space_;
    bool plain_;
    std::mt19937 random_;
    std::vector<int32_t> pool_;
};

class SelectionHighlightTest : public RenderTest {
protected:
    SelectionHighlightTest() : RenderTest(320, 240) {}

    // The scene in model space, or on the sheet of a layout in paper space.
    template <class Build>
    void build(bool plain, Build&& scene, bool paper = false)
    {
        drawing_.reset();
        EntitySpace* space = &drawing_.model;
        if (paper) {
            LayoutSpace& layout = drawing_.addLayout();
            view_.isLayout = true;
            view_.layout = &layout;
            view_.paperSpaceActive = true;
            view_.currentViewportId = -1;
            view_.paperFrameWidth = 300;
            view_.paperFrameHeight = 220;
            view_.pixelsPerMm = 1.0;
            view_.paperZoom = 1.0;
            view_.paperShiftX = -150.0f;
            view_.paperShiftY = -110.0f;
            space = &layout;
        }
        SceneBuilder builder(*space, plain, 11);
        scene(builder);
    }

    std::vector<std::uint8_t> scenePicture()
    {
        view_.highlightCount = 100;
        renderDirect(view_);
        return gl_.readPixels();
    }

    ScopedDashedLineTypes lineTypes_;
};

// Pixels whose colour differs, and pixels not of the background.
struct Comparison {
    std::size_t differing = 0;
    std::size_t lit = 0;
};

Comparison compare(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    Comparison result;
    EXPECT_EQ(a.size(), b.size());
    const std::array<std::uint8_t, 3> background = {b[0], b[1], b[2]};
    for (std::size_t i = 0; i + 2 < std::min(a.size(), b.size()); i += 4) {
        result.differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
        result.lit += b[i] != background[0] || b[i + 1] != background[1] || b[i + 2] != background[2];
    }
    return result;
}

using SceneFill = void (*)(SceneBuilder&);

struct HighlightCase {
    const char* name;
    SceneFill fill;
    bool lineWeights;
    float grey;
    float orbitX = 0.0f; // degrees; a turned view puts depth on screen
    bool paper = false;  // on a layout's sheet
};

void PrintTo(const HighlightCase& c, std::ostream* out)
{
    *out << c.name;
}

class HighlightCases : public SelectionHighlightTest, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(HighlightCases, ThePictureIsTheOneOfEntitiesDrawnOneByOne)
{
    const HighlightCase& c = GetParam();
    displaySettings().lineWeightDisplay = c.lineWeights;
    view_.greyLevel = c.grey;
    view_.orbitAngles[0] = c.orbitX;
    view_.viewPreset = c.orbitX != 0.0f ? 1 : 0; // a turned view draws unculled
    build(true, c.fill, c.paper);
    const std::vector<std::uint8_t> batched = scenePicture();
    build(false, c.fill, c.paper);
    const std::vector<std::uint8_t> oneByOne = scenePicture();
    const Comparison result = compare(batched, oneByOne);
    EXPECT_EQ(result.differing, 0u);
    EXPECT_GT(result.lit, 500u); // the scene did draw
}

void crossings(SceneBuilder& b)
{
    b.randomLines(3000);
}

void gaps(SceneBuilder& b)
{
    b.gapsOverEarlierLines();
}

// Circles, polylines and dashed lines between the lines end the runs.
void mixed(SceneBuilder& b)
{
    std::uniform_real_distribution<double> x(-140.0, 100.0);
    std::uniform_real_distribution<double> y(-100.0, 70.0);
    for (int i = 0; i < 40; ++i) {
        b.randomLines(25);
        switch (i % 3) {
        case 0:
            b.circle(x(b.random()), y(b.random()), 20.0, rgbOf(0, 200, 200), i % 4);
            break;
        case 1:
            b.polyline(x(b.random()), y(b.random()), rgbOf(200, 0, 200), i % 4);
            break;
        default:
            b.line(x(b.random()), y(b.random()), x(b.random()), y(b.random()), rgbOf(90, 60, 0), 1, true, 0.0, 0.0,
                   3);
        }
    }
    b.gapsOverEarlierLines();
}

// The selection's order is not the list's, and some lines are not selected.
void shuffled(SceneBuilder& b)
{
    b.shuffleIds(1200);
    b.gapsOverEarlierLines();
    std::uniform_real_distribution<double> x(-150.0, 150.0);
    std::uniform_real_distribution<double> y(-110.0, 110.0);
    for (int i = 0; i < 1100; ++i) {
        const double x0 = x(b.random());
        const double y0 = y(b.random());
        b.line(x0, y0, x0 + 30.0, y0 - 20.0, SceneBuilder::Colours[i % 5], i % 4, i % 5 != 0);
    }
}

// Lines partly and wholly outside the view; the last one is outside.
void outside(SceneBuilder& b)
{
    b.randomLines(2000, 1.6);
    b.line(400.0, 400.0, 420.0, 410.0, rgbOf(255, 0, 0), 3);
}

// Lines beyond the near and far planes, or crossing one, are cut as their
// own draw cuts them.
void beyondThePlanes(SceneBuilder& b)
{
    std::uniform_real_distribution<double> x(-150.0, 150.0);
    std::uniform_real_distribution<double> y(-110.0, 110.0);
    const double depths[][2] = {{0.0, 0.0}, {150000.0, 150000.0}, {-150000.0, -150000.0}, {-40000.0, 300000.0},
                                {99000.0, -99000.0}, {-250000.0, 20.0}};
    for (int i = 0; i < 600; ++i) {
        const double x0 = x(b.random());
        const double y0 = y(b.random());
        const auto& z = depths[i % 6];
        b.line(x0, y0, x0 + 40.0, y0 + 15.0, SceneBuilder::Colours[i % 5], i % 3, true, z[0], z[1]);
    }
    b.gapsOverEarlierLines();
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, HighlightCases,
    ::testing::Values(HighlightCase{"crossings_weights_hidden", crossings, false, 1.0f},
                      HighlightCase{"crossings_weights_shown", crossings, true, 1.0f},
                      HighlightCase{"crossings_dark", crossings, true, 0.0f},
                      HighlightCase{"gaps_weights_hidden", gaps, false, 1.0f},
                      HighlightCase{"gaps_weights_shown_dark", gaps, true, 0.0f},
                      HighlightCase{"mixed_entities", mixed, true, 1.0f},
                      HighlightCase{"selection_order_not_list_order", shuffled, false, 0.0f},
                      HighlightCase{"lines_outside_the_view", outside, true, 1.0f},
                      HighlightCase{"lines_beyond_near_and_far", beyondThePlanes, false, 1.0f},
                      HighlightCase{"turned_view", crossings, false, 1.0f, 35.0f},
                      HighlightCase{"paper_space", mixed, true, 1.0f, 0.0f, true}),
    [](const ::testing::TestParamInfo<HighlightCase>& info) { return info.param.name; });

// What the highlight leaves in GL, for comparing the two ways.
struct LeftState {
    std::array<float, 4> colour{};
    float width = 0.0f;
    GLboolean stipple = GL_FALSE;
    GLboolean depthTest = GL_FALSE;
    GLboolean depthMask = GL_FALSE;
    GLint depthFunc = 0;
    GLint matrixMode = 0;
    std::array<float, 16> projection{};
    std::array<float, 16> modelView{};

    static LeftState read()
    {
        LeftState s;
        glGetFloatv(GL_CURRENT_COLOR, s.colour.data());
        glGetFloatv(GL_LINE_WIDTH, &s.width);
        s.stipple = glIsEnabled(GL_LINE_STIPPLE);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &s.depthMask);
        glGetIntegerv(GL_DEPTH_FUNC, &s.depthFunc);
        glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
        glGetFloatv(GL_PROJECTION_MATRIX, s.projection.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, s.modelView.data());
        return s;
    }

    bool operator==(const LeftState&) const = default;
};

class DepthClearCases : public SelectionHighlightTest, public ::testing::WithParamInterface<int> {
protected:
    // The scene without its highlight, then the highlight drawn straight
    // with the given number of depths per clear, as the scene pass sets up.
    std::vector<std::uint8_t> picture(int depthsPerClear, LeftState& left)
    {
        view_.highlightCount = 0;
        renderDirect(view_);
        glMatrixMode(GL_PROJECTION);
        glLoadMatrixd(view_.paperTransform.projection);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadMatrixd(view_.modelTransform.modelView);
        ViewContext context;
        context.greyLevel = view_.greyLevel;
        context.transform = view_.modelTransform;
        drawHighlightedSelection(drawing_.model, context, view_.greyLevel, false, depthsPerClear);
        left = LeftState::read();
        glPopMatrix();
        return gl_.readPixels();
    }
};

// Depths run out every few lines here: lines crossing at a clear of the
// depth buffer still come out in order.
TEST_P(DepthClearCases, CrossingsAtADepthClearKeepTheirOrder)
{
    const int perClear = GetParam();
    displaySettings().lineWeightDisplay = perClear % 2 == 1;
    const auto scene = [](SceneBuilder& b) {
        b.gapsOverEarlierLines();
        b.randomLines(400);
        b.gapsOverEarlierLines();
        b.circle(0.0, 0.0, 30.0, rgbOf(0, 200, 200), 2);
        b.randomLines(300);
    };
    LeftState batchedState;
    LeftState oneByOneState;
    build(true, scene);
    const std::vector<std::uint8_t> batched = picture(perClear, batchedState);
    build(false, scene);
    const std::vector<std::uint8_t> oneByOne = picture(perClear, oneByOneState);
    const Comparison result = compare(batched, oneByOne);
    EXPECT_EQ(result.differing, 0u);
    EXPECT_GT(result.lit, 500u);
    EXPECT_TRUE(batchedState == oneByOneState);
}

INSTANTIATE_TEST_SUITE_P(PerClear, DepthClearCases, ::testing::Values(1, 2, 3, 16, 65536));

// A framebuffer without depth (as printing and export may draw into): the
// lines are drawn one by one and the picture is still right.
TEST_F(SelectionHighlightTest, WithoutADepthBufferEachEntityDrawsItself)
{
    GLuint colour = 0;
    GLuint framebuffer = 0;
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, gl_.width(), gl_.height());
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    const unsigned windowFramebuffer = host_.framebuffer;
    host_.framebuffer = framebuffer;

    // Copied into the fixture's framebuffer, which resolves and reads it.
    const auto picture = [&] {
        view_.highlightCount = drawing_.model.selection.count() + 100;
        renderDirect(view_);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, windowFramebuffer);
        glBlitFramebuffer(0, 0, gl_.width(), gl_.height(), 0, 0, gl_.width(), gl_.height(), GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        return gl_.readPixels();
    };
    const auto scene = [](SceneBuilder& b) {
        b.gapsOverEarlierLines();
        b.randomLines(500);
    };
    build(true, scene);
    const std::vector<std::uint8_t> batched = picture();
    build(false, scene);
    const std::vector<std::uint8_t> oneByOne = picture();
    host_.framebuffer = windowFramebuffer;
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteRenderbuffers(1, &colour);

    const Comparison result = compare(batched, oneByOne);
    EXPECT_EQ(result.differing, 0u);
    EXPECT_GT(result.lit, 500u);
}

} // namespace
