// OFFSET typed as a user does, over every kind it takes, on both sides, with
// the distance typed, through a typed point ("T") and through a picked point
// (Enter at the distance): the copy keeps the distance all along and lies on
// the side asked (through the point for the through forms).
#include "command_session.h"

#include "arc.h"
#include "circle.h"
#include "ellipse.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "spline.h"
#include "trim_curves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

// What is entered at the distance prompt: the number 2, the letter T with the point typed later,
// or an empty line with the point picked later.
enum class Form { Typed, ThroughTyped, ThroughPicked };

// One source entity and where to pick it. The side point is laid out from pick along normal, so
// pick must lie on the curve and normal must be at right angles to it there, or the distances no
// longer hold.
struct KindRow {
    const char* name;
    // Adds the entity to the session's drawing and returns a reference to it; the reference is
    // good only while that session lives.
    std::function<mmObject&(CommandSession&)> make;
    mmPoint pick;     // on the entity
    mmPoint normal;   // its unit normal there
    // Lines and arcs have exact offsets and get 1e-6. Ellipses and splines get 2e-3, as their
    // offsets are approximations and are measured against a sampled curve.
    double tolerance; // how exactly the copy keeps the distance
};

EntityHandle<mmSpline> fitSpline(const std::vector<mmPoint>& fit)
{
    auto e = makePooledEntity<mmSpline>();
    for (const mmPoint& p : fit)
        e->addPoint(p);
    const int n = static_cast<int>(fit.size());
    // The order is the number of points up to a limit of 4. Three points give order 3, so
    // interpolate gets degree 2 and 3 + 3 = 6 knots.
    e->order = n < 5 ? n : 4;
    e->interpolate(n, e->order - 1, n + e->order, e->vertices, e->knots, e->controlPoints);
    e->tessellate();
    return e;
}

// The distance of p to the source: on its exact pieces, or for ellipses
// and splines on a fine polyline of the curve.
double distanceToSource(const mmObject& source, const mmPoint& p)
{
    CurveChain chain;
    // Splines are turned away by type before entityChain is asked, so they are measured on points
    // of the curve itself.
    if (source.typeCode != EntityTypeSpline && entityChain(source, chain)) {
        const mmPoint q = chain.pointAt(chain.nearestPosition(p));
        return std::hypot(p.x - q.x, p.y - q.y);
    }
    std::function<mmPoint(double)> at;
    // The formula takes the centre at the origin, the long axis along x and a full turn, just as
    // the ellipse row builds it. A row that differs in any of these needs a change here too.
    if (source.typeCode == EntityTypeEllipse) {
        const auto& e = static_cast<const mmEllipse&>(source);
        at = [&e](double f) {
            return mmPoint(e.majorRadius * std::cos(2 * M_PI * f), e.minorRadius * std::sin(2 * M_PI * f), 0.0);
        };
    } else {
        at = [&source](double f) { return static_cast<const mmSpline&>(source).pointAt(f); };
    }
    // Distances are taken to the segments, not just to the sample points. With 8000 steps round
    // the ellipse a chord strays from the curve by at most about 12 x 0.000785² / 8, near 1e-6 and
    // far below the tolerance of 2e-3.
    double best = 1e300;
    mmPoint a = at(0.0);
    for (int i = 1; i <= 8000; ++i) {
        const mmPoint b = at(i / 8000.0);
        const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
        // The clamp keeps the foot within the segment, and two samples that coincide are treated
        // as a single point instead of dividing by zero.
        const double t = l2 > 0.0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y));
        a = b;
    }
    return best;
}

double distanceToChain(const CurveChain& chain, const mmPoint& p)
{
    const mmPoint q = chain.pointAt(chain.nearestPosition(p));
    return std::hypot(p.x - q.x, p.y - q.y);
}

TEST(OffsetKindsCommand, EveryKindBothSidesEveryDistanceForm)
{
    // A bulge is the tangent of a quarter of the arc's angle, so 90 degrees gives tan(22.5°),
    // about 0.4142.
    const double q = std::tan(M_PI / 8.0);
    const std::vector<KindRow> kinds = {
        {"line",
         [](CommandSession& s) -> mmObject& {
             auto l = makePooledEntity<mmLine>();
             l->addPoint(mmPoint(0, 0, 0));
             l->addPoint(mmPoint(20, 0, 0));
             return s.add(l);
         },
         mmPoint(8, 0, 0), mmPoint(0, 1, 0), 1e-6},
        {"polyline with a quarter arc",
         [q](CommandSession& s) -> mmObject& {
             auto p = makePooledEntity<mmPolyline>();
             for (const mmPoint& v : {mmPoint(0, 0, 0), mmPoint(10, 0, 0), mmPoint(15, 5, 0), mmPoint(15, 15, 0)})
                 p->addPoint(v);
             // One bulge per vertex, each for the segment that starts there: the arc runs from
             // (10, 0) to (15, 5) with radius 5. It meets both lines smoothly, so the copy has no
             // corner on either side and keeps the distance 2 throughout.
             p->bulges = {0.0, q, 0.0, 0.0};
             return s.add(p);
         },
         mmPoint(5, 0, 0), mmPoint(0, 1, 0), 1e-6},
        {"circle",
         [](CommandSession& s) -> mmObject& {
             auto c = makePooledEntity<mmCircle>();
             c->addPoint(mmPoint(0, 0, 0));
             c->radius = 8;
             return s.add(c);
         },
         mmPoint(8, 0, 0), mmPoint(1, 0, 0), 1e-6},
        {"arc",
         [](CommandSession& s) -> mmObject& {
             auto a = makePooledEntity<mmArc>(mmPoint(0, 0, 0));
             a->radius = 8;
             a->startAngle = 0;
             a->endAngle = 180;
             return s.add(a);
         },
         mmPoint(0, 8, 0), mmPoint(0, 1, 0), 1e-6},
        {"ellipse",
         [](CommandSession& s) -> mmObject& {
             auto e = makePooledEntity<mmEllipse>();
             e->addPoint(mmPoint(0, 0, 0));
             e->majorAxis = mmPoint(1, 0, 0);
             // At the picked end the radius of curvature is 8 x 8 / 12, about 5.33. That is more
             // than the 3 units the side point goes inward, so the picked point stays the nearest
             // one and the inner copy gets no cusp.
             e->majorRadius = 12;
             e->minorRadius = 8;
             e->startAngle = 0;
             e->endAngle = 360;
             return s.add(e);
         },
         mmPoint(12, 0, 0), mmPoint(1, 0, 0), 2e-3},
        {"spline by fit points",
         [](CommandSession& s) -> mmObject& {
             return s.add(fitSpline({mmPoint(0, 0, 0), mmPoint(10, 3, 0), mmPoint(20, 0, 0)}));
         },
         mmPoint(10, 3, 0), mmPoint(0, 1, 0), 2e-3},
        {"spline by control points",
         [](CommandSession& s) -> mmObject& {
             auto e = makePooledEntity<mmSpline>();
             e->order = 4;
             // Flat x, y, z triples. With these knots the curve is a single cubic Bezier, which at
             // its middle passes through ((0 + 18 + 42 + 20) / 8, (0 + 12 + 12 + 0) / 8) = (10,
             // 3), the point picked below.
             e->controlPoints = {0, 0, 0, 6, 4, 0, 14, 4, 0, 20, 0, 0};
             e->knots = {0, 0, 0, 0, 1, 1, 1, 1};
             e->controlPointsToVertices();
             e->tessellate();
             return s.add(e);
         },
         mmPoint(10, 3, 0), mmPoint(0, 1, 0), 2e-3},
    };
    const struct {
        Form form;
        const char* name;
    } forms[] = {{Form::Typed, "typed 2"}, {Form::ThroughTyped, "T, typed point"}, {Form::ThroughPicked, "Enter, picked point"}};

    for (const KindRow& kind : kinds) {
        for (const double sideSign : {1.0, -1.0}) {
            for (const auto& form : forms) {
                SCOPED_TRACE(std::string(kind.name) + (sideSign > 0 ? ", one side, " : ", other side, ") + form.name);
                // A new session for each combination, so that the source and its one copy are the
                // only entities to tell apart.
                CommandSession s;
                mmObject& source = kind.make(s);
                // The side point off the picked point along its normal: 3 away
                // for the typed distance 2, 2 away for the through forms.
                const mmPoint foot = kind.pick;
                const mmPoint n(kind.normal.x * sideSign, kind.normal.y * sideSign, 0);
                // For the typed form the point lies 1 beyond the copy, which shows that the
                // distance comes from the number and not from the point.
                const double away = form.form == Form::Typed ? 3.0 : 2.0;
                const mmPoint side(foot.x + n.x * away, foot.y + n.y * away, 0);
                // Checks the layout of the test itself: on a strongly curved source another part
                // of the curve might be nearer than the picked point.
                ASSERT_NEAR(distanceToSource(source, side), away, 1e-3) << "the side point as meant";

                s.type(L"OFFSET");
                s.type(form.form == Form::Typed ? L"2" : form.form == Form::ThroughTyped ? L"T" : L"");
                s.view.addToSelection(source.id, true);
                // The source is picked by selecting it, setting the input point and running an
                // empty line, in place of a click on it.
                s.view.inputPoint = foot;
                s.line.runLine(L"", true);
                wchar_t text[96];
                std::swprintf(text, 96, L"%.6f,%.6f", side.x, side.y);
                if (form.form == Form::ThroughTyped) {
                    s.type(text);
                } else {
                    // The point is placed in the command's parameters and the view before its text
                    // is run, in place of a pick on the drawing.
                    s.view.commandParams.pointA = side;
                    s.view.inputPoint = side;
                    s.line.runLine(text, true);
                }
                EXPECT_EQ(s.line.line, L"> ");

                std::vector<mmObject*> made;
                for (const auto& e : s.drawing.model.entities)
                    if (e->id != source.id && !e->erased)
                        made.push_back(e.get());
                ASSERT_EQ(made.size(), 1u) << std::string(s.line.history.begin(), s.line.history.end());
                CurveChain copy;
                ASSERT_TRUE(entityChain(*made[0], copy));
                double lo = 1e300, hi = 0.0;
                // The 101 samples include both ends of the copy. Checking the smallest and the
                // largest distance shows that it neither comes closer nor drifts away anywhere
                // between; a copy on the wrong side would pass this too, and the last check rules
                // that out, as the side point would then be 5 or 4 away instead of 1 or 0.
                for (int i = 0; i <= 100; ++i) {
                    const double d = distanceToSource(source, copy.pointAt(copy.length() * i / 100.0));
                    lo = std::min(lo, d);
                    hi = std::max(hi, d);
                }
                EXPECT_NEAR(lo, 2.0, kind.tolerance);
                EXPECT_NEAR(hi, 2.0, kind.tolerance);
                // On the side point's side: through it, or 1 short of it.
                EXPECT_NEAR(distanceToChain(copy, side), away - 2.0, kind.tolerance);
            }
        }
    }
}

} // namespace
