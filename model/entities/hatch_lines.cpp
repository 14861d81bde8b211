// Walking a hatch pattern's line families across the hatch's extents, once
// per pattern and size, and drawing the result from client arrays.

#include "hatch_lines.h"

#include "client_points.h"
#include "entity_math.h"
#include "submission_pacing.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>

namespace {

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

// Where the walked segments and dots go, with what is left of the budget.
struct Output {
    std::vector<float>& segments;
    std::vector<float>& dots;
    std::size_t left = 0;

    bool line(Vec2 a, Vec2 b)
    {
        if (left == 0)
            return false;
        --left;
        segments.insert(segments.end(), {static_cast<float>(a.x), static_cast<float>(a.y), static_cast<float>(b.x),
                                         static_cast<float>(b.y)});
        return true;
    }
    bool dot(Vec2 p)
    {
        if (left == 0)
            return false;
        --left;
        dots.insert(dots.end(), {static_cast<float>(p.x), static_cast<float>(p.y)});
        return true;
    }
};

// One family of parallel lines walked across the box (0, 0)-(width, height):
// the base line, then lines one offset apart until one has left the box on
// the far side, then the base line again and the lines the other way.
class FamilyWalk {
public:
    enum class Result { Done, Coarse, TooFine };

    FamilyWalk(const PatternLine& line, const mmPoint& firstOrigin, double width, double height)
        : line_(line), width_(width), height_(height)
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
        length_ = shallow_ ? width * 1.8 / std::cos(theta_) : height * 1.8 / std::sin(theta_);
        for (double dash : line.dashes)
            drawnDashes_ += dash >= 0.0 ? 1 : 0;
        if (shallow_)
            coarse_ = (sum_ > 0.0 && sum_ > std::fabs(height)) || line.offsetY > std::fabs(height);
        else
            coarse_ = (sum_ > 0.0 && sum_ > std::fabs(width)) || line.offsetX > std::fabs(width);
        a_ = {line.origin.x - firstOrigin.x, line.origin.y - firstOrigin.y};
        b_ = a_ + Vec2{std::cos(theta_), std::sin(theta_)} * length_;
    }

    Result run(Output& out)
    {
        if (coarse_)
            return Result::Coarse;
        const Vec2 step{line_.offsetX, line_.offsetY};
        if (!(neededAtMost(step) <= static_cast<double>(out.left)))
            return Result::TooFine;
        Vec2 p = a_;
        Vec2 q = b_;
        double n = 0.0;
        double m = 1.0;
        bool upOpen = true;
        bool downOpen = true;
        while (upOpen || downOpen) {
            // The base line does not move: rounding in its alignment must not
            // read as a direction, or the walk turns round at it for ever.
            const bool moved = n != 0.0;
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
            const double high = shallow_ ? height_ : width_;
            // Lines moving up end beyond the top, lines moving down below
            // the bottom; either turns the walk round at the base line.
            bool reverse = false;
            if (moved) {
                if (!(lower < previousLower)) {
                    if (lower >= high) {
                        upOpen = false;
                        reverse = true;
                    }
                } else if (upper < 0.0) {
                    downOpen = false;
                    reverse = true;
                }
            }
            if (reverse) {
                n = 0.0;
                m = -m;
                p = a_;
                q = b_;
            }
            if (!draw(p, q, out))
                return Result::TooFine;
        }
        return Result::Done;
    }

private:
    // Segments and dots the walk may take at most: the lines it steps
    // through before one has left the box on either side, times what one
    // line holds. Infinite for lines that never move across themselves.
    double neededAtMost(Vec2 step) const
    {
        const double s = std::sin(theta_);
        const double c = std::cos(theta_);
        const double apart = std::fabs(step.x * s - step.y * c);
        if (!(apart > 0.0))
            return HUGE_VAL;
        const double lines = 1.8 * (width_ * std::fabs(s) + height_ * std::fabs(c)) / apart + 3.0;
        const double perLine = dashed_ ? (std::fabs(length_) / sum_ + 2.0) * drawnDashes_ : 1.0;
        return lines * perLine;
    }

    // Moves the line along itself so that it starts at the near edge of the
    // box; with dashes by whole patterns, so that they keep their phase.
    void align(Vec2& p, Vec2& q) const
    {
        const double v = shallow_ ? p.x / std::fabs(std::cos(theta_)) : p.y / std::fabs(std::sin(theta_));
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

    // False when the budget ran out on the way.
    bool draw(Vec2 p, Vec2 q, Output& out) const
    {
        if (!dashed_)
            return out.line(p, q);
        const Vec2 u = unit(q - p);
        const double length = lengthOf(q - p);
        const double repeats = length / sum_;
        if (!(repeats <= static_cast<double>(out.left)))
            return false;
        Vec2 cursor = p;
        // The count also ends the walk where the cursor no longer moves in
        // double precision.
        for (double k = 0.0; k <= repeats + 1.0 && lengthOf(cursor - p) <= length; k += 1.0) {
            for (double dash : line_.dashes) {
                const Vec2 next = cursor + u * std::fabs(dash);
                if (dash > 0.0 && !out.line(cursor, next))
                    return false;
                if (dash == 0.0 && !out.dot(cursor))
                    return false;
                cursor = next;
            }
        }
        return true;
    }

    const PatternLine& line_;
    double width_ = 0.0;
    double height_ = 0.0;
    double theta_ = 0.0;
    double sum_ = 0.0;
    bool dashed_ = false;
    bool shallow_ = false;
    bool coarse_ = false;
    double length_ = 0.0;
    int drawnDashes_ = 0; // dashes and dots, not gaps
    Vec2 a_;
    Vec2 b_;
};

void drawArray(GLenum primitive, const std::vector<float>& xy)
{
    if (xy.empty())
        return;
    const BoundClientPoints bound(xy.data());
    glDrawArrays(primitive, 0, static_cast<GLsizei>(xy.size() / 2));
    paceSubmission(static_cast<int>(xy.size() / 2));
}

} // namespace

HatchLines::HatchLines(const std::vector<PatternLine>& lines, double width, double height)
    : lines_(lines), width_(width), height_(height)
{
    if (lines.empty())
        return;
    Output out{segments_, dots_, Budget};
    const mmPoint& firstOrigin = lines.front().origin;
    for (const PatternLine& line : lines) {
        FamilyWalk family(line, firstOrigin, width, height);
        const FamilyWalk::Result result = family.run(out);
        if (result == FamilyWalk::Result::TooFine)
            stopped_ = true;
        if (result != FamilyWalk::Result::Done)
            break;
    }
    segments_.shrink_to_fit();
    dots_.shrink_to_fit();
}

bool HatchLines::builtFor(const std::vector<PatternLine>& lines, double width, double height) const
{
    // A move shifts the extents by a translation that can change their size
    // in the last bits; that must not walk the pattern again.
    const auto same = [](double a, double b) { return std::abs(a - b) <= 1e-9 * std::max(1.0, std::abs(b)); };
    return same(width, width_) && same(height, height_) && lines == lines_;
}

void HatchLines::draw(double x, double y) const
{
    glPushMatrix();
    glTranslated(x, y, 0.0);
    drawArray(GL_LINES, segments_);
    drawArray(GL_POINTS, dots_);
    glPopMatrix();
}
