// A dimension drawn from the block its file made draws the block's thin
// lines as wide as a reference to that block does: two pixels while line
// weights are shown, else one.

#include "block.h"
#include "block_ref.h"
#include "dim_style.h"
#include "dimension.h"
#include "pooled_entity.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class DimensionFileBlockRender : public RenderTest {
protected:
    // A block of one thin red line along y 20, as a file's dimension block.
    std::shared_ptr<mmBlock> thinLineBlock()
    {
        auto block = std::make_shared<mmBlock>(L"*D1", 1, 0.0, 0.0, 0.0);
        auto line = makeShownLine(-40.0, 20.0, 40.0, 20.0, rgbOf(255, 0, 0), 1);
        line->colorSetting = 1;
        block->addObject(line);
        return block;
    }

    // How many pixels wide the red line across column 100 near the row is:
    // its red summed over the rows, a partly covered row counting in part.
    double redWidthAbout(int row)
    {
        const Picture picture(gl_);
        double width = 0.0;
        for (int y = row - 8; y <= row + 8; ++y) {
            const std::uint32_t rgb = picture.rgb(100, y);
            if ((rgb >> 16) == 0xFFu) // red over the white ground: green and blue fall alike
                width += static_cast<double>(0xFF - ((rgb >> 8) & 0xFFu)) / 255.0;
        }
        return width;
    }
};

TEST_F(DimensionFileBlockRender, ThinLinesOfItsBlockAreAsWideAsAReferencesAre)
{
    auto dimension = makePooledEntity<mmDimension>();
    dimension->kind = DimensionLinear;
    dimension->initDefinitionPoints();
    dimension->P0 = mmPoint(-40.0, 0.0, 0.0);
    dimension->P1 = mmPoint(40.0, 0.0, 0.0);
    dimension->P4 = mmPoint(40.0, 20.0, 0.0);
    dimension->shown = true;
    dimension->lineWeight = 1;
    dimension->applyDimStyle(DimStyle::makeStandard(0), nullptr, 1.0f);
    keepFileBlock(*dimension, thinLineBlock(), mmPoint(), nullptr, 1.0f);
    ASSERT_TRUE(unchangedFilePicture(*dimension));
    dimension->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, dimension);

    auto reference = makePooledEntity<mmBlockRef>();
    reference->shown = true;
    reference->lineWeight = 1;
    ASSERT_TRUE(reference->setBlock(thinLineBlock().get(), nullptr, 1.0f));
    reference->setInsertionPoint(0.0, -60.0, 0.0); // its line at y -40
    reference->updateExtent();
    reference->id = drawing_.model.nextEntityId();
    AddEntity(drawing_.model, reference);

    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "line weights shown" : "line weights not shown");
        displaySettings().lineWeightDisplay = shown;
        renderDirect(view_);
        const double width = shown ? 2.0 : 1.0;
        // World (x, y) is pixel (128 + x, 128 - y): the dimension's line at
        // row 108, the reference's at row 168.
        EXPECT_NEAR(redWidthAbout(108), width, 0.25) << "the dimension's block";
        EXPECT_NEAR(redWidthAbout(168), width, 0.25) << "the reference";
    }
}

} // namespace
