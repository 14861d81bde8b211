/*
 * Joins a view, a command line and a drawing into one session without a real window: small adapter
 * classes answer the view's and the command line's requests from the session's own fields. Typed
 * text passes through key(), which hands each character to the part that focus names, while the
 * adapters move focus when the program asks for it. Mouse moves go through the view's own handler,
 * and timers fire only while the clock is advanced. The application, render and display states are
 * process-wide, so a second live session would reset those of the first.
 */
#include "command_session.h"

#include "app_state.h"
#include "dxf_dimension_blocks.h"
#include "dxf_writer.h"
#include "frame_services.h"
#include "pooled_entity.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "system_variables.h"
#include "view_keys.h"

#include <cwctype>

// Starting an id that is already running replaces its interval and counts again from the present
// time.
void SessionClock::startTimer(int id, int intervalMs)
{
    timers_[id] = Timer{intervalMs, now + intervalMs};
}

void SessionClock::killTimer(int id)
{
    timers_.erase(id);
}

// Timers fire in order of due time, with the clock standing at that time during the call. Timers
// of 30 and 50 ms started at 0 fire at 30, 50, 60, 90 and 100 under advance(100).
void SessionClock::advance(long ms)
{
    const long end = now + ms;
    for (;;) {
        // The search starts afresh each round because a fired timer may start or kill others. On
        // equal due times the lower id goes first, as the map is ordered and the comparison
        // strict.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == timers_.end())
            break;
        now = next->second.due;
        // The next due time is set before the call, so a handler may kill or restart its own timer
        // without the entry being touched afterwards. Intervals must be above zero, or the same
        // timer stays due.
        next->second.due += next->second.interval;
        if (view)
            view->timerFired(next->first);
    }
    now = end;
}

class CommandSession::Window : public ViewWindow, public DynamicInputDisplay {
public:
    explicit Window(CommandSession& session) : session_(session) {}
    void takeFocus() override { session_.focus = SessionFocus::View; }
    void focusBox(int id) override
    {
        session_.focus = id == CMyView::AngleBoxId ? SessionFocus::AngleBox : SessionFocus::DistanceBox;
    }
    // The pointer is wherever the view last recorded it, so no real mouse is consulted.
    bool cursorPosition(PixelPoint& position) override
    {
        position = session_.view.cursorPixel;
        return true;
    }

private:
    CommandSession& session_;
};

class CommandSession::Host : public ViewHost {
public:
    int repaints = 0;
    unsigned int defaultFramebufferObject() const override { return 0; }
    void requestRepaint() override { ++repaints; }
};

class CommandSession::Frame : public ViewFrame {
public:
    explicit Frame(CommandSession& session) : session_(session) {}
    DrawingData* drawing() override { return &session_.drawing; }
    CommandLineLink* commandWindow() override { return &session_.line; }
    bool isActiveView(const CMyView& view) const override { return &view == &session_.view; }
    bool documentModified() const override { return session_.documentModified; }
    void setDocumentModified() override { session_.documentModified = true; }
    const std::vector<std::wstring>& pendingRasterFiles() const override { return session_.rasterQueue; }
    void queueRasterFiles(const std::vector<std::wstring>& files) override { session_.rasterQueue = files; }
    CMyView* viewOfTab(int index) const override { return index == 0 ? session_.modelTabView : nullptr; }

private:
    CommandSession& session_;
};

class CommandSession::LineHost : public CommandLineHost {
public:
    explicit LineHost(CommandSession& session) : session_(session) {}
    void focusInputLine() override { session_.focus = SessionFocus::InputLine; }

private:
    CommandSession& session_;
};

// The adapters only keep a reference to the session here. The process-wide states are reset before
// the drawing and view are set up, so nothing left by an earlier test reaches them.
CommandSession::CommandSession()
    : window_(std::make_unique<Window>(*this)), host_(std::make_unique<Host>()),
      frame_(std::make_unique<Frame>(*this)), lineHost_(std::make_unique<LineHost>(*this))
{
    appState() = AppState{};
    renderState() = RenderState{};
    displaySettings() = DisplaySettings{};
    InitSystemVariables();
    setCommandDialogs(&dialogs);
    setModuleHost(nullptr);
    previousSink_ = installModuleEventSink(&events);

    drawing.reset();
    clock.view = &view;
    view.frame = frame_.get();
    view.timers = &clock;
    view.window = window_.get();
    view.dynamicDisplay = window_.get();
    view.host = host_.get();
    view.drawing = &drawing;
    view.clientWidth = Width;
    view.clientHeight = Height;
    view.aspectRatio = static_cast<double>(Width) / Height;
    // These lists run in parallel, one entry per viewport, so each gets exactly one value for
    // viewport 0.
    ViewportLists& lists = view.modelViewports;
    lists = ViewportLists{};
    lists.viewportIds.push_back(0);
    lists.viewportShiftX.push_back(0.0f);
    lists.viewportShiftY.push_back(0.0f);
    lists.viewportPanX.push_back(0.0);
    lists.viewportPanY.push_back(0.0);
    lists.viewportZoom.push_back(1.0f);
    lists.viewportScale.push_back(1.0);
    // The session's view is drawn and takes the mouse.
    renderState().viewsActivated = true;
    view.glReady = true;
    // Needs the client size and the viewport's zoom and pan, so it comes after them.
    refreshTransforms();

    line.host = lineHost_.get();
    line.attach(&view);
    // Drops whatever was announced during the setup, so a test counts only its own events.
    events.created.clear();
}

// The sink and the dialogs are members of this session, so the global pointers to them are
// withdrawn here, before the members are destroyed.
CommandSession::~CommandSession()
{
    installModuleEventSink(previousSink_);
    setCommandDialogs(nullptr);
    setModuleHost(nullptr);
    appState() = AppState{};
    renderState() = RenderState{};
    displaySettings() = DisplaySettings{};
    InitSystemVariables();
}

void CommandSession::refreshTransforms()
{
    view.updateTransforms();
}

// Both cases of a letter give one code: L'c' becomes keys::A + 2. A comma or a point gives 0 and
// reaches its receiver only as a character.
int keyCodeOf(wchar_t ch)
{
    if (ch >= L'a' && ch <= L'z')
        return ch - L'a' + keys::A;
    if ((ch >= L'A' && ch <= L'Z') || (ch >= L'0' && ch <= L'9') || ch == L' ')
        return ch;
    return 0;
}

void CommandSession::key(int code, wchar_t ch, bool ctrl)
{
    switch (focus) {
    case SessionFocus::View:
        // A box opened since the last key takes this one. The second call cannot bounce back,
        // because the box is shown.
        if (view.commandBoxShown) {
            focus = SessionFocus::CommandBox;
            key(code, ch, ctrl);
            return;
        }
        view.dispatchKey(code, ch, ctrl);
        view.OnKeyUp(code);
        // The key that opened the box has already gone to the view; the next one goes to the box.
        if (view.commandBoxShown)
            focus = SessionFocus::CommandBox;
        break;
    case SessionFocus::DistanceBox:
        view.dispatchKey(code, ch, ctrl, CMyView::DistanceBoxId);
        break;
    case SessionFocus::AngleBox:
        view.dispatchKey(code, ch, ctrl, CMyView::AngleBoxId);
        break;
    case SessionFocus::InputLine:
        line.onKeyDown(code, ctrl);
        if (ch)
            line.onChar(ch);
        break;
    case SessionFocus::CommandBox:
        // The box has closed in the meantime, so the key falls back to the view.
        if (!view.commandBoxShown) {
            focus = SessionFocus::View;
            key(code, ch, ctrl);
            return;
        }
        if (code == keys::Enter)
            view.onCommandBoxChoice();
        else if (code == keys::Backspace)
            view.commandBox.typeChar(8);
        else if (ch)
            view.commandBox.typeChar(ch);
        break;
    }
}

// The focus is looked up for every character, so one that moves it sends the rest of the text to
// the new place.
void CommandSession::typeChars(const std::wstring& text)
{
    for (wchar_t ch : text)
        key(keyCodeOf(ch), ch);
}

void CommandSession::type(const std::wstring& text)
{
    typeChars(text);
    key(keys::Enter, L'\r');
}

void CommandSession::tick(long ms)
{
    clock.advance(ms);
}

PixelPoint CommandSession::pixelOf(double x, double y) const
{
    int px = 0, py = 0;
    worldToScreen(x - view.coordOffset.x, y - view.coordOffset.y, px, py, view.modelTransform);
    return {px, py};
}

void CommandSession::pointAt(double x, double y)
{
    const PixelPoint pixel = pixelOf(x, y);
    // Cleared each time, so the move handler meets a view without the keyboard even after an
    // earlier move.
    view.viewHasFocus = false;
    view.onMouseMove(pixel.x, pixel.y);
    // The pixel grid rounds the point; the test meant this one.
    view.cursorPoint = mmPoint(x - view.coordOffset.x, y - view.coordOffset.y, 0.0);
    view.pickPoint = view.cursorPoint;
    // What follows the cursor follows the meant point too.
    view.placeCommandEntity();
}

// The cut is by characters and may fall within a line; a shorter history comes back whole.
std::wstring CommandSession::historyTail(std::size_t chars) const
{
    const std::wstring& h = line.history;
    return h.size() > chars ? h.substr(h.size() - chars) : h;
}

void CommandSession::typeAll(std::initializer_list<const wchar_t*> lines)
{
    for (const wchar_t* text : lines)
        type(text);
}

mmLine& CommandSession::addLine(double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(x0, y0, 0));
    line->addPoint(mmPoint(x1, y1, 0));
    return add(line);
}

// The radius is set before add(), which works out the grips and the extent.
mmCircle& CommandSession::addCircle(double cx, double cy, double radius)
{
    auto circle = makePooledEntity<mmCircle>();
    circle->addPoint(mmPoint(cx, cy, 0));
    circle->radius = radius;
    return add(circle);
}

bool CommandSession::saveDxf(const std::filesystem::path& path, std::wstring& error)
{
    buildDimensionBlocks(drawing, view.glyphTable);
    return writeDxfDrawing(path, drawing, &drawing.imageDefs, error);
}
