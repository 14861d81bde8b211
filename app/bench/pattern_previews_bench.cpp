// Timer 1021's last tick: every strip and tile picture of the support
// folder's tarv.pat rendered off screen, after one tick per pattern has
// prepared the sample hatches. Runs on the headless GL context of the test
// support.

#include "frame_services.h"
#include "hatch_pattern.h"
#include "headless_gl.h"
#include "offscreen_context.h"
#include "offscreen_pictures.h"
#include "pattern_previews.h"

#include <EGL/egl.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Makes its own GL context current while it lives and hands the thread back to the earlier one
// afterwards. The display, surfaces and context are members declared before own_, so they are
// recorded before the new context is created and can change what is current.
class EglOffscreenContext : public OffscreenContext {
public:
    EglOffscreenContext()
        : display_(eglGetCurrentDisplay()), draw_(eglGetCurrentSurface(EGL_DRAW)),
          read_(eglGetCurrentSurface(EGL_READ)), previous_(eglGetCurrentContext()),
          own_(std::make_unique<HeadlessGLContext>(16, 16))
    {
        if (own_->valid())
            own_->makeCurrent();
    }
    ~EglOffscreenContext() override
    {
        // Own context goes first, so that its teardown cannot undo the rebinding below; with no
        // earlier context there is nothing to rebind.
        own_.reset();
        if (previous_ != EGL_NO_CONTEXT)
            eglMakeCurrent(display_, draw_, read_, previous_);
    }
    void makeCurrent() override { own_->makeCurrent(); }
    bool valid() const { return own_->valid(); }

private:
    EGLDisplay display_;
    EGLSurface draw_;
    EGLSurface read_;
    EGLContext previous_;
    std::unique_ptr<HeadlessGLContext> own_;
};

class EglProvider : public OffscreenContextProvider {
public:
    std::unique_ptr<OffscreenContext> makeContext() override
    {
        auto context = std::make_unique<EglOffscreenContext>();
        // An unusable context becomes null here, so callers get either a working context or none.
        if (!context->valid())
            return nullptr;
        return context;
    }
};

class SilentFrame : public FrameServices {};

void PatternPreviewsLastTick(benchmark::State& state)
{
    HeadlessGLContext gl(64, 64);
    if (!gl.valid()) {
        state.SkipWithError("no headless GL");
        return;
    }
    gl.makeCurrent();
    EglProvider provider;
    // The provider is a local whose address is registered, so it is unregistered at the end,
    // before it is destroyed; the early return above comes before registration.
    setOffscreenContextProvider(&provider);
    HatchPatternTable table;
    table.startLoading(TARVEX_SOURCE_SUPPORT_DIR);
    // The pattern count read below sets the number of ticks, so loading has to be finished first.
    table.waitUntilLoaded();
    SilentFrame frame;
    const PreviewRendererFactory renderers = offscreenPreviewRenderers();
    std::size_t pictures = 0;
    for (auto _ : state) {
        state.PauseTiming();
        PatternPreviewBuilder builder;
        // Untimed preparation on a fresh builder: with 3 patterns, ticks one to three run here and
        // only the fourth is measured.
        for (std::size_t i = 0; i < table.patterns().size(); ++i)
            builder.tick(table, frame, renderers);
        state.ResumeTiming();
        builder.tick(table, frame, renderers);
        state.PauseTiming();
        // Reset on each pass, so the counter reports the last pass and not a sum; a pattern adds
        // up to 2, its strip and its tile.
        pictures = 0;
        for (int k = 0; k < static_cast<int>(builder.previewPatterns().size()); ++k)
            pictures += (builder.strip(k).isNull() ? 0 : 1) + (builder.tile(k).isNull() ? 0 : 1);
        // Timing has to run again before the next pass pauses it; the builder's destruction
        // therefore falls inside the measured time.
        state.ResumeTiming();
    }
    state.counters["patterns"] = static_cast<double>(table.patterns().size());
    state.counters["pictures"] = static_cast<double>(pictures);
    setOffscreenContextProvider(nullptr);
}
BENCHMARK(PatternPreviewsLastTick)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
