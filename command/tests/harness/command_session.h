#pragma once

#include "circle.h"
#include "command_dialogs.h"
#include "command_line.h"
#include "drawing_data.h"
#include "line.h"
#include "module_events.h"
#include "module_host.h"
#include "my_view.h"
#include "selection_set.h"
#include "temp_environment.h"
#include "view_frame.h"
#include "view_host.h"
#include "view_services.h"

#include <initializer_list>
#include <map>
#include <memory>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// Timers of the session's view on a clock that only moves when told.
class SessionClock : public ViewTimerService {
public:
    long now = 0;
    CMyView* view = nullptr;

    void startTimer(int id, int intervalMs) override;
    void killTimer(int id) override;
    bool running(int id) const { return timers_.count(id) != 0; }
    // Moves the clock on, firing every timer that falls due on the way.
    void advance(long ms);

private:
    struct Timer {
        int interval = 0;
        long due = 0;
    };
    std::map<int, Timer> timers_;
};

// Where the keyboard goes in the session.
enum class SessionFocus { InputLine, View, CommandBox, DistanceBox, AngleBox };

// Counts what the drawing and the interpreter announce to modules.
class RecordingModuleEvents : public ModuleEventSink {
public:
    std::vector<int32_t> created, modified, deleted;
    std::vector<std::wstring> begun, ended;
    void onObjectCreated(int32_t id) override { created.push_back(id); }
    void onObjectModified(int32_t id) override { modified.push_back(id); }
    void onObjectDeleted(int32_t id) override { deleted.push_back(id); }
    void onCommandBegin(const std::wstring& text) override { begun.push_back(text); }
    void onCommandEnd(const std::wstring& name) override { ended.push_back(name); }
};

// Dialogs answered by the test: the files RASTER gets, whether a printer
// is set up.
class ScriptedDialogs : public CommandDialogs {
public:
    std::vector<std::wstring> rasterFiles;
    bool printerReady = false;
    std::wstring exportImageFile;
    std::vector<std::wstring> chooseRasterFiles() override { return rasterFiles; }
    std::wstring chooseExportImageFile() override { return exportImageFile; }
    bool preparePlotScale(CMyView&) override { return printerReady; }
};

// A typed session on a new drawing: one model view of 1000 x 800 pixels
// showing (0, 0) at its centre at one pixel per unit, the command line bound
// to it, and fakes for the clock, the window, the dialogs and the module
// host. Process-wide state (AppState, system variables, the installed
// services) is reset on construction and restored on destruction, and the
// settings go to a temporary folder.
class CommandSession {
public:
    static constexpr int Width = 1000;
    static constexpr int Height = 800;

    CommandSession();
    ~CommandSession();
    CommandSession(const CommandSession&) = delete;
    CommandSession& operator=(const CommandSession&) = delete;

    // Types the text where the keyboard is, then presses Enter.
    void type(const std::wstring& text);
    // Types each line as type() does.
    void typeAll(std::initializer_list<const wchar_t*> lines);
    // Types the characters without Enter.
    void typeChars(const std::wstring& text);
    // One key (a code of view_keys.h) with the character it types, if any,
    // where the keyboard is.
    void key(int code, wchar_t ch = 0, bool ctrl = false);
    // Moves the clock on by ms, firing due timers.
    void tick(long ms);

    // The window pixel of a drawing point and back, through the view's
    // model-space transform.
    PixelPoint pixelOf(double x, double y) const;
    // Moves the mouse over a drawing point through the view's mouse-move
    // handler: the cursor pixel, the cursor and pick points (view
    // coordinates) follow and the view takes the keyboard.
    void pointAt(double x, double y);
    // Recomputes the view's transforms after its zoom, pan or size changed.
    void refreshTransforms();

    // Adds a finished entity to model space with the next id; returns it.
    template <class Entity>
    Entity& add(EntityHandle<Entity> entity)
    {
        entity->id = drawing.model.nextEntityId();
        entity->shown = true;
        entity->updateGrips();
        entity->updateExtent();
        Entity& ref = *entity;
        AddEntity(drawing.model, entity);
        return ref;
    }

    // A finished line from (x0, y0) to (x1, y1) and a finished circle.
    mmLine& addLine(double x0, double y0, double x1, double y1);
    mmCircle& addCircle(double cx, double cy, double radius);

    // Saves the drawing as the program does: dimension blocks made anew from
    // the dimensions, then the DXF writer. False with the writer's message.
    bool saveDxf(const std::filesystem::path& path, std::wstring& error);

    // The tail of the history from its last n lines.
    std::wstring historyTail(std::size_t chars) const;

    SessionFocus focus = SessionFocus::InputLine;
    bool documentModified = false;
    // The main frame's queue of raster files.
    std::vector<std::wstring> rasterQueue;
    // What the frame gives as the Model tab's view (the session's view works
    // as a layout's view); none by default.
    CMyView* modelTabView = nullptr;

    ScopedTempXdg xdg;
    DrawingData drawing;
    CMyView view;
    CCustomEdit2 line;
    SessionClock clock;
    ScriptedDialogs dialogs;
    RecordingModuleEvents events;

private:
    class Window;
    class Host;
    class Frame;
    class LineHost;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Host> host_;
    std::unique_ptr<Frame> frame_;
    std::unique_ptr<LineHost> lineHost_;
    ModuleEventSink* previousSink_ = nullptr;
};

// Key code of a typed character (its upper-case letter or digit; 0 for the
// characters that have no key of their own here).
int keyCodeOf(wchar_t ch);
