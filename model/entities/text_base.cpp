#include "text_base.h"

#include "entity_math.h"
#include "object_snap.h"
#include "outline_pick.h"
#include "screen_conversion.h"
#include "text_span.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Writes the first point of a list, or makes it the only one.
template <class List>
void putFirst(List& list, const mmPoint& p)
{
    if (list.count > 0) {
        list[0] = p;
    } else {
        list.truncate(0);
        list.append(p);
    }
}

void drawMarkSquare(const mmPoint& at, float zoom, float r, float g, float b)
{
    glPushMatrix();
    glTranslated(at.x, at.y, 0.0);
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

// The grips (the caller has translated to the insertion point, origin): the
// grip squares, then the hovered and the hot mark.
void drawGripsFrom(const mmPoint& origin, const GripList& grips, float zoom)
{
    const auto local = [&](const mmPoint& g) { return mmPoint(g.x - origin.x, g.y - origin.y, 0.0); };
    const mmPoint* hover = nullptr;
    const mmPoint* hot = nullptr;
    for (int i = 0; i < grips.count; ++i) {
        glColor3f(0.0f, 0.5f, 1.0f);
        mmObject::DrawGrip(local(grips[i]), zoom);
        if (grips[i].hover)
            hover = &grips[i];
        if (grips[i].selected)
            hot = &grips[i];
    }
    // The hot mark comes last, so a grip with both marks shows red.
    if (hover)
        drawMarkSquare(local(*hover), zoom, 0.1f, 0.8f, 0.1f);
    if (hot)
        drawMarkSquare(local(*hot), zoom, 0.8f, 0.1f, 0.1f);
}

} // namespace

mmTextBase::~mmTextBase() = default;

namespace {

// Files may hold any value: a width that is no stretch draws unstretched, a
// slant without a finite tangent draws upright.
double usableWidthFactor(double widthFactor)
{
    return widthFactor > 0.0 && std::isfinite(widthFactor) ? widthFactor : 1.0;
}

double slantOf(double obliqueAngle)
{
    const double slant = std::tan(obliqueAngle * Pi / 180.0);
    return std::isfinite(slant) && std::fabs(slant) < 1e6 ? slant : 0.0;
}

} // namespace

TextLayout mmTextBase::baseLayout(const GlyphTable& table) const
{
    TextLayout l;
    l.scale = textScale(table, height);
    const double theta = rotation * Pi / 180.0;
    l.cosA = std::cos(theta);
    l.sinA = std::sin(theta);
    l.firstX = firstGlyphOffsetX;
    l.firstY = firstGlyphOffsetY;
    l.widthFactor = usableWidthFactor(widthFactor);
    l.slant = slantOf(obliqueAngle);
    l.backward = backward;
    l.upsideDown = upsideDown;
    return l;
}

void mmTextBase::takeFirstGlyphOffsets(const GlyphTable& table, wchar_t first)
{
    double x = 0.0;
    double y = 0.0;
    firstGlyphOffsets(table, first, height, x, y);
    firstGlyphOffsetX = usableWidthFactor(widthFactor) * x + slantOf(obliqueAngle) * y;
    firstGlyphOffsetY = y;
}

void mmTextBase::setPosition(double x, double y, double z)
{
    const mmPoint p(x, y, z);
    putFirst(vertices, p);
    putFirst(grips, p);
}

void mmTextBase::setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel)
{
    setColor(rgb, setting);
    regenerate(glyphs, greyLevel);
}

void mmTextBase::copyTextState(const mmTextBase& source)
{
    assignTextAttributes(*this, source);
    height = source.height;
    firstGlyphOffsetX = source.firstGlyphOffsetX;
    firstGlyphOffsetY = source.firstGlyphOffsetY;
    text = source.text;
    rotation = source.rotation;
    styleName = source.styleName;
    widthFactor = source.widthFactor;
    obliqueAngle = source.obliqueAngle;
    backward = source.backward;
    upsideDown = source.upsideDown;
    // The copy shares the laid-out outlines; its compilation lays it out
    // only when it is made from something else.
    lists_ = source.lists_;
    if (source.vertices.count > 0) {
        putFirst(vertices, source.vertices[0]);
        putFirst(grips, source.grips.count > 0 ? source.grips[0] : source.vertices[0]);
    }
}

void mmTextBase::draw(const ViewContext& view, int mode, int, bool clip)
{
    if (mode < 0 || vertices.count == 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    // What the view shows, relative to the insertion point.
    const mmPoint origin = presentedPoint(vertices[0], view);
    const DrawingRect shown{view.viewRect.minX - origin.x, view.viewRect.minY - origin.y,
                            view.viewRect.maxX - origin.x, view.viewRect.maxY - origin.y};
    const bool bars = lists_.drawsAsBars(view.zoom);
    glPushMatrix();
    glTranslated(vertices[0].x - view.offX, vertices[0].y - view.offY, 0.0);
    if (mode == DrawModeNormal)
        lists_.drawNormal(clip ? &shown : nullptr, bars);
    else if (mode == DrawModeSelected)
        lists_.drawSelected(view.greyLevel, clip ? &shown : nullptr, bars);
    else
        drawGripsFrom(vertices[0], grips, view.zoom);
    glPopMatrix();
}

namespace {

// Contour index ranges [first, end) of a walk.
using ContourRanges = std::vector<std::pair<std::size_t, std::size_t>>;

// A test of a long text over the contours of the given ranges alone.
template <class Test>
class Ranged : public Test {
public:
    template <class... Args>
    explicit Ranged(const ContourRanges& ranges, Args&&... args) : Test(std::forward<Args>(args)...), ranges_(ranges)
    {
    }

    bool wantsGlyph(const GlyphOutline& glyph) override
    {
        // The chunks hold the outlined glyphs only: those beyond are not
        // drawn, so not picked either.
        if (glyph.contours.empty() || outlined_ == MaxOutlinedGlyphs)
            return false;
        ++outlined_;
        const std::size_t first = walked_;
        walked_ += glyph.contours.size();
        while (range_ < ranges_.size() && ranges_[range_].second <= first)
            ++range_;
        return range_ < ranges_.size() && ranges_[range_].first < walked_;
    }

    // Nothing beyond the outlined glyphs is tested.
    bool wantsNoMore() const override { return outlined_ == MaxOutlinedGlyphs; }

    std::size_t walked() const { return walked_; }

private:
    const ContourRanges& ranges_;
    std::size_t range_ = 0;
    std::size_t walked_ = 0;
    std::size_t outlined_ = 0;
};

// The contours of the chunks whose box (relative to the insertion point)
// the predicate takes; total counts every chunk's.
template <class Takes>
ContourRanges chunksWhere(const TextOutlineArrays& lists, Takes takes, std::size_t& total)
{
    ContourRanges taken;
    total = 0;
    for (std::size_t i = 0; i < lists.chunkCount(); ++i) {
        const std::size_t first = total;
        total += lists.chunkContours(i);
        if (!takes(lists.chunkBox(i)))
            continue;
        if (!taken.empty() && taken.back().second == first)
            taken.back().second = total;
        else
            taken.emplace_back(first, total);
    }
    return taken;
}

// The chunks whose window box comes within the pick aperture of the cursor
// (a pixel more for the rounding of segment ends).
ContourRanges chunksNearCursor(const TextOutlineArrays& lists, const mmPoint& origin, int cursorX, int cursorY,
                               const ViewTransform& transform, std::size_t& total)
{
    const double reach = PickPixels + 1.0;
    return chunksWhere(
        lists,
        [&](const float* box) {
            int minX = 0, minY = 0, maxX = 0, maxY = 0;
            for (int corner = 0; corner < 4; ++corner) {
                int x = 0, y = 0;
                worldToScreen(origin.x + box[corner & 1 ? 2 : 0], origin.y + box[corner & 2 ? 3 : 1], x, y,
                              transform);
                minX = corner == 0 ? x : std::min(minX, x);
                maxX = corner == 0 ? x : std::max(maxX, x);
                minY = corner == 0 ? y : std::min(minY, y);
                maxY = corner == 0 ? y : std::max(maxY, y);
            }
            return cursorX >= minX - reach && cursorX <= maxX + reach && cursorY >= minY - reach &&
                   cursorY <= maxY + reach;
        },
        total);
}

// The chunks whose box meets a rectangle of drawing coordinates.
ContourRanges chunksMeeting(const TextOutlineArrays& lists, const mmPoint& origin, const DrawingRect& rect,
                            std::size_t& total)
{
    return chunksWhere(
        lists,
        [&](const float* box) {
            return origin.x + box[0] <= rect.maxX && origin.x + box[2] >= rect.minX && origin.y + box[1] <= rect.maxY &&
                   origin.y + box[3] >= rect.minY;
        },
        total);
}

} // namespace

bool mmTextBase::hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0 || (clip && clippedOut(view.viewRect, view)))
        return false;
    const GlyphTable& table = layoutTable(view.glyphs);
    const mmPoint origin = presentedPoint(vertices[0], view);
    if (lists_.chunkCount() > 1) {
        // A long text: only the chunks near the cursor are tested.
        std::size_t total = 0;
        const ContourRanges near = chunksNearCursor(lists_, origin, cursorX, cursorY, view.transform, total);
        Ranged<ContourHitTest> test(near, origin.x, origin.y, cursorX, cursorY, view.transform);
        walkGlyphs(table, text, layout(table), test);
        // A walk that laid out other contours than the chunks hold was not
        // the compiled layout: test it whole.
        if (test.found() || test.walked() == total)
            return test.found();
    }
    ContourHitTest test(origin.x, origin.y, cursorX, cursorY, view.transform);
    walkGlyphs(table, text, layout(table), test);
    return test.found();
}

bool mmTextBase::snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                           const ViewContext& view, bool clip)
{
    return snapAtGrips(*this, commandState, wantGrips, cursorX, cursorY, snap, view, clip);
}

bool mmTextBase::crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const
{
    if (vertices.count == 0 || (clip && clippedOut(rect, view)))
        return false;
    const GlyphTable& table = layoutTable(view.glyphs);
    const mmPoint origin = presentedPoint(vertices[0], view);
    if (lists_.chunkCount() > 1) {
        // A long text: only the chunks the rectangle meets are tested.
        std::size_t total = 0;
        const ContourRanges meeting = chunksMeeting(lists_, origin, rect, total);
        Ranged<ContourCrossingTest> test(meeting, origin.x, origin.y, rect);
        walkGlyphs(table, text, layout(table), test);
        if (test.found() || test.walked() == total)
            return test.found();
    }
    ContourCrossingTest test(origin.x, origin.y, rect);
    walkGlyphs(table, text, layout(table), test);
    return test.found();
}

void mmTextBase::updateGrips()
{
    flatGripsFromVertices();
}

void mmTextBase::move(double dx, double dy, const ViewContext&)
{
    moveVertices(dx, dy);
}

namespace {

// Degrees in [0, 360).
double normalizedDegrees(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0)
        d += 360.0;
    return d >= 360.0 ? 0.0 : d;
}

// How far apart two directions are, in degrees from 0 to 180.
double turnBetween(double a, double b)
{
    const double d = normalizedDegrees(a - b);
    return d > 180.0 ? 360.0 - d : d;
}

} // namespace

double mmTextBase::readableMirrorRotation(double rotation, double axisDegrees, bool& baselineReversed)
{
    // The reflected frame is left-handed; either of its axes turned round
    // gives a readable text over the same box: across (upside down along the
    // mirrored baseline) or along (the baseline reversed).
    const double acrossFlipped = 2.0 * axisDegrees - rotation;
    const double alongFlipped = acrossFlipped + 180.0;
    const double toAcross = turnBetween(acrossFlipped, rotation);
    const double toAlong = turnBetween(alongFlipped, rotation);
    baselineReversed = toAlong < toAcross || (toAlong == toAcross && std::cos(alongFlipped * Pi / 180.0) > 0.0);
    return normalizedDegrees(baselineReversed ? alongFlipped : acrossFlipped);
}

void mmTextBase::mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    const double axis = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / Pi;
    // The box of the glyphs in the text's own axes, before the mirror.
    const GlyphTable& table = layoutTable(view.glyphs);
    TextLayout flat = layout(table);
    flat.cosA = 1.0;
    flat.sinA = 0.0;
    const TextOutlines own = layOutText(table, text, flat, 0.0, 0.0).outlines;

    mirrorFirstVertex(p1, p2, view);
    bool flipAlong = false;
    rotation = readableMirrorRotation(rotation, axis, flipAlong);
    if (vertices.count > 0 && !own.empty()) {
        const double theta = rotation * Pi / 180.0;
        const double shift = flipAlong ? -(own.box[0] + own.box[2]) : -(own.box[1] + own.box[3]);
        const double dx = flipAlong ? std::cos(theta) : -std::sin(theta);
        const double dy = flipAlong ? std::sin(theta) : std::cos(theta);
        vertices[0].x += shift * dx;
        vertices[0].y += shift * dy;
    }
    // The compilation keeps the view's background, so a light text stays
    // visible on a dark one.
    regenerate(view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

void mmTextBase::reflect(const mmPoint& p1, const mmPoint& p2, const ViewContext& view)
{
    const double axis = std::atan2(p2.y - p1.y, p2.x - p1.x) * 180.0 / Pi;
    mirrorFirstVertex(p1, p2, view);
    // The glyphs' +x runs along the reflected baseline, which a backward
    // text turned half round draws.
    rotation = normalizedDegrees(2.0 * axis - rotation + 180.0);
    backward = !backward;
    regenerate(view.glyphs, view.greyLevel);
    updateGrips();
    updateExtent();
}

DrawingRect mmTextBase::glyphBoxInFrame(const GlyphTable* glyphs, double degrees) const
{
    const GlyphTable& table = layoutTable(glyphs);
    return ::glyphBoxInFrame(table, text, layout(table), degrees);
}

double mmTextBase::scaleFrame(double sx, double sy)
{
    const double theta = rotation * Pi / 180.0;
    const double alongX = sx * std::cos(theta);
    const double alongY = sy * std::sin(theta);
    const double along = std::hypot(alongX, alongY);
    const double area = std::fabs(sx * sy);
    if (!(along > 0.0) || !(area > 0.0) || !std::isfinite(along) || !std::isfinite(area))
        return 1.0; // a collapsing scale leaves the text as it is
    const double across = area / along;
    const bool reflected = sx * sy < 0.0;
    // The glyphs' up stroke, slanted by the oblique angle (against the
    // glyphs' way for a backward text), in the drawing axes after the factors.
    const double slant = slantOf(obliqueAngle) * (backward ? -1.0 : 1.0);
    const double upX = sx * (-std::sin(theta) + slant * std::cos(theta));
    const double upY = sy * (std::cos(theta) + slant * std::sin(theta));
    rotation = normalizedDegrees(std::atan2(alongY, alongX) * 180.0 / Pi + (reflected ? 180.0 : 0.0));
    if (reflected)
        backward = !backward;
    height *= across;
    widthFactor = usableWidthFactor(widthFactor) * along / across;
    // Unequal factors shear the glyphs: the stroke's lean along the new
    // baseline over the height is the new slant. Equal ones keep the angle.
    if (std::fabs(sx) != std::fabs(sy)) {
        const double turned = rotation * Pi / 180.0;
        const double lean = (upX * std::cos(turned) + upY * std::sin(turned)) / across;
        obliqueAngle = lean == 0.0 ? 0.0 : std::atan(backward ? -lean : lean) * 180.0 / Pi;
    }
    return along;
}

void assignTextAttributes(mmObject& target, const mmObject& source)
{
    target.copyAttributes(source);
    // Copies keep what modules attached, like every other class's copies.
    target.extensionCreated = source.extensionCreated;
    target.extData = source.extData;
}
