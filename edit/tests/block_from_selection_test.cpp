/*
 * Checks copySelectionToBlock: selected entities are copied into a block, moved so that the
 * block's base point becomes the origin, and the selection is ended. The builders put a line, a
 * dimension and an image into the space and keep them reachable, so the test can compare the
 * copies in the block with the originals afterwards.
 */
#include "selection_edit_fixture.h"

#include "block.h"
#include "block_from_selection.h"
#include "dimension.h"
#include "glyph_table.h"
#include "pooled_entity.h"
#include "raster_image.h"

#include <string>

namespace {

using selection_edit::SelectionEditTest;

class BlockFromSelectionTest : public SelectionEditTest {
protected:
    // The base point is (10, 5): a drawing point (20, 11) becomes (10, 6) in the block.
    mmBlock block_{L"", 0, 10.0, 5.0, 0.0};

    // Sets both the entity's flag and the view's list, as the tests check that both are cleared.
    void select(mmObject& entity)
    {
        entity.selected = true;
        view_.addToSelection(entity.id, false);
    }

    mmDimension& addLinearDimension()
    {
        auto d = makePooledEntity<mmDimension>();
        d->kind = DimensionLinear;
        d->initDefinitionPoints();
        d->P0 = mmPoint(10, 5, 0);
        d->P1 = mmPoint(20, 11, 0);
        d->P4 = mmPoint(20, 14, 0);
        d->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 1.0f);
        d->shown = true;
        d->id = space().nextEntityId();
        // Refers to the entity itself, which the space keeps alive after the local handle is gone.
        mmDimension& ref = *d;
        AddEntity(space(), d);
        return ref;
    }

    GLTexture& addImage()
    {
        auto image = makePooledEntity<GLTexture>();
        image->width = 4;
        image->height = 2;
        image->originX = 12;
        image->originY = 7;
        image->pixelSizeX = 0.5;
        image->pixelSizeY = 0.5;
        // Needs the size, origin and pixel size set first: 4 by 2 pixels of 0.5 reach from (12, 7)
        // to (14, 8).
        image->setOutlineFromGeoreference();
        image->shown = true;
        image->id = space().nextEntityId();
        GLTexture& ref = *image;
        AddEntity(space(), image);
        return ref;
    }
};

void expectAt(const mmPoint& p, double x, double y, const std::string& what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

TEST_F(BlockFromSelectionTest, CopiesAreRelativeToTheBasePointAndTheOriginalsStay)
{
    auto line = addLine(10, 5, 20, 5);
    mmDimension& dimension = addLinearDimension();
    GLTexture& image = addImage();
    select(*line);
    select(dimension);
    select(image);

    copySelectionToBlock(view_, block_);

    // The copies are expected in the order in which the entities were drawn and selected; the
    // indices below rely on it.
    ASSERT_EQ(block_.entities.size(), 3u);
    auto* copiedLine = dynamic_cast<mmLine*>(block_.entities[0].get());
    auto* copiedDimension = dynamic_cast<mmDimension*>(block_.entities[1].get());
    auto* copiedImage = dynamic_cast<GLTexture*>(block_.entities[2].get());
    ASSERT_TRUE(copiedLine && copiedDimension && copiedImage);
    expectAt(copiedLine->vertices[0], 0, 0, "line start");
    expectAt(copiedLine->vertices[1], 10, 0, "line end");

    // The dimension: points, line and text all moved by the base point.
    expectAt(copiedDimension->P0, 0, 0, "DP0");
    expectAt(copiedDimension->P1, 10, 6, "DP1");
    expectAt(copiedDimension->P4, 10, 9, "DP4");
    // Where the style puts the line and the text is not fixed here; only the shift of (-10, -5)
    // from the original is.
    expectAt(copiedDimension->dimLine.vertices[0], dimension.dimLine.vertices[0].x - 10,
             dimension.dimLine.vertices[0].y - 5, "dimension line");
    expectAt(copiedDimension->dimText.vertices[0], dimension.dimText.vertices[0].x - 10,
             dimension.dimText.vertices[0].y - 5, "dimension text");
    EXPECT_NEAR(copiedDimension->dimText.extent.minX, dimension.dimText.extent.minX - 10, 1e-6);

    // The image: outline and georeference.
    EXPECT_DOUBLE_EQ(copiedImage->originX, 2.0);
    EXPECT_DOUBLE_EQ(copiedImage->originY, 2.0);
    ASSERT_EQ(copiedImage->vertices.count, 5);
    expectAt(copiedImage->vertices[0], 2, 2, "image corner");
    expectAt(copiedImage->vertices[2], 4, 3, "image opposite corner");

    // Block ids of its own; the drawing's entities unchanged and deselected.
    EXPECT_EQ(block_.entities[0]->id, 0);
    EXPECT_EQ(block_.entities[2]->id, 2);
    EXPECT_FALSE(block_.entities[0]->selected);
    expectAt(line->vertices[0], 10, 5, "original line");
    expectAt(dimension.P0, 10, 5, "original dimension");
    EXPECT_DOUBLE_EQ(image.originX, 12.0);
    EXPECT_FALSE(line->selected);
    EXPECT_FALSE(dimension.selected);
    EXPECT_EQ(view_.getSelectedCount(), 0);
    // The copies went into the block alone: the space still holds just the three originals.
    EXPECT_EQ(space().entities.size(), 3u);
}

TEST_F(BlockFromSelectionTest, NothingUsableSelectedLeavesTheBlockEmptyAndEndsTheSelection)
{
    auto made = addLine(0, 0, 1, 0);
    // An entity marked this way is passed over, so there is a selection but nothing to copy.
    made->extensionCreated = true;
    select(*made);
    // Points at the selected line so that the check below can show that the call clears it.
    appState().tempEntity = made.get();

    copySelectionToBlock(view_, block_);
    EXPECT_TRUE(block_.entities.empty());
    EXPECT_EQ(view_.getSelectedCount(), 0);
    EXPECT_FALSE(made->selected);
    EXPECT_EQ(appState().tempEntity, nullptr);

    // An empty selection: the same.
    copySelectionToBlock(view_, block_);
    EXPECT_TRUE(block_.entities.empty());
}

} // namespace
