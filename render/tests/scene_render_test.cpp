/*
 * Checks how a view's scene pass picks colours, line widths, layers and highlighting, bakes an
 * orbit, and which requests and flags it leaves behind. Some tests draw real lines and read pixels
 * back from the headless framebuffer; others place probes in model or paper space and inspect what
 * was recorded at each draw. Tests on the fixture start from reset global settings, so they set
 * their flags first, then render, then check. One test holds the graphics lock on a second thread
 * to show that the pass waits for it.
 */
#include "background_rule.h"
#include "block_ref.h"
#include "graphics_interlock.h"
#include "pooled_entity.h"
#include "probe_entity.h"
#include "render_fixture.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

class SceneRenderTest : public RenderTest {};

// ---- Colours ---------------------------------------------------------------

struct ColourCase {
    // Also becomes the test's name suffix, so it has to be unique among the cases.
    const char* name;
    float grey;
    int rgb;
    // Packed the other way round from rgb: red is 0x0000FF there, with red in the low byte, but
    // 0xFF0000 here, as Picture::rgb returns it.
    std::uint32_t expected;
};

class EntityColourTest : public RenderTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(EntityColourTest, LineIsDrawnInItsColourOrTheOppositeGrey)
{
    const ColourCase& c = GetParam();
    view_.greyLevel = c.grey;
    // y = 0 falls between two pixel rows; a line three pixels wide covers the sampled row 127 all
    // the same.
    addLine(drawing_.model, -100.0, 0.0, 100.0, 0.0, c.rgb, 3);
    renderDirect(view_);
    Picture picture(gl_);
    EXPECT_EQ(picture.rgb(128, 127), c.expected) << c.name;
    // Pixel (10, 10) shows about (-118, 117), well off the line, so it holds the cleared
    // background.
    EXPECT_EQ(picture.rgb(10, 10), c.grey < 0.5f ? DarkBackground : White) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Backgrounds, EntityColourTest,
    ::testing::Values(ColourCase{"red on white", 1.0f, rgbOf(255, 0, 0), 0xFF0000},
                      ColourCase{"white on white", 1.0f, rgbOf(255, 255, 255), Black},
                      ColourCase{"almost white on white", 1.0f, rgbOf(254, 254, 254), 0xFEFEFE},
                      ColourCase{"black on white", 1.0f, rgbOf(0, 0, 0), Black},
                      ColourCase{"black on dark", 0.0f, rgbOf(0, 0, 0), White},
                      ColourCase{"white on dark", 0.0f, rgbOf(255, 255, 255), White},
                      ColourCase{"blue on dark", 0.0f, rgbOf(0, 0, 255), 0x0000FF}),
    [](const ::testing::TestParamInfo<ColourCase>& info) {
        // gtest accepts only letters, digits and underscores here, so "red on white" becomes
        // "red_on_white".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST(BackgroundRule, OnlyAnExactMatchOfAllThreeComponentsIsInverted)
{
    float c[3];
    entityDrawColour(rgbOf(255, 255, 0), 1.0f, c);
    EXPECT_FLOAT_EQ(c[0], 1.0f);
    EXPECT_FLOAT_EQ(c[1], 1.0f);
    EXPECT_FLOAT_EQ(c[2], 0.0f);
    entityDrawColour(rgbOf(128, 128, 128), 0.5f, c); // 128/255 is not 0.5
    EXPECT_FLOAT_EQ(c[0], 128.0f / 255.0f);
    entityDrawColour(rgbOf(255, 255, 255), 1.0f, c);
    // With no component below 0, a sum of 0 means that all three are 0; likewise the product of 1
    // below needs all three at 1.
    EXPECT_FLOAT_EQ(c[0] + c[1] + c[2], 0.0f);
    entityDrawColour(rgbOf(0, 0, 0), 0.0f, c);
    EXPECT_FLOAT_EQ(c[0] * c[1] * c[2], 1.0f);
}

TEST_F(SceneRenderTest, LaterEntitiesAreDrawnOverEarlierOnes)
{
    addLine(drawing_.model, -100.0, 0.0, 100.0, 0.0, rgbOf(255, 0, 0), 3);
    addLine(drawing_.model, 0.0, -100.0, 0.0, 100.0, rgbOf(0, 0, 255), 3);
    auto erased = addLine(drawing_.model, -100.0, 20.0, 100.0, 20.0, rgbOf(0, 255, 0), 3);
    auto hidden = addLine(drawing_.model, -100.0, 40.0, 100.0, 40.0, rgbOf(0, 255, 0), 3);
    // Both lines stay in model space; the pass itself has to skip them by their flags.
    erased->erased = true;
    hidden->shown = false;
    view_.viewports().viewportPanX[0] = 0.5; // x = 0 on a pixel centre
    renderDirect(view_);
    Picture picture(gl_);
    // The lines cross here, and blue was added last. Pixel 100 in the next check is x = -28, where
    // only the red line runs.
    EXPECT_EQ(picture.rgb(128, 127), 0x0000FFu);
    EXPECT_EQ(picture.rgb(100, 127), 0xFF0000u);
    EXPECT_EQ(picture.rgb(100, 127 - 20), White);
    EXPECT_EQ(picture.rgb(100, 127 - 40), White);
}

TEST_F(SceneRenderTest, ModelSpaceOfALayoutIsComparedWithWhite)
{
    LayoutSpace& layout = drawing_.addLayout();
    auto viewport = createDefaultViewport(layout, 100.0, 60.0);
    view_.isLayout = true;
    view_.layout = &layout;
    view_.paperSpaceActive = false;
    view_.currentViewportId = viewport->id;
    view_.currentViewportIndex = viewport->viewportIndex;
    // A dark view tells the two comparisons apart: white matches the model space's background of 1
    // and turns black, but differs from the paper's level 0 and stays white.
    view_.greyLevel = 0.0f;
    view_.paperFrameWidth = 100;
    view_.paperFrameHeight = 60;
    auto model = addProbe(drawing_.model, rgbOf(255, 255, 255));
    auto paper = addProbe(layout, rgbOf(255, 255, 255));

    renderDirect(view_);

    ASSERT_EQ(model->draws.size(), 1u);
    EXPECT_FLOAT_EQ(model->draws[0].colour[0], 0.0f);
    ASSERT_EQ(paper->draws.size(), 1u);
    EXPECT_FLOAT_EQ(paper->draws[0].colour[0], 1.0f); // against the grey level 0
}

// A reference around its children, inside the default viewports' view.
EntityHandle<mmBlockRef> referenceOf(int32_t layerId, std::vector<EntityPtr> children)
{
    auto reference = makePooledEntity<mmBlockRef>();
    reference->shown = true;
    reference->layerId = layerId;
    // The middle of the 100 x 60 frame, so the reference lies inside both viewports.
    reference->setInsertionPoint(50.0, 30.0, 0.0);
    // The children are set directly instead of through a block, so the extent is updated only
    // after them.
    reference->children = std::move(children);
    reference->updateExtent();
    return reference;
}

// Layers frozen in one viewport of a layout are drawn through the others
// only: model-space entities on them, block children on them and layer "0"
// children of a reference on them. Freezing layer "0" there leaves block
// children on "0" with their reference.
TEST_F(SceneRenderTest, ALayerFrozenInAViewportIsDrawnThroughTheOthersOnly)
{
    LayoutSpace& layout = drawing_.addLayout();
    auto left = createDefaultViewport(layout, 100.0, 60.0);
    auto right = createDefaultViewport(layout, 100.0, 60.0);
    view_.isLayout = true;
    view_.layout = &layout;
    view_.paperSpaceActive = true;
    // Both viewports are drawn whichever is current; the current one is the one without frozen
    // layers.
    view_.currentViewportId = right->id;
    view_.currentViewportIndex = right->viewportIndex;
    view_.paperFrameWidth = 100;
    view_.paperFrameHeight = 60;
    const int32_t zero = drawing_.layers.begin()->first;
    ASSERT_EQ(drawing_.layers.begin()->second.name, L"0");
    const int32_t walls = 3;
    const int32_t doors = 5;
    drawing_.layers.emplace(walls, Layer::makeDefault(walls, L"Walls"));
    drawing_.layers.emplace(doors, Layer::makeDefault(doors, L"Doors"));
    // Only the left viewport freezes anything, so an affected probe is drawn once, through the
    // right one, and the others twice.
    left->frozenLayerIds = {walls, zero};

    struct Row {
        const char* what;
        size_t draws; // through both viewports
        // The list below gives only text and count, so this initializer makes a separate probe for
        // each row.
        EntityHandle<ProbeEntity> probe = makePooledEntity<ProbeEntity>();
    };
    std::vector<Row> rows = {{"model space on the frozen layer", 1},
                             {"model space on another layer", 2},
                             {"model space on the frozen layer 0", 1},
                             {"a child on the frozen layer", 1},
                             {"a child on layer 0 of a reference on another layer", 2},
                             {"a child on another layer", 2},
                             {"a layer 0 child of a nested reference on the frozen layer", 1},
                             {"a layer 0 child of a reference on the frozen layer", 1}};
    rows[0].probe->layerId = walls;
    rows[1].probe->layerId = doors;
    rows[2].probe->layerId = zero;
    rows[3].probe->layerId = walls;
    // Layer 0 is frozen on the left, yet this probe counts two draws: as a block child on layer 0
    // it follows its reference, which is on the doors layer. The probe of row 2 is on the same
    // layer but directly in model space, so it loses one.
    rows[4].probe->layerId = zero;
    rows[5].probe->layerId = doors;
    // Its nearest reference decides: the nested one is on the frozen walls layer, although the
    // outer one is on doors.
    rows[6].probe->layerId = zero;
    rows[7].probe->layerId = zero;
    const std::vector<EntityPtr> entities = {
        rows[0].probe,
        rows[1].probe,
        rows[2].probe,
        referenceOf(doors, {rows[3].probe, rows[4].probe, rows[5].probe, referenceOf(walls, {rows[6].probe})}),
        referenceOf(walls, {rows[7].probe})};
    // Only the outer entities get an id and a place in model space; the children are reached
    // through their references.
    for (const auto& entity : entities) {
        entity->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, entity);
    }

    renderDirect(view_);

    for (const Row& row : rows)
        EXPECT_EQ(row.probe->draws.size(), row.draws) << row.what;
}

// ---- Line weights ------------------------------------------------------------

struct WeightCase {
    bool lineWeights;
    int weight;
    // The GL line width, recorded apart from the entity's own weight because the pass changes
    // both.
    float width;
    int weightDuringDraw;
};

class LineWeightTest : public RenderTest, public ::testing::WithParamInterface<WeightCase> {};

// With weights shown, 0 and 1 are raised to 2 for the draw while 3 stays 3; with weights off, 1 is
// drawn 1 wide.
TEST_P(LineWeightTest, ThinEntitiesDrawTwoWideWhileLineWeightsAreShown)
{
    const WeightCase& c = GetParam();
    displaySettings().lineWeightDisplay = c.lineWeights;
    auto probe = addProbe(drawing_.model);
    probe->lineWeight = c.weight;
    renderDirect(view_);
    ASSERT_EQ(probe->draws.size(), 1u);
    EXPECT_FLOAT_EQ(probe->draws[0].glWidth, c.width);
    EXPECT_EQ(probe->draws[0].lineWeight, c.weightDuringDraw);
    EXPECT_EQ(probe->lineWeight, c.weight); // put back after the pass
}

INSTANTIATE_TEST_SUITE_P(Weights, LineWeightTest,
                         ::testing::Values(WeightCase{true, 0, 2.0f, 2}, WeightCase{true, 1, 2.0f, 2},
                                           WeightCase{true, 3, 3.0f, 3}, WeightCase{false, 1, 1.0f, 1},
                                           WeightCase{false, 3, 3.0f, 3}));

TEST_F(SceneRenderTest, BlockReferenceWidensItsChildrenThroughWeightMinusOne)
{
    displaySettings().lineWeightDisplay = true;
    auto probe = addProbe(drawing_.model);
    probe->typeCode = EntityTypeBlockRef; // no regeneration is asked, so it is never cast
    probe->lineWeight = 1;
    renderDirect(view_);
    ASSERT_EQ(probe->draws.size(), 1u);
    // An ordinary entity of weight 1 would hold 2 here; a reference gets -1 instead, while the GL
    // width is 2 for both.
    EXPECT_EQ(probe->draws[0].lineWeight, -1);
    EXPECT_FLOAT_EQ(probe->draws[0].glWidth, 2.0f);
    EXPECT_EQ(probe->lineWeight, 1);
}

// ---- Selection, hover, the temporary entity -----------------------------------

TEST_F(SceneRenderTest, SelectionOfMoreThan99IsHighlightedInTheScene)
{
    // The two sides of the limit: 99 selected are drawn once each in mode 0, 100 get two more
    // draws, the last in mode 1.
    for (int selected : {99, 100}) {
        // A new drawing for each count keeps the first round's 99 probes out of the second.
        DrawingData drawing;
        view_.drawing = &drawing;
        std::vector<EntityHandle<ProbeEntity>> probes;
        for (int i = 0; i < selected; ++i) {
            probes.push_back(addProbe(drawing.model));
            probes.back()->selected = true;
            drawing.model.selection.add(probes.back()->id, false);
        }
        view_.highlightCount = selected;
        renderDirect(view_);
        const std::vector<int> expected = selected > 99 ? std::vector<int>{0, 0, 1} : std::vector<int>{0};
        for (const auto& probe : probes)
            ASSERT_EQ(probe->modes(), expected) << selected << " selected";
    }
    // The last round's drawing is gone by now, so the view must not keep pointing to it.
    view_.drawing = &drawing_;
}

class TemporaryView : public COpenGLView {
public:
    // Not owned: the entity has to outlive the renders that ask for it.
    const mmObject* temporary = nullptr;
    const mmObject* temporaryEntity() const override { return temporary; }
};

TEST_F(SceneRenderTest, TheRunningCommandsTwinIsLeftUntouchedUnlessSelected)
{
    TemporaryView view;
    prepare(view);
    auto entity = addProbe(drawing_.model);
    ProbeEntity twin;
    // The shared id is what ties the twin to the drawing's entity; the twin itself is never added
    // to the space.
    twin.id = entity->id;
    view.temporary = &twin;
    displaySettings().lineWeightDisplay = true;

    renderDirect(view);
    EXPECT_TRUE(entity->draws.empty());

    entity->selected = true;
    renderDirect(view);
    // The first render added no draw, so this one comes from the second render alone.
    EXPECT_EQ(entity->draws.size(), 1u);
}

// ---- One-shot effects -----------------------------------------------------------

TEST_F(SceneRenderTest, HatchWarningIsPrintedOncePerPassThatStopped)
{
    std::vector<EntityHandle<ProbeEntity>> hatches;
    for (int i = 0; i < 3; ++i) {
        hatches.push_back(addProbe(drawing_.model));
        hatches.back()->stopsHatch = true;
    }
    // A later entity that clears the flag does not hide the earlier stops.
    addProbe(drawing_.model);

    renderDirect(view_);
    ASSERT_EQ(output_.lines.size(), 1u);
    EXPECT_EQ(output_.lines[0], L"Warning: Hatch render stopped. Raise hatch pattern scale factor!");
    EXPECT_FALSE(hatchRenderStopped());

    for (auto& hatch : hatches)
        hatch->stopsHatch = false;
    renderDirect(view_);
    // Still the one line from the first pass: a pass without a stop prints nothing.
    EXPECT_EQ(output_.lines.size(), 1u);
}

TEST_F(SceneRenderTest, NoEntityIsDrawnWhileAFileIsRead)
{
    auto probe = addProbe(drawing_.model);
    // Requests raised before a suspended pass are lost with it, so a later pass rebuilds nothing
    // unless asked again.
    view_.suspendDrawing = true;
    view_.regenDisplayLists = true;
    view_.refitSplines = true;
    renderDirect(view_);
    EXPECT_TRUE(probe->draws.empty());
    EXPECT_FALSE(view_.regenDisplayLists); // the requests are consumed all the same
    EXPECT_FALSE(view_.refitSplines);
}

TEST_F(SceneRenderTest, PassPublishesTheRenderFlagsAndLeavesGLStateClean)
{
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    displaySettings().lineWeightDisplay = true;
    // Set to the opposite of what is expected, so the check fails if the pass leaves the flag
    // alone.
    renderFlags().drawPointMarkers = false;
    // Called directly, without renderDirect's own push and pop, so the stack depth reflects the
    // pass alone.
    view_.renderScene();
    EXPECT_TRUE(renderFlags().drawPointMarkers);
    EXPECT_FALSE(renderFlags().paperSpaceRender);

    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthAfter, depthBefore);
    EXPECT_FALSE(glIsEnabled(GL_MULTISAMPLE));
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST));

    view_.outputMode = true;
    view_.renderScene();
    // The flag was true after the first pass, so false shows that each pass writes it anew from
    // the view's mode.
    EXPECT_FALSE(renderFlags().drawPointMarkers);
}

TEST_F(SceneRenderTest, ModelPassWaitsForAGraphicsFlush)
{
    auto probe = addProbe(drawing_.model);
    std::atomic<bool> locked{false};
    std::atomic<bool> released{false};
    bool releasedAtDraw = false;
    probe->onDraw = [&] { releasedAtDraw = released.load(); };
    std::thread flush([&] {
        std::lock_guard<std::mutex> hold(sceneGraphicsLock());
        // Set once the lock is held; the main thread renders only after seeing it, otherwise the
        // pass could take the lock first.
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Set before the guard unlocks at the end of the scope, so a draw that waited for the lock
        // must see true.
        released = true;
    });
    while (!locked)
        std::this_thread::yield();
    renderDirect(view_);
    // Joined before the first assertion that can return early, as destroying a joinable thread
    // ends the program.
    flush.join();
    ASSERT_EQ(probe->draws.size(), 1u);
    EXPECT_TRUE(releasedAtDraw);
}

// ---- Orbit ---------------------------------------------------------------------

TEST_F(SceneRenderTest, PendingOrbitIsBakedIntoTheOrbitMatrix)
{
    view_.orbitAngles[2] = 90.0f;
    view_.bakeOrbit = true;
    renderDirect(view_);
    EXPECT_FALSE(view_.bakeOrbit);
    // The turn now lives in the matrix; an angle left at 90 would be applied a second time.
    EXPECT_FLOAT_EQ(view_.orbitAngles[2], 0.0f);
    // A quarter turn about z: x becomes y.
    EXPECT_NEAR(view_.orbitMatrix[0], 0.0f, 1e-6f);
    // Column-major order: elements 0 and 1 are where the x axis goes, (cos 90, sin 90) = (0, 1),
    // and element 4 is -sin 90 = -1.
    EXPECT_NEAR(view_.orbitMatrix[1], 1.0f, 1e-6f);
    EXPECT_NEAR(view_.orbitMatrix[4], -1.0f, 1e-6f);
    // modelMatrix is the plan matrix turned, planMatrix has no turn.
    EXPECT_NEAR(view_.planMatrix[0], 1.0, 1e-9);
    EXPECT_NEAR(view_.modelMatrix[1], 1.0, 1e-6);
    // Compared without tolerance: the two matrices must hold identical values.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(view_.orbitViewMatrix[i], view_.modelMatrix[i]);
}

} // namespace
