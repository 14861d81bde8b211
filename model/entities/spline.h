#pragma once

#include "dash_split.h"
#include "object.h"

#include <vector>

// One piece of a dashed spline: fractions 0..1 of the tessellated length; a
// dot has from == to.
using SplineDashPiece = DashSpan;

// A NURBS curve: control points, knots and weights (none: all 1).
//
// The curve is what its control points, knots and weights say; nothing
// re-fits it but an edit of its fit points. With fit points (hasFitPoints)
// the vertices are those points, in drawing coordinates, and an edit of one
// fits the curve through them again (with the end tangents when it has
// them). Without, the vertices are the control points in drawing
// coordinates, and an edit of one moves that control point.
//
// Control points are double and relative to the drawing offset (x - offsetX,
// y - offsetY, absolute z); the tessellation is single precision in the same
// frame. The knots run over the curve's domain 0..1; the file's domain
// (knotStart, knotEnd) maps them back when the spline is saved. Drawing,
// picking, snapping and the extents read only the fixed 100-point
// tessellation.
//
// The vertex buffer is a GL object: it is made and filled on the first draw
// after a tessellation (draw always runs with a context current), so splines
// built while reading a file, copied inside the spline algorithms or made in
// tests without a context never touch GL. A destroyed spline hands its buffer
// to a queue that the next draw deletes.
class mmSpline : public mmObject {
public:
    static constexpr int TessellationPoints = 100;
    static constexpr int CoarsePoints = 10;
    static constexpr int MaxOrder = 12;

    std::vector<double> controlPoints; // x - offsetX, y - offsetY, z per point
    std::vector<double> knots;         // control point count + order entries, domain 0..1
    std::vector<double> weights;       // one per control point; empty: all 1
    int order = 0;                     // 4 cubic, 3 quadratic, 2 linear
    bool hasFitPoints = true;          // the vertices are fit points, not control points
    Vector3D startTangent;             // of the fit points; zero: none
    Vector3D endTangent;
    double knotStart = 0.0;            // the file's value of knot 0 of the domain
    double knotEnd = 1.0;              // the file's value of knot 1 of the domain
    int fileFlags = 0;                 // the file's flags (closed, periodic, planar ...)
    double fitTolerance = 0.0;         // the file's: how near the curve keeps to its fit points
    double knotTolerance = 0.0;        // the file's; 0: none given
    double controlPointTolerance = 0.0; // the file's; 0: none given
    bool closed = false;              // adds a closing segment to the dash length
    bool blockRelative = false;       // inside a block definition: no offsets apply
    bool immediateMode = false;       // the next draw emits points one by one
    double offsetX = 0.0;
    double offsetY = 0.0;
    unsigned int vertexBuffer = 0;    // 0 until the first draw
    float coarsePoints[CoarsePoints][3] = {};    // tessellation points 0, 10, .., 90
    float curvePoints[TessellationPoints][3] = {}; // the curve at u = i / 99

    mmSpline();
    ~mmSpline() override;
    // The buffer belongs to one spline: copies go through assign.
    mmSpline(const mmSpline&) = delete;
    mmSpline& operator=(const mmSpline&) = delete;

    // Virtual operations, in the base's order.
    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    // Grip i = (x, y, 0) of vertex i.
    void updateGrips() override;
    // Over the tessellation, moved by the offsets unless block-relative or
    // drawn in a layout's paper space.
    void updateExtent() override;
    // Stores the drawing offset; nothing is recomputed.
    void setOffset(double dx, double dy) override;
    // The transforms change the fit points and the control points, then
    // re-tessellate and rebuild grips and extents.
    void move(double dx, double dy, const ViewContext& view) override;
    void raise(double dz) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    // A new spline filled by assign; its buffer stays empty until tessellated.
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Curve point at u (the domain is 0..1), relative to the offsets (z
    // absolute), flags false; u is held within the domain.
    mmPoint pointAt(double u) const;
    // N(i, k)(u) by the Cox-de Boor recursion over the knot list.
    static double basisFunction(double u, int i, int k, const std::vector<double>& t);
    // The basis written by degree d over this spline's knots (closed spans).
    double basisFunctionByDegree(int i, int d, double u) const;
    // dx/du and dy/du of the curve.
    double derivativeX(double u) const;
    double derivativeY(double u) const;
    // Arc length in the x-y plane (Gauss-Legendre, 20 points per span).
    double length() const;
    // Fills curvePoints and coarsePoints; the vertex buffer takes the new
    // points on the next draw.
    void tessellate();
    // Control points and knots of the curve through n fit points (drawing
    // coordinates) for the given degree; order must already match it and
    // baseKnotCount be n + order. False, with both outputs untouched, when
    // the arguments disagree, two consecutive fit points coincide or the
    // system has no unique solution.
    bool interpolate(int n, int degree, int baseKnotCount, mmPointList fitPoints, std::vector<double>& outKnots,
                     std::vector<double>& outControlPoints) const;
    // The vertices were edited: the curve is fitted through them again (fit
    // points) or takes them as its control points; then tessellation, grips
    // and extents. False, with the curve as it was, when no curve fits.
    bool applyVertices();
    // A file gave only the fit points (and perhaps end tangents): the cubic
    // through them as files mean it, each end along its tangent or, without
    // one, free of bend (interpolateWithEndTangents); a closed one comes
    // back to its first point along one tangent. Another degree is fitted
    // as applyVertices fits it. Then tessellation, grips and extents. False,
    // with the curve as it was, when no curve fits.
    bool applyFileFitPoints();
    // A file's spline, order, control points, knots, tangents and flags
    // set: the vertices become its fit points, fitted by applyFileFitPoints
    // when the control points and knots make no curve, or without fit
    // points its control points; then tessellation, grips and extents.
    void takeFileCurve(const mmPointList& fitPoints);
    // Sets the fit points the curve was made through (drawing coordinates).
    void setFitPoints(const mmPointList& points);
    // Moves the curve's frame to a new drawing offset: the control points
    // follow, so the curve stays where it is. Re-tessellates when it moved.
    void rebase(double newOffsetX, double newOffsetY);
    // What hit and snap tests add to the drawn curve points to present
    // them as the view's other entities' vertices.
    mmPoint presentedShift(const ViewContext& view) const;
    // Takes a file's knot vector (order and control points already set): the
    // knots are mapped so that the curve's domain runs 0..1, and the file's
    // domain is kept for the save.
    void takeFileKnots(const std::vector<double>& fileKnots);
    // The knot vector as the file had it.
    std::vector<double> fileKnots() const;
    // A spline without fit points: its vertices (and grips) become its
    // control points in drawing coordinates.
    void controlPointsToVertices();
    // Whether the splitting and Bezier routines can work on the curve: no
    // weights other than 1 and knots clamped at both ends of the domain.
    bool isPlainClamped() const;
    // Copies the source into this spline (attributes, offsets, fit points,
    // tessellation, curve, flags) and recomputes the extents; not the closed
    // flag, the coarse points, the extended data or the buffer's content.
    void assign(const mmSpline& source);

    // Dash pieces of the tessellation for a linetype's dashes and pattern
    // length, appended to pieces.
    void splitIntoDashes(const std::vector<double>& dashes, double patternLength,
                         std::vector<SplineDashPiece>& pieces) const;
    // Parameter of the curve point nearest to p; 0 when none is found.
    double closestParameter(mmPoint p) const;

    // Number of control points the lists hold.
    int controlPointCount() const { return static_cast<int>(controlPoints.size() / 3); }

    // Deletes the buffers of destroyed splines; needs a current context.
    // Every draw runs it first.
    static void deletePendingBuffers();

private:
    bool bufferStale_ = true; // the buffer lacks the current tessellation

    void drawNormal(const ViewContext& view, int primitive);
    void drawSelected(const ViewContext& view, int primitive);
    void drawBuffer();
    void emitCurvePoints(const ViewContext& view) const;
    void afterTransform();
    // Order, knots and control points of the curve that applyFileFitPoints
    // makes; false, with nothing changed, when none fits.
    bool fitWithEndConditions();
    // Clears what a fit replaces and tessellates.
    void finishFit();
};

// Enters the spline into the entity factory.
void registerSplineEntity();
