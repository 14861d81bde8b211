/*
 * Checks creating, cloning and copying entities through the factory, mostly with two-point lines.
 * Lookup goes by type code: codes without an entry give null, and an entry holding only a type
 * code is refused. cloneEntity replaces what its target held, or empties it when the class is
 * unknown; copyEntity writes into an existing target and reports success as a bool.
 */
#include "entity_factory.h"

#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

namespace {

mmLine makeLine(double x0, double y0, double x1, double y1)
{
    mmLine line;
    line.addPoint(mmPoint(x0, y0, 0));
    line.addPoint(mmPoint(x1, y1, 0));
    line.updateExtent();
    return line;
}

} // namespace

TEST(EntityFactory, CreatesRegisteredClassesOnly)
{
    const auto line = createEntity(EntityTypeLine);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->typeCode, EntityTypeLine);
    EXPECT_NE(dynamic_cast<mmLine*>(line.get()), nullptr);
    EXPECT_EQ(line->lineWeightSetting, -1);

    for (int code : {static_cast<int>(EntityTypeObject), 0, -1, 12345})
        EXPECT_EQ(createEntity(code), nullptr) << code;
    EXPECT_EQ(findEntityClass(EntityTypeObject), nullptr);
}

TEST(EntityFactory, RefusesIncompleteEntries)
{
    EntityClass entry;
    // Only the type code is set, so registration must fail, and the lookup must not find a
    // half-registered entry.
    entry.typeCode = 55555;
    EXPECT_FALSE(registerEntityClass(entry));
    EXPECT_EQ(findEntityClass(55555), nullptr);
}

TEST(EntityFactory, CloneEntityIsAnIndependentUnselectedCopy)
{
    mmLine source = makeLine(0, 0, 10, 0);
    source.id = 31;
    source.selected = true;
    source.erased = true;
    source.layerId = 2;
    source.extData.push_back({0, ObjectExtData::String, L"tag", 0, 0, 0.0, L"v", {}, false});

    EntityPtr out;
    cloneEntity(source, out, nullptr, 0.0f);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->typeCode, EntityTypeLine);
    EXPECT_EQ(out->id, 31);
    EXPECT_TRUE(out->erased);
    EXPECT_EQ(out->layerId, 2);
    EXPECT_FALSE(out->selected);
    EXPECT_TRUE(source.selected);
    EXPECT_EQ(out->grips.count, 0); // not selected: a line holds no grips
    EXPECT_EQ(out->grips.points.capacity(), 0u);

    // Changing the source after the clone shows that vertices and extended data are not shared:
    // the clone keeps 0 and "v" while the source now has 50 and "changed".
    source.vertices[0].x = 50;
    source.extData[0].stringValue = L"changed";
    EXPECT_EQ(out->vertices[0].x, 0.0);
    EXPECT_EQ(out->extData[0].stringValue, L"v");

    // The class's own clone keeps the selection.
    EXPECT_TRUE(source.clone(nullptr, 0.0f)->selected);

    ViewContext view;
    EntityPtr viaView;
    cloneEntityForView(source, viaView, view);
    ASSERT_NE(viaView, nullptr);
    EXPECT_EQ(viaView->vertices[0].x, 50.0);
}

TEST(EntityFactory, CloneOfAnUnknownClassIsEmpty)
{
    mmObject base;
    EntityPtr out = makePooledEntity<mmLine>();
    cloneEntity(base, out, nullptr, 0.0f);
    EXPECT_EQ(out, nullptr);
}

TEST(EntityFactory, CopyEntityRebuildsTheSourceState)
{
    // The target starts with other coordinates, a selected state and a selected grip, so anything
    // left over from before the copy shows up in the checks.
    auto target = makePooledEntity<mmLine>(makeLine(100, 100, 200, 200));
    target->selected = true;
    target->grips[0].selected = true;
    mmLine source = makeLine(1, 2, 3, 4);
    source.id = 8;
    source.selected = true;
    source.color = 0xFF;

    ASSERT_TRUE(copyEntity(target, source, nullptr, 0.0f));
    EXPECT_EQ(target->id, 8);
    EXPECT_EQ(target->color, 0xFF);
    EXPECT_FALSE(target->selected);
    ASSERT_EQ(target->vertices.count, 2);
    // Two vertices give a line three grips. The sizes of the points vectors must match the counts,
    // so no old entries stay behind them.
    ASSERT_EQ(target->grips.count, 3);
    EXPECT_EQ(target->vertices.points.size(), 2u);
    EXPECT_EQ(target->grips.points.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target->grips[i].x, source.grips[i].x) << i;
        EXPECT_EQ(target->grips[i].y, source.grips[i].y) << i;
        EXPECT_FALSE(target->grips[i].selected) << i;
    }
}

TEST(EntityFactory, CopyEntityRefusesWhatItCannotCopy)
{
    const mmLine source = makeLine(1, 2, 3, 4);
    EXPECT_FALSE(copyEntity(nullptr, source, nullptr, 0.0f));

    // A target of another class stays as it was.
    auto base = makePooledEntity<mmObject>();
    base->addPoint(mmPoint(5, 5, 0));
    // The target is an mmObject and the source an mmLine: the mismatch is found before anything is
    // cleared, so the one vertex stays.
    EXPECT_FALSE(copyEntity(base, source, nullptr, 0.0f));
    EXPECT_EQ(base->vertices.count, 1);

    // A target of a class without an entry loses its vertices and grips only.
    mmObject other;
    other.addPoint(mmPoint(6, 6, 0));
    other.selected = true;
    auto target = makePooledEntity<mmObject>();
    target->addPoint(mmPoint(7, 7, 0));
    target->selected = true;
    // Both sides are mmObject here, so the classes match and the call fails only for lack of an
    // entry, after the clearing.
    EXPECT_FALSE(copyEntity(target, other, nullptr, 0.0f));
    EXPECT_EQ(target->vertices.count, 0);
    EXPECT_EQ(target->grips.count, 0);
    EXPECT_TRUE(target->selected);
}
