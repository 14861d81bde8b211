#pragma once

#include "line_batch.h"

#include <vector>

class mmObject;
struct EntitySpace;
struct ViewContext;

// The highlight of a large selection draws every selected entity in its
// normal look and then in its stippled selected look, one entity after the
// other. Drawn that way each stipple switch costs a draw call per line, so
// runs of plain solid lines are gathered here and drawn in two calls: all
// their normal looks, then all their selected looks.
//
// The depth buffer keeps the order's result: every line gets a depth that
// decreases strictly in draw order. The normal looks write it without a test,
// so each pixel holds the depth of the last line whose normal look covers it;
// the selected looks are tested against it and leave a pixel alone exactly
// where a later line's normal look covers it, as the one-by-one order does.
// Wherever that cannot be reproduced (no depth buffer, a view in which the
// depth would move a line on screen, blending) nothing is gathered and the
// caller draws each entity itself.
class SelectionHighlightBatch {
public:
    // Depths per clear of the depth buffer, spaced far enough apart that
    // neighbours never round to the same stored value.
    static constexpr int DepthsPerClear = 1 << 16;

    // Reads the GL state and matrices the pass draws with.
    explicit SelectionHighlightBatch(const ViewContext& view, int depthsPerClear = DepthsPerClear);
    SelectionHighlightBatch(const SelectionHighlightBatch&) = delete;
    SelectionHighlightBatch& operator=(const SelectionHighlightBatch&) = delete;

    bool active() const { return active_; }

    // Whether the entity is a line the batch draws as its own draw would:
    // a plain solid line lying between the near and far planes.
    bool takes(const mmObject& entity) const;

    // Adds a taken line (not clipped out) with its normal look's colour and
    // width.
    void add(const mmObject& line, const float colour[3], float width);

    // Draws what is gathered: before any entity drawn one by one and at the
    // end. Leaves the state of a line's selected look, as its own draw does.
    void flush();

private:
    struct WidthRun {
        int first;
        float width;
    };

    static constexpr int CapacityLines = 16384;

    bool active_ = false;
    int depthsPerClear_;
    int nextDepth_ = 0;
    bool clearPending_ = true;
    float projection_[16] = {};
    float modelView_[16] = {};
    double depthRow_[4] = {}; // a vertex's clip z in the pass's own matrices
    double offX_ = 0.0;
    double offY_ = 0.0;
    unsigned matrixMode_ = 0;   // the state put back after each flush
    unsigned depthFunc_ = 0;
    bool depthMask_ = true;
    float depthClear_ = 1.0f;
    float grey_[3] = {};
    float selectedWidth_ = 1.0f;
    LineVertexArrays arrays_;
    std::vector<WidthRun> runs_;
    int count_ = 0; // vertices
};

// Every entity of the space's selection, in the selection's order, in its
// normal look (colour from the grey's background rule, its line weight as
// width) and then in its selected look; plain lines through the batch.
void drawHighlightedSelection(EntitySpace& space, const ViewContext& view, float grey, bool clip,
                              int depthsPerClear = SelectionHighlightBatch::DepthsPerClear);
