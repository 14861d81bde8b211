#pragma once

#include "trim_curves.h"

#include <cstdint>
#include <string>
#include <vector>

class CMyView;
class mmObject;

// The warning for a spline that is not regular.
inline constexpr const wchar_t* NotRegularWarning = L"Warning: SPLINE object is not regular!";

// Where a search shows its warnings; only the last one is kept.
using TrimMessage = std::wstring;

// The nearest cut on each side of the pick along the trimmed chain, as
// chain positions. On a closed chain the cuts wrap round its start: the
// part from `before` on to `after` holds the pick and goes.
struct TrimCuts {
    bool hasBefore = false;
    bool hasAfter = false;
    double before = 0.0;
    double after = 0.0;
};

// Whether entities of the type cut (and bound extensions): lines, 2D
// polylines, arcs, circles, ellipses, elliptical arcs and splines.
bool isCuttingKind(int type);

// A cutting edge as a chain: straight segments reach 1 % beyond their ends
// (an edge drawn just short still cuts); a quadratic spline is raised to a
// cubic on a copy. An irregular spline gives false and a warning (worded for
// the edge when a spline is being cut).
bool edgeChain(const mmObject& edge, CurveChain& chain, bool trimmingSpline, TrimMessage* message);

// The positions where the edges of the view's idSet (ascending ids, the
// trimmed entity left out) cross or touch the chain. Lines, 2D polylines,
// arcs, circles and splines cut; an irregular spline edge adds a warning
// (worded for the edge when a spline is trimmed).
std::vector<double> trimCrossings(CMyView& view, const mmObject& trimmed, const CurveChain& chain,
                                  TrimMessage* message = nullptr);

// The cuts around the pick's position. Crossings at an open chain's ends
// cut nothing; a closed chain needs two distinct crossings.
TrimCuts nearestCuts(const CurveChain& chain, const std::vector<double>& crossings, double pick);
