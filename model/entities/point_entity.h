#pragma once

#include "object.h"

// A single drawing point (vertex 0), drawn as a pixel and, in a model view on
// screen or while selected, with a marker ring of the configured point size.
class mmPointObj : public mmObject {
public:
    mmPointObj();

    void draw(const ViewContext& view, int mode, int primitive, bool clip) override;
    // Within 5 pixels of the marker ring (the point itself lies within reach
    // for ring sizes below 5).
    bool hitTest(int cursorX, int cursorY, const ViewContext& view, bool clip) const override;
    // The End-Point step on the grip only.
    bool snapPoint(int commandState, bool wantGrips, int cursorX, int cursorY, SnapInfo& snap,
                   const ViewContext& view, bool clip) override;
    // The point lies in the rectangle, bounds included.
    bool crossesRect(const DrawingRect& rect, const ViewContext& view, bool clip) const override;
    void updateGrips() override;
    void updateExtent() override;
    void move(double dx, double dy, const ViewContext& view) override;
    void rotate(const mmPoint& base, double angle, const ViewContext& view) override;
    void scale(const mmPoint& base, double sx, double sy, const ViewContext& view) override;
    void mirror(const mmPoint& p1, const mmPoint& p2, const ViewContext& view) override;
    std::unique_ptr<mmObject> clone(const GlyphTable* glyphs, float greyLevel) const override;

    // Copies like mmLine::assign, except extensionCreated: a copy of an
    // extension-created point is an ordinary point.
    static void assign(mmPointObj& target, const mmPointObj& source);
};

// Enters the point into the entity factory.
void registerPointEntity();
