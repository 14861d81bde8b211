#pragma once

#include "point.h"

// One cubic span: P0 at parameter 0, P3 at parameter 1; a new segment is all
// zero. Only x and y take part in the geometry; evaluated points carry the z
// and flags of P0.
struct BezierSegment {
    mmPoint P0;
    mmPoint P1;
    mmPoint P2;
    mmPoint P3;
};

// De Casteljau at t: returns the curve point; left (if given) receives the
// control points of [0, t], right (if given) those of [t, 1]. t is not
// clamped, so values outside [0, 1] extrapolate the cubic.
mmPoint subdivideBezier(const mmPoint control[4], float t, mmPoint* left = nullptr,
                        mmPoint* right = nullptr);

mmPoint bezierPointAt(const BezierSegment& seg, float t);

// Point at float(t) and the unnormalised left normal (-y'(t), x'(t)) at the
// double t. Only normal.x and normal.y are written.
void bezierPointAndNormalAt(const BezierSegment& seg, double t, mmPoint& point, Vector3D& normal);

// Parameter of the curve point nearest to p. False when the search settles
// outside [-0.05, 1.05] (the foot lies on the cubic's extension) or does not
// converge. t receives the last parameter in every case.
bool closestParameterOnBezier(const BezierSegment& seg, const mmPoint& p, double& t);

// True when the nearest curve point lies within 0.05 of p (planar distance).
// t receives the nearest parameter in every case.
bool isPointOnBezier(const BezierSegment& seg, const mmPoint& p, double& t);
