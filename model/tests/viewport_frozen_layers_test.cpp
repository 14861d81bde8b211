// What a viewport with frozen layers leaves out of the model seen through
// it, the one rule its draw and every pick through it follow.
#include "viewport.h"

#include "block_ref.h"
#include "drawing_data.h"
#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Both ids must be unused after the reset, because emplace leaves an existing layer as it is.
constexpr int32_t Frozen = 3;
constexpr int32_t Other = 5;

// The line is marked shown, so its layer is what decides in the rows below.
EntityHandle<mmLine> lineOn(int32_t layerId)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(10, 0, 0));
    line->shown = true;
    line->layerId = layerId;
    return line;
}

// The children are handed over directly, without a block definition, and a child may itself be a
// reference. This lets a row nest them in one expression.
EntityHandle<mmBlockRef> referenceOn(int32_t layerId, std::vector<EntityPtr> children)
{
    auto reference = makePooledEntity<mmBlockRef>();
    reference->shown = true;
    reference->layerId = layerId;
    reference->setInsertionPoint(0, 0, 0);
    reference->children = std::move(children);
    return reference;
}

// The viewport freezes one layer and layer "0"; block children on "0" go
// with their reference.
TEST(ViewportFrozenLayers, LeavesOutWhatLiesOnFrozenLayersAndReferencesWhollyOnThem)
{
    DrawingData drawing;
    drawing.reset();
    // The id of layer "0" is read from the drawing, and the name is checked before the test relies
    // on it.
    const int32_t zero = drawing.layers.begin()->first;
    ASSERT_EQ(drawing.layers.begin()->second.name, L"0");
    drawing.layers.emplace(Frozen, Layer::makeDefault(Frozen, L"Frozen"));
    drawing.layers.emplace(Other, Layer::makeDefault(Other, L"Other"));
    mmViewport viewport;
    viewport.frozenLayerIds = {Frozen, zero};

    struct Row {
        const char* what;
        EntityPtr entity;
        bool hidden;
    };
    // An entity's own layer counts even when it is "0", but a child on "0" doesn't hide its
    // reference. In the last row the nested layer 0 line is enough to keep the outer reference
    // visible, although its direct child is frozen. An empty block has no frozen child and stays
    // visible too.
    const Row rows[] = {
        {"a line on the frozen layer", lineOn(Frozen), true},
        {"a line on the frozen layer 0", lineOn(zero), true},
        {"a line on another layer", lineOn(Other), false},
        {"a reference on the frozen layer", referenceOn(Frozen, {lineOn(Other)}), true},
        {"a reference whose children are all frozen", referenceOn(Other, {lineOn(Frozen), lineOn(Frozen)}), true},
        {"a reference with a child shown", referenceOn(Other, {lineOn(Frozen), lineOn(Other)}), false},
        {"a reference whose children lie on layer 0", referenceOn(Other, {lineOn(zero)}), false},
        {"a reference of an empty block", referenceOn(Other, {}), false},
        {"a reference whose nested reference holds only frozen lines",
         referenceOn(Other, {referenceOn(zero, {lineOn(Frozen)})}), true},
        {"a reference whose nested reference holds a layer 0 line",
         referenceOn(Other, {lineOn(Frozen), referenceOn(Other, {lineOn(zero)})}), false},
    };
    const ViewportFrozenLayers frozen(&viewport, &drawing);
    // Neither a default object nor one without a viewport hides anything, so callers can ask the
    // same question in paper space.
    const ViewportFrozenLayers none;
    const ViewportFrozenLayers thawed(nullptr, &drawing);
    for (const Row& row : rows) {
        EXPECT_EQ(frozen.hides(*row.entity), row.hidden) << row.what;
        EXPECT_FALSE(none.hides(*row.entity)) << row.what << ": paper space";
        EXPECT_FALSE(thawed.hides(*row.entity)) << row.what << ": no viewport";
    }

    // Block children on "0" stay with their reference.
    ViewContext context;
    // The viewport freezes two layers, but the list for block children holds only one, without
    // "0". Applying the empty rule to the same context clears the pointer again, so a reused
    // context keeps no earlier viewport's list.
    frozen.applyTo(context);
    ASSERT_NE(context.frozenChildLayers, nullptr);
    EXPECT_EQ(*context.frozenChildLayers, std::vector<int32_t>{Frozen});
    none.applyTo(context);
    EXPECT_EQ(context.frozenChildLayers, nullptr);
}

} // namespace
