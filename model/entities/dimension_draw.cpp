// Drawing, picking, crossing and snapping of a dimension: all of it goes to
// the block its file drew it with while it is unchanged, else to the parts
// the last build showed.

#include "dimension.h"

#include "block_ref.h"
#include "object_snap.h"
#include <GL/gl.h>

namespace {

// The file's block draws as the dimension does: its entities by block take
// the dimension's colour and width.
mmBlockRef* pictureToShow(const mmDimension& dimension)
{
    mmBlockRef* picture = unchangedFilePicture(dimension);
    if (!picture)
        return nullptr;
    picture->layerId = dimension.layerId;
    picture->color = dimension.color;
    picture->colorSetting = dimension.colorSetting;
    picture->lineWeight = dimension.lineWeight;
    picture->lineWeightSetting = dimension.lineWeightSetting;
    picture->lineType = dimension.lineType;
    picture->lineTypeSetting = dimension.lineTypeSetting;
    return picture;
}

} // namespace

void mmDimension::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    if (mode > DrawModeSelected) {
        drawGrips(view);
        return;
    }

    if (mmBlockRef* picture = pictureToShow(*this)) {
        picture->draw(view, mode, primitive, false);
        return;
    }

    // The arc draws with its own weight; the lines take the view's width.
    dimArc.lineWeight = lineWeight;
    ViewContext partView = view;
    partView.refX = 0.0;
    partView.refY = 0.0;
    const auto drawPart = [&](mmObject& part) {
        if (part.shown)
            part.draw(partView, mode, primitive, false);
    };
    drawPart(dimLine);
    drawPart(leaderLine);
    drawPart(extLine1);
    drawPart(dimArc);
    for (mmPolyline& line : centreLines)
        drawPart(line);
    if (kind != DimensionOrdinate) {
        drawPart(extLine2);
        drawArrows(partView, mode, primitive);
        drawPart(defMark2);
    }
    drawPart(defMark1);
    drawPart(defMark3);
    drawPart(defMark4);
    drawPart(dimText);
}

void mmDimension::drawArrows(const ViewContext& view, int mode, int primitive)
{
    if (arrowType != 0) {
        for (mmPolyline* arrow : {&arrow1, &arrow2})
            if (arrow->shown)
                arrow->draw(view, mode, primitive, false);
        return;
    }
    // Filled heads: each arrow's three points as a fan of its own. The
    // selected look (the background grey through the selection stipple) is
    // set up here, outside the fans, where GL accepts every state change.
    if (mode == DrawModeSelected) {
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(selectionStipple);
        glColor3f(view.greyLevel, view.greyLevel, view.greyLevel);
    }
    for (const mmPolyline* arrow : {&arrow1, &arrow2}) {
        if (!arrow->shown)
            continue;
        glBegin(GL_TRIANGLE_FAN);
        for (int i = 0; i < arrow->vertices.count; ++i)
            emitVertex(arrow->vertices[i], view);
        glEnd();
    }
    if (mode == DrawModeSelected)
        glDisable(GL_POLYGON_STIPPLE);
}

void mmDimension::drawGrips(const ViewContext& view) const
{
    int hover = -1;
    int hot = -1;
    for (int i = 0; i < grips.count; ++i) {
        const mmPoint& g = grips[i];
        glColor3f(0.0f, 0.5f, 1.0f);
        DrawGrip(mmPoint(g.x - view.offX, g.y - view.offY, 0.0), view.zoom);
        if (g.hover)
            hover = i;
        if (g.selected)
            hot = i;
    }
    // The hot square comes last, so a grip with both marks shows red.
    if (hover >= 0)
        drawMarkedGrip(mmPoint(grips[hover].x, grips[hover].y, 0.0), view, 0.1f, 0.8f, 0.1f);
    if (hot >= 0)
        drawMarkedGrip(mmPoint(grips[hot].x, grips[hot].y, 0.0), view, 0.8f, 0.1f, 0.1f);
}

bool mmDimension::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    if (const mmBlockRef* picture = pictureToShow(*this))
        return picture->hitTest(cursorX, cursorY, view, false);
    // The point marks are never picked.
    const mmObject* const parts[] = {&arrow1, &arrow2, &extLine1, &extLine2, &dimLine, &leaderLine, &dimArc, &dimText};
    for (const mmObject* part : parts)
        if (part->shown && part->hitTest(cursorX, cursorY, view, false))
            return true;
    for (const mmPolyline& line : centreLines)
        if (line.shown && line.hitTest(cursorX, cursorY, view, false))
            return true;
    return false;
}

bool mmDimension::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    if (const mmBlockRef* picture = pictureToShow(*this))
        return picture->crossesRect(rect, view, false);
    const mmObject* const parts[] = {&dimLine, &leaderLine, &extLine1, &extLine2, &arrow1, &arrow2, &dimText, &dimArc};
    for (const mmObject* part : parts)
        if (part->shown && part->crossesRect(rect, view, false))
            return true;
    for (const mmPolyline& line : centreLines)
        if (line.shown && line.crossesRect(rect, view, false))
            return true;
    return false;
}

bool mmDimension::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                            const ViewContext& view, bool clip)
{
    if (snapAtGrips(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip))
        return true;
    // While a command runs, what the file's block drew snaps too.
    mmBlockRef* picture = pictureToShow(*this);
    if (!picture || !picture->snapPoint(commandState, wantGrips, cursorX, cursorY, snap, view, false))
        return false;
    snap.entityId = id;
    return true;
}
