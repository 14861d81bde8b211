/*
 * Writes POLYLINE records as DXF text, runs them through the record reader and the entity builder,
 * and checks how a fitted polyline is split up. The fitted vertices become the entity's own
 * vertices, while the frame points and the fit flags are kept beside them in the fit part of its
 * widths. The second test edits such an entity and checks that the frame has gone through the same
 * transforms as the curve.
 */
#include "dxf_entity_builders.h"
#include "dxf_record_fixtures.h"
#include "polyline.h"
#include "polyline3d.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A POLYLINE with its vertices; flags per vertex.
std::string polylineText(int flags, std::initializer_list<std::pair<int, std::pair<double, double>>> vertices)
{
    std::string text = "0\nPOLYLINE\n66\n1\n70\n" + std::to_string(flags) + "\n75\n6\n";
    for (const auto& [vertexFlags, point] : vertices)
        text += "0\nVERTEX\n10\n" + std::to_string(point.first) + "\n20\n" + std::to_string(point.second) +
                "\n30\n0\n70\n" + std::to_string(vertexFlags) + "\n";
    return text + "0\nSEQEND\n";
}

// A failed read is reported with EXPECT because gtest's fatal assertions need a function returning
// void; the build is then still tried, so callers that dereference the result check it for null
// first.
EntityPtr built(const std::string& text)
{
    ReadOne one(text);
    EXPECT_TRUE(one.read);
    mmObject attributes;
    return buildDxfGeometryEntity(one.record, one.geometry, attributes, DxfBuildSettings{});
}

TEST(DxfFittedPolylines, DrawTheirCurveAndKeepTheFrameAndFlags)
{
    struct Row {
        const char* name;
        std::string text;
        int drawn;          // vertices drawn
        std::size_t frame;  // frame points kept
        std::int16_t flags; // the fit kept
        bool space;         // a 3D polyline
    };
    // Vertex flag 16 marks a frame point and 8 a spline-fitted one; 3D vertices add 32, hence 48
    // and 40. The polyline flag 12 is 8 (3D) plus 4 (spline-fit), and only the 4 is expected back
    // as the fit.
    const Row rows[] = {
        {"2D spline-fit", polylineText(4, {{16, {0, 0}}, {16, {4, 4}}, {16, {8, 0}}, {8, {0, 0}}, {8, {4, 2}}, {8, {8, 0}}}),
         3, 3, 4, false},
        {"3D spline-fit", polylineText(12, {{48, {0, 0}}, {48, {4, 4}}, {40, {0, 0}}, {40, {2, 1}}, {40, {4, 4}}}), 3, 2,
         4, true},
        // Curve fitting adds vertices (flag 1) between the given ones, all drawn.
        {"2D curve-fit", polylineText(2, {{0, {0, 0}}, {1, {2, 1}}, {0, {4, 0}}}), 3, 0, 2, false},
        {"plain 2D", polylineText(0, {{0, {0, 0}}, {0, {4, 0}}}), 2, 0, 0, false},
    };
    for (const Row& row : rows) {
        auto entity = built(row.text);
        ASSERT_NE(entity, nullptr) << row.name;
        EXPECT_EQ(entity->typeCode == EntityType3DPolyline, row.space) << row.name;
        const auto& polyline = static_cast<const mmPolyline&>(*entity);
        EXPECT_EQ(polyline.vertices.count, row.drawn) << row.name;
        // A polyline may have no widths at all, which counts here as no fit flags and an empty
        // frame.
        const PolylineWidths* kept = polyline.widths.get();
        EXPECT_EQ(kept ? kept->fit.flags : 0, row.flags) << row.name;
        EXPECT_EQ(kept ? kept->fit.frame.size() : 0u, row.frame) << row.name;
    }
    auto curveFit = built(polylineText(2, {{0, {0, 0}}, {1, {2, 1}}, {0, {4, 0}}}));
    const PolylineWidths* kept = static_cast<const mmPolyline&>(*curveFit).widths.get();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->fit.vertexFlags, (std::vector<std::uint8_t>{0, 1, 0}));
}

// The frame goes wherever the drawn curve goes.
TEST(DxfFittedPolylines, TheFrameFollowsMovesTurnsScalesAndMirrors)
{
    auto entity = built(polylineText(4, {{16, {1, 0}}, {16, {2, 3}}, {8, {1, 0}}, {8, {2, 3}}}));
    auto& polyline = static_cast<mmPolyline&>(*entity);
    ViewContext view;
    // The order matters, as the turn and the scaling are centred on where the move puts the old
    // origin. The first point goes from (1, 0) to (11, 20), (10, 21), (10, 22) and at last (-10,
    // 22).
    polyline.move(10.0, 20.0, view);
    polyline.rotate(mmPoint(10.0, 20.0, 0.0), 90.0, view);
    polyline.scale(mmPoint(10.0, 20.0, 0.0), 2.0, 2.0, view);
    polyline.mirror(mmPoint(0.0, 0.0, 0.0), mmPoint(0.0, 1.0, 0.0), view);
    const PolylineWidths* kept = polyline.widths.get();
    ASSERT_NE(kept, nullptr);
    ASSERT_EQ(kept->fit.frame.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // The frame's points were the curve's ends: they still are.
        EXPECT_NEAR(kept->fit.frame[static_cast<std::size_t>(i)].x, polyline.vertices[i].x, 1e-9) << i;
        EXPECT_NEAR(kept->fit.frame[static_cast<std::size_t>(i)].y, polyline.vertices[i].y, 1e-9) << i;
    }
    // (2, 3) moved to (12, 23), turned to (7, 22), scaled to (4, 24), mirrored.
    EXPECT_NEAR(polyline.vertices[1].x, -4.0, 1e-9);
    EXPECT_NEAR(polyline.vertices[1].y, 24.0, 1e-9);
}

} // namespace
