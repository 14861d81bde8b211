/*
 * Adapts ExpToImg to the two renderer interfaces, one for blocks and one for single entities. Each
 * adapter owns its ExpToImg, sets up the framebuffer in init and then turns entities into images.
 * The options string doubles as the success signal, so both adapters pass a local copy and check
 * whether it came back empty.
 */
#include "offscreen_pictures.h"

#include "exp_to_img.h"

#include <cstdio>

namespace {

class BlockRenderer : public BlockPictureRenderer {
public:
    bool init(int width, int height) override
    {
        width_ = width;
        height_ = height;
        return renderer_.initFBO(width, height);
    }
    std::optional<QImage> renderBlock(const EntityList& entities) override
    {
        char text[64];
        // The size repeats the one given to init, which must therefore run first: init(64, 48)
        // leads to "w=64;h=48;" at the start.
        std::snprintf(text, sizeof text, "w=%d;h=%d;prop=0;blackbg=0;margini=0.1;", width_, height_);
        std::string options = text;
        EntityList copy = entities;
        QImage image = renderer_.imageFromBlock(copy, options);
        // The renderer empties the options when it succeeded.
        if (!options.empty() || image.isNull())
            return std::nullopt;
        return image;
    }

private:
    ExpToImg renderer_;
    int width_ = 0;
    int height_ = 0;
};

class PatternRenderer : public PreviewRenderer {
public:
    bool init(int width, int height) override { return renderer_.initFBO(width, height); }
    QImage renderObject(const EntityPtr& entity, const std::string& options) override
    {
        std::string text = options;
        QImage image = renderer_.imageFromObject(entity, text);
        // Text left in the options means failure, so the image is dropped even when it is not
        // null.
        return text.empty() ? image : QImage();
    }

private:
    ExpToImg renderer_;
};

} // namespace

BlockPictureRendererFactory offscreenBlockRenderers()
{
    // Each call of the factory makes a new renderer, so no framebuffer is shared between jobs.
    return [] { return std::make_unique<BlockRenderer>(); };
}

PreviewRendererFactory offscreenPreviewRenderers()
{
    return [] { return std::make_unique<PatternRenderer>(); };
}
