// The overlay of the cached view: everything that changes while the user
// works, drawn over the cached scene on every repaint.
#include "my_view.h"

#include "app_state.h"
#include "background_rule.h"
#include "command_preview.h"
#include "drawing_data.h"
#include "input_guides.h"
#include "overlay_frame.h"
#include "polyline.h"
#include "text.h"
#include "viewport.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

namespace {

// A count of exactly 99 is still drawn; above it drawHighlight leaves out outlines and grips
// alike.
constexpr int MaxOverlayHighlights = 99;
constexpr float Orange[3] = {1.0f, 0.5f, 0.0f};

// Snap markers in pixels, y up: the squares and the hourglass reach 6 on
// their positive sides.
constexpr float SquareMarker[] = {-5, -5, 6, -5, 6, 6, -5, 6, -5, -5};
constexpr float HourglassMarker[] = {-5, -5, 6, 6, -5, 6, 6, -5, -5, -5};
// Read in pairs as GL_LINES: two separate diagonals.
constexpr float CrossMarker[] = {-5, -5, 5, 5, -5, 5, 5, -5};
// Four GL_LINES segments: the left and bottom sides, then two short ones that close a small square
// in their corner.
constexpr float PerpendicularMarker[] = {-5, -5, -5, 5, -5, -5, 5, -5, -5, 0, 0, 0, 0, 0, 0, -5};

void setGrey(float g)
{
    glColor3f(g, g, g);
}

// Draws each selected entity's outline in its own colour and then in the selected look. The grips
// follow in a loop of their own, so that no later outline covers them.
void drawHighlight(CMyView& view, const OverlayFrame& frame)
{
    if (view.highlightCount > MaxOverlayHighlights)
        return;
    SelectionSet* set = view.activeSelection();
    EntitySpace* space = view.activeSpace();
    if (!set || !space || !set->highlighted())
        return;
    glLogicOp(GL_COPY);
    const ViewContext ctx = frame.context(view, frame.dx, frame.dy, true);
    for (int32_t i = 0; i < view.getSelectedCount(); ++i) {
        mmObject* entity = FindEntity(*space, set->getAt(i));
        // An id that the space no longer resolves is passed over, and the rest are still drawn.
        if (!entity)
            continue;
        mmObject& outline = pickOutline(*space, *entity);
        applyEntityColour(outline.color, view.greyLevel);
        // OpenGL rejects a width of zero or less, so a line weight of 0 is drawn 1 pixel wide.
        glLineWidth(std::max(static_cast<float>(outline.lineWeight), 1.0f));
        outline.draw(ctx, DrawModeNormal, GL_LINE_STRIP, frame.clip);
        outline.draw(ctx, DrawModeSelected, GL_LINE_STRIP, frame.clip);
    }
    glLineWidth(1.0f);
    if (!view.showGrips)
        return;
    for (int32_t i = 0; i < view.getSelectedCount(); ++i) {
        mmObject* entity = FindEntity(*space, set->getAt(i));
        if (entity)
            entity->draw(ctx, DrawModeGrips, GL_LINE_STRIP, frame.clip);
    }
}

// The entity under the cursor, thickened in the opposite grey, then in its
// selected look. Drawn over the cached scene, so that a hover costs one
// entity, not a redraw of the whole drawing.
void drawHover(CMyView& view, const OverlayFrame& frame)
{
    EntitySpace* space = view.activeSpace();
    // A negative hoverId means that nothing is hovered, and no lookup is made.
    mmObject* hovered = view.hoverId >= 0 && space ? FindEntity(*space, view.hoverId) : nullptr;
    if (!hovered || hovered->erased)
        return;
    mmObject* entity = &pickOutline(*space, *hovered);
    glLogicOp(GL_COPY);
    const ViewContext ctx = frame.context(view, frame.dx, frame.dy, true);
    setGrey(1.0f - view.greyLevel);
    const int stored = entity->lineWeight;
    // The entity itself is changed for one draw, so that drawing code which reads its line weight
    // sees the thicker value too. A weight of 1 becomes 4 here. It must be put back before the
    // selected pass and before any way out of the function.
    entity->lineWeight = stored + 3;
    glLineWidth(std::max(static_cast<float>(entity->lineWeight), 1.0f));
    const int mode = entity->typeCode == EntityTypeBlockRef ? DrawModeHover : DrawModeNormal;
    entity->draw(ctx, mode, GL_LINE_STRIP, frame.clip);
    entity->lineWeight = stored;
    glLineWidth(1.0f);
    entity->draw(ctx, DrawModeSelected, GL_LINE_STRIP, frame.clip);
}

// A square with half side w, in drawing units, around p. It leaves orange as the current colour
// and the line width at 1.
void orangeSquare(const mmPoint& p, double w)
{
    glColor3fv(Orange);
    glLineWidth(2.0f);
    glBegin(GL_LINE_LOOP);
    glVertex3d(p.x - w, p.y - w, p.z);
    glVertex3d(p.x + w, p.y - w, p.z);
    glVertex3d(p.x + w, p.y + w, p.z);
    glVertex3d(p.x - w, p.y + w, p.z);
    glEnd();
    glLineWidth(1.0f);
}

void dottedLine(const mmPoint& a, const mmPoint& b, float g)
{
    glFlush();
    setGrey(1.0f - g);
    glLineWidth(1.0f);
    // One pixel in four is set.
    glLineStipple(1, 0x1111);
    glEnable(GL_LINE_STIPPLE);
    overlaySegment(a.x, a.y, a.z, b.x, b.y, b.z);
    glDisable(GL_LINE_STIPPLE);
}

// Shows the tracking lines with the points they come from, then a plus on each acquired point. The
// sizes derive from frame.marker, so they stay at 5 pixels either side at any zoom.
void drawTracking(CMyView& view, const OverlayFrame& frame)
{
    const TrackingState& t = view.tracking;
    const double w = frame.marker;
    const float g = view.greyLevel;
    if (t.active) {
        if (t.firstFound) {
            // The diagonal cross at the pick point sets no colour of its own: it uses the opposite
            // grey and the width left by dottedLine. The orange square has to come after it.
            dottedLine(t.firstDrawStart, t.firstDrawEnd, g);
            const mmPoint& p = view.pickPoint;
            overlaySegment(p.x - w, p.y - w, p.z, p.x + w, p.y + w, p.z);
            overlaySegment(p.x - w, p.y + w, p.z, p.x + w, p.y - w, p.z);
            orangeSquare(t.firstSource, w);
        }
        if (t.secondFound) {
            dottedLine(t.secondDrawStart, t.secondDrawEnd, g);
            orangeSquare(t.secondSource, w);
        }
    }
    // The acquired points depend on the object snap switch alone and show even while no tracking
    // is active.
    if (appState().osnapOn) {
        glColor3fv(Orange);
        glLineWidth(1.0f);
        for (const TrackingPoint& a : t.acquired) {
            const mmPoint& p = a.point;
            overlaySegment(p.x - w, p.y, p.z, p.x + w, p.y, p.z);
            overlaySegment(p.x, p.y - w, p.z, p.x, p.y + w, p.z);
        }
    }
}

void drawSnapMarkers(CMyView& view, const OverlayFrame& frame)
{
    glColor3fv(Orange);
    glLineWidth(2.0f);
    // The nearest marker sits at the snap's own coordinates and ignores the snapMarker setting;
    // the kinds below sit at the pick point and obey it.
    if (view.snapInfo.kind == SnapKindNearest)
        overlayPixelFigure(frame, view.snapInfo.x, view.snapInfo.y, HourglassMarker, 5, GL_LINE_STRIP);
    if (appState().snapMarker) {
        const mmPoint& p = view.pickPoint;
        // A bare grip hit (kind 1) shows as its hot grip; the pass leaves an
        // end point that the command takes as kind 4.
        switch (view.snapInfo.kind) {
        case SnapKindEndPointTaken: overlayPixelFigure(frame, p.x, p.y, SquareMarker, 5, GL_LINE_STRIP); break;
        case SnapKindIntersection: overlayPixelFigure(frame, p.x, p.y, CrossMarker, 4, GL_LINES); break;
        case SnapKindPerpendicular: overlayPixelFigure(frame, p.x, p.y, PerpendicularMarker, 8, GL_LINES); break;
        default: break;
        }
    }
    glLineWidth(1.0f);
}

// Two sources count: a command number from FirstModuleCommand upwards, or any nonzero extension
// command, even while commandId is 0.
bool moduleCommandRuns(const CMyView& view)
{
    return view.commandId >= command_state::FirstModuleCommand || view.extensionCommandId != 0;
}

// Draws the entity under construction, which is held in the shared application state. Only the
// three commands tested here show it, and it needs at least one vertex.
void drawTemporaryEntity(CMyView& view, const OverlayFrame& frame)
{
    const int id = view.commandId;
    if (id != command_state::Pline && id != command_state::Poly3D && id != command_state::Text)
        return;
    mmObject* entity = appState().tempEntity;
    if (!entity || entity->vertices.count < 1)
        return;
    if (id == command_state::Text) {
        // In the text command an entity of another type, or a text still empty, draws nothing.
        auto* text = dynamic_cast<mmText*>(entity);
        if (!text || text->text.empty())
            return;
    }
    glLogicOp(GL_COPY);
    applyEntityColour(entity->color, view.greyLevel);
    glLineWidth(std::max(static_cast<float>(entity->lineWeight), 1.0f));
    // No visible rectangle is passed and the clip argument below is false, so the unfinished
    // entity is not tested against the view.
    ViewContext ctx = frame.context(view, frame.dx, frame.dy, false);
    entity->draw(ctx, entity->selected ? DrawModeSelected : DrawModeNormal, GL_LINE_STRIP, false);
    glLineWidth(1.0f);
}

// Picks the guide by command: with none running or during a grip edit, one distance guide for each
// box shown; for the three line commands, an angle guide. Other commands get none. One visible box
// is enough to pass the first test.
void drawGuides(CMyView& view)
{
    const AppState& state = appState();
    if (!state.dynInputOn || (!view.distanceBox.shown && !view.angleBox.shown))
        return;
    const int id = view.commandId;
    if (id == 0 || id == command_state::GripEdit) {
        const CDynEdit* boxes[2] = {&view.distanceBox, &view.angleBox};
        for (int b = 0; b < 2; ++b) {
            if (!boxes[b]->shown)
                continue;
            // The points are stored in pairs: 0 and 1 belong to the distance box, 2 and 3 to the
            // angle box.
            const mmPoint& p = view.guidePoints[2 * b];
            const mmPoint& q = view.guidePoints[2 * b + 1];
            // Whole pixels with y negated for window space: (120.7, 45.9) becomes (120, -45).
            drawDistanceGuide(std::trunc(p.x), -std::trunc(p.y), std::trunc(q.x), -std::trunc(q.y), boxes[b]->side);
        }
    } else if (id == command_state::Line || id == command_state::Pline || id == command_state::Poly3D) {
        drawAngleGuide(view.pickPixel.x, -view.pickPixel.y, view.basePixel.x, -view.basePixel.y);
    }
}

// The caller must have enabled texturing and set colour and logic operation. The texture's t = 0
// edge lies at y, the lower side in a space where y points up.
void texturedQuad(unsigned int texture, double x, double y, double w, double h)
{
    glBindTexture(GL_TEXTURE_2D, texture);
    glBegin(GL_QUADS);
    glTexCoord2f(0.0f, 0.0f);
    glVertex2d(x, y);
    glTexCoord2f(0.0f, 1.0f);
    glVertex2d(x, y + h);
    glTexCoord2f(1.0f, 1.0f);
    glVertex2d(x + w, y + h);
    glTexCoord2f(1.0f, 0.0f);
    glVertex2d(x + w, y);
    glEnd();
}

// Draws the cursor for the current input mode from textures, centred on the cursor pixel. It
// expects window space, where the pixel (x, y) lies at (x, -y).
void drawCursorTextures(CMyView& view)
{
    const AppState& state = appState();
    const double x = view.cursorPixel.x;
    const double y = view.cursorPixel.y;
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    // Modulating with white leaves the texture's own colours unchanged.
    glColor3f(1.0f, 1.0f, 1.0f);
    glLogicOp(view.logicOp);
    const auto crosshair = [&] {
        // Two bars one pixel thick and 80 long; only the horizontal one is shifted by the
        // correction.
        texturedQuad(state.crosshairTexture, x - 40.0, -y - state.cursorYCorrection, 80.0, 1.0);
        texturedQuad(state.crosshairTexture, x, -y - 40.0, 1.0, 80.0);
    };
    const auto pickBox = [&] { texturedQuad(state.pickBoxTexture, x - 8.0, -y - 8.0, 16.0, 16.0); };
    switch (view.inputMode) {
    case 3: texturedQuad(state.panCursorTexture, x - 16.0, -y - 16.0, 32.0, 32.0); break;
    case 2: pickBox(); break;
    case 0:
        crosshair();
        pickBox();
        break;
    case 4:
        // In this mode the zoom cursor belongs to step 2 only; the other steps fall back to the
        // crosshair.
        if (view.commandStep == 2) {
            texturedQuad(state.zoomCursorTexture, x - 16.0, -y - 16.0, 32.0, 32.0);
            break;
        }
        crosshair();
        break;
    default: crosshair(); break;
    }
    glDisable(GL_TEXTURE_2D);
}

} // namespace

void CMyView::setBackgroundLevel(float level)
{
    greyLevel = level;
    // Black drawn with OR and white drawn with AND leave the pixels below as they are, so a
    // figure's background parts vanish on a black or a white view. Any level other than 0 selects
    // AND, and drawSelectionWindow reads this choice back as its sign of a white background.
    logicOp = level != 0.0f ? GL_AND : GL_OR;
}

void CMyView::drawSelectionWindow()
{
    // Four corners and a fifth point: the fill uses the first four, while the outline is an open
    // strip that closes only if the fifth repeats the first.
    if (!rubberRect || rubberRect->vertices.count != 5)
        return;
    const mmPointList& v = rubberRect->vertices;
    // The order of the first two points decides: from x = 200 to x = 50 is a crossing window with
    // a green fill and dashed outline, from 50 to 200 a plain one with a blue fill and solid
    // outline.
    const bool crossing = v[0].x > v[1].x;
    const bool white = logicOp == GL_AND;
    if (crossing)
        white ? glColor3f(0.7f, 1.0f, 0.8f) : glColor3f(0.3f, 0.7f, 0.4f);
    else
        white ? glColor3f(0.7f, 0.8f, 1.0f) : glColor3f(0.3f, 0.4f, 0.7f);
    // The fill is combined with the scene instead of replacing it, so the drawing stays visible
    // through it.
    glLogicOp(logicOp);
    glBegin(GL_QUADS);
    for (int i = 0; i < 4; ++i)
        glVertex3d(v[i].x, v[i].y, v[i].z);
    glEnd();
    const auto outline = [&] {
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i < 5; ++i)
            glVertex3d(v[i].x, v[i].y, v[i].z);
        glEnd();
    };
    const float g = greyLevel;
    setGrey(1.0f - g);
    if (!crossing) {
        outline();
        return;
    }
    if (!white) {
        // The outline's pixels go back to the background before the dashes.
        setGrey(g);
        glLogicOp(GL_COPY);
        outline();
        setGrey(1.0f - g);
    }
    // Dashes of four pixels with gaps of four.
    glLineStipple(4, 0xAAAA);
    glEnable(GL_LINE_STIPPLE);
    // After the background pass a plain copy gives the dashes their full grey, while the gaps keep
    // what that pass laid down.
    glLogicOp(white ? GL_AND : GL_COPY);
    outline();
    glDisable(GL_LINE_STIPPLE);
}

// Draws in two spaces: entities, previews and the selection window in the space worked on, then
// guides and cursor in window pixels. Later figures cover earlier ones. The matrices pushed at the
// start are popped at the end, so every path after the pushes has to reach the last lines.
void CMyView::drawOverlay()
{
    if (outputMode)
        return;
    // The cached scene under this overlay holds no XOR figures.
    xorFiguresShown = false;
    const OverlayFrame frame = overlayFrame(*this, true);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glDisable(GL_MULTISAMPLE);
    glDisable(GL_TEXTURE_2D);
    // Alpha is masked out so that the overlay changes colours only; the mask is opened again at
    // the end.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    glEnable(GL_COLOR_LOGIC_OP);
    glLineWidth(1.0f);

    enterOverlaySpace(*this, frame);
    drawHighlight(*this, frame);
    drawHover(*this, frame);
    if (commandId != 0 || extensionCommandId != 0) {
        glLogicOp(GL_COPY);
        drawCommandPreview(*this, frame);
        // Tracking and snap markers appear only in input mode 1 and while a command runs.
        if (inputMode == 1) {
            drawTracking(*this, frame);
            drawSnapMarkers(*this, frame);
        }
    }
    if (moduleCommandRuns(*this) && moduleInputMode == 2) {
        setGrey(1.0f - greyLevel);
        glLineWidth(1.0f);
        // The base point still contains the coordinate offset and the cursor point does not, so
        // the offset is taken off one end only.
        overlaySegment(moduleBasePoint.x - frame.dx, moduleBasePoint.y - frame.dy, moduleBasePoint.z, cursorPoint.x,
                       cursorPoint.y, cursorPoint.z);
    }
    drawTemporaryEntity(*this, frame);

    // The window's corners are in drawing coordinates and need the overlay space. The other branch
    // replaces the matrices, so nothing in drawing units may follow it.
    if (selectionWindowOpen) {
        drawSelectionWindow();
    } else {
        enterWindowSpace(*this);
        glLogicOp(GL_COPY);
        setGrey(1.0f - greyLevel);
        glLineWidth(1.0f);
        const bool arrow = cursorOutsideViewport(*this);
        // The system cursor shows when the pointer is outside the current viewport or when the
        // view asks for it; only the first case also drops the drawn cursor.
        window->setCursorHidden(!arrow && !showSystemCursor);
        drawGuides(*this);
        if (!arrow)
            drawCursorTextures(*this);
    }

    // In a layout's model space the scissor has stayed on until here, so guides and cursor are
    // also cut at the viewport's edge.
    leaveOverlaySpace(frame);
    // The logic operation stays enabled, and with GL_COPY it passes later colours through
    // unchanged.
    glLogicOp(GL_COPY);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}
