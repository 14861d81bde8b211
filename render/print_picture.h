#pragma once

#include "offscreen_framebuffer.h"
#include "view_transforms.h"

#include <QImage>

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
// paper frame, rendered on the view's own context into a framebuffer of
// the picture's size. Between beginDIB and endDIB the framebuffer is bound
// with the print projection; endDIB reads it back and gives the window its
// framebuffer, viewport and matrices again.
class PrintBitmap {
public:
    // GL. Sets the view's printPageWidth and printPageHeight, makes the
    // framebuffer and sets the projection. False, with error set, when the
    // picture can't be made (empty frame, size above the GL limits, no
    // memory, incomplete framebuffer); then nothing is bound.
    bool beginDIB(COpenGLView& view, int pageWidth, int pageHeight, bool preview);
    // GL. The picture, top row first (null when it can't be read back, with
    // error set), and where it goes on the page; frees the framebuffer and
    // calls the view's onPrintContextReleased.
    QImage endDIB(COpenGLView& view, PageRect& target);

    const std::wstring& error() const { return error_; }

private:
    OffscreenFramebuffer framebuffer_;
    RenderTarget target_;
    int savedViewport_[4] = {0, 0, 0, 0};
    std::wstring error_;
};

// One printed page: the picture and its rectangle on the page.
struct PrintedPage {
    QImage picture;
    PageRect target;
};

// GL, with the view's context current. Renders the view's scene in output
// mode, without line weights, into a page picture for a page of pageWidth x pageHeight device
// pixels, then renders the window's scene again. False with an "Error: "
// text when no picture could be made; nothing is to be printed then.
bool renderToPrinter(COpenGLView& view, int pageWidth, int pageHeight, bool preview, PrintedPage& page,
                     std::wstring& error);
