/*
 * Draws a view at n times the window's resolution by zooming it to one tile after another, reading
 * each back from the window's framebuffer and painting it into one picture, which is then encoded
 * and written to a file. Drawing stays on the calling thread with the GL context; the encoding
 * alone runs on a worker. The viewport's shift, pan and zoom are borrowed for each tile and put
 * back before the progress call, because the windows may repaint there.
 */
#include "plot_tiles.h"

#include "command_output.h"
#include "frame_services.h"
#include "framebuffer_readback.h"
#include "image_writer.h"
#include "opengl_view.h"
#include "output_job.h"

#include <GL/gl.h>

#include <QByteArray>
#include <QPainter>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Needs the view's context current and draws into the window's own framebuffer, where plotTiles
// reads the tile back.
void renderOnce(COpenGLView& view)
{
    view.bindHostFramebuffer();
    view.clearBackground();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    view.renderScene();
    glPopMatrix();
    glFlush();
    glFinish();
}

// Encodes the picture on a worker thread while the job keeps the windows
// painted and takes a Cancel; the encoder cannot be stopped, so a cancelled
// picture is encoded to its end and dropped.
bool encodeWhileWindowsPaint(const QImage& picture, const std::wstring& mimeType, OutputJob& job, int step,
                             int steps, QByteArray& bytes, bool& cancelled)
{
    // Set after encoded, and the join comes before encoded is read, so the plain bool and the
    // bytes need no lock.
    std::atomic<bool> finished{false};
    bool encoded = false;
    std::thread worker([&] {
        encoded = encodeImage(picture, mimeType, bytes);
        finished = true;
    });
    do {
        if (!job.advance(step, steps))
            cancelled = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (!finished);
    worker.join();
    if (!job.advance(steps, steps))
        cancelled = true;
    return encoded;
}

} // namespace

QImage plotTiles(COpenGLView& view, PlotControl& control, int width, int height, int n,
                 const PlotProgress& progress)
{
    if (n < 1)
        return {};
    // With n = 4 a 1003 x 702 window is cut to 1000 x 700: each tile covers 250 x 175 pixels and
    // the picture is 4000 x 2800.
    width -= width % n;
    height -= height % n;
    if (width < n || height < n)
        return {};
    const int tileW = width / n;
    const int tileH = height / n;
    QImage picture(width * n, height * n, QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    picture.fill(Qt::white);

    const int index = view.currentViewportIndex;
    ViewportListsRef lists = view.viewports();
    if (!lists.has(index))
        return {};
    const auto i = static_cast<std::size_t>(index);
    const double shiftX = lists.viewportShiftX[i];
    const double shiftY = lists.viewportShiftY[i];
    const double panX = lists.viewportPanX[i];
    const double panY = lists.viewportPanY[i];
    const float zoom = lists.viewportZoom[i];

    // A window that paints from its scene cache never shows its framebuffer,
    // so a tile drawn there needs no pass of the window's own view after it
    // before the windows may repaint: one at the end puts it back.
    const bool cached = view.textureCaching && view.tileCount > 0;
    QPainter painter(&picture);
    bool complete = true;
    for (int k = 0; k < n * n && complete; ++k) {
        // Tiles run row by row from the top left: with n = 4, k = 6 gives c = 2 and r = 1, painted
        // at (2000, 700) for a 1000 x 700 window.
        const int c = k % n;
        const int r = k / n;
        control.zoomToPixelRect(c * tileW, r * tileH, (c + 1) * tileW, (r + 1) * tileH, 0);
        renderOnce(view);
        const QImage tile = readFramebufferImage(view.hostFramebuffer(), width, height);
        complete = !tile.isNull();
        if (complete)
            painter.drawImage(c * width, r * height, tile);

        // Put back even when the tile could not be read, so a failed plot leaves the viewport as
        // it was.
        ViewportListsRef back = view.viewports();
        back.viewportShiftX[i] = shiftX;
        back.viewportShiftY[i] = shiftY;
        back.viewportPanX[i] = panX;
        back.viewportPanY[i] = panY;
        back.viewportZoom[i] = zoom;
        if (cached)
            view.updateTransforms();
        else
            renderOnce(view);
        // A stop after the last tile still drops the whole picture.
        if (complete && progress && !progress(k + 1, n * n))
            complete = false;
    }
    if (cached)
        renderOnce(view);
    painter.end();
    view.bindHostFramebuffer();
    return complete ? picture : QImage();
}

bool plotViewToFile(COpenGLView& view, PlotControl& control, int width, int height, const std::wstring& path,
                    const std::wstring& mimeType)
{
    // Tested before the job starts, so a type without an encoder costs no drawing.
    if (getEncoderClsid(mimeType) < 0) {
        frameServices().messageBox(imageFileError(path));
        return false;
    }
    const std::unique_ptr<OutputJob> job = startOutputJob(L"Plotting");
    // The tiles, then the picture's encoding.
    const int tiles = PlotTilesPerSide * PlotTilesPerSide;
    const int steps = tiles + 1;
    bool cancelled = false;
    // The lambda ignores the tile total it is given: the job counts 17 steps, so 16 finished tiles
    // still leave the encoding to come.
    const QImage picture = plotTiles(view, control, width, height, PlotTilesPerSide, [&](int done, int) {
        cancelled = !job->advance(done, steps);
        control.makeContextCurrent();
        return !cancelled;
    });
    control.requestRegen();
    QByteArray bytes;
    bool encoded = false;
    if (!cancelled && !picture.isNull()) {
        encoded = encodeWhileWindowsPaint(picture, mimeType, *job, tiles, steps, bytes, cancelled);
        control.makeContextCurrent();
    }
    // Comes before the test of encoded: a Cancel can leave that false too, and would then be
    // reported as a failed file.
    if (cancelled) {
        commandOutput().echoMessage(L"*Cancel* The plot was stopped; no image file was written.");
        return false;
    }
    std::wstring error;
    if (!encoded) {
        frameServices().messageBox(imageFileError(path));
        return false;
    }
    if (!writeEncodedImage(bytes, path, error)) {
        frameServices().messageBox(error);
        return false;
    }
    return true;
}
