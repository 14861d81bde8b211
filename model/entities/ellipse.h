#pragma once

#include "object.h"

// A full ellipse or an elliptical arc. The centre is vertex 0. The curve
// point at parameter t is C + R(theta) (a cos t, b sin t), theta being the
// direction of majorAxis (its length is not used). The angles are ellipse
// parameters in degrees from the major axis; start 0 and end 360 exactly
// mark a full ellipse, which has five grips (centre, the four axis ends)
// where an arc has seven (also its start and end points).
// The outline takes its linetype as a circular arc does: the pattern is
// walked by length from the start parameter, and a full ellipse's last dash
// runs on over its start. A hatch's elliptical edges, drawn into the fill's
// own primitive, stay solid.
class mmEllipse : public mmObject {
public:
    mmPoint majorAxis;        // z 0, flags cleared whenever set
    double majorRadius = 0.0; // a, along majorAxis
    double minorRadius = 0.0; // b; nothing requires b <= a
    double startAngle = 0.0;
    double endAngle = 0.0;
    // Vertex order of the outline: start to end, or end back to start. It
    // never changes which part of the ellipse is drawn.
    bool counterClockwise = true;

    mmEllipse();

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    void updateExtent() override;
    void move(double dx, double dy, const ViewContext& view) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;
    // Stores the colour; an ellipse keeps no display data to rebuild.
    void setColorRegen(int rgb, int setting, const GlyphTable* glyphs, float greyLevel) override;

    // majorAxis = (dx, dy), majorRadius its length.
    void setMajorAxis(double dx, double dy);
    void setMajorRadius(double r);
    // minorRadius = the distance of (dx, dy) from the centre.
    void setMinorRadiusToPoint(double dx, double dy);
    void setMinorRadius(double r);
    // The parameter in (-180, 180] of the curve point on the ray from the
    // centre through (x + ox, y + oy); stores it and returns it. Grips and
    // extents are left to the caller.
    double setStartAngleToPoint(double x, double y, double ox, double oy);
    double setEndAngleToPoint(double x, double y, double ox, double oy);

    // Copies the other ellipse's whole state except the open mode, then
    // rebuilds grips and extents.
    void assign(const mmEllipse& other);

private:
    // The major axis direction in radians.
    double axisAngle() const;
    // The parameter in degrees of the curve point on the ray from the centre
    // through (x + ox, y + oy).
    double parameterOfPoint(double x, double y, double ox, double oy) const;
    void drawOutline(float cx, float cy, float a, float b, float start, float end, int weight, int n,
                     float zoom, int primitive) const;
    // The outline between the parameters start < end (radians) with the
    // dashes of its linetype; with clip, only what the view sees. False,
    // having drawn nothing, when the linetype draws solid here (none, a
    // continuous one, or a pattern too fine for the pixels).
    bool drawDashed(const ViewContext& view, double start, double end, int count, bool clip) const;
    void drawGripSquares(const ViewContext& view) const;
};

// Enters the ellipse into the entity factory.
void registerEllipseEntity();
