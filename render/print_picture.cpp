#include "print_picture.h"

#include "frame_services.h"
#include "layout_paper.h"
#include "opengl_view.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>

PageRect fitPictureOnPage(int pictureWidth, int pictureHeight, int pageWidth, int pageHeight)
{
    PageRect r;
    if (pictureWidth < 1 || pictureHeight < 1 || pageWidth < 1 || pageHeight < 1)
        return r;
    // Whichever side limits the scale decides; the other follows the
    // picture's proportions, so the picture never leaves the page.
    const double scale = std::min(static_cast<double>(pageWidth) / pictureWidth,
                                  static_cast<double>(pageHeight) / pictureHeight);
    r.width = std::min(pageWidth, static_cast<int>(pictureWidth * scale));
    r.height = std::min(pageHeight, static_cast<int>(pictureHeight * scale));
    r.left = (pageWidth - r.width) / 2;
    r.top = (pageHeight - r.height) / 2;
    return r;
}

bool pagePictureSize(const COpenGLView& view, int pageWidth, int pageHeight, bool preview, int& width,
                     int& height)
{
    if (view.paperFrameWidth < 1 || view.paperFrameHeight < 1)
        return false;
    if (preview) {
        width = view.paperFrameWidth;
        height = view.paperFrameHeight;
        return true;
    }
    const float a = static_cast<float>(view.paperFrameHeight) / static_cast<float>(view.paperFrameWidth);
    width = pageWidth;
    height = pageHeight;
    if (static_cast<float>(height) > static_cast<float>(width) * a)
        height = static_cast<int>(static_cast<float>(width) * a);
    else
        width = static_cast<int>(static_cast<float>(height) / a);
    return width > 0 && height > 0;
}

bool PrintBitmap::beginDIB(COpenGLView& view, int pageWidth, int pageHeight, bool preview)
{
    error_.clear();
    view.printPageWidth = pageWidth;
    view.printPageHeight = pageHeight;
    int w = 0;
    int h = 0;
    const bool sized = pagePictureSize(view, pageWidth, pageHeight, preview, w, h);
    if (!sized || !framebuffer_.create(w, h, true)) {
        error_ = L"Error: can't make the page picture of " + std::to_wstring(std::max(w, 0)) + L" x " +
                 std::to_wstring(std::max(h, 0)) + L" pixels; nothing is printed!";
        view.bindHostFramebuffer();
        return false;
    }
    glGetIntegerv(GL_VIEWPORT, savedViewport_);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    // The scene pass loads the target's viewport and projection itself.
    target_.width = w;
    target_.height = h;
    target_.halfWidth = view.paperFrameWidth / 2.0;
    target_.halfHeight = view.paperFrameHeight / 2.0;
    target_.zNear = 0.0;
    target_.zFar = 1.0;
    // The frame is the printable area: its millimetres span the picture.
    target_.dotsPerMm = view.pixelsPerMm * h / view.paperFrameHeight / paperUnitMm(view);
    view.outputTarget = &target_;

    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-view.paperFrameWidth / 2.0, view.paperFrameWidth / 2.0, -view.paperFrameHeight / 2.0,
            view.paperFrameHeight / 2.0, 0.0, 1.0);
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0.0, 0.5, 0.0);
    return true;
}

QImage PrintBitmap::endDIB(COpenGLView& view, PageRect& target)
{
    QImage picture = framebuffer_.read();
    target = fitPictureOnPage(framebuffer_.width(), framebuffer_.height(), view.printPageWidth,
                              view.printPageHeight);
    if (picture.isNull())
        error_ = L"Error: not enough memory for the page picture; nothing is printed!";
    framebuffer_.release();
    view.outputTarget = nullptr;
    view.bindHostFramebuffer();
    glViewport(savedViewport_[0], savedViewport_[1], savedViewport_[2], savedViewport_[3]);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    view.onPrintContextReleased();
    return picture;
}

namespace {

void renderOnce(COpenGLView& view)
{
    view.clearBackground();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    view.renderScene();
    glPopMatrix();
}

} // namespace

bool renderToPrinter(COpenGLView& view, int pageWidth, int pageHeight, bool preview, PrintedPage& page,
                     std::wstring& error)
{
    PrintBitmap bitmap;
    page = PrintedPage{};
    if (!bitmap.beginDIB(view, pageWidth, pageHeight, preview)) {
        error = bitmap.error();
        return false;
    }
    // Paper shows no screen line weights; the window gets them back before
    // it is drawn again below.
    DisplaySettings& display = displaySettings();
    const bool lineWeights = display.lineWeightDisplay;
    display.lineWeightDisplay = false;
    view.outputMode = true;
    renderOnce(view);
    view.outputMode = false;
    display.lineWeightDisplay = lineWeights;
    page.picture = bitmap.endDIB(view, page.target);
    // The window's matrices and stored transforms come from this pass.
    renderOnce(view);
    error = bitmap.error();
    return !page.picture.isNull();
}
