#pragma once

#include "drawing_data.h"
#include "offscreen_context.h"
#include "offscreen_framebuffer.h"
#include "view_context.h"

#include <QImage>

#include <memory>
#include <string>

class GlyphTable;

// The options of an image, from a text such as
// "w=70;h=70;prop=0;blackbg=0;margini=0.1;". Keys start the text or follow
// a ";"; each value runs to the next ";". A text that is empty or of 50
// characters or more leaves every default.
struct ImageOptions {
    int width = 0;
    int height = 0;
    bool keepProportions = false;
    double margin = 0.0;
    bool marginIsFraction = false; // margin is a fraction of the larger side

    static ImageOptions parse(const std::string& text);
};

// The off-screen renderer: draws entities, fitted with a margin, black on
// white into a framebuffer of its own on a context of its own, and gives
// the picture as an image. Made by its owner for one job: initFBO once,
// any number of images, then destruction, all within one handler on the UI
// thread. Each image makes the renderer's context current first, as a
// repaint between two images (the progress bar's) may have made a window's
// context current; destruction makes the previous context current again.
class ExpToImg {
public:
    ExpToImg();
    ~ExpToImg();
    ExpToImg(const ExpToImg&) = delete;
    ExpToImg& operator=(const ExpToImg&) = delete;

    // Set by the owner before initFBO: 4-sample buffers.
    bool multisample = false;

    // Gets a context from the installed provider and makes the framebuffer
    // of width x height. False when either can't be made ("FrameBuffer
    // error!" in a message box for an incomplete framebuffer).
    bool initFBO(int width, int height);

    // One entity, at the size of the options' "w=" and "h=" (cut to the
    // framebuffer). The entity stays in the private drawing until the next
    // image. On success options becomes empty; on failure it holds
    // "Error generating image from Object!" and the image is null.
    QImage imageFromObject(const EntityPtr& entity, std::string& options);
    // Copies of the entities of the list, at the framebuffer's size; the
    // list is emptied. Failure text: "Error generating image from Block!".
    QImage imageFromBlock(EntityList& entities, std::string& options);

    // ---- State of the image being made (read by tests) -----------------

    int imageWidth = 0;
    int imageHeight = 0;
    double modelViewMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double imageScale = 1.0; // pixels per drawing unit
    float shiftX = 0.0f;     // subtracted first: keeps the zoom centre fixed
    float shiftY = 0.0f;
    double panX = 0.0;       // pixels, added in x and subtracted in y
    double panY = 0.0;
    int fboWidth = 0;
    int fboHeight = 0;

private:
    void reset();
    QImage fitAndRender(int width, int height, const ImageOptions& options);
    QImage renderToBitmap(int width, int height, double x0, double y0, double x1, double y1);
    void zoomToPixelRect(int x0, int y0, int x1, int y1);
    void drawEntities();
    // The union of the visible entities' extents; the +-0.1 box when there
    // is nothing to measure.
    DrawingRect getExtents() const;
    unsigned int drawFramebuffer() const;

    bool setupOnly_ = false;
    bool initialised_ = false;
    DrawingData drawing_;
    const GlyphTable* glyphTable_ = nullptr;
    std::unique_ptr<OffscreenContext> context_;
    OffscreenFramebuffer framebuffer_; // single-sample mode
    unsigned int msFramebuffer_ = 0;   // multisample mode
    unsigned int msColourBuffer_ = 0;
    unsigned int msDepthStencilBuffer_ = 0;
};
