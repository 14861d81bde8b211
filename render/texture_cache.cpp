// The texture cache of the rendered scene: built per client size, filled
// after each scene pass, drawn under the overlays on every paint.
#include "texture_cache.h"

#include "opengl_view.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

namespace {

// The smallest power of two not below n.
int powerOfTwoAtLeast(int n)
{
    int p = 1;
    while (p < n && p <= (1 << 29))
        p *= 2;
    return p;
}

// Halves a power-of-two side while it reaches the GL maximum or exceeds the
// client side, so a tile is always strictly smaller than the maximum.
int fitTileSide(int side, int client, int maxSize)
{
    while (side > 1 && (side >= maxSize || client < side))
        side /= 2;
    return side;
}

} // namespace

TileLayout tiledCacheLayout(int width, int height, int maxTextureSize)
{
    TileLayout layout;
    if (width < 1 || height < 1)
        return layout;
    const int tw = fitTileSide(powerOfTwoAtLeast(width), width, maxTextureSize);
    const int th = fitTileSide(powerOfTwoAtLeast(height), height, maxTextureSize);
    layout.tile = tw < th ? tw : th;
    layout.columns = (width + layout.tile - 1) / layout.tile;
    layout.rows = (height + layout.tile - 1) / layout.tile;
    return layout;
}

namespace {

void allocateTexture(unsigned int name, int width, int height)
{
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
}

void drawTexturedQuad(float w, float h)
{
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2f(0.0f, h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2f(w, h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2f(w, 0.0f);
    glEnd();
}

} // namespace

void COpenGLView::deleteCache()
{
    if (tileCount > 0)
        glDeleteTextures(tileCount, cacheTextures.data());
    cacheTextures.fill(0u);
    tileCount = tileColumns = tileRows = tileSize = 0;
    if (cacheFbo_)
        glDeleteFramebuffers(1, &cacheFbo_);
    cacheFbo_ = 0;
}

bool COpenGLView::makeCacheTarget()
{
    glGenFramebuffers(1, &cacheFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, cacheFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cacheTextures[0], 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    bindHostFramebuffer();
    return complete;
}

void COpenGLView::createTiledCache()
{
    deleteCache();
    sceneDirty = false;
    if (clientWidth < 1 || clientHeight < 1)
        return;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const TileLayout fit = tiledCacheLayout(clientWidth, clientHeight, maxSize);
    // More tiles than the cache holds: leave it unbuilt; the view then draws
    // without a cache.
    if (static_cast<long long>(fit.columns) * fit.rows > MaxCacheTextures)
        return;
    tileSize = fit.tile;
    tileColumns = fit.columns;
    tileRows = fit.rows;
    tileCount = fit.columns * fit.rows;
    cacheSingle_ = false;
    glEnable(GL_TEXTURE_2D);
    glGenTextures(tileCount, cacheTextures.data());
    for (int i = 0; i < tileCount; ++i)
        allocateTexture(cacheTextures[static_cast<size_t>(i)], tileSize, tileSize);
    glDisable(GL_TEXTURE_2D);
    if (!makeCacheTarget())
        deleteCache();
}

void COpenGLView::createSingleCache()
{
    deleteCache();
    sceneDirty = false;
    if (clientWidth < 1 || clientHeight < 1)
        return;
    tileCount = 1;
    tileColumns = tileRows = 1;
    cacheSingle_ = true;
    glEnable(GL_TEXTURE_2D);
    glGenTextures(1, cacheTextures.data());
    allocateTexture(cacheTextures[0], clientWidth, clientHeight);
    glDisable(GL_TEXTURE_2D);
    if (!makeCacheTarget())
        deleteCache();
}

void COpenGLView::copySceneToCache()
{
    // The window's picture may be multisampled: the blit resolves it straight
    // into the cache textures, with no window-sized single-sample copy between.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, hostFramebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, cacheFbo_);
    if (cacheSingle_) {
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, cacheTextures[0], 0);
        glBlitFramebuffer(0, 0, clientWidth, clientHeight, 0, 0, clientWidth, clientHeight, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    } else {
        for (int r = 0; r < tileRows; ++r) {
            for (int c = 0; c < tileColumns; ++c) {
                // Edge tiles take only the part that lies inside the window.
                const int x = c * tileSize;
                const int y = r * tileSize;
                const int w = std::min(tileSize, clientWidth - x);
                const int h = std::min(tileSize, clientHeight - y);
                glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                       cacheTextures[static_cast<size_t>(r * tileColumns + c)], 0);
                glBlitFramebuffer(x, y, x + w, y + h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
        }
    }
    bindHostFramebuffer();
}

void COpenGLView::drawCache()
{
    // To the lower-left corner, cancelling the resize transform's half pixel.
    glTranslated(-clientWidth * 0.5, -clientHeight * 0.5 - 0.5, 0.0);
    glEnable(GL_TEXTURE_2D);
    glColor3f(1.0f, 1.0f, 1.0f);
    glLogicOp(GL_COPY);
    if (cacheSingle_) {
        glBindTexture(GL_TEXTURE_2D, cacheTextures[0]);
        drawTexturedQuad(static_cast<float>(clientWidth), static_cast<float>(clientHeight));
    } else {
        const float side = static_cast<float>(tileSize);
        for (int r = 0; r < tileRows; ++r) {
            for (int c = 0; c < tileColumns; ++c) {
                glPushMatrix();
                glTranslatef(static_cast<float>(c * tileSize), static_cast<float>(r * tileSize), 0.0f);
                glBindTexture(GL_TEXTURE_2D, cacheTextures[static_cast<size_t>(r * tileColumns + c)]);
                drawTexturedQuad(side, side);
                glPopMatrix();
            }
        }
    }
    glDisable(GL_TEXTURE_2D);
}
