/*
 * Approximates the curve at a constant distance from a source curve by a cubic spline. Refinement
 * runs in rounds: the sorted parameters give exact offset points, a spline is interpolated through
 * them, and the gaps between neighbouring parameters are probed for places where it strays. Each
 * straying gap gets its midpoint as a new parameter and the fit is made again from scratch. The
 * nearest-parameter search stands apart from this and shares only the source description.
 */
#include "offset_curves.h"

#include "golden_minimum.h"
#include "pooled_entity.h"
#include "spline.h"
#include "trim_curves.h"

#include <algorithm>
#include <cmath>

namespace {

// A round whose additions would take the parameters past this count is not applied, and the fit
// already made is the one returned.
constexpr int MaxFitPoints = 400;
constexpr int MaxRounds = 12;

mmPoint offsetPoint(const OffsetSource& source, double u, double distance)
{
    const mmPoint p = source.point(u);
    const mmPoint t = source.tangent(u);
    const double length = std::hypot(t.x, t.y);
    // Without a direction there is no normal, so the point stays on the source curve.
    if (length <= 0.0)
        return p;
    // The unit tangent turned a quarter left: tangent (3, 0) and distance 2 move the point by (0,
    // 2). Dividing by the length makes the parameter's speed irrelevant.
    return mmPoint(p.x - t.y / length * distance, p.y + t.x / length * distance, p.z);
}

// The spline through the offset points at the given parameters; false when
// the points cannot be interpolated.
bool fitThrough(const OffsetSource& source, const std::vector<double>& params, double distance, mmSpline& spline)
{
    spline.vertices = mmPointList();
    for (double u : params)
        spline.vertices.append(offsetPoint(source, u, distance));
    const int n = spline.vertices.count;
    // Order 4 is degree 3, and n points need n + 4 knots: 10 points give 14.
    spline.order = 4;
    std::vector<double> knots;
    std::vector<double> controls;
    if (!spline.interpolate(n, 3, n + 4, spline.vertices, knots, controls))
        return false;
    spline.knots = std::move(knots);
    spline.controlPoints = std::move(controls);
    return true;
}

} // namespace

double nearestSourceParameter(const OffsetSource& source, const mmPoint& p)
{
    constexpr int Samples = 400;
    auto distance = [&](double u) {
        const mmPoint q = source.point(u);
        return std::hypot(q.x - p.x, q.y - p.y);
    };
    const double step = (source.to - source.from) / Samples;
    double best = source.from;
    double bestDistance = distance(best);
    for (int i = 1; i <= Samples; ++i) {
        const double u = source.from + step * i;
        const double d = distance(u);
        if (d < bestDistance) {
            bestDistance = d;
            best = u;
        }
    }
    // The distance can have several minima, so the samples choose the valley and the golden search
    // refines only one step to either side. Clamping keeps the result within the source's range.
    return goldenMinimum(distance, std::max(source.from, best - step), std::min(source.to, best + step), 1e-15, 80);
}

EntityHandle<mmSpline> offsetSpline(const OffsetSource& source, double distance)
{
    std::vector<double> params = source.seeds;
    params.push_back(source.from);
    params.push_back(source.to);
    std::sort(params.begin(), params.end());
    // Seeds may repeat the ends. Removing near-equal neighbours relies on the sort before it and
    // avoids fitting through the same point twice.
    params.erase(std::unique(params.begin(), params.end(),
                             [](double a, double b) { return std::fabs(a - b) < 1e-12; }),
                 params.end());
    auto spline = makePooledEntity<mmSpline>();
    for (int round = 0; round < MaxRounds; ++round) {
        if (!fitThrough(source, params, distance, *spline))
            return nullptr;
        CurveChain fitted;
        if (!entityChain(*spline, fitted))
            return nullptr;
        // Between each pair of fit points, where does the fit stray from
        // the exact offset curve?
        std::vector<double> added;
        for (std::size_t i = 0; i + 1 < params.size(); ++i) {
            for (double f : {0.25, 0.5, 0.75}) {
                const double u = params[i] + f * (params[i + 1] - params[i]);
                const mmPoint exact = offsetPoint(source, u, distance);
                // Compared with the nearest point of the fit, not the point at the same parameter,
                // since the two curves need not run at the same pace.
                const mmPoint near = fitted.pointAt(fitted.nearestPosition(exact));
                // Half the tolerance leaves a margin for the places between the three probes.
                if (std::hypot(near.x - exact.x, near.y - exact.y) > kOffsetTolerance / 2) {
                    added.push_back(params[i] + 0.5 * (params[i + 1] - params[i]));
                    break;
                }
            }
        }
        if (added.empty() || params.size() + added.size() > MaxFitPoints)
            break;
        params.insert(params.end(), added.begin(), added.end());
        // The next round pairs neighbours and fits in this order, so the parameters must be sorted
        // again.
        std::sort(params.begin(), params.end());
    }
    spline->tessellate();
    return spline;
}
