// Moving, turning, mirroring and scaling an entity keeps the z it was read
// with; a uniform scale scales z about the base point's z.

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "ellipse.h"
#include "glyph_table.h"
#include "line_builder.h"
#include "mtext.h"
#include "point_entity.h"
#include "raster_image.h"
#include "polyline_builders.h"
#include "text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// The factory returns a new entity at each call, so an operation applied to one entity can't
// affect the next check. The name only labels a failure.
struct Kind {
    const char* name;
    std::function<std::unique_ptr<mmObject>()> make; // every vertex at z 4
};

// The entities are held through the base class, so the test reaches them through the mmObject
// calls alone. The table spans single-vertex kinds such as the circle, and kinds with several
// vertices such as the polylines.
std::vector<Kind> kinds()
{
    return {
        {"line", [] { return std::make_unique<mmLine>(makeLine(0, 0, 4, 10, 5, 4)); }},
        {"circle",
         [] {
             auto c = std::make_unique<mmCircle>();
             c->addPoint(mmPoint(3, 2, 4));
             c->radius = 2;
             c->updateGrips();
             c->updateExtent();
             return c;
         }},
        {"arc",
         [] {
             auto a = std::make_unique<mmArc>();
             a->setFrom3Points(2, 0, 0, 2, -2, 0, 0, 0);
             // The arc is set from plan coordinates, so its z has to be written to the vertex
             // afterwards, and before the grips are rebuilt.
             a->vertices[0].z = 4;
             a->updateGrips();
             return a;
         }},
        {"ellipse",
         [] {
             auto e = std::make_unique<mmEllipse>();
             e->addPoint(mmPoint(3, 2, 4));
             e->setMajorAxis(4, 0);
             e->minorRadius = 2;
             e->updateGrips();
             e->updateExtent();
             return e;
         }},
        {"point",
         [] {
             auto p = std::make_unique<mmPointObj>();
             p->addPoint(mmPoint(3, 2, 4));
             return p;
         }},
        {"text",
         [] {
             auto t = std::make_unique<mmText>(L"Wall", &glyphTable(), 0.0f);
             t->setPosition(3, 2, 4);
             t->regenerate(&glyphTable(), 0.0f);
             return t;
         }},
        {"mtext",
         [] {
             // The characters \P are a paragraph break, so this entity has two lines of text.
             auto t = std::make_unique<mmMText>(L"Wall\\Pnorth", &glyphTable(), 0.0f);
             t->setPosition(3, 2, 4);
             t->regenerate(&glyphTable(), 0.0f);
             return t;
         }},
        {"insert",
         [] {
             auto r = std::make_unique<mmBlockRef>();
             r->addPoint(mmPoint(3, 2, 4));
             return r;
         }},
        {"2D polyline",
         [] {
             return std::make_unique<mmPolyline>(
                 makePolyline({mmPoint(0, 0, 4), mmPoint(10, 0, 4), mmPoint(10, 5, 4)}, {0, 0.5, 0}));
         }},
        {"image",
         [] {
             auto image = std::make_unique<GLTexture>();
             image->width = 20;
             image->height = 10;
             image->originX = 3;
             image->originY = 2;
             image->originZ = 4;
             image->rotation = 15;
             // The image gets its vertices from here and not from addPoint, so size, origin and
             // rotation have to be set first. An originZ set later would not reach the outline.
             image->setOutlineFromGeoreference();
             return image;
         }},
        {"3D polyline",
         [] {
             return std::make_unique<mm3DPolyline>(
                 make3DPolyline({mmPoint(0, 0, 4), mmPoint(10, 0, 4), mmPoint(10, 5, 4)}));
         }},
    };
}

// One expected z serves all kinds, because each kind starts with its vertices at z 4.
struct Operation {
    const char* name;
    std::function<void(mmObject&, const ViewContext&)> apply;
    double expectedZ; // of a vertex that was at z 4
};

// Only equal factors in x and y change z, measured from the base point: 1 + (4 - 1) * 2 = 7, and 0
// + 4 * 0.5 = 2. With factors 2 and 1 there is no single factor for z, so it stays 4. Raising adds
// directly: 4 + 3 = 7.
const Operation kOperations[] = {
    {"move", [](mmObject& e, const ViewContext& v) { e.move(5, -3, v); }, 4},
    {"rotate", [](mmObject& e, const ViewContext& v) { e.rotate(mmPoint(1, 1, 0), 90, v); }, 4},
    // A mirror line given with z still mirrors in plan.
    {"mirror", [](mmObject& e, const ViewContext& v) { e.mirror(mmPoint(0, 0, 7), mmPoint(0, 1, 0), v); }, 4},
    {"scale 2 about z 1", [](mmObject& e, const ViewContext& v) { e.scale(mmPoint(0, 0, 1), 2, 2, v); }, 7},
    {"scale 0.5 about z 0", [](mmObject& e, const ViewContext& v) { e.scale(mmPoint(0, 0, 0), 0.5, 0.5, v); }, 2},
    {"scale x only", [](mmObject& e, const ViewContext& v) { e.scale(mmPoint(0, 0, 0), 2, 1, v); }, 4},
    {"raise 3", [](mmObject& e, const ViewContext&) { e.raise(3); }, 7},
};

} // namespace

// Crosses 11 kinds with 7 operations, 77 pairs, each on a freshly made entity. Kind and operation
// are named in the message, since the same comparison runs for all of them.
TEST(TransformKeepsZ, EveryKindAndOperation)
{
    ViewContext view;
    // The view carries the same glyph table the text kinds were built with.
    view.glyphs = &glyphTable();
    for (const Kind& kind : kinds()) {
        for (const Operation& operation : kOperations) {
            const std::unique_ptr<mmObject> entity = kind.make();
            // An entity without vertices would pass the loop below with nothing compared, so it
            // stops the test here.
            ASSERT_GT(entity->vertices.count, 0) << kind.name;
            operation.apply(*entity, view);
            for (int i = 0; i < entity->vertices.count; ++i)
                EXPECT_DOUBLE_EQ(entity->vertices[i].z, operation.expectedZ)
                    << kind.name << ", " << operation.name << ": vertex " << i;
        }
    }
}

TEST(TransformKeepsZ, PlanPositionStillChanges)
{
    // The kept z must not come at the cost of the plan result.
    mmPolyline polyline = makePolyline({mmPoint(2, 0, 4), mmPoint(2, 3, 4)});
    // A quarter turn about the origin takes (x, y) to (-y, x): (2, 0) becomes (0, 2), and (2, 3)
    // becomes (-3, 2). The tolerance covers the rounding of sine and cosine.
    polyline.rotate(mmPoint(0, 0, 0), 90, ViewContext{});
    EXPECT_NEAR(polyline.vertices[0].x, 0, 1e-12);
    EXPECT_NEAR(polyline.vertices[0].y, 2, 1e-12);
    EXPECT_NEAR(polyline.vertices[1].x, -3, 1e-12);
    EXPECT_NEAR(polyline.vertices[1].y, 2, 1e-12);
    // The mirror line is the x axis, so y turns from 2 to -2. Its own z of 9 must play no part: a
    // reflection through that height would give 14 and not 4.
    polyline.mirror(mmPoint(0, 0, 9), mmPoint(1, 0, 9), ViewContext{});
    EXPECT_NEAR(polyline.vertices[1].y, -2, 1e-12);
    EXPECT_EQ(polyline.vertices[1].z, 4);
}

// An insert also carries a z factor for its content. Equal factors of 3 go into scaleZ and take
// the insertion point from 4 to 12, while 3 by 2 leaves both scaleZ and z as they were.
TEST(TransformKeepsZ, InsertTakesAUniformScaleInZ)
{
    mmBlockRef uniform;
    uniform.addPoint(mmPoint(0, 0, 4));
    uniform.scale(mmPoint(0, 0, 0), 3, 3, ViewContext{});
    EXPECT_EQ(uniform.scaleZ, 3);
    EXPECT_EQ(uniform.vertices[0].z, 12);

    mmBlockRef stretched;
    stretched.addPoint(mmPoint(0, 0, 4));
    stretched.scale(mmPoint(0, 0, 0), 3, 2, ViewContext{});
    EXPECT_EQ(stretched.scaleZ, 1);
    EXPECT_EQ(stretched.vertices[0].z, 4);
}

// An image is drawn, saved and placed again from its georeference: its
// plane follows the edits there too, not only its outline.
TEST(TransformKeepsZ, AnImagePlacedAgainFromItsGeoreferenceKeepsItsPlane)
{
    ViewContext view;
    for (const Operation& operation : kOperations) {
        // A fresh image for each operation keeps one edit's originZ out of the next expectation.
        GLTexture image;
        image.width = 20;
        image.height = 10;
        image.originZ = 4;
        image.setOutlineFromGeoreference();
        operation.apply(image, view);
        EXPECT_DOUBLE_EQ(image.originZ, operation.expectedZ) << operation.name;
        // This rebuilds the outline from the georeference. Had the operation changed the vertices
        // but not originZ, they would fall back to z 4 here.
        image.setOutlineFromGeoreference();
        for (int i = 0; i < image.vertices.count; ++i)
            EXPECT_DOUBLE_EQ(image.vertices[i].z, operation.expectedZ) << operation.name << ": vertex " << i;
        EXPECT_DOUBLE_EQ(image.grips[2].z, operation.expectedZ) << operation.name << ": the corner grip";
    }
}
