// The overlay of a view without the texture cache: drawn in XOR over the
// last frame, so that drawing a figure again restores what lay under it.
// Every XOR figure goes into the view's figure lists as it is drawn; the
// next frame's cursor pass (drawCursor) calls them to take the figures down
// unless the scene has been drawn afresh.
#include "my_view.h"

#include "app_state.h"
#include "background_rule.h"
#include "command_preview.h"
#include "cursor_bitmaps.h"
#include "drawing_data.h"
#include "overlay_frame.h"
#include "polyline.h"
#include "text.h"
#include "viewport.h"

#include <GL/gl.h>

#include <algorithm>
#include <vector>

namespace cs = command_state;

namespace {

constexpr float SnapSquare[] = {-5, -5, 6, -5, 6, 6, -5, 6, -5, -5};

bool showsSnapMarker(int id)
{
    switch (id) {
    case cs::Point:
    case cs::Pline:
    case cs::Line:
    case cs::Poly3D:
    case cs::Circle:
    case cs::Arc:
    case cs::Rectangle:
    case cs::Viewport:
    case cs::Block:
    case cs::Insert:
    case cs::Hatch:
    case cs::Text:
    case cs::DimLinear:
    case cs::DimAligned:
    case cs::DimRadius:
    case cs::GripEdit:
    case cs::Zoom: return true;
    default: return false;
    }
}

// Highlight changes since the last frame: the snapshot drawn selected, the
// deselected set drawn normal, then their grips, each id once.
void drawHighlightChanges(CMyView& view, const OverlayFrame& frame)
{
    SelectionSet* set = view.activeSelection();
    EntitySpace* space = view.activeSpace();
    if (!set || !space || !set->highlighted())
        return;
    ViewContext ctx = frame.context(view, frame.dx, frame.dy, false);
    ctx.greyLevel = 1.0f;
    const auto drawSet = [&](SelectionSet& ids, int mode) {
        for (int32_t id : ids.ids()) {
            mmObject* entity = FindEntity(*space, id);
            if (!entity)
                continue;
            mmObject& outline = pickOutline(*space, *entity);
            applyEntityColour(outline.color, 1.0f); // pure white draws black
            glLineWidth(std::max(static_cast<float>(outline.lineWeight), 1.0f));
            outline.draw(ctx, mode, GL_LINE_STRIP, false);
        }
    };
    drawSet(view.highlightSnapshot, DrawModeNormal);
    drawSet(view.deselectedSet, DrawModeSelected);
    glLineWidth(1.0f);
    if (view.inputMode == 2)
        return;
    for (SelectionSet* ids : {&view.highlightSnapshot, &view.deselectedSet}) {
        const std::vector<int32_t> listed(ids->ids().begin(), ids->ids().end());
        for (int32_t id : listed) {
            if (mmObject* entity = FindEntity(*space, id))
                entity->draw(ctx, DrawModeGrips, GL_LINE_STRIP, false);
            ids->remove(id, true);
        }
    }
}

// The selection window's outline alone: a fill could not be taken down.
void drawXorSelectionWindow(const CMyView& view)
{
    if (!view.rubberRect || view.rubberRect->vertices.count != 5)
        return;
    const mmPointList& v = view.rubberRect->vertices;
    const bool crossing = v[0].x > v[1].x;
    if (crossing) {
        glLineStipple(4, 0xAAAA);
        glEnable(GL_LINE_STIPPLE);
    }
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < 5; ++i)
        glVertex3d(v[i].x, v[i].y, v[i].z);
    glEnd();
    glDisable(GL_LINE_STIPPLE);
}

// The entity the command is making, in its colour against a white background.
void drawUncachedTemporaryEntity(CMyView& view, const OverlayFrame& frame)
{
    const int id = view.commandId;
    if (id != cs::Pline && id != cs::Poly3D && id != cs::Text)
        return;
    mmObject* entity = appState().tempEntity;
    if (!entity || entity->vertices.count < 1)
        return;
    applyEntityColour(entity->color, 1.0f);
    glLineWidth(std::max(static_cast<float>(entity->lineWeight), 1.0f));
    ViewContext ctx = frame.context(view, frame.dx, frame.dy, false);
    ctx.greyLevel = 1.0f;
    entity->draw(ctx, entity->selected ? DrawModeSelected : DrawModeNormal, GL_LINE_STRIP, false);
    glLineWidth(1.0f);
}

void drawBitmap(const CursorBitmap& bitmap, double x, double y)
{
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glRasterPos2d(x, y);
    glBitmap(bitmap.width, bitmap.height, static_cast<float>(bitmap.originX), static_cast<float>(bitmap.originY),
             0.0f, 0.0f, bitmap.bits);
}

// The cursor in window space; pixel (x, y) has its centre at
// (x + 0.5, -y - 0.5), so the lines run through the cursor's pixel.
void drawXorCursor(CMyView& view)
{
    const double x = view.cursorPixel.x + 0.5;
    const double y = -view.cursorPixel.y - 0.5;
    switch (view.inputMode) {
    case 3: drawBitmap(panCursorBitmap(), x, y); break;
    case 4: drawBitmap(zoomCursorBitmap(), x, y); break;
    case 2:
        glBegin(GL_LINE_STRIP);
        glVertex2d(x - 4.0, y - 4.0);
        glVertex2d(x + 4.0, y - 4.0);
        glVertex2d(x + 4.0, y + 4.0);
        glVertex2d(x - 4.0, y + 4.0);
        glVertex2d(x - 4.0, y - 4.0);
        glEnd();
        break;
    default:
        glBegin(GL_LINES);
        glVertex2d(0.0, y);
        glVertex2d(view.clientWidth, y);
        glVertex2d(x, 0.0);
        glVertex2d(x, -view.clientHeight);
        glEnd();
        if (view.inputMode == 0 && view.pickBoxList != 0) {
            glPushMatrix();
            glTranslated(x, y, 0.0);
            glCallList(view.pickBoxList);
            glPopMatrix();
        }
        break;
    }
}

void beginXor()
{
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE); // XOR leaves alpha alone
    glEnable(GL_COLOR_LOGIC_OP);
    glLogicOp(GL_XOR);
    glColor3f(1.0f, 1.0f, 1.0f);
    glLineWidth(1.0f);
}

} // namespace

void CMyView::drawUncachedOverlay()
{
    if (outputMode)
        return;
    AppState& state = appState();
    // A scene drawn afresh carries none of the last frame's figures.
    if (sceneDirty)
        state.snapMarkerShown = false;
    if (xorFigureList == 0)
        xorFigureList = glGenLists(2);
    const OverlayFrame frame = overlayFrame(*this, false);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();

    beginXor();
    enterOverlaySpace(*this, frame);
    drawHighlightChanges(*this, frame);

    // Entities make their own GL lists on their first draw, which cannot
    // happen while a list is compiled: the previews are drawn once first
    // with nothing let through.
    if (commandId != 0 && xorFigureList != 0) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        drawUncachedCommandPreview(*this, frame);
        glDisable(GL_SCISSOR_TEST);
    }

    // The world-space figures, kept for the cursor pass.
    if (xorFigureList != 0)
        glNewList(xorFigureList, GL_COMPILE_AND_EXECUTE);
    beginXor();
    enterOverlaySpace(*this, frame);
    if (commandId != 0) {
        if (showsSnapMarker(commandId) && state.snapMarker && state.osnapOn && !state.snapMarkerShown) {
            glColor3f(1.0f, 0.0f, 1.0f);
            glLineWidth(2.0f);
            overlayPixelFigure(frame, pickPoint.x, pickPoint.y, SnapSquare, 5, GL_LINE_STRIP);
            lastSnapPoint = pickPoint;
            state.snapMarkerShown = true;
            glLineWidth(1.0f);
        }
        glColor3f(1.0f, 1.0f, 1.0f);
        drawUncachedCommandPreview(*this, frame);
    } else if (selectionWindowOpen) {
        drawXorSelectionWindow(*this);
    }
    leaveOverlaySpace(frame);
    if (xorFigureList != 0)
        glEndList();

    glLogicOp(GL_COPY);
    enterOverlaySpace(*this, frame);
    drawUncachedTemporaryEntity(*this, frame);
    leaveOverlaySpace(frame);

    lastCursorPixel = cursorPixel;
    lastCursorWorld = cursorPoint;
    cursorMode = inputMode;

    // The window-space figures: the cursor.
    if (xorFigureList != 0)
        glNewList(xorFigureList + 1, GL_COMPILE_AND_EXECUTE);
    beginXor();
    enterWindowSpace(*this);
    const bool arrow = cursorOutsideViewport(*this);
    if (!arrow)
        drawXorCursor(*this);
    glLogicOp(GL_COPY);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (xorFigureList != 0)
        glEndList();
    window->setCursorHidden(!arrow && !showSystemCursor);
    xorFiguresShown = xorFigureList != 0;

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CMyView::drawCursor()
{
    if (outputMode)
        return;
    if (xorFiguresShown && xorFigureList != 0) {
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glCallList(xorFigureList);
        glCallList(xorFigureList + 1);
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    }
    xorFiguresShown = false;
    AppState& state = appState();
    state.snapMarkerShown = false;
    state.snapMarkerStale = false;
}
