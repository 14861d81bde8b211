#pragma once

#include "object.h"

// A straight segment from vertex 0 to vertex 1; grips start, midpoint, end,
// stored only while the line is selected or its grips are in use.
class mmLine : public mmObject {
public:
    mmLine();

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

    // Copies the source's whole state except the open mode. The vertices and
    // grips are taken over when the target has none, overwritten in place when
    // the source has at least as many vertices, and kept otherwise.
    static void assign(mmLine& target, const mmLine& source);
    // The copy an undo step keeps, into a new line: the source's state, not
    // selected, without grips.
    static void assignSnapshot(mmLine& target, const mmLine& source);

    // The grips updateGrips would store: start, midpoint, end (one grip for
    // a single vertex); returns their number.
    int gripsOf(mmPoint (&out)[3]) const;

private:
    void drawNormal(const ViewContext& view, int primitive) const;
};

// A line is its base object alone: a large drawing holds a million.
static_assert(sizeof(mmLine) == sizeof(mmObject), "a line grew");

// Enters the line into the entity factory.
void registerLineEntity();
