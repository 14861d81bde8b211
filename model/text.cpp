/*
 * Lays out one line of text from glyph outlines, keeps the result as display lists, and answers
 * drawing, picking, snapping and transforms for it. Setters store a field and go through compile,
 * which rewrites the text length, the glyph box and the list contents relative to the insertion
 * point. Drawing then only translates and calls a list, while hit and crossing tests walk the
 * glyphs again from the current fields. Extents combine vertex 0 with the glyph box, so they must
 * be updated after both are current. The free functions at the end handle insertion points, grips
 * and attributes for text-like entities.
 */
#include "text.h"

#include "object_snap.h"
#include "distance.h"
#include "entity_factory.h"
#include "screen_conversion.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr float OutlineShade = 0.7f;

// Writes the first point of a list, or makes it the only one.
void putFirst(mmPointList& list, const mmPoint& p)
{
    if (list.count > 0) {
        list[0] = p;
    } else {
        list.truncate(0);
        list.append(p);
    }
}

void drawMarkSquare(float zoom, float r, float g, float b)
{
    glPushMatrix();
    glScalef(1.0f / zoom, 1.0f / zoom, 0.0f);
    glColor3f(r, g, b);
    glBegin(GL_POLYGON);
    glVertex2f(-5.0f, -5.0f);
    glVertex2f(6.0f, -5.0f);
    glVertex2f(6.0f, 6.0f);
    glVertex2f(-5.0f, 6.0f);
    glEnd();
    glPopMatrix();
}

} // namespace

mmText::mmText()
{
    typeCode = EntityTypeText;
}

// Delegating first sets the type code and the field defaults that setText relies on. Extents are
// not updated here, so a caller needing them calls updateExtent.
mmText::mmText(const std::wstring& newText, const GlyphTable* glyphs, float greyLevel) : mmText()
{
    setText(newText, glyphs, greyLevel);
}

mmText::~mmText() = default;

// Compiling and both glyph tests take their layout from here, so with the same table the picked
// shape matches the drawn one. A rotation of 90 gives cosA near 0 and sinA 1.
TextLayout mmText::layout(const GlyphTable& table) const
{
    TextLayout l;
    l.scale = textScale(table, height);
    const double theta = rotation * Pi / 180.0;
    l.cosA = std::cos(theta);
    l.sinA = std::sin(theta);
    l.firstX = firstGlyphOffsetX;
    l.firstY = firstGlyphOffsetY;
    return l;
}

void mmText::compile(const GlyphTable* glyphs, float greyLevel)
{
    const GlyphTable& table = layoutTable(glyphs);
    // The box is measured with the first-glyph offset added back and then
    // taken off again in x, so an empty string leaves the sentinels less it.
    LaidOutText laid = layOutText(table, text, layout(table), firstGlyphOffsetX, firstGlyphOffsetY);
    // The length and box are read out of the result, and only the outlines are moved from it.
    textLength = laid.advance;
    const DrawingRect& m = laid.measuredBox;
    glyphBox = {m.minX - firstGlyphOffsetX, m.minY, m.maxX - firstGlyphOffsetX, m.maxY};
    lists_.compile(std::move(laid.outlines), textColors(color, greyLevel, OutlineShade));
}

void mmText::setText(const std::wstring& newText, const GlyphTable* glyphs, float greyLevel)
{
    // setHeight and scale pass the member itself, which makes this a self-assignment that leaves
    // the string unchanged.
    text = newText;
    const GlyphTable& table = layoutTable(glyphs);
    // The offsets depend on the first character and on the height, so they must be refreshed
    // before compile lays the text out with them. An empty string passes code 0 as its first
    // character.
    firstGlyphOffsets(table, text.empty() ? L'\0' : text[0], height, firstGlyphOffsetX, firstGlyphOffsetY);
    if (vertices.count == 0)
        addPoint(mmPoint(0.0, 0.0, 0.0));
    compile(&table, greyLevel);
}

void mmText::setHeight(double newHeight, const GlyphTable* glyphs, float greyLevel)
{
    height = newHeight;
    // Compiling alone would keep first-glyph offsets scaled for the old height, hence the full
    // setText.
    setText(text, glyphs, greyLevel);
}

void mmText::setRotation(double degrees, const GlyphTable* glyphs, float greyLevel)
{
    rotation = degrees;
    // The stored offsets do not depend on the rotation, so compiling is enough.
    compile(glyphs, greyLevel);
}

void mmText::setPosition(double x, double y)
{
    setInsertionPoint(*this, x, y);
}

void mmText::regenerate(const GlyphTable* glyphs, float greyLevel)
{
    if (vertices.count == 0)
        addPoint(mmPoint(0.0, 0.0, 0.0));
    compile(glyphs, greyLevel);
}

void mmText::setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel)
{
    // The colour has to be stored first, because compile freezes the current one into the lists.
    setColor(rgb, setting);
    regenerate(glyphs, greyLevel);
}

void mmText::assign(mmText& target, const mmText& source, const GlyphTable* glyphs, float greyLevel)
{
    assignTextAttributes(target, source);
    target.height = source.height;
    // The offsets are copied because compile uses the stored values and does not derive them from
    // the string.
    target.firstGlyphOffsetX = source.firstGlyphOffsetX;
    target.firstGlyphOffsetY = source.firstGlyphOffsetY;
    target.text = source.text;
    target.rotation = source.rotation;
    target.textLength = source.textLength;
    assignInsertionPoint(target, source);
    target.compile(glyphs, greyLevel);
    // Runs last, since it reads both the copied insertion point and the box that compile has just
    // rewritten.
    target.updateExtent();
}

void mmText::draw(const ViewContext& view, int mode, int, bool clip)
{
    if (mode < 0 || vertices.count == 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    TextDisplayLists::deleteReleasedLists();
    glPushMatrix();
    // Subtracting the view offset before the call hands GL small numbers: x 5000010 with offset
    // 5000000 becomes 10.
    glTranslated(vertices[0].x - view.offX, vertices[0].y - view.offY, 0.0);
    if (mode == DrawModeNormal)
        lists_.drawNormal();
    else if (mode == DrawModeSelected)
        lists_.drawSelected(view.greyLevel);
    else
        drawTextGrips(*this, view.zoom);
    glPopMatrix();
}

bool mmText::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0 || (clip && clippedOut(view.viewRect, view)))
        return false;
    const GlyphTable& table = layoutTable(view.glyphs);
    const mmPoint origin = presentedPoint(vertices[0], view);
    ContourHitTest test(origin.x, origin.y, cursorX, cursorY, view.transform);
    // The walk uses the live text, height and rotation, whereas drawing uses the compiled lists.
    // Changing a field directly without compiling makes the two disagree.
    walkGlyphs(table, text, layout(table), test);
    return test.found();
}

bool mmText::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                       const ViewContext& view, bool clip)
{
    return snapAtGrips(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip);
}

bool mmText::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    // The early rejection tests against the given rectangle, not the view rectangle as in draw and
    // hitTest.
    if (vertices.count == 0 || (clip && clippedOut(rect, view)))
        return false;
    const GlyphTable& table = layoutTable(view.glyphs);
    const mmPoint origin = presentedPoint(vertices[0], view);
    ContourCrossingTest test(origin.x, origin.y, rect);
    walkGlyphs(table, text, layout(table), test);
    return test.found();
}

void mmText::updateGrips()
{
    flatGripsFromVertices();
}

void mmText::updateExtent()
{
    if (vertices.count == 0) {
        extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
        return;
    }
    const mmPoint& p = vertices[0];
    // With the insertion point at (100, 50) and a glyph box from (0, -2) to (30, 10), the extent
    // runs from (100, 48) to (130, 60).
    extent = {p.x + glyphBox.minX, p.y + glyphBox.minY, p.x + glyphBox.maxX, p.y + glyphBox.maxY};
}

void mmText::move(double dx, double dy, const ViewContext&)
{
    // Lists and glyph box are relative to the insertion point, so a shift leaves them valid.
    moveVertices(dx, dy);
}

void mmText::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateFirstVertex(base, angle, view);
    // The sum is not reduced to one turn: 350 plus 20 is stored as 370, which lays out like 10.
    setRotation(rotation + angle, view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmText::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    scaleVertices(base, sx, sy, view);
    // A height of 2.5 with sy 2 becomes 5, whatever sx is; sx reaches only the vertices.
    height *= sy;
    setText(text, view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmText::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    // Swapping p1 and p2 changes lambda by 180 degrees, which doubles to a full turn below, so the
    // resulting direction is the same.
    const double lambda = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / Pi;
    mirrorFirstVertex(p1, p2, view);
    // Turning about the new insertion point (given in view coordinates)
    // leaves it where the mirror put it; the compilation keeps the view's
    // background, so a light text stays visible on a dark one.
    const mmPoint at = vertices.count > 0 ? vertices[0] : mmPoint(0.0, 0.0, 0.0);
    // The new rotation is 2 * lambda - rotation: a text at 30 mirrored in a vertical line (lambda
    // 90) turns by 120 and ends at 150. rotate also compiles and updates grips and extents.
    rotate(mmPoint(at.x - view.offX, at.y - view.offY, 0.0), 2.0 * (lambda - rotation), view);
}

std::unique_ptr<mmObject> mmText::clone(const GlyphTable* glyphs, float greyLevel) const
{
    auto copy = std::make_unique<mmText>();
    // The new text has no vertex yet, so assign appends the insertion point. The copy also carries
    // the source's id.
    assign(*copy, *this, glyphs, greyLevel);
    return copy;
}

void setInsertionPoint(mmObject& entity, double x, double y)
{
    const mmPoint p(x, y, 0.0);
    putFirst(entity.vertices, p);
    putFirst(entity.grips, p);
}

void drawTextGrips(const mmObject& entity, float zoom)
{
    bool hover = false;
    bool hot = false;
    for (int i = 0; i < entity.grips.count; ++i) {
        glColor3f(0.0f, 0.5f, 1.0f);
        // Grips are drawn at the local origin whatever their own coordinates, which suits entities
        // whose one grip is the insertion point.
        mmObject::DrawGrip(mmPoint(0.0, 0.0, 0.0), zoom);
        hover = hover || entity.grips[i].hover;
        hot = hot || entity.grips[i].selected;
    }
    // The hot mark comes last, so a grip with both marks shows red.
    if (hover)
        drawMarkSquare(zoom, 0.1f, 0.8f, 0.1f);
    if (hot)
        drawMarkSquare(zoom, 0.8f, 0.1f, 0.1f);
}

void assignTextAttributes(mmObject& target, const mmObject& source)
{
    target.color = source.color;
    target.colorSetting = source.colorSetting;
    target.selected = source.selected;
    target.erased = source.erased;
    target.shown = source.shown;
    target.layerId = source.layerId;
    target.lineWeight = source.lineWeight;
    target.lineWeightSetting = source.lineWeightSetting;
    target.lineType = source.lineType;
    target.lineTypeSetting = source.lineTypeSetting;
    target.id = source.id;
    // Copies keep what modules attached, like every other class's copies.
    target.extensionCreated = source.extensionCreated;
    target.extData = source.extData;
}

void assignInsertionPoint(mmObject& target, const mmObject& source)
{
    // A source without an insertion point leaves the target's own in place.
    if (source.vertices.count == 0)
        return;
    putFirst(target.vertices, source.vertices[0]);
    // A source with a vertex but no grip supplies the vertex as the grip.
    putFirst(target.grips, source.grips.count > 0 ? source.grips[0] : source.vertices[0]);
}

void registerTextEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeText;
    // The explicit conversion makes the lambda return the base pointer type.
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmText>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable* glyphs, float greyLevel) {
        // The casts are unchecked, so both objects must really be mmText.
        mmText::assign(static_cast<mmText&>(target), static_cast<const mmText&>(source), glyphs, greyLevel);
    };
    registerEntityClass(entry);
}
