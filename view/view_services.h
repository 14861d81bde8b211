#pragma once

#include "pixel_geometry.h"

#include <string>

class CMyView;

// Timers of one view by id. Starting an id that runs restarts it with the
// new interval; when a timer is due, the owner calls CMyView::timerFired
// with its id until the view kills it. The widget implements it with Qt
// timers; tests drive a fake clock.
class ViewTimerService {
public:
    virtual ~ViewTimerService() = default;
    virtual void startTimer(int id, int intervalMs);
    virtual void killTimer(int id);
};

// What the view asks of the window that shows it, beyond repaints (ViewHost).
class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    // Makes the window's GL context current; false when it has none.
    virtual bool makeCurrent();
    virtual void doneCurrent();
    // Gives the window the keyboard focus.
    virtual void takeFocus();
    // Hides the system cursor over the window (the view draws its own) or
    // shows the arrow.
    virtual void setCursorHidden(bool hidden);
    // The mouse position in client pixels; false when it is not known.
    virtual bool cursorPosition(PixelPoint& position);
    // Queues a mouse move at the position (no buttons), which reaches the
    // view after the current event.
    virtual void postMouseMove(PixelPoint position);
    // Paints the window now rather than at the next turn of the event loop.
    virtual void repaintNow();
};

// Makes the window's context current for the guard's life.
class ContextGuard {
public:
    explicit ContextGuard(ViewWindow& window) : window_(window), current_(window.makeCurrent()) {}
    ~ContextGuard()
    {
        if (current_)
            window_.doneCurrent();
    }
    ContextGuard(const ContextGuard&) = delete;
    ContextGuard& operator=(const ContextGuard&) = delete;
    bool current() const { return current_; }

private:
    ViewWindow& window_;
    bool current_;
};

// The command line's input as the view reaches it: the view submits text as
// if typed (picked set when it applied the input itself) and sets prompts.
// The command-line model implements it; the view never calls the
// interpreter directly.
class CommandLineLink {
public:
    virtual ~CommandLineLink() = default;
    virtual void runLine(const std::wstring& text, bool picked);
    virtual void showPrompt(const std::wstring& prompt);
    // The message the history shows at the next echo (replacing one waiting).
    virtual void setPendingMessage(const std::wstring& text);
    // A value typed into a dynamic-input box is no number: the history shows
    // it after the prompt with the message a typed number gets, and the
    // prompt stays.
    virtual void refuseTypedNumber(const std::wstring& typed);
    // A key the view does not keep: the input line takes the focus and
    // handles the key-down, then the character it produces (0 for none).
    virtual void forwardKey(int key, wchar_t ch);
    // A character the view left unhandled: appended to the end of the line
    // (dropped when suppressed); the input line takes the focus either way.
    virtual void appendChar(wchar_t ch, bool suppress);
    // The caret goes back to the end of the prompt.
    virtual void caretToPromptEnd();
    // The view is being destroyed: a line bound to it lets it go.
    virtual void viewClosed(const CMyView* view);
    // Space and expression input back to normal (before a right click's Enter).
    virtual void clearInputModes();
    // A line is being typed on it (a word, or an expression over lines):
    // keys typed into the view go on with it.
    virtual bool typingLine() const;
    // A click in a point step while modules may run: the module entry waiting
    // for input (pending) gets the view's input point, otherwise the module
    // command with the id gets its next step. True when a module used the
    // click; the line is then echoed, and a finished command has ended.
    virtual bool moduleClick(bool pending, int commandId);
};

// The main frame's status bar as the views use it.
class StatusBarLink {
public:
    virtual ~StatusBarLink() = default;
    // The MODEL/PAPER indicator: "PAPER" when paper is set, else "MODEL".
    virtual void setSpaceText(bool paper);
    // The COORDS pane: the coordinates under the cursor.
    virtual void setCoordText(const std::wstring& text);
};

// The installed status bar; a silent default when none is installed.
StatusBarLink& statusBar();
// Installs a status bar (not owned); nullptr goes back to the default.
void setStatusBar(StatusBarLink* link);

// Inserts one raster file from the main frame's queue into the view's space
// (an editing operation, installed from above).
class RasterInsertion {
public:
    virtual ~RasterInsertion() = default;
    virtual void insertRasterFile(CMyView& view, const std::wstring& path);
};

RasterInsertion& rasterInsertion();
void setRasterInsertion(RasterInsertion* insertion);

// The silent defaults a view starts with.
ViewTimerService& silentTimers();
ViewWindow& silentWindow();
