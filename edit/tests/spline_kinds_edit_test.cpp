// TRIM, BREAK and OFFSET on every kind of spline a file may hold: drawn by
// fit points, by control points, with knots running on beyond the curve
// and with weights. Each either gives pieces on the true curve (or a copy
// at the distance) or says why not and changes nothing.
#include "geometry_edit_fixture.h"

#include "break_entity.h"
#include "offset.h"
#include "offset_curves.h"
#include "pooled_entity.h"
#include "trim.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

enum class Operation { Trim, Break, Offset };

// One kind of spline combined with one operation. The order is not stored, as it follows from the
// number of knots and control points. The message is the exact refusal text expected.
struct SplineKindCase {
    const char* name;
    std::vector<double> controls; // x, y pairs; empty: fit points below
    std::vector<double> knots;
    std::vector<double> weights;
    Operation operation;
    const wchar_t* message; // null: done
};

class SplineKindsTest : public GeometryEditTest {
protected:
    // Builds a spline directly from control points, knots and weights, without fit points. The
    // vertices and the tessellation are derived data, so they are made last, when the definition
    // is complete.
    mmSpline& controlSpline(const SplineKindCase& c)
    {
        auto e = makePooledEntity<mmSpline>();
        // Turns x, y pairs into the x, y, z triples the spline stores, with z at 0.
        for (std::size_t i = 0; i + 1 < c.controls.size(); i += 2) {
            e->controlPoints.insert(e->controlPoints.end(), {c.controls[i], c.controls[i + 1], 0.0});
        }
        e->knots = c.knots;
        e->weights = c.weights;
        // A B-spline has as many knots as control points plus its order: 9 knots and 5 points give
        // order 4, a cubic, while 7 knots and 4 points give order 3, a quadratic.
        e->order = static_cast<int>(c.knots.size()) - e->controlPointCount();
        e->controlPointsToVertices();
        e->tessellate();
        return add(e);
    }

    // The source curve as a fine polyline, to measure distances to it.
    static std::vector<mmPoint> dense(const mmSpline& s)
    {
        std::vector<mmPoint> out;
        // So many chords keep the gap between polyline and true curve small against the 1e-6 that
        // the pieces are later measured with.
        for (int i = 0; i <= 20000; ++i)
            out.push_back(s.pointAt(i / 20000.0));
        return out;
    }

    // The shortest distance in the xy plane from p to the polyline, found by trying each of its
    // segments.
    static double distanceTo(const std::vector<mmPoint>& curve, const mmPoint& p)
    {
        double best = 1e300;
        for (std::size_t i = 0; i + 1 < curve.size(); ++i) {
            const mmPoint& a = curve[i];
            const mmPoint& b = curve[i + 1];
            const double dx = b.x - a.x, dy = b.y - a.y;
            const double l2 = dx * dx + dy * dy;
            // The position of the foot point along the segment, held between its ends. For (0,0)
            // to (10,0) and p = (12,3) it would be 1.2, is held at 1, and the distance is taken to
            // (10,0). A segment of zero length uses its start point, which avoids a division by
            // zero.
            const double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
            best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        }
        return best;
    }

    // The smallest and largest distance of the spline's points to the curve.
    static std::pair<double, double> distanceRange(const mmSpline& s, const std::vector<mmPoint>& curve)
    {
        double lo = 1e300, hi = 0.0;
        for (int i = 0; i <= 200; ++i) {
            const double d = distanceTo(curve, s.pointAt(i / 200.0));
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        return {lo, hi};
    }
};

TEST_F(SplineKindsTest, TrimBreakAndOffsetEveryKindOrSayWhy)
{
    const std::vector<double> five = {0, 0, 3, 6, 7, 6, 10, 0, 13, 3};
    // The end knots are repeated four times, as many as the order, so the curve starts and ends
    // exactly on the outer control points.
    const std::vector<double> clamped = {0, 0, 0, 0, 0.5, 1, 1, 1, 1};
    // Evenly spaced knots without repeats. With order 4 and 5 control points the curve runs only
    // from the fourth knot, 0, to the sixth, 1; the others lie outside it, and the curve does not
    // reach the outer control points.
    const std::vector<double> running = {-1.5, -1, -0.5, 0, 0.5, 1, 1.5, 2, 2.5};
    // Unequal weights make the curve rational. Trim and break refuse it with a message, while
    // offset still has to work.
    const std::vector<double> weighted = {1, 3, 1, 1, 1};
    // Order 3 with one inner knot at 0.5 gives two quadratic spans, a kind that can be offset but
    // neither trimmed nor broken.
    const std::vector<double> quadratic = {0, 0, 0, 0.5, 1, 1, 1};
    const std::vector<double> fourQuadratic = {0, 0, 3, 6, 7, 6, 10, 0};
    const wchar_t* const weightedTrim = L"Error: A weighted spline cannot be trimmed!";
    const wchar_t* const weightedBreak = L"Error: A weighted spline cannot be broken!";
    const std::vector<SplineKindCase> cases = {
        {"fit points, trim", {}, {}, {}, Operation::Trim, nullptr},
        {"fit points, break", {}, {}, {}, Operation::Break, nullptr},
        {"fit points, offset", {}, {}, {}, Operation::Offset, nullptr},
        {"control points, trim", five, clamped, {}, Operation::Trim, nullptr},
        {"control points, break", five, clamped, {}, Operation::Break, nullptr},
        {"control points, offset", five, clamped, {}, Operation::Offset, nullptr},
        {"knots beyond the curve, trim", five, running, {}, Operation::Trim, nullptr},
        {"knots beyond the curve, break", five, running, {}, Operation::Break, nullptr},
        {"knots beyond the curve, offset", five, running, {}, Operation::Offset, nullptr},
        {"weights, trim", five, clamped, weighted, Operation::Trim, weightedTrim},
        {"weights, break", five, clamped, weighted, Operation::Break, weightedBreak},
        {"weights, offset", five, clamped, weighted, Operation::Offset, nullptr},
        {"two quadratic spans, trim", fourQuadratic, quadratic, {}, Operation::Trim,
         L"Error: This spline cannot be trimmed!"},
        {"two quadratic spans, break", fourQuadratic, quadratic, {}, Operation::Break,
         L"Error: This spline cannot be broken!"},
        {"two quadratic spans, offset", fourQuadratic, quadratic, {}, Operation::Offset, nullptr},
    };
    for (const SplineKindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case with an empty drawing, so that the entity count and the created ids
        // belong to this case alone.
        drawing.reset();
        mmSpline& s = c.controls.empty() ? spline({mmPoint(0, 0, 0), mmPoint(4, 5, 0), mmPoint(8, 4, 0),
                                                   mmPoint(12, 0, 0)})
                                         : controlSpline(c);
        const std::vector<mmPoint> curve = dense(s);
        const std::vector<double> controlsBefore = s.controlPoints;
        // A vertical line at x = 6 that crosses the curve. Its id in idSet makes it the cutting
        // edge for the trim; the other operations run with it present as well.
        const mmLine& edge = line(6, -10, 6, 20);
        view.commandParams.idSet = {edge.id};
        // Counted with the spline and the edge already in place, so a refused operation must leave
        // exactly this number.
        const std::size_t count = space().entities.size();
        EditOutcome outcome;
        // The trim is picked at 0.8, past the edge, so that the part from the start of the curve
        // up to x = 6 is what remains.
        const mmPoint onCurve = s.pointAt(0.8);
        const mmPoint middle = s.pointAt(0.5);
        switch (c.operation) {
        case Operation::Trim: trimEntity(view, s, onCurve, &outcome); break;
        case Operation::Break: breakEntity(view, s, middle, &outcome); break;
        // The side point lies 3 above the middle of the curve and only chooses the side; the
        // distance is the 1.0 passed before it.
        case Operation::Offset: offsetEntity(view, s, 1.0, mmPoint(middle.x, middle.y + 3, 0), &outcome); break;
        }
        // The source keeps its control points whether the operation succeeds or refuses, since
        // results are separate entities.
        EXPECT_EQ(s.controlPoints, controlsBefore);
        if (c.message) {
            EXPECT_EQ(outcome.message, c.message);
            EXPECT_EQ(space().entities.size(), count);
            continue;
        }
        EXPECT_EQ(outcome.message, L"");
        std::vector<const mmSpline*> made;
        for (int32_t id : outcome.createdIds)
            made.push_back(static_cast<const mmSpline*>(FindEntity(space(), id)));
        // A break leaves a piece on either side of the point, while trim and offset produce one
        // spline each.
        ASSERT_EQ(made.size(), c.operation == Operation::Break ? 2u : 1u);
        for (const mmSpline* piece : made)
            EXPECT_EQ(piece->hasFitPoints, s.hasFitPoints) << "drawn the way the source is";
        if (c.operation == Operation::Offset) {
            // Checking both the smallest and the largest distance catches a copy that comes too
            // close in one place or strays in another, which an average would hide.
            const auto [lo, hi] = distanceRange(*made[0], curve);
            EXPECT_NEAR(lo, 1.0, kOffsetTolerance);
            EXPECT_NEAR(hi, 1.0, kOffsetTolerance);
            continue;
        }
        // The largest distance counts here: each sampled point of a piece has to lie on the source
        // curve, not merely its ends.
        for (const mmSpline* piece : made)
            EXPECT_LT(distanceRange(*piece, curve).second, 1e-6) << "a piece off the curve";
        // For trim and break alike the first piece begins where the source begins.
        const mmPoint start = made[0]->pointAt(0.0);
        const mmPoint end = made[0]->pointAt(1.0);
        EXPECT_NEAR(start.x, curve.front().x, 1e-9);
        EXPECT_NEAR(start.y, curve.front().y, 1e-9);
        if (c.operation == Operation::Trim) {
            EXPECT_NEAR(end.x, 6.0, 1e-6) << "cut at the edge";
        } else {
            // The first piece ends at the break point, and the second must run on to the end of
            // the source, so nothing is lost at the far end.
            EXPECT_NEAR(end.x, middle.x, 1e-6);
            EXPECT_NEAR(end.y, middle.y, 1e-6);
            const mmPoint last = made[1]->pointAt(1.0);
            EXPECT_NEAR(last.x, curve.back().x, 1e-9);
            EXPECT_NEAR(last.y, curve.back().y, 1e-9);
        }
    }
}

} // namespace
