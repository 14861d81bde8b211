#pragma once

#include "object.h"

// A circular arc running counter-clockwise from startAngle to endAngle
// (degrees) around vertex 0. Vertices 1, 2 and 3 are the start, middle and
// end point where setArcFromBulge placed them; grips are the centre, start,
// middle and end point, rebuilt from the centre, radius and angles.
class mmArc : public mmObject {
public:
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    // Order of the defining points: 1 when the first lies at startAngle (a
    // bulge >= 0) or a three-point fit ran clockwise, 0 otherwise. Drawing
    // emits the solid tessellation end to start when it is 0.
    bool direction = true;

    mmArc();
    // Four vertices and four grips at p.
    explicit mmArc(const mmPoint& p);

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    // Stores a corrected angle pair when startAngle > endAngle.
    void updateGrips() override;
    // Needs current grips.
    void updateExtent() override;
    void move(double dx, double dy, const ViewContext& view) override;
    // Rotate, scale and mirror carry the centre, radius and angles through
    // the map in double precision; no fit through points.
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // Unequal factors give the circle through the three scaled arc points.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Fits the arc through three drawing points; the coordinate offset is
    // taken off for the arithmetic and put back on the centre (without one,
    // the first point is). Coinciding first and third points give the full
    // circle on the diameter p1-p2.
    // False, with the arc unchanged, for collinear points (no circle passes
    // through them).
    bool setFrom3Points(double x1, double y1, double x2, double y2, double x3, double y3, double offX,
                        double offY);
    // The direction in degrees from the centre (less the offset) to (x, y),
    // stored and returned; grips and extents are left to the caller.
    double setStartAngleToPoint(double x, double y, double offX, double offY);
    double setEndAngleToPoint(double x, double y, double offX, double offY);

    // Copies another arc's whole state except openMode and extensionCreated.
    void assign(const mmArc& other);

private:
    void drawNormal(const ViewContext& view, int primitive, float cx, float cy, double a0, double a1,
                    int count, bool clip) const;
    // Writes vertex i, appending missing ones.
    void setVertex(int i, const mmPoint& p);
    mmPoint centre() const;
    // The circle through the three arc points scaled by unequal factors;
    // the centre keeps its z.
    void scaleUnequally(const mmPoint& base, double sx, double sy, const ViewContext& view);
    // Stores the angles with whole turns taken off both (the start within
    // (-180, 180]), then rebuilds grips and extents.
    void placeAngles(double start, double end);

    friend void setArcFromBulge(double bulge, double x1, double y1, double x2, double y2, mmArc& arc);
};

// Fills arc with the arc a polyline bulge describes from (x1, y1) to
// (x2, y2): centre, radius, angles, direction (bulge >= 0), vertices 0 to 3
// (centre, first point, middle of the arc, second point) and line weight 1,
// then its grips and extents.
void setArcFromBulge(double bulge, double x1, double y1, double x2, double y2, mmArc& arc);

// Drawing needs only the centre, radius and range of an arc, so a polyline's
// bulged segments draw through these without filling an arc entity.

// The solid tessellation of count segments from a0 to a1 (radians): a line
// strip of the caller's primitive (bare vertices for PrimitiveOpen, end to
// start when direction is false) or, from width 3, a band.
void drawArcSegments(float cx, float cy, float r, float a0, float a1, int width, int count, float zoom,
                     int primitive, bool direction);
// How a dashed circular outline is laid out beyond its geometry.
struct DashedArcOptions {
    // A circle's: the last dash is not cut at the end and may run over the
    // first; an arc's is cut, and a gap running past its end draws its last
    // stretch.
    bool fullTurn = false;
    // The rectangle seen, in the coordinates of (cx, cy); only dashes within
    // it are drawn. Null draws all.
    const DrawingRect* visible = nullptr;
    // The view a linetype's texts are drawn for; null draws none.
    const ViewContext* texts = nullptr;
    // The entity's own linetype scale.
    double lineTypeScale = 1.0;
};

// The tessellation with the dashes of the linetype at lineType, counter-
// clockwise from a0 to a1 (radians). Each dash follows the curve within a
// quarter pixel and is a band from width 3; a pattern too small to show on
// screen draws solid.
void drawArcDashed(float cx, float cy, float r, double a0, double a1, int width, int count, float zoom,
                   int lineType, const DashedArcOptions& options = {});

// --- Shared by the circular outlines (arc, circle) and the point ---------

// Segments of a circular outline at a zoom: trunc(radius x zoom x 5), at
// most 100, or beyond 100 as many as keep a whole circle's chords within a
// quarter pixel (or printer dot) of it, up to 4096; negative for a negative
// radius (nothing is drawn then).
int circleSegmentCount(double radius, float zoom);

// The view's visible rectangle in the coordinates an entity draws in, a few
// pixels wider than a line of the width: what a dashed outline walks.
DrawingRect drawnVisibleRect(const ViewContext& view, int width);

// Pattern entries one dashed outline walks per draw at most, so that a tiny
// pattern on a huge radius cannot stall drawing; the rest is drawn solid.
constexpr int MaxDashPieces = 9999;

class ObjectSnap;

// The End-Point step on a grip with a strict comparison: an equally distant
// grip does not replace the best one.
struct GripEndPointSnap {
    enum class Result {
        Missed,      // not taken; the grip's other tests may run
        OutsideView, // near the cursor but outside the view: the grip offers nothing
        Taken,
    };

    bool taken = false;
    int gripIndex = -1;
    mmPoint point; // the presented grip
    int pixelX = 0;
    int pixelY = 0;

    Result test(const ObjectSnap& pass, SnapInfo& snap, const ViewContext& view, bool wantGrips,
                const mmPoint& grip, int index);
    // The snap point, pixel, grip and segment index, flags and entity id.
    void resolve(SnapInfo& snap, int entityId) const;
};

// The snap of a class that offers its grips alone at full precision: every
// grip's marks are cleared and the End-Point step runs on it; a grip taken
// is resolved into the record and the answer is true.
bool snapGripEndPoints(mmObject& entity, int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                       const ViewContext& view);

// A circle (full) or an arc as the object snap sees it.
struct CircularOutline {
    double radius = 0.0;
    double startAngle = 0.0;
    double endAngle = 0.0;
    bool full = false;
};

// The object snap of a circular outline whose vertex 0 is the centre: the
// End-Point step on every grip, then, with the centre's grip, the
// perpendicular, intersection-piece and nearest candidates. An arc tests
// its angles, takes the perpendicular point nearer the cursor and tracks
// along the tangent; a full circle takes the point on the ray through the
// perpendicular base and leaves the tracking points alone.
bool snapCircularOutline(mmObject& entity, const CircularOutline& outline, int commandState, bool wantGrips,
                         int cursorX, int cursorY, SnapInfo& snap, const ViewContext& view);

// Enters the arc into the entity factory.
void registerArcEntity();
