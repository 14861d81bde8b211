#include "block.h"
#include "block_ref.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "red_blue_image.h"
#include "render_fixture.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class RasterPassTest : public RenderTest {
protected:
    EntityHandle<GLTexture> addImage(const std::wstring& fileName)
    {
        auto image = makePooledEntity<GLTexture>();
        image->fileName = fileName;
        image->width = 40;
        image->height = 20;
        image->originX = -20.0;
        image->originY = -10.0;
        image->setOutlineFromGeoreference();
        image->shown = true;
        image->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, image);
        return image;
    }

    // A 2 x 1 picture of 10-unit pixels (20 x 10 units from the block's
    // origin) in block blockName, referenced at (x, y) turned by rotation.
    EntityHandle<mmBlockRef> addPictureReference(const std::wstring& fileName, const wchar_t* blockName, double x,
                                                 double y, double rotation)
    {
        auto picture = makePooledEntity<GLTexture>();
        picture->fileName = fileName;
        picture->width = 2;
        picture->height = 1;
        picture->pixelSizeX = 10.0;
        picture->pixelSizeY = 10.0;
        picture->setOutlineFromGeoreference();
        auto block = std::make_shared<mmBlock>(blockName, drawing_.nextBlockId++, 0.0, 0.0, 0.0);
        block->addObject(picture);
        addBlock(drawing_.model, block);
        auto reference = makePooledEntity<mmBlockRef>();
        EXPECT_TRUE(reference->setBlockById(block->blockId, drawing_.model.blocks, nullptr, 1.0f));
        reference->setInsertionPoint(x, y, 0.0);
        reference->setRotation(rotation, true, nullptr, 1.0f);
        reference->shown = true;
        reference->updateGrips();
        reference->updateExtent();
        reference->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, reference);
        return reference;
    }
};

TEST_F(RasterPassTest, MissingFileIsMarkedAndTheReloadRequestConsumed)
{
    ActiveView view;
    prepare(view);
    ImageDefMap definitions;
    definitions[L"nowhere.bmp"].path = L"/nonexistent-folder/nowhere.bmp";
    view.imageDefs = &definitions;
    addImage(L"nowhere.bmp");
    view.reloadRasters = true;

    renderDirect(view);

    EXPECT_FALSE(view.reloadRasters); // a load was attempted
    EXPECT_TRUE(definitions[L"nowhere.bmp"].missing); // the settings' map came back
}

TEST_F(RasterPassTest, WithoutValidSettingsTheOutlineIsDrawnInTheOppositeGrey)
{
    view_.viewports().viewportPanX[0] = 0.5; // the left edge on a pixel centre
    view_.reloadRasters = true;
    addImage(L"image.bmp");

    renderDirect(view_);
    Picture picture(gl_);

    EXPECT_EQ(picture.rgb(108, 127), Black);  // left edge, x = -20
    EXPECT_EQ(picture.rgb(128, 127 - 5), White); // inside: no picture
    EXPECT_TRUE(view_.reloadRasters);         // nothing was loaded
}

bool reddish(std::uint32_t rgb)
{
    return (rgb >> 16) > 200 && (rgb & 0xFF) < 60;
}

bool bluish(std::uint32_t rgb)
{
    return (rgb >> 16) < 60 && (rgb & 0xFF) > 200;
}

// An image of a block is loaded with the scene's images and drawn turned
// with its reference: a quarter turn stands the red and blue pixels on end.
TEST_F(RasterPassTest, AnImageInATurnedBlockReferenceIsLoadedAndDrawnTurned)
{
    ScopedTempDir dir;
    const std::string file = dir.file("two.bmp");
    writeRedBlueBmp(file);
    drawing_.rasterTileSize = 4;
    ActiveView view;
    prepare(view);
    ImageDefMap definitions;
    definitions[L"two.bmp"].path = std::wstring(file.begin(), file.end());
    view.imageDefs = &definitions;

    addPictureReference(L"two.bmp", L"Sign", 0.0, 0.0, 90.0);
    view.reloadRasters = true;

    renderDirect(view);
    const Picture shown(gl_);

    EXPECT_FALSE(view.reloadRasters); // the block's image was loaded
    // Pixel (128 + x, 127 - y) shows the point (x, y).
    EXPECT_TRUE(reddish(shown.rgb(128 - 5, 127 - 5))) << std::hex << shown.rgb(123, 122);
    EXPECT_TRUE(bluish(shown.rgb(128 - 5, 127 - 15))) << std::hex << shown.rgb(123, 112);
    EXPECT_FALSE(reddish(shown.rgb(128 + 5, 127 - 5)) || bluish(shown.rgb(128 + 15, 127 - 5)))
        << "not where the unturned block has it";
}

// A world file beside a picture placed it as it was inserted; an image the
// drawing already places, in model space or in a block, keeps its stored
// place and size when its picture loads.
TEST_F(RasterPassTest, AWorldFileMovesNoImageTheDrawingPlaces)
{
    ScopedTempDir dir;
    ImageDefMap definitions;
    for (const char* name : {"free.bmp", "held.bmp"}) {
        const std::string file = dir.file(name);
        writeRedBlueBmp(file);
        // Pixels of 3 units from (500, 500): far outside the view.
        std::string world = file;
        world.replace(world.size() - 4, 4, ".bpw");
        std::ofstream(world) << "3\n0\n0\n-3\n500\n500\n";
        const std::wstring key(name, name + std::char_traits<char>::length(name));
        definitions[key].path = std::wstring(file.begin(), file.end());
    }
    drawing_.rasterTileSize = 4;
    ActiveView view;
    prepare(view);
    view.imageDefs = &definitions;

    // In model space: 20 x 10 units from (20, -30).
    EntityHandle<GLTexture> inModel = addImage(L"free.bmp");
    inModel->width = 2;
    inModel->height = 1;
    inModel->originX = 20.0;
    inModel->originY = -30.0;
    inModel->pixelSizeX = 10.0;
    inModel->pixelSizeY = 10.0;
    inModel->setOutlineFromGeoreference();

    // In a block, 20 x 10 units from its origin, referenced at (-40, 10).
    const EntityHandle<mmBlockRef> reference = addPictureReference(L"held.bmp", L"Sign", -40.0, 10.0, 0.0);
    view.reloadRasters = true;

    renderDirect(view);
    const Picture shown(gl_);

    EXPECT_FALSE(view.reloadRasters); // both pictures were read
    EXPECT_TRUE(definitions[L"free.bmp"].loaded);
    EXPECT_TRUE(definitions[L"held.bmp"].loaded);
    const auto& drawnHeld = static_cast<const GLTexture&>(*reference->children[0]);
    struct Kept {
        const char* name;
        const GLTexture& image;
        double originX, originY;
    };
    for (const Kept& k : {Kept{"model space", *inModel, 20.0, -30.0}, Kept{"block", drawnHeld, 0.0, 0.0}}) {
        EXPECT_DOUBLE_EQ(k.image.originX, k.originX) << k.name;
        EXPECT_DOUBLE_EQ(k.image.originY, k.originY) << k.name;
        EXPECT_DOUBLE_EQ(k.image.pixelSizeX, 10.0) << k.name;
        EXPECT_DOUBLE_EQ(k.image.pixelSizeY, 10.0) << k.name;
    }
    // Pixel (128 + x, 127 - y) shows the point (x, y).
    EXPECT_TRUE(reddish(shown.rgb(128 + 25, 127 + 25))) << std::hex << shown.rgb(153, 152);
    EXPECT_TRUE(bluish(shown.rgb(128 + 35, 127 + 25))) << std::hex << shown.rgb(163, 152);
    EXPECT_TRUE(reddish(shown.rgb(128 - 35, 127 - 15))) << std::hex << shown.rgb(93, 112);
    EXPECT_TRUE(bluish(shown.rgb(128 - 25, 127 - 15))) << std::hex << shown.rgb(103, 112);
}

} // namespace
