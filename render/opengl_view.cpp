/*
 * Runs the paint cycle of a view: OnSize sets the projection and rebuilds the cache, and OnDraw
 * redraws the scene if it is dirty, copies it into the cache and puts the overlays on top.
 * sceneDirty links the two, so a paint with nothing changed can reuse the cached picture.
 * chooseCacheMode sets the flags that OnSize reads to pick one texture or tiles, so it has to run
 * before the resize that should build the cache. The empty virtual methods are hooks that a
 * derived view fills in.
 */
#include "opengl_view.h"

#include "frame_services.h"
#include "gl_extension.h"
#include "glyph_table.h"
#include "linetype_table.h"
#include "raster_image_def.h"
#include "render_state.h"
#include "settings_store.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstring>

COpenGLView::COpenGLView()
{
    // A model view always has its one viewport, id 0.
    modelViewports.viewportIds.push_back(0);
    // Each list gets one entry because they are read with the same viewport index; currentZoom
    // then finds 1 at index 0.
    modelViewports.viewportShiftX.push_back(0.0);
    modelViewports.viewportShiftY.push_back(0.0);
    modelViewports.viewportPanX.push_back(0.0);
    modelViewports.viewportPanY.push_back(0.0);
    modelViewports.viewportZoom.push_back(1.0f);
    modelViewports.viewportScale.push_back(1.0);
}

COpenGLView::~COpenGLView() = default;

ViewportListsRef COpenGLView::viewports()
{
    // A layout view whose layout is still null falls through to the model lists.
    if (isLayout && layout)
        return {layout->viewportIds,  layout->viewportShiftX, layout->viewportShiftY, layout->viewportPanX,
                layout->viewportPanY, layout->viewportZoom,   layout->viewportScale};
    ViewportLists& m = modelViewports;
    return {m.viewportIds, m.viewportShiftX, m.viewportShiftY, m.viewportPanX, m.viewportPanY, m.viewportZoom,
            m.viewportScale};
}

EntitySpace* COpenGLView::activeSpace()
{
    if (isLayout && paperSpaceActive && layout)
        return layout;
    return drawing ? &drawing->model : nullptr;
}

float COpenGLView::currentZoom()
{
    ViewportListsRef vp = viewports();
    // The index is checked before use, since it may point past the lists of the space now shown.
    return vp.has(currentViewportIndex) ? vp.viewportZoom[static_cast<size_t>(currentViewportIndex)] : 1.0f;
}

ViewContext COpenGLView::entityContext(bool paper)
{
    ViewContext ctx;
    ctx.transform = paper ? paperTransform : modelTransform;
    ctx.zoom = paper ? static_cast<float>(paperZoom) : currentZoom();
    // Only model space is drawn less coordOffset; for paper the offsets keep the context's
    // defaults.
    if (!paper) {
        ctx.offX = coordOffset.x;
        ctx.offY = coordOffset.y;
    }
    ctx.glyphs = glyphTable;
    ctx.greyLevel = greyLevel;
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    // Pixel y runs down, so (0, clientHeight) is the bottom left corner and (clientWidth, 0) the
    // top right. min and max order the result even when the transform flips an axis. If either
    // conversion fails, viewRect keeps its default.
    if (pixelToWorld(0, clientHeight, x0, y0, paper) && pixelToWorld(clientWidth, 0, x1, y1, paper))
        ctx.viewRect = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
    return ctx;
}

void COpenGLView::buildGlyphTable()
{
    glyphTable = &::glyphTable();
}

void COpenGLView::chooseCacheMode()
{
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (version && std::strncmp(version, "1.1", 3) == 0) {
        textureCaching = false;
        return;
    }
    textureCaching = true;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A maximum of 4096 is enough for one texture, 2048 is not.
    singleTexture = isGLExtensionSupported("GL_ARB_texture_non_power_of_two") && maxSize > 4095;
}

void COpenGLView::bindHostFramebuffer()
{
    glBindFramebuffer(GL_FRAMEBUFFER, hostFramebuffer());
}

bool COpenGLView::initGL()
{
    if (!glContextCurrent())
        return false;
    bindHostFramebuffer();
    RenderState& state = renderState();
    // The sample count belongs to the bound framebuffer, so the host's must be bound before this.
    // The result is kept in the shared render state, and later views skip the query.
    if (!state.multisampleProbed) {
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        state.multisampleSamples = samples;
        state.multisampleSupported = samples > 1;
        state.multisampleProbed = true;
    }
    // Thin lines look broken without multisampling, so line weights start
    // off next time.
    if (!state.multisampleSupported)
        settings::writeInt("dispLineWeight", 0);
    glClearColor(greyLevel, greyLevel, greyLevel, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

void COpenGLView::releaseGL()
{
    // Deleting textures needs a current context, so without one nothing is called.
    if (glContextCurrent())
        deleteCache();
}

bool COpenGLView::setFrustum()
{
    // Clears older errors so that the check below sees just those of the projection calls.
    while (glGetError() != GL_NO_ERROR) {
    }
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(40.0, aspectRatio, 0.1, 20.0);
    glMatrixMode(GL_MODELVIEW);
    if (glGetError() != GL_NO_ERROR) {
        frameServices().messageBox(L"Error while trying to set viewing frustum.");
        return false;
    }
    return true;
}

bool COpenGLView::setDefaultViewTransform()
{
    glTranslatef(0.0f, 0.0f, -5.0f);
    glRotatef(20.0f, 1.0f, 0.0f, 0.0f);
    return true;
}

void COpenGLView::clearBackground()
{
    // Layouts and output show white paper.
    if (isLayout || outputMode) {
        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    if (greyLevel < 0.5f)
        glClearColor(darkBackground[0] / 255.0f, darkBackground[1] / 255.0f, darkBackground[2] / 255.0f, 0.0f);
    else
        glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void COpenGLView::drawDefaultScene()
{
    glBegin(GL_QUADS);
    bool dark = true;
    for (int j = -5; j <= 5; ++j) {
        // Each row has 11 squares, an odd number, so the flag ends flipped: the first row starts
        // dark, the next light, which gives a checkerboard without a reset per row.
        for (int k = -5; k <= 5; ++k) {
            const float c = dark ? 0.05f : 0.9f;
            dark = !dark;
            glColor3f(c, c, c);
            const float x = 0.5f * static_cast<float>(k);
            const float z = 0.5f * static_cast<float>(j);
            glVertex3f(x, 0.0f, z);
            glVertex3f(x + 0.5f, 0.0f, z);
            glVertex3f(x + 0.5f, 0.0f, z + 0.5f);
            glVertex3f(x, 0.0f, z + 0.5f);
        }
    }
    glEnd();
}

void COpenGLView::beforeReleaseGL() {}
void COpenGLView::afterDraw() {}
void COpenGLView::drawOverlay() {}
void COpenGLView::drawCursor() {}
void COpenGLView::drawUncachedOverlay() {}
void COpenGLView::onPrintContextReleased() {}
void COpenGLView::initWorkspace() {}

void COpenGLView::setBackgroundLevel(float level)
{
    greyLevel = level;
}

void COpenGLView::OnSize(int width, int height)
{
    // A zero height would divide by zero below, and during a print preview the stored client size
    // must stay as it is.
    if (width < 1 || height < 1 || printPreview)
        return;
    clientWidth = width;
    clientHeight = height;
    aspectRatio = static_cast<double>(width) / static_cast<double>(height);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit is one pixel with the origin in the middle: a width of 800 spans -400 to 400.
    glOrtho(-width / 2.0, width / 2.0, -height / 2.0, height / 2.0, -100000.0, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.0, 0.5, 0.0);
    // The cache is built for the client size, so it follows the new size set above. Its textures
    // hold no scene yet, hence the dirty flag that makes the next paint fill them.
    if (textureCaching) {
        if (singleTexture)
            createSingleCache();
        else
            createTiledCache();
    }
    sceneDirty = true;
    if (host)
        host->requestRepaint();
}

void COpenGLView::OnDraw()
{
    if (!glReady || !renderState().viewsActivated)
        return;
    // Set again on every paint from this view's own drawing, before the scene that uses them;
    // without a drawing the scale is 1.
    setLineTypeDrawingUnits(drawing && drawing->fileVariables.measurement == 1);
    setLineTypeScale(drawing ? drawing->fileVariables.ltScale : 1.0);
    bindHostFramebuffer();
    // Read once, so that the copy, the cache drawing and the overlay choice below agree within one
    // paint.
    const bool cached = cacheInUse();
    glMatrixMode(GL_MODELVIEW);
    // A redraw from the cache needs no clear: the cache covers the window,
    // and nothing that draws over it reads depth or blends.
    if (sceneDirty) {
        clearBackground();
        glPushMatrix();
        drawDefaultScene();
        glPopMatrix();
        glPushMatrix();
        renderScene();
        // The copy comes before any overlay is drawn, so the cache holds the bare scene and a
        // later paint can put new overlays on it.
        if (cached)
            copySceneToCache();
        glPopMatrix();
    }
    glPushMatrix();
    // The inner push shields the overlays from matrix changes made by drawCache; the outer one is
    // popped after them.
    glPushMatrix();
    if (cached)
        drawCache();
    glPopMatrix();
    if (cached) {
        drawOverlay();
    } else {
        glPushMatrix();
        // Without a cache, the cursor is drawn only in a paint that did not redraw the scene. The
        // flag must therefore be cleared after this test, not right after the scene.
        if (!sceneDirty)
            drawCursor();
        glPopMatrix();
        drawUncachedOverlay();
    }
    sceneDirty = false;
    glPopMatrix();
    if (cached)
        glFinish();
    glFlush();
    afterDraw();
}
