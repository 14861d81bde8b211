/*
 * Builds and tears down the view's own state and provides the small services its other parts
 * share. Ids and the active selection both come from activeSpace(), so they follow the space being
 * worked on. A regeneration request only marks the scene and asks the host for a repaint; it
 * renders nothing itself. Rendering for output needs a current GL context, while releaseGL checks
 * for one.
 */
#include "my_view.h"

#include "app_state.h"
#include "block_ref.h"
#include "dimension.h"
#include "drawing_data.h"
#include "polyline.h"
#include "raster_image_def.h"
#include "render_state.h"

#include <GL/gl.h>
#include <GL/glext.h>

CMyView::CMyView() : rubberRect(std::make_unique<mmPolyline>())
{
    rubberRect->id = PreviewEntityId;
    rubberRect->closed = false;
    rubberRect->lineWeight = 1;
    rubberRect->lineWeightSetting = -1;
    for (int i = 0; i < 5; ++i)
        rubberRect->addPoint(mmPoint(0.0, 0.0, 0.0));
}

CMyView::~CMyView()
{
    // The temporary entity may be one the view owns.
    AppState& state = appState();
    // Only a pointer to one of this view's own entities is cleared, as it would dangle once the
    // members are destroyed; another view's temporary entity stays.
    if (state.tempEntity && (state.tempEntity == rubberRect.get() || state.tempEntity == insertPreview.get() ||
                             state.tempEntity == dimensionEdit.get() || state.tempEntity == commandEntity.get()))
        state.tempEntity = nullptr;
    // The command line must not keep working on a closed view.
    if (commandWindow)
        commandWindow->viewClosed(this);
}

void CMyView::repaint()
{
    if (host)
        host->requestRepaint();
}

void CMyView::requestRegen()
{
    if (!renderState().viewsActivated)
        return;
    sceneDirty = true;
    if (!textureCaching) {
        SelectionSet* active = activeSelection();
        // Without the cache the palette follows every regeneration.
        if (active && active->palette())
            active->palette()->refreshValues();
        // Both sets restart from the selection as it is now, so no id from before the regeneration
        // lingers in them.
        deselectedSet.clear();
        if (active)
            active->copyTo(highlightSnapshot);
    }
    repaint();
}

void CMyView::renderForOutput(bool output)
{
    // The flag stays as given after the call; only the modelview matrix is restored.
    outputMode = output;
    clearBackground();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    renderScene();
    glPopMatrix();
}

int32_t CMyView::nextEntityId()
{
    EntitySpace* space = activeSpace();
    return space ? space->nextEntityId() : -1;
}

SelectionSet* CMyView::activeSelection()
{
    EntitySpace* space = activeSpace();
    return space ? &space->selection : nullptr;
}

bool CMyView::onSetCursor()
{
    // The view draws its own cursor; the arrow stays only while asked for.
    window->setCursorHidden(!showSystemCursor);
    return true;
}

void CMyView::onMouseLeave()
{
    viewHasFocus = false;
    // Leaving the window ends a pan drag as releasing the button would, giving the interrupted
    // input mode back.
    if (panDragging) {
        panDragging = false;
        inputMode = savedInputMode;
    }
}

void CMyView::resetOrbit(bool pending)
{
    for (double& c : orbitCentre)
        c = 0.0;
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this writes the identity.
    for (int i = 0; i < 16; ++i)
        orbitMatrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    bakeOrbit = pending;
}

void CMyView::releaseGL()
{
    if (glContextCurrent()) {
        if (pickBoxList != 0)
            glDeleteLists(pickBoxList, 1);
        if (overlayBuffer != 0)
            glDeleteBuffers(1, &overlayBuffer);
        // The count of 2 deletes this list and the one numbered right after it.
        if (xorFigureList != 0)
            glDeleteLists(xorFigureList, 2);
        // Zero means no object, so a second release skips the deletions.
        pickBoxList = 0;
        overlayBuffer = 0;
        xorFigureList = 0;
        xorFiguresShown = false;
    }
    COpenGLView::releaseGL();
}

const mmObject* CMyView::temporaryEntity() const
{
    return appState().tempEntity;
}

bool CMyView::isActiveViewOfFrame() const
{
    return frame && frame->isActiveView(*this);
}
