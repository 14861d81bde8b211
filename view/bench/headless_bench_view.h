#pragma once

// A model view drawing into the headless GL context, for the frame
// benchmarks: the context, its framebuffer and the view over one drawing.

#include "drawing_data.h"
#include "framebuffer_host.h"
#include "headless_gl.h"
#include "my_view.h"
#include "render_state.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <string>

struct HeadlessBenchView {
    HeadlessGLContext gl;
    FramebufferHost host;
    DrawingData drawing;
    CMyView view;
    std::string error;

    HeadlessBenchView(int width, int height) : gl(width, height)
    {
        if (!gl.valid())
            error = "no headless GL";
    }

    // Binds the view to the drawing once it is read; black background.
    void attach(int width, int height)
    {
        gl.bindFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host.framebuffer = static_cast<unsigned int>(bound);
        renderState().viewsActivated = true;
        renderState().backgroundGrey = 0.0f;
        view.host = &host;
        view.drawing = &drawing;
        view.glReady = true;
        view.buildGlyphTable();
        view.makeWorkspaceGLObjects();
        view.setBackgroundLevel(0.0f);
        view.OnSize(width, height);
    }

    // What the document does after reading, up to the first picture.
    void drawOpenedFirstFrame()
    {
        std::wstring unused;
        view.updateModelMatrix();
        view.zoomExtents(unused);
        view.regenDisplayLists = true;
        view.refitSplines = true;
        view.sceneDirty = true;
        view.OnDraw();
        glFinish();
    }
};

// False, with the benchmark marked skipped, when the set-up failed.
inline bool benchViewReady(benchmark::State& state, const HeadlessBenchView& setup)
{
    if (!setup.error.empty()) {
        state.SkipWithError(setup.error.c_str());
        return false;
    }
    return true;
}
