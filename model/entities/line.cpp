/*
 * Draws, picks, snaps, edits and copies a straight line entity, mostly by handing its vertices to
 * shared helpers of the base object. Grips are derived from the vertices by gripsOf: updateGrips
 * stores them, while snapPoint can use a temporary set and leave the line without stored ones.
 * Drawing branches on the mode into normal, selected or grip display, and normal drawing goes on
 * to dashes and linetype texts. Copies run through assign or assignSnapshot, and
 * registerLineEntity gives the factory the means to create and assign lines.
 */
#include "line.h"

#include "dash_split.h"
#include "distance.h"
#include "entity_factory.h"
#include "frame_services.h"
#include "linetype_table.h"
#include "linetype_text.h"
#include "object_snap.h"
#include "outline_pick.h"

#include <GL/gl.h>

#include <vector>

mmLine::mmLine()
{
    typeCode = EntityTypeLine;
    lineWeight = 1;
    lineWeightSetting = -1;
}

void mmLine::draw(const ViewContext& view, int mode, int primitive, bool clip)
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    if (mode == DrawModeNormal) {
        drawNormal(view, primitive);
    } else if (mode == DrawModeSelected) {
        beginLineSelectedLook(view, primitive);
        // With PrimitiveOpen the caller has already begun a primitive, and OpenGL allows no nested
        // glBegin, so just the vertices are sent.
        if (primitive != PrimitiveOpen)
            glBegin(static_cast<GLenum>(primitive));
        emitVertices(view);
        if (primitive != PrimitiveOpen)
            glEnd();
        endSelectedLook(primitive);
    } else {
        // Grips are built on first need and then stay stored on the line.
        if (grips.count == 0)
            updateGrips();
        drawGrips(view);
    }
}

void mmLine::drawNormal(const ViewContext& view, int primitive) const
{
    // Inside a caller's open primitive the line is always solid: dashes and texts need GL state
    // changes that are not allowed between glBegin and glEnd.
    if (primitive == PrimitiveOpen) {
        emitVertices(view);
        return;
    }
    // A linetype index beyond the table, or a pattern too fine for the
    // pixels, draws solid.
    const LineType* type = dashedLineTypeAt(lineType, view.zoom, lineTypeScale());
    // A null type becomes length 0, so it shares the solid branch with a pattern of no length.
    const double length = type ? type->patternLength : 0.0;
    if (length == 0.0) {
        glBegin(static_cast<GLenum>(primitive));
        emitVertices(view);
        glEnd();
        return;
    }
    // Written as a negated comparison so that a NaN length also ends here, along with a negative
    // one; neither draws anything.
    if (!(length > 0.0) || vertices.count == 0)
        return;

    std::vector<DashPiece> pieces;
    splitPolylineIntoDashes(vertices, type->dashes, length, pieces);
    glPointSize(displaySettings().lineWeightDisplay ? 2.0f : 1.0f);
    drawDashPieces(pieces, view);

    const LineTypeTexts texts(*type, view.zoom);
    if (texts.empty())
        return;
    // The rectangle is in the vertices' coordinates, shifted by offX and offY; drawLineTypeTexts
    // subtracts the same pair again, so both calls must be given the same offsets.
    const DrawingRect near = texts.reachedRect(view, view.offX, view.offY);
    std::vector<LineTypeTextPose> poses;
    for (int i = 0; i + 1 < vertices.count; ++i)
        lineTypeTextsAlongSegment(vertices[i], vertices[i + 1], texts, *type, poses, &near);
    drawLineTypeTexts(*type, poses, view, view.offX, view.offY);
}

bool mmLine::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    return outlineNearCursor(vertices, false, cursorX, cursorY, view);
}

bool mmLine::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                       const ViewContext& view, bool clip)
{
    if (clip && clippedOut(view.viewRect, view))
        return false;
    // A selected line's grips take the hover mark, so they are kept; any
    // other line snaps to grips worked out here.
    if (wantGrips && grips.count == 0)
        updateGrips();
    mmPoint computed[3];
    // Stored grips are passed by pointer to the line's own list, so marks set on them outlast the
    // call; those in computed vanish with it.
    const bool kept = grips.count > 0;
    const int n = kept ? grips.count : gripsOf(computed);
    mmPoint* snapGrips = kept ? &grips[0] : computed;
    ObjectSnap pass(*this, commandState, wantGrips, cursorX, cursorY, snap, view);
    for (int i = 0; i < n; ++i) {
        pass.clearMarks(snapGrips[i]);
        if (pass.tryEndPoint(snapGrips[i], i))
            continue;
        // Grips outnumber segments: with two vertices the limit is 0, so grip 0 alone tests the
        // segment, and the midpoint and end do not repeat it. A single vertex gives -1 and tests
        // none.
        if (i <= vertices.count - 2)
            pass.testSegment(pass.presented(vertices[i]), pass.presented(vertices[i + 1]));
    }
    return pass.resolve();
}

int mmLine::gripsOf(mmPoint (&out)[3]) const
{
    // The midpoint averages all three coordinates: (0, 0, 0) and (10, 4, 2) give (5, 2, 1). Vertex
    // counts other than one or two yield no grips.
    if (vertices.count == 2) {
        const mmPoint& a = vertices[0];
        const mmPoint& b = vertices[1];
        out[0] = a;
        out[1] = mmPoint((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2);
        out[2] = b;
        return 3;
    }
    if (vertices.count == 1) {
        out[0] = vertices[0];
        return 1;
    }
    return 0;
}

bool mmLine::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (clip && clippedOut(rect, view))
        return false;
    if (vertices.count < 2)
        return false;
    return segmentIntersectsRect(presentedPoint(vertices[0], view), presentedPoint(vertices[1], view),
                                 asArray(rect).data());
}

void mmLine::updateGrips()
{
    // Worked out in full before the list is touched, so a line without usable vertices keeps the
    // grips it had.
    mmPoint computed[3];
    const int n = gripsOf(computed);
    if (n == 0)
        return;
    grips.points.reserve(static_cast<std::size_t>(n)); // no spare capacity per list
    for (int i = 0; i < n; ++i)
        setGrip(i, computed[i]);
    grips.count = n;
}

void mmLine::updateExtent()
{
    extentFromVertices();
}

void mmLine::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

void mmLine::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateVertices(base, angle, view);
}

void mmLine::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    scaleVertices(base, sx, sy, view);
}

void mmLine::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    mirrorVertices(p1, p2, view);
}

std::unique_ptr<mmObject> mmLine::clone(const GlyphTable*, float) const
{
    auto copy = std::make_unique<mmLine>();
    // The new line has no vertices or grips yet, so assign takes over the source's. The glyph
    // table and grey level go unused, as a line lays out no text of its own.
    assign(*copy, *this);
    return copy;
}

void mmLine::assign(mmLine& target, const mmLine& source)
{
    target.copyAttributes(source);
    target.extensionCreated = source.extensionCreated;
    target.copyExtData(source);

    // Noted before assignPoints, which may itself give the target grips.
    const bool keptGrips = target.grips.count > 0;
    assignPoints(target, source);
    // An undo snapshot carries no grips; a line that keeps its own takes
    // them from the vertices it now has.
    if (keptGrips && source.grips.count < target.grips.count)
        target.updateGrips();
}

void mmLine::assignSnapshot(mmLine& target, const mmLine& source)
{
    target.copyAttributes(source);
    // Must follow copyAttributes, so that the copy ends unselected whatever that call sets.
    target.selected = false;
    target.extensionCreated = source.extensionCreated;
    target.copyExtData(source);
    copyPoints(target.vertices, source.vertices);
}

void registerLineEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeLine;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmLine>()); };
    // The casts are unchecked: both objects must already be lines.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable*, float) {
        mmLine::assign(static_cast<mmLine&>(target), static_cast<const mmLine&>(source));
    };
    registerEntityClass(entry);
}
