// The one-time set-up of a view: binding to its frame, the input aids, the
// command state and the GL objects the view keeps.
#include "my_view.h"

#include "app_state.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "gl_extension.h"
#include "raster_image_def.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Raster tiles stay well inside what the GL accepts as one texture.
int rasterTileSizeFor(int maxTextureSize)
{
    // A limit of 4096 gives tiles of 2048 and a limit of 2048 gives 1024. A limit of 0, left when
    // the query yields nothing, gives 0.
    return maxTextureSize > 2048 ? 2048 : maxTextureSize / 2;
}

} // namespace

void CMyView::initWorkspace()
{
    // bindToFrame dereferences the frame without a test, so set-up stops here. Nothing has been
    // reset at this point and the view keeps its earlier state.
    if (!frame) {
        frameServices().messageBox(L"Error in initializing workspace!");
        return;
    }

    insertPreview.reset();
    highlightCount = 0;
    commandBoxShown = false;
    wheelMovedAgain = false;
    wheelTimerRunning = false;

    placeInputBoxes();

    viewAxes[0] = Vector3D(1.0, 0.0, 0.0);
    viewAxes[1] = Vector3D(0.0, 1.0, 0.0);
    viewAxes[2] = Vector3D(0.0, 0.0, 1.0);
    // The plane normal belongs to the application, not to this view, so setting up one view
    // changes it for all. It is read from viewAxes[2], which must be set first.
    appState().viewPlaneNormal = viewAxes[2];

    resetOrbit(false);
    for (float& angle : orbitAngles)
        angle = 0.0f;
    viewPreset = 0;

    singlePick = false;
    showGrips = true;
    commandId = 0;
    commandStep = 0;
    inputMode = 0;
    valueRequestKind = 0;
    moduleInputMode = 0;
    extensionCommandId = 0;
    extensionStep = 0;
    moduleSubCommand = false;
    moduleInputPending = false;
    // Also application-wide: a temporary entity noted while another view was in use is dropped
    // from here too.
    appState().tempEntity = nullptr;
    reloadRasters = true;
    regenDisplayLists = false;
    refitSplines = false;
    topMost = false;
    moveCount = 0;
    tracking.acquired.clear();
    trackingCandidates.clear();
    leftButtonDown = false;
    panDragging = false;
    ctrlDown = false;
    shiftDown = false;
    cursorPixel = PixelPoint{};
    cursorPoint = mmPoint();
    pickPoint = mmPoint();
    lastModifierKey = 0;
    viewHasFocus = false;
    suppressNextChar = false;
    selectionWindowOpen = false;
    paperPanX = 0;
    paperPanY = 0;
    paperZoom = 1.0;

    // Must precede the GL step, which writes the tile size and the mipmap flag into the drawing
    // bound here.
    bindToFrame();

    // The guard keeps the context current until the function returns. Without a context only the
    // GL objects are skipped; the rest of the set-up stands.
    ContextGuard gl(*window);
    if (gl.current() && glContextCurrent())
        makeWorkspaceGLObjects();
}

// imageDefs and imageHandles point into the drawing itself, so they are valid only while it lives.
// If the frame has no drawing, they keep their earlier values while drawing becomes null. The
// palette is handed on even when it is null.
void CMyView::bindToFrame()
{
    drawing = frame->drawing();
    commandWindow = frame->commandWindow();
    SelectionPalette* palette = frame->propertiesPalette();
    if (drawing) {
        imageDefs = &drawing->imageDefs;
        imageHandles = &drawing->imageHandles;
        drawing->model.selection.setPalette(palette);
    }
    if (layout)
        layout->selection.setPalette(palette);
}

void CMyView::placeInputBoxes()
{
    // Client coordinates: the boxes are moved to the cursor when shown.
    distanceBox.controlId = DistanceBoxId;
    distanceBox.rect = {100, 100, 160, 120};
    // The text area leaves 3 pixels at the sides and 2 above and below within framedWidth by
    // height: 50 by 20 gives right 47 and bottom 18, and the angle box's 30 gives right 27. Change
    // these values together.
    distanceBox.formatRect = {3, 2, 47, 18};
    distanceBox.framedWidth = 50;
    distanceBox.gripWidth = 50;
    distanceBox.height = 20;

    angleBox.controlId = AngleBoxId;
    angleBox.rect = {180, 100, 240, 120};
    angleBox.formatRect = {3, 2, 27, 18};
    angleBox.framedWidth = 30;
    angleBox.gripWidth = 50;
    angleBox.height = 20;

    for (CDynEdit* box : {&distanceBox, &angleBox}) {
        box->text.clear();
        box->framed = true;
        box->textColour = BoxBlack;
    }

    commandBox.controlId = CommandBoxId;
    commandBox.rect = {300, 100, 360, 120};
    commandBox.text.clear();
    commandBoxShown = false;

    hideInputBoxes();
}

// Returns both boxes to their starting state, with the distance box as the one that takes input:
// white, its text selected, the angle box grey. distanceBoxActive repeats that choice and must
// agree with the two active flags. The texts themselves are not cleared here.
void CMyView::hideInputBoxes()
{
    distanceBox.shown = false;
    distanceBox.active = true;
    distanceBox.backgroundColour = BoxWhite;
    distanceBox.textSelected = true;
    angleBox.shown = false;
    angleBox.active = false;
    angleBox.backgroundColour = BoxGrey;
    angleBox.textSelected = false;
    for (CDynEdit* box : {&distanceBox, &angleBox}) {
        box->framed = true;
        box->textColour = BoxBlack;
        box->typed = false;
        box->edited = false;
        box->locked = false;
    }
    distanceBoxActive = true;
    dynamicDisplay->boxesChanged();
}

void CMyView::makeWorkspaceGLObjects()
{
    GLint maxTextureSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize);
    if (drawing)
        drawing->rasterTileSize = rasterTileSizeFor(maxTextureSize);

    // The lists live in the shared context, so a view set up again keeps its own.
    if (pickBoxList == 0) {
        // glGenLists returns 0 on failure; pickBoxList then stays 0 and the next set-up tries
        // again.
        pickBoxList = glGenLists(1);
        if (pickBoxList != 0) {
            glNewList(pickBoxList, GL_COMPILE);
            glBegin(GL_LINE_STRIP);
            glVertex2f(-3.0f, -3.0f);
            glVertex2f(3.0f, -3.0f);
            glVertex2f(3.0f, 3.0f);
            glVertex2f(-3.0f, 3.0f);
            // A line strip does not close itself, so the first corner is repeated. The result is a
            // square of side 6 centred on the origin.
            glVertex2f(-3.0f, -3.0f);
            glEnd();
            glEndList();
        }
    }

    chooseCacheMode();
    if (drawing)
        drawing->autoMipmaps = isGLExtensionSupported("GL_SGIS_generate_mipmap");

    buildGlyphTable();
    if (overlayBuffer == 0)
        glGenBuffers(1, &overlayBuffer);
}
