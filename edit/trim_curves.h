#pragma once

#include "bezier.h"
#include "point.h"

#include <numbers>
#include <vector>

class mmObject;

// A full turn, in the radians of the pieces' angles.
inline constexpr double kTurn = 2.0 * std::numbers::pi;

// The outline of an entity as a chain of exact pieces (straight segments,
// circular arcs, cubic spans), in drawing coordinates, so that trim, extend
// and break find crossings and nearest points on the true curve rather than
// on chords. A position along a chain is the piece index plus the fraction
// along that piece (for an arc, the fraction of its turn; for an elliptical
// arc, of its parameter's turn).
struct CurvePiece {
    enum class Kind { Segment, Arc, Bezier, Ellipse };
    Kind kind = Kind::Segment;
    mmPoint a;            // segment start
    mmPoint b;            // segment end
    mmPoint centre;       // arc
    double radius = 0.0;  // arc
    double start = 0.0;   // arc start direction (ellipse: parameter), radians
    double sweep = 0.0;   // arc turn, radians, negative clockwise
    mmPoint major;        // ellipse: the major semi-axis as a vector from the centre
    double minor = 0.0;   // ellipse: the minor semi-axis, to the left of major
    BezierSegment bezier; // cubic span
    double slack = 0.0;   // how far beyond its ends (as a fraction) an edge segment still cuts

    mmPoint pointAt(double t) const;
    // The direction of travel at t (not unit).
    mmPoint tangentAt(double t) const;
    // The fraction of the point nearest p, within 0..1.
    double nearestFraction(const mmPoint& p) const;
};

struct CurveChain {
    std::vector<CurvePiece> pieces;
    bool closed = false; // the last piece ends where the first starts

    double length() const { return static_cast<double>(pieces.size()); }
    mmPoint pointAt(double position) const;
    // The position of the chain point nearest p.
    double nearestPosition(const mmPoint& p) const;
};

// Lines, 2D and 3D polylines (bulges and closing segment included), arcs,
// circles, ellipses, elliptical arcs and splines; false for any other kind. Straight edge segments
// get the given slack.
bool entityChain(const mmObject& entity, CurveChain& chain, double segmentSlack = 0.0);

// The positions along `along` where `other` crosses or touches it, in no
// particular order (a crossing at a shared vertex may appear twice).
std::vector<double> chainCrossings(const CurveChain& along, const CurveChain& other);

// The fractions along one piece where another crosses or touches it.
std::vector<double> pieceCrossings(const CurvePiece& along, const CurvePiece& other);

// The points where the whole line through a and b meets the circle; a
// touching line gives its foot once.
std::vector<mmPoint> lineMeetsCircle(const mmPoint& a, const mmPoint& b, const mmPoint& c, double r);

// The points where two whole circles meet; touching circles give one,
// concentric ones none.
std::vector<mmPoint> circlesMeet(const mmPoint& c1, double r1, const mmPoint& c2, double r2);

// The arc piece of a polyline bulge from p to q; a segment when the bulge is 0.
CurvePiece bulgePiece(const mmPoint& p, const mmPoint& q, double bulge);

// An elliptical arc piece: centre, major semi-axis vector, minor semi-axis,
// start parameter and parameter turn in radians.
CurvePiece ellipsePiece(const mmPoint& centre, const mmPoint& major, double minor, double start, double sweep);

// The bulge of the part of a segment with the given bulge between two
// fractions of its turn.
double partialBulge(double bulge, double from, double to);
