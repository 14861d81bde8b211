#pragma once

#include "point.h"

#include <cstdint>

// Object-snap kinds as the record's kind holds them.
enum SnapKind : int {
    SnapKindNone = 0,
    SnapKindEndPoint = 1, // a grip hit
    SnapKindNearest = 2,
    SnapKindEndPointTaken = 4, // a grip hit that a command's End-Point mode takes
    SnapKindIntersection = 8,
    SnapKindPerpendicular = 32,
};

// Bits of the record's mode mask.
enum SnapModeBit : std::uint16_t {
    SnapModeNearest = 0x02,
    SnapModeEndPoint = 0x04,
    SnapModeIntersection = 0x08,
    SnapModePerpendicular = 0x20,
};

// Kind codes of an intersection piece: the type codes of the classes whose
// outline they stand for.
enum SnapPieceKind : int {
    SnapPieceSegment = 10141,
    SnapPieceCircle = 10111,
    SnapPieceArc = 10121,
    SnapPieceEllipse = 10116, // first the centre, second the major axis (a long), radius b, angles parameters
    SnapPieceSpline = 10151,  // first and second the chord nearest the cursor; the curve itself in curve
};

class mmObject;

// One outline piece kept for the intersection of two entities' pieces.
struct SnapPiece {
    bool recorded = false;
    mmPoint first;  // segment start, or the centre
    mmPoint second; // segment end
    double radius = 0.0;
    double startAngle = 0.0; // degrees
    double endAngle = 0.0;   // degrees
    int pieceKind = 0;
    // A spline piece's curve, valid during the pass that recorded it, and
    // what is added to its points to present them.
    const mmObject* curve = nullptr;
    double curveShiftX = 0.0;
    double curveShiftY = 0.0;
};

// The view's object-snap record. Entities read and write it during a snap
// pass; the view resets it before each pass.
struct SnapInfo {
    static constexpr double NoDistance = 999999999.0;

    int kind = SnapKindNone;
    std::uint16_t modeMask = 0;
    int entityId = 0; // -1 when a block reference's child produced the snap
    // Best pixel distances so far, one per candidate kind.
    double distEndPoint = NoDistance;
    double distNearest = NoDistance;
    double distIntersection = NoDistance;
    double distPiece1 = NoDistance;
    double distPiece2 = NoDistance;
    double distPerpendicular = NoDistance;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    // The running command's last input point less the coordinate offset.
    double perpBaseX = 0.0;
    double perpBaseY = 0.0;
    // Neighbouring vertices of an End-Point snap, for tracking.
    mmPoint prevVertex;
    bool prevVertexValid = false;
    mmPoint nextVertex;
    bool nextVertexValid = false;
    int pixelX = 0;
    int pixelY = 0;
    int vertexIndex = 0;  // the grip index
    int segmentIndex = 0; // the grip index divided by 2
    bool pointValid = false;
    bool isVertex = false;
    bool secondPieceNext = false;
    SnapPiece piece1;
    SnapPiece piece2;
    // Tracking acquisition, kept by the view: the last acquired point equal
    // to the result and how many matched since the cursor came onto it, none
    // matched (the timer acquires rather than releases), the timer runs.
    int trackMatchIndex = 0;
    int trackMatchCount = 0;
    bool noTrackMatch = false;
    bool acquireArmed = false;

    // The reset the view performs before every snap pass.
    void beginPass(std::uint16_t mask, double baseX, double baseY)
    {
        kind = SnapKindNone;
        distEndPoint = distNearest = distIntersection = NoDistance;
        distPiece1 = distPiece2 = distPerpendicular = NoDistance;
        secondPieceNext = false;
        piece1.recorded = false;
        piece2.recorded = false;
        modeMask = mask;
        perpBaseX = baseX;
        perpBaseY = baseY;
    }
};
