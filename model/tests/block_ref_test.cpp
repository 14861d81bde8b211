/*
 * Exercises block references: how one binds to a block by name or id, takes clones of its entities
 * as children, and then moves, scales, turns, mirrors, picks, snaps and draws them. Small builders
 * make entities with known geometry, Blocks gathers them into definitions, and bindRef ties a
 * reference to one at a chosen point. Children stay in coordinates relative to the insertion
 * point, with scale and rotation worked into their geometry, so an expected world position is the
 * local one plus the insertion point. The drawing tests need a headless GL context and are skipped
 * without one.
 */
#include "block_ref.h"

#include "arc.h"
#include "block.h"
#include "circle.h"
#include "dimension.h"
#include "ellipse.h"
#include "entity_factory.h"
#include "gl_view.h"
#include "glyph_table.h"
#include "hatch.h"
#include "line.h"
#include "plan_view.h"
#include "point_checks.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "spline.h"
#include "text.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Colours keep red in the lowest byte and blue in the third, so 0x0000FF is red. The drawing tests
// rely on it: a child given Red must reach GL with a first component of 1.
constexpr int Red = 0x0000FF;
constexpr int Green = 0x00FF00;
constexpr int Blue = 0xFF0000;

// The colour setting 7 is a fixed one, neither 0 (ByBlock) nor 256 (ByLayer), so the colour passed
// in survives the layer step unless a test changes the setting. Extents are refreshed once both
// end points are in, since a reference's extents are built from those of its children.
EntityHandle<mmLine> makeLine(double x0, double y0, double x1, double y1, int color = 0xFFFFFF)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x0, y0, 0));
    line->addPoint(mmPoint(x1, y1, 0));
    line->updateExtent();
    line->color = color;
    line->colorSetting = 7;
    line->shown = true;
    return line;
}

EntityHandle<mmCircle> makeCircle(double cx, double cy, double r)
{
    auto circle = makePooledEntity<mmCircle>();
    circle->addPoint(mmPoint(cx, cy, 0));
    circle->setRadius(r);
    return circle;
}

EntityHandle<mmArc> makeArc(double cx, double cy, double r, double start, double end)
{
    auto arc = makePooledEntity<mmArc>(mmPoint(cx, cy, 0));
    arc->radius = r;
    arc->startAngle = start;
    arc->endAngle = end;
    arc->updateGrips();
    arc->updateExtent();
    return arc;
}

EntityHandle<mmEllipse> makeEllipse(double cx, double cy, double axisX, double axisY, double minor)
{
    auto e = makePooledEntity<mmEllipse>();
    e->addPoint(mmPoint(cx, cy, 0));
    e->setMajorAxis(axisX, axisY);
    e->setMinorRadius(minor);
    e->startAngle = 0.0;
    e->endAngle = 360.0;
    e->updateGrips();
    e->updateExtent();
    return e;
}

EntityHandle<mmText> makeText(const std::wstring& s, double x, double y, double height)
{
    auto t = makePooledEntity<mmText>(s, &glyphTable(), 0.0f);
    t->setHeight(height, &glyphTable(), 0.0f);
    t->setPosition(x, y);
    t->regenerate(&glyphTable(), 0.0f);
    t->updateGrips();
    t->updateExtent();
    return t;
}

EntityHandle<mmSpline> makeSpline(const std::vector<mmPoint>& fit)
{
    auto s = makePooledEntity<mmSpline>();
    for (const mmPoint& p : fit)
        s->addPoint(p);
    const int n = static_cast<int>(fit.size());
    // A curve needs at least as many points as its order, so short fits lower it: three points
    // give order 3, degree 2 and 3 + 3 = 6 knots, while five give order 4, degree 3 and 9 knots.
    s->order = n < 5 ? n : 4;
    EXPECT_TRUE(s->interpolate(n, s->order - 1, n + s->order, s->vertices, s->knots, s->controlPoints));
    s->tessellate();
    s->updateGrips();
    s->updateExtent();
    return s;
}

// Blocks with base point (0, 0, 0), filled the way the BLOCK command does.
class Blocks {
public:
    // The map shares ownership of the block, so the returned reference stays valid while its entry
    // does; a second add under the same id replaces the entry. A block that holds a nested
    // reference must be added after the block that reference names, since makeRef binds at once.
    mmBlock& add(const std::wstring& name, int32_t id, const std::vector<EntityPtr>& entities)
    {
        auto block = std::make_shared<mmBlock>(name, id, 0.0, 0.0, 0.0);
        for (const EntityPtr& e : entities)
            block->addObject(e);
        map[id] = block;
        return *block;
    }
    BlockMap map;
};

// A reference as INSERT leaves it before scale and rotation: bound, placed,
// given its grip and extents.
void bindRef(mmBlockRef& ref, const BlockMap& blocks, const std::wstring& name, double x, double y)
{
    // The snap tests expect this id back when the reference's own grip is hit. The block is bound
    // before the extents are taken, because they are the union of the children's.
    ref.id = 42;
    ref.shown = true;
    ref.setInsertionPoint(x, y, 0.0);
    EXPECT_TRUE(ref.setBlockByName(name, blocks, &glyphTable(), 0.0f));
    ref.updateGrips();
    ref.updateExtent();
}

// The same as a new entity, for nesting in another block.
std::unique_ptr<mmBlockRef> makeRef(const BlockMap& blocks, const std::wstring& name, double x, double y)
{
    auto ref = std::make_unique<mmBlockRef>();
    bindRef(*ref, blocks, name, x, y);
    return ref;
}

// The cast is unchecked, so T must be the child's real type. An uneven scale replaces a circle by
// an ellipse; where that can happen, the tests assert typeCode first and fetch the child after the
// scale. An index past the end throws.
template <class T>
T& child(const mmBlockRef& ref, std::size_t i)
{
    return static_cast<T&>(*ref.children.at(i));
}

} // namespace

// --- Binding and copying ---------------------------------------------------

TEST(BlockRefBinding, ByNameIgnoresCaseAndTakesTheLowerBlockId)
{
    Blocks blocks;
    blocks.add(L"Pipe", 4, {makeLine(0, 0, 1, 0)});
    // Both blocks match every spelling tried, yet differ in id and entity count, so the result
    // tells which was taken. Id 2 wins although it was added second, and blockName takes the
    // block's own spelling, PIPE, rather than the one asked for.
    blocks.add(L"PIPE", 2, {makeLine(0, 0, 2, 0), makeLine(0, 0, 0, 2)});

    for (const std::wstring name : {L"pipe", L"Pipe", L"PIPE"}) {
        mmBlockRef ref;
        ASSERT_TRUE(ref.setBlockByName(name, blocks.map, nullptr, 0.0f));
        EXPECT_EQ(ref.blockId, 2);
        EXPECT_EQ(ref.blockName, L"PIPE");
        EXPECT_EQ(ref.children.size(), 2u);
    }
}

TEST(BlockRefBinding, FailuresReportFalse)
{
    Blocks blocks;
    blocks.add(L"Pipe", 4, {makeLine(0, 0, 1, 0)});

    mmBlockRef byName;
    // An id is planted so the test can see that a failed lookup by name writes neither the id, the
    // name nor the children.
    byName.blockId = 7;
    EXPECT_FALSE(byName.setBlockByName(L"Valve", blocks.map, nullptr, 0.0f));
    EXPECT_EQ(byName.blockId, 7);
    EXPECT_EQ(byName.blockName, L"");
    EXPECT_TRUE(byName.children.empty());

    // Binding by id has stored the id before it looks.
    mmBlockRef byId;
    EXPECT_FALSE(byId.setBlockById(9, blocks.map, nullptr, 0.0f));
    EXPECT_EQ(byId.blockId, 9);
    EXPECT_TRUE(byId.children.empty());
    EXPECT_TRUE(byId.setBlockById(4, blocks.map, nullptr, 0.0f));
    EXPECT_EQ(byId.blockName, L"Pipe");
    EXPECT_EQ(byId.children.size(), 1u);
}

TEST(BlockRefBinding, ChildrenAreOwnClonesOfTheBlocksEntities)
{
    Blocks blocks;
    auto line = makeLine(0, 0, 10, 0);
    line->layerId = 3;
    line->selected = true;
    mmBlock& block = blocks.add(L"B", 0, {line});
    // A name of 600 characters must come through the lookup and into the reference uncut. It is
    // changed on the block while the map key stays 0, so the lookup has to read the block's own
    // name field.
    const std::wstring longName(600, L'n');
    block.name = longName;

    mmBlockRef ref;
    bindRef(ref, blocks.map, longName, 5, 5);
    ASSERT_EQ(ref.children.size(), 1u);
    EXPECT_EQ(ref.blockName, longName);
    EXPECT_NE(ref.children[0], line);
    // A child is not an entity of the drawing in its own right: its id is 0 and it is not
    // selected, even though the source line was. The layer is kept, because the child's colour and
    // width may come from it.
    EXPECT_EQ(ref.children[0]->id, 0);
    EXPECT_EQ(ref.children[0]->layerId, 3);
    EXPECT_FALSE(ref.children[0]->selected);

    // Later edits of the definition do not reach the reference.
    line->vertices[1].x = 99.0;
    EXPECT_EQ(child<mmLine>(ref, 0).vertices[1].x, 10.0);
}

TEST(BlockRefBinding, CloneAndFactoryGiveFreshChildren)
{
    Blocks blocks;
    blocks.add(L"B", 0, {makeLine(0, 0, 10, 0), makeCircle(0, 0, 2)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", 5, 6);
    // These fields are set directly, without setScale or setRotation, so the children are not
    // transformed. The copied circle must still have radius 2.0 below; a copy that applied the
    // scale again would have changed it.
    ref.scaleX = 2.0;
    ref.rotation = 30.0;
    ref.color = Red;
    ref.extData.push_back(ObjectExtData{});
    int delta = 0;
    ref.setSelected(true, delta);

    const std::unique_ptr<mmObject> copy = ref.clone(&glyphTable(), 0.0f);
    auto& c = static_cast<mmBlockRef&>(*copy);
    EXPECT_TRUE(c.selected);
    EXPECT_EQ(c.id, 42);
    EXPECT_EQ(c.blockName, L"B");
    EXPECT_EQ(c.scaleX, 2.0);
    EXPECT_EQ(c.rotation, 30.0);
    EXPECT_EQ(c.color, Red);
    EXPECT_EQ(c.extData.size(), 1u);
    ASSERT_EQ(c.vertices.count, 1);
    ASSERT_EQ(c.grips.count, 1);
    expectXY(c.vertices[0], 5, 6);
    ASSERT_EQ(c.children.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(c.children[i], ref.children[i]);
        EXPECT_EQ(c.children[i]->typeCode, ref.children[i]->typeCode);
    }
    EXPECT_EQ(child<mmCircle>(c, 1).radius, 2.0);
    EXPECT_EQ(c.extent.minX, ref.extent.minX);

    EntityPtr fromFactory;
    cloneEntity(ref, fromFactory, &glyphTable(), 0.0f);
    ASSERT_NE(fromFactory, nullptr);
    EXPECT_EQ(fromFactory->typeCode, EntityTypeBlockRef);
    EXPECT_FALSE(fromFactory->selected);
    EXPECT_EQ(static_cast<mmBlockRef&>(*fromFactory).children.size(), 2u);

    // copyEntity replaces the target's children, not adds to them.
    auto target = makePooledEntity<mmBlockRef>();
    target->children.push_back(makeLine(0, 0, 1, 1));
    ASSERT_TRUE(copyEntity(target, ref, &glyphTable(), 0.0f));
    EXPECT_EQ(target->children.size(), 2u);
    EXPECT_EQ(target->vertices.count, 1);
}

TEST(BlockRef, EmptyBlockHasNoChildrenAndInvertedExtents)
{
    Blocks blocks;
    blocks.add(L"Empty", 0, {});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"Empty", 3, 4);
    EXPECT_TRUE(ref.children.empty());
    // With no child to widen them, the extents keep min above max. Code that reads a reference's
    // extents has to allow for that before using them as a box.
    EXPECT_GT(ref.extent.minX, ref.extent.maxX);
    EXPECT_GT(ref.extent.minY, ref.extent.maxY);

    const ViewContext view = planView();
    // planView puts world (x, y) at pixel (128 + x, 128 - y), so (131, 124) is exactly the
    // insertion point (3, 4). Even there nothing is hit, since picking tests the children and not
    // the grip.
    EXPECT_FALSE(ref.hitTest(131, 124, view, false));
    EXPECT_FALSE(ref.crossesRect({-100, -100, 100, 100}, view, false));
}

TEST(BlockRef, ExtentsAreTheChildrensMovedByTheInsertionPoint)
{
    Blocks blocks;
    blocks.add(L"B", 0, {makeLine(-1, 0, 4, 2), makeCircle(0, 0, 3)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", 10, 20);
    // The children span -3 to 4 in x (circle on the left, line on the right) and -3 to 3 in y (the
    // circle). Adding (10, 20) gives 7 to 14 and 17 to 23.
    EXPECT_EQ(ref.extent.minX, 7.0);
    EXPECT_EQ(ref.extent.minY, 17.0);
    EXPECT_EQ(ref.extent.maxX, 14.0);
    EXPECT_EQ(ref.extent.maxY, 23.0);
    ASSERT_EQ(ref.grips.count, 1);
    expectXY(ref.grips[0], 10, 20);
}

TEST(BlockRef, SelectingCountsEveryChild)
{
    Blocks blocks;
    std::vector<EntityPtr> five;
    for (int i = 0; i < 5; ++i)
        five.push_back(makeLine(i, 0, i, 1));
    blocks.add(L"Five", 0, five);
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"Five", 0, 0);

    int count = 0;
    // The return value is the change in the number of selected children, and the same amount is
    // added to the counter passed in. The reference itself is not counted, so five lines give
    // five.
    EXPECT_EQ(ref.setSelected(true, count), 5);
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(ref.selected);
    for (const EntityPtr& c : ref.children)
        EXPECT_TRUE(c->selected);

    // The counter is added to, never reset.
    EXPECT_EQ(ref.setSelected(false, count), -5);
    EXPECT_EQ(count, 0);
    EXPECT_FALSE(ref.children[4]->selected);
}

TEST(BlockRef, ApplyLayerPropertiesUsesEachChildsOwnLayer)
{
    DrawingData drawing;
    drawing.reset();
    Layer walls = Layer::makeDefault(3, L"Walls");
    walls.color = Green;
    walls.lineWidth = 4;
    drawing.layers.emplace(3, walls);

    Blocks blocks;
    auto byLayer = makeLine(0, 0, 1, 0);
    byLayer->layerId = 3;
    // 256 means the layer's colour and -1 the layer's line weight, so this line must end up green
    // and 4 wide. The other line has settings of its own and must keep blue and 5, though it is on
    // the same layer.
    byLayer->colorSetting = 256;
    byLayer->lineWeightSetting = -1;
    auto fixed = makeLine(0, 0, 1, 0, Blue);
    fixed->layerId = 3;
    fixed->lineWeight = 5;
    fixed->lineWeightSetting = 5;
    blocks.add(L"Inner", 0, {byLayer});
    mmBlockRef inner;
    bindRef(inner, blocks.map, L"Inner", 0, 0);
    blocks.add(L"Outer", 1, {byLayer->clone(nullptr, 0.0f), fixed, inner.clone(nullptr, 0.0f)});

    mmBlockRef ref;
    bindRef(ref, blocks.map, L"Outer", 0, 0);
    ref.layerId = 0; // the reference's own layer is not used for children
    // Hiding the reference must hide its children, down to the line inside the nested reference.
    // The flag is set before applyLayerProperties because that call hands it down.
    ref.shown = false;
    ref.applyLayerProperties(drawing);

    EXPECT_EQ(ref.children[0]->color, Green);
    EXPECT_EQ(ref.children[0]->lineWeight, 4);
    EXPECT_EQ(ref.children[1]->color, Blue);
    EXPECT_EQ(ref.children[1]->lineWeight, 5);
    for (const EntityPtr& c : ref.children)
        EXPECT_FALSE(c->shown);
    // A nested reference passes the step on.
    const auto& nested = child<mmBlockRef>(ref, 2);
    EXPECT_EQ(nested.children[0]->color, Green);
    EXPECT_FALSE(nested.children[0]->shown);
}

// Parts on layer "0" are drawn as if on the reference's layer: its colour,
// width and linetype when theirs are ByLayer; a ByBlock linetype is the
// reference's; a nested reference on layer "0" passes the outer layer on.
TEST(BlockRef, PartsOnLayerZeroTakeTheReferencesLayer)
{
    DrawingData drawing;
    drawing.reset();
    const int32_t zero = drawing.currentLayer;
    Layer red = Layer::makeDefault(5, L"Red");
    red.color = Red;
    red.lineWidth = 6;
    red.lineType = 3;
    drawing.layers.emplace(5, red);
    Layer walls = Layer::makeDefault(3, L"Walls");
    walls.color = Green;
    walls.lineWidth = 4;
    drawing.layers.emplace(3, walls);

    Blocks blocks;
    // Each line starts blue, so red or green found later must have come from a layer. The part
    // with the fixed colour setting 5 is there for its ByBlock linetype; its colour is not
    // checked.
    const auto part = [&](int32_t layer, int colorSetting, int lineTypeSetting) {
        auto line = makeLine(0, 0, 1, 0, Blue);
        line->layerId = layer;
        line->colorSetting = colorSetting;
        line->lineWeightSetting = -1;
        line->lineTypeSetting = static_cast<std::int16_t>(lineTypeSetting);
        return line;
    };
    blocks.add(L"Part", 0, {part(zero, 256, LineTypeByLayer), part(zero, 5, LineTypeByBlock),
                            part(3, 256, LineTypeByLayer)});
    mmBlockRef nested;
    bindRef(nested, blocks.map, L"Part", 0, 0);
    nested.layerId = zero;
    blocks.add(L"Holder", 1, {nested.clone(nullptr, 0.0f)});

    mmBlockRef direct;
    bindRef(direct, blocks.map, L"Part", 0, 0);
    mmBlockRef holder;
    bindRef(holder, blocks.map, L"Holder", 0, 0);
    for (mmBlockRef* ref : {&direct, &holder}) {
        ref->layerId = 5;
        ref->lineType = 4;
        ref->shown = true;
        ref->applyLayerProperties(drawing);
    }
    const mmBlockRef& inner = child<mmBlockRef>(holder, 0);
    for (const mmBlockRef* ref : {static_cast<const mmBlockRef*>(&direct), &inner}) {
        SCOPED_TRACE(ref == &direct ? "direct" : "nested on layer 0");
        const mmObject& byLayer = *ref->children[0];
        EXPECT_EQ(byLayer.color, Red);
        EXPECT_EQ(byLayer.lineWeight, 6);
        EXPECT_EQ(byLayer.lineType, 3);
        EXPECT_EQ(ref->children[1]->lineType, ref->lineType) << "ByBlock linetype";
        EXPECT_EQ(ref->children[2]->color, Green) << "a part on its own layer keeps it";
        EXPECT_EQ(ref->children[2]->lineWeight, 4);
    }
    // The loop compares a ByBlock linetype with that of whichever reference holds the part. This
    // pins the direct case to the 4 set by hand, so two equal wrong values cannot pass.
    EXPECT_EQ(direct.children[1]->lineType, 4);
}

TEST(BlockRef, RegenerateChildrenSetsTheSplinesDrawingMode)
{
    Blocks blocks;
    blocks.add(L"S", 0, {makeSpline({mmPoint(0, 0, 0), mmPoint(5, 5, 0), mmPoint(10, 0, 0)})});
    blocks.add(L"Outer", 1, {makeRef(blocks.map, L"S", 1, 1)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"Outer", 0, 0);
    mmBlockRef direct;
    bindRef(direct, blocks.map, L"S", 0, 0);

    // The last argument sets or clears immediateMode on the splines, and a nested reference hands
    // it on to its own children.
    direct.regenerateChildren(&glyphTable(), 0.0f, true);
    EXPECT_TRUE(child<mmSpline>(direct, 0).immediateMode);
    ref.regenerateChildren(&glyphTable(), 0.0f, true);
    EXPECT_TRUE(child<mmSpline>(child<mmBlockRef>(ref, 0), 0).immediateMode);
    direct.regenerateChildren(&glyphTable(), 0.0f, false);
    EXPECT_FALSE(child<mmSpline>(direct, 0).immediateMode);
}

// --- Transforms ------------------------------------------------------------

TEST(BlockRefTransform, MoveMovesOnlyTheInsertionPoint)
{
    Blocks blocks;
    blocks.add(L"B", 0, {makeLine(0, 0, 10, 0)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", 1, 2);
    ref.move(5, -1, planView());
    expectXY(ref.vertices[0], 6, 1);
    expectXY(ref.grips[0], 6, 1);
    // The child keeps its local end (10, 0), because children are stored relative to the insertion
    // point. Only the extents shift, from 1 + 10 = 11 to 6 + 10 = 16.
    expectXY(child<mmLine>(ref, 0).vertices[1], 10, 0);
    EXPECT_EQ(ref.extent.maxX, 16.0);
}

// A mirrored reference is what a file reads back from its fields: the same
// children, the text reading backwards.
TEST(BlockRefTransform, MirrorIsWhatItsScaleAndRotationReadBack)
{
    Blocks blocks;
    blocks.add(L"B", 0,
               {makeText(L"ABC", 1, 0, 2), makeLine(0, -1, 10, -1), makeArc(9, 1, 1, 0, 180),
                makeEllipse(5, 5, 3, 0, 1)});
    struct Case {
        const char* name;
        double rotation, sx, sy;
        mmPoint a, b; // the mirror axis
        double mirroredRotation;
    };
    // Mirroring across an axis at angle a takes a rotation r to 2a - r + 180, with scaleX negated.
    // The level axis has a = 0, giving 180; the upright one has a = 90, giving 360, that is 0; the
    // slanted one has a = 45 and r = 30, giving 90 - 30 + 180 = 240.
    const std::vector<Case> cases = {
        {"upright axis", 0, 1, 1, mmPoint(1, 0, 0), mmPoint(1, 10, 0), 0},
        {"level axis", 0, 1, 1, mmPoint(0, 3, 0), mmPoint(10, 3, 0), 180},
        {"turned and scaled", 30, 2, 0.5, mmPoint(0, 0, 0), mmPoint(1, 1, 0), 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ViewContext view = planView();
        mmBlockRef mirrored;
        bindRef(mirrored, blocks.map, L"B", 4, 2);
        // The scale is applied while the reference is still unturned, when the block's axes and
        // the world's agree, so 2 by 0.5 lands in scaleX and scaleY unmixed.
        mirrored.scale(mirrored.vertices[0], c.sx, c.sy, view);
        mirrored.rotate(mirrored.vertices[0], c.rotation, view);
        mirrored.mirror(c.a, c.b, view);
        EXPECT_NEAR(mirrored.scaleX, -c.sx, 1e-12);
        EXPECT_NEAR(mirrored.scaleY, c.sy, 1e-12);
        EXPECT_NEAR(mirrored.rotation, c.mirroredRotation, 1e-9);

        mmBlockRef read;
        bindRef(read, blocks.map, L"B", mirrored.vertices[0].x, mirrored.vertices[0].y);
        read.scale(read.vertices[0], mirrored.scaleX, mirrored.scaleY, view);
        read.rotate(read.vertices[0], mirrored.rotation, view);

        ASSERT_EQ(mirrored.children.size(), read.children.size());
        for (std::size_t i = 0; i < read.children.size(); ++i) {
            const mmObject& m = *mirrored.children[i];
            const mmObject& r = *read.children[i];
            SCOPED_TRACE(i);
            ASSERT_EQ(m.typeCode, r.typeCode);
            EXPECT_NEAR(m.extent.minX, r.extent.minX, 1e-6);
            EXPECT_NEAR(m.extent.minY, r.extent.minY, 1e-6);
            EXPECT_NEAR(m.extent.maxX, r.extent.maxX, 1e-6);
            EXPECT_NEAR(m.extent.maxY, r.extent.maxY, 1e-6);
        }
        const auto& mt = child<mmText>(mirrored, 0);
        const auto& rt = child<mmText>(read, 0);
        EXPECT_TRUE(mt.backward);
        EXPECT_TRUE(rt.backward);
        // remainder brings the difference into -180 to 180, so angles a whole turn apart, such as
        // 240 and -120, count as equal.
        EXPECT_NEAR(std::remainder(mt.rotation - rt.rotation, 360.0), 0.0, 1e-9);
        EXPECT_NEAR(mt.height, rt.height, 1e-9);
        EXPECT_NEAR(mt.widthFactor, rt.widthFactor, 1e-9);
    }
}

TEST(BlockRefTransform, InsertAtNinetyDegreesTurnsEveryChild)
{
    Blocks blocks;
    blocks.add(L"Inner", 0, {makeLine(0, 0, 4, 0)});
    std::vector<EntityPtr> parts = {
        makeText(L"AB", 10, 0, 2.5),
        makeEllipse(10, 0, 5, 0, 2),
        makeArc(10, 0, 2, 0, 90),
        makeLine(0, 0, 10, 0),
        makeRef(blocks.map, L"Inner", 5, 0),
    };
    blocks.add(L"Parts", 1, parts);
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"Parts", 100, 100);
    ref.setScale(1, 1, &glyphTable(), 0.0f);
    // A quarter turn sends local (x, y) to (-y, x), so what stood at (10, 0) goes to (0, 10). The
    // insertion point (100, 100) does not appear in the expected values, because the children stay
    // local to it.
    ref.setRotation(90, true, &glyphTable(), 0.0f);
    EXPECT_EQ(ref.rotation, 90.0);

    const auto& text = child<mmText>(ref, 0);
    EXPECT_NEAR(text.rotation, 90.0, 1e-9);
    expectXY(text.vertices[0], 0, 10, 1e-9);

    const auto& ellipse = child<mmEllipse>(ref, 1);
    expectXY(ellipse.vertices[0], 0, 10, 1e-9);
    EXPECT_NEAR(ellipse.majorAxis.x, 0.0, 1e-9);
    EXPECT_GT(ellipse.majorAxis.y, 0.0);

    const auto& arc = child<mmArc>(ref, 2);
    expectXY(arc.vertices[0], 0, 10, 1e-9);
    EXPECT_NEAR(arc.startAngle, 90.0, 1e-6);
    EXPECT_NEAR(arc.endAngle, 180.0, 1e-6);

    expectXY(child<mmLine>(ref, 3).vertices[1], 0, 10, 1e-9);

    // The nested reference turns as a whole: its insertion point goes from (5, 0) to (0, 5), its
    // rotation becomes 90, and its own line, stored relative to that point, ends at (0, 4) and not
    // (0, 9).
    const auto& nested = child<mmBlockRef>(ref, 4);
    EXPECT_EQ(nested.rotation, 90.0);
    expectXY(nested.vertices[0], 0, 5, 1e-9);
    expectXY(child<mmLine>(nested, 0).vertices[1], 0, 4, 1e-9);
}

TEST(BlockRefTransform, InsertAtNinetyDegreesTurnsHatchesDimensionsAndImages)
{
    auto hatch = makePooledEntity<mmHatch>();
    // A closed half disc: the arc from 0 to 180 degrees and the chord from (5, 0) to (15, 0). The
    // edges are kept relative to the hatch's origin, which is why the check below adds origin() to
    // the arc's centre before comparing it with (0, 10).
    hatch->addEdgeLoop();
    hatch->addLoopEdge(makeArc(10, 0, 5, 0, 180), 0);
    hatch->addLoopEdge(makeLine(5, 0, 15, 0), 0);
    hatch->solid = true;
    hatch->recenter();
    hatch->updateGrips();
    hatch->updateExtent();

    // Drawn at base (10, 20): the block keeps them relative to it.
    auto dimension = makePooledEntity<mmDimension>();
    dimension->kind = DimensionLinear;
    dimension->initDefinitionPoints();
    dimension->P0 = mmPoint(15, 20, 0);
    dimension->P1 = mmPoint(35, 20, 0);
    dimension->P4 = mmPoint(35, 30, 0);
    ASSERT_TRUE(dimension->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 0.0f));

    auto image = makePooledEntity<GLTexture>();
    image->width = 4;
    image->height = 2;
    image->originX = 20.0;
    image->originY = 20.0;
    image->setOutlineFromGeoreference();

    Blocks blocks;
    // The base point (10, 20) is taken off as entities are added: P0 goes from (15, 20) to (5, 0),
    // P4 from (35, 30) to (25, 10), and the image origin from (20, 20) to (10, 0).
    auto block = std::make_shared<mmBlock>(L"Mixed", 0, 10.0, 20.0, 0.0);
    block->addObject(dimension);
    block->addObject(image);
    blocks.map[0] = block;
    blocks.add(L"Hatched", 1, {hatch});

    mmBlockRef hatched;
    bindRef(hatched, blocks.map, L"Hatched", 0, 0);
    hatched.setScale(1, 1, &glyphTable(), 0.0f);
    hatched.setRotation(90, true, &glyphTable(), 0.0f);
    const auto& h = child<mmHatch>(hatched, 0);
    const auto& arc = static_cast<const mmArc&>(*h.loops[0].edges->at(0));
    EXPECT_NEAR(arc.startAngle, 90.0, 1e-9);
    EXPECT_NEAR(arc.endAngle, 270.0, 1e-9);
    expectXY(mmPoint(h.origin().x + arc.vertices[0].x, h.origin().y + arc.vertices[0].y, 0), 0, 10, 1e-9);

    mmBlockRef mixed;
    bindRef(mixed, blocks.map, L"Mixed", 100, 100);
    const auto& d = child<mmDimension>(mixed, 0);
    expectXY(d.P0, 5, 0);
    expectXY(d.P4, 25, 10);
    EXPECT_EQ(d.dimText.text, L"20");
    EXPECT_NEAR(mixed.extent.minX, 105.0, 1.0);

    // The reference d was taken before these calls and is read after them, which works because
    // they change the dimension in place. A child that a scale replaces, as an uneven one does
    // with a circle, has to be fetched again.
    mixed.setScale(1, 1, &glyphTable(), 0.0f);
    mixed.setRotation(90, true, &glyphTable(), 0.0f);
    expectXY(d.P0, 0, 5, 1e-9);
    expectXY(d.P1, 0, 25, 1e-9);
    EXPECT_EQ(d.dimText.text, L"20");
    EXPECT_NEAR(d.dimText.rotation, 90.0, 1e-9);

    // An image turns with its picture: its origin (10, 0) goes to (0, 10)
    // and the 4 x 2 outline stands upright.
    const auto& picture = child<GLTexture>(mixed, 1);
    EXPECT_NEAR(picture.originX, 0.0, 1e-9);
    EXPECT_NEAR(picture.originY, 10.0, 1e-9);
    EXPECT_NEAR(picture.rotation, 90.0, 1e-9);
    EXPECT_NEAR(picture.extent.minX, -2.0, 1e-9);
    EXPECT_NEAR(picture.extent.maxX, 0.0, 1e-9);
    EXPECT_NEAR(picture.extent.maxY - picture.extent.minY, 4.0, 1e-9);
}

// INSERT and the extension API scale and turn freshly bound children; the
// DXF reader scales and rotates the reference about its insertion point.
// Every way must leave the children alike.
TEST(BlockRefTransform, InsertingMatchesReadingFromAFile)
{
    Blocks blocks;
    blocks.add(L"Inner", 0, {makeLine(0, 0, 4, 0)});
    blocks.add(L"Parts", 1,
               {makeText(L"AB", 10, 0, 2.5), makeEllipse(10, 0, 5, 0, 2), makeArc(10, 0, 2, 0, 90),
                makeCircle(-3, 4, 1.5), makeLine(0, 0, 10, 5), makeRef(blocks.map, L"Inner", 5, 0)});

    struct Case {
        const char* name;
        double sx, sy, angle;
        std::function<void(mmBlockRef&, double, double, double)> insert;
    };
    // The two ways differ in order: the command scales and then turns, the extension API turns and
    // then scales. They can still agree with the reader because setScale works along the block's
    // axes even when the reference is already turned.
    const auto insertCommand = [](mmBlockRef& r, double sx, double sy, double angle) {
        r.setScale(sx, sy, &glyphTable(), 0.0f);
        r.setRotation(angle, true, &glyphTable(), 0.0f);
    };
    const auto extensionApi = [](mmBlockRef& r, double sx, double sy, double angle) {
        r.setRotation(angle, true, &glyphTable(), 0.0f);
        r.setScale(sx, sy, &glyphTable(), 0.0f);
    };
    const std::vector<Case> cases = {
        {"insert, uniform", 2, 2, 90, insertCommand},
        {"insert, uneven", 2, 0.5, 30, insertCommand},
        {"extension api, uniform", 3, 3, 45, extensionApi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mmBlockRef inserted;
        bindRef(inserted, blocks.map, L"Parts", 50, -20);
        c.insert(inserted, c.sx, c.sy, c.angle);

        mmBlockRef read;
        bindRef(read, blocks.map, L"Parts", 50, -20);
        const ViewContext view = planView();
        read.scale(read.vertices[0], c.sx, c.sy, view);
        read.rotate(read.vertices[0], c.angle, view);

        EXPECT_NEAR(inserted.rotation, read.rotation, 1e-9);
        EXPECT_NEAR(inserted.scaleX, read.scaleX, 1e-9);
        EXPECT_NEAR(inserted.scaleY, read.scaleY, 1e-9);
        expectXY(read.vertices[0], 50, -20, 1e-9);
        ASSERT_EQ(inserted.children.size(), read.children.size());
        for (std::size_t i = 0; i < read.children.size(); ++i) {
            const mmObject& a = *inserted.children[i];
            const mmObject& b = *read.children[i];
            ASSERT_EQ(a.vertices.count, b.vertices.count) << i;
            for (int v = 0; v < a.vertices.count; ++v)
                expectXY(a.vertices[v], b.vertices[v].x, b.vertices[v].y, 1e-6);
            EXPECT_NEAR(a.extent.minX, b.extent.minX, 1e-6) << i;
            EXPECT_NEAR(a.extent.maxY, b.extent.maxY, 1e-6) << i;
        }
        EXPECT_NEAR(child<mmText>(inserted, 0).rotation, c.angle, 1e-9);
        EXPECT_NEAR(child<mmText>(inserted, 0).height, child<mmText>(read, 0).height, 1e-9);
        // Equal factors keep the circle a circle, while 2 by 0.5 makes it an ellipse. The types
        // are asserted before a radius is read, so the cast to mmCircle below is valid.
        ASSERT_EQ(inserted.children[3]->typeCode, c.sx == c.sy ? EntityTypeCircle : EntityTypeEllipse);
        ASSERT_EQ(read.children[3]->typeCode, inserted.children[3]->typeCode);
        if (c.sx == c.sy) {
            EXPECT_NEAR(child<mmCircle>(inserted, 3).radius, child<mmCircle>(read, 3).radius, 1e-9);
        }
        EXPECT_NEAR(child<mmBlockRef>(inserted, 5).rotation, c.angle, 1e-9);
        EXPECT_NEAR(child<mmBlockRef>(inserted, 5).scaleX, c.sx, 1e-9);
    }
}

TEST(BlockRefTransform, ScaleOfATurnedReferenceFollowsTheBlocksAxes)
{
    Blocks blocks;
    blocks.add(L"B", 0, {makeLine(0, 0, 10, 0), makeCircle(0, 5, 1)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", 0, 0);
    // After the turn the line ends at (0, 10) and the circle's centre is at (-5, 0). The factor 2
    // then acts along the block's x axis, now vertical, so the end moves to (0, 20), while the
    // centre, at block x = 0, stays where it is.
    ref.setRotation(90, true, nullptr, 0.0f);
    ref.setScale(2, 1, nullptr, 0.0f);
    EXPECT_EQ(ref.scaleX, 2.0);
    EXPECT_EQ(ref.rotation, 90.0);
    // The block's x axis now points up: the line doubles along it, and the
    // circle becomes an ellipse twice as long up as across.
    expectXY(child<mmLine>(ref, 0).vertices[1], 0, 20, 1e-9);
    ASSERT_EQ(ref.children[1]->typeCode, EntityTypeEllipse);
    const auto& ellipse = child<mmEllipse>(ref, 1);
    expectXY(ellipse.vertices[0], -5, 0, 1e-9);
    EXPECT_NEAR(ellipse.extent.maxY - ellipse.extent.minY, 4.0, 1e-6);
    EXPECT_NEAR(ellipse.extent.maxX - ellipse.extent.minX, 2.0, 1e-6);
}

// --- Picking and snapping -------------------------------------------------

TEST(BlockRefPick, ChildrenAreTestedAtTheInsertionPoint)
{
    Blocks blocks;
    blocks.add(L"B", 0, {makeLine(0, 0, 40, 0)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", 20, 10);
    const ViewContext view = planView();

    // One pixel is one world unit here, so the line from (20, 10) to (60, 10) covers pixels 148 to
    // 188 in x at y 118. Four pixels off is still a hit; ten off, at y 128, is not, nor is x 195,
    // seven past the end.
    struct Case {
        const char* name;
        int x, y;
        bool hit;
    };
    for (const Case& c : std::vector<Case>{{"on the line", 168, 118, true},
                                           {"4 pixels off", 168, 122, true},
                                           {"where the local line lies", 168, 128, false},
                                           {"beyond the end", 195, 118, false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ref.hitTest(c.x, c.y, view, true), c.hit);
    }

    // The first box straddles the line where it is shown, at y = 10. The second covers the block's
    // own coordinates, x 0 to 15 around y = 0, and must miss because the shown line starts at x =
    // 20.
    EXPECT_TRUE(ref.crossesRect({30, 5, 35, 15}, view, true));
    EXPECT_FALSE(ref.crossesRect({0, -5, 15, 5}, view, false));

    // A coordinate offset shifts the presented children like the reference.
    ViewContext shifted = view;
    shifted.offX = 100.0;
    // World x 40 less the offset of 100 is -60, which is pixel 128 - 60 = 68; y does not change.
    EXPECT_TRUE(ref.hitTest(68, 118, shifted, true));
}

TEST(BlockRefSnap, WithoutACommandOnlyTheInsertionGripSnaps)
{
    Blocks blocks;
    blocks.add(L"B", 0, {makeLine(0, 0, 40, 0)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", 20, 10);
    const ViewContext view = planView();
    const std::uint16_t all = SnapModeEndPoint | SnapModeNearest | SnapModeIntersection | SnapModePerpendicular;

    SnapInfo snap;
    snap.beginPass(all, 0, 0);
    // The cursor is two pixels from the child line, yet with 0 as the first argument, meaning no
    // command, the children offer nothing, and the reference's grip is 20 pixels away.
    EXPECT_FALSE(ref.snapPoint(0, false, 168, 116, snap, view, true));

    snap.beginPass(all, 0, 0);
    ASSERT_TRUE(ref.snapPoint(0, false, 150, 119, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_EQ(snap.entityId, 42);
    EXPECT_EQ(snap.x, 20.0);
    EXPECT_EQ(snap.y, 10.0);
    EXPECT_EQ(snap.vertexIndex, 0);
    EXPECT_TRUE(snap.isVertex);

    // The marks the view set are cleared by the pass.
    ref.grips[0].hover = true;
    snap.beginPass(all, 0, 0);
    ref.snapPoint(0, false, 0, 0, snap, view, true);
    EXPECT_FALSE(ref.grips[0].hover);
}

TEST(BlockRefSnap, ChildrenSnapDuringACommandWithoutAnEntityId)
{
    Blocks blocks;
    blocks.add(L"Line", 0, {makeLine(0, 0, 100, 0)});
    blocks.add(L"Curve", 1, {makeSpline({mmPoint(0, 0, 0), mmPoint(100, 100, 0), mmPoint(200, 0, 0)})});
    const ViewContext view = planView();
    const std::uint16_t all = SnapModeEndPoint | SnapModeNearest | SnapModeIntersection | SnapModePerpendicular;

    // A line inside the block offers its nearest point (its grips lie
    // more than 15 pixels away).
    mmBlockRef lineRef;
    bindRef(lineRef, blocks.map, L"Line", 20, 10);
    SnapInfo snap;
    snap.beginPass(all, 0, 0);
    // The 1 stands for a command in progress, which lets the children take part. The cursor is at
    // world (44, 13), so the nearest point on the line is (44, 10), given in world coordinates and
    // not the block's. entityId is -1 because a child cannot be named as an entity, and the mode
    // mask must come back as it was set.
    ASSERT_TRUE(lineRef.snapPoint(1, false, 172, 115, snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindNearest);
    EXPECT_EQ(snap.entityId, -1);
    EXPECT_NEAR(snap.x, 44.0, 1e-5);
    EXPECT_NEAR(snap.y, 10.0, 1e-5);
    EXPECT_EQ(snap.modeMask, all);

    // A spline inside the block offers its grips only.
    mmBlockRef curveRef;
    bindRef(curveRef, blocks.map, L"Curve", -100, -50);
    const mmSpline& curve = child<mmSpline>(curveRef, 0);
    // A point on the curve but away from its grips, moved by the insertion point into world terms.
    // No snap may come of it although Nearest is asked for, and the mask is checked afterwards
    // because the limit to grips must not outlast the call.
    const int cx = screenX(view, curve.curvePoints[25][0] - 100.0);
    const int cy = screenY(view, curve.curvePoints[25][1] - 50.0);
    snap.beginPass(all, 0, 0);
    EXPECT_FALSE(curveRef.snapPoint(1, false, cx, cy, snap, view, true));
    EXPECT_EQ(snap.modeMask, all);

    snap.beginPass(all, 0, 0);
    // The middle fit point (100, 100) is shown at (0, 50), as the reference sits at (-100, -50).
    // The cursor is 2 pixels to its right.
    ASSERT_TRUE(curveRef.snapPoint(1, false, screenX(view, 0) + 2, screenY(view, 50), snap, view, true));
    EXPECT_EQ(snap.kind, SnapKindEndPoint);
    EXPECT_EQ(snap.entityId, -1);
    EXPECT_NEAR(snap.x, 0.0, 1e-9);
    EXPECT_NEAR(snap.y, 50.0, 1e-9);
}

// --- Drawing ---------------------------------------------------------------

namespace {

// A child that records how the reference hands it to draw.
class DrawProbe : public mmObject {
public:
    struct Call {
        int mode = 0;
        int lineWeight = 0;
        int color = 0;
        float glColor[4] = {};
        float glWidth = 0.0f;
        double translateX = 0.0;
        double translateY = 0.0;
        ViewContext view;
        bool clip = true;
    };
    std::vector<Call> calls;

    // Takes down the GL state and the probe's own fields at the moment of the call, because the
    // reference changes colour and width just for the draw and puts the fields back afterwards. GL
    // returns matrices column by column, so elements 12 and 13 are the x and y translation.
    void draw(const ViewContext& view, int mode, int, bool clip) override
    {
        Call c;
        c.mode = mode;
        c.lineWeight = lineWeight;
        c.color = color;
        glGetFloatv(GL_CURRENT_COLOR, c.glColor);
        glGetFloatv(GL_LINE_WIDTH, &c.glWidth);
        double m[16];
        glGetDoublev(GL_MODELVIEW_MATRIX, m);
        c.translateX = m[12];
        c.translateY = m[13];
        c.view = view;
        c.clip = clip;
        calls.push_back(c);
    }
};

class BlockRefDraw : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests make no GL calls
        // without a context. The context is a fixture member, hence new for each test, and has to
        // be made current before drawing.
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.makeCurrent();
    }

    EntityHandle<DrawProbe> addProbe(mmBlockRef& ref, int lineWeight, int color, int colorSetting)
    {
        auto probe = makePooledEntity<DrawProbe>();
        probe->lineWeight = lineWeight;
        probe->color = color;
        probe->colorSetting = colorSetting;
        // The probe goes straight into the children without a block. The list and the returned
        // handle share one object, so calls recorded during a draw can be read through the handle.
        ref.children.push_back(probe);
        return probe;
    }

    HeadlessGLContext gl_;
    ViewContext view_ = planView();
};

} // namespace

TEST_F(BlockRefDraw, ChildrenGetColourWidthAndALocalView)
{
    mmBlockRef ref;
    ref.setInsertionPoint(20, 10, 0);
    ref.color = Red;
    ref.lineWeight = -1; // the renderer's "line weights shown"
    auto byBlock = addProbe(ref, 3, Green, 0);
    auto thin = addProbe(ref, 1, Blue, 5);
    auto grey = addProbe(ref, 1, 0x000000, 5);
    ref.updateGrips();
    ref.updateExtent();

    // The child must be drawn at x = 20 - 5 = 15. The view it gets has offX and refX cleared,
    // since the matrix already carries the shift and applying it again would move the child twice.
    // The view rectangle is opened wide as well, because the child's coordinates are local and not
    // the world's.
    ViewContext view = view_;
    view.offX = 5.0;
    view.refX = 7.0;
    beginFrame(gl_, view);
    ref.draw(view, DrawModeNormal, GL_LINE_STRIP, false);

    ASSERT_EQ(byBlock->calls.size(), 1u);
    const DrawProbe::Call& b = byBlock->calls[0];
    EXPECT_EQ(b.color, Red); // ByBlock: the reference's colour
    EXPECT_FLOAT_EQ(b.glColor[0], 1.0f);
    EXPECT_FLOAT_EQ(b.glColor[1], 0.0f);
    EXPECT_FLOAT_EQ(b.glWidth, 3.0f);
    EXPECT_DOUBLE_EQ(b.translateX, 15.0);
    EXPECT_DOUBLE_EQ(b.translateY, 10.0);
    EXPECT_EQ(b.view.refX, 0.0);
    EXPECT_EQ(b.view.offX, 0.0);
    EXPECT_EQ(b.view.viewRect.maxX, 999999.0);
    EXPECT_FALSE(b.clip);
    EXPECT_EQ(byBlock->color, Green); // restored after the draw

    // A thin child is drawn 2 wide while line weights are shown, and keeps 1.
    ASSERT_EQ(thin->calls.size(), 1u);
    EXPECT_EQ(thin->calls[0].lineWeight, 2);
    EXPECT_FLOAT_EQ(thin->calls[0].glWidth, 2.0f);
    EXPECT_FLOAT_EQ(thin->calls[0].glColor[2], 1.0f);
    EXPECT_EQ(thin->lineWeight, 1);

    // A colour equal to the background grey is drawn inverted.
    EXPECT_FLOAT_EQ(grey->calls[0].glColor[0], 1.0f);
    EXPECT_FLOAT_EQ(grey->calls[0].glColor[2], 1.0f);
}

TEST_F(BlockRefDraw, HoverWidensChildrenAndDrawsThemNormally)
{
    mmBlockRef ref;
    ref.setInsertionPoint(0, 0, 0);
    ref.lineWeight = 1;
    auto probe = addProbe(ref, 2, Green, 5);
    beginFrame(gl_, view_);

    // Hover reaches the child as width: its weight of 2 becomes 5 and it is told to draw normally.
    // Selected is passed on as it is, with the weight left at 2. After both draws the child's own
    // weight is 2 again.
    ref.draw(view_, DrawModeHover, GL_LINE_STRIP, false);
    ref.draw(view_, DrawModeSelected, GL_LINE_STRIP, false);
    ASSERT_EQ(probe->calls.size(), 2u);
    EXPECT_EQ(probe->calls[0].mode, DrawModeNormal);
    EXPECT_EQ(probe->calls[0].lineWeight, 5);
    EXPECT_FLOAT_EQ(probe->calls[0].glWidth, 5.0f);
    EXPECT_EQ(probe->calls[1].mode, DrawModeSelected);
    EXPECT_EQ(probe->calls[1].lineWeight, 2);
    EXPECT_EQ(probe->lineWeight, 2);

    // Negative modes draw nothing, grip modes only the grip.
    ref.draw(view_, -1, GL_LINE_STRIP, false);
    ref.draw(view_, DrawModeGrips, GL_LINE_STRIP, false);
    EXPECT_EQ(probe->calls.size(), 2u);
}

TEST_F(BlockRefDraw, NestedByBlockChildrenTakeTheOuterColour)
{
    mmBlockRef outer;
    outer.setInsertionPoint(0, 0, 0);
    outer.color = Red;
    auto nested = makePooledEntity<mmBlockRef>();
    nested->setInsertionPoint(5, 0, 0);
    nested->color = Green;
    // Both levels are ByBlock, so red has to travel two steps: the outer reference lends it to the
    // nested one, which lends it to the probe. Green would show up if the first step were lost,
    // and it is back in place after the draw.
    nested->colorSetting = 0; // ByBlock itself
    auto probe = addProbe(*nested, 1, Blue, 0);
    outer.children.push_back(nested);

    beginFrame(gl_, view_);
    outer.draw(view_, DrawModeNormal, GL_LINE_STRIP, false);
    ASSERT_EQ(probe->calls.size(), 1u);
    EXPECT_EQ(probe->calls[0].color, Red);
    EXPECT_DOUBLE_EQ(probe->calls[0].translateX, 5.0);
    EXPECT_EQ(nested->color, Green);
}

TEST_F(BlockRefDraw, ShowsTheChildrenInTheirColours)
{
    Blocks blocks;
    auto byBlock = makeLine(0, 0, 40, 0, Green);
    byBlock->colorSetting = 0;
    auto own = makeLine(0, 20, 40, 20, Blue);
    byBlock->lineWeight = own->lineWeight = 3;
    blocks.add(L"B", 0, {byBlock, own});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", 20, 10);
    ref.color = Red;

    beginFrame(gl_, view_);
    ref.draw(view_, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    // The ByBlock line at y = 10 in red, the other at y = 30 in its blue.
    EXPECT_GT(frame.r(168, 118), 128);
    EXPECT_LT(frame.g(168, 118), 64);
    EXPECT_GT(frame.b(168, 98), 128);
    EXPECT_LT(frame.r(168, 98), 64);
    // Nothing where the block's own coordinates lie.
    EXPECT_FALSE(frame.lit(20, 128));
    // Pixel (148, 128) is world (20, 0), the middle of the first line as it would lie without the
    // insertion point.
    EXPECT_FALSE(frame.lit(148, 128));
}

TEST_F(BlockRefDraw, ByBlockTextIsDrawnInTheReferencesColour)
{
    Blocks blocks;
    auto text = makeText(L"HH", 0, 0, 30);
    text->colorSetting = 0;
    // The text's own colour is white, so bright green or blue in the frame would give away a glyph
    // drawn in it.
    text->color = 0xFFFFFF;
    text->regenerate(&glyphTable(), 0.0f);
    blocks.add(L"Label", 0, {text});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"Label", -20, -15);
    ref.color = Red;

    ViewContext view = view_;
    view.glyphs = &glyphTable();
    beginFrame(gl_, view);
    ref.draw(view, DrawModeNormal, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    int red = 0;
    int other = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            // Bright pixels count as red or other; dim ones, such as those at smoothed glyph
            // edges, count as neither. A single bright pixel of another colour is enough to fail
            // the test.
            if (frame.r(x, y) > 100 && frame.g(x, y) < 50 && frame.b(x, y) < 50)
                ++red;
            else if (frame.g(x, y) > 100 || frame.b(x, y) > 100)
                ++other;
        }
    EXPECT_GT(red, 100);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(ref.children[0]->colorSetting, 0);
}

TEST_F(BlockRefDraw, GripModeDrawsTheInsertionGripOnly)
{
    Blocks blocks;
    blocks.add(L"B", 0, {makeLine(0, 0, 40, 0)});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"B", -50, 30);

    beginFrame(gl_, view_);
    ref.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    {
        const Frame frame(gl_);
        // The insertion point (-50, 30) is pixel (78, 98), and a plain grip is blue. The child
        // line would run from there to x 118, so pixel 110 lies on it but clear of the grip.
        EXPECT_EQ(frame.r(78, 98), 0);
        EXPECT_GT(frame.b(78, 98), 200);
        EXPECT_FALSE(frame.lit(110, 98)); // the child line is not drawn
    }

    ref.grips[0].hover = true;
    ref.grips[0].selected = true;
    beginFrame(gl_, view_);
    ref.draw(view_, DrawModeGrips, GL_LINE_STRIP, true);
    const Frame frame(gl_);
    EXPECT_GT(frame.r(78, 98), 180); // hot wins over hover
    EXPECT_LT(frame.g(78, 98), 64);
}

TEST_F(BlockRefDraw, EmptyBlockDrawsOnlyItsGrip)
{
    Blocks blocks;
    blocks.add(L"Empty", 0, {});
    mmBlockRef ref;
    bindRef(ref, blocks.map, L"Empty", 0, 0);

    beginFrame(gl_, view_);
    // No new frame is begun between the two draws, so the first must leave the picture blank for
    // the second count to be the grip's alone.
    ref.draw(view_, DrawModeNormal, GL_LINE_STRIP, false);
    EXPECT_EQ(Frame(gl_).litCount(), 0);
    ref.draw(view_, DrawModeGrips, GL_LINE_STRIP, false);
    EXPECT_GT(Frame(gl_).litCount(), 50);
}
