// A big drawing in the running program, end to end: the empty start, the
// open through the document, the first frame, a redraw from the texture
// cache, REGEN, Ctrl+A, MOVE, UNDO and the save through the document. Each
// step reports its time and the process's resident memory as counters
// (<step>_ms, <step>_cpu_ms = the UI thread's CPU time, <step>_peak_MB = the highest resident size during the step,
// <step>_rss_MB = resident size after it, <step>_growth_MB = what it added).
//
// The program runs on Qt's offscreen platform (a 1920 x 1080 screen unless
// QT_QPA_PLATFORM says otherwise), where drawing views are plain
// stand-in widgets; each view is drawn instead into a framebuffer of its own
// on the headless EGL context (4 samples, depth and stencil, as the GL
// widget's format asks), by the same calls the GL widget makes. The files
// come from TARVEX_BENCH_DIR; one scenario runs per process (the peak is
// the process's), so pick one with --benchmark_filter (scripts/bench.sh
// does). Each scenario runs with the status-bar progress on and off; with it
// on, the time spent in the progress calls of the open and the save is
// counted (<step>_progress_ms, <step>_progress_calls).
//
// A 10 ms heartbeat timer on the UI thread measures the longest time the
// event loop did not run: during the open up to the first frame, and in the
// settle time after it (TARVEX_BENCH_SETTLE_MS, 2000 by default).
//
// With TARVEX_BENCH_TRACE set, each step's start and end (CLOCK_MONOTONIC
// seconds) go to stderr, for perf report --time.
//
// The saved file's SHA-256 is compared with big_drawing_sums.txt beside this
// file: the result prints "same" or "DIFFERS".

#define GL_GLEXT_PROTOTYPES 1

#include "child_frame.h"
#include "document.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "headless_gl.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "object.h"
#include "process_memory.h"
#include "render_state.h"
#include "settings_store.h"
#include "tarvex_app.h"
#include "temp_environment.h"
#include "../tests/display/wait_for.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- memory and time --------------------------------------------------------

using Clock = std::chrono::steady_clock;

// CPU time of the calling thread: the UI thread's own work, which other
// processes on the machine hardly change (the GL rasteriser's threads are
// not in it).
double threadCpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Runs the event loop for ms milliseconds.
void runEvents(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// ---- the UI-thread heartbeat ------------------------------------------------

// A 10 ms timer on the UI thread; the longest gap between two of its ticks
// (or from the last tick to now) is how long the event loop stalled.
class Heartbeat {
public:
    Heartbeat()
    {
        timer_.setInterval(10);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
        clock_.start();
        timer_.start();
        restart();
    }
    void restart()
    {
        last_ = clock_.nsecsElapsed();
        maxGap_ = 0;
    }
    double maxGapMs() const
    {
        const qint64 open = clock_.nsecsElapsed() - last_;
        return static_cast<double>(std::max(maxGap_, open)) / 1e6;
    }

private:
    void tick()
    {
        const qint64 now = clock_.nsecsElapsed();
        maxGap_ = std::max(maxGap_, now - last_);
        last_ = now;
    }

    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 maxGap_ = 0;
};

// ---- a view drawn on the headless context ----------------------------------

// Stands for a drawing view's GL widget: a multisampled framebuffer of the
// view's client size on the shared headless context, repaints run from the
// event loop like the widget's update(). The calls it makes are the GL
// widget's: makeWorkspaceGLObjects (initializeGL), initGL and OnSize
// (resizeGL), OnDraw (paintGL). Focus, cursor and posted mouse moves still go
// to the stand-in widget's link.
class ViewSurface : public ViewHost, public ViewWindow {
public:
    ViewSurface(HeadlessGLContext& gl, CMyView& view) : gl_(gl), view_(view) {}
    ~ViewSurface() override { detach(); }
    ViewSurface(const ViewSurface&) = delete;
    ViewSurface& operator=(const ViewSurface&) = delete;

    bool attach()
    {
        width_ = view_.clientWidth;
        height_ = view_.clientHeight;
        if (width_ < 1 || height_ < 1)
            return false;
        gl_.makeCurrent();
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_RGBA8, width_, height_);
        glGenRenderbuffers(1, &depthStencil_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, 4, GL_DEPTH24_STENCIL8, width_, height_);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            return false;
        hostBefore_ = view_.host;
        windowBefore_ = view_.window;
        view_.host = this;
        view_.window = this;
        attached_ = true;
        if (view_.frame && view_.pickBoxList == 0)
            view_.makeWorkspaceGLObjects();
        view_.initGL();
        view_.OnSize(width_, height_);
        return true;
    }

    void detach()
    {
        if (!attached_)
            return;
        gl_.makeCurrent();
        view_.beforeReleaseGL();
        view_.releaseGL();
        view_.host = hostBefore_;
        view_.window = windowBefore_;
        glDeleteFramebuffers(1, &framebuffer_);
        const GLuint buffers[] = {color_, depthStencil_};
        glDeleteRenderbuffers(2, buffers);
        attached_ = false;
    }

    // One paint as the widget's paintGL runs it, finished on the GPU.
    void paint()
    {
        pending_ = false;
        gl_.makeCurrent();
        const bool drawsDrawing = view_.glReady && renderState().viewsActivated;
        const Clock::time_point start = Clock::now();
        view_.OnDraw();
        glFinish();
        lastPaintMs = millisecondsSince(start);
        lastPaintEnd = Clock::now();
        ++paints;
        if (drawsDrawing)
            ++frames;
    }

    bool paintPending() const { return pending_; }

    // ViewHost.
    unsigned int defaultFramebufferObject() const override { return framebuffer_; }
    void requestRepaint() override
    {
        if (pending_)
            return;
        pending_ = true;
        QTimer::singleShot(0, &receiver_, [this] {
            if (pending_)
                paint();
        });
    }
    bool makeContextCurrent() override
    {
        gl_.makeCurrent();
        return true;
    }
    void doneContextCurrent() override {}

    // ViewWindow.
    bool makeCurrent() override
    {
        gl_.makeCurrent();
        return true;
    }
    void doneCurrent() override {}
    void takeFocus() override { windowBefore_->takeFocus(); }
    void setCursorHidden(bool hidden) override { windowBefore_->setCursorHidden(hidden); }
    bool cursorPosition(PixelPoint& position) override { return windowBefore_->cursorPosition(position); }
    void postMouseMove(PixelPoint position) override { windowBefore_->postMouseMove(position); }
    void repaintNow() override { paint(); }

    int paints = 0;
    int frames = 0; // paints with the view ready and activated
    double lastPaintMs = 0.0;
    Clock::time_point lastPaintEnd;

private:
    HeadlessGLContext& gl_;
    CMyView& view_;
    QObject receiver_;
    ViewHost* hostBefore_ = nullptr;
    ViewWindow* windowBefore_ = nullptr;
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depthStencil_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool pending_ = false;
    bool attached_ = false;
};

// The main frame's services with the status-bar progress on (each call
// passed on and its time summed, the progress bar's whole cost) or off.
class ProgressSwitch : public FrameServices {
public:
    ProgressSwitch(FrameServices& real, bool on) : real_(real), on_(on) {}
    void showProgress(const std::wstring& text) override
    {
        timed([&] { real_.showProgress(text); });
    }
    void setProgressPos(int position) override
    {
        timed([&] { real_.setProgressPos(position); });
    }
    void hideProgress() override
    {
        timed([&] { real_.hideProgress(); });
    }
    void messageBox(const std::wstring& text) override { real_.messageBox(text); }
    bool resetLineTypeComboFont() override { return real_.resetLineTypeComboFont(); }
    void removeAllLineTypeItems() override { real_.removeAllLineTypeItems(); }
    void addLineTypeItem(const std::wstring& name) override { real_.addLineTypeItem(name); }
    void selectLineTypeItem(int index) override { real_.selectLineTypeItem(index); }
    void onLineTypeTip() override { real_.onLineTypeTip(); }

    void resetCounts()
    {
        calls = 0;
        milliseconds = 0.0;
    }
    int calls = 0;
    double milliseconds = 0.0;

private:
    template <typename Call>
    void timed(Call call)
    {
        ++calls;
        if (!on_)
            return;
        const Clock::time_point start = Clock::now();
        call();
        milliseconds += millisecondsSince(start);
    }

    FrameServices& real_;
    bool on_;
};

// ---- keys as a user types them ---------------------------------------------

void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = window->focusWidget();
    QTest::keyClick(target ? target : window, key, modifiers);
}

// Types a line where the keyboard is (the view hands it to the command line)
// and ends it with Enter.
void typeLine(QWidget* window, QWidget* viewWidget, const QString& text)
{
    viewWidget->setFocus(Qt::OtherFocusReason);
    for (QChar c : text) {
        QWidget* target = window->focusWidget();
        QTest::keyClick(target ? target : viewWidget, c.toLatin1());
    }
    pressKey(window, Qt::Key_Return);
}

// ---- the byte-for-byte check -----------------------------------------------

std::string sha256Of(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result().toHex().toStdString();
}

// file name -> SHA-256 from the table ("<sum>  <name>" lines, # comments).
std::map<std::string, std::string> recordedSums()
{
    std::map<std::string, std::string> sums;
    const char* path = std::getenv("TARVEX_BENCH_SUMS");
    std::ifstream in(path ? path : TARVEX_BENCH_SUMS_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string sum, name;
        if (fields >> sum >> name)
            sums[name] = sum;
    }
    return sums;
}

// ---- the scenario ----------------------------------------------------------

struct Step {
    double rssBefore = 0.0;
    double cpuStart = 0.0;
    Clock::time_point start;
};

class Scenario {
public:
    explicit Scenario(benchmark::State& state) : state_(state) {}

    Step begin()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Step step;
        startNewResidentPeak();
        step.rssBefore = processStatusMegabytes("VmRSS");
        step.cpuStart = threadCpuMilliseconds();
        step.start = Clock::now();
        return step;
    }

    // Ends a step that ends now.
    void end(const char* name, const Step& step) { record(name, step, millisecondsSince(step.start)); }

    // Ends a step whose time is given; a step of several equal runs gives
    // their count for the CPU time of one.
    void record(const char* name, const Step& step, double ms, int runs = 1)
    {
        const double cpu = (threadCpuMilliseconds() - step.cpuStart) / runs;
        const double peak = processStatusMegabytes("VmHWM");
        const double rss = processStatusMegabytes("VmRSS");
        const std::string n(name);
        state_.counters[n + "_ms"] = ms;
        state_.counters[n + "_cpu_ms"] = cpu;
        state_.counters[n + "_peak_MB"] = peak;
        state_.counters[n + "_rss_MB"] = rss;
        state_.counters[n + "_growth_MB"] = rss - step.rssBefore;
        processPeak_ = std::max(processPeak_, peak);
        // For a profile of one step: perf record -k CLOCK_MONOTONIC, then
        // perf report --time <start>,<end> with the times printed here.
        if (std::getenv("TARVEX_BENCH_TRACE")) {
            const auto seconds = [](Clock::time_point t) {
                return std::chrono::duration<double>(t.time_since_epoch()).count();
            };
            std::fprintf(stderr, "step %s %.6f,%.6f\n", name, seconds(step.start), seconds(Clock::now()));
        }
    }

    void counter(const std::string& name, double value) { state_.counters[name] = value; }
    double processPeak() const { return processPeak_; }

private:
    benchmark::State& state_;
    double processPeak_ = 0.0;
};

// Set by main: the application, made before the benchmarks run.
CTarvexApp* g_app = nullptr;
bool g_scenarioRan = false;
QStringList g_messages;

int settleMs()
{
    const char* value = std::getenv("TARVEX_BENCH_SETTLE_MS");
    return value ? std::max(0, std::atoi(value)) : 2000;
}

// Waits for the paint a step asked for (none when it asked for none); the
// step's time ends with that paint. Returns the step's time.
double finishWithPaint(ViewSurface& surface, const Step& step, Scenario& scenario, const char* name)
{
    if (surface.paintPending()) {
        const int before = surface.paints;
        waitFor([&] { return surface.paints > before; }, 600000);
        const double ms = std::chrono::duration<double, std::milli>(surface.lastPaintEnd - step.start).count();
        scenario.counter(std::string(name) + "_paint_ms", surface.lastPaintMs);
        return ms;
    }
    scenario.counter(std::string(name) + "_paint_ms", 0.0);
    return millisecondsSince(step.start);
}

double firstVertexX(const DrawingData& drawing)
{
    for (const auto& entity : drawing.model.entities) {
        if (!entity->erased && entity->vertices.count > 0)
            return entity->vertices[0].x;
    }
    return 0.0;
}

void BM_BigDrawing(benchmark::State& state, const std::string& fileName, bool progress)
{
    if (g_scenarioRan) {
        state.SkipWithError("one scenario a process: choose it with --benchmark_filter");
        return;
    }
    g_scenarioRan = true;
    const char* folder = std::getenv("TARVEX_BENCH_DIR");
    if (!folder) {
        state.SkipWithError("TARVEX_BENCH_DIR is not set");
        return;
    }
    const QString path = QString::fromLocal8Bit(folder) + QLatin1Char('/') + QString::fromStdString(fileName);
    if (!QFile::exists(path)) {
        state.SkipWithError(("missing " + path.toStdString()).c_str());
        return;
    }
    HeadlessGLContext gl(16, 16);
    if (!gl.valid()) {
        state.SkipWithError(("no headless GL: " + gl.error()).c_str());
        return;
    }
    ScopedTempDir saves;
    CTarvexApp& app = *g_app;

    for (auto _ : state) {
        Scenario scenario(state);

        // The empty start: the program with its new drawing, drawn and
        // settled.
        Step step = scenario.begin();
        if (!app.InitInstance()) {
            state.SkipWithError("start-up failed");
            return;
        }
        CMainFrame* main = app.mainFrame();
        main->activateWindow();
        CChildFrame* first = main->activeMdiChild();
        std::unique_ptr<ViewSurface> firstSurface;
        if (first && !first->views.empty()) {
            firstSurface = std::make_unique<ViewSurface>(gl, *first->views[0]);
            firstSurface->attach();
        }
        const double startupMs = millisecondsSince(step.start);
        const double startupCpu = threadCpuMilliseconds() - step.cpuStart;
        runEvents(1000);
        scenario.record("empty_start", step, startupMs);
        scenario.counter("empty_start_cpu_ms", startupCpu);
        const double emptyRss = processStatusMegabytes("VmRSS");

        FrameServices& services = frameServices();
        ProgressSwitch progressSwitch(services, progress);
        setFrameServices(&progressSwitch);
        // The main frame's own services come back however the scenario ends.
        struct ServicesBack {
            FrameServices& services;
            ~ServicesBack() { setFrameServices(&services); }
        } servicesBack{services};

        // The open, as File Open runs it: a new child frame shown in the main
        // frame, its view's GL started, then the document reads the file.
        Heartbeat heartbeat;
        runEvents(100);
        auto* frame = new CChildFrame(main);
        CTarvexDoc* document = frame->document();
        main->addChildFrame(frame);
        frame->show();
        CMyView* view = frame->views.empty() ? nullptr : frame->views[0];
        QWidget* viewWidget = view ? frame->widgetOfView(view) : nullptr;
        if (!view || !viewWidget) {
            state.SkipWithError("the child frame has no model view");
            return;
        }
        ViewSurface surface(gl, *view);
        if (!surface.attach()) {
            state.SkipWithError("no framebuffer for the view");
            return;
        }
        heartbeat.restart();
        progressSwitch.resetCounts();
        step = scenario.begin();
        if (!document->OnOpenDocument(path)) {
            state.SkipWithError(("the open failed: " + g_messages.join(QLatin1Char(' ')).toStdString()).c_str());
            return;
        }
        document->setPathName(path);
        scenario.end("open", step);
        scenario.counter("open_progress_calls", progressSwitch.calls);
        scenario.counter("open_progress_ms", progressSwitch.milliseconds);
        const Clock::time_point openStart = step.start;
        const double openPeak = processStatusMegabytes("VmHWM");
        scenario.counter("entities", static_cast<double>(frame->drawing.model.entities.size()));
        scenario.counter("open_beyond_empty_MB", processStatusMegabytes("VmRSS") - emptyRss);
        scenario.counter("open_peak_beyond_empty_MB", openPeak - emptyRss);

        // The first frame: the view's activation (its timer) draws it.
        step = scenario.begin();
        const int framesBefore = surface.frames;
        if (!waitFor([&] { return surface.frames > framesBefore; }, 600000)) {
            state.SkipWithError("no first frame");
            return;
        }
        scenario.record("first_frame", step,
                        std::chrono::duration<double, std::milli>(surface.lastPaintEnd - step.start).count());
        scenario.counter("first_frame_paint_ms", surface.lastPaintMs);
        // What a user waits for: from the open's start to the drawing on screen.
        scenario.counter("open_to_first_frame_ms",
                         std::chrono::duration<double, std::milli>(surface.lastPaintEnd - openStart).count());
        scenario.counter("heartbeat_open_gap_ms", heartbeat.maxGapMs());
        heartbeat.restart();
        runEvents(settleMs());
        scenario.counter("heartbeat_after_first_frame_gap_ms", heartbeat.maxGapMs());
        scenario.counter("cache_in_use", view->textureCaching && view->tileCount > 0 ? 1.0 : 0.0);
        scenario.counter("view_width", view->clientWidth);
        scenario.counter("view_height", view->clientHeight);

        // A redraw from the texture cache: the median of 11 paints.
        if (surface.paintPending())
            waitFor([&] { return !surface.paintPending(); }, 600000);
        step = scenario.begin();
        std::vector<double> redraws;
        for (int i = 0; i < 11; ++i) {
            surface.paint();
            redraws.push_back(surface.lastPaintMs);
        }
        std::sort(redraws.begin(), redraws.end());
        scenario.record("redraw", step, redraws[redraws.size() / 2], static_cast<int>(redraws.size()));
        runEvents(200);

        main->activateWindow();
        viewWidget->setFocus(Qt::OtherFocusReason);
        // REGEN, typed.
        step = scenario.begin();
        typeLine(main, viewWidget, QStringLiteral("REGEN"));
        scenario.record("regen", step, finishWithPaint(surface, step, scenario, "regen"));
        runEvents(200);

        // Ctrl+A over the view.
        step = scenario.begin();
        viewWidget->setFocus(Qt::OtherFocusReason);
        pressKey(main, Qt::Key_A, Qt::ControlModifier);
        scenario.record("select_all", step, finishWithPaint(surface, step, scenario, "select_all"));
        scenario.counter("selected", static_cast<double>(frame->drawing.model.selection.count()));
        runEvents(200);

        // MOVE by (10, 5), typed.
        const double xBefore = firstVertexX(frame->drawing);
        step = scenario.begin();
        typeLine(main, viewWidget, QStringLiteral("MOVE"));
        typeLine(main, viewWidget, QStringLiteral("0,0"));
        typeLine(main, viewWidget, QStringLiteral("10,5"));
        scenario.record("move", step, finishWithPaint(surface, step, scenario, "move"));
        const double xMoved = firstVertexX(frame->drawing);
        runEvents(200);

        // UNDO, typed.
        step = scenario.begin();
        typeLine(main, viewWidget, QStringLiteral("UNDO"));
        scenario.record("undo", step, finishWithPaint(surface, step, scenario, "undo"));
        const double xUndone = firstVertexX(frame->drawing);
        const bool movedBack = std::abs(xMoved - xBefore - 10.0) < 1e-6 && std::abs(xUndone - xBefore) < 1e-6;
        scenario.counter("move_checked", movedBack ? 1.0 : 0.0);
        runEvents(200);

        // The save through the document.
        const QString saved = QString::fromStdString(saves.file(fileName));
        progressSwitch.resetCounts();
        step = scenario.begin();
        const bool wrote = document->OnSaveDocument(saved);
        scenario.end("save", step);
        scenario.counter("save_progress_calls", progressSwitch.calls);
        scenario.counter("save_progress_ms", progressSwitch.milliseconds);
        if (!wrote) {
            state.SkipWithError("the save failed");
            return;
        }
        scenario.counter("process_peak_MB", scenario.processPeak());

        const std::string sum = sha256Of(saved);
        const auto sums = recordedSums();
        const auto recorded = sums.find(fileName);
        const char* verdict = recorded == sums.end() ? "not recorded" : recorded->second == sum ? "same" : "DIFFERS";
        scenario.counter("save_same", recorded != sums.end() && recorded->second == sum ? 1.0 : 0.0);
        std::printf("saved %s: sha256 %s: %s\n", fileName.c_str(), sum.c_str(), verdict);
        std::fflush(stdout);
        QFile::remove(saved);
        if (!g_messages.isEmpty())
            std::printf("messages: %s\n", g_messages.join(QStringLiteral(" | ")).toLocal8Bit().constData());

        if (firstSurface)
            firstSurface->detach();
        surface.detach();
    }
}

const char* const BigFiles[] = {"lines_1M.dxf",        "lwpoly_100k.dxf", "mixed_1M_100k.dxf",
                                "3_us_main_tiled_10x10.dxf", "long_texts.dxf", "long_paragraphs.dxf"};

} // namespace

int main(int argc, char** argv)
{
    // The program's settings and data go to folders of their own.
    ScopedTempXdg xdg;
    // The offscreen platform with a full-HD screen, so the window (and the
    // view's texture cache) has the size of a usual desktop.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        const std::string screen = xdg.root() + "/screen.json";
        std::ofstream(screen) << R"({"screens": [{"name": "bench", "x": 0, "y": 0, "width": 1920, )"
                              << R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + screen.c_str());
    }
    setMessageBoxHandler([](const QString& text, MessageQuestion) {
        g_messages.append(text);
        return MessageAnswer::No;
    });
    int appArgc = 1;
    char* appArgv[] = {argv[0], nullptr};
    CTarvexApp app(appArgc, appArgv);
    app.setArguments({});
    g_app = &app;
    // Typed input goes to the command line, not to the dynamic input boxes.
    settings::writeInt("dynInput", 0);

    for (const char* file : BigFiles) {
        const std::string name(file);
        const std::string stem = name.substr(0, name.size() - 4);
        for (const bool progress : {true, false}) {
            benchmark::RegisterBenchmark(
                ("BM_BigDrawing/" + stem + (progress ? "/progress_on" : "/progress_off")).c_str(),
                [name, progress](benchmark::State& state) { BM_BigDrawing(state, name, progress); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setMessageBoxHandler({});
    return 0;
}
