/*
 * Renders entities off screen and returns them as a QImage. Each image starts by making the
 * context current, clearing the previous drawing and view, and filling the private drawing; a
 * first drawing pass then updates generated geometry so the extents can be measured. The extents
 * and the options give a world rectangle and a pixel size, after which two matrix-only passes find
 * pan, scale and shift, and a last pass paints the picture for readback. All passes go through
 * drawEntities, where setupOnly_ decides whether anything is painted. initFBO has to succeed
 * before the first image.
 */
#include "exp_to_img.h"

#include "dimension.h"
#include "entity_factory.h"
#include "frame_services.h"
#include "framebuffer_readback.h"
#include "glyph_table.h"
#include "screen_conversion.h"
#include "spline.h"
#include "text_base.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Serves both as the starting corner of the inside-out box in getExtents and as the widest span
// accepted there.
constexpr double ExtentLimit = 9999999999.0;
constexpr int DefaultImageWidth = 1460;
constexpr std::size_t OptionsLimit = 50;

// The value of key where it starts the text or follows a ";"; false when
// the key is absent.
bool findOption(const std::string& text, const std::string& key, std::string& value)
{
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        // The search also finds a key inside a longer one: "w=" turns up at index 6 of
        // "marginw=5", where the "n" before it rejects the match and the search moves on.
        if (at != 0 && text[at - 1] != ';')
            continue;
        const std::size_t begin = at + key.size();
        const std::size_t end = text.find(';', begin);
        value = text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        return true;
    }
    return false;
}

// Leading decimal digits, 0 without any.
int leadingInt(const std::string& value)
{
    return std::atoi(value.c_str());
}

} // namespace

ImageOptions ImageOptions::parse(const std::string& text)
{
    ImageOptions o;
    if (text.empty() || text.size() >= OptionsLimit)
        return o;
    std::string value;
    if (findOption(text, "w=", value) && !value.empty())
        o.width = leadingInt(value);
    if (findOption(text, "h=", value) && !value.empty())
        o.height = leadingInt(value);
    if (findOption(text, "prop=", value))
        o.keepProportions = leadingInt(value) != 0;
    // With both margin keys present the fraction wins, since "margini=" is read second and
    // overwrites value and flag.
    if (findOption(text, "marginw=", value)) {
        o.margin = std::strtod(value.c_str(), nullptr);
        o.marginIsFraction = false;
    }
    if (findOption(text, "margini=", value)) {
        o.margin = std::strtod(value.c_str(), nullptr);
        o.marginIsFraction = true;
    }
    return o;
}

ExpToImg::ExpToImg() : glyphTable_(&glyphTable()) {}

ExpToImg::~ExpToImg()
{
    if (context_) {
        // Framebuffers belong to the context that made them.
        context_->makeCurrent();
        // Members are destroyed after this body, when the context is already gone, so the GL
        // objects are released by hand while it is current.
        framebuffer_.release();
        if (msFramebuffer_) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &msFramebuffer_);
            const GLuint buffers[] = {msColourBuffer_, msDepthStencilBuffer_};
            glDeleteRenderbuffers(2, buffers);
        }
    }
    context_.reset(); // the previous context is current again
}

bool ExpToImg::initFBO(int width, int height)
{
    // A second call returns false whether or not the first succeeded, and leaves the existing
    // framebuffer as it is.
    if (initialised_)
        return false;
    initialised_ = true;
    // The GL calls below follow without a makeCurrent, so they count on the provider handing back
    // a context that is already current.
    context_ = offscreenContextProvider().makeContext();
    if (!context_)
        return false;
    fboWidth = width;
    fboHeight = height;
    if (!OffscreenFramebuffer::sizeSupported(width, height))
        return false;
    bool complete = false;
    if (!multisample) {
        complete = framebuffer_.create(width, height, true);
    } else {
        // Both renderbuffers need the same sample count; GL reports a framebuffer with differing
        // counts as incomplete.
        glGenFramebuffers(1, &msFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
        glGenRenderbuffers(1, &msColourBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, msColourBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGB8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColourBuffer_);
        glGenRenderbuffers(1, &msDepthStencilBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, msDepthStencilBuffer_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  msDepthStencilBuffer_);
        complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (!complete) {
        frameServices().messageBox(L"FrameBuffer error!");
        return false;
    }
    return true;
}

// Selects by the multisample flag, so flipping the flag after initFBO would pick the mode whose
// framebuffer was not made.
unsigned int ExpToImg::drawFramebuffer() const
{
    return multisample ? msFramebuffer_ : framebuffer_.framebuffer();
}

// zoomToPixelRect adds to pan and shift, so values left from the previous image would displace the
// next one.
void ExpToImg::reset()
{
    drawing_.reset();
    imageScale = 1.0;
    shiftX = shiftY = 0.0f;
    panX = panY = 0.0;
}

// The entity is added without cloning, so regenerating or tessellating it acts on the caller's own
// object. A null entity is no error: the drawing stays empty and the fallback box gives a blank
// picture.
QImage ExpToImg::imageFromObject(const EntityPtr& entity, std::string& options)
{
    const ImageOptions o = ImageOptions::parse(options);
    QImage image;
    if (drawFramebuffer() != 0) {
        context_->makeCurrent();
        reset();
        if (entity)
            drawing_.model.entities.push_back(entity);
        image = fitAndRender(o.width, o.height, o);
    }
    options = image.isNull() ? "Error generating image from Object!" : "";
    return image;
}

// Works on clones, so regeneration leaves the originals alone. The "w=" and "h=" options have no
// effect here, while margin and proportions do. The list is emptied even when there is no
// framebuffer to draw into.
QImage ExpToImg::imageFromBlock(EntityList& entities, std::string& options)
{
    const ImageOptions o = ImageOptions::parse(options);
    QImage image;
    if (drawFramebuffer() != 0) {
        context_->makeCurrent();
        reset();
        for (const EntityPtr& entity : entities) {
            if (!entity)
                continue;
            EntityPtr copy;
            cloneEntity(*entity, copy, glyphTable_, 1.0f);
            if (!copy)
                continue;
            // A copy takes no extents; the fit needs them.
            copy->updateExtent();
            drawing_.model.entities.push_back(copy);
        }
        image = fitAndRender(fboWidth, fboHeight, o);
    }
    entities.clear();
    options = image.isNull() ? "Error generating image from Block!" : "";
    return image;
}

DrawingRect ExpToImg::getExtents() const
{
    // Starts inside out, so the first measured entity replaces all four sides and an empty drawing
    // stays recognisable by max being below min.
    DrawingRect box{ExtentLimit, ExtentLimit, -ExtentLimit, -ExtentLimit};
    for (const EntityPtr& entity : drawing_.model.entities) {
        if (!entity || !entity->shown)
            continue;
        const DrawingRect e = entity->getExtent(0.0, 0.0);
        box.minX = std::min(box.minX, e.minX);
        box.minY = std::min(box.minY, e.minY);
        box.maxX = std::max(box.maxX, e.maxX);
        box.maxY = std::max(box.maxY, e.maxY);
    }
    // The negated comparisons also reject a NaN span. Infinite or overwide spans and the untouched
    // inside-out box all end in the small fallback box.
    if (!(box.maxX - box.minX <= ExtentLimit) || !(box.maxY - box.minY <= ExtentLimit) || box.maxX < box.minX ||
        box.maxY < box.minY)
        return {-0.1, -0.1, 0.1, 0.1};
    return box;
}

QImage ExpToImg::fitAndRender(int width, int height, const ImageOptions& options)
{
    // Bound before the first pass because that pass really paints, setupOnly_ being false here;
    // renderToBitmap clears the result away.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer());
    drawEntities(); // brings text and spline extents up to date
    DrawingRect box = getExtents();
    double e = options.margin;
    if (options.marginIsFraction) {
        // The larger side sets one margin for all four edges: 0.1 on a 40 x 20 box gives 4, so the
        // box grows to 48 x 28.
        const double dx = box.maxX - box.minX;
        const double dy = box.maxY - box.minY;
        e = std::fabs(options.margin * (std::fabs(dx) > std::fabs(dy) ? dx : dy));
    }
    box.minX -= e;
    box.minY -= e;
    box.maxX += e;
    box.maxY += e;
    // A box without width or height (a point, a straight line, a margin
    // eating it all) is widened as the empty box is, so sizes stay finite.
    if (!(box.maxX - box.minX > 0.0)) {
        const double c = (box.minX + box.maxX) / 2.0;
        box.minX = c - 0.1;
        box.maxX = c + 0.1;
    }
    if (!(box.maxY - box.minY > 0.0)) {
        const double c = (box.minY + box.maxY) / 2.0;
        box.minY = c - 0.1;
        box.maxY = c + 0.1;
    }
    const double a = (box.maxY - box.minY) / (box.maxX - box.minX);
    double w = width;
    double h = height;
    // A size of 0 means "derive it". For the 48 x 28 box, a is 0.583, so without either size the
    // image is 1460 x 851 before the framebuffer limit.
    if (width == 0 && height == 0) {
        w = DefaultImageWidth;
        h = a * DefaultImageWidth;
    } else if (width == 0) {
        w = h / a;
    } else if (height == 0) {
        h = w * a;
    } else if (options.keepProportions) {
        // Shrinks the side the drawing needs less of: at 70 x 70, a box twice as wide as high
        // gives 70 x 35, one twice as high as wide 35 x 70.
        if (a > 1.0)
            w = h / a;
        else
            h = w * a;
    }
    // Never larger than the framebuffer, never empty.
    const int iw = std::clamp(static_cast<int>(std::min(w, 1e9)), 1, fboWidth);
    const int ih = std::clamp(static_cast<int>(std::min(h, 1e9)), 1, fboHeight);
    return renderToBitmap(iw, ih, box.minX, box.minY, box.maxX, box.maxY);
}

QImage ExpToImg::renderToBitmap(int width, int height, double x0, double y0, double x1, double y1)
{
    imageWidth = width;
    imageHeight = height;
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer());
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One projection unit is one pixel with the origin in the image centre, which makes imageScale
    // pixels per drawing unit.
    glOrtho(-width / 2.0, width / 2.0, -height / 2.0, height / 2.0, 0.0, 1.0);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.0, 0.5, 0.0);

    setupOnly_ = true;
    const double dx = std::fabs(x1 - x0);
    const double dy = std::fabs(y1 - y0);
    // A first scale from the larger side only; the other side may still overflow the image until
    // zoomToPixelRect corrects it.
    imageScale = dx > dy ? width / dx : height / dy;
    drawEntities();

    ViewTransform t;
    std::copy(modelViewMatrix, modelViewMatrix + 16, t.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, t.projection);
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    int px0 = 0, py0 = 0, px1 = 0, py1 = 0;
    worldToScreen(x0, y0, px0, py0, t);
    worldToScreen(x1, y1, px1, py1, t);
    zoomToPixelRect(px0, py0, px1, py1);

    // zoomToPixelRect changes scale and shift after its own pass, so only this pass brings
    // modelViewMatrix up to date and paints with the final view.
    setupOnly_ = false;
    drawEntities();
    glFlush();
    return readFramebufferImage(drawFramebuffer(), width, height);
}

// Centres the pixel rectangle by panning, then scales about the image centre until the tighter
// direction fits. For a 100 x 50 image of a 10 x 8 box the first scale is 10 and the spans are 100
// x 80; k is min(1, 0.625), giving 6.25 pixels per unit and a height of exactly 50.
void ExpToImg::zoomToPixelRect(int x0, int y0, int x1, int y1)
{
    setupOnly_ = true;
    const int hw = imageWidth / 2;
    const int hh = imageHeight / 2;
    panX += hw - (x0 + x1) / 2;
    panY += hh - (y0 + y1) / 2;
    // Refreshes modelViewMatrix with the new pan but the old scale; screenToWorld below must see
    // exactly that state to find the world point at the centre.
    drawEntities();
    const double old = imageScale;
    const int spanX = std::abs(x1 - x0);
    const int spanY = std::abs(y1 - y0);
    // A rectangle of no width (or height) says nothing about that direction.
    double k = 1.0;
    if (spanX > 0 && spanY > 0)
        k = std::min(2.0 * hw / spanX, 2.0 * hh / spanY);
    else if (spanX > 0)
        k = 2.0 * hw / spanX;
    else if (spanY > 0)
        k = 2.0 * hh / spanY;
    imageScale = old * k;
    ViewTransform t;
    std::copy(modelViewMatrix, modelViewMatrix + 16, t.modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, t.projection);
    glGetIntegerv(GL_VIEWPORT, t.viewport);
    double cx = 0.0, cy = 0.0;
    screenToWorld(hw, hh, cx, cy, t);
    // A point lands at scale * x + pan - shift, so adding centre * (new - old) to the shift keeps
    // the centre in place. With centre 5 and scale 10 to 6.25 the shift changes by -18.75: 50
    // before, 31.25 + 18.75 after.
    shiftX = static_cast<float>(shiftX + cx * (imageScale - old));
    shiftY = static_cast<float>(shiftY + cy * (imageScale - old));
}

void ExpToImg::drawEntities()
{
    if (!setupOnly_) {
        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glMatrixMode(GL_MODELVIEW);
    // The push and the pop at the end keep the base matrix unchanged, so repeated passes don't
    // pile up their transforms.
    glPushMatrix();
    glTranslated(-shiftX, -shiftY, 0.0);
    glTranslated(panX, -panY, 0.0);
    glScaled(imageScale, imageScale, 1.0);
    glGetDoublev(GL_MODELVIEW_MATRIX, modelViewMatrix);
    if (!setupOnly_) {
        ViewContext ctx;
        ctx.zoom = static_cast<float>(imageScale);
        ctx.glyphs = glyphTable_;
        ctx.greyLevel = 1.0f;
        std::copy(modelViewMatrix, modelViewMatrix + 16, ctx.transform.modelView);
        glGetDoublev(GL_PROJECTION_MATRIX, ctx.transform.projection);
        glGetIntegerv(GL_VIEWPORT, ctx.transform.viewport);
        for (const EntityPtr& entity : drawing_.model.entities) {
            if (!entity || !entity->shown)
                continue;
            // Red sits in the lowest byte. Pure white would vanish on the white background and is
            // drawn black; other colours are kept.
            float r = static_cast<float>(entity->color & 0xFF) / 255.0f;
            float g = static_cast<float>((entity->color >> 8) & 0xFF) / 255.0f;
            float b = static_cast<float>((entity->color >> 16) & 0xFF) / 255.0f;
            if (r == 1.0f && g == 1.0f && b == 1.0f)
                r = g = b = 0.0f;
            glColor3f(r, g, b);
            // GL rejects widths of zero or less, so such line weights are drawn at 1.
            glLineWidth(static_cast<float>(std::max<int>(entity->lineWeight, 1)));
            // Geometry is rebuilt before drawing, which is also why getExtents must follow a
            // painting pass. The casts rely on typeCode matching the entity's class.
            if (entity->typeCode == EntityTypeText)
                static_cast<mmTextBase&>(*entity).regenerate(glyphTable_, 1.0f);
            else if (entity->typeCode == EntityTypeDimension)
                static_cast<mmDimension&>(*entity).regenerateTexts(glyphTable_, 1.0f, false);
            else if (entity->typeCode == EntityTypeSpline)
                static_cast<mmSpline&>(*entity).tessellate();
            entity->draw(ctx, DrawModeNormal, GL_LINE_STRIP, false);
        }
    }
    glPopMatrix();
}
