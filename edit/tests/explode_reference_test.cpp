#include "selection_edit_fixture.h"

#include "block.h"
#include "block_ref.h"
#include "explode_reference.h"
#include "raster_image.h"
#include "text.h"

namespace {

using selection_edit::expectLine;
using selection_edit::SelectionEditTest;

class ExplodeTest : public SelectionEditTest {
protected:
    // A block of a line (0,0)-(1,0), a text and a raster image, referenced
    // at (10, 10).
    std::shared_ptr<mmBlockRef> addReference()
    {
        auto block = std::make_shared<mmBlock>(L"Sign", drawing_.nextBlockId++, 0.0, 0.0, 0.0);
        auto line = std::make_shared<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(1, 0, 0));
        line->layerId = 4;
        block->addObject(line);
        auto text = std::make_shared<mmText>(L"EXIT", nullptr, 1.0f);
        text->setPosition(2, 0);
        block->addObject(text);
        auto image = std::make_shared<GLTexture>();
        image->addPoint(mmPoint(0, 0, 0));
        block->addObject(image);
        addBlock(drawing_.model, block);

        auto reference = std::make_shared<mmBlockRef>();
        reference->setBlockById(block->blockId, drawing_.model.blocks, nullptr, 1.0f);
        reference->setInsertionPoint(10, 10, 0);
        reference->updateGrips();
        reference->updateExtent();
        reference->id = space().nextEntityId();
        AddEntity(space(), reference);
        return reference;
    }
};

TEST_F(ExplodeTest, ChildrenBecomeEntitiesOnTheCurrentLayerAndUndoBringsTheReferenceBack)
{
    drawing_.currentLayer = 2;
    auto reference = addReference();
    select(*reference);
    log_.events.clear();

    ASSERT_TRUE(explodeSelectedReference(view_));

    ASSERT_EQ(space().entities.size(), 3u); // the line and the text, no image
    const mmObject* line = space().entities[1].get();
    const mmObject* text = space().entities[2].get();
    EXPECT_EQ(line->typeCode, EntityTypeLine);
    expectLine(line, 10, 10, 11, 10);
    EXPECT_EQ(line->layerId, 2);
    EXPECT_EQ(text->typeCode, EntityTypeText);
    EXPECT_NEAR(text->vertices[0].x, 12, 1e-9);
    EXPECT_NEAR(text->vertices[0].y, 10, 1e-9);
    EXPECT_EQ(text->layerId, 2);
    EXPECT_NE(line->id, reference->id);
    EXPECT_TRUE(reference->erased);
    EXPECT_EQ(log_.events, (std::vector<std::pair<char, int32_t>>{
                               {'C', line->id}, {'C', text->id}, {'D', reference->id}}));

    ASSERT_TRUE(undo());
    EXPECT_FALSE(live(reference->id)->erased);
    EXPECT_TRUE(live(line->id)->erased);
    EXPECT_TRUE(live(text->id)->erased);
}

TEST_F(ExplodeTest, AnythingButABlockReferenceIsRefused)
{
    auto line = addLine(0, 0, 1, 0);
    EXPECT_FALSE(explodeSelectedReference(view_)); // nothing selected
    select(*line);
    EXPECT_FALSE(explodeSelectedReference(view_));
    EXPECT_FALSE(line->erased);
    EXPECT_EQ(space().entities.size(), 1u);
    EXPECT_EQ(drawing_.undo.depth(), 0);
}

} // namespace
