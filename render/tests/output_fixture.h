#pragma once

#include "frame_services.h"
#include "plot_tiles.h"
#include "render_fixture.h"

#include <GL/gl.h>

#include <QImage>
#include <QRect>

#include <string>
#include <vector>

// Collects message boxes instead of showing them.
class RecordingFrameServices : public FrameServices {
public:
    std::vector<std::wstring> messages;
    void messageBox(const std::wstring& text) override { messages.push_back(text); }
};

// Counts pixels darker than mid grey inside a rectangle of an image.
inline int darkPixels(const QImage& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, image.height()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image.width()); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++n;
    return n;
}

// The smallest rectangle holding every pixel darker than mid grey; empty
// when there is none.
inline QRect darkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The model-tab zoom to a window rectangle: the pan brings the rectangle's
// centre to the window centre, the zoom grows by how often it fits, and the
// shift keeps the window centre on its drawing point.
class ModelZoom : public PlotControl {
public:
    explicit ModelZoom(COpenGLView& view) : view_(view) {}

    void zoomToPixelRect(int x0, int y0, int x1, int y1, int margin) override
    {
        ViewportListsRef vp = view_.viewports();
        const auto i = static_cast<std::size_t>(view_.currentViewportIndex);
        const int hw = view_.clientWidth / 2;
        const int hh = view_.clientHeight / 2;
        vp.viewportPanX[i] += hw - (x0 + x1) / 2;
        vp.viewportPanY[i] += hh - (y0 + y1) / 2;
        view_.clearBackground();
        glPushMatrix();
        view_.renderScene();
        glPopMatrix();
        const float old = vp.viewportZoom[i];
        vp.viewportZoom[i] = old * static_cast<float>(std::min((2.0 * hw - 4 * margin) / std::abs(x1 - x0),
                                                               (2.0 * hh - 4 * margin) / std::abs(y1 - y0)));
        double cx = 0.0, cy = 0.0;
        view_.pixelToWorld(hw, hh, cx, cy, false);
        vp.viewportShiftX[i] += static_cast<float>(cx * (vp.viewportZoom[i] - old));
        vp.viewportShiftY[i] += static_cast<float>(cy * (vp.viewportZoom[i] - old));
        ++zooms;
    }
    void requestRegen() override { ++regens; }

    int zooms = 0;
    int regens = 0;

private:
    COpenGLView& view_;
};
