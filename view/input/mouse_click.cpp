// The left button over the view: a grip grab, a pick or a selection window,
// or a point for the running command. Clicks never read the mouse message's
// position: the last mouse move left the cursor and pick points behind.
#include "my_view.h"

#include "app_state.h"
#include "command_output.h"
#include "locked_layers.h"
#include "object.h"
#include "point_input_table.h"
#include "viewport.h"

namespace {

// The two dynamic-input boxes as a new point finds them.
void resetInputBoxes(CMyView& view)
{
    CDynEdit& distance = view.distanceBox;
    distance.framed = true;
    distance.active = true;
    distance.backgroundColour = BoxWhite;
    distance.textSelected = true;
    distance.edited = false;
    distance.typed = false;
    distance.locked = false;
    CDynEdit& angle = view.angleBox;
    angle.framed = true;
    angle.active = false;
    angle.backgroundColour = BoxGrey;
    angle.textSelected = false;
    angle.edited = false;
    angle.typed = false;
    angle.locked = false;
    view.distanceBoxActive = true;
    view.window->takeFocus();
    view.viewHasFocus = true;
}

void submit(CMyView& view, const ClickSubmission& submission)
{
    if (submission.submit && view.commandWindow)
        view.commandWindow->runLine(submission.text, true);
}

} // namespace

void CMyView::onLButtonDown()
{
    AppState& state = appState();
    if (state.dynInputOn && state.tempPointIndex > 0 && distanceBox.framed)
        resetInputBoxes(*this);
    commandBoxShown = false;
    if (commandId == 9001) {
        orbitCentre[0] = cursorPoint.x;
        orbitCentre[1] = cursorPoint.y;
        orbitCentre[2] = cursorPoint.z;
    }
    if (selectionWindowOpen) {
        selectionWindowClick();
        return;
    }

    const bool paper = isLayout && paperSpaceActive;
    ClickPoint click;
    click.offX = paper ? 0.0 : coordOffset.x;
    click.offY = paper ? 0.0 : coordOffset.y;
    click.scale = paper ? pixelsPerMm * paperZoom : currentZoom();

    // Working in a viewport's model space, only the viewport takes clicks.
    if (isLayout && !paperSpaceActive) {
        const mmViewport* current = layoutViewport(currentViewportId);
        if (current) {
            const DrawingRect& e = current->extent;
            if (paperCursor.x < e.minX || paperCursor.x > e.maxX || paperCursor.y < e.minY || paperCursor.y > e.maxY)
                return;
        }
    }

    leftButtonDown = true;
    if (snapInfo.kind == SnapKindNearest)
        pickPoint = mmPoint(snapInfo.x, snapInfo.y, snapInfo.z);

    const bool moduleRuns = extensionCommandId != 0;
    bool pick = false;
    if (state.gripHot && state.tempEntity && commandId == 0 && !moduleRuns && !state.tempEntity->extensionCreated) {
        // Its layer may have been locked since it was selected.
        if (drawing && LockedLayers(&drawing->layers).holds(*state.tempEntity))
            commandOutput().echoMessage(LockedObjectMessage);
        else
            grabGrip();
        return;
    }
    if (commandId == 0 && !moduleRuns)
        pick = true;
    else if (inputMode == 2)
        pick = true;

    if (pick) {
        const mmPoint w(pickPoint.x + click.offX, pickPoint.y + click.offY, pickPoint.z);
        bool lockedHit = false;
        const int32_t hit = pickEntityAtCursor(click.scale, click.offX, click.offY, &lockedHit);
        EntitySpace* space = activeSpace();
        mmObject* entity = hit >= 0 && space ? FindEntity(*space, hit) : nullptr;
        if (entity) {
            int delta = 0;
            if (inputMode == 2 && singlePick) {
                highlightCount += entity->setSelected(true, delta);
                addToSelection(hit, true);
                inputType = 4;
                inputPoint = w;
                submit(*this, emptySubmission());
                return;
            }
            if (lastModifierKey == 16) {
                highlightCount += entity->setSelected(false, delta);
                removeFromSelection(hit, true);
                if (!textureCaching)
                    deselectedSet.remove(hit, true);
            } else {
                highlightCount += entity->setSelected(true, delta);
                addToSelection(hit, true);
                if (!textureCaching)
                    highlightSnapshot.add(hit, true);
                inputType = 3;
            }
            if (highlightCount >= 100)
                requestRegen();
            else
                repaint();
            return;
        }
        if (lockedHit) {
            // A click on a locked entity neither selects it nor opens a
            // window; it says why, as TRIM and EXTEND do.
            commandOutput().echoMessage(LockedObjectMessage);
            return;
        }
        if (moduleRuns && inputMode == 2 && singlePick) {
            inputType = 4;
            inputPoint = w;
            submit(*this, emptySubmission());
            return;
        }
        if (!singlePick)
            selectionWindowClick();
        return;
    }

    // A point for the running command.
    // The next step starts its tracking acquisition afresh.
    trackingCandidates.clear();
    snapInfo.trackMatchCount = 0;
    snapInfo.acquireArmed = false;
    timers->startTimer(MouseMoveTimer, MouseMoveIntervalMs);
    click.view = pickPoint;
    inputPoint = mmPoint(click.worldX(), click.worldY(), pickPoint.z);
    inputType = 1;

    if (commandWindow) {
        const bool pending = moduleInputPending;
        if (pending)
            moduleInputPending = false;
        if (commandWindow->moduleClick(pending, commandId))
            return;
    }
    submit(*this, applyPointClick(*this, click));
}

void CMyView::onLButtonUp()
{
    if (commandId == 9001) {
        bakeOrbit = true;
        requestRegen();
    }
    if (commandId == 6231)
        panDragging = false;
    leftButtonDown = false;
}
