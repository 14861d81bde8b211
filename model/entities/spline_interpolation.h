#pragma once

#include "point.h"

#include <vector>

// The pieces of the curve fit through fit points (mmSpline::interpolate).
// Matrices are row-major in std::vector<double>; the linear algebra stays
// inside the solver's source file.

// Chord-length parameters (accumulated in single precision, the last one 1)
// and the averaged, clamped knot vector of knotCount knots for the given
// degree. points are the fit points less the drawing offset; there must be at
// least two, and a total chord length above 0.
void interpolationKnots(const std::vector<Vector3D>& points, int degree, int knotCount, std::vector<float>& params,
                        std::vector<float>& knots);

// The count basis values of the given order at u (0 .. count - 1); at the
// last knot the last basis function is 1.
template <class Real>
std::vector<double> basisRow(int order, double u, int count, const std::vector<Real>& knots);

// The count basis values of the given order at u with their first and second
// derivatives, carried in single precision.
void basisRowDerivatives(int order, float u, int count, const std::vector<float>& knots, std::vector<float>& values,
                         std::vector<float>& first, std::vector<float>& second);

// The count x count system: with extra = 2, rows 0 and 1 hold the second
// derivatives at 0 and 1 (natural ends); row extra + i holds the basis values
// at params[i].
std::vector<double> interpolationMatrix(const std::vector<float>& params, int degree, int extra, int count,
                                        const std::vector<float>& knots);

// The cubic curve through the fit points as files that keep only fit points
// and end tangents describe it: chord-length parameters, the knots
// [0 0 0 0, inner parameters, 1 1 1 1] and two more control points than fit
// points (x, y, z each). At an end with a tangent the first derivative
// points along it, scaled to the total chord length; at an end whose
// tangent is zero the second derivative is zero. False for fewer than two
// points, coincident neighbours or a singular system.
bool interpolateWithEndTangents(const std::vector<Vector3D>& points, const Vector3D& startTangent,
                                const Vector3D& endTangent, std::vector<double>& knots,
                                std::vector<double>& controlPoints);

// Solves a x = b for the three columns of b (count rows each) by full-pivoting
// LU on copies. False when a is singular or the solution is not finite.
bool solveInterpolation(const std::vector<double>& a, const std::vector<double>& b, int count,
                        std::vector<double>& x);
