#include "block.h"
#include "block_ref.h"
#include "pooled_entity.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class BlockArrayRender : public RenderTest {
protected:
    // Red within a pixel of (x, y): a thick line may fall on either row.
    bool redNear(const Picture& picture, int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy)
            if (picture.rgb(x, y + dy) == 0xFF0000u)
                return true;
        return false;
    }
};

// Three columns 50 apart and two rows 40 apart of a short tick: every copy
// drawn, nothing between them.
TEST_F(BlockArrayRender, AMultipleInsertDrawsEveryCopy)
{
    auto block = std::make_shared<mmBlock>(L"Tick", 0, 0.0, 0.0, 0.0);
    block->addObject(makeShownLine(0.0, 0.0, 10.0, 0.0, rgbOf(255, 0, 0), 3));
    drawing_.model.blocks[0] = block;
    auto ref = makePooledEntity<mmBlockRef>();
    ref->shown = true;
    ref->color = rgbOf(255, 0, 0); // the tick is by block
    ref->setInsertionPoint(-60.0, 0.0, 0.0);
    ASSERT_TRUE(ref->setBlockByName(L"Tick", drawing_.model.blocks, nullptr, 0.0f));
    ref->columns = 3;
    ref->rows = 2;
    ref->columnSpacing = 50.0;
    ref->rowSpacing = 40.0;
    ref->updateGrips();
    ref->updateExtent();
    ref->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, ref);

    EXPECT_DOUBLE_EQ(ref->extent.minX, -60.0);
    EXPECT_DOUBLE_EQ(ref->extent.maxX, 50.0);
    EXPECT_DOUBLE_EQ(ref->extent.maxY, 40.0);

    renderDirect(view_);
    Picture picture(gl_);
    // World (x, y) is pixel (128 + x, 128 - y).
    for (const int x : {-55, -5, 45}) {
        EXPECT_TRUE(redNear(picture, 128 + x, 128)) << "first row at " << x;
        EXPECT_TRUE(redNear(picture, 128 + x, 88)) << "second row at " << x;
    }
    EXPECT_FALSE(redNear(picture, 128 - 30, 128));
    EXPECT_FALSE(redNear(picture, 128 - 55, 108));
}

} // namespace
