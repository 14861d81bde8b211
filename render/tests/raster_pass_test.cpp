#include "raster_image.h"
#include "render_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The active view of the active drawing window: raster settings are valid.
class ActiveView : public COpenGLView {
public:
    bool isActiveViewOfFrame() const override { return true; }
};

class RasterPassTest : public RenderTest {
protected:
    std::shared_ptr<GLTexture> addImage(const std::wstring& fileName)
    {
        auto image = std::make_shared<GLTexture>();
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

} // namespace
