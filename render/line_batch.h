#pragma once

#include "client_points.h"

#include <vector>

class mmObject;
struct ViewContext;

// The positions and colours of gathered two-point lines, three floats per
// vertex, grown as lines come (a pass over a few lines stays small).
struct LineVertexArrays {
    std::vector<float> positions;
    std::vector<float> colours;

    // Writes the line's two vertices from vertex index `at`, shifted by the
    // offset in double precision first, growing the arrays up to `capacity`
    // vertices. Returns the first vertex's position.
    float* put(int at, int capacity, const mmObject& line, double offX, double offY, const float colour[3]);
};

// The arrays as GL's vertex and colour arrays while it lives: no buffer
// object bound meanwhile; the client array state and binding put back after.
class BoundLineArrays {
public:
    explicit BoundLineArrays(const LineVertexArrays& arrays);

private:
    ClientArrayScope scope_;
};

// Consecutive solid two-point lines of a scene pass, gathered into one vertex
// array and drawn with one call instead of a glBegin/glEnd and a colour per
// line. Each line keeps its own colour and place in the draw order, and the
// segments are the ones a two-vertex line strip gives, so the pixels are the
// same. The array is flushed when it is full, when the width changes and
// before anything else is drawn.
class SolidLineBatch {
public:
    // Whether the line entity draws through the batch: two vertices and a
    // continuous linetype (a dashed one splits into pieces of its own).
    static bool accepts(const mmObject& entity);

    // The clip test of the entity's own draw: its extent misses the view.
    static bool outside(const mmObject& entity, const ViewContext& view);

    // Adds one accepted line in the colour and width it would be drawn with.
    void add(const mmObject& line, const ViewContext& view, const float colour[3], float width);

    // Draws what is gathered and leaves the colour of the last line current,
    // as drawing them one by one would.
    void flush();

    // The line width in GL may have been changed by another entity.
    void forgetWidth() { width_ = -1.0f; }

private:
    static constexpr int Capacity = 16384; // vertices per draw call

    LineVertexArrays arrays_;
    int count_ = 0;
    float width_ = -1.0f;
    float last_[3] = {0.0f, 0.0f, 0.0f};
};
