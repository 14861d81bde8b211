/*
 * Checks what the properties palette displays for a given selection: the type text on top, the
 * sections, and the text of each row. A test builds a PaletteFixture, adds entities to its
 * drawing, sets their fields and then calls select, which fills the rows. Anything the rows depend
 * on, such as currentVertex or an image definition, therefore has to be in place before select.
 * Results are read back as whole "Section/Row=value" lists through rows(), or one row at a time
 * through shown(). The palette and grid state belongs to the fixture, so a test that needs a clean
 * start makes a new one.
 */
#include "palette_fixture.h"

#include "arc.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "mtext.h"
#include "point_entity.h"
#include "poly_mesh.h"
#include "polyline.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "spline.h"
#include "text.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Builds a flat line at z 0. The order of the two points matters: the first becomes the start and
// the second the end, which is what the Start and End rows read.
EntityHandle<mmLine> line(double x0, double y0, double x1, double y1)
{
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(x0, y0, 0));
    l->addPoint(mmPoint(x1, y1, 0));
    return l;
}

// Takes the handle by value and hands the same entity back, so that creating and filling it fit
// into one expression. The template keeps the concrete type, which lets a caller go on to set
// fields such as radius on the result.
template <class T>
EntityHandle<T> withPoints(EntityHandle<T> e, std::initializer_list<mmPoint> points)
{
    for (const mmPoint& p : points)
        e->addPoint(p);
    return e;
}

TEST(PaletteContents, NothingSelectedShowsGeneralOnly)
{
    // The line is added but not selected, and the layer Walls exists beside layer 0. The rows must
    // show neither a geometry section for the line nor the extra layer.
    PaletteFixture f;
    Layer walls = Layer::makeDefault(1, L"Walls");
    f.drawing.layers[1] = walls;
    f.add(line(0, 0, 1, 1));
    // No select call happens here to fill the rows, so the palette is refreshed by hand.
    f.palette.refreshValues();
    EXPECT_EQ(f.palette.typeText, L"No selection");
    EXPECT_EQ(f.rows(), (std::vector<std::wstring>{L"General/Color=", L"General/Layer=0",
                                                   L"General/LineType=ByLayer", L"General/LineWidth=1"}));
    EXPECT_EQ(f.palette.shownEntity, nullptr);
}

// Objects of one kind are summed up as the kind with the count in parentheses, and keep the
// sections of that kind.
TEST(PaletteContents, ThreeLinesAreOneGroup)
{
    PaletteFixture f;
    auto& a = f.add(line(1, 2, 3, 4));
    auto& b = f.add(line(0, 0, 1, 1));
    auto& c = f.add(line(5, 5, 6, 6));
    f.select({&a, &b, &c});
    EXPECT_EQ(f.palette.typeText, L"Line (3)");
    // The names are collected in grid order, so the comparison fails on a missing, an additional
    // or a misplaced section.
    std::vector<std::wstring> sections;
    for (const auto& s : f.grid.sections)
        sections.push_back(s.name);
    EXPECT_EQ(sections, (std::vector<std::wstring>{L"General", L"Geometry", L"Misc"}));
    EXPECT_EQ(f.shown(RowStartX), L"***VARIES***"); // starts at x 1, 0 and 5
}

// Each general row shows what the selected objects share, and
// ***VARIES*** only where they differ: a house outline and its hatch, an
// arrow and its text.
TEST(PaletteContents, GeneralRowsShowSharedValuesAndVaryOnlyWhereTheyDiffer)
{
    // One way for two objects to agree or differ, with the text expected in the four General rows.
    // The same texts must hold whether or not the two objects are of one kind.
    struct Case {
        const char* name;
        std::function<void(mmObject&)> first;  // both objects' colour, layer ...
        std::function<void(mmObject&)> second; // the second object's difference
        const wchar_t* color;
        const wchar_t* layer;
        const wchar_t* lineType;
        const wchar_t* lineWidth;
    };
    // The cases below keep bare pointers from V.c_str(), so this string has to stay alive and
    // unchanged until the loop has finished.
    const std::wstring V = L"***VARIES***";
    const auto alike = [](mmObject&) {};
    // Colour values hold red in the lowest byte, so 0x0000FF is pure red. The setting and the
    // colour are changed together, because an entity stores both.
    const auto red = [](mmObject& e) {
        e.colorSetting = 1;
        e.color = 0x0000FF;
    };
    // In each of the four "another" cases one row varies and the other three keep the shared text.
    // In "both red" the second function repeats what the first did, so the objects agree on a
    // colour other than ByLayer and the row must name it.
    const Case cases[] = {
        {"all alike", alike, alike, L"ByLayer", L"Walls", L"DASHED", L"2"},
        {"another layer", alike, [](mmObject& e) { e.layerId = 0; }, L"ByLayer", V.c_str(), L"DASHED", L"2"},
        {"another colour", alike, red, V.c_str(), L"Walls", L"DASHED", L"2"},
        {"another linetype", alike, [](mmObject& e) { e.lineTypeSetting = 2; }, L"ByLayer", L"Walls", V.c_str(), L"2"},
        {"another line weight", alike, [](mmObject& e) { e.lineWeight = 5; }, L"ByLayer", L"Walls", L"DASHED", V.c_str()},
        {"both red", red, red, L"Red", L"Walls", L"DASHED", L"2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first pass pairs two polylines, the second a polyline with a line. The General rows
        // must come out the same, since they do not depend on the kinds matching.
        for (bool sameKind : {true, false}) {
            PaletteFixture f;
            f.drawing.layers[1] = Layer::makeDefault(1, L"Walls");
            auto outline = withPoints(makePooledEntity<mmPolyline>(), {mmPoint(0, 0, 0), mmPoint(4, 0, 0)});
            // Held through the common handle type, because the second object is a polyline in one
            // pass and a line in the other.
            EntityPtr other;
            if (sameKind)
                other = withPoints(makePooledEntity<mmPolyline>(), {mmPoint(0, 1, 0), mmPoint(4, 1, 0)});
            else
                other = line(0, 0, 4, 4);
            mmObject& a = f.add(outline);
            mmObject& b = f.add(other);
            // Gives both objects the same starting point, which the rows show as Walls, DASHED and
            // 2. It has to run before the case functions, or it would overwrite the differences
            // they make.
            for (mmObject* e : {&a, &b}) {
                e->layerId = 1;
                e->lineTypeSetting = 3;
                e->lineWeight = 2;
            }
            // The first function goes to both objects and the second to b alone. For "another
            // layer", a stays on layer 1 while b goes back to layer 0, so the Layer row varies and
            // the other three do not.
            c.first(a);
            c.first(b);
            c.second(b);
            f.select({&a, &b});
            EXPECT_EQ(f.shown(RowColor), c.color);
            EXPECT_EQ(f.shown(RowLayer), c.layer);
            EXPECT_EQ(f.shown(RowLineType), c.lineType);
            EXPECT_EQ(f.shown(RowLineWidth), c.lineWidth);
        }
    }
}

// Two ways for the type text to vary: objects of different kinds, and objects of one kind whose
// "#APPNAME" entries hold different strings. With a line and a circle a single section is left in
// the grid, as their geometry rows are not merged.
TEST(PaletteContents, MixedKindsAndDifferentAppNamesVary)
{
    PaletteFixture f;
    auto& l = f.add(line(0, 0, 1, 1));
    auto circle = makePooledEntity<mmCircle>();
    circle->addPoint(mmPoint(0, 0, 0));
    auto& c = f.add(circle);
    f.select({&l, &c});
    EXPECT_EQ(f.palette.typeText, L"***VARIES***");
    EXPECT_EQ(f.grid.sections.size(), 1u);

    PaletteFixture g;
    auto p1 = withPoints(makePooledEntity<mmPolyline>(), {mmPoint(0, 0, 0), mmPoint(1, 0, 0)});
    auto p2 = withPoints(makePooledEntity<mmPolyline>(), {mmPoint(0, 0, 0), mmPoint(1, 0, 0)});
    // One record serves both polylines. push_back stores a copy, so p1 keeps "A" when the string
    // is changed to "B" for p2.
    ObjectExtData app;
    app.kind = ObjectExtData::String;
    app.name = L"#APPNAME";
    app.stringValue = L"A";
    p1->extData.push_back(app);
    app.stringValue = L"B";
    p2->extData.push_back(app);
    auto& q1 = g.add(p1);
    auto& q2 = g.add(p2);
    g.select({&q1, &q2});
    EXPECT_EQ(g.palette.typeText, L"***VARIES***");
}

TEST(PaletteContents, ColourEntriesFollowTheColourSetting)
{
    PaletteFixture f;
    auto& l = f.add(line(0, 0, 1, 1));
    // Setting 0 is ByBlock. The row shows that name, while its entry, the one at index 1 or 0
    // aside, is checked below for the white it carries.
    l.colorSetting = 0;
    f.select({&l});
    const PropertyGridItem* color = f.grid.FindItem(f.row(RowColor));
    EXPECT_EQ(f.shown(RowColor), L"ByBlock");
    EXPECT_EQ(color->colors[0].color, 0xFFFFFFu);

    PaletteFixture g;
    auto& m = g.add(line(0, 0, 1, 1));
    // This setting matches none of the named colours, so the row falls back to the three
    // components, lowest byte first: 0x30, 0x20, 0x10 gives 48,32,16.
    m.colorSetting = 0x102030;
    m.color = 0x102030;
    g.select({&m});
    color = g.grid.FindItem(g.row(RowColor));
    // A custom colour adds an entry and pushes "Select..." from index 6 to index 7. The size is
    // asserted, not just expected, because colors[7] is read right after.
    ASSERT_EQ(color->colors.size(), 8u);
    EXPECT_EQ(g.shown(RowColor), L"48,32,16");
    EXPECT_EQ(color->colors[7].name, L"Select...");
}

// A true colour black (the nearest index beside it, as a file gives it)
// stores the value ByBlock stores for its picture: it is shown as the
// colour it is, alone and shared by a selection.
TEST(PaletteContents, TrueColourBlackIsNotShownAsByBlock)
{
    // Runs the check for one object and for two, since the colour of a lone object and the value
    // shared by a selection must both come out as 0,0,0.
    for (bool both : {false, true}) {
        SCOPED_TRACE(both ? "two selected" : "one selected");
        PaletteFixture f;
        mmObject& a = f.add(line(0, 0, 1, 0));
        mmObject& b = f.add(line(0, 1, 1, 1));
        for (mmObject* e : {&a, &b}) {
            // The setting is what tells the two apart: ByBlock has setting 0, while this black has
            // 250 and a colour of 0. Judging by the colour alone would show the wrong name.
            e->colorSetting = 250;
            e->color = 0;
        }
        if (both)
            f.select({&a, &b});
        else
            f.select({&a});
        EXPECT_EQ(f.shown(RowColor), L"0,0,0");
    }
}

TEST(PaletteContents, VertexRowsStayWithinTheVertices)
{
    PaletteFixture f;
    auto& p = f.add(withPoints(makePooledEntity<mmPolyline>(),
                               {mmPoint(0, 0, 0), mmPoint(4, 0, 0), mmPoint(4, 3, 0), mmPoint(7, 9, 0)}));
    // currentVertex counts from 0 and may be left over from a longer outline. With four vertices,
    // 40 is brought back to the last one, (7, 9), instead of reading past the end.
    f.palette.currentVertex = 40;
    f.select({&p});
    EXPECT_EQ(f.shown(RowVertexX), L"7.0000");
    EXPECT_EQ(f.shown(RowVertexY), L"9.0000");
}

// The selection can hold an id for which no entity is found. Such an id must not count: the type
// reads "Line", not "Line (2)", and the start row still shows the line's own value.
TEST(PaletteContents, UnresolvedIdsAreSkipped)
{
    PaletteFixture f;
    auto& l = f.add(line(1, 2, 3, 4));
    // Goes straight to the selection set, as there is no entity here whose address could be given
    // to select.
    f.drawing.model.selection.add(77, false);
    f.select({&l});
    EXPECT_EQ(f.palette.typeText, L"Line");
    EXPECT_EQ(f.shown(RowStartX), L"1.0000");
}

TEST(PaletteContents, ExtensionDataRowsByKind)
{
    PaletteFixture f;
    auto l = line(0, 0, 1, 1);
    // Makes a record with the fields the kinds have in common. The caller then fills the one value
    // field that belongs to the kind.
    auto item = [](int kind, const wchar_t* name) {
        ObjectExtData d;
        d.kind = kind;
        d.name = name;
        d.flag = true;
        return d;
    };
    // Stands first in the list, so the other records start at index 1. The comparison below covers
    // the last five rows, which are those of the other records.
    l->extData.push_back(item(ObjectExtData::String, L"#APPNAME"));
    ObjectExtData i = item(ObjectExtData::Int, L"Count");
    i.intValue = 7;
    ObjectExtData big = item(ObjectExtData::Long, L"Serial");
    // Too large for 32 bits, so a value cut down to int on its way to the grid would show a
    // different number.
    big.longValue = 5000000000LL;
    ObjectExtData d = item(ObjectExtData::Double, L"Weight");
    // The row has two decimals. The nearest double to 1.255 lies slightly below it, which is why
    // the text is 1.25 and not 1.26.
    d.doubleValue = 1.255;
    ObjectExtData s = item(ObjectExtData::String, L"Owner");
    s.stringValue = L"me";
    ObjectExtData list = item(ObjectExtData::StringList, L"Grade");
    // The option "b" occurs twice on purpose, at index 1 and index 2, to pin down which one the
    // row picks for the value "b".
    list.stringList = {L"a", L"b", L"b"};
    list.stringValue = L"b";
    for (const auto& x : {i, big, d, s, list})
        l->extData.push_back(x);
    auto& e = f.add(l);
    f.select({&e});
    const std::vector<std::wstring> rows = f.rows();
    // Takes the rows from the end, so the test does not depend on how many General, Geometry and
    // Misc rows come before them.
    const std::vector<std::wstring> tail(rows.end() - 5, rows.end());
    EXPECT_EQ(tail, (std::vector<std::wstring>{L"Extension Data/Count=7", L"Extension Data/Serial=5000000000",
                                               L"Extension Data/Weight=1.25", L"Extension Data/Owner=me",
                                               L"Extension Data/Grade=b"}));
    // Index 5 is Grade: the "#APPNAME" record takes index 0 and four other records follow it. The
    // item id is read after select, once the row exists.
    EXPECT_EQ(f.grid.FindItem(e.extData[5].itemId)->intValue, 2); // the last equal option
}

// One entity of each kind: every row and its value.
TEST(PaletteContents, EveryKindShowsItsRowsAndValues)
{
    // An entity with the type text and rows it should give. The maker receives the fixture because
    // some kinds need more than the entity: the raster image registers a definition in the
    // drawing, and the dimension takes a style from it.
    struct Case {
        const char* name;
        std::function<EntityPtr(PaletteFixture&)> make;
        std::wstring type;
        std::vector<std::wstring> rows; // after the four General rows
    };
    // Expected rows are written out in full and in order, labels included, so a change to a label,
    // a section, the order or the number of decimals shows up here.
    const std::vector<Case> cases = {
        {"point",
         [](PaletteFixture&) { return withPoints(makePooledEntity<mmPointObj>(), {mmPoint(1, 2, 3)}); },
         L"Point",
         {L"Geometry/Vertex X=1.0000", L"Geometry/Vertex Y=2.0000", L"Geometry/Vertex Z=3.0000",
          L"Misc/Description="}},
        {"circle",
         [](PaletteFixture&) {
             auto c = withPoints(makePooledEntity<mmCircle>(), {mmPoint(1, 2, 0)});
             c->radius = 5;
             return c;
         },
         L"Circle",
         {L"Geometry/Center X=1.0000", L"Geometry/Center Y=2.0000", L"Geometry/Radius=5.0000",
          L"Misc/Description="}},
        {"arc",
         [](PaletteFixture&) {
             auto a = withPoints(makePooledEntity<mmArc>(), {mmPoint(1, 2, 0)});
             a->radius = 3;
             a->startAngle = 10;
             a->endAngle = 95.5;
             return a;
         },
         L"Arc",
         {L"Geometry/Center X=1.0000", L"Geometry/Center Y=2.0000", L"Geometry/Radius=3.0000",
          L"Geometry/Start angle=10.0000", L"Geometry/End angle=95.5000", L"Misc/Description="}},
        {"ellipse",
         [](PaletteFixture&) {
             auto e = withPoints(makePooledEntity<mmEllipse>(), {mmPoint(1, 2, 0)});
             e->majorRadius = 4;
             e->minorRadius = 2;
             e->startAngle = 0;
             e->endAngle = 360;
             return e;
         },
         L"Ellipse",
         {L"Geometry/Center X=1.0000", L"Geometry/Center Y=2.0000", L"Geometry/Radius Major=4.0000",
          L"Geometry/Radius Minor=2.0000", L"Geometry/Start angle=0.0000", L"Geometry/End angle=360.0000",
          L"Misc/Description="}},
        {"line", [](PaletteFixture&) { return withPoints(makePooledEntity<mmLine>(), {mmPoint(0, 0, 0), mmPoint(3, 4, 12)}); },
         L"Line",
         {L"Geometry/Start X=0.0000", L"Geometry/Start Y=0.0000", L"Geometry/Start Z=0.0000",
          L"Geometry/End X=3.0000", L"Geometry/End Y=4.0000", L"Geometry/End Z=12.0000",
          L"Geometry/Length=13.0000", L"Misc/Description="}},
        {"closed polyline",
         [](PaletteFixture&) {
             auto p = withPoints(makePooledEntity<mmPolyline>(),
                                 {mmPoint(0, 0, 0), mmPoint(4, 0, 0), mmPoint(4, 3, 0)});
             // Closing adds the edge back to the first vertex, so Length is 4 + 3 + 5 = 12. The
             // area is that of the right triangle, 4 * 3 / 2 = 6.
             p->closed = true;
             return p;
         },
         L"Polyline",
         {L"Geometry/Vertex=1", L"Geometry/Vertex X=0.0000", L"Geometry/Vertex Y=0.0000",
          L"Geometry/Length=12.0000", L"Geometry/Area=6.0000", L"Misc/IsClosed=Yes", L"Misc/Description="}},
        {"polyline with an arc",
         [](PaletteFixture&) {
             auto p = withPoints(makePooledEntity<mmPolyline>(),
                                 {mmPoint(0, 0, 0), mmPoint(4, 0, 0), mmPoint(4, 3, 0)});
             // One bulge per vertex; a value other than 0 makes a segment an arc. Length and Area
             // are then expected as 0.0000, not as the 4 + 3 = 7 that the straight chords would
             // add up to.
             p->bulges = {0.0, 0.5, 0.0};
             return p;
         },
         L"Polyline",
         {L"Geometry/Vertex=1", L"Geometry/Vertex X=0.0000", L"Geometry/Vertex Y=0.0000",
          L"Geometry/Length=0.0000", L"Geometry/Area=0.0000", L"Misc/IsClosed=No", L"Misc/Description="}},
        {"3D polyline",
         [](PaletteFixture&) {
             // The points differ in Z alone, so the length of 5 - 2 = 3 shows that height counts.
             return withPoints(makePooledEntity<mm3DPolyline>(), {mmPoint(1, 1, 2), mmPoint(1, 1, 5)});
         },
         L"3D Polyline",
         {L"Geometry/Vertex=1", L"Geometry/Vertex X=1.0000", L"Geometry/Vertex Y=1.0000",
          L"Geometry/Vertex Z=2.0000", L"Geometry/Length=3.0000", L"Geometry/Area=0.0000", L"Misc/IsClosed=No",
          L"Misc/Description="}},
        {"raster image",
         [](PaletteFixture& f) {
             auto r = withPoints(makePooledEntity<GLTexture>(), {mmPoint(10, 20, 0)});
             r->fileName = L"old.tif";
             r->width = 640;
             r->height = 480;
             // A pixel size of 25.4 / 72 corresponds to scale 1, so twice that must appear as
             // 2.0000.
             r->pixelSizeX = 25.4 / 72.0 * 2;
             // The definition is keyed by the entity's file name. The Name row shows that key, and
             // the File path row shows the path stored under it.
             f.drawing.imageDefs[L"old.tif"].path = L"/maps/old.tif";
             return r;
         },
         L"Raster Image",
         {L"Geometry/Position X=10.0000", L"Geometry/Position Y=20.0000", L"Geometry/Width=640",
          L"Geometry/Height=480", L"Geometry/Scale=2.0000", L"Misc/Name=old.tif",
          L"Misc/File path=/maps/old.tif"}},
        {"block reference",
         [](PaletteFixture&) {
             auto b = withPoints(makePooledEntity<mmBlockRef>(), {mmPoint(1, 2, 3)});
             b->blockName = L"Door";
             b->scaleX = 2;
             b->scaleY = 3;
             b->rotation = 30;
             return b;
         },
         L"Block Reference",
         {L"Geometry/Position X=1.0000", L"Geometry/Position Y=2.0000", L"Geometry/Position Z=3.0000",
          L"Geometry/Scale X=2.0000", L"Geometry/Scale Y=3.0000", L"Misc/Name=Door", L"Misc/Rotation=30.0000",
          L"Misc/Annotative=No"}},
        {"hatch",
         [](PaletteFixture&) {
             auto h = makePooledEntity<mmHatch>();
             h->pattern.name = L"ANSI31";
             h->pattern.description = L"Iron";
             // Pattern rows have two decimals, unlike the four of the Geometry rows, so 45 appears
             // as 45.00.
             h->pattern.angle = 45;
             h->pattern.scale = 2;
             return h;
         },
         L"Hatch",
         {L"Pattern/Name=ANSI31", L"Pattern/Description=Iron", L"Pattern/Angle=45.00", L"Pattern/Scale=2.00"}},
        {"solid hatch",
         [](PaletteFixture&) {
             auto h = makePooledEntity<mmHatch>();
             h->pattern.name = L"SOLID";
             // The angle is stored but must not be shown: for a solid hatch both Angle and Scale
             // read 0.00, whatever the pattern holds.
             h->pattern.angle = 45;
             h->solid = true;
             return h;
         },
         L"Hatch",
         {L"Pattern/Name=SOLID", L"Pattern/Description=", L"Pattern/Angle=0.00", L"Pattern/Scale=0.00"}},
        {"text",
         [](PaletteFixture&) {
             auto t = withPoints(makePooledEntity<mmText>(), {mmPoint(5, 6, 0)});
             t->text = L"Hello";
             t->height = 2.5;
             t->rotation = 90;
             return t;
         },
         L"Text",
         {L"Text/Contents=Hello", L"Text/Height=2.5000", L"Text/Position X=5.0000", L"Text/Position Y=6.0000",
          L"Text/Rotation=90.0000"}},
        {"mtext",
         [](PaletteFixture&) {
             auto t = withPoints(makePooledEntity<mmMText>(), {mmPoint(5, 6, 0)});
             // The doubled backslash is a single one in the string. Contents must show the
             // formatting code \P as it is stored, without turning it into a line break.
             t->text = L"Two\\Plines";
             t->height = 1;
             return t;
         },
         L"MText",
         {L"MText/Contents=Two\\Plines", L"MText/Height=1.0000", L"MText/Position X=5.0000",
          L"MText/Position Y=6.0000", L"MText/Rotation=0.0000"}},
        {"dimension",
         [](PaletteFixture& f) {
             auto d = withPoints(makePooledEntity<mmDimension>(), {mmPoint(0, 0, 0), mmPoint(10, 0, 0)});
             // Uses the first style of the drawing, which needs at least one to exist. The row
             // shows the name of the style, Standard, and not its id.
             d->styleId = f.drawing.dimStyles.begin()->first;
             // The measurement row repeats this text as it stands, hence 10 and not 10.0000.
             d->dimText.text = L"10";
             return d;
         },
         L"Dimension",
         {L"Dimension/Dim Style=Standard", L"Dimension/Def.point1 X=0.0000", L"Dimension/Def.point1 Y=0.0000",
          L"Dimension/Def.point2 X=10.0000", L"Dimension/Def.point2 Y=0.0000", L"Dimension/Measurment=10"}},
        {"viewport", [](PaletteFixture&) { return makePooledEntity<mmViewport>(); }, L"Viewport",
         {L"View/View center X=0.0000", L"View/View center Y=0.0000", L"View/View height=0.0000",
          L"View/Scale=0.0000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case keeps image definitions, selection and current vertex from
        // reaching the next one.
        PaletteFixture f;
        auto entity = c.make(f);
        mmObject& e = f.add(entity);
        // Differs from the width of 1 shown with nothing selected, so the row can be seen to read
        // the entity.
        e.lineWeight = 2;
        f.select({&e});
        EXPECT_EQ(f.palette.typeText, c.type);
        std::vector<std::wstring> expected{L"General/Color=ByLayer", L"General/Layer=0", L"General/LineType=Continuous",
                                           L"General/LineWidth=2"};
        // The whole list is compared, so a row too many fails the case just as a missing one does.
        expected.insert(expected.end(), c.rows.begin(), c.rows.end());
        EXPECT_EQ(f.rows(), expected);
    }
}

TEST(PaletteContents, SplineRowsComeFromItsTessellation)
{
    PaletteFixture f;
    auto s = makePooledEntity<mmSpline>();
    s->order = 4;
    for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(5, 5, 0), mmPoint(10, 0, 0), mmPoint(15, 5, 0)})
        s->addPoint(p);
    // Computes the knots and control points from the vertices. It has to succeed before tessellate
    // is called, so a failure ends the test here.
    ASSERT_TRUE(s->interpolate(4, 3, 8, s->vertices, s->knots, s->controlPoints));
    s->tessellate();
    auto& e = f.add(s);
    // Counted from 0, while the Vertex row counts from 1: index 2 is shown as 3 and gives the
    // third point, with x 10.
    f.palette.currentVertex = 2;
    f.select({&e});
    EXPECT_EQ(f.palette.typeText, L"Spline");
    EXPECT_EQ(f.shown(RowVertex), L"3");
    EXPECT_EQ(f.shown(RowVertexX), L"10.0000");
    EXPECT_EQ(f.shown(RowPolynomialOrder), L"4");
    // Starts at 0, so the lower bound below also fails if the grid does not deliver a number.
    double length = 0;
    f.grid.GetItemDouble(f.row(RowLength), length);
    // Longer than the three chords, not by much.
    EXPECT_GT(length, 3 * std::sqrt(50.0));
    EXPECT_LT(length, 3.6 * std::sqrt(50.0));
}

TEST(PaletteContents, AFilledFaceIsNamedByTheKindItWasRead)
{
    // The corners run in a Z, not round the outline: the third lies above the first and the fourth
    // above the second.
    const mmPoint corners[4] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {10, 10, 0}};
    struct Case {
        std::int8_t kind;
        bool face; // read from a 3DFACE
        const wchar_t* one;
        const wchar_t* two;
    };
    // Kind 0 appears twice, as it does not settle the name by itself: singleFace decides between
    // Polygon Mesh and 3D Face.
    const Case cases[] = {
        {mmPolyMesh::FilledSolid, false, L"Solid", L"Solid (2)"},
        {mmPolyMesh::FilledTrace, false, L"Trace", L"Trace (2)"},
        {0, false, L"Polygon Mesh", L"Polygon Mesh (2)"},
        {0, true, L"3D Face", L"3D Face (2)"},
    };
    for (const Case& c : cases) {
        PaletteFixture f;
        auto& a = f.add(makeFilledFace(c.kind, corners));
        auto& b = f.add(makeFilledFace(c.kind, corners));
        // Set before select, since the name is worked out when the rows are filled.
        a.singleFace = b.singleFace = c.face;
        f.select({&a});
        EXPECT_EQ(f.palette.typeText, c.one);
        f.select({&a, &b});
        EXPECT_EQ(f.palette.typeText, c.two);
    }
    // A SOLID and a TRACE together are no one kind, nor a 3DFACE and a mesh.
    PaletteFixture f;
    auto& solid = f.add(makeFilledFace(mmPolyMesh::FilledSolid, corners));
    auto& trace = f.add(makeFilledFace(mmPolyMesh::FilledTrace, corners));
    f.select({&solid, &trace});
    EXPECT_EQ(f.palette.typeText, L"***VARIES***");
    auto& face = f.add(makeFilledFace(0, corners));
    face.singleFace = true;
    auto& mesh = f.add(makeFilledFace(0, corners));
    // Drops the solid and the trace. If they stayed selected they would give ***VARIES***
    // themselves, and the face and the mesh would prove nothing.
    f.drawing.model.selection.clear();
    f.select({&face, &mesh});
    EXPECT_EQ(f.palette.typeText, L"***VARIES***");
}

} // namespace
