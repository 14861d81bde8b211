/*
 * Runs fifteen entity type codes through the factory: each is created, cloned by cloneEntity,
 * cloned by its own clone method and written back by copyEntity. The two factory calls must drop
 * the selection, whereas the id, erased state, layer and colour carry over. The base class, which
 * has no entry, must give null.
 */
#include "entity_factory.h"

#include "glyph_table.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

const std::vector<int>& everyClass()
{
    static const std::vector<int> codes = {
        EntityTypePolyline, EntityTypeCircle,   EntityTypeEllipse,   EntityTypeArc,
        EntityTypePoint,    EntityTypeLine,     EntityTypeSpline,    EntityType3DPolyline,
        EntityTypeRasterImage, EntityTypeBlockRef, EntityTypeHatch,  EntityTypeText,
        EntityTypeMText,    EntityTypeViewport, EntityTypeDimension,
    };
    return codes;
}

} // namespace

TEST(EntityFactoryComplete, EveryClassClonesToAnUnselectedCopy)
{
    for (const int code : everyClass()) {
        SCOPED_TRACE(std::to_string(code));
        std::unique_ptr<mmObject> source = createEntity(code);
        // ASSERT rather than EXPECT because the next lines dereference source; a failure here ends
        // the test, so the codes after it are not tried.
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->typeCode, code);
        source->id = 17;
        source->selected = true;
        source->erased = true;
        source->shown = true;
        source->layerId = 3;
        source->color = 0x123456;
        source->colorSetting = 5;

        EntityPtr copy;
        cloneEntity(*source, copy, &glyphTable(), 0.0f);
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy.get(), source.get());
        EXPECT_EQ(copy->typeCode, code);
        EXPECT_FALSE(copy->selected);
        EXPECT_TRUE(source->selected);
        EXPECT_EQ(copy->id, 17);
        EXPECT_TRUE(copy->erased);
        EXPECT_TRUE(copy->shown);
        EXPECT_EQ(copy->layerId, 3);
        EXPECT_EQ(copy->color, 0x123456);
        EXPECT_EQ(copy->colorSetting, 5);

        // The class's own clone keeps the selection.
        const std::unique_ptr<mmObject> own = source->clone(&glyphTable(), 0.0f);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(own->typeCode, code);
        EXPECT_TRUE(own->selected);
        EXPECT_EQ(own->id, 17);

        // Undo writes a snapshot back into a live entity of the same class.
        copy->id = 5;
        EXPECT_TRUE(copyEntity(copy, *source, &glyphTable(), 0.0f));
        EXPECT_EQ(copy->id, 17);
        EXPECT_FALSE(copy->selected);
    }
}

TEST(EntityFactoryComplete, TheBaseClassHasNoFactoryEntry)
{
    mmObject base;
    base.id = 4;
    // Starts non-null, so the null expected below shows that cloneEntity empties the target
    // instead of leaving it.
    EntityPtr out = makePooledEntity<mmObject>();
    cloneEntity(base, out, &glyphTable(), 0.0f);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(createEntity(EntityTypeObject), nullptr);

    // The clone method needs no factory entry, so it works for the base class too.
    const std::unique_ptr<mmObject> own = base.clone(nullptr, 0.0f);
    EXPECT_EQ(own->typeCode, EntityTypeObject);
    EXPECT_EQ(own->id, 4);
}
