#include "text_span.h"

#include "entity_math.h"

#include <algorithm>
#include <cmath>

namespace {

class BoxMeasure : public GlyphSink {
public:
    explicit BoxMeasure(double degrees)
        : cos_(std::cos(degrees * Pi / 180.0)), sin_(std::sin(degrees * Pi / 180.0))
    {
    }

    bool point(double x, double y, double, double) override
    {
        add(x, y);
        return true;
    }

    bool segment(double x0, double y0, double x1, double y1, double, double) override
    {
        add(x0, y0);
        add(x1, y1);
        return true;
    }

    DrawingRect box{EmptyBoxBound, EmptyBoxBound, -EmptyBoxBound, -EmptyBoxBound};

private:
    void add(double x, double y)
    {
        const double u = cos_ * x + sin_ * y;
        const double v = -sin_ * x + cos_ * y;
        box.minX = std::min(box.minX, u);
        box.minY = std::min(box.minY, v);
        box.maxX = std::max(box.maxX, u);
        box.maxY = std::max(box.maxY, v);
    }

    double cos_;
    double sin_;
};

// How far the glyphs reach from the insertion point along the baseline's
// reading direction, laid out unturned.
double reach(const GlyphTable& table, const std::wstring& text, TextLayout layout)
{
    layout.cosA = 1.0;
    layout.sinA = 0.0;
    const DrawingRect box = glyphBoxInFrame(table, text, layout, 0.0);
    if (!(box.minX <= box.maxX))
        return 0.0;
    return layout.backward ? -box.minX : box.maxX;
}

} // namespace

DrawingRect glyphBoxInFrame(const GlyphTable& table, const std::wstring& text, const TextLayout& layout,
                            double degrees)
{
    BoxMeasure measure(degrees);
    walkGlyphs(table, text, layout, measure);
    return measure.box;
}

TextLayout layoutAlongSpan(const GlyphTable& table, const std::wstring& text, const TextLayout& natural,
                           wchar_t first, double height, double spanX, double spanY, bool keepHeight)
{
    const double span = std::hypot(spanX, spanY);
    const double reached = reach(table, text, natural);
    if (!(span > 0.0) || !std::isfinite(span) || !(reached > 0.0))
        return natural;
    TextLayout l = natural;
    // A backward text's glyphs run to -x: its baseline points the other way.
    const double sign = natural.backward ? -1.0 : 1.0;
    l.cosA = sign * spanX / span;
    l.sinA = sign * spanY / span;
    if (!keepHeight) {
        // Everything scales with the height.
        const double k = span / reached;
        l.scale *= k;
        l.firstX *= k;
        l.firstY *= k;
        return l;
    }
    // The width factor stretches the glyphs, but not the slant's share of
    // their reach: the reach is affine in the width factor while the same
    // point ends the text, so secant steps bring its end onto the span's.
    double rawX = 0.0;
    double rawY = 0.0;
    firstGlyphOffsets(table, first, height, rawX, rawY);
    const auto reachAt = [&](double widthFactor) {
        l.widthFactor = widthFactor;
        l.firstX = widthFactor * rawX + l.slant * rawY;
        return reach(table, text, l);
    };
    double w0 = natural.widthFactor;
    double r0 = reached;
    double w1 = w0 * span / r0;
    double r1 = reachAt(w1);
    for (int round = 0; round < 8 && std::fabs(r1 - span) > 1e-12 * span && r1 != r0; ++round) {
        const double w2 = w1 + (span - r1) * (w1 - w0) / (r1 - r0);
        if (!(w2 > 0.0) || !std::isfinite(w2))
            break;
        w0 = w1;
        r0 = r1;
        w1 = w2;
        r1 = reachAt(w1);
    }
    return r1 > 0.0 ? l : natural;
}
