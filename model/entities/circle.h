#pragma once

#include "object.h"

// A full circle around vertex 0. Grips: the centre, then the east, north,
// west and south quadrant points.
class mmCircle : public mmObject {
public:
    double radius = 0.0;

    mmCircle();

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    void updateExtent() override;
    void move(double dx, double dy, const ViewContext& view) override;
    // The centre turns about the base point; the radius stays.
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    // The centre follows both factors; the radius takes |sx|.
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Stores the radius, then rebuilds grips and extents.
    void setRadius(double r);
    // The radius becomes the distance from the centre (less the offset) to
    // (x, y) in view coordinates; then grips and extents.
    void setRadiusToPoint(double x, double y, double offX, double offY);

    // Copies another entity's attributes, points and (from a circle) radius;
    // a point entity passes itself to draw its marker ring. Rebuilds the
    // extents only: the grips stay as copied.
    void assign(const mmObject& other);
};

// The solid tessellation of count segments: a strip of the caller's
// primitive from the top point clockwise and back to it (bare vertices for
// PrimitiveOpen) or, from width 3, a band.
void drawCircleSegments(float cx, float cy, float r, int width, int count, float zoom, int primitive);

// Enters the circle into the entity factory.
void registerCircleEntity();
