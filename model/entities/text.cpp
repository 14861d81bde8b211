/*
 * Lays out a line of text, keeps its compiled outlines current and carries its second file point
 * through edits and transforms. compile does the central work: it builds span_ for a text filling
 * a span, derives a key from the layout, and either recolours the existing outlines or lays out
 * new ones. The second point is stored in heights along and across the baseline, so code that must
 * hold or place it independently takes spanVector before changing the text and calls keepSpan
 * afterwards. The extent is read from glyphBox and so has to follow compile.
 */
#include "text.h"

#include "distance.h"
#include "entity_factory.h"
#include "text_span.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float OutlineShade = 0.7f;

// Heights of the text as a unit of length; a text without height counts in
// drawing units.
double heightUnit(double height)
{
    // Zero, NaN and infinity fall back to 1, which keeps textAxesOf from dividing by them; a
    // negative height passes.
    return height != 0.0 && std::isfinite(height) ? height : 1.0;
}

} // namespace

mmText::mmText()
{
    typeCode = EntityTypeText;
}

mmText::mmText(const TextString& newText, const GlyphTable* glyphs, float greyLevel) : mmText()
{
    setText(newText, glyphs, greyLevel);
}

mmText::~mmText() = default;

// The base's hit and crossing tests walk the glyphs with this layout, so they see a span text as
// it was compiled. A changed height or rotation reaches such a text only through the next compile.
TextLayout mmText::layout(const GlyphTable& table) const
{
    if (span_)
        return span_->layout;
    TextLayout l = baseLayout(table);
    l.codes = mtextCodes ? TextCodes::MText : TextCodes::Percent;
    return l;
}

// Uses the current rotation, height and insertion point: height 2, secondAlong 5 and rotation 90
// give (0, 10).
mmPoint mmText::spanVector() const
{
    const mmPoint origin = vertices.count > 0 ? vertices[0] : mmPoint(0.0, 0.0, 0.0);
    const mmPoint end = pointInTextAxes(filePoints.secondAlong, filePoints.secondAcross);
    return mmPoint(end.x - origin.x, end.y - origin.y, 0.0);
}

void mmText::updateGrips()
{
    mmTextBase::updateGrips();
    if (!fillsSpan() || vertices.count == 0)
        return;
    const mmPoint first = vertices[0];
    const mmPoint span = spanVector();
    const mmPoint points[2] = {mmPoint(first.x, first.y, 0.0), mmPoint(first.x + span.x, first.y + span.y, 0.0)};
    storeGrips(points, 2);
}

bool mmText::moveSpanPoint(int which, double x, double y, const GlyphTable* glyphs, float greyLevel)
{
    if (vertices.count == 0 || which < 0 || which > 1)
        return false;
    const mmPoint first = vertices[0];
    const mmPoint span = spanVector();
    const mmPoint start = which == 0 ? mmPoint(x, y, first.z) : first;
    const mmPoint end = which == 0 ? mmPoint(first.x + span.x, first.y + span.y, 0.0) : mmPoint(x, y, 0.0);
    // Tested before any member is written, which is what leaves the text untouched on false.
    if (std::hypot(end.x - start.x, end.y - start.y) < 1e-9)
        return false;
    // The insertion point goes first, because keepSpan measures the second point from it.
    vertices[0] = start;
    keepSpan(end.x - start.x, end.y - start.y);
    regenerate(glyphs, greyLevel);
    return true;
}

// Stores the end in the current axes, so rotation, height and vertices[0] must already have their
// new values.
void mmText::keepSpan(double dx, double dy)
{
    const mmPoint origin = vertices.count > 0 ? vertices[0] : mmPoint(0.0, 0.0, 0.0);
    textAxesOf(mmPoint(origin.x + dx, origin.y + dy, origin.z), filePoints.secondAlong, filePoints.secondAcross);
}

void mmText::compile(const GlyphTable* glyphs, float greyLevel)
{
    const GlyphTable& table = layoutTable(glyphs);
    // Dropped first, or layout below would return the old span layout where the natural one is
    // wanted.
    span_.reset();
    if (fillsSpan()) {
        const TextLayout natural = layout(table);
        const mmPoint span = spanVector();
        const wchar_t first = firstShownCharacter(text, natural.codes);
        auto laid = std::make_unique<SpanLayout>();
        laid->layout = layoutAlongSpan(table, text, natural, first, height, span.x, span.y, horizontalAlignment == 5);
        // An aligned text's drawn height follows the ratio of the scales: height 5 with a natural
        // scale of 0.2 and a span scale of 0.3 is drawn 7.5 tall. The stored height stays as it
        // is.
        laid->height = natural.scale > 0.0 ? height * laid->layout.scale / natural.scale : height;
        span_ = std::move(laid);
    }
    const TextLayout l = layout(table);
    const TextShapeKey key = textShapeKey(table, text, l);
    const TextColors colors = textColors(color, greyLevel, OutlineShade);
    // The key is made without the colours, so a match needs only recolouring. A copy made by
    // assign shares its source's outlines and can take this path, which is why the measures are
    // read back from lists_.
    if (lists_.laidOutFrom(key)) {
        textLength = lists_.measures().advance;
        glyphBox = lists_.measures().glyphBox;
        lists_.recolor(colors);
        return;
    }
    // The box is measured with the first-glyph offset added back and then
    // taken off again in x, so an empty string leaves the sentinels less it.
    LaidOutText laid = layOutText(table, text, l, firstGlyphOffsetX, firstGlyphOffsetY);
    textLength = laid.advance;
    const DrawingRect& m = laid.measuredBox;
    glyphBox = {m.minX - firstGlyphOffsetX, m.minY, m.maxX - firstGlyphOffsetX, m.maxY};
    TextMeasures measures;
    measures.glyphBox = glyphBox;
    measures.advance = textLength;
    // The measures are stored with the outlines so that the recolouring path can restore them.
    lists_.compile(std::move(laid.outlines), colors, key, measures);
}

double mmText::drawnRotation() const
{
    if (!span_)
        return rotation;
    double degrees = std::atan2(span_->layout.sinA, span_->layout.cosA) * 180.0 / 3.14159265358979323846;
    if (degrees < 0.0)
        degrees += 360.0;
    // A tiny negative angle plus 360 can round to exactly 360, which is outside the range.
    return degrees >= 360.0 ? 0.0 : degrees;
}

double mmText::drawnHeight() const
{
    return span_ ? span_->height : height;
}

void mmText::setText(const TextString& newText, const GlyphTable* glyphs, float greyLevel)
{
    text = newText;
    const GlyphTable& table = layoutTable(glyphs);
    const wchar_t first = firstShownCharacter(text, mtextCodes ? TextCodes::MText : TextCodes::Percent);
    // These offsets depend on the first character, height, width factor and slant, and go into the
    // layout, so they must be set before compile. setRotation and regenerate reuse the stored
    // ones.
    takeFirstGlyphOffsets(table, first);
    if (vertices.count == 0)
        addPoint(mmPoint(0.0, 0.0, 0.0));
    compile(&table, greyLevel);
}

void mmText::setHeight(double newHeight, const GlyphTable* glyphs, float greyLevel)
{
    // Taken before the height changes: at height 2 an end 3 heights along lies 6 units away, and
    // at height 4 keepSpan stores 1.5 for the same place. Without a span the stored heights stay,
    // so the alignment point moves with the size.
    const mmPoint span = spanVector();
    height = newHeight;
    if (fillsSpan())
        keepSpan(span.x, span.y);
    setText(text, glyphs, greyLevel);
}

void mmText::setRotation(double degrees, const GlyphTable* glyphs, float greyLevel)
{
    rotation = degrees;
    compile(glyphs, greyLevel);
}

void mmText::regenerate(const GlyphTable* glyphs, float greyLevel)
{
    if (vertices.count == 0)
        addPoint(mmPoint(0.0, 0.0, 0.0));
    compile(glyphs, greyLevel);
}

void mmText::assign(mmText& target, const mmText& source, const GlyphTable* glyphs, float greyLevel)
{
    target.copyTextState(source);
    target.textLength = source.textLength;
    target.horizontalAlignment = source.horizontalAlignment;
    target.verticalAlignment = source.verticalAlignment;
    target.filePoints = source.filePoints;
    target.widthFromStyle = source.widthFromStyle;
    target.mtextCodes = source.mtextCodes;
    target.facesDown = source.facesDown;
    // Runs after the copies because it reads them: mtextCodes selects the codes, and the alignment
    // and filePoints decide whether there is a span. span_ is rebuilt here rather than copied.
    target.compile(glyphs, greyLevel);
    target.updateExtent();
}

void mmText::alignmentOffset(const TextString& text, double height, int horizontal, int vertical,
                             const GlyphTable* glyphs, double& dx, double& dy, double widthFactor,
                             double obliqueAngle)
{
    dx = 0.0;
    dy = 0.0;
    if (horizontal == 3 || horizontal == 5 || (horizontal == 0 && vertical == 0))
        return;
    // A scratch text measures the glyph box. The caller's rotation and mirror flags are not passed
    // in; textVector applies those to the result.
    mmText layout;
    layout.height = height;
    layout.widthFactor = widthFactor;
    layout.obliqueAngle = obliqueAngle;
    layout.setText(text, glyphs, 1.0f);
    const DrawingRect& box = layout.glyphBox;
    if (!(box.minX <= box.maxX))
        return; // nothing drawn
    // A box from 0 to 12 gives 6 for centre or middle and 12 for right.
    if (horizontal == 1 || horizontal == 4)
        dx = (box.minX + box.maxX) / 2.0;
    else if (horizontal == 2)
        dx = box.maxX;
    // Horizontal middle (4) takes half the height whatever the vertical value. Bottom uses the
    // lowest glyph edge, so a box reaching down to -1.5 gives -1.5, and one that stays above the
    // baseline gives 0.
    if (horizontal == 4 || vertical == 2)
        dy = height / 2.0;
    else if (vertical == 3)
        dy = height;
    else if (vertical == 1)
        dy = std::min(0.0, box.minY);
}

mmPoint mmText::textVector(double dx, double dy) const
{
    const double angle = rotation * 3.14159265358979323846 / 180.0;
    // The flips belong to the text's own axes and so precede the turn: for a backward text at 90
    // degrees, (1, 0) becomes (0, -1).
    const double u = backward ? -dx : dx;
    const double v = upsideDown ? -dy : dy;
    return mmPoint(u * std::cos(angle) - v * std::sin(angle), u * std::sin(angle) + v * std::cos(angle), 0.0);
}

// Unlike textVector, ignores backward and upsideDown. It uses the stored rotation and height, not
// those drawn along a span.
mmPoint mmText::pointInTextAxes(double along, double across) const
{
    const mmPoint origin = vertices.count > 0 ? vertices[0] : mmPoint(0.0, 0.0, 0.0);
    const double angle = rotation * 3.14159265358979323846 / 180.0;
    const double unit = heightUnit(height);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return mmPoint(origin.x + unit * (along * c - across * s), origin.y + unit * (along * s + across * c), origin.z);
}

void mmText::textAxesOf(const mmPoint& point, double& along, double& across) const
{
    const mmPoint origin = vertices.count > 0 ? vertices[0] : mmPoint(0.0, 0.0, 0.0);
    const double angle = rotation * 3.14159265358979323846 / 180.0;
    const double unit = heightUnit(height);
    const double dx = point.x - origin.x;
    const double dy = point.y - origin.y;
    // The inverse turn, divided by the same unit as in pointInTextAxes so that the two round-trip:
    // at height 2 and rotation 90, a point 6 above the origin gives along 3, across 0.
    along = (dx * std::cos(angle) + dy * std::sin(angle)) / unit;
    across = (dy * std::cos(angle) - dx * std::sin(angle)) / unit;
}

void mmText::updateExtent()
{
    if (vertices.count == 0) {
        extent = {ExtentMinSentinel, ExtentMinSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
        return;
    }
    const mmPoint& p = vertices[0];
    extent = {p.x + glyphBox.minX, p.y + glyphBox.minY, p.x + glyphBox.maxX, p.y + glyphBox.maxY};
}

void mmText::rotate(const mmPoint& base, double angle, const ViewContext& view)
{
    rotateFirstVertex(base, angle, view);
    setRotation(rotation + angle, view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmText::scale(const mmPoint& base, double sx, double sy, const ViewContext& view)
{
    // Scaled per drawing axis from its old value, since unequal factors change its direction: (4,
    // 3) scaled by 2 and 1 must become (8, 3).
    const mmPoint span = spanVector();
    scaleVertices(base, sx, sy, view);
    scaleFrame(sx, sy);
    if (fillsSpan())
        keepSpan(span.x * sx, span.y * sy);
    // setText rather than compile, because scaleFrame can change the height, width factor and
    // slant that the first-glyph offsets depend on.
    setText(text, view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmText::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    if (vertices.count > 0 && filePoints.hasSecond && !fillsSpan()) {
        // The box rule places the glyphs. An alignment point in the middle
        // of the box along the way the mirror turned the text round then
        // lands exactly on its mirror image, the glyphs following it.
        mmPoint alignment;
        mirrorPoint(pointInTextAxes(filePoints.secondAlong, filePoints.secondAcross), p1, p2, view.offX, view.offY,
                    alignment);
        const double axis = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / 3.14159265358979323846;
        // Hides the member of the same name: this is the reflected baseline's angle, which the
        // base keeps or turns by 180 degrees. With axis 90 and rotation 0 it is 180, the base
        // settles on 0, and the turn of 180 marks the baseline as reversed.
        const double upsideDown = 2.0 * axis - rotation;
        mmTextBase::mirror(p1, p2, view);
        const double turn = std::fmod(std::fabs(rotation - upsideDown), 360.0);
        const bool reversed = std::fabs(turn - 180.0) < 1e-9;
        const bool centred = reversed ? horizontalAlignment == 1 || horizontalAlignment == 4
                                      : verticalAlignment == 2 || horizontalAlignment == 4;
        if (!centred)
            return;
        const mmPoint landed = pointInTextAxes(filePoints.secondAlong, filePoints.secondAcross);
        // Shifts the text by what its alignment point missed. No compile is needed, as glyphBox is
        // relative to the insertion point.
        setPosition(vertices[0].x + alignment.x - landed.x, vertices[0].y + alignment.y - landed.y, vertices[0].z);
        updateGrips();
        updateExtent();
        return;
    }
    if (!fillsSpan() || vertices.count == 0) {
        mmTextBase::mirror(p1, p2, view);
        return;
    }
    // With the baseline along the span the base's box mirror leaves the
    // span on the baseline, whichever way the text then reads.
    const mmPoint span = spanVector();
    const double length = std::hypot(span.x, span.y);
    // Puts the baseline on the span without moving its end: span (3, 4) at height 2 gives about
    // 53.13 degrees and secondAlong 2.5.
    if (length > 0.0) {
        rotation = std::atan2(span.y, span.x) * 180.0 / 3.14159265358979323846;
        filePoints.secondAlong = length / heightUnit(height);
        filePoints.secondAcross = 0.0;
    }
    mmPoint start;
    // Both ends are mirrored before the base's mirror overwrites the insertion point and rotation.
    mirrorPoint(vertices[0], p1, p2, view.offX, view.offY, start);
    mmPoint end;
    mirrorPoint(pointInTextAxes(filePoints.secondAlong, 0.0), p1, p2, view.offX, view.offY, end);
    mmTextBase::mirror(p1, p2, view);
    // Read from the far end, the text starts exactly at the span's mirrored
    // end rather than where its glyph box puts it.
    const double angle = rotation * 3.14159265358979323846 / 180.0;
    // A negative dot product means the new baseline runs from the mirrored end towards the
    // mirrored start. Starting at that end, the unchanged secondAlong reaches the other one.
    if ((end.x - start.x) * std::cos(angle) + (end.y - start.y) * std::sin(angle) < 0.0) {
        setPosition(end.x, end.y, vertices[0].z);
        updateGrips();
        updateExtent();
    }
}

void mmText::reflect(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    const mmPoint span = spanVector();
    const double ax = p2.x - p1.x;
    const double ay = p2.y - p1.y;
    const double squared = ax * ax + ay * ay;
    // Reflects the span as 2(s·a)/(a·a) a - s: for axis (1, 0) and span (3, 4) this is 6, giving
    // (3, -4). Coinciding axis points have no direction, so the span is then left alone.
    const double along = squared > 0.0 ? 2.0 * (span.x * ax + span.y * ay) / squared : 0.0;
    mmTextBase::reflect(p1, p2, view);
    if (fillsSpan() && squared > 0.0) {
        keepSpan(along * ax - span.x, along * ay - span.y);
        // The base has already compiled, but with the second point as stored before keepSpan, so
        // the span must be laid out again.
        regenerate(view.glyphs, view.greyLevel);
        updateExtent();
    }
}

std::unique_ptr<mmObject> mmText::clone(const GlyphTable* glyphs, float greyLevel) const
{
    auto copy = std::make_unique<mmText>();
    assign(*copy, *this, glyphs, greyLevel);
    return copy;
}

void registerTextEntity()
{
    EntityClass entry;
    entry.typeCode = EntityTypeText;
    entry.create = [] { return std::unique_ptr<mmObject>(std::make_unique<mmText>()); };
    entry.assign = [](mmObject& target, const mmObject& source, const GlyphTable* glyphs, float greyLevel) {
        // The casts are unchecked: both objects must be mmText.
        mmText::assign(static_cast<mmText&>(target), static_cast<const mmText&>(source), glyphs, greyLevel);
    };
    registerEntityClass(entry);
}
