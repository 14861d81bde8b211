#pragma once

#include "command_params.h"
#include "dynamic_input.h"
#include "input_boxes.h"
#include "opengl_view.h"
#include "pixel_geometry.h"
#include "selection_set.h"
#include "snap_info.h"
#include "tracking_state.h"
#include "view_frame.h"
#include "view_services.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class mmBlockRef;
class mmObject;
class mmDimension;
class mmPolyline;
class mmViewport;
struct PrinterMetrics;
struct GripDrop;

// How a model view starts out for a new or an opened drawing: the zoom is
// the client width divided by zoomDivisor, the pan half the client size
// times the factors.
struct ViewPreparation {
    double zoomDivisor;
    double panXFactor;
    double panYFactor;
};
inline constexpr ViewPreparation NewDrawingPreparation{77.0, 1.05, 1.2};
inline constexpr ViewPreparation OpenedDrawingPreparation{98.0, 0.95, 0.9};

// The drawing view of one tab: model space, or a layout's paper space with
// its viewports into model space. A plain object; the widget that shows it
// forwards its events here and implements the links below. The fields of the
// OpenGL view base are shared with the renderer: among them the drawing and
// layout shown, paperSpaceActive, the coordinate offset, the per-viewport
// lists (viewports()), the current viewport, the paper pan and zoom, the
// orbit state, the stored matrices, the one-shot regeneration requests,
// hoverId and highlightCount. UI thread only.
class CMyView : public COpenGLView {
public:
    // Timers of the view by id, and their intervals.
    static constexpr int TrackingTimer = 100; // acquire a tracking point
    static constexpr int TrackingIntervalMs = 350;
    static constexpr int MouseMoveTimer = 101; // recompute after a click
    static constexpr int MouseMoveIntervalMs = 200;
    static constexpr int WheelTimer = 114; // end of a wheel burst
    static constexpr int WheelIntervalMs = 100;
    static constexpr int RasterQueueTimer = 116; // insert queued raster files
    static constexpr int RasterQueueIntervalMs = 200;
    static constexpr int ActivationTimer = 117; // deferred activation
    static constexpr int ActivationIntervalMs = 150;

    // Control ids of the input aids.
    static constexpr int DistanceBoxId = 145;
    static constexpr int AngleBoxId = 146;
    static constexpr int CommandBoxId = 147;

    CMyView();
    ~CMyView() override;

    // ---- Links to the window system (none owned) ---------------------------

    ViewFrame* frame = nullptr;               // the owning child frame
    CommandLineLink* commandWindow = nullptr; // where submitted text goes
    ViewTimerService* timers = &silentTimers();
    ViewWindow* window = &silentWindow();

    // ---- Mouse-move bookkeeping ---------------------------------------------

    int moveCount = 0;
    bool moved = false;
    bool farSnap = false;     // the snap point lies 5 pixels or more from the mouse
    PixelPoint snapPixel;     // the snap point's window pixel
    PixelPoint basePixel;     // dynamic input: the point the angle is measured from
    PixelPoint pickPixel;     // the pick point's window pixel
    mmPoint savedSnapPoint;   // the last valid snap result
    int zoomDragY = 0;        // last y of a real-time zoom drag
    bool mouseMoved = false;  // set by every move, cleared by the hover pick

    // ---- Object snap and tracking -------------------------------------------

    SnapInfo snapInfo;
    TrackingState tracking;
    std::vector<TrackingPoint> trackingCandidates; // waiting for the tracking timer

    // ---- The running command ------------------------------------------------

    CommandParams commandParams;
    int commandId = 0;       // state id of the running command; 0 none
    int commandStep = 0;     // kept after the command ends
    int inputMode = 0;       // 0 none, 1 point, 2 objects, 3 pan drag, 4 zoom drag
    int savedInputMode = 0;  // the input mode a middle-button pan interrupts
    int cursorMode = 0;      // the input mode the cursor drawing shows
    bool singlePick = false; // one pick selects one object and ends the step
    bool showGrips = true;
    int keepTempFromStep = 0; // Esc below this step marks the temporary entity erased
    int valueRequestKind = 0; // what a module's value prefix delivers
    int moduleInputMode = 0;  // a module's input hint
    mmPoint moduleBasePoint;
    int inputType = 0;        // the last input handed to a module
    mmPoint inputPoint;       // the last picked point
    mmPoint lastPoint;        // the last point given to the command, base of "@"
    std::wstring inputText;   // the last input line
    int extensionCommandId = 0;
    bool commandUndoStepOpen = false;
    bool moduleUndoStepOpen = false;
    int extensionStep = 0;
    bool moduleSubCommand = false;
    bool moduleInputPending = false;

    // ---- Mouse and keyboard -------------------------------------------------

    bool leftButtonDown = false;
    bool panDragging = false;
    bool ctrlDown = false;
    bool shiftDown = false;
    PixelPoint cursorPixel;   // the last mouse position
    int lastModifierKey = 0;  // 16 (Shift) makes a pick deselect
    bool viewHasFocus = false;
    bool keyUnhandled = false;
    bool suppressNextChar = false;
    bool topMost = false;     // a module keeps its window on top: no focus grab

    // ---- Points, in view coordinates (drawing less the coordinate offset) --

    mmPoint cursorPoint;      // under the crosshair
    mmPoint pickPoint;        // what a click takes: snap and tracking applied
    Offset paperCursor;       // the cursor in paper coordinates (a layout)

    // ---- Selection ----------------------------------------------------------

    // Without a texture cache: ids the overlay draws normal once, and ids it
    // draws highlighted once.
    SelectionSet deselectedSet;
    SelectionSet highlightSnapshot;
    bool selectionWindowOpen = false;
    // Five vertices, the fifth repeating the first: the rectangle preview
    // and the selection window. Never part of a drawing.
    std::unique_ptr<mmPolyline> rubberRect;

    // ---- Entities the overlay shows (owned, not in the drawing) ------------

    EntityHandle<mmBlockRef> insertPreview;  // INSERT under the cursor
    EntityHandle<mmDimension> dimensionEdit; // a dimension reshaped while dragged
    // A linear dimension being placed or dragged measures x with a
    // horizontal line (1) or y with a vertical one (0); kept between moves.
    int linearDimHorizontal = 1;

    // ---- What the uncached overlay drew last (taken down by drawCursor) ----

    PixelPoint lastCursorPixel; // window pixel of the cursor drawn
    mmPoint lastCursorWorld;    // the cursor point, view coordinates
    mmPoint lastSnapPoint;      // the snap marker drawn, view coordinates
    // GL list holding every XOR figure of the last uncached overlay, so the
    // next frame draws exactly those once more; 0 when there is none.
    unsigned int xorFigureList = 0;
    bool xorFiguresShown = false; // the list's figures are on the screen

    // ---- Set-up and display -------------------------------------------------

    Vector3D viewAxes[3];
    unsigned int pickBoxList = 0;   // GL display list of the pick box
    unsigned int overlayBuffer = 0; // GL buffer of the overlay's previews
    bool hoverEnabled = false;      // the frame's hover pick runs on this view
    bool showSystemCursor = false;  // the arrow stays visible (context menu)

    // ---- Navigation ---------------------------------------------------------

    bool wheelMovedAgain = false;
    bool wheelTimerRunning = false;
    bool zoomWarningArmed = true;   // the zoom-limit warning is shown once

    // ---- Input aids ---------------------------------------------------------

    CDynEdit distanceBox;
    CDynEdit angleBox;
    bool distanceBoxActive = true; // typed keys go to the distance box
    mmPoint guidePoints[4];        // the two distance guides, window pixels
    CAutoCombo commandBox;
    bool commandBoxShown = false;

    // ---- Raster queue and page set-up ---------------------------------------

    int rasterQueueIndex = 0; // next file of the main frame's raster queue
    std::wstring rasterFailure; // why the last image file read for a command was not read
    // This view's printer set-up, as the application's printing code keeps
    // it; empty until the first activation.
    std::any pageSetup;

    // ---- Operations ---------------------------------------------------------

    // Binds the view to its frame and resets the command and input state;
    // with a GL context current (through the window) also sets the raster
    // tile size and mipmap flag of the drawing, the cache mode, the pick box
    // and the overlay buffer. Without a frame shows "Error in initializing
    // workspace!" and changes nothing.
    void initWorkspace() override;
    // The GL half of the workspace set-up, for a view whose context did not
    // exist yet when the workspace was set up.
    void makeWorkspaceGLObjects();
    // Model space with one viewport fitted to the client size; the workspace
    // is initialised before the offset is cleared when asked.
    void prepareView(const ViewPreparation& constants, bool initWorkspaceFirst);

    // The framework's activation: arms the deferred activation.
    void onActivateView(bool activating);
    // Makes the view the current one of its frame and of the main frame.
    void activate();
    // A timer of the view is due. False for an id the view does not use.
    bool timerFired(int id);

    // Marks the scene for regeneration and repaints; nothing before the
    // first view has been activated.
    void requestRegen();
    // GL. Renders the scene once with the output flag given.
    void renderForOutput(bool output);
    // GL. Renders the view again as 4 x 4 zoomed tiles of the window (its
    // size cut to multiples of 4) into an image file of the MIME type, four
    // times the size; the viewport's shift, pan and zoom end as before.
    // False, with an "Error: " message box naming the file and no file
    // left, when the type has no encoder or the picture can't be made.
    bool plotView(int width, int height, const std::wstring& path, const std::wstring& mimeType);

    // The next object id of the space worked on (the layout's in paper
    // space, else the drawing's), advancing that counter; -1 without a
    // drawing.
    int32_t nextEntityId();
    // The selection set of the space worked on; null without a drawing.
    SelectionSet* activeSelection();

    // ---- Navigation ---------------------------------------------------------

    // Fits the visible model-space entities into the window with a margin
    // of 10 pixels (in paper space: the current viewport, margin 50). Very
    // large coordinates set the coordinate offset. False, with the message
    // in message and nothing changed, when the range is too big or empty.
    bool zoomExtents(std::wstring& message);
    // Zooms to the rectangle of view coordinates (x1, y1)-(x2, y2) with a
    // pixel margin, through zoomToPixelRect or its layout form. False, with
    // nothing changed, for a window of zero width or height.
    bool zoomWindow(double x1, double y1, double x2, double y2, int margin);
    // Zooms so that the window pixels (a, b)-(c, d), y from the top, fill
    // the window less the margin; the model tab's form, and the layout's
    // (paper space, or the current viewport's model space). False, with
    // nothing changed, when the rectangle or the resulting zoom is degenerate.
    bool zoomToPixelRect(double a, double b, double c, double d, int margin);
    bool zoomToPixelRectLayout(double a, double b, double c, double d, int margin);
    // Sets the zoom of the current viewport about the window centre. False,
    // with nothing changed, for a zoom that is not a finite number above 0.
    bool zoomToScale(double zoom);
    // After the model view moved: when the window centre lies so far from
    // the coordinate offset that single precision there is coarse, the
    // offset moves to the centre and the view shows the same. Only while no
    // command but ZOOM holds points; a layout keeps its offset.
    void keepOffsetNearView();
    // Writes the coordinates under cursorPixel to the status bar.
    void showCursorCoordinates();
    // The wheel turned by delta (120 a notch, the 16-bit value of the
    // message): zooms about the cursor and runs the wheel timer.
    void onMouseWheel(int flags, int delta, PixelPoint point);
    // The middle button: a pan drag, with Shift an orbit about the cursor.
    void onMButtonDown(bool shift);
    void onMButtonUp(bool shift);
    // The drags of navigation for a mouse move to (x, y): the real-time
    // zoom of ZOOM, the pan drag (with Shift in a model tab an orbit) and
    // the orbit of 3DORBIT. False when no such drag runs.
    bool dragNavigation(int x, int y);
    // The two plane coordinates where the pick ray of the pixel (x, y),
    // through the transform without the orbit, meets the plane through the
    // three points. False when the ray can't be formed.
    bool cursorOnPlanPlane(const mmPoint& p0, const mmPoint& p1, const mmPoint& p2, double& x, double& y);

    // ---- Mouse move, object snap and tracking -----------------------------

    // The mouse moved to the client pixel (x, y): a drag pans, zooms or
    // orbits; any other move runs the snap pass, places the cursor and pick
    // points, applies tracking, writes the coordinates to the status bar,
    // stretches the rectangle that follows the cursor and takes the focus.
    void onMouseMove(int x, int y);
    // Whether a move runs the snap pass: not with the left button down, in
    // an object selection, or with 100 or more entities highlighted and no
    // command running.
    bool snapPassAllowed();
    // The snap pass at cursorPixel over the space worked on; the result
    // stays in snapInfo (kind 0 and entity -1 for none) until the next pass.
    void runSnapPass();
    // A move without a snap pass: no snap point and no hot grip are left
    // from an earlier pass.
    void dropSnapResult();
    // Pixels per view unit of the space worked on.
    double workingScale();
    // Forgets the acquired tracking points, the candidates and the hover
    // state of the acquisition.
    void resetTracking();
    // Moves the view point (x, y) onto the tracking line the cursor passes
    // within 10 pixels of, or onto the crossing of two such lines.
    void alignToTrackingPoints(double& x, double& y);
    // The tracking timer is due: acquires the candidates, or releases the
    // acquired points the cursor rests on.
    void trackingTick();

    // Reads the default printer's page (the defaults without a printer) and
    // fits the paper frame into the client area less 100 pixels each way;
    // sets pixelsPerMm. False when the printer's page cannot be read
    // (metrics unchanged) or the client area is empty (metrics computed).
    bool updatePaperMetrics();
    // The same with the page of a printer already read.
    bool setPaperMetrics(const PrinterMetrics& metrics);

    // A layout view's first viewport, 10 % to 90 % of the sheet, made
    // current. Null outside a layout view or without paper metrics.
    mmViewport* createDefaultViewport();
    // The viewport of this layout view looks at what the Model tab's window
    // shows, zoomed from the window's numbers so that what it shows and the
    // view it keeps are one. Nothing without a Model tab of some size.
    void showModelTabView(mmViewport& viewport);
    // Draws the current viewport's frame thin while paper space is active,
    // heavy while its model space is worked on.
    void markCurrentViewport(bool paper);

    // A double click: in a layout with no command running, enters the
    // viewport under the cursor or returns to paper space. True when the
    // click was used for that.
    bool onLButtonDblClk();
    // Shows the system arrow over the view; always true.
    bool onSetCursor();
    void onMouseLeave();
    // Clears the orbit anchor and matrix; pending asks the next scene to
    // bake the orbit.
    void resetOrbit(bool pending);

    // Deselects everything and hides the input aids; clearTemporary drops
    // the temporary entity as well.
    void clearSelectionAndInput(bool clearTemporary);
    // Clears the active selection and the selected flags of its entities.
    void deselectAll();
    // After a layer change: what the selection holds on a locked, frozen or
    // hidden layer leaves it.
    void dropUnselectableFromSelection();

    // ---- Command state machine (view_commands.cpp) -------------------------

    // A temporary entity the running command owns outside the drawing (a
    // dimension or hatch under construction); appState().tempEntity points
    // at it while it is the temporary entity.
    EntityPtr commandEntity;

    // Enters the command state stateId: input mode, step, single pick and the
    // temporary entity. text is the image file of RASTER. Always true; an id
    // without a row changes nothing.
    bool startCommand(int stateId, const std::wstring& text = {});
    // Ends the running command: OnCommandEnd, the resets, the selection
    // rule, tracking, the input boxes and a pending regeneration.
    void endCommand();
    // Ends a running module entry; a built-in command keeps running.
    void endExtensionCommand();
    // What a built-in command (module false) or a module entry (true)
    // changes from its start to its end is one undo step of the drawing;
    // opening again first stores the step left open.
    void openUndoStep(bool module);
    void closeUndoStep(bool module);
    // At the end of a mouse move: the dimension being placed and the block
    // reference being inserted follow the cursor.
    void placeCommandEntity();
    // Appends a point to the temporary entity and makes it lastPoint.
    void addCommandPoint(double x, double y, double z);
    // The current settings of the drawing stamped on a new entity, with the
    // next object id of the space worked on (the counter is not advanced).
    void applyCurrentSettings(mmObject& entity);
    // Rubber rectangle: all five vertices at (x, y), made the temporary
    // entity (start) or not (reset); stretch moves the opposite corner.
    void startRubberRect(double x, double y);
    void resetRubberRect(double x, double y);
    void stretchRubberRect(double x, double y);
    // PLINE: the picked point (view coordinates) becomes the next vertex
    // with the bulge of the current mode, then its text goes to the
    // command line as picked input.
    void addPolylineVertex(double x, double y);
    // The same without the command line: false when PLINE is not running.
    // placed gets the point in drawing coordinates.
    bool placePolylineVertex(double x, double y, mmPoint& placed);

    // ---- Selection of the space worked on (selection_pick.cpp) ------------

    int32_t getSelectedId(int32_t index);
    void addToSelection(int32_t id, bool refresh);
    void removeFromSelection(int32_t id, bool refresh);
    int32_t getSelectedCount();
    void clearSelectionFlag();
    // Selects every visible entity of the space (Ctrl+A) and leaves the
    // count as the command line's pending message.
    void selectAll();
    // A click of a selection window: the first opens it at the cursor, the
    // second selects through it.
    void selectionWindowClick();
    // The hover pick: the topmost visible entity under the cursor becomes
    // hoverId (-1 for none).
    void findEntityUnderCursor();
    // A starting command draws its own feedback: the hover highlight goes.
    void dropHover();

    // ---- Mouse clicks (mouse_click.cpp, point_input_table.cpp, pick.cpp) --

    // The left button went down or up over the view. Neither reads the mouse
    // position: clicks take what the last mouse move left behind (cursorPixel,
    // cursorPoint, pickPoint). The second press of a double click goes to
    // onLButtonDblClk, never here.
    void onLButtonDown();
    void onLButtonUp();
    // The pick of a click with no command or in a selection step: the topmost
    // entity under the cursor within 10 pixels; scale is pixels per unit of
    // the space, (offX, offY) its offset. The id, or -1 when nothing is hit.
    // Entities on locked layers are passed over unless the step picks one
    // object for a command (a boundary, say); lockedHit, when given, is set
    // when one of them lay under the cursor.
    int32_t pickEntityAtCursor(double scale, double offX, double offY, bool* lockedHit = nullptr);
    // A point typed at an object-selection prompt picks as a click there
    // does: the entity drawn last at the drawing point is selected (false
    // when none is); lockedHit as above.
    bool selectAtTypedPoint(const mmPoint& point, bool* lockedHit);
    // Whether the step picks one object for a command, which may lie on a
    // locked layer: it is not edited through the selection.
    bool picksLockedEntities() const { return commandId != 0 && inputMode == 2 && singlePick; }

    // ---- Grip editing (grip_edit*.cpp) -------------------------------------

    // The hot grip comes from the snap pass of the mouse move (makeGripHot).
    // A press on a hot grip: grip editing starts with that grip grabbed.
    void grabGrip();
    // The next press: the grabbed grip goes to the pick point p (view
    // coordinates; (offX, offY) the offset of the press).
    std::wstring dropGrip(const mmPoint& p, double offX, double offY);
    // The drop itself, for a press and for a typed point alike. A drop that
    // would leave no sound shape is refused: the answer says why, the entity
    // stays and the drag goes on. Empty when the drop was made.
    std::wstring dropGrip(const GripDrop& drop);
    // Grip editing ends without a drop (Esc): the entity keeps its shape.
    void cancelGripEdit();

    // ---- Keyboard (view_keys.cpp) ------------------------------------------

    // key is the key code of view_keys.h, ch the character it types (0 for
    // none), ctrlHeld whether Ctrl is down at this moment.
    void OnKeyDown(int key, wchar_t ch, bool ctrlHeld);
    void OnKeyUp(int key);
    void OnChar(wchar_t ch);
    // Enter in the floating command box: runs its text as typed.
    void onCommandBoxChoice();

    // ---- Dynamic input (dynamic_input*.cpp) ---------------------------------

    // The widgets showing distanceBox and angleBox (not owned).
    DynamicInputDisplay* dynamicDisplay = &silentDynamicInputDisplay();

    // A key press where the keyboard is: the view (boxId 0) or the box with
    // that control id. The boxes' filter sees it first, then the view's key
    // handlers or the box's own editing.
    void dispatchKey(int key, wchar_t ch, bool ctrlHeld, int boxId = 0);
    // The filter's rules for a key going down; true when it was used up.
    bool preTranslateKeyDown(int key);
    // LINE, PLINE and 3DPOLY with a point given: the boxes take the typed
    // characters. A value character goes into the active box; any other
    // hands the boxes' text and the character to the command line.
    bool boxesTakeTyping() const;
    void typeIntoBoxes(wchar_t ch, const CDynEdit* focusedBox);
    void handValuesToCommandLine(wchar_t ch);
    // A left button press over the view or a box: the boxes start afresh.
    void preTranslateLeftButtonDown();
    // LINE, PLINE and 3DPOLY: a key the view's key-down handler gives the boxes.
    void routeDynamicInputKey(int key, wchar_t ch);
    // Start of a mouse move: the boxes along the running command's rubber band.
    void updateDynamicInput();
    // After the snap pass: the boxes beside the segments of a hot or dragged grip.
    void updateGripDynamicInput();
    // After the pick point is known: its pixel and the typed values' lock.
    void applyDynamicInputLock();
    // The typed values become the next point, submitted as a pick.
    void commitDynamicInput();
    void refreshDynamicBoxes();

    // ---- Overlay (overlay.cpp, command_preview.cpp, uncached_overlay.cpp) --

    // GL. Over the cached scene: highlight, the command's preview, tracking,
    // snap markers, the temporary entity, the selection window, the input
    // guides and the cursor.
    void drawOverlay() override;
    // GL. Without the cache: the same figures in XOR over the last frame.
    void drawUncachedOverlay() override;
    // GL. Takes down the XOR figures the last uncached overlay drew.
    void drawCursor() override;
    // The grey level and the logic operation the overlay uses against it:
    // AND on a white background, OR on the dark one.
    void setBackgroundLevel(float level) override;
    // GL. rubberRect as a selection window (blue, left to right) or a
    // crossing window (green, dashed, right to left); nothing unless it has
    // five vertices.
    void drawSelectionWindow();
    // GL. The temporary five-vertex rectangle as a line strip, less the
    // coordinate offset unless noOffset or paper space is active.
    void drawRubberRectangle(bool noOffset);
    // GL. The selection moved, rotated or scaled from the base point towards
    // the cursor, and the reference being inserted, drawn once.
    void drawMovePreview();
    void drawRotatePreview();
    void drawScalePreview();
    void drawInsertPreview(mmBlockRef& reference);

    // GL. Deletes the pick box and the overlay buffer, then the base's GL objects.
    void releaseGL() override;
    const mmObject* temporaryEntity() const override;
    bool isActiveViewOfFrame() const override;

private:
    // Steps of the snap pass and of the mouse move.
    void releaseHotGrip();
    void makeGripHot(mmObject& entity, int gripIndex);
    void settleSnapResult(bool command, bool osnap, std::uint16_t mode, bool candidateOffered);
    void offerTrackingCandidate();
    void armTrackingAcquisition();
    // The mouse's drawing point without snap or tracking; false, with l and
    // h unchanged, when the pixel has no point (a pick ray off the plane).
    bool plainCursorPosition(int x, int y, double& l, double& h);
    void placeCursorAndPickPoint(int x, int y, double& l, double& h, double& z);
    void applyTracking(double& l, double& h, double z);
    void reportCursor(double l, double h, double z);
    void stretchRectangles();
    void takeFocusOnEnter();

    void bindToFrame();
    bool dynamicInputFilterApplies() const;
    void shortDynamicReset();
    void fullDynamicReset();
    void endFigureFromBoxes();
    void unlockBox(CDynEdit& box);
    void placeInputBoxes();
    // Both dynamic-input boxes hidden, the distance box the active one.
    void hideInputBoxes();
    void rasterQueueTick();
    void wheelTick();
    // The viewport entity of the layout with the id; null when there is none.
    mmViewport* layoutViewport(int32_t id) const;
    void repaint();
};

// Zooms the view by the factor of a wheel delta about the zoom centre (the
// cursor's drawing point): one notch in (120) by 1.224, one out by its
// reciprocal. Beyond the zoom limits nothing changes and "Warning: Zoom too
// large!" is shown once until a zoom succeeds again.
void ZoomByFactor(CMyView& view, int delta);

// Selects (or with remove deselects) the visible entities of the space worked
// on that lie inside the view's rubber rectangle, or with crossing also those
// it crosses. True when any entity was hit.
bool SelectByWindow(CMyView& view, bool remove, bool crossing);
