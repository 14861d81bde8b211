/*
 * Checks how a block takes in entities, how blocks are stored and looked up by id and by name, and
 * how dimension blocks get their names. An entity enters in drawing coordinates through addObject,
 * which shifts it to the block's base point and numbers it from the block's own counter. Blocks
 * sit in maps keyed by id. Taking a new name compares exactly, while looking a block up by name
 * ignores case and prefers the lowest id. The last test holds one name index over a changing map
 * and compares it with the plain walk after each change.
 */
#include "block.h"

#include "block_name_index.h"
#include "circle.h"
#include "dimension_block_name.h"
#include "drawing_data.h"
#include "line.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The extent is refreshed after both points are in, so a test starts from a line whose bounds
// match its vertices.
EntityHandle<mmLine> makeLine(double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x0, y0, 0));
    line->addPoint(mmPoint(x1, y1, 0));
    line->updateExtent();
    return line;
}

std::shared_ptr<mmBlock> makeBlock(const std::wstring& name, int32_t id)
{
    return std::make_shared<mmBlock>(name, id, 0.0, 0.0, 0.0);
}

// Keys come from each block's own id, so the pointers must not be null. With a repeated id,
// emplace keeps the first block.
BlockMap mapOf(const std::vector<std::shared_ptr<mmBlock>>& blocks)
{
    BlockMap map;
    for (const auto& block : blocks)
        map.emplace(block->blockId, block);
    return map;
}

} // namespace

TEST(Block, ConstructorState)
{
    const mmBlock block(L"Door", 7, 1.5, 2.5, 3.5, BlockTypeAnonymousDimension);
    EXPECT_EQ(block.name, L"Door");
    EXPECT_EQ(block.blockId, 7);
    EXPECT_EQ(block.basePoint.x, 1.5);
    EXPECT_EQ(block.basePoint.y, 2.5);
    EXPECT_EQ(block.basePoint.z, 3.5);
    EXPECT_FALSE(block.basePoint.selected);
    EXPECT_FALSE(block.basePoint.hover);
    EXPECT_EQ(block.blockType, BlockTypeAnonymousDimension);
    EXPECT_EQ(block.nextEntityId, 0);
    EXPECT_TRUE(block.entities.empty());
}

TEST(Block, MessagesAreTheCommandsTexts)
{
    EXPECT_STREQ(BlockNameExistsMessage, L"Error: Block with that name already exists!");
    EXPECT_STREQ(BlockNameUnknownMessage, L"Error: Block definition for given name does not exist!");
}

TEST(Block, SetNameIfUniqueComparesExactly)
{
    const BlockMap map = mapOf({makeBlock(L"Door", 0), makeBlock(L"Window", 1)});
    // Starts with an empty name so that the refused call below can be seen to leave the name as it
    // was.
    mmBlock block(L"", 2, 0, 0, 0);

    EXPECT_FALSE(block.setNameIfUnique(L"Window", map));
    EXPECT_EQ(block.name, L"");
    // Names that differ only in case may both be defined.
    EXPECT_TRUE(block.setNameIfUnique(L"WINDOW", map));
    EXPECT_EQ(block.name, L"WINDOW");
    // The trailing space alone makes this name differ from the stored Door, as nothing is trimmed.
    EXPECT_TRUE(block.setNameIfUnique(L"Door ", map));
}

TEST(Block, NamesOfAnyLengthAreKeptWhole)
{
    const std::wstring longName(1000, L'x');
    const std::wstring longerName = longName + L"y";
    mmBlock block(longName, 0, 0, 0, 0);
    EXPECT_EQ(block.name, longName);

    // Names equal in their first 255 characters are still different names.
    const BlockMap map = mapOf({std::make_shared<mmBlock>(longName, 0, 0, 0, 0)});
    mmBlock other(L"", 1, 0, 0, 0);
    EXPECT_TRUE(other.setNameIfUnique(longerName, map));
    EXPECT_EQ(other.name, longerName);
    EXPECT_FALSE(other.setNameIfUnique(longName, map));
}

TEST(Block, AddObjectMakesCoordinatesRelativeAndNumbers)
{
    mmBlock block(L"B", 0, 10.0, 20.0, 0.0);
    auto first = makeLine(15, 25, 30, 20);
    // An id set beforehand must not survive: addObject overwrites 99 with the block's next number,
    // 0.
    first->id = 99;
    first->grips[1].selected = true;
    ASSERT_TRUE(block.addObject(first));

    EXPECT_EQ(first->id, 0);
    EXPECT_EQ(block.nextEntityId, 1);
    ASSERT_EQ(block.entities.size(), 1u);
    EXPECT_EQ(block.entities[0], first);
    const mmPoint& v = first->vertices[0];
    // Vertex minus base point: 15 - 10 = 5 in x and 25 - 20 = 5 in y.
    EXPECT_EQ(v.x, 5.0);
    EXPECT_EQ(v.y, 5.0);
    EXPECT_EQ(v.z, 0.0);
    // Grip 1 lies midway along the line, at x = (15 + 30) / 2 = 22.5, and moves with the vertices
    // to 12.5. Its selection is dropped on the way in.
    EXPECT_EQ(first->grips[1].x, 12.5);
    EXPECT_FALSE(first->grips[1].selected);
    // The line now runs from (5, 5) to (20, 0), and the extent must describe these shifted points,
    // not the drawing ones.
    EXPECT_EQ(first->extent.minX, 5.0);
    EXPECT_EQ(first->extent.minY, 0.0);
    EXPECT_EQ(first->extent.maxX, 20.0);
    EXPECT_EQ(first->extent.maxY, 5.0);

    auto second = makePooledEntity<mmCircle>();
    second->addPoint(mmPoint(10, 20, 4));
    ASSERT_TRUE(block.addObject(second));
    EXPECT_EQ(second->id, 1);
    EXPECT_EQ(second->vertices[0].x, 0.0);
    // The base point's z is 0 here, so the height of 4 stays.
    EXPECT_EQ(second->vertices[0].z, 4.0);
    EXPECT_EQ(block.nextEntityId, 2);

    // A null entity is refused without using up a number, so the ids handed out stay consecutive.
    EXPECT_FALSE(block.addObject(nullptr));
    EXPECT_EQ(block.entities.size(), 2u);
    EXPECT_EQ(block.nextEntityId, 2);
}

TEST(Block, AddObjectTakesASplineOffItsDrawingOffsets)
{
    auto spline = makePooledEntity<mmSpline>();
    spline->setOffset(100.0, 50.0);
    for (const mmPoint& p : {mmPoint(110, 60, 0), mmPoint(120, 80, 0), mmPoint(140, 70, 0)})
        spline->addPoint(p);
    spline->order = 3;
    ASSERT_TRUE(spline->interpolate(3, 2, 6, spline->vertices, spline->knots, spline->controlPoints));
    spline->tessellate();
    spline->updateExtent();
    // Copied because addObject rewrites the control points in place.
    const std::vector<double> before = spline->controlPoints;
    const DrawingRect worldExtent = spline->extent;

    mmBlock block(L"S", 0, 110.0, 60.0, 0.0);
    ASSERT_TRUE(block.addObject(spline));

    EXPECT_TRUE(spline->blockRelative);
    // Control points are packed three values to a point, hence the step. They are held relative to
    // the spline's offset, so the offset is added back before the base point is taken away: a
    // stored x of 10 gives 10 + 100 - 110 = 0.
    for (std::size_t i = 0; i < before.size(); i += 3) {
        EXPECT_FLOAT_EQ(spline->controlPoints[i], before[i] + 100.0f - 110.0f);
        EXPECT_FLOAT_EQ(spline->controlPoints[i + 1], before[i + 1] + 50.0f - 60.0f);
    }
    // The curve starts at the base point and the extents follow the curve.
    EXPECT_NEAR(spline->curvePoints[0][0], 0.0f, 1e-4f);
    EXPECT_NEAR(spline->curvePoints[0][1], 0.0f, 1e-4f);
    // The extent was already in drawing coordinates, so only the base point is subtracted, without
    // the offset that the control points need.
    EXPECT_NEAR(spline->extent.minX, worldExtent.minX - 110.0, 1e-3);
    EXPECT_NEAR(spline->extent.maxY, worldExtent.maxY - 60.0, 1e-3);
}

TEST(Block, AddObjectMovesAnImagesGeoreference)
{
    auto image = makePooledEntity<GLTexture>();
    image->width = 4;
    image->height = 2;
    image->originX = 15.0;
    image->originY = 25.0;
    image->setOutlineFromGeoreference();

    mmBlock block(L"I", 0, 10.0, 20.0, 0.0);
    ASSERT_TRUE(block.addObject(image));
    EXPECT_EQ(image->originX, 5.0);
    EXPECT_EQ(image->originY, 5.0);
    EXPECT_EQ(image->vertices[0].x, 5.0);
    EXPECT_EQ(image->vertices[0].y, 5.0);
    // The origin moves to 15 - 10 = 5 and the width of 4 adds one unit per pixel, giving 9.
    EXPECT_EQ(image->extent.maxX, 9.0);
    EXPECT_EQ(image->id, 0);
}

TEST(BlockMapOperations, AddFindRemove)
{
    EntitySpace space;
    auto door = makeBlock(L"Door", 3);
    EXPECT_TRUE(addBlock(space, door));
    // Comparing pointers shows that the map holds the very block passed in, not a copy.
    EXPECT_EQ(findBlock(space, 3), door.get());

    // An id already present keeps its block.
    EXPECT_FALSE(addBlock(space, makeBlock(L"Other", 3)));
    EXPECT_EQ(findBlock(space, 3)->name, L"Door");

    EXPECT_FALSE(addBlock(space, makeBlock(L"Negative", -1)));
    EXPECT_FALSE(addBlock(space, nullptr));
    EXPECT_EQ(space.blocks.size(), 1u);
    EXPECT_EQ(findBlock(space, 4), nullptr);

    EXPECT_FALSE(removeBlock(space, 4));
    EXPECT_TRUE(removeBlock(space, 3));
    EXPECT_EQ(findBlock(space, 3), nullptr);
}

TEST(BlockMapOperations, FindByNameIgnoresCaseAndTakesTheLowerId)
{
    DrawingData drawing;
    // The higher id goes in first, so the expected answer of 2 cannot come from insertion order.
    addBlock(drawing.model, makeBlock(L"valve", 5));
    addBlock(drawing.model, makeBlock(L"VALVE", 2));
    LayoutSpace& layout = drawing.addLayout();
    addBlock(layout, makeBlock(L"Frame", 0));

    for (const std::wstring name : {L"valve", L"VALVE", L"Valve"}) {
        const mmBlock* block = drawing.findBlockByName(name);
        ASSERT_NE(block, nullptr) << std::string(name.begin(), name.end());
        EXPECT_EQ(block->blockId, 2);
    }
    EXPECT_EQ(drawing.findBlockByName(L"valv"), nullptr);
    // Layouts' blocks are not searched.
    EXPECT_EQ(drawing.findBlockByName(L"Frame"), nullptr);
}

TEST(DimensionBlockName, CountsUpAndNeverRepeats)
{
    DrawingData drawing;
    EXPECT_EQ(nextDimensionBlockName(drawing), L"*D1");
    EXPECT_EQ(nextDimensionBlockName(drawing), L"*D2");

    // Emptying the drawing does not start the count again.
    drawing.reset();
    EXPECT_EQ(nextDimensionBlockName(drawing), L"*D3");

    // Names a block already holds, in model space or a layout, in any case,
    // are passed over.
    addBlock(drawing.model, makeBlock(L"*d4", 0));
    addBlock(drawing.addLayout(), makeBlock(L"*D5", 0));
    // The counter stands at 4 after *D3. Both 4 and 5 are taken, so 6 is handed out and the
    // counter is left at 7.
    EXPECT_EQ(nextDimensionBlockName(drawing), L"*D6");
    EXPECT_EQ(drawing.nextDimensionBlockNumber, 7);
}

// The reader's block index answers as the walk over every block does, while
// the map changes under it.
namespace {

// Assigning through the subscript replaces a block already stored under the id, unlike addBlock,
// which refuses it.
void addNamed(BlockMap& blocks, int32_t id, const std::wstring& name)
{
    blocks[id] = std::make_shared<mmBlock>(name, id, 0.0, 0.0, 0.0);
}

int32_t idOf(const mmBlock* block)
{
    // No block maps to -1, an id that addBlock refuses, so it cannot be confused with a stored
    // block.
    return block ? block->blockId : -1;
}

} // namespace

TEST(BlockNameIndex, FindsWhatTheWalkFindsAsTheMapChanges)
{
    BlockMap blocks;
    addNamed(blocks, 3, L"Valve");
    addNamed(blocks, 7, L"VALVE"); // a later block of the same name ignoring case
    addNamed(blocks, 9, L"Ärmel");
    // One index serves the whole test, so an answer remembered from before a change would show up
    // as a mismatch.
    BlockNameIndex index;
    // Both lookups are held to the same expected id, so the index and the walk cannot drift apart
    // unnoticed.
    const auto agree = [&](const std::wstring& name, int32_t expected) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        EXPECT_EQ(idOf(index.find(blocks, name)), expected);
        EXPECT_EQ(idOf(findBlockByName(blocks, name)), expected);
    };
    agree(L"valve", 3);
    // Ignoring case has to reach beyond ASCII: ä must match Ä.
    agree(L"äRMEL", 9);
    agree(L"Valv", -1);
    agree(L"", -1);

    addNamed(blocks, 12, L"Pump"); // added above the ids seen, as a read adds
    agree(L"PUMP", 12);
    blocks.erase(3); // the first of a name goes: the next one answers
    agree(L"Valve", 7);
    addNamed(blocks, 1, L"Gate"); // below the ids seen, the map grows
    agree(L"gate", 1);
    // The rename happens inside the block, leaving the map's size and ids unchanged, so the index
    // cannot rely on those alone to notice it.
    blocks.at(7)->name = L"Tap"; // renamed away
    agree(L"valve", -1);
    agree(L"tap", 7);
    // Key 12 remains in the map with an empty pointer, so lookups must test the pointer before
    // reading a name.
    blocks.at(12).reset(); // a null entry is no block
    agree(L"Pump", -1);

    BlockMap other; // another map is indexed afresh
    addNamed(other, 2, L"Pump");
    EXPECT_EQ(idOf(index.find(other, L"pump")), 2);
    // Going back to the first map must give its own answer again, not one left over from the other
    // map.
    EXPECT_EQ(idOf(index.find(blocks, L"gate")), 1);
}
