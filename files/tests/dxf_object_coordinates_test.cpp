/*
 * Checks, one record at a time, that entities given in their own plane's coordinates land at the
 * right place in the world. A test writes the record as DXF pair text, and Placed reads it and
 * moves its geometry. Arcs, circles, ellipses and polylines are then built and checked as
 * entities, while references, texts and hatches are checked on the moved data itself. Two planes
 * are used: extrusion (0, 0, -1), where a plane point (x, y, z) becomes (-x, y, -z), and the
 * tilted (0.6, 0, 0.8), whose entities are flattened.
 */
#include "dxf_object_coordinates.h"

#include "arc.h"
#include "circle.h"
#include "dxf_entity_builders.h"
#include "dxf_record_fixtures.h"
#include "ellipse.h"
#include "object.h"
#include "polyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// For values that come out of trigonometry or the tilted axes, such as 0.2 and 3.6. Where only a
// sign changes, several tests compare exactly.
constexpr double tolerance = 1e-9;

// The record of the text, moved into world coordinates.
struct Placed {
    ReadOne read;
    DxfPlacement placement = DxfPlacement::World;

    // Reading must come before placing, which works on the record and geometry just read. The
    // placing changes read.geometry in place, so a test may look at its insert, text or hatch data
    // without building anything.
    explicit Placed(const std::string& text) : read(text)
    {
        EXPECT_TRUE(read.read);
        placement = placeDxfRecordInWorld(read.record, read.geometry);
    }

    // Builds from geometry that the constructor has already moved, so the entity's coordinates are
    // world ones.
    EntityPtr built()
    {
        mmObject attributes;
        return buildDxfGeometryEntity(read.record, read.geometry, attributes, DxfBuildSettings{});
    }
};

void expectPoint(const mmPoint& p, double x, double y, double z, const std::string& what)
{
    EXPECT_NEAR(p.x, x, tolerance) << what;
    EXPECT_NEAR(p.y, y, tolerance) << what;
    EXPECT_NEAR(p.z, z, tolerance) << what;
}

// Appends the extrusion at the very end, so the pairs passed in must end with a line break and the
// extrusion belongs to whatever record comes last in them.
std::string withExtrusion(std::string pairs, const char* x, const char* y, const char* z)
{
    return pairs + "210\n" + x + "\n220\n" + y + "\n230\n" + z + "\n";
}

// Arcs and circles: centre and angles in the world, as the other programs
// draw them.
TEST(DxfObjectCoordinates, ArcsAndCirclesLandAtTheirWorldPlace)
{
    struct Row {
        const char* name;
        std::string record;
        double x, y, z;
        double start, end; // after the arc's own normalisation; circles: unused
    };
    // The plane's x axis is (-1, 0, 0) and its y axis (0, 1, 0).
    const char* down[] = {"0", "0", "-1"};
    const char* tilted[] = {"0.6", "0", "0.8"};
    // std::to_string writes six decimals, which is exact for the whole numbers used here.
    const auto arc = [](double x, double y, double z, double start, double end, const char* const* e) {
        return withExtrusion(DxfPairText()
                                 .pairs({{0, "ARC"}})(10, std::to_string(x))(20, std::to_string(y))(30, std::to_string(z))
                                 .pairs({{40, "5"}})(50, std::to_string(start))(51, std::to_string(end))
                                 .str(),
                             e[0], e[1], e[2]);
    };
    // Facing down, an angle a becomes 180 - a and the ends change places to keep the arc
    // counter-clockwise: 30 to 120 gives 60 to 150. For 300 to 60 the new end is 180 - 300 = -120,
    // that is 240. The full arc gives 180 to 180 and must come out as 540, not as an empty arc.
    // The tilted centre is 1 * (0, 1, 0) + 2 * (-0.8, 0, 0.6) + 3 * (0.6, 0, 0.8) = (0.2, 1, 3.6).
    const Row rows[] = {
        {"mirrored arc", arc(-10, 10, 0, 30, 120, down), 10, 10, 0, 60, 150},
        {"mirrored arc over 0 degrees", arc(0, 0, 3, 300, 60, down), 0, 0, -3, 120, 240},
        {"mirrored full arc", arc(1, 0, 0, 0, 360, down), -1, 0, 0, 180, 540},
        // x axis (0, 1, 0), y axis (-0.8, 0, 0.6): the centre is a world
        // point, the start direction points along +y.
        {"tilted arc", arc(1, 2, 3, 0, 90, tilted), 0.2, 1, 3.6, 90, 180},
        {"upright arc untouched", DxfPairText().pairs({{0, "ARC"}, {10, "4"}, {20, "5"}, {40, "1"}, {50, "10"}, {51, "20"}}).str(),
         4, 5, 0, 10, 20},
    };
    for (const Row& row : rows) {
        Placed placed(row.record);
        auto entity = placed.built();
        ASSERT_NE(entity, nullptr) << row.name;
        const auto& built = static_cast<const mmArc&>(*entity);
        expectPoint(built.vertices[0], row.x, row.y, row.z, row.name);
        EXPECT_NEAR(built.startAngle, row.start, tolerance) << row.name;
        EXPECT_NEAR(built.endAngle, row.end, tolerance) << row.name;
        // Only the tilted row may report Flattened; a plane facing down is mirrored without loss
        // of shape.
        EXPECT_EQ(placed.placement == DxfPlacement::Flattened, std::string(row.name) == "tilted arc") << row.name;
    }

    Placed circle(withExtrusion("0\nCIRCLE\n10\n3\n20\n4\n30\n2\n40\n1e-07\n", "0", "0", "-1"));
    auto entity = circle.built();
    expectPoint(entity->vertices[0], -3, 4, -2, "mirrored circle");
    // Compared exactly: a radius this small must be neither rounded nor raised to some least size.
    EXPECT_EQ(static_cast<const mmCircle&>(*entity).radius, 1e-07);
}

// An ellipse's centre and axis are world ones already; facing down, its
// parameter runs the other way.
TEST(DxfObjectCoordinates, MirroredEllipseKeepsItsAxisAndRunsBackwards)
{
    // The parameter runs from 0 to a quarter turn. With the normal down, the minor axis points to
    // -y, so the curve goes from (5, 2) to (1, 0), clockwise as seen from above. Run
    // counter-clockwise, that is 270 to 360 degrees.
    Placed placed(withExtrusion("0\nELLIPSE\n10\n1\n20\n2\n11\n4\n21\n0\n40\n0.5\n41\n0\n42\n1.5707963267948966\n",
                                "0", "0", "-1"));
    auto entity = placed.built();
    const auto& ellipse = static_cast<const mmEllipse&>(*entity);
    expectPoint(ellipse.vertices[0], 1, 2, 0, "centre");
    EXPECT_NEAR(ellipse.majorRadius, 4.0, tolerance);
    EXPECT_NEAR(ellipse.startAngle, 270.0, 1e-9);
    EXPECT_NEAR(ellipse.endAngle, 360.0, 1e-9);
}

TEST(DxfObjectCoordinates, MirroredPolylinesNegateXBulgesAndElevation)
{
    struct Row {
        const char* name;
        std::string record;
    };
    // The extrusion is put on the head of the record and the vertices are added after it. Appended
    // to the whole text, it would follow SEQEND in the second row and no longer belong to the
    // polyline. The elevation 5 comes from group 38 in the first row and from the POLYLINE's own
    // group 30 in the second.
    const Row rows[] = {
        {"light polyline",
         withExtrusion("0\nLWPOLYLINE\n90\n2\n70\n0\n38\n5\n", "0", "0", "-1") +
             "10\n1\n20\n0\n42\n1\n10\n3\n20\n2\n"},
        {"2D polyline",
         withExtrusion("0\nPOLYLINE\n66\n1\n10\n0\n20\n0\n30\n5\n70\n0\n", "0", "0", "-1") +
             "0\nVERTEX\n10\n1\n20\n0\n30\n0\n42\n1\n0\nVERTEX\n10\n3\n20\n2\n30\n0\n0\nSEQEND\n"},
    };
    for (const Row& row : rows) {
        Placed placed(row.record);
        auto entity = placed.built();
        ASSERT_NE(entity, nullptr) << row.name;
        const auto& polyline = static_cast<const mmPolyline&>(*entity);
        ASSERT_EQ(polyline.vertices.count, 2) << row.name;
        expectPoint(polyline.vertices[0], -1, 0, -5, row.name);
        expectPoint(polyline.vertices[1], -3, 2, -5, row.name);
        // A bulge's sign gives the side the arc bends to, and a mirror swaps the sides.
        EXPECT_EQ(polyline.bulgeAt(0), -1.0) << row.name;
        EXPECT_EQ(polyline.bulgeAt(1), 0.0) << row.name;
    }
}

TEST(DxfObjectCoordinates, TiltedPolylineKeepsItsVerticesWorldXAndY)
{
    Placed placed(withExtrusion("0\nLWPOLYLINE\n90\n2\n70\n0\n38\n3\n", "0.6", "0", "0.8") +
                  "10\n1\n20\n2\n10\n0\n20\n0\n");
    EXPECT_EQ(placed.placement, DxfPlacement::Flattened);
    auto entity = placed.built();
    expectPoint(entity->vertices[0], 0.2, 1, 3.6, "first vertex");
    // By the plane's axes this vertex lies at (1.8, 0, 2.4); its z gives way to the first vertex's
    // 3.6, while x and y stay.
    expectPoint(entity->vertices[1], 1.8, 0, 3.6, "second vertex at the first one's z");
}

// References, texts and hatches: checked on the record the builders take.
TEST(DxfObjectCoordinates, MirroredReferencesTextsAndHatches)
{
    Placed insert(withExtrusion("0\nINSERT\n2\nB\n10\n2\n20\n3\n30\n1\n41\n2\n42\n3\n43\n4\n50\n30\n", "0", "0", "-1"));
    const DxfInsertData& ref = insert.read.geometry.insert;
    EXPECT_EQ(ref.x, -2.0);
    EXPECT_EQ(ref.y, 3.0);
    EXPECT_EQ(ref.z, -1.0);
    // The mirror is split between rotation and x scale. The plane's x direction at 30 degrees
    // becomes (-cos 30, sin 30) in the world, which is the direction at 330 degrees times the
    // negative x scale.
    EXPECT_NEAR(ref.rotation, 330.0, tolerance);
    EXPECT_EQ(ref.scaleX, -2.0);
    EXPECT_EQ(ref.scaleY, 3.0);
    EXPECT_EQ(ref.scaleZ, -4.0);

    struct TextRow {
        const char* name;
        std::string record;
        double x, y, alignX, alignY, rotation;
        int generation; // 2 backward, 4 upside down
        bool facesDown;
    };
    // Seen from above a text facing down reads backwards, from its point on.
    const TextRow texts[] = {
        {"text", withExtrusion("0\nTEXT\n10\n5\n20\n1\n40\n1\n50\n30\n1\nA\n", "0", "0", "-1"), -5, 1, 0, 0, 330, 2,
         true},
        {"backward text", withExtrusion("0\nTEXT\n10\n5\n20\n1\n40\n1\n50\n30\n71\n6\n1\nA\n", "0", "0", "-1"), -5, 1,
         0, 0, 330, 4, true},
        // An aligned text runs from its first point to its second, backwards.
        {"aligned text", withExtrusion("0\nTEXT\n10\n0\n20\n0\n11\n10\n21\n0\n40\n1\n72\n3\n1\nA\n", "0", "0", "-1"),
         0, 0, -10, 0, 0, 2, true},
        // A multi-line text's point and angle are kept; the build mirrors
        // its frame.
        {"multi-line text", withExtrusion("0\nMTEXT\n10\n5\n20\n1\n40\n1\n50\n30\n1\nA\n", "0", "0", "-1"), 5, 1, 0, 0,
         30, 0, true},
    };
    // Placing toggles the backward bit and does not simply set it: generation 0 becomes 2, while
    // 6, backward and upside down, becomes 4. The rotation goes from 30 to 360 - 30 = 330, but the
    // aligned text keeps its 0, as its two points give the direction.
    for (const TextRow& row : texts) {
        Placed placed(row.record);
        const DxfTextData& text = placed.read.geometry.text;
        EXPECT_NEAR(text.x, row.x, tolerance) << row.name;
        EXPECT_NEAR(text.y, row.y, tolerance) << row.name;
        EXPECT_NEAR(text.alignX, row.alignX, tolerance) << row.name;
        EXPECT_NEAR(text.alignY, row.alignY, tolerance) << row.name;
        EXPECT_NEAR(text.rotation, row.rotation, tolerance) << row.name;
        EXPECT_EQ(text.generation, row.generation) << row.name;
        EXPECT_EQ(text.facesDown, row.facesDown) << row.name;
    }

    // A polyline path with a bulge and an edge path with a counter-clockwise
    // arc, which a mirror turns clockwise (stored at 360 - angle).
    Placed hatch(withExtrusion("0\nHATCH\n2\nSOLID\n70\n1\n", "0", "0", "-1") +
                 "91\n2\n92\n2\n72\n1\n73\n1\n93\n2\n10\n1\n20\n0\n42\n0.5\n10\n2\n20\n1\n"
                 "92\n1\n93\n1\n72\n2\n10\n3\n20\n4\n40\n2\n50\n0\n51\n90\n73\n1\n"
                 "75\n0\n76\n1\n98\n0\n");
    // The extrusion stands before the path data in the record, and both kinds of path must follow
    // it.
    const DxfHatchData& data = hatch.read.geometry.hatch;
    ASSERT_EQ(data.paths.size(), 2u);
    ASSERT_EQ(data.paths[0].vertices.size(), 2u);
    EXPECT_EQ(data.paths[0].vertices[0].x, -1.0);
    EXPECT_EQ(data.paths[0].vertices[0].bulge, -0.5);
    EXPECT_EQ(data.paths[0].vertices[1].x, -2.0);
    ASSERT_EQ(data.paths[1].edges.size(), 1u);
    const DxfHatchEdge& edge = data.paths[1].edges[0];
    EXPECT_EQ(edge.centreX, -3.0);
    EXPECT_EQ(edge.centreY, 4.0);
    EXPECT_FALSE(edge.counterClockwise);
    // Mirrored, the arc runs clockwise from 180 - 0 = 180 to 180 - 90 = 90; stored, these become
    // 360 - 180 = 180 and 360 - 90 = 270.
    EXPECT_NEAR(edge.startAngle, 180.0, tolerance);
    EXPECT_NEAR(edge.endAngle, 270.0, tolerance);
}

} // namespace
