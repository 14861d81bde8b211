/*
 * Lays out, draws, picks and edits a text of several lines placed at one insertion point,
 * vertices[0]. regenerate derives the glyph offsets, block width, glyph box and display lists from
 * the text and its attributes, all relative to that point. Drawing replays the lists there, while
 * picking and crossing tests walk the glyph outlines again. A change of text, height, rotation or
 * colour therefore needs regenerate, and updateExtent after it, because the extents are built from
 * the glyph box.
 */
#include "mtext.h"

#include "object_snap.h"
#include "entity_factory.h"
#include "text.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>

namespace {

constexpr double Pi = 3.141592653589793;
constexpr float OutlineShade = 0.3f;

// Any angle in radians brought into (-pi, pi], however often the text was
// turned.
double principalAngle(double theta)
{
    // std::remainder yields [-pi, pi], so only the lower end needs lifting to pi: 270 degrees
    // becomes -pi/2, 450 becomes pi/2.
    const double r = std::remainder(theta, 2.0 * Pi);
    return r <= -Pi ? r + 2.0 * Pi : r;
}

} // namespace

mmMText::mmMText()
{
    typeCode = EntityTypeMText;
}

mmMText::mmMText(const std::wstring& newText, const GlyphTable* glyphs, float greyLevel) : mmMText()
{
    setText(newText, glyphs, greyLevel);
}

mmMText::~mmMText() = default;

double mmMText::shiftX() const
{
    return attachment == 3 || attachment == 9 ? blockWidth : 0.0;
}

double mmMText::shiftY() const
{
    return attachment == 1 || attachment == 2 || attachment == 3 ? height : 0.0;
}

TextLayout mmMText::layout(const GlyphTable& table) const
{
    TextLayout l;
    l.scale = textScale(table, height);
    const double theta = rotation * Pi / 180.0;
    l.cosA = std::cos(theta);
    l.sinA = std::sin(theta);
    l.firstX = firstGlyphOffsetX;
    l.firstY = firstGlyphOffsetY;
    l.shiftX = shiftX();
    l.shiftY = shiftY();
    l.lineSpacing = LineSpacing * height;
    l.lineBreaks = true;
    return l;
}

void mmMText::setText(const std::wstring& newText, const GlyphTable* glyphs, float greyLevel)
{
    text = newText;
    regenerate(glyphs, greyLevel);
}

void mmMText::regenerate(const GlyphTable* glyphs, float greyLevel)
{
    const GlyphTable& table = layoutTable(glyphs);
    wchar_t first = text.empty() ? L'\0' : text[0];
    // Codes beyond the glyph table take the space's offsets; the unsigned cast also catches
    // negative values where wchar_t is signed. An empty text uses code 0.
    if (static_cast<std::uint32_t>(first) >= kGlyphCount)
        first = L' ';
    firstGlyphOffsets(table, first, height, firstGlyphOffsetX, firstGlyphOffsetY);
    // Without a vertex the text would neither draw nor pick, so it gets the origin as insertion
    // point.
    if (vertices.count == 0)
        addPoint(mmPoint(0.0, 0.0, 0.0));

    // The width comes first: the right-attached shift moves every glyph alike.
    int lineBreaks = 0;
    blockWidth = measureBlockWidth(table, text, textScale(table, height), lineBreaks);
    const TextLayout l = layout(table);

    // Lines are measured as if they all lay on the first; the box then grows
    // by the displacement of the last line's start.
    LaidOutText laid =
        layOutText(table, text, l, l.shiftX + firstGlyphOffsetX, l.shiftY + firstGlyphOffsetY);
    DrawingRect box = laid.measuredBox;
    const double theta = principalAngle(rotation * Pi / 180.0);
    // e and f are the last line's displacement in y and x, the downward direction turned by the
    // rotation. With two breaks at 0 degrees, e is -2 * LineSpacing * height and f is 0, so minY
    // drops; at 90 degrees e is practically 0 and f is positive, so maxX grows. The quadrant picks
    // the side, so that the box widens instead of shrinking.
    const double e = -LineSpacing * height * std::cos(theta) * lineBreaks;
    const double f = LineSpacing * height * std::sin(theta) * lineBreaks;
    if (-Pi / 2 < theta && theta < Pi / 2)
        box.minY += e;
    else
        box.maxY += e;
    if (0.0 <= theta && theta < Pi)
        box.maxX += f;
    else
        box.minX += f;
    // The layout began at shiftX + firstGlyphOffsetX; with the offset taken off, x keeps only the
    // attachment shift, which updateExtent removes.
    box.minX -= firstGlyphOffsetX;
    box.maxX -= firstGlyphOffsetX;
    glyphBox = box;

    lists_.compile(std::move(laid.outlines), textColors(color, greyLevel, OutlineShade));
}

void mmMText::setPosition(double x, double y)
{
    setInsertionPoint(*this, x, y);
}

void mmMText::setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel)
{
    setColor(rgb, setting);
    regenerate(glyphs, greyLevel);
}

void mmMText::assign(mmMText& target, const mmMText& source, const GlyphTable* glyphs, float greyLevel)
{
    assignTextAttributes(target, source);
    target.height = source.height;
    target.firstGlyphOffsetX = source.firstGlyphOffsetX;
    target.firstGlyphOffsetY = source.firstGlyphOffsetY;
    target.text = source.text;
    target.rotation = source.rotation;
    target.blockWidth = source.blockWidth;
    target.attachment = source.attachment;
    assignInsertionPoint(target, source);
    // Recomputes the offsets and block width copied above for the given glyph table; the extents
    // must follow, as they use the new glyphBox.
    target.regenerate(glyphs, greyLevel);
    target.updateExtent();
}

void mmMText::draw(const ViewContext& view, int mode, int, bool clip)
{
    if (mode < 0 || vertices.count == 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    TextDisplayLists::deleteReleasedLists();
    // The lists are laid out about the insertion point, attachment included;
    // the grips mark the insertion point itself.
    glPushMatrix();
    glTranslated(vertices[0].x - view.offX, vertices[0].y - view.offY, 0.0);
    if (mode == DrawModeNormal)
        lists_.drawNormal();
    else if (mode == DrawModeSelected)
        lists_.drawSelected(view.greyLevel);
    else
        drawTextGrips(*this, view.zoom);
    glPopMatrix();
}

bool mmMText::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0 || (clip && clippedOut(view.viewRect, view)))
        return false;
    // The outlines are laid out again from the view's glyph table, but with the offsets and block
    // width that regenerate stored.
    const GlyphTable& table = layoutTable(view.glyphs);
    const mmPoint origin = presentedPoint(vertices[0], view);
    ContourHitTest test(origin.x, origin.y, cursorX, cursorY, view.transform);
    walkGlyphs(table, text, layout(table), test);
    return test.found();
}

bool mmMText::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                        const ViewContext& view, bool clip)
{
    return snapAtGrips(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip);
}

bool mmMText::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0 || (clip && clippedOut(rect, view)))
        return false;
    const GlyphTable& table = layoutTable(view.glyphs);
    const mmPoint origin = presentedPoint(vertices[0], view);
    ContourCrossingTest test(origin.x, origin.y, rect);
    walkGlyphs(table, text, layout(table), test);
    return test.found();
}

void mmMText::updateGrips()
{
    flatGripsFromVertices();
}

void mmMText::updateExtent()
{
    if (vertices.count == 0) {
        extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
        return;
    }
    // glyphBox still contains the attachment shift, so it comes off here. With attachment 3,
    // blockWidth 40, height 2.5 and insertion point (100, 50), the box is placed from (60, 47.5).
    const double x = vertices[0].x - shiftX();
    const double y = vertices[0].y - shiftY();
    extent = {x + glyphBox.minX, y + glyphBox.minY, x + glyphBox.maxX, y + glyphBox.maxY};
}

void mmMText::move(double dx, double dy, const ViewContext&)
{
    // The display lists and glyphBox are relative to the insertion point, so a move needs no
    // regenerate.
    moveVertices(dx, dy);
}

void mmMText::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateFirstVertex(base, angle, view);
    rotation += angle;
    regenerate(view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmMText::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    scaleVertices(base, sx, sy, view);
    // Only sy changes the letter size; sx acts on the insertion point alone. Height 2.5 scaled by
    // (3, 2) becomes 5.
    height *= sy;
    regenerate(view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmMText::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    const double lambda = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / Pi;
    mirrorFirstVertex(p1, p2, view);
    // As for the single-line text: turn about the new insertion point and
    // compile for the view's own background.
    const mmPoint at = vertices.count > 0 ? vertices[0] : mmPoint(0.0, 0.0, 0.0);
    // Adding 2 * (lambda - rotation) leaves the rotation at 2 * lambda - rotation, the reflected
    // direction: a text at 30 degrees mirrored in a line at 90 turns by 120 to 150. The glyphs are
    // turned, not reversed, so the text stays readable.
    rotate(mmPoint(at.x - view.offX, at.y - view.offY, 0.0), 2.0 * (lambda - rotation), view);
}

std::unique_ptr<mmObject> mmMText::clone(const GlyphTable* glyphs, float greyLevel) const
{
    auto copy = std::make_unique<mmMText>();
    assign(*copy, *this, glyphs, greyLevel);
    return copy;
}

void registerMTextEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeMText;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmMText>()); };
    // The casts are unchecked: both entities must be mmMText objects, as create makes them.
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable* glyphs, float greyLevel) {
        mmMText::assign(static_cast<mmMText&>(target), static_cast<const mmMText&>(source), glyphs, greyLevel);
    };
    registerEntityClass(entry);
}
