// The dashes of a linetype along an ellipse or an elliptical arc, on screen
// and on paper alike. The pattern is walked by length from the start
// parameter, as along a circular arc; lengths come exact from the elliptic
// integral at the ends of each walked part and are filled in between by
// steps fine enough for the pixels.
#include "ellipse.h"

#include "arc.h"
#include "dash_pattern_walk.h"
#include "ellipse_arc_length.h"
#include "entity_math.h"
#include "frame_services.h"
#include "linetype_table.h"
#include "linetype_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

namespace {

// A quarter of a pixel between a step's chord and the curve.
constexpr double EllipseSagittaPixels = 0.25;
// Steps one walked part takes at most: an ellipse in a block is walked
// whole, however close it is seen.
constexpr int MaxEllipseSteps = 20000;

// A point of the outline by its parameter, with its length from the start
// of the outline and the rate at which the length grows there.
struct OutlineNode {
    double t = 0.0;
    double cosT = 1.0;
    double sinT = 0.0;
    double speed = 0.0;
    double length = 0.0;
};

using OutlineNodes = std::span<const OutlineNode>;

// The ellipse as drawn: its centre less the view's offset, its semi-axes and
// the direction of its major axis.
struct DrawnEllipse {
    double cx = 0.0;
    double cy = 0.0;
    double a = 0.0;
    double b = 0.0;
    double cs = 1.0;
    double sn = 0.0;

    OutlineNode node(double t) const
    {
        OutlineNode n;
        n.t = t;
        n.cosT = std::cos(t);
        n.sinT = std::sin(t);
        n.speed = std::hypot(a * n.sinT, b * n.cosT);
        return n;
    }
    // How fast the speed changes with the parameter.
    double speedSlope(const OutlineNode& n) const
    {
        return n.speed > 0.0 ? (a * a - b * b) * n.sinT * n.cosT / n.speed : 0.0;
    }
    // The point with its semi-axes grown by w (a band's side).
    void point(double c, double s, double w, double& x, double& y) const
    {
        const double u = (a + w) * c;
        const double v = (b + w) * s;
        x = cx + u * cs - v * sn;
        y = cy + u * sn + v * cs;
    }
    double direction(double c, double s) const
    {
        const double u = -a * s;
        const double v = b * c;
        return std::atan2(u * sn + v * cs, u * cs - v * sn);
    }
    // Whether the whole ellipse lies inside rect.
    bool within(const DrawingRect& rect) const
    {
        const double halfWidth = std::hypot(a * cs, b * sn);
        const double halfHeight = std::hypot(a * sn, b * cs);
        return cx - halfWidth >= rect.minX && cx + halfWidth <= rect.maxX && cy - halfHeight >= rect.minY &&
               cy + halfHeight <= rect.maxY;
    }
};

// The parts of [t0, t1] where the ellipse runs inside rect: the parameters
// where it crosses the rectangle's sides cut the range, and a piece is kept
// when its middle lies inside.
void ellipseSpansIn(const DrawnEllipse& e, double t0, double t1, const DrawingRect& rect,
                    std::vector<ParameterSpan>& spans)
{
    spans.clear();
    if (e.within(rect)) {
        spans.push_back({t0, t1});
        return;
    }
    std::array<double, 10> cuts{};
    std::size_t count = 0;
    cuts[count++] = t0;
    // Where p cos t + q sin t, a coordinate less the centre's, equals d.
    const auto cut = [&](double p, double q, double d) {
        const double r = std::hypot(p, q);
        if (!(r > 0.0))
            return;
        const double c = d / r;
        if (!(c >= -1.0 && c <= 1.0))
            return;
        const double phase = std::atan2(q, p);
        const double w = std::acos(c);
        for (const double t : {phase + w, phase - w}) {
            double step = std::fmod(t - t0, TwoPi);
            if (step < 0.0)
                step += TwoPi;
            if (t0 + step < t1)
                cuts[count++] = t0 + step;
        }
    };
    for (const double x : {rect.minX, rect.maxX})
        cut(e.a * e.cs, -e.b * e.sn, x - e.cx);
    for (const double y : {rect.minY, rect.maxY})
        cut(e.a * e.sn, e.b * e.cs, y - e.cy);
    cuts[count++] = t1;
    appendSpansInside(std::span<double>(cuts.data(), count), rect,
                      [&](double m, double& x, double& y) { e.point(std::cos(m), std::sin(m), 0.0, x, y); }, spans);
}

// Appends the nodes of [from, to] in equal steps no longer than step, their
// lengths running from startLength to endLength. A step's length is the
// trapezoid of its ends' speeds corrected by their slopes; the sum is then
// scaled to the exact length, so that only the share within the part is
// estimated.
void appendNodes(const DrawnEllipse& e, double from, double to, double step, double startLength, double endLength,
                 std::vector<OutlineNode>& nodes)
{
    const double sweep = to - from;
    const int steps = static_cast<int>(std::clamp(std::ceil(sweep / step), 1.0, double(MaxEllipseSteps)));
    const double h = sweep / steps;
    const std::size_t first = nodes.size();
    OutlineNode previous = e.node(from);
    double previousSlope = e.speedSlope(previous);
    previous.length = 0.0;
    nodes.push_back(previous);
    for (int i = 1; i <= steps; ++i) {
        OutlineNode next = e.node(i == steps ? to : from + i * h);
        const double slope = e.speedSlope(next);
        const double piece = h * (previous.speed + next.speed) / 2.0 + h * h / 12.0 * (previousSlope - slope);
        next.length = previous.length + std::max(piece, 0.0);
        nodes.push_back(next);
        previous = next;
        previousSlope = slope;
    }
    const double walked = nodes.back().length;
    const double scale = walked > 0.0 ? (endLength - startLength) / walked : 0.0;
    for (std::size_t i = first; i < nodes.size(); ++i) {
        nodes[i].length = startLength + nodes[i].length * scale;
        nodes[i].speed *= scale;
    }
    nodes.back().length = endLength;
}

// The parameter at a length within the nodes (clamped to their ends) and
// the index of the step it lies on. Within a step the length is the cubic
// through the ends' lengths and speeds.
double parameterAt(OutlineNodes nodes, double at, std::size_t& index)
{
    const auto above = std::upper_bound(nodes.begin(), nodes.end(), at,
                                        [](double v, const OutlineNode& n) { return v < n.length; });
    index = static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(above - nodes.begin() - 1, 0,
                                                                static_cast<std::ptrdiff_t>(nodes.size()) - 2));
    const OutlineNode& p = nodes[index];
    const OutlineNode& q = nodes[index + 1];
    const double h = q.t - p.t;
    const double rise = q.length - p.length;
    if (!(rise > 0.0))
        return at <= p.length ? p.t : q.t;
    const double m0 = h * p.speed;
    const double m1 = h * q.speed;
    const double c2 = 3.0 * rise - 2.0 * m0 - m1;
    const double c3 = m0 + m1 - 2.0 * rise;
    double u = std::clamp((at - p.length) / rise, 0.0, 1.0);
    for (int i = 0; i < 3; ++i) {
        const double f = p.length + u * (m0 + u * (c2 + u * c3)) - at;
        const double slope = m0 + u * (2.0 * c2 + 3.0 * u * c3);
        if (!(slope > 0.0))
            break;
        u = std::clamp(u - f / slope, 0.0, 1.0);
    }
    return p.t + u * h;
}

class EllipseDasher {
public:
    EllipseDasher(const DrawnEllipse& e, int width, float zoom)
        : e_(e), wide_(width >= 3), halfWidth_(width / static_cast<double>(zoom) / 2.0)
    {
    }

    // The outline between two lengths, as far as the nodes reach.
    void dash(OutlineNodes nodes, double from, double to) const
    {
        from = std::max(from, nodes.front().length);
        to = std::min(to, nodes.back().length);
        if (!(to > from))
            return;
        std::size_t i = 0;
        std::size_t last = 0;
        const double t0 = parameterAt(nodes, from, i);
        const double t1 = parameterAt(nodes, to, last);
        glBegin(wide_ ? GL_QUAD_STRIP : GL_LINE_STRIP);
        vertex(std::cos(t0), std::sin(t0));
        for (std::size_t k = i + 1; k <= last; ++k)
            if (nodes[k].t > t0 && nodes[k].t < t1)
                vertex(nodes[k].cosT, nodes[k].sinT);
        vertex(std::cos(t1), std::sin(t1));
        glEnd();
    }

    void dot(OutlineNodes nodes, double at) const
    {
        if (at < nodes.front().length || at > nodes.back().length)
            return;
        std::size_t i = 0;
        const double t = parameterAt(nodes, at, i);
        double x = 0.0;
        double y = 0.0;
        e_.point(std::cos(t), std::sin(t), 0.0, x, y);
        glBegin(GL_POINTS);
        glVertex2f(static_cast<float>(x), static_cast<float>(y));
        glEnd();
    }

private:
    void vertex(double c, double s) const
    {
        double x = 0.0;
        double y = 0.0;
        if (wide_) {
            e_.point(c, s, halfWidth_, x, y);
            glVertex2f(static_cast<float>(x), static_cast<float>(y));
            e_.point(c, s, -halfWidth_, x, y);
        } else {
            e_.point(c, s, 0.0, x, y);
        }
        glVertex2f(static_cast<float>(x), static_cast<float>(y));
    }

    const DrawnEllipse& e_;
    bool wide_;
    double halfWidth_;
};

} // namespace

bool mmEllipse::drawDashed(const ViewContext& view, double start, double end, int count, bool clip) const
{
    const LineType* type = dashedLineTypeAt(lineType, view.zoom, lineTypeScale());
    if (!type)
        return false;
    if (!(type->patternLength > 0.0))
        return true; // a pattern of no valid length draws nothing, as on every outline
    const std::vector<double>& dashes = type->dashes;
    double repeat = 0.0;
    for (const double d : dashes)
        repeat += std::fabs(d);
    if (dashes.empty() || !(repeat > 0.0))
        return true;
    if (repeat * view.zoom < MinDashPatternPixels)
        return false;

    const double theta = axisAngle();
    const DrawnEllipse shape{vertices[0].x - view.offX, vertices[0].y - view.offY, std::fabs(majorRadius),
                             std::fabs(minorRadius), std::cos(theta), std::sin(theta)};
    const EllipseArcLength measure(shape.a, shape.b);
    // Equal angles, or 0 and 360, come here a whole turn apart.
    const bool fullTurn = end - start > TwoPi - 1e-9;
    const double total = fullTurn ? measure.perimeter() : measure.between(start, end);
    if (!(total > 0.0) || !std::isfinite(total))
        return false;

    const LineTypeTexts texts(*type, view.zoom);
    const bool withTexts = !texts.empty();

    // Only what can be seen is walked; a text seen may stand on the outline
    // a little outside the view.
    thread_local std::vector<ParameterSpan> spans;
    if (clip) {
        DrawingRect reached = drawnVisibleRect(view, lineWeight);
        if (withTexts) {
            reached.minX -= texts.reach();
            reached.minY -= texts.reach();
            reached.maxX += texts.reach();
            reached.maxY += texts.reach();
        }
        ellipseSpansIn(shape, start, end, reached, spans);
    } else {
        spans.assign(1, {start, end});
    }
    if (spans.empty())
        return true;

    double step = TwoPi / std::max(count, 1);
    const double pixels = std::max(shape.a, shape.b) * view.zoom;
    if (pixels > EllipseSagittaPixels)
        step = std::min(step, 2.0 * std::acos(1.0 - EllipseSagittaPixels / pixels));
    // A part cut by the view's sides needs the lengths at its ends from the
    // start; the ellipse seen whole needs none.
    double startOffset = std::numeric_limits<double>::quiet_NaN();
    const auto lengthAt = [&](double t) {
        if (t == start)
            return 0.0;
        if (t == end)
            return total;
        if (std::isnan(startOffset))
            startOffset = measure.upTo(start);
        return measure.upTo(t) - startOffset;
    };
    thread_local std::vector<OutlineNode> nodes;
    thread_local std::vector<std::size_t> partEnds;
    nodes.clear();
    partEnds.clear();
    for (const ParameterSpan& span : spans) {
        appendNodes(shape, span.from, span.to, step, lengthAt(span.from), lengthAt(span.to), nodes);
        partEnds.push_back(nodes.size());
    }

    glLineWidth(static_cast<float>(std::max<int>(lineWeight, 1)));
    const bool dotsWide = lineWeight >= 3 || displaySettings().lineWeightDisplay;
    glPointSize(lineWeight >= 3 ? static_cast<float>(lineWeight) : (dotsWide ? 2.0f : 1.0f));
    const EllipseDasher dasher(shape, lineWeight, view.zoom);

    // A full ellipse's last dash runs on over its start, where the first
    // part begins when the start is seen.
    const OutlineNodes opening(nodes.data(), partEnds.front());
    const bool openingSeen = spans.front().from == start;

    std::vector<LineTypeTextPose> poses;
    const double room = fullTurn ? std::numeric_limits<double>::infinity() : total;
    double lastAnchor = -1.0;
    const auto anchor = [&](OutlineNodes part, std::size_t entry, double at) {
        if (!withTexts || !texts.marked()[entry] || !(at > lastAnchor) || (fullTurn && !(at < total)))
            return;
        if (at < part.front().length || at > part.back().length)
            return; // off the part seen: its text cannot reach the view
        lastAnchor = at;
        std::size_t i = 0;
        const double t = parameterAt(part, at, i);
        const double c = std::cos(t);
        const double s = std::sin(t);
        mmPoint on;
        shape.point(c, s, 0.0, on.x, on.y);
        texts.place(entry, at, room, on, shape.direction(c, s), poses);
    };

    int pieces = 0;
    std::size_t partBegin = 0;
    for (const std::size_t partEnd : partEnds) {
        const OutlineNodes part(nodes.data() + partBegin, partEnd - partBegin);
        partBegin = partEnd;
        const double last = part.back().length;
        const bool walked = walkDashPattern(
            dashes, repeat, part.front().length, last, total, pieces, MaxDashPieces,
            [&](double at) { dasher.dot(part, at); },
            [&](double from, double to) {
                dasher.dash(part, from, to);
                if (fullTurn && to > total && openingSeen)
                    dasher.dash(opening, 0.0, to - total);
            },
            // A gap running past an arc's end leaves its last stretch.
            [&](double from, double to) {
                if (!fullTurn && to > total)
                    dasher.dash(part, from, total);
            },
            [&](std::size_t entry, double at) { anchor(part, entry, at); },
            // The rest solid rather than missing.
            [&](double at) { dasher.dash(part, at, last); });
        if (!walked)
            break;
    }
    if (withTexts)
        drawLineTypeTexts(*type, poses, view, 0.0, 0.0);
    return true;
}
