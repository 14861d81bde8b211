#pragma once

#include <GL/gl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

// One primitive as GL's feedback mode reports it: window positions with y
// counted from the bottom.
struct FedPrimitive {
    GLenum token; // GL_POINT_TOKEN, GL_LINE_TOKEN, GL_LINE_RESET_TOKEN or GL_POLYGON_TOKEN
    std::vector<std::pair<float, float>> points;
};

// What one draw sends down the pipeline, in several views of the same data.
struct Feedback {
    std::vector<FedPrimitive> primitives;              // in order
    std::vector<std::pair<float, float>> points;       // of the point primitives
    std::vector<std::array<float, 4>> segments;        // x0, y0, x1, y1 of each line
    // Line segments joined where one starts at the end of the one before (GL
    // reports no strip boundaries).
    std::vector<std::vector<std::pair<float, float>>> strips;
    int polygons = 0;
};

// Runs draw in feedback mode (2D) and decodes what it sent; bitmap, pixel
// and pass-through tokens are skipped.
template <typename Draw>
Feedback captureFeedback(Draw draw)
{
    std::vector<GLfloat> buffer(1 << 20);
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_2D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    const GLint size = glRenderMode(GL_RENDER);
    EXPECT_GE(size, 0) << "feedback buffer overflow";
    Feedback out;
    const auto at = [&](GLint i) { return buffer[static_cast<std::size_t>(i)]; };
    for (GLint i = 0; i < size;) {
        const GLenum token = static_cast<GLenum>(at(i++));
        int count = 0;
        if (token == GL_POINT_TOKEN) {
            count = 1;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            count = 2;
        } else if (token == GL_POLYGON_TOKEN) {
            count = static_cast<int>(at(i++));
        } else if (token == GL_PASS_THROUGH_TOKEN) {
            ++i;
            continue;
        } else if (token == GL_BITMAP_TOKEN || token == GL_DRAW_PIXEL_TOKEN || token == GL_COPY_PIXEL_TOKEN) {
            i += 2; // one vertex
            continue;
        } else {
            ADD_FAILURE() << "unexpected feedback token " << token;
            break;
        }
        FedPrimitive p{token, {}};
        for (int k = 0; k < count; ++k, i += 2)
            p.points.emplace_back(at(i), at(i + 1));
        if (token == GL_POINT_TOKEN) {
            out.points.push_back(p.points[0]);
        } else if (token == GL_POLYGON_TOKEN) {
            ++out.polygons;
        } else {
            const std::pair<float, float> a = p.points[0];
            const std::pair<float, float> b = p.points[1];
            out.segments.push_back({a.first, a.second, b.first, b.second});
            // A segment that does not continue the last one starts a strip.
            if (out.strips.empty() || out.strips.back().back() != a)
                out.strips.push_back({a});
            out.strips.back().push_back(b);
        }
        out.primitives.push_back(std::move(p));
    }
    return out;
}
