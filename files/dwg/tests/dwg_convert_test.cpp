/*
 * Checks how single decoded DWG entities become drawing entities. A test fills a decoded struct,
 * entity() wraps it as a model space object of a hand-built DwgDrawing, and convert() or
 * converted() passes it to importDwgEntity and hands back what was added to the drawing. The
 * decoded file and the drawing are shared by the fixture's helpers, so layers, block headers and
 * vertices have to be added before the entity that refers to them is converted. Angles go in as
 * radians and are expected in degrees. Derived fixtures add chained polyline vertices and a block
 * for INSERTs to bind to.
 */
#include "dwg/dwg_convert.h"

#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "color_palette.h"
#include "dimension.h"
#include "drawing_data.h"
#include "dwg_test_support.h"
#include "glyph_table.h"
#include "hatch.h"
#include "line.h"
#include "mtext.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "spline.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;
// With this extrusion the entity's own x axis is the drawing's -x while y stays, so a point (x, y,
// z) lands at (-x, y, -z).
const DwgPoint3 kDown{0.0, 0.0, -1.0};

// A point at exactly (x, y) in the plane.
#define EXPECT_AT_Z(point, X, Y, Z)                                                                                   \
    do {                                                                                                              \
        const mmPoint& p_ = (point);                                                                                  \
        EXPECT_EQ(p_.x, static_cast<double>(X));                                                                      \
        EXPECT_EQ(p_.y, static_cast<double>(Y));                                                                      \
        EXPECT_EQ(p_.z, static_cast<double>(Z));                                                                      \
    } while (0)
// Compares exactly, without a tolerance. Mirroring may turn 0 into -0.0, which still compares
// equal to 0. Being a macro, it reports a failure at the line of the test that uses it.
#define EXPECT_AT(point, X, Y) EXPECT_AT_Z(point, X, Y, 0)

// A decoded file built by hand, and a drawing with layers "0" (white),
// "WALLS" (red, current) and "Hidden" (switched off).
class DwgConvert : public ::testing::Test {
protected:
    DwgDrawing dwg;
    DrawingData drawing;
    DwgHandle nextHandle = 0x40;
    int32_t wallsId = 0;
    DwgHandle wallsEntry = 0; // the file spells it "walls"
    DwgHandle hiddenEntry = 0;

    void SetUp() override
    {
        // An R2000 polyline finds its vertices through first, last and next links; the test of the
        // R2004 list changes the version itself.
        dwg.version = DwgVersion::R2000;
        drawing.reset();
        Layer walls = Layer::makeDefault(drawing.nextLayerId++, L"WALLS");
        walls.colorIndex = 1;
        walls.color = static_cast<int>(colorIndexToRgb(1));
        walls.lineWidth = 3;
        wallsId = walls.id;
        drawing.layers[walls.id] = walls;
        // Made after WALLS and so given the highest layer id, which the layer test relies on when
        // it looks this layer up from the end of the map.
        Layer hidden = Layer::makeDefault(drawing.nextLayerId++, L"Hidden");
        hidden.shown = false;
        drawing.layers[hidden.id] = hidden;
        // Entities whose layer cannot be matched are expected on this one.
        drawing.currentLayer = wallsId;
        wallsEntry = addLayerEntry(L"walls");
        hiddenEntry = addLayerEntry(L"Hidden");
    }

    // A handle of 0 means the next free one; the vertex tests pass their own where the numbers
    // matter.
    DwgHandle add(int type, DwgObjectKind kind, DwgObjectData data, DwgHandle handle = 0)
    {
        return addDwgObject(dwg, handle ? handle : nextHandle++, type, kind, std::move(data));
    }

    DwgHandle addLayerEntry(const std::wstring& name)
    {
        DwgLayer layer;
        layer.entry.name = name;
        return add(DwgTypeLayer, DwgObjectKind::Object, layer);
    }

    // By default on WALLS and coloured by layer (256). The reference points into dwg.objects, so
    // the tests finish with it before they add another object.
    DwgObject& entity(int type, DwgObjectData data, DwgHandle layer = 0, int16_t color = 256)
    {
        const DwgHandle handle = add(type, DwgObjectKind::Entity, std::move(data));
        DwgObject& object = dwg.objects[dwg.indexByHandle[handle]];
        object.entity.entityMode = 2;
        object.entity.layer = layer ? layer : wallsEntry;
        object.entity.colorIndex = color;
        return object;
    }

    // A new context for each call, so the offset and block names set in one do not reach the next.
    // A test that needs to set block names or to convert into a block keeps a context of its own.
    DwgConvertContext context()
    {
        DwgConvertContext c(dwg, drawing);
        c.glyphs = &glyphTable();
        return c;
    }

    // Converts the object into model space; the entity made, or null.
    mmObject* convert(const DwgObject& object, double offsetX = 0.0, double offsetY = 0.0)
    {
        DwgConvertContext c = context();
        c.offsetX = offsetX;
        c.offsetY = offsetY;
        // The count is taken first so that a success can be shown to add exactly one entity, which
        // is then the last one. The null block passed below means model space.
        const std::size_t before = drawing.model.entities.size();
        if (!importDwgEntity(object, c, nullptr))
            return nullptr;
        EXPECT_EQ(drawing.model.entities.size(), before + 1);
        return drawing.model.entities.back().get();
    }

    // For objects that must convert, and to a T; those that should be dropped go through
    // convert(), which can return null. The reference is to the entity the drawing holds.
    template <class T> T& converted(const DwgObject& object, double offsetX = 0.0, double offsetY = 0.0)
    {
        mmObject* made = convert(object, offsetX, offsetY);
        EXPECT_NE(made, nullptr);
        T* typed = dynamic_cast<T*>(made);
        EXPECT_NE(typed, nullptr);
        return *typed;
    }
};

DwgLine lineFrom(double x0, double y0, double x1, double y1)
{
    DwgLine line;
    // Both ends get the height 7, so a test can see whether z survives the conversion.
    line.start = {x0, y0, 7.0};
    line.end = {x1, y1, 7.0};
    return line;
}

TEST_F(DwgConvert, SupportedTypesAreExactlyTheConvertedOnes)
{
    // The whole range from 0 to 599 is compared with this list, so a type that is added to or
    // taken from the converter must be changed here too.
    const int supported[] = {1,  7,  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                             26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 44, 77, 78};
    for (int type = 0; type < 600; ++type) {
        const bool expected = std::find(std::begin(supported), std::end(supported), type) != std::end(supported);
        EXPECT_EQ(isSupportedDwgEntity(type), expected) << type;
    }
    EXPECT_TRUE(isSupportedDwgEntity(DwgTypeImage));
    // Unsupported entities and non-graphical objects add nothing.
    DwgObject& solid = entity(31, std::monostate{});
    EXPECT_EQ(convert(solid), nullptr);
    // The first object is the layer entry "walls" that SetUp added, which is not an entity.
    DwgObject layerObject = dwg.objects.front();
    EXPECT_EQ(convert(layerObject), nullptr);
    EXPECT_TRUE(drawing.model.entities.empty());
}

// The file's layer entries are tied to the drawing's layers by name: "walls" finds WALLS. Each row
// gives the layer and colour number of a line and what the line should then carry.
TEST_F(DwgConvert, CommonAttributesComeFromTheLayerMatchedIgnoringCase)
{
    const DwgHandle nowhere = addLayerEntry(L"Nowhere");
    const DwgHandle unnamed = addLayerEntry(L"");
    struct Case {
        const char* name;
        DwgHandle layer;
        int16_t color;
        int32_t layerId;
        int colorSetting;
        int rgb;
        bool shown;
    };
    const int red = static_cast<int>(colorIndexToRgb(1));
    // A colour number is kept as the setting and also resolved to RGB: 256 takes the layer's red,
    // 0 stays 0, and 1 to 255 come from the palette. The row with -3 shows a number outside that
    // range being treated as 256.
    const Case cases[] = {
        {"by layer", wallsEntry, 256, wallsId, 256, red, true},
        {"by block", wallsEntry, 0, wallsId, 0, 0, true},
        {"palette 7", wallsEntry, 7, wallsId, 7, static_cast<int>(colorIndexToRgb(7)), true},
        {"palette 5", wallsEntry, 5, wallsId, 5, static_cast<int>(colorIndexToRgb(5)), true},
        {"outside the palette goes by layer", wallsEntry, -3, wallsId, 256, red, true},
        {"unknown layer: the current one", nowhere, 256, wallsId, 256, red, true},
        {"unnamed layer: the current one", unnamed, 256, wallsId, 256, red, true},
        {"layer switched off", hiddenEntry, 3, drawing.layers.rbegin()->first, 3,
         static_cast<int>(colorIndexToRgb(3)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the conversion: the entity must take this id and move the counter on by one.
        const int32_t id = drawing.model.nextId;
        const mmObject* made = convert(entity(DwgTypeLine, lineFrom(0, 0, 1, 1), c.layer, c.color));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->id, id);
        EXPECT_EQ(drawing.model.nextId, id + 1);
        EXPECT_EQ(made->layerId, c.layerId);
        EXPECT_EQ(made->colorSetting, c.colorSetting);
        EXPECT_EQ(made->color, c.rgb);
        // An entity on a layer that is switched off is still built, but hidden.
        EXPECT_EQ(made->shown, c.shown);
        // The lines give no weight of their own, so the setting is -1 and the weight in use is the
        // layer's width, 3 on WALLS.
        EXPECT_EQ(made->lineWeightSetting, -1);
        EXPECT_EQ(made->lineWeight, drawing.layers.at(c.layerId).lineWidth);
        EXPECT_EQ(made->lineTypeSetting, LineTypeByLayer);
        EXPECT_EQ(made->lineType, LineTypeContinuous);
        EXPECT_FALSE(made->selected);
    }
}

TEST_F(DwgConvert, BasicEntitiesTakeTheirPoints)
{
    const auto& line = converted<mmLine>(entity(DwgTypeLine, lineFrom(1, 2, 3, 4)));
    ASSERT_EQ(line.vertices.count, 2);
    // The height is kept, as a DXF file's is.
    EXPECT_AT_Z(line.vertices[0], 1, 2, 7);
    EXPECT_AT_Z(line.vertices[1], 3, 4, 7);

    DwgPointEntity point;
    point.point = {5, 6, 9};
    const mmObject* made = convert(entity(DwgTypePoint, point));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->typeCode, EntityTypePoint);
    // A point keeps its height, as a DXF file's does.
    EXPECT_EQ(made->vertices[0].x, 5.0);
    EXPECT_EQ(made->vertices[0].y, 6.0);
    EXPECT_EQ(made->vertices[0].z, 9.0);

    DwgCircle circle;
    circle.centre = {5, 2, 4};
    circle.radius = 1.5;
    const auto& upright = converted<mmCircle>(entity(DwgTypeCircle, circle));
    EXPECT_AT_Z(upright.vertices[0], 5, 2, 4);
    EXPECT_EQ(upright.radius, 1.5);

    DwgArc arc;
    arc.centre = {5, 2, 3};
    arc.radius = 2;
    // pi / 6 and pi / 2 must come out as 30 and 90 degrees. The tolerance covers the rounding in
    // that conversion, while the points are compared exactly.
    arc.startAngle = pi / 6;
    arc.endAngle = pi / 2;
    const auto& made2 = converted<mmArc>(entity(DwgTypeArc, arc));
    EXPECT_AT_Z(made2.vertices[0], 5, 2, 3);
    EXPECT_NEAR(made2.startAngle, 30.0, 1e-12);
    EXPECT_NEAR(made2.endAngle, 90.0, 1e-12);
}

// Seen from above, an entity whose extrusion points down lies mirrored in x:
// circles, arcs and polyline bulges all turn alike.
TEST_F(DwgConvert, DownwardExtrusionMirrorsCirclesArcsAndBulgesAlike)
{
    // Its height is along the extrusion: below the XY plane.
    DwgCircle circle;
    circle.centre = {5, 2, 4};
    circle.radius = 1;
    DwgObject& circleObject = entity(DwgTypeCircle, circle);
    circleObject.entity.extrusion = kDown;
    // (5, 2, 4) becomes (-5, 2, -4): x and z change sign, y does not.
    EXPECT_AT_Z(converted<mmCircle>(circleObject).vertices[0], -5, 2, -4);

    // An arc from 30 to 120 degrees and the polyline bulge that draws the
    // same arc, both in the entity's own coordinates.
    const double a0 = pi / 6;
    const double a1 = 2 * pi / 3;
    const double r = 2;
    DwgArc arc;
    arc.centre = {5, 2, 3};
    arc.radius = r;
    arc.startAngle = a0;
    arc.endAngle = a1;
    DwgObject& arcObject = entity(DwgTypeArc, arc);
    arcObject.entity.extrusion = kDown;
    const auto& mirroredArc = converted<mmArc>(arcObject);
    EXPECT_AT_Z(mirroredArc.vertices[0], -5, 2, -3);
    // Mirroring in x turns an angle a into 180 - a and reverses the sense of turning, so the ends
    // change places: the start is 180 - 120 = 60 and the end 180 - 30 = 150.
    EXPECT_NEAR(mirroredArc.startAngle, 60.0, 1e-12);
    EXPECT_NEAR(mirroredArc.endAngle, 150.0, 1e-12);

    DwgLwPolyline polyline;
    // The two ends of the same arc, computed from its centre (5, 2) and radius 2.
    polyline.points = {{5 + r * std::cos(a0), 2 + r * std::sin(a0)}, {5 + r * std::cos(a1), 2 + r * std::sin(a1)}};
    // A bulge is the tangent of a quarter of the swept angle: 90 degrees gives tan(22.5) = 0.414.
    // The last vertex of an open polyline starts no arc, hence the 0.
    polyline.bulges = {std::tan((a1 - a0) / 4), 0.0};
    DwgObject& polylineObject = entity(DwgTypeLwPolyline, polyline);
    polylineObject.entity.extrusion = kDown;
    const auto& mirroredPolyline = converted<mmPolyline>(polylineObject);
    ASSERT_EQ(mirroredPolyline.vertices.count, 2);
    ASSERT_EQ(mirroredPolyline.bulges.size(), 2u);
    // The vertices keep their order while the plane is mirrored, so an arc that turned
    // anticlockwise now turns clockwise and its bulge changes sign.
    EXPECT_EQ(mirroredPolyline.bulges[0], -polyline.bulges[0]);
    EXPECT_EQ(mirroredPolyline.bulges[1], 0.0);

    // The bulge arc's middle lies on the mirrored arc, between its angles.
    const mmPoint p = mirroredPolyline.vertices[0];
    const mmPoint q = mirroredPolyline.vertices[1];
    EXPECT_EQ(p.x, -polyline.points[0].x);
    const double chord = std::hypot(q.x - p.x, q.y - p.y);
    // The height of the arc over its chord, with the sign of the bulge. Here the chord is 2.828
    // and the bulge -0.414, giving -0.586.
    const double sagitta = mirroredPolyline.bulges[0] * chord / 2;
    // Steps from the middle of the chord at right angles to it, to the right of p to q for a
    // positive bulge and to the left for a negative one. With the wrong sign the point would miss
    // the circle.
    const double mx = (p.x + q.x) / 2 + sagitta * (q.y - p.y) / chord;
    const double my = (p.y + q.y) / 2 - sagitta * (q.x - p.x) / chord;
    const double cx = mirroredArc.vertices[0].x;
    const double cy = mirroredArc.vertices[0].y;
    EXPECT_NEAR(std::hypot(mx - cx, my - cy), r, 1e-9);
    const double middle = std::atan2(my - cy, mx - cx) * 180 / pi;
    // Halfway between 60 and 150 is 105 degrees. The radius check alone would pass for any point
    // of the circle; this one shows that the bulge draws the same part of it.
    EXPECT_NEAR(middle, (mirroredArc.startAngle + mirroredArc.endAngle) / 2, 1e-9);
}

TEST_F(DwgConvert, PolylinesCloseByTheirOwnClosedFlag)
{
    struct Case {
        int type;
        int16_t flags;
        bool closed;
    };
    // The closed flag depends on the kind: 512 in a light-weight polyline, 1 in an old 2D one.
    // Each kind is also given the other's value, which must not close it.
    const Case cases[] = {
        {DwgTypeLwPolyline, 512, true},
        {DwgTypeLwPolyline, 1, false}, // in a light-weight polyline: an extrusion is stored
        {DwgTypeLwPolyline, 0, false},
        {DwgTypePolyline2d, 1, true},
        {DwgTypePolyline2d, 512, false},
        {DwgTypePolyline2d, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " flags " + std::to_string(c.flags));
        DwgObject* object = nullptr;
        if (c.type == DwgTypeLwPolyline) {
            DwgLwPolyline polyline;
            polyline.flags = c.flags;
            polyline.points = {{0, 0}, {1, 0}, {1, 1}};
            object = &entity(c.type, polyline);
        } else {
            // No vertices are linked here; the polyline is still built and its flag can be read.
            DwgPolyline2D polyline;
            polyline.flags = c.flags;
            object = &entity(c.type, polyline);
        }
        EXPECT_EQ(converted<mmPolyline>(*object).closed, c.closed);
    }
}

// Adds VERTEX objects and the links between them, from which an old-style 2D polyline collects its
// points.
class DwgPolyline2DVertices : public DwgConvert {
protected:
    DwgHandle vertex(double x, double y, DwgHandle handle = 0)
    {
        DwgVertex2D v;
        v.point = {x, y, 0};
        // Every vertex bulges by 0.5, so a change of sign under a mirroring extrusion shows at
        // each of them.
        v.bulge = 0.5;
        const DwgHandle h = add(DwgTypeVertex2d, DwgObjectKind::Entity, v, handle);
        // The vertex was just added and is therefore the last object. Clearing noLinks makes its
        // nextEntity count.
        dwg.objects.back().entity.noLinks = false;
        return h;
    }
    void link(DwgHandle from, DwgHandle to)
    {
        dwg.objects[dwg.indexByHandle[from]].entity.nextEntity = to;
    }
};

// The vertices follow their own links, not the order of the file's objects.
TEST_F(DwgPolyline2DVertices, AreWalkedByTheirLinks)
{
    const DwgHandle first = vertex(0, 0);
    const DwgHandle stray = vertex(50, 50); // another polyline's vertex
    const DwgHandle second = vertex(1, 0);
    const DwgHandle third = vertex(1, 1);
    link(first, second);
    link(second, third);
    // The stray vertex leads into the chain, but nothing in the chain leads to it, so it must not
    // be collected even though it lies between the others in the file.
    link(stray, third);
    DwgPolyline2D polyline;
    polyline.firstVertex = first;
    polyline.lastVertex = third;
    polyline.seqEnd = add(DwgTypeSeqend, DwgObjectKind::Entity, DwgSeqEnd{});
    DwgObject& object = entity(DwgTypePolyline2d, polyline);
    object.entity.extrusion = kDown;
    const auto& made = converted<mmPolyline>(object);
    ASSERT_EQ(made.vertices.count, 3);
    EXPECT_AT(made.vertices[0], 0, 0);
    EXPECT_AT(made.vertices[1], -1, 0);
    EXPECT_AT(made.vertices[2], -1, 1);
    // The arcs bend the other way under the mirroring extrusion.
    EXPECT_EQ(made.bulges, (std::vector<double>{-0.5, -0.5, -0.5}));
}

TEST_F(DwgPolyline2DVertices, WithoutLinksTheNextHandleFollows)
{
    const DwgHandle first = vertex(0, 0, 0x100);
    vertex(9, 9, 0x200); // next in the file, not in the chain
    vertex(1, 0, 0x101);
    const DwgHandle last = vertex(1, 1, 0x102);
    // With noLinks set, the vertex after 0x100 is the one with handle 0x101, and then 0x102. The
    // last vertex needs no such mark because the walk ends there.
    for (DwgHandle h : {DwgHandle{0x100}, DwgHandle{0x101}})
        dwg.objects[dwg.indexByHandle[h]].entity.noLinks = true;
    DwgPolyline2D polyline;
    polyline.firstVertex = first;
    polyline.lastVertex = last;
    const auto& made = converted<mmPolyline>(entity(DwgTypePolyline2d, polyline));
    // Three points and not four: (9, 9) at 0x200 follows the first vertex in the file but is not
    // the next handle.
    ASSERT_EQ(made.vertices.count, 3);
    EXPECT_AT(made.vertices[2], 1, 1);
}

TEST_F(DwgPolyline2DVertices, ABrokenOrLoopingChainEnds)
{
    const DwgHandle a = vertex(0, 0);
    const DwgHandle b = vertex(1, 0);
    link(a, b);
    link(b, a); // never reaches the last vertex
    DwgPolyline2D looping;
    looping.firstVertex = a;
    looping.lastVertex = 0x999;
    const auto& made = converted<mmPolyline>(entity(DwgTypePolyline2d, looping));
    // The last vertex 0x999 does not exist, so only a limit can stop the circle of a and b. The
    // number of objects is enough for any real chain; here it is 5: two layers, two vertices and
    // the polyline.
    EXPECT_LE(made.vertices.count, static_cast<int>(dwg.objects.size()));

    const DwgHandle c = vertex(2, 0);
    link(c, 0x777); // leads nowhere
    DwgPolyline2D broken;
    broken.firstVertex = c;
    broken.lastVertex = 0x999;
    // The vertex reached before the chain breaks is kept, so the polyline is built with one point.
    EXPECT_EQ(converted<mmPolyline>(entity(DwgTypePolyline2d, broken)).vertices.count, 1);
}

TEST_F(DwgPolyline2DVertices, R2004ListsThemInOrder)
{
    dwg.version = DwgVersion::R2004;
    const DwgHandle a = vertex(0, 0);
    const DwgHandle b = vertex(1, 0);
    DwgPolyline2D polyline;
    // From R2004 on the polyline lists its vertices itself, and no links are set here. The list
    // puts b before a, against the order of the handles, and holds one handle without an object,
    // which is to be skipped without losing the rest.
    polyline.ownedVertices = {b, 0x777, a};
    const auto& made = converted<mmPolyline>(entity(DwgTypePolyline2d, polyline));
    ASSERT_EQ(made.vertices.count, 2);
    EXPECT_AT(made.vertices[0], 1, 0);
    EXPECT_AT(made.vertices[1], 0, 0);
}

TEST_F(DwgConvert, TextTakesPositionHeightAndRotation)
{
    DwgText text;
    text.insertion = {10, 20};
    // Set away from the insertion point to show that a text with default justification is placed
    // by the insertion, (10, 20), and not by this.
    text.alignment = {30, 40};
    text.height = 2.5;
    text.rotation = pi / 2;
    text.value = L"Door \u00B0";
    const auto& made = converted<mmText>(entity(DwgTypeText, text));
    EXPECT_EQ(made.text, L"Door \u00B0");
    EXPECT_EQ(made.vertices[0].x, 10.0);
    EXPECT_EQ(made.vertices[0].y, 20.0);
    EXPECT_EQ(made.height, 2.5);
    EXPECT_NEAR(made.rotation, 90.0, 1e-12);
}

TEST_F(DwgConvert, MTextLosesItsFormattingCodes)
{
    // Codes for font and height go, along with their values and the grouping braces, but the
    // paragraph break \P stays in the text. A semicolon right after \P is dropped with the codes,
    // and \U+00B0 becomes the character it names.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\\fArial|b0|i0|c0|p34;Line1\\PLine2", L"Line1\\PLine2"},
        {L"\\U+00B0", L"\u00B0"},
        {L"{\\H2.5x;abc}", L"abc"},
        {L"One\\P;Two", L"One\\PTwo"},
        {L"plain", L"plain"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(std::string(in, in + std::wcslen(in)).c_str());
        DwgMText text;
        text.insertion = {1, 2, 0};
        text.textHeight = 3;
        // The direction of the text's x axis gives the rotation: (0, 1, 0) points straight up, so
        // 90 degrees.
        text.xAxisDirection = {0, 1, 0};
        text.attachment = 5;
        text.text = in;
        const auto& made = converted<mmMText>(entity(DwgTypeMText, text));
        EXPECT_EQ(made.text, out);
        EXPECT_NEAR(made.rotation, 90.0, 1e-12);
        EXPECT_EQ(made.attachment, 5);
        EXPECT_EQ(made.height, 3.0);
    }
}

TEST_F(DwgConvert, DimensionsOfTheThreeKindsAreBuilt)
{
    DwgDimStyle styleEntry;
    // Tied to the drawing's style by name, so what the entity takes over are the drawing's
    // settings.
    styleEntry.entry.name = L"standard";
    const DwgHandle styleHandle = add(DwgTypeDimStyle, DwgObjectKind::Object, styleEntry);
    const int32_t standardId = drawing.dimStyles.begin()->first;
    // A value set here for the test, so that finding it in the dimension shows that the style was
    // really applied.
    drawing.dimStyles[standardId].arrowSize = 4.0;

    struct Case {
        int type;
        uint8_t ordinateFlags;
        int16_t kind;
        int16_t ordinateType;
    };
    // The last two rows differ in the ordinate flag alone, which is passed on as the ordinate
    // type.
    const Case cases[] = {
        {DwgTypeDimensionLinear, 0, DimensionLinear, 0},
        {DwgTypeDimensionAligned, 0, DimensionAligned, 0},
        {DwgTypeDimensionOrdinate, 1, DimensionOrdinate, 1},
        {DwgTypeDimensionOrdinate, 0, DimensionOrdinate, 0},
    };
    std::vector<std::wstring> blockNames;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DwgDimension dimension;
        dimension.point13 = {0, 0, 0};
        dimension.point14 = {10, 0, 0};
        dimension.point10 = {10, 5, 0};
        dimension.textMidpoint = {5, 5};
        dimension.ordinateFlags = c.ordinateFlags;
        dimension.dimStyle = styleHandle;
        const auto& made = converted<mmDimension>(entity(c.type, dimension));
        EXPECT_EQ(made.kind, c.kind);
        EXPECT_EQ(made.ordinateType, c.ordinateType);
        EXPECT_EQ(made.styleId, standardId);
        EXPECT_EQ(made.arrowSize, 4.0);
        // Points 13, 14 and 10 of the file become P0, P1 and P4.
        EXPECT_AT(made.P0, 0, 0);
        EXPECT_AT(made.P1, 10, 0);
        EXPECT_AT(made.P4, 10, 5);
        blockNames.push_back(made.blockName);
    }
    // Each gets a dimension block name of its own.
    EXPECT_EQ(blockNames.front(), L"*D1");
    std::sort(blockNames.begin(), blockNames.end());
    // unique() drops only equal neighbours, which is why the names are sorted first. It returns
    // the end when no name occurs twice.
    EXPECT_EQ(std::unique(blockNames.begin(), blockNames.end()), blockNames.end());

}

// Angular, radius and diameter dimensions take their points as the DXF
// groups of the same numbers.
TEST_F(DwgConvert, AngularRadiusAndDiameterDimensionsAreBuilt)
{
    struct Case {
        int type;
        int16_t kind;
    };
    const Case cases[] = {
        {DwgTypeDimensionAngular3Pt, DimensionAngular3Point},
        {DwgTypeDimensionAngular2Line, DimensionAngular},
        {DwgTypeDimensionRadius, DimensionRadius},
        {DwgTypeDimensionDiameter, DimensionDiameter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        DwgDimension dimension;
        // Every point is different, so a mix-up would show: 13 goes to P0, 14 to P1, 15 to P2 and
        // 16 to P3, alike for all four kinds.
        dimension.point10 = {0, 0, 0};
        dimension.point13 = {10, 0, 0};
        dimension.point14 = {20, 0, 0};
        dimension.point15 = {0, 10, 0};
        dimension.point16 = {7, 7};
        dimension.textMidpoint = {5, 5};
        const auto& made = converted<mmDimension>(entity(c.type, dimension));
        EXPECT_EQ(made.kind, c.kind);
        EXPECT_AT(made.P0, 10, 0);
        EXPECT_AT(made.P1, 20, 0);
        EXPECT_AT(made.P2, 0, 10);
        EXPECT_AT(made.P3, 7, 7);
    }
}

// Fit-point splines are interpolated in model space whatever the view's
// offset; control points lose the offset in double precision.
TEST_F(DwgConvert, SplinesThroughFitPointsAreInterpolatedAtAnyOffset)
{
    for (const double offset : {0.0, 99999.0, 100000.0, 2.5e6}) {
        SCOPED_TRACE(offset);
        DwgSpline spline;
        // Scenario 2 is a spline given by fit points, for which the converter has to work out
        // control points and knots itself; scenario 1 brings both along.
        spline.scenario = 2;
        spline.degree = 3;
        spline.fitPoints = {{offset, 0, 0}, {offset + 10, 5, 0}, {offset + 20, 0, 0}, {offset + 30, 5, 0}};
        auto& made = converted<mmSpline>(entity(DwgTypeSpline, spline), offset, 0.0);
        ASSERT_FALSE(made.controlPoints.empty());
        ASSERT_FALSE(made.knots.empty());
        EXPECT_EQ(made.offsetX, offset);
        const mmPoint start = made.pointAt(0.0f);
        // The curve is evaluated relative to the offset, so its start is near 0 even at 2.5
        // million, and adding the offset gives the first fit point back.
        EXPECT_NEAR(start.x + offset, offset, 1e-3);
        EXPECT_NEAR(start.y, 0.0, 1e-3);
    }
}

TEST_F(DwgConvert, SplineControlPointsLoseTheOffsetInDoublePrecision)
{
    const double offset = 1e6;
    DwgSpline spline;
    spline.scenario = 1;
    spline.degree = 1;
    spline.controlPoints = {{offset + 0.3, 2.7, 0}, {offset + 1.3, 3.7, 0}};
    spline.knots = {0, 0, 4, 4};
    const auto& made = converted<mmSpline>(entity(DwgTypeSpline, spline), offset, 2.0);
    // Control points lie in one flat list of x, y and z: two points make six numbers.
    ASSERT_EQ(made.controlPoints.size(), 6u);
    // Compared exactly with the same subtraction in double. Plain 0.3 would not do, because offset
    // + 0.3 has already been rounded.
    EXPECT_EQ(made.controlPoints[0], (offset + 0.3) - offset);
    EXPECT_EQ(made.controlPoints[1], 2.7 - 2.0);
    // Knots run over [0, 1] and give the file's back; the vertices are the
    // control points, in drawing coordinates.
    EXPECT_EQ(made.knots, (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(made.fileKnots(), spline.knots);
    EXPECT_FALSE(made.hasFitPoints);
    ASSERT_EQ(made.vertices.count, 2);
    EXPECT_NEAR(made.vertices[0].x, offset + 0.3, 1e-3);
    EXPECT_NEAR(made.vertices[1].y, 3.7, 1e-3);
}

TEST_F(DwgConvert, SplinesOfImpossibleDegreeAreDropped)
{
    for (const int degree : {0, -1, 40}) {
        DwgSpline spline;
        spline.degree = degree;
        spline.controlPoints = {{0, 0, 0}, {1, 1, 0}};
        // Points and knots fit together for degree 1 (2 points + 1 + 1 = 4 knots), so the data
        // would make a spline if the degree were possible.
        spline.knots = {0, 0, 1, 1};
        EXPECT_EQ(convert(entity(DwgTypeSpline, spline)), nullptr) << degree;
    }
}

// A straight boundary edge, which is type 1; the ellipse in the test below is type 3.
DwgHatchEdge lineEdge(double x0, double y0, double x1, double y1)
{
    DwgHatchEdge edge;
    edge.type = 1;
    edge.start = {x0, y0};
    edge.end = {x1, y1};
    return edge;
}

TEST_F(DwgConvert, HatchesTakeTwoIdsAndLoseEllipticEdges)
{
    DwgHatch hatch;
    hatch.patternName = L"ANSI31";
    hatch.patternAngle = pi / 4;
    hatch.patternScaleOrSpacing = 2;
    // Neither this style nor the pattern type below is kept: the hatch is expected to fall back to
    // style 0 and a predefined pattern.
    hatch.style = 7;
    hatch.patternType = 9;
    DwgHatchPatternLine line;
    line.angle = pi / 4;
    line.offset = {-1, 1};
    line.dashes = {1.0, -0.5};
    hatch.patternLines = {line};

    DwgHatchPath square;
    // Flag 2 marks a path given as a polyline; the second path, with flag 1, is given as single
    // edges.
    square.flags = 2;
    square.closed = true;
    square.hasBulges = false;
    // The first vertex carries a bulge of 0.7 although hasBulges is false. The path's flag
    // decides, so the side must come out straight.
    square.polyline = {{{0, 0}, 0.7}, {{4, 0}, 0}, {{4, 4}, 0}, {{0, 4}, 0}};
    DwgHatchPath edges;
    edges.flags = 1;
    DwgHatchEdge ellipse;
    ellipse.type = 3;
    ellipse.centre = {2, 2};
    ellipse.majorAxis = {1, 0};
    ellipse.axisRatio = 0.5;
    ellipse.endAngle = 2 * pi;
    // The three lines close a triangle by themselves, so the loop stays whole when the ellipse is
    // left out and 3 of the 4 edges remain.
    edges.edges = {lineEdge(1, 1, 3, 1), lineEdge(3, 1, 3, 3), lineEdge(3, 3, 1, 1), ellipse};
    hatch.paths = {square, edges};

    const int32_t id = drawing.model.nextId;
    const auto& made = converted<mmHatch>(entity(DwgTypeHatch, hatch));
    EXPECT_EQ(made.id, id);
    // A hatch moves the id counter on by two and keeps the first of the two ids. Whatever comes
    // next must not reuse the second.
    EXPECT_EQ(drawing.model.nextId, id + 2);
    ASSERT_EQ(made.loops.size(), 2u);
    ASSERT_TRUE(made.loops[0].isPolyline);
    EXPECT_TRUE(made.loops[0].polyline->closed);
    EXPECT_EQ(made.loops[0].polyline->vertices.count, 4);
    EXPECT_EQ(made.loops[0].polyline->bulgeAt(0), 0.0); // the path has no bulges
    ASSERT_FALSE(made.loops[1].isPolyline);
    EXPECT_EQ(made.loops[1].edges->size(), 3u);
    EXPECT_EQ(made.style, 0);
    EXPECT_EQ(made.pattern.patternType, HatchPattern::typePredefined);
    EXPECT_EQ(made.pattern.name, L"ANSI31");
    EXPECT_NEAR(made.pattern.angle, 45.0, 1e-12);
    EXPECT_EQ(made.pattern.scale, 2.0);
    ASSERT_EQ(made.pattern.lines.size(), 1u);
    EXPECT_NEAR(made.pattern.lines[0].angle, 45.0, 1e-12);
    EXPECT_EQ(made.pattern.lines[0].dashes, line.dashes);
    // Recentred on its boundary.
    EXPECT_AT(made.vertices[0], 2, 2);
}

// Adds a block "Door" with one line to the drawing and a header spelled "DOOR" to the file, so an
// INSERT has to be bound by name across the two.
class DwgConvertInsert : public DwgConvert {
protected:
    DwgHandle doorHeader = 0;

    void SetUp() override
    {
        // Has to come first: the base SetUp resets the drawing, which would discard the block.
        DwgConvert::SetUp();
        auto door = std::make_shared<mmBlock>(L"Door", drawing.nextBlockId++, 0, 0, 0);
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(1, 0, 0));
        door->addObject(line);
        addBlock(drawing.model, door);
        DwgBlockHeader header;
        header.entry.name = L"DOOR";
        doorHeader = add(DwgTypeBlockHeader, DwgObjectKind::Object, header);
    }

    // The handle need not belong to an object, which lets a test refer to a block that does not
    // exist.
    DwgObject& insertOf(DwgHandle header)
    {
        DwgInsert insert;
        insert.insertion = {10, 20, 5};
        insert.scale = {2, 3, 1};
        insert.rotation = pi / 2;
        insert.blockHeader = header;
        return entity(DwgTypeInsert, insert);
    }
};

TEST_F(DwgConvertInsert, BindsByNameIgnoringCaseThenScalesAndTurns)
{
    const auto& ref = converted<mmBlockRef>(insertOf(doorHeader));
    EXPECT_EQ(ref.blockName, L"Door");
    EXPECT_AT_Z(ref.vertices[0], 10, 20, 5);
    EXPECT_EQ(ref.scaleX, 2.0);
    EXPECT_EQ(ref.scaleY, 3.0);
    EXPECT_NEAR(ref.rotation, 90.0, 1e-12);
    // The reference holds the block's single line as its child.
    ASSERT_EQ(ref.children.size(), 1u);
}

TEST_F(DwgConvertInsert, UnresolvedReferencesAreDropped)
{
    DwgBlockHeader window;
    window.entry.name = L"Window";
    const DwgHandle windowHeader = add(DwgTypeBlockHeader, DwgObjectKind::Object, window);
    // Two ways to fail: a handle without any object, and a header whose block "Window" is not in
    // the drawing. Neither may leave a half-made reference behind.
    EXPECT_EQ(convert(insertOf(0x999)), nullptr);
    EXPECT_EQ(convert(insertOf(windowHeader)), nullptr);
    EXPECT_TRUE(drawing.model.entities.empty());
}

TEST_F(DwgConvertInsert, ABlockThisImportRenamedBindsByItsNewName)
{
    auto renamed = std::make_shared<mmBlock>(L"Door_1", drawing.nextBlockId++, 0, 0, 0);
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(0, 1, 0));
    renamed->addObject(line);
    addBlock(drawing.model, renamed);

    DwgConvertContext c = context();
    // Maps the header's handle to the name the block got in the drawing. It has to win over the
    // header's own "DOOR", which would find the older "Door" that is still there.
    c.blockNames[doorHeader] = L"Door_1";
    // Called directly because convert() makes its own context and would not know the new name.
    ASSERT_TRUE(importDwgEntity(insertOf(doorHeader), c, nullptr));
    EXPECT_EQ(static_cast<const mmBlockRef&>(*drawing.model.entities.back()).blockName, L"Door_1");
}

TEST_F(DwgConvert, EntitiesOfABlockGoIntoItRelativeToItsBase)
{
    // The base point is (100, 50, 0), which is subtracted from everything that goes into the
    // block.
    mmBlock block(L"B", 7, 100, 50, 0);
    DwgConvertContext c = context();
    const int32_t nextId = drawing.model.nextId;
    ASSERT_TRUE(importDwgEntity(entity(DwgTypeLine, lineFrom(100, 50, 101, 52)), c, &block));
    ASSERT_TRUE(importDwgEntity(entity(DwgTypeLine, lineFrom(100, 50, 101, 52)), c, &block));
    // Entities of a block are numbered within it, from 0, and leave model space's counter alone;
    // the second line therefore has id 1.
    EXPECT_EQ(drawing.model.nextId, nextId);
    EXPECT_TRUE(drawing.model.entities.empty());
    ASSERT_EQ(block.entities.size(), 2u);
    EXPECT_EQ(block.entities[1]->id, 1);
    // (101, 52) less the base (100, 50) is (1, 2). The height stays 7 because the base lies at z
    // 0.
    EXPECT_AT_Z(block.entities[0]->vertices[1], 1, 2, 7);
}

} // namespace
