#pragma once

#include "object.h"

// One entity's share of a snap pass over the view's SnapInfo record: the
// candidate tests that outline classes run per grip and per segment, and the
// final stage that turns this entity's candidates into the record's snap.
//
// Rules every test keeps: a candidate lies less than 15 pixels from the
// cursor and closer than the best of its kind so far; once a kind is set it
// limits later tests (End-Point replaces anything, Perpendicular only while
// the kind is 0 or 32, pieces while 0, 2 or 8, Nearest while 0 or 2).
//
// The line runs the whole protocol: per grip clearMarks, tryEndPoint and,
// when that did not take the grip, testSegment; then resolve(). Other outline
// classes combine the building blocks with their own outline tests.
class ObjectSnap {
public:
    static constexpr double PixelLimit = 15.0;

    ObjectSnap(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
               const ViewContext& view);

    // The cursor as a point in view coordinates, and the aperture (15 / zoom).
    double worldX() const { return worldX_; }
    double worldY() const { return worldY_; }
    double aperture() const { return aperture_; }

    // A stored point as hit, snap and crossing tests see it:
    // (x + refX - offX, y + refY - offY, z).
    mmPoint presented(const mmPoint& p) const;
    // Pixel distance from the cursor to a point in view coordinates.
    double pixelDistance(double x, double y, int& pixelX, int& pixelY) const;

    // Clears a grip's hover mark and, outside grip editing, its hot mark.
    void clearMarks(mmPoint& grip) const;
    // The End-Point test on a stored grip; true when it took the grip (the
    // other tests for that index are then skipped).
    bool tryEndPoint(const mmPoint& grip, int index);

    // The prefilter of a presented segment: an end within the aperture of the
    // cursor, or spanning at least the aperture, and meeting the view.
    bool segmentTakesPart(const mmPoint& a, const mmPoint& b) const;
    // Perpendicular, intersection piece and Nearest on a presented straight
    // segment, after the prefilter.
    void testSegment(const mmPoint& a, const mmPoint& b);

    // Building blocks for other outlines.
    bool perpendicularAllowed() const;
    bool pieceAllowed() const;
    bool nearestAllowed() const;
    // A presented perpendicular foot (with its z); true when taken (kind 32).
    bool offerPerpendicular(const mmPoint& foot);
    // Records a piece that lies distance pixels from the cursor: slot 2 when
    // the second-piece-next flag is set and distance is not above slot 2's
    // best, else slot 1 when it is below slot 1's best.
    void recordPiece(double distance, const SnapPiece& piece);
    // A Nearest candidate distance pixels away; true when taken (kind 2). The
    // caller keeps what it needs to place the snap point.
    bool offerNearest(double distance);

    // Whether this entity offered anything (a piece included).
    bool producedCandidate() const { return produced_; }
    // Whether this entity's last End-Point, Perpendicular or Nearest
    // candidate was a Nearest one.
    bool lastWasNearest() const { return last_ == Candidate::Nearest; }

    // The line's final stage; returns snapPoint's result.
    bool resolve();
    // The pieces of it. resolveEndPoint with neighbours takes the vertices
    // before and after the grip's segment as tracking points.
    void resolveEndPoint(bool withNeighbours);
    // The intersection stage; true when it produced an Intersection snap.
    bool resolveIntersection();
    // The foot of the cursor on the remembered Nearest segment.
    void resolveNearestOnSegment();
    void resolvePerpendicular();

private:
    enum class Candidate { None, EndPoint, Perpendicular, Nearest };

    mmObject& entity_;
    int commandState_;
    bool wantGrips_;
    int cursorX_;
    int cursorY_;
    SnapInfo& snap_;
    const ViewContext& view_;
    double worldX_ = 0.0;
    double worldY_ = 0.0;
    double aperture_ = 0.0;

    bool produced_ = false;
    Candidate last_ = Candidate::None;
    int gripIndex_ = -1;
    mmPoint gripPoint_;
    int gripPixelX_ = 0;
    int gripPixelY_ = 0;
    bool hasPerpendicular_ = false;
    mmPoint perpFoot_;
    int perpPixelX_ = 0;
    int perpPixelY_ = 0;
    bool hasNearestSegment_ = false;
    mmPoint nearestA_;
    mmPoint nearestB_;
};

// The object snap of the text-like, filled and frame classes: End-Point candidates
// at the grips alone, no tracking neighbours.
bool snapAtGrips(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                 const ViewContext& view, bool clip);

// The same End-Point pass at the grips with the aperture given in drawing
// units, and without the clip test.
bool snapAtGripsWithin(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY,
                       SnapInfo& snap, const ViewContext& view, double aperture);
