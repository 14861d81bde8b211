// Drawing a hatch: the loops go into the stencil by the even-odd rule, then
// a quad or the pattern's line families are drawn where the stencil is odd.

#include "hatch.h"

#include "spline.h"
#include "stencil_scissor.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;
// Steps one line family may take; the reversal and the base line drawn again
// on the way back count too.
constexpr int MaxFamilySteps = 199;
// Whole dash patterns one pattern line may take. A finer pattern stops the
// hatch like a family that needs too many lines.
constexpr int MaxPatternRepeats = 9999;

struct Vec2 {
    double x = 0.0;
    double y = 0.0;
};

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(Vec2 a, double k) { return {a.x * k, a.y * k}; }

double lengthOf(Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The zero vector stays zero.
Vec2 unit(Vec2 v)
{
    const double l = lengthOf(v);
    return l > 0.0 ? v * (1.0 / l) : v;
}

// The segments and dots of one family, sent to GL in two primitives.
class PatternBatch {
public:
    void line(Vec2 a, Vec2 b)
    {
        lines_.push_back(static_cast<float>(a.x));
        lines_.push_back(static_cast<float>(a.y));
        lines_.push_back(static_cast<float>(b.x));
        lines_.push_back(static_cast<float>(b.y));
    }
    void dot(Vec2 p)
    {
        dots_.push_back(static_cast<float>(p.x));
        dots_.push_back(static_cast<float>(p.y));
    }
    void flush()
    {
        emit(GL_LINES, lines_);
        emit(GL_POINTS, dots_);
    }

private:
    static void emit(GLenum primitive, std::vector<float>& xy)
    {
        if (xy.empty())
            return;
        glBegin(primitive);
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            glVertex2f(xy[i], xy[i + 1]);
        glEnd();
        xy.clear();
    }

    std::vector<float> lines_;
    std::vector<float> dots_;
};

// One family of parallel lines walked across the hatch's box.
class FamilyWalk {
public:
    enum class Result { Done, Coarse, TooFine };

    FamilyWalk(const PatternLine& line, const mmPoint& firstOrigin, const DrawingRect& box)
        : line_(line), box_(box)
    {
        theta_ = line.angle * Pi / 180.0; // as stored, not reduced to a turn
        for (double dash : line.dashes)
            sum_ += std::fabs(dash);
        // A dash list without length would never move its cursor on: it
        // draws as a continuous line.
        dashed_ = !line.dashes.empty() && sum_ > 0.0;
        // The windows read the angle as stored, so 330 degrees counts as
        // steep. A steep family spans the box through sin(theta); one stored
        // a whole number of half turns beyond the windows (360, 540, -180
        // degrees) runs flat, and that walk would lose every line to
        // rounding: it is walked as the shallow family it is.
        shallow_ = (-Pi / 4 < theta_ && theta_ < Pi / 4) || (3 * Pi / 4 < theta_ && theta_ < 5 * Pi / 4) ||
                   std::fabs(std::sin(theta_)) < 1e-9;
        const double width = box.maxX - box.minX;
        const double height = box.maxY - box.minY;
        length_ = shallow_ ? width * 1.8 / std::cos(theta_) : height * 1.8 / std::sin(theta_);
        if (shallow_)
            coarse_ = (sum_ > 0.0 && sum_ > std::fabs(height)) || line.offsetY > std::fabs(height);
        else
            coarse_ = (sum_ > 0.0 && sum_ > std::fabs(width)) || line.offsetX > std::fabs(width);
        a_ = {box.minX + line.origin.x - firstOrigin.x, box.minY + line.origin.y - firstOrigin.y};
        b_ = a_ + Vec2{std::cos(theta_), std::sin(theta_)} * length_;
    }

    Result run(PatternBatch& batch)
    {
        if (coarse_)
            return Result::Coarse;
        const Vec2 step{line_.offsetX, line_.offsetY};
        Vec2 p = a_;
        Vec2 q = b_;
        double n = 0.0;
        double m = 1.0;
        bool upOpen = true;
        bool downOpen = true;
        int counter = 0;
        while (upOpen || downOpen) {
            if (++counter > MaxFamilySteps)
                return Result::TooFine;
            const Vec2 t = step * (n * m);
            const Vec2 previousP = p;
            const Vec2 previousQ = q;
            n += 1.0;
            p = a_ + t;
            q = b_ + t;
            align(p, q);

            double lower = 0.0;
            double upper = 0.0;
            across(p, q, lower, upper);
            double previousLower = 0.0;
            double previousUpper = 0.0;
            across(previousP, previousQ, previousLower, previousUpper);
            const double low = shallow_ ? box_.minY : box_.minX;
            const double high = shallow_ ? box_.maxY : box_.maxX;
            // Lines moving up end beyond the top, lines moving down below
            // the bottom; either turns the walk round at the base line.
            bool reverse = false;
            if (!(lower < previousLower)) {
                if (lower >= high) {
                    upOpen = false;
                    reverse = true;
                }
            } else if (upper < low) {
                downOpen = false;
                reverse = true;
            }
            if (reverse) {
                n = 0.0;
                m = -m;
                p = a_;
                q = b_;
            }
            if (!draw(p, q, batch))
                return Result::TooFine;
        }
        return Result::Done;
    }

private:
    // Moves the line along itself so that it starts at the near edge of the
    // box; with dashes by whole patterns, so that they keep their phase.
    void align(Vec2& p, Vec2& q) const
    {
        const double v = shallow_ ? (p.x - box_.minX) / std::fabs(std::cos(theta_))
                                  : (p.y - box_.minY) / std::fabs(std::sin(theta_));
        if (!(std::fabs(v) > 0.0))
            return;
        const Vec2 u = unit(q - p);
        const double back = dashed_ ? sum_ * std::trunc(v / sum_ + 1.0) : v;
        p = p - u * back;
        q = q - u * back;
    }

    // The lower and upper end across the family: y for a shallow family, x
    // for a steep one.
    void across(Vec2 p, Vec2 q, double& lower, double& upper) const
    {
        const double pc = shallow_ ? p.y : p.x;
        const double qc = shallow_ ? q.y : q.x;
        lower = pc >= qc ? qc : pc;
        upper = pc >= qc ? pc : qc;
    }

    // False when the line would need more dash patterns than one line may take.
    bool draw(Vec2 p, Vec2 q, PatternBatch& batch) const
    {
        if (!dashed_) {
            batch.line(p, q);
            return true;
        }
        const Vec2 u = unit(q - p);
        const double length = lengthOf(q - p);
        if (!(length / sum_ <= MaxPatternRepeats))
            return false;
        Vec2 cursor = p;
        // The count also ends the walk where the cursor no longer moves in
        // double precision.
        for (int k = 0; k <= MaxPatternRepeats && lengthOf(cursor - p) <= length; ++k) {
            for (double dash : line_.dashes) {
                const Vec2 next = cursor + u * std::fabs(dash);
                if (dash > 0.0)
                    batch.line(cursor, next);
                else if (dash == 0.0)
                    batch.dot(cursor);
                cursor = next;
            }
        }
        return true;
    }

    const PatternLine& line_;
    DrawingRect box_;
    double theta_ = 0.0;
    double sum_ = 0.0;
    bool dashed_ = false;
    bool shallow_ = false;
    bool coarse_ = false;
    double length_ = 0.0;
    Vec2 a_;
    Vec2 b_;
};

} // namespace

bool& hatchRenderStopped()
{
    static bool stopped = false;
    return stopped;
}

void mmHatch::draw(const ViewContext& view, int mode, int, bool clip)
{
    if (mode < 0)
        return;
    if (clip && clippedOut(view.viewRect, view))
        return;
    hatchRenderStopped() = false;
    if (mode >= DrawModeGrips) {
        drawOriginGrip(view);
        return;
    }

    const DrawingRect box = getExtent(view.offX, view.offY);
    if (!(box.minX <= box.maxX && box.minY <= box.maxY))
        return; // no boundary
    // Everything below stays within the box's pixels, so the stencil needs
    // clearing there only, and stencil values elsewhere cannot let pattern
    // lines through.
    const StencilScissor scissor(box.minX, box.minY, box.maxX, box.maxY);
    if (scissor.empty())
        return;
    scissor.clearStencil();
    fillLoops(view, mode);

    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilFunc(GL_EQUAL, 1, 1);
    glStencilOp(GL_ZERO, GL_ZERO, GL_ZERO);
    if (solid) {
        // Covers every odd pixel and sets the stencil back to 0.
        glBegin(GL_QUADS);
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.maxY));
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.maxY));
        glEnd();
    } else {
        if (mode == DrawModeSelected) {
            glEnable(GL_LINE_STIPPLE);
            glLineStipple(4, 0xAAAA);
        }
        drawPatternLines(box);
        if (mode == DrawModeSelected)
            glDisable(GL_LINE_STIPPLE);
        // Lines zero only the pixels they cover: leave the rest at 0 too.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 0, 1);
        glBegin(GL_QUADS);
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.minY));
        glVertex2f(static_cast<float>(box.maxX), static_cast<float>(box.maxY));
        glVertex2f(static_cast<float>(box.minX), static_cast<float>(box.maxY));
        glEnd();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    glDisable(GL_STENCIL_TEST);
}

void mmHatch::drawOriginGrip(const ViewContext& view) const
{
    if (vertices.count == 0)
        return;
    const bool hover = grips.count > 0 && grips[0].hover;
    const bool hot = grips.count > 0 && grips[0].selected;
    if (hot)
        glColor3f(0.8f, 0.1f, 0.1f);
    else if (hover)
        glColor3f(0.1f, 0.8f, 0.1f);
    else
        glColor3f(0.0f, 0.5f, 1.0f);
    const mmPoint& o = vertices[0];
    DrawGrip(mmPoint(o.x - view.offX, o.y - view.offY, o.z), view.zoom);
}

void mmHatch::fillLoops(const ViewContext& view, int mode) const
{
    // A spline edge's draw deletes released buffers first, which GL refuses
    // inside a primitive: do it before the fans begin.
    mmSpline::deletePendingBuffers();

    // Every fragment inverts the stencil and none reaches the colour buffer,
    // so the lowest bit ends set where a point lies inside an odd number of
    // loops.
    glEnable(GL_STENCIL_TEST);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glStencilFunc(GL_NEVER, 0, 1);
    glStencilOp(GL_INVERT, GL_INVERT, GL_INVERT);
    const mmPoint o = origin();
    glPushMatrix();
    glTranslated(o.x - view.offX, o.y - view.offY, 0.0);
    const bool stipple = mode == DrawModeSelected && solid;
    if (stipple) {
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(selectionStipple);
    }
    ViewContext local = view;
    local.viewRect = DrawingRect{};
    local.refX = 0.0;
    local.refY = 0.0;
    local.offX = 0.0;
    local.offY = 0.0;
    for (const HatchLoop& loop : loops) {
        glBegin(GL_TRIANGLE_FAN);
        if (loop.isPolyline) {
            if (loop.polyline)
                loop.polyline->draw(local, mode, PrimitiveOpen, false);
        } else if (loop.edges) {
            for (const auto& edge : *loop.edges)
                if (edge)
                    edge->draw(local, mode, PrimitiveOpen, false);
        }
        glEnd();
    }
    if (stipple)
        glDisable(GL_POLYGON_STIPPLE);
    glPopMatrix();
}

void mmHatch::drawPatternLines(const DrawingRect& box) const
{
    if (pattern.lines.empty())
        return;
    const mmPoint& firstOrigin = pattern.lines.front().origin;
    PatternBatch batch;
    for (const PatternLine& line : pattern.lines) {
        FamilyWalk family(line, firstOrigin, box);
        const FamilyWalk::Result result = family.run(batch);
        // What was walked so far stays drawn.
        batch.flush();
        if (result == FamilyWalk::Result::TooFine)
            hatchRenderStopped() = true;
        if (result != FamilyWalk::Result::Done)
            return;
    }
}
