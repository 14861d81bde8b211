// The dashes of a linetype along a circular outline (arcs, circles and the
// bulged segments of polylines), on screen and on paper alike.
#include "arc.h"
#include "dash_pattern_walk.h"

#include "entity_math.h"
#include "frame_services.h"
#include "linetype_table.h"
#include "linetype_text.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace {

// A quarter of a pixel between a dash and its curve.
constexpr double SagittaPixels = 0.25;
constexpr int MaxStepsPerDash = 1000;

// The spans of [a0, a1] where the circle runs inside rect: the angles where
// it crosses the rectangle's sides cut the arc, and a piece is kept when its
// middle lies inside.
std::vector<ParameterSpan> visibleSpans(double cx, double cy, double r, double a0, double a1, const DrawingRect& rect)
{
    std::vector<double> cuts{a0};
    cuts.reserve(10);
    const auto cut = [&](double t) {
        double d = std::fmod(t - a0, TwoPi);
        if (d < 0.0)
            d += TwoPi;
        if (a0 + d < a1)
            cuts.push_back(a0 + d);
    };
    for (double x : {rect.minX, rect.maxX}) {
        const double c = (x - cx) / r;
        if (c >= -1.0 && c <= 1.0) {
            cut(std::acos(c));
            cut(-std::acos(c));
        }
    }
    for (double y : {rect.minY, rect.maxY}) {
        const double s = (y - cy) / r;
        if (s >= -1.0 && s <= 1.0) {
            cut(std::asin(s));
            cut(Pi - std::asin(s));
        }
    }
    cuts.push_back(a1);
    std::vector<ParameterSpan> spans;
    appendSpansInside(cuts, rect,
                      [&](double m, double& x, double& y) {
                          x = cx + r * std::cos(m);
                          y = cy + r * std::sin(m);
                      },
                      spans);
    return spans;
}

class ArcDasher {
public:
    ArcDasher(float cx, float cy, double r, double a0, int width, int count, float zoom)
        : cx_(cx), cy_(cy), r_(r), a0_(a0), wide_(width >= 3), halfWidth_(width / static_cast<double>(zoom) / 2.0)
    {
        step_ = TwoPi / std::max(count, 1);
        const double pixels = r * zoom;
        if (pixels > SagittaPixels)
            step_ = std::min(step_, 2.0 * std::acos(1.0 - SagittaPixels / pixels));
    }

    // The stretch between two lengths along the outline.
    void dash(double from, double to) const
    {
        const double t0 = a0_ + from / r_;
        const double sweep = (to - from) / r_;
        if (!(sweep > 0.0))
            return;
        const int steps = static_cast<int>(std::clamp(std::ceil(sweep / step_), 1.0, double(MaxStepsPerDash)));
        if (wide_) {
            const double outer = r_ + halfWidth_;
            const double inner = r_ - halfWidth_;
            glBegin(GL_QUAD_STRIP);
            for (int i = 0; i <= steps; ++i) {
                const double t = t0 + i * sweep / steps;
                glVertex2f(static_cast<float>(cx_ + outer * std::cos(t)), static_cast<float>(cy_ + outer * std::sin(t)));
                glVertex2f(static_cast<float>(cx_ + inner * std::cos(t)), static_cast<float>(cy_ + inner * std::sin(t)));
            }
            glEnd();
            return;
        }
        glBegin(GL_LINE_STRIP);
        for (int i = 0; i <= steps; ++i)
            vertex(t0 + i * sweep / steps);
        glEnd();
    }

    void dot(double at) const
    {
        glBegin(GL_POINTS);
        vertex(a0_ + at / r_);
        glEnd();
    }

private:
    void vertex(double t) const
    {
        glVertex2f(static_cast<float>(cx_ + r_ * std::cos(t)), static_cast<float>(cy_ + r_ * std::sin(t)));
    }

    double cx_, cy_, r_, a0_;
    bool wide_;
    double halfWidth_;
    double step_ = 0.0;
};

} // namespace

DrawingRect drawnVisibleRect(const ViewContext& view, int width)
{
    const double margin = (std::max(width, 1) + 2.0) / view.zoom;
    return {view.viewRect.minX - view.refX - margin, view.viewRect.minY - view.refY - margin,
            view.viewRect.maxX - view.refX + margin, view.viewRect.maxY - view.refY + margin};
}

void drawArcDashed(float cx, float cy, float r, double a0, double a1, int width, int count, float zoom,
                   int lineType, const DashedArcOptions& options)
{
    const LineType* type = lineTypeAt(lineType, options.lineTypeScale);
    // The walk divides by the radius; a point-sized outline shows nothing.
    if (!type || type->dashes.empty() || !(type->patternLength > 0.0) || !(r > 0.0f) || !(zoom > 0.0f))
        return;
    const std::vector<double>& dashes = type->dashes;
    double repeat = 0.0;
    for (double d : dashes)
        repeat += std::fabs(d);
    const double total = (a1 - a0) * r;
    if (!(total >= 0.0) || !(repeat > 0.0))
        return;

    glLineWidth(static_cast<float>(std::max(width, 1)));
    const bool dotsWide = width >= 3 || displaySettings().lineWeightDisplay;
    glPointSize(width >= 3 ? static_cast<float>(width) : (dotsWide ? 2.0f : 1.0f));

    const ArcDasher dasher(cx, cy, r, a0, width, count, zoom);
    if (repeat * zoom < MinDashPatternPixels) {
        dasher.dash(0.0, total);
        return;
    }

    const LineTypeTexts texts(*type, zoom);
    const bool withTexts = options.texts && !texts.empty();

    // Only what can be seen is walked: a huge circle seen close up has
    // millions of dashes, a few hundred of them on the screen. A text seen
    // may stand on the outline a little outside the view.
    std::vector<ParameterSpan> spans;
    if (options.visible) {
        DrawingRect reached = *options.visible;
        if (withTexts) {
            reached.minX -= texts.reach();
            reached.minY -= texts.reach();
            reached.maxX += texts.reach();
            reached.maxY += texts.reach();
        }
        spans = visibleSpans(cx, cy, r, a0, a1, reached);
    } else {
        spans.push_back({a0, a1});
    }

    std::vector<LineTypeTextPose> poses;
    // A circle's texts may stand over the seam; an arc's must leave room
    // for their gap before its end.
    const double room = options.fullTurn ? std::numeric_limits<double>::infinity() : total;
    double lastAnchor = -1.0;
    const auto anchor = [&](std::size_t entry, double at) {
        if (!withTexts || !texts.marked()[entry] || !(at > lastAnchor) || (options.fullTurn && !(at < total)))
            return;
        lastAnchor = at;
        const double t = a0 + at / r;
        const mmPoint on(cx + r * std::cos(t), cy + r * std::sin(t), 0.0);
        texts.place(entry, at, room, on, t + Pi / 2.0, poses);
    };

    int pieces = 0;
    for (const ParameterSpan& span : spans) {
        const bool walked = walkDashPattern(
            dashes, repeat, (span.from - a0) * r, (span.to - a0) * r, total, pieces, MaxDashPieces,
            [&](double at) { dasher.dot(at); },
            // A circle's last dash runs on over its first.
            [&](double from, double to) { dasher.dash(from, options.fullTurn ? to : std::min(to, total)); },
            // A gap running past an arc's end leaves its last stretch.
            [&](double from, double to) {
                if (!options.fullTurn && to > total)
                    dasher.dash(from, total);
            },
            anchor,
            // The rest solid rather than missing.
            [&](double at) { dasher.dash(at, std::min((span.to - a0) * r, total)); });
        if (!walked)
            break;
    }
    if (withTexts)
        drawLineTypeTexts(*type, poses, *options.texts, 0.0, 0.0);
}
