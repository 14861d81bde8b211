#pragma once

#include "fake_view_services.h"

#include "line.h"
#include "screen_conversion.h"
#include "shown_line.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

// A model view of 1000 x 800 pixels at a chosen zoom, ready for mouse moves,
// with helpers that place lines and move the mouse to drawing points.
class SnapViewTest : public ViewTest {
protected:
    static constexpr int LineCommand = 4541;

    void SetUp() override
    {
        ViewTest::SetUp();
        renderState().viewsActivated = true;
        view_.glReady = true;
        view_.viewHasFocus = true;
        view_.clientWidth = 1000;
        view_.clientHeight = 800;
        view_.prepareView(OpenedDrawingPreparation, false);
        setZoom(10.0);
    }

    void setZoom(double zoom)
    {
        ASSERT_TRUE(view_.zoomToScale(zoom));
        view_.updateTransforms();
    }

    EntityHandle<mmLine> addLine(double x0, double y0, double x1, double y1)
    {
        auto line = makeShownLine(x0, y0, x1, y1, 0, 0);
        line->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, line);
        return line;
    }

    // Where a drawing point (world coordinates) lands in the window.
    PixelPoint pixelOf(double x, double y)
    {
        PixelPoint p;
        worldToScreen(x - view_.coordOffset.x, y - view_.coordOffset.y, p.x, p.y, view_.modelTransform);
        return p;
    }

    // The view point (world less the coordinate offset) of a window pixel.
    mmPoint pointOf(PixelPoint p)
    {
        double x = 0.0, y = 0.0;
        screenToWorld(p.x, p.y, x, y, view_.modelTransform);
        return mmPoint(x, y, 0.0);
    }

    void moveTo(PixelPoint p) { view_.onMouseMove(p.x, p.y); }
    void moveNear(double x, double y, int dx, int dy)
    {
        const PixelPoint p = pixelOf(x, y);
        moveTo(PixelPoint{p.x + dx, p.y + dy});
    }

    // LINE as the command line starts it, with the points given so far.
    void startLine() { view_.startCommand(LineCommand); }
    void givePoint(double x, double y) { view_.addCommandPoint(x, y, 0.0); }

    static std::wstring coordinates(double x, double y, double z)
    {
        char text[128];
        std::snprintf(text, sizeof text, "%.4f, %.4f, %.4f", x, y, z);
        return std::wstring(text, text + std::strlen(text));
    }

    std::wstring status() const { return status_.coordTexts.empty() ? std::wstring() : status_.coordTexts.back(); }
};
