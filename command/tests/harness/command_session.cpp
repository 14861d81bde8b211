#include "command_session.h"

#include "app_state.h"
#include "frame_services.h"
#include "render_state.h"
#include "screen_conversion.h"
#include "system_variables.h"
#include "view_keys.h"

#include <cwctype>

void SessionClock::startTimer(int id, int intervalMs)
{
    timers_[id] = Timer{intervalMs, now + intervalMs};
}

void SessionClock::killTimer(int id)
{
    timers_.erase(id);
}

void SessionClock::advance(long ms)
{
    const long end = now + ms;
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it) {
            if (it->second.due <= end && (next == timers_.end() || it->second.due < next->second.due))
                next = it;
        }
        if (next == timers_.end())
            break;
        now = next->second.due;
        next->second.due += next->second.interval;
        if (view)
            view->timerFired(next->first);
    }
    now = end;
}

class CommandSession::Window : public ViewWindow {
public:
    explicit Window(CommandSession& session) : session_(session) {}
    void takeFocus() override { session_.focus = SessionFocus::View; }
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
    view.host = host_.get();
    view.drawing = &drawing;
    view.clientWidth = Width;
    view.clientHeight = Height;
    view.aspectRatio = static_cast<double>(Width) / Height;
    ViewportLists& lists = view.modelViewports;
    lists = ViewportLists{};
    lists.viewportIds.push_back(0);
    lists.viewportShiftX.push_back(0.0f);
    lists.viewportShiftY.push_back(0.0f);
    lists.viewportPanX.push_back(0.0);
    lists.viewportPanY.push_back(0.0);
    lists.viewportZoom.push_back(1.0f);
    lists.viewportScale.push_back(1.0);
    refreshTransforms();

    line.host = lineHost_.get();
    line.attach(&view);
    events.created.clear();
}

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
    // Plan view: the drawing point at the window's centre shifted by the
    // pan, zoom pixels per unit, an orthographic window of one unit a pixel.
    const double zoom = view.currentZoom();
    ViewTransform t;
    for (double& v : t.modelView)
        v = 0.0;
    t.modelView[0] = zoom;
    t.modelView[5] = zoom;
    t.modelView[10] = 1.0;
    t.modelView[12] = view.modelViewports.viewportPanX.empty() ? 0.0 : view.modelViewports.viewportPanX[0];
    t.modelView[13] = view.modelViewports.viewportPanY.empty() ? 0.0 : -view.modelViewports.viewportPanY[0];
    t.modelView[15] = 1.0;
    const double r = Width / 2.0, top = Height / 2.0, n = -100000.0, f = 100000.0;
    for (double& v : t.projection)
        v = 0.0;
    t.projection[0] = 1.0 / r;
    t.projection[5] = 1.0 / top;
    t.projection[10] = -2.0 / (f - n);
    t.projection[14] = -(f + n) / (f - n);
    t.projection[15] = 1.0;
    t.viewport[0] = 0;
    t.viewport[1] = 0;
    t.viewport[2] = Width;
    t.viewport[3] = Height;
    view.modelTransform = t;
    view.paperTransform = t;
    for (int i = 0; i < 16; ++i)
        view.modelMatrix[i] = t.modelView[i];
}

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
        if (view.commandBoxShown) {
            focus = SessionFocus::CommandBox;
            key(code, ch, ctrl);
            return;
        }
        view.OnKeyDown(code, ch, ctrl);
        if (ch && view.keyUnhandled)
            view.OnChar(ch);
        view.OnKeyUp(code);
        if (view.commandBoxShown)
            focus = SessionFocus::CommandBox;
        break;
    case SessionFocus::InputLine:
        line.onKeyDown(code, ctrl);
        if (ch)
            line.onChar(ch);
        break;
    case SessionFocus::CommandBox:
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
    view.cursorPixel = pixelOf(x, y);
    view.cursorPoint = mmPoint(x - view.coordOffset.x, y - view.coordOffset.y, 0.0);
    view.pickPoint = view.cursorPoint;
    focus = SessionFocus::View;
}

std::wstring CommandSession::historyTail(std::size_t chars) const
{
    const std::wstring& h = line.history;
    return h.size() > chars ? h.substr(h.size() - chars) : h;
}
