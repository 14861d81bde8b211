/*
 * Finds which stretch of an entity a trim pick falls in. trimCrossings turns the edges in the
 * view's idSet into chains through edgeChain and gathers where they meet the trimmed entity's
 * chain; nearestCuts then takes the closest crossing on each side of the pick. Crossings and pick
 * must be positions along the same chain, or their distances mean nothing.
 */
#include "trim_cuts.h"

#include "edit_support.h"
#include "entity_types.h"
#include "my_view.h"
#include "spline.h"
#include "spline_spans.h"

#include <cmath>

namespace {

const wchar_t* const EdgeNotRegularWarning = L"Warning: edge SPLINE object is not regular!";
const wchar_t* const WeightedEdgeWarning = L"Warning: a weighted SPLINE edge does not cut!";
// A crossing this near the pick (in chain position) lies on neither side.
constexpr double kSameSpot = 1e-9;
// An edge segment that stops short of the trimmed entity by up to 1 % of
// its length still cuts it, as drawn by hand.
constexpr double kEdgeReach = 0.01;

} // namespace

// Whatever is accepted here goes on to edgeChain, so a kind added to the list must be one that
// entityChain can turn into pieces.
bool isCuttingKind(int type)
{
    return type == EntityTypeLine || type == EntityTypePolyline || type == EntityTypeArc ||
           type == EntityTypeCircle || type == EntityTypeEllipse || type == EntityTypeSpline;
}

bool edgeChain(const mmObject& edge, CurveChain& chain, bool trimmingSpline, TrimMessage* message)
{
    if (edge.typeCode != EntityTypeSpline)
        return entityChain(edge, chain, kEdgeReach);
    mmSpline cubic;
    cubic.assign(static_cast<const mmSpline&>(edge));
    if (!prepareSplineForCuts(cubic)) {
        // Weight is tested first, so a weighted spline gets its own warning whichever entity is
        // trimmed.
        if (message)
            *message = isWeightedSpline(cubic) ? WeightedEdgeWarning
                       : trimmingSpline        ? EdgeNotRegularWarning
                                               : NotRegularWarning;
        return false;
    }
    return entityChain(cubic, chain);
}

std::vector<double> trimCrossings(CMyView& view, const mmObject& trimmed, const CurveChain& chain,
                                  TrimMessage* message)
{
    std::vector<double> crossings;
    EntitySpace* space = view.activeSpace();
    if (!space)
        return crossings;
    for (int32_t id : view.commandParams.idSet) {
        // The trimmed entity may itself be in the set, and its chain would coincide with itself
        // all along.
        if (id == trimmed.id)
            continue;
        const mmObject* edge = FindEntity(*space, id);
        if (!edge || edge->erased || !isCuttingKind(edge->typeCode))
            continue;
        CurveChain other;
        if (!edgeChain(*edge, other, trimmed.typeCode == EntityTypeSpline, message))
            continue;
        for (double position : chainCrossings(chain, other))
            crossings.push_back(position);
    }
    return crossings;
}

TrimCuts nearestCuts(const CurveChain& chain, const std::vector<double>& crossings, double pick)
{
    TrimCuts cuts;
    const double n = chain.length();
    double bestBefore = 1e300;
    double bestAfter = 1e300;
    for (double c : crossings) {
        // An edge touching an open chain's end cuts nothing off.
        if (!chain.closed && (c < kSameSpot || c > n - kSameSpot))
            continue;
        double ahead = c - pick;
        double behind = pick - c;
        // Distances wrap round a closed chain. With n = 4 and the pick at 0.5, crossings at 1.25
        // and 3.5 lie 0.75 ahead and 1 behind, so after is 1.25 and before 3.5.
        if (chain.closed) {
            ahead = std::fmod(ahead + 2.0 * n, n);
            behind = std::fmod(behind + 2.0 * n, n);
        }
        if (ahead > kSameSpot && ahead < bestAfter) {
            bestAfter = ahead;
            cuts.after = c;
            cuts.hasAfter = true;
        }
        if (behind > kSameSpot && behind < bestBefore) {
            bestBefore = behind;
            cuts.before = c;
            cuts.hasBefore = true;
        }
    }
    if (chain.closed && cuts.hasBefore && cuts.hasAfter) {
        // One crossing seen from both sides opens the loop but cuts nothing off.
        const double gap = std::fmod(cuts.before - cuts.after + 2.0 * n, n);
        // The gap is cyclic, so a vertex reported as both 0 and n counts as one point; rounding
        // can leave the gap just under n, hence the second test.
        if (gap < kSameSpot || n - gap < kSameSpot)
            cuts = TrimCuts();
    }
    return cuts;
}
