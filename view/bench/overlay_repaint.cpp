// A mouse move and its repaint from the texture cache over 100,000 polylines
// with 99 of them selected (and none, for comparison): what every move costs. Runs on the
// headless GL context (Mesa's software renderer where there is no GPU).

#include "app_state.h"
#include "drawing_data.h"
#include "framebuffer_host.h"
#include "headless_gl.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "render_state.h"
#include "view_host.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int Width = 1000;
constexpr int Height = 800;

struct CachedView {
    HeadlessGLContext gl{Width, Height};
    FramebufferHost host;
    DrawingData drawing;
    CMyView view;

    bool prepare(benchmark::State& state, int selected)
    {
        if (!gl.valid()) {
            state.SkipWithError("no headless GL");
            return false;
        }
        gl.bindFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host.framebuffer = static_cast<unsigned int>(bound);
        renderState().viewsActivated = true;
        renderState().backgroundGrey = 1.0f;
        // 100,000 closed four-vertex polylines on a 400 x 250 grid.
        for (int i = 0; i < 100000; ++i) {
            auto polyline = makePooledEntity<mmPolyline>();
            const double x = (i % 400) * 2.5 - 500.0;
            const double y = (i / 400) * 3.2 - 400.0;
            polyline->addPoint(mmPoint(x, y, 0.0));
            polyline->addPoint(mmPoint(x + 2.0, y, 0.0));
            polyline->addPoint(mmPoint(x + 2.0, y + 2.5, 0.0));
            polyline->addPoint(mmPoint(x, y + 2.5, 0.0));
            polyline->closed = true;
            polyline->updateGrips();
            polyline->updateExtent();
            polyline->shown = true;
            polyline->lineWeight = 1;
            polyline->id = drawing.model.nextEntityId();
            AddEntity(drawing.model, polyline);
        }
        view.host = &host;
        view.drawing = &drawing;
        view.glReady = true;
        view.makeWorkspaceGLObjects();
        view.textureCaching = true;
        view.setBackgroundLevel(1.0f);
        view.OnSize(Width, Height);
        // Up to 99 selected the overlay draws them and their grips on every move.
        for (int i = 0; i < selected; ++i) {
            mmObject* entity = drawing.model.entities[static_cast<std::size_t>(i * 1000)].get();
            int delta = 0;
            view.highlightCount += entity->setSelected(true, delta);
            drawing.model.selection.add(entity->id, false);
        }
        view.startCommand(4541);
        view.addCommandPoint(0.0, 0.0, 0.0);
        view.OnDraw(); // the scene into the cache, once
        glFinish();
        return true;
    }
};

void BM_MouseMoveRepaintFromCache(benchmark::State& state)
{
    CachedView setup;
    if (!setup.prepare(state, static_cast<int>(state.range(0))))
        return;
    int i = 0;
    for (auto _ : state) {
        setup.view.onMouseMove(200 + (i % 400), 150 + (i % 300));
        setup.view.OnDraw();
        glFinish();
        ++i;
    }
    state.counters["entities"] = static_cast<double>(setup.drawing.model.entities.size());
    state.counters["selected"] = static_cast<double>(setup.drawing.model.selection.count());
}
// 0 selected: the cache and the cursor alone, for comparison.
BENCHMARK(BM_MouseMoveRepaintFromCache)->Arg(99)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
