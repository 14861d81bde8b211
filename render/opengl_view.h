#pragma once

#include "drawing_data.h"
#include "raster_image_def.h"
#include "view_context.h"
#include "view_host.h"
#include "view_transform.h"
#include "view_transforms.h"
#include "viewport_lists.h"

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class GlyphTable;
class mmObject;

// The OpenGL side of a drawing view: the texture cache of the rendered scene,
// the background, the scene pass with its grid, coordinate-system icon and
// paper sheet, and the view state those read. A plain object: the widget that
// shows it (its ViewHost) makes its GL context current before calling any
// operation marked "GL", and the view draws into the host's framebuffer.
// Before destroying the view the host calls beforeReleaseGL and releaseGL
// with the context current; the destructor touches no GL. UI thread only.
class COpenGLView {
public:
    static constexpr int MaxCacheTextures = 1002;

    COpenGLView();
    virtual ~COpenGLView();
    COpenGLView(const COpenGLView&) = delete;
    COpenGLView& operator=(const COpenGLView&) = delete;

    // ---- Fields of the OpenGL view, in declaration order --------------------

    double aspectRatio = 0.0; // client width / height, set on every resize
    // Texture names of the scene cache: index 0 in single-texture mode, the
    // row-major tile index otherwise; 0 where none is made.
    std::array<unsigned int, MaxCacheTextures> cacheTextures{};
    int tileSize = 0;
    int tileColumns = 0;
    int tileRows = 0;
    int tileCount = 0;
    int printPageWidth = 0;  // printer page in device pixels
    int printPageHeight = 0;
    float greyLevel = 1.0f;  // background of this view: 0 dark, 1 white
    unsigned int logicOp = 0x1503; // overlay logic operation; GL_COPY until the grey level sets it
    // The widget showing this view; null draws into framebuffer 0 and asks
    // for no repaints.
    ViewHost* host = nullptr;
    bool printing = false;
    bool printPreview = false;
    bool outputMode = false; // rendering for print, plot or export
    bool isLayout = false;   // the view shows a layout
    bool glReady = false;    // drawing allowed
    double paperZoom = 1.0;
    int printableHeight = 0; // printer's printable area, device pixels
    int printableWidth = 0;
    int paperFrameWidth = 0; // printable area in window pixels at paper zoom 1
    int paperFrameHeight = 0;
    int physicalWidth = 0;   // sheet in printer pixels
    int physicalHeight = 0;
    int printerDpi = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    bool sceneDirty = false;
    bool textureCaching = false;
    bool singleTexture = false;
    const GlyphTable* glyphTable = nullptr; // the process-wide table once built
    // Working sets of entity ids of the drawing view, emptied when a print
    // context is released.
    std::array<std::set<int32_t>, 4> workingIdSets;
    float orbitAngles[3] = {0.0f, 0.0f, 0.0f}; // degrees about x, y, z, not yet baked
    int viewPreset = 0;                          // 0 plan, 1..6 the VIEW presets
    double orbitViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double planMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projectionMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool gridAllowed = true;
    bool suspendDrawing = false; // a drawing file is being read: no entity drawn

    // ---- Drawing-view state that the scene pass reads or writes ------------
    // (The drawing view derives from this class and uses these directly.)

    DrawingData* drawing = nullptr;  // the drawing shown
    LayoutSpace* layout = nullptr;   // the layout shown; null in a model view
    ImageDefMap* imageDefs = nullptr; // the drawing's image definitions
    // IMAGEDEF handle -> image file name, as the drawing was read.
    const std::map<int32_t, std::wstring>* imageHandles = nullptr;
    bool paperSpaceActive = false;   // in a layout: paper space is active
    struct Offset {
        double x = 0.0;
        double y = 0.0;
    };
    Offset coordOffset;              // subtracted from model-space coordinates
    bool coordOffsetActive = false;
    ViewportLists modelViewports;    // a model view's own lists (see viewports())
    int currentViewportId = 0;
    int currentViewportIndex = 0;
    double currentViewportRect[4] = {0, 0, 0, 0}; // window pixels, y up
    double pixelsPerMm = 1.0;        // window pixels per paper mm at paper zoom 1
    float paperShiftX = 0.0f;
    float paperShiftY = 0.0f;
    int paperPanX = 0;
    int paperPanY = 0;
    double orbitCentre[3] = {0, 0, 0};
    float orbitMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    bool bakeOrbit = false;
    double modelMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double paperMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Model space and paper space as updateTransforms computed them and the
    // scene pass loads them into GL (matrix, projection and viewport), for
    // picking without a context; planTransform is model space without the
    // orbit, viewportTransforms the model space of each viewport index.
    ViewTransform modelTransform;
    ViewTransform paperTransform;
    ViewTransform planTransform;
    std::vector<ViewTransform> viewportTransforms;
    // One-shot requests that the next scene pass consumes.
    bool reloadRasters = false;
    bool regenDisplayLists = false;
    bool refitSplines = false;
    int hoverId = -1;        // entity under the cursor, -1 none
    int highlightCount = 0;  // entities shown selected

    // The per-viewport lists in force: the layout's in a layout view, else
    // modelViewports.
    ViewportListsRef viewports();
    // The space that is worked on: the layout's paper space while it is
    // active, else model space. Null without a drawing.
    EntitySpace* activeSpace();
    // The zoom of the current viewport, 1 when it has no entry.
    float currentZoom();
    // What entity operations get for model space or paper space: the
    // stored transform, rectangle, zoom, offsets, glyphs and grey level.
    ViewContext entityContext(bool paper);

    // ---- Virtual operations -------------------------------------------------

    // GL. Build the cache for the current client size (deleting an old one).
    virtual void createTiledCache();
    virtual void createSingleCache();
    // GL. Starts drawing on the host's current context: probes multisampling
    // once per process (GL_SAMPLES of the host framebuffer; without it the
    // line-weight display setting is switched off for the next start) and
    // clears to greyLevel. False when no context is current.
    virtual bool initGL();
    // GL. Deletes the cache textures and the resolve framebuffer.
    virtual void releaseGL();
    // GL. Perspective of 40 degrees, aspectRatio, near 0.1, far 20.
    virtual bool setFrustum();
    virtual bool setDefaultViewTransform();
    virtual void clearBackground();
    virtual void drawDefaultScene();
    virtual void renderScene();
    virtual void beforeReleaseGL();
    virtual void afterDraw();
    virtual void drawOverlay();
    virtual void drawCursor();
    virtual void drawUncachedOverlay();
    virtual void onPrintContextReleased();
    virtual void initWorkspace();
    virtual void setBackgroundLevel(float level);

    // Services of the drawing view that the scene pass asks for. The running
    // command's temporary entity, null when none.
    virtual const mmObject* temporaryEntity() const { return nullptr; }
    // Whether this view is the active view of the main frame's active child
    // frame (raster images load only then).
    virtual bool isActiveViewOfFrame() const { return false; }

    // ---- Operations ---------------------------------------------------------

    // GL. The paint entry: draws the scene when dirty (into the cache when
    // caching), the cache and the overlays.
    void OnDraw();
    // GL. Resize to a client area of width x height pixels.
    void OnSize(int width, int height);
    // Points glyphTable at the process-wide glyph table.
    void buildGlyphTable();
    // GL. Decides textureCaching and singleTexture from the context: no cache
    // on an OpenGL 1.1 context; one texture when non-power-of-two textures
    // are offered and the maximum texture size is above 4095; else tiles.
    void chooseCacheMode();
    // Binds the host's framebuffer (never framebuffer 0 unless the host says so).
    void bindHostFramebuffer();
    unsigned int hostFramebuffer() const { return host ? host->defaultFramebufferObject() : 0u; }

    // The target the scene is drawn into: the client area, or while a page
    // picture is made the picture (outputTarget).
    RenderTarget renderTarget() const { return outputTarget ? *outputTarget : windowTarget(clientWidth, clientHeight); }
    const RenderTarget* outputTarget = nullptr;
    // Folds a pending orbit into orbitMatrix, computes every transform from
    // the view's numbers (computeViewTransforms) and stores them with the
    // matching matrices; in a layout also each viewport's window rectangle.
    // No GL: the scene pass loads what this stores.
    void updateTransforms();
    // Recomputes modelMatrix (and modelTransform) from viewport 0 alone.
    void updateModelMatrix();
    // The window rectangle (window pixels, y up) of the layout viewport with
    // the id, and its model window seen through the transform given; false
    // when no such viewport exists.
    bool computeViewportRect(int viewportId, double rect[4], const ViewTransform& through);
    // The visible rectangle of model space (drawing coordinates less the
    // offsets) through the plan transform.
    int getVisibleWorldRect(double rect[4]);
    // Window pixel (y from the top) to drawing point through paperMatrix or
    // modelMatrix and the stored projection and viewport.
    int pixelToWorld(int px, int py, double& x, double& y, bool paper);
    // With the pass's transform loaded, which takes drawing coordinates less
    // the anchor (anchorX, anchorY).
    void drawGrid(double anchorX, double anchorY);
    void drawUcsIcon(int viewportIndex, double anchorX, double anchorY);
    void drawPaperMask();

protected:
    // Whether the cache is built and in use for this paint.
    bool cacheInUse() const { return textureCaching && tileCount > 0; }

private:
    void deleteCache();
    bool makeCacheTarget();
    void copySceneToCache();
    void drawCache();

    unsigned int cacheFbo_ = 0;     // draws into the cache texture being filled
    bool cacheSingle_ = false;      // the cache was built as one texture
};
