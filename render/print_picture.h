#pragma once

#include "offscreen_framebuffer.h"
#include "view_transforms.h"

#include <QImage>

#include <functional>
#include <string>

class COpenGLView;

// A rectangle on the printer page, device pixels, y down from the top.
struct PageRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The largest rectangle of the picture's proportions inside the page,
// centred (integer halves). Empty when either size is not positive.
PageRect fitPictureOnPage(int pictureWidth, int pictureHeight, int pageWidth, int pageHeight);

// The page picture's size: the paper frame's size in print preview, else
// the page cut to the frame's proportions (a = frame height / width in
// single precision, truncated). False when the frame is empty.
bool pagePictureSize(const COpenGLView& view, int pageWidth, int pageHeight, bool preview, int& width,
                     int& height);

// The off-screen picture of one printed page: the world region of the
// paper frame, rendered on the view's own context in bands of rows, one
// scene pass each. A band's framebuffer is the band's size; its viewport is
// the whole picture's moved down to the band, so the bands join as one
// picture would: lines run on across band edges and dashes keep their phase.
class PagePicture {
public:
    // The picture rows of a band: its pass stays short on a large drawing.
    static constexpr int BandRows = 128;

    explicit PagePicture(int bandRows = BandRows) : bandRows_(bandRows) {}

    // Sets the view's printPageWidth and printPageHeight and makes the
    // picture. False, with error set, when it can't be made (empty frame,
    // size above the GL limits, no memory).
    bool begin(COpenGLView& view, int pageWidth, int pageHeight, bool preview);
    int bandCount() const;
    // GL. Renders band index (0 is the top one) in output mode into the
    // picture, then gives the window back its framebuffer, viewport,
    // matrices and transforms, so it may repaint before the next band.
    // False, with error set, when the band's framebuffer can't be made.
    bool renderBand(COpenGLView& view, int index);
    // GL. The picture, top row first, and where it goes on the page; frees
    // the framebuffer and calls the view's onPrintContextReleased.
    QImage finish(COpenGLView& view, PageRect& target);

    const std::wstring& error() const { return error_; }

private:
    OffscreenFramebuffer framebuffer_;
    RenderTarget target_;
    QImage picture_;
    int bandRows_;
    std::wstring error_;
};

// One printed page: the picture and its rectangle on the page.
struct PrintedPage {
    QImage picture;
    PageRect target;
};

// How far a page picture has come, in bands; false stops it. The windows
// may repaint meanwhile: the view's host makes its context current again.
using PictureProgress = std::function<bool(int done, int total)>;

// GL, with the view's context current. Renders the view's scene in output
// mode, without line weights, into a page picture for a page of pageWidth x
// pageHeight device pixels, band by band with a progress step after each.
// The window's framebuffer is not drawn into; its matrices and transforms
// are its own again after each band. False with an "Error: " text when no
// picture could be made, or with none when the progress stopped it;
// nothing is to be printed then.
bool renderToPrinter(COpenGLView& view, int pageWidth, int pageHeight, bool preview, PrintedPage& page,
                     std::wstring& error, const PictureProgress& progress = {});
