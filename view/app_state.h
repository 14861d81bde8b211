#pragma once

#include "entity_clipboard.h"
#include "point.h"

#include <cstddef>
#include <string>
#include <vector>

class mmBlock;
class mmObject;

// Process-wide state of the running command and the view set-up. Only the
// active view runs commands, so one instance serves every view. UI thread
// only.
struct AppState {
    // The running command's temporary entity (or the entity whose grip is
    // dragged); not owned.
    mmObject* tempEntity = nullptr;
    // Points given to the temporary entity; the hot grip while grips are
    // edited; -1 when no command runs.
    int tempPointIndex = -1;
    // The block definition BLOCK fills; not owned.
    mmBlock* tempBlock = nullptr;
    // A command end clears the selection; cleared keeps it for one end.
    bool deselectAtCommandEnd = true;
    // The idle handler regenerates the active view when no command runs.
    bool regenPending = false;
    // The view's third axis: (0, 0, 1) in plan.
    Vector3D viewPlaneNormal{0.0, 0.0, 1.0};

    // Command texts as the interpreter recorded them, oldest first, at most
    // maxRecentCommands.
    static constexpr std::size_t maxRecentCommands = 20;
    std::vector<std::wstring> recentCommands;
    // The built-in names the floating command box offers.
    std::vector<std::wstring> commandNames;
    // Drawing aids of the status bar; the view and the command line read them.
    bool osnapOn = false;
    bool otrackOn = false;
    bool dynInputOn = false;
    // Object-snap kinds in force (SnapNearest | ...).
    static constexpr int SnapNearest = 0x02;
    static constexpr int SnapEndPoint = 0x04;
    static constexpr int SnapIntersection = 0x08;
    static constexpr int SnapPerpendicular = 0x20;
    int snapModes = SnapNearest | SnapEndPoint | SnapIntersection | SnapPerpendicular;
    // A command's object-snap point is in force: the click takes it and the
    // overlay marks it.
    bool snapMarker = false;
    // A grip of a selected entity is under the cursor (tempEntity and
    // tempPointIndex name it).
    bool gripHot = false;
    // Moves the drawn crosshair up by this share of the pick box (CursYCorr).
    float cursorYCorrection = 0.0f;
    // COPY, CUT and PASTE: the clipboard's content and the base point given
    // at the last COPY or CUT ((0, 0, 0) before the first).
    EntityClipboard entityClipboard;
    mmPoint clipboardBasePoint{0.0, 0.0, 0.0};
};

AppState& appState();
