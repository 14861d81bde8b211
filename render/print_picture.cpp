/*
 * Renders a printed page into one off-screen picture, band by band, and computes where it lies on
 * the page. renderToPrinter drives a PagePicture: begin sizes and allocates the picture,
 * renderBand draws the bands from the top down and copies their rows in, and finish hands the
 * picture over and frees the framebuffer. The band's rows and the view's outputTarget tell the
 * scene pass what it draws; both are reset after each band, since the progress call may let the
 * windows repaint. The entitiesOnPaper flag alone lives on from one band to the next.
 */
#include "print_picture.h"

#include "frame_services.h"
#include "layout_paper.h"
#include "opengl_view.h"
#include "picture_band.h"
#include "view_host.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

// A 400 x 300 picture on a 1000 x 600 page scales by min(2.5, 2) = 2 to 800 x 600, at left 100 and
// top 0.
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
    // For a 200 x 100 frame a is 0.5: a 1000 x 800 page is cut to 1000 x 500, a 1000 x 400 page to
    // 800 x 400.
    const float a = static_cast<float>(view.paperFrameHeight) / static_cast<float>(view.paperFrameWidth);
    width = pageWidth;
    height = pageHeight;
    if (static_cast<float>(height) > static_cast<float>(width) * a)
        height = static_cast<int>(static_cast<float>(width) * a);
    else
        width = static_cast<int>(static_cast<float>(height) / a);
    return width > 0 && height > 0;
}

bool PagePicture::begin(COpenGLView& view, int pageWidth, int pageHeight, bool preview)
{
    error_.clear();
    view.printPageWidth = pageWidth;
    view.printPageHeight = pageHeight;
    int w = 0;
    int h = 0;
    const bool sized = pagePictureSize(view, pageWidth, pageHeight, preview, w, h);
    // A sheet too large for one picture at the printer's resolution (A0 at
    // 600 dpi) is drawn at the finest the GL allows and fills the page all
    // the same.
    if (sized && !OffscreenFramebuffer::sizeSupported(w, h)) {
        // Both sides shrink by one factor to keep the proportions: 20000 x 10000 with a limit of
        // 16000 becomes 16000 x 8000.
        const double scale = static_cast<double>(OffscreenFramebuffer::largestSide()) / std::max(w, h);
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
    }
    // Every band's viewport is the whole picture.
    if (!sized || !OffscreenFramebuffer::sizeSupported(w, h)) {
        error_ = L"Error: can't make the page picture of " + std::to_wstring(std::max(w, 0)) + L" x " +
                 std::to_wstring(std::max(h, 0)) + L" pixels; nothing is printed!";
        return false;
    }
    picture_ = QImage(w, h, QImage::Format_RGB32);
    if (picture_.isNull()) {
        error_ = L"Error: not enough memory for the page picture; nothing is printed!";
        return false;
    }
    // The scene pass loads the target's viewport and projection itself.
    target_.width = w;
    target_.height = h;
    target_.halfWidth = view.paperFrameWidth / 2.0;
    target_.halfHeight = view.paperFrameHeight / 2.0;
    target_.zNear = 0.0;
    target_.zFar = 1.0;
    // The frame is the printable area: its millimetres span the picture.
    target_.dotsPerMm = view.pixelsPerMm * h / view.paperFrameHeight / paperUnitMm(view);
    // The first band builds the entities for paper.
    pictureBand().entitiesOnPaper = false;
    return true;
}

int PagePicture::bandCount() const
{
    // Rounds up, so a shorter last band takes the rest: 300 rows in bands of 128 give 427 / 128 =
    // 3 bands, of 128, 128 and 44 rows.
    return (picture_.height() + bandRows_ - 1) / bandRows_;
}

bool PagePicture::renderBand(COpenGLView& view, int index)
{
    const int width = picture_.width();
    const int top = index * bandRows_;
    const int rows = std::min(bandRows_, picture_.height() - top);
    // Bands of equal height share one framebuffer; a shorter last band has a new one made. The
    // width is the picture's for all of them.
    if (framebuffer_.height() == rows)
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.framebuffer());
    else if (!framebuffer_.create(width, rows, true)) {
        error_ = L"Error: can't make the page picture of " + std::to_wstring(width) + L" x " +
                 std::to_wstring(picture_.height()) + L" pixels; nothing is printed!";
        view.bindHostFramebuffer();
        return false;
    }
    GLint windowViewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, windowViewport);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_DEPTH_TEST);
    glClearColor(1.0f, 1.0f, 1.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    PictureBand& band = pictureBand();
    // GL counts rows from the bottom: of 300 rows, the top band of 128 has 300 - 0 - 128 = 172
    // below it.
    band.rowsBelow = picture_.height() - top - rows;
    band.rows = rows;
    view.outputTarget = &target_;
    // Paper shows no screen line weights.
    DisplaySettings& display = displaySettings();
    const bool lineWeights = display.lineWeightDisplay;
    display.lineWeightDisplay = false;
    // Together with a positive dotsPerMm in outputTarget this makes the scene pass use physical
    // line widths.
    view.outputMode = true;
    glPushMatrix();
    view.renderScene();
    glPopMatrix();
    view.outputMode = false;
    display.lineWeightDisplay = lineWeights;
    // Left set, these would shift the window's next pass down and have it cull lines to the band.
    band.rowsBelow = 0;
    band.rows = 0;

    const QImage drawn = framebuffer_.read();
    if (drawn.isNull())
        error_ = L"Error: not enough memory for the page picture; nothing is printed!";
    else
        for (int row = 0; row < rows; ++row)
            std::memcpy(picture_.scanLine(top + row), drawn.constScanLine(row), static_cast<std::size_t>(width) * 4);

    // The window may repaint, pick and snap before the next band.
    view.outputTarget = nullptr;
    view.bindHostFramebuffer();
    glViewport(windowViewport[0], windowViewport[1], windowViewport[2], windowViewport[3]);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    // Must follow the clearing of outputTarget, as the scene pass last computed the transforms for
    // the page picture.
    view.updateTransforms();
    return !drawn.isNull();
}

QImage PagePicture::finish(COpenGLView& view, PageRect& target)
{
    // Needs the size of picture_, so it comes before the move below takes the picture out of the
    // member.
    target = fitPictureOnPage(picture_.width(), picture_.height(), view.printPageWidth, view.printPageHeight);
    framebuffer_.release();
    pictureBand().entitiesOnPaper = false;
    view.bindHostFramebuffer();
    view.onPrintContextReleased();
    return std::move(picture_);
}

bool renderToPrinter(COpenGLView& view, int pageWidth, int pageHeight, bool preview, PrintedPage& page,
                     std::wstring& error, const PictureProgress& progress)
{
    PagePicture picture;
    page = PrintedPage{};
    if (!picture.begin(view, pageWidth, pageHeight, preview)) {
        error = picture.error();
        return false;
    }
    const int bands = picture.bandCount();
    bool drawn = true;
    for (int band = 0; band < bands && drawn; ++band) {
        drawn = picture.renderBand(view, band);
        if (drawn && progress) {
            // Asked after the last band too, so a stop there still drops the page.
            drawn = progress(band + 1, bands);
            if (view.host)
                view.host->makeContextCurrent();
        }
    }
    PageRect target;
    // Runs after a stop or a failed band as well, to free the framebuffer and release the print
    // context.
    QImage finished = picture.finish(view, target);
    if (drawn) {
        page.picture = std::move(finished);
        page.target = target;
    }
    // Stays empty when the progress stopped the page, which tells a stop from a failure.
    error = picture.error();
    return !page.picture.isNull();
}
