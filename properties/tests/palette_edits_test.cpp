/*
 * Checks what happens when a value in the palette is edited: which fields of the selected entities
 * change, what the rows show afterwards and what the host is told. The edit helpers of the fixture
 * put a value into a grid row and have the palette handle the change; some tests do these two
 * steps by hand. The host in the fixture records modified ids, modification marks, regenerations,
 * reloads and messages. Those counters add up over a fixture's life, so the order of edits within
 * a test matters.
 */
#include "palette_fixture.h"

#include "block_ref.h"
#include "circle.h"
#include "hatch.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "raster_image.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

EntityHandle<mmLine> line(double x0, double y0, double x1, double y1)
{
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(x0, y0, 0));
    l->addPoint(mmPoint(x1, y1, 0));
    return l;
}

TEST(PaletteEdits, StartPointXMovesEveryLine)
{
    PaletteFixture f;
    auto& a = f.add(line(1, 1, 9, 9));
    auto& b = f.add(line(2, 2, 9, 9));
    auto& c = f.add(line(3, 3, 9, 9));
    f.select({&a, &b, &c});
    // The typed value is absolute: the starts at 1, 2 and 3 all land on 5, and their Y stays as it
    // was.
    f.editDouble(RowStartX, 5);
    for (const mmLine* l : {&a, &b, &c}) {
        EXPECT_EQ(l->vertices[0].x, 5.0);
        EXPECT_EQ(l->grips[0].x, 5.0); // grips follow
    }
    EXPECT_EQ(b.vertices[0].y, 2.0);
    EXPECT_EQ(f.host.modified, (std::vector<int32_t>{a.id, b.id, c.id}));
    // The drawing is marked and regenerated once for the whole edit, not once per line, while each
    // changed line is still reported by its id.
    EXPECT_EQ(f.host.modifiedMarks, 1);
    EXPECT_EQ(f.host.regens, 1);
}

TEST(PaletteEdits, EmptySelectionIgnoresTheNotification)
{
    PaletteFixture f;
    auto& a = f.add(line(1, 1, 9, 9));
    f.select({&a});
    // The row is looked up while the line is still selected and the palette shows its rows.
    const int row = f.row(RowStartX);
    // Taken out of the model directly, leaving the palette with a row whose entity is no longer
    // selected. A change arriving in that state must reach neither the line nor the host.
    f.drawing.model.selection.remove(a.id, false);
    f.grid.SetItemDouble(row, 5);
    f.palette.onGridItemChanged(row);
    EXPECT_EQ(a.vertices[0].x, 1.0);
    EXPECT_EQ(f.host.modifiedMarks, 0);
    EXPECT_TRUE(f.host.modified.empty());
}

TEST(PaletteEdits, ColourEntriesSetRgbAndSetting)
{
    // An entry of the colour list with the colour and the setting it must write.
    struct Case {
        int entry;
        int rgb;
        int setting;
    };
    // ByLayer takes the layer's colour; the named colours their palette index.
    const Case cases[] = {{0, 0x00FFFF, 256}, {1, 0, 0}, {2, 0x0000FF, 1}, {3, 0xFF0000, 5},
                          {4, 0x00FF00, 3},   {5, 0x00FFFF, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        PaletteFixture f;
        f.drawing.layers[0].color = 0x00FFFF;
        auto& l = f.add(line(0, 0, 1, 1));
        // A starting value that none of the cases expects, so an edit that does nothing cannot
        // pass.
        l.color = 0x123456;
        l.colorSetting = 0x123456;
        f.select({&l});
        f.editInt(RowColor, c.entry);
        EXPECT_EQ(l.color, c.rgb);
        EXPECT_EQ(l.colorSetting, c.setting);
    }
}

TEST(PaletteEdits, CustomColourIsAppliedAndOffered)
{
    PaletteFixture f;
    auto& l = f.add(line(0, 0, 1, 1));
    f.select({&l});
    PropertyGridItem* color = f.grid.FindItem(f.row(RowColor));
    // With no custom colour in the list, entry 6 is "Select...". The flag and the colour set next
    // are what a confirmed colour dialog leaves in the item.
    color->intValue = 6;
    color->customColorChosen = true;
    color->customColor = 0x202020;
    f.palette.onGridItemChanged(f.row(RowColor));
    EXPECT_EQ(l.color, 0x202020);
    EXPECT_EQ(l.colorSetting, 0x202020); // no palette entry has it
    // Looked up again because the list was rebuilt by the edit: the new colour now stands at index
    // 6, named by its components, 0x20 being 32.
    color = f.grid.FindItem(f.row(RowColor));
    EXPECT_EQ(color->colors[6].name, L"32,32,32");
}

TEST(PaletteEdits, CancelledColourDialogChangesNothing)
{
    PaletteFixture f;
    auto& l = f.add(line(0, 0, 1, 1));
    l.color = 0x0000FF;
    l.colorSetting = 1;
    f.select({&l});
    // The flag for a chosen colour stays unset, which is how a cancelled dialog looks to the
    // palette.
    f.editInt(RowColor, 6); // "Select..." without a colour
    EXPECT_EQ(l.color, 0x0000FF);
    EXPECT_EQ(l.colorSetting, 1);
    EXPECT_EQ(f.host.modifiedMarks, 0);
    EXPECT_TRUE(f.host.modified.empty());
}

TEST(PaletteEdits, LayerLineTypeAndWidth)
{
    PaletteFixture f;
    Layer walls = Layer::makeDefault(4, L"Walls");
    walls.lineType = 3;
    f.drawing.layers[4] = walls;
    auto& l = f.add(line(0, 0, 1, 1));
    f.select({&l});
    // The row holds a position in the layer list, not an id. Position 1 is the second layer, whose
    // id is 4.
    f.editInt(RowLayer, 1);
    EXPECT_EQ(l.layerId, 4);
    EXPECT_EQ(f.host.layerReapplies, 1);

    // Setting 0 takes the line type from the layer. The line is on Walls since the edit above, so
    // it resolves to 3; a setting of 2 stands for itself.
    f.editInt(RowLineType, 0);
    EXPECT_EQ(l.lineTypeSetting, 0);
    EXPECT_EQ(l.lineType, 3); // the layer's
    f.editInt(RowLineType, 2);
    EXPECT_EQ(l.lineType, 2);

    // A pixel width typed takes the thinnest lineweight drawn that wide, so
    // that the saved line comes back as wide.
    struct Width {
        int typed;
        int setting;
        int shown;
    };
    // A typed 0 gives the same result as 1. A typed 20 stops at the widest line, shown as 8 with
    // setting 211, so the row can show less than was typed.
    for (const Width& w : {Width{3, 60, 3}, Width{1, -3, 1}, Width{2, 30, 2}, Width{0, -3, 1}, Width{20, 211, 8}}) {
        f.editInt(RowLineWidth, w.typed);
        EXPECT_EQ(l.lineWeight, w.shown) << w.typed;
        EXPECT_EQ(l.lineWeightSetting, w.setting) << w.typed;
    }
}

TEST(PaletteEdits, UnknownLayerOrLineTypeChangesNothing)
{
    PaletteFixture f;
    f.drawing.layers[4] = Layer::makeDefault(4, L"Walls");
    auto& l = f.add(line(0, 0, 1, 1));
    l.layerId = 4;
    l.lineTypeSetting = 3;
    f.select({&l});
    // -1 stands for a text that matches no entry of the list. It must not be taken as a position
    // or stored as an id.
    f.editInt(RowLayer, -1);
    f.editInt(RowLineType, -1);
    EXPECT_EQ(l.layerId, 4);
    EXPECT_EQ(l.lineTypeSetting, 3);
    EXPECT_EQ(f.host.modifiedMarks, 0);
    EXPECT_TRUE(f.host.modified.empty());
    EXPECT_EQ(f.shown(RowLayer), L"Walls"); // shown again
}

TEST(PaletteEdits, VertexRowsPickAndMoveVertices)
{
    PaletteFixture f;
    auto p = makePooledEntity<mmPolyline>();
    for (const mmPoint& v : {mmPoint(0, 0, 0), mmPoint(1, 0, 0), mmPoint(1, 1, 0), mmPoint(0, 7, 0)})
        p->addPoint(v);
    auto& poly = f.add(p);
    f.select({&poly});

    // Past the end, so the row falls back to the last of the four vertices and shows its Y of 7.
    f.editInt(RowVertex, 99);
    EXPECT_EQ(f.shown(RowVertex), L"4");
    EXPECT_EQ(f.shown(RowVertexY), L"7.0000");

    f.editInt(RowVertex, 2);
    f.editDouble(RowVertexY, 3);
    EXPECT_EQ(poly.vertices[1].y, 3.0);
    EXPECT_EQ(poly.vertices[0].y, 0.0);

    // -1 addresses all vertices at once, so the X typed next goes to the four of them. The 0 used
    // further down addresses none.
    f.editInt(RowVertex, -1);
    f.editDouble(RowVertexX, 2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(poly.vertices[i].x, 2.0);

    f.editInt(RowVertex, 0); // no vertex: nothing moves
    f.editDouble(RowVertexX, 9);
    EXPECT_EQ(poly.vertices[0].x, 2.0);

    f.editInt(RowIsClosed, 1);
    EXPECT_TRUE(poly.closed);
}

TEST(PaletteEdits, RefusedValuesShowAMessageAndChangeNothing)
{
    PaletteFixture f;
    auto c = makePooledEntity<mmCircle>();
    c->addPoint(mmPoint(0, 0, 0));
    c->radius = 2;
    auto& circle = f.add(c);
    f.select({&circle});
    // A radius must be above 0, so -1 and 0 are both turned down. Each gives its own message, and
    // the row goes back to the radius the circle still has.
    f.editDouble(RowRadius, -1);
    f.editDouble(RowRadius, 0);
    EXPECT_EQ(circle.radius, 2.0);
    EXPECT_EQ(f.host.messages.size(), 2u);
    EXPECT_EQ(f.shown(RowRadius), L"2.0000");
    EXPECT_EQ(f.host.modifiedMarks, 0);
    EXPECT_TRUE(f.host.modified.empty());

    // A refusal leaves nothing behind that would block the next valid value.
    f.editDouble(RowRadius, 3);
    EXPECT_EQ(circle.radius, 3.0);

    PaletteFixture g;
    auto b = makePooledEntity<mmBlockRef>();
    b->addPoint(mmPoint(0, 0, 0));
    auto& ref = g.add(b);
    g.select({&ref});
    // A scale of 0 is refused like a radius of 0. The second fixture starts its message count
    // afresh.
    g.editDouble(RowScaleX, 0);
    EXPECT_EQ(ref.scaleX, 1.0);
    EXPECT_EQ(g.host.messages.size(), 1u);
    EXPECT_TRUE(g.host.modified.empty());
}

TEST(PaletteEdits, BlockScaleRowsSetTheirOwnAxisOnly)
{
    struct Row {
        PaletteRow row;
        double value;
        double scaleX, scaleY;
    };
    for (const Row& row : {Row{RowScaleX, 2, 2, 1}, Row{RowScaleY, 3, 1, 3}}) {
        PaletteFixture f;
        auto b = makePooledEntity<mmBlockRef>();
        b->addPoint(mmPoint(3, 4, 0));
        auto& ref = f.add(b);
        f.select({&ref});
        f.editDouble(row.row, row.value);
        EXPECT_DOUBLE_EQ(ref.scaleX, row.scaleX);
        EXPECT_DOUBLE_EQ(ref.scaleY, row.scaleY);
        // The X row is read in both cases: it shows 2.0000 after its own edit and stays at 1.0000
        // when Y is edited.
        EXPECT_EQ(f.shown(RowScaleX), row.scaleX == 1 ? L"1.0000" : L"2.0000");
        EXPECT_DOUBLE_EQ(ref.vertices[0].x, 3.0); // about its insertion point
    }
}

// A reference at (3, 4) holding one left-aligned attribute at (4, 6).
EntityHandle<mmBlockRef> referenceWithAttribute()
{
    auto b = makePooledEntity<mmBlockRef>();
    b->addPoint(mmPoint(3, 4, 0));
    CarriedRecord attribute;
    // The position test reads these pairs by index: 1 and 2 are the X and Y of the point, 4 is the
    // value of code 40, which a move must leave alone.
    attribute.pairs = {{0, L"ATTRIB"}, {10, L"4"}, {20, L"6"}, {30, L"0"}, {40, L"1"}, {1, L"A"}};
    // The closing SEQEND record has no point, so edits have to pass over it without adding pairs.
    b->attributes = {attribute, CarriedRecord{{{0, L"SEQEND"}}}};
    return b;
}

// The first value of a code in a record, empty where it has none.
std::wstring valueOf(const CarriedRecord& record, int code)
{
    for (const CarriedPair& pair : record.pairs)
        if (pair.code == code)
            return pair.value;
    return std::wstring();
}

// A reference's attributes go with a typed position.
TEST(PaletteEdits, BlockPositionRowsMoveTheAttributesAlong)
{
    PaletteFixture f;
    auto& ref = f.add(referenceWithAttribute());
    f.select({&ref});
    f.editDouble(RowPositionX, 100);
    f.editDouble(RowPositionY, -2);
    const std::vector<CarriedPair>& pairs = ref.attributes[0].pairs;
    // The attribute moves by the same distance as the reference: from 3 to 100 is +97, so 4
    // becomes 101; from 4 to -2 is -6, so 6 becomes 0.
    EXPECT_EQ(pairs[1].value, L"101");
    EXPECT_EQ(pairs[2].value, L"0");
    EXPECT_EQ(pairs[4].value, L"1");
    EXPECT_EQ(ref.attributes[1].pairs.size(), 1u);
}

// A typed Position Z raises the attributes' points with the reference, in
// one undo step that puts them back.
TEST(PaletteEdits, BlockPositionZRaisesTheAttributesAlong)
{
    PaletteFixture f;
    auto b = makePooledEntity<mmBlockRef>();
    b->addPoint(mmPoint(3, 4, 1));
    CarriedRecord left;
    left.pairs = {{0, L"ATTRIB"}, {10, L"4"}, {20, L"6"}, {30, L"1"}, {40, L"1"}, {1, L"A"}};
    CarriedRecord centred;
    // This record has a second point, in codes 11, 21 and 31. Both points must be raised, or the
    // text would be left with its two points at different heights.
    centred.pairs = {{0, L"ATTRIB"}, {10, L"4"},  {20, L"6"},  {30, L"1"}, {40, L"1"},
                     {1, L"B"},      {72, L"1"}, {11, L"5"}, {21, L"6"}, {31, L"1"}};
    b->attributes = {left, centred, CarriedRecord{{{0, L"SEQEND"}}}};
    auto& ref = f.add(b);
    f.select({&ref});
    // Taken before the edit, so that the check below counts the steps of this edit alone. The
    // reference and its attributes have to share one step.
    const int32_t steps = f.drawing.undo.depth();
    f.editDouble(RowPositionZ, 7.5);
    EXPECT_EQ(ref.vertices[0].z, 7.5);
    // Read through the model, not through ref, so the check sees what the drawing holds now. The
    // same is done again after the undo.
    const mmBlockRef& raised = static_cast<const mmBlockRef&>(*f.drawing.model.entities.front());
    EXPECT_EQ(valueOf(raised.attributes[0], 30), L"7.5");
    EXPECT_EQ(valueOf(raised.attributes[1], 30), L"7.5");
    EXPECT_EQ(valueOf(raised.attributes[1], 31), L"7.5");
    EXPECT_EQ(valueOf(raised.attributes[0], 10), L"4"); // the plane place stays
    EXPECT_EQ(valueOf(raised.attributes[1], 11), L"5");
    ASSERT_EQ(f.drawing.undo.depth(), steps + 1);

    ASSERT_TRUE(f.drawing.undo.undo(f.drawing.model, nullptr, 1.0f));
    const mmBlockRef& back = static_cast<const mmBlockRef&>(*f.drawing.model.entities.front());
    EXPECT_EQ(back.vertices[0].z, 1.0);
    EXPECT_EQ(valueOf(back.attributes[0], 30), L"1");
    EXPECT_EQ(valueOf(back.attributes[1], 31), L"1");
}

// The Rotation and Scale rows turn and stretch the attributes with the
// reference, about its insertion point.
TEST(PaletteEdits, BlockRotationAndScaleRowsTakeTheAttributesAlong)
{
    const struct {
        const char* name;
        PaletteRow row;
        double value;
        const wchar_t *x, *y, *rotation;
    } rows[] = {
        {"rotation", RowRotation, 90, L"1", L"5", L"90"},
        // A scale leaves the record without an angle, as it was.
        {"scale x", RowScaleX, 2, L"5", L"6", L""},
        {"scale y", RowScaleY, 3, L"4", L"10", L""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PaletteFixture f;
        auto& ref = f.add(referenceWithAttribute());
        f.select({&ref});
        f.editDouble(row.row, row.value);
        const CarriedRecord& edited =
            static_cast<const mmBlockRef&>(*f.drawing.model.entities.front()).attributes[0];
        EXPECT_EQ(valueOf(edited, 10), row.x);
        EXPECT_EQ(valueOf(edited, 20), row.y);
        // The record starts without code 50, for which valueOf returns an empty string. The
        // rotation has to add the code, and a scale must not.
        EXPECT_EQ(valueOf(edited, 50), row.rotation);
    }
}

TEST(PaletteEdits, RowsThatDifferAcrossTheSelectionShowItAndATypedValueSetsAll)
{
    PaletteFixture f;
    std::vector<mmCircle*> circles;
    for (double r : {1.0, 2.0, 3.0, 4.0}) {
        auto c = makePooledEntity<mmCircle>();
        c->addPoint(mmPoint(5, 0, 0));
        c->radius = r;
        circles.push_back(&f.add(c));
    }
    f.select({circles[0], circles[1], circles[2], circles[3]});
    EXPECT_EQ(f.shown(RowRadius), L"***VARIES***");
    EXPECT_EQ(f.shown(RowCenterX), L"5.0000"); // shared by all four
    // None of the circles starts with 2.5, so all four have to change for the check to hold.
    f.editDouble(RowRadius, 2.5);
    for (const mmCircle* c : circles)
        EXPECT_EQ(c->radius, 2.5);
    EXPECT_EQ(f.shown(RowRadius), L"2.5000");
}

TEST(PaletteEdits, RasterPositionScaleAndFilePath)
{
    PaletteFixture f;
    // Makes a square of side 10 at scale 1, with its corners listed round the outline from the
    // lower left one.
    auto make = [&](double x) {
        auto r = makePooledEntity<GLTexture>();
        r->addPoint(mmPoint(x, 0, 0));
        r->addPoint(mmPoint(x + 10, 0, 0));
        r->addPoint(mmPoint(x + 10, 10, 0));
        r->addPoint(mmPoint(x, 10, 0));
        r->fileName = L"old.tif";
        r->pixelSizeX = r->pixelSizeY = 25.4 / 72.0;
        return r;
    };
    auto& a = f.add(make(0));
    auto& b = f.add(make(50));
    f.drawing.imageDefs[L"old.tif"].path = L"/maps/old.tif";
    // The definition and the handle table point at each other: the definition holds handle 42, and
    // the table leads from 42 back to the name. A rename has to keep both in step.
    f.drawing.imageDefs[L"old.tif"].handle = 42;
    f.drawing.imageHandles[42] = L"old.tif";
    f.select({&a, &b});

    // The position is absolute, so both images end up at x 100 and the distance of 50 between them
    // is gone.
    f.editDouble(RowPositionX, 100);
    EXPECT_DOUBLE_EQ(a.vertices[0].x, 100);
    EXPECT_DOUBLE_EQ(b.vertices[0].x, 100);
    EXPECT_EQ(f.host.regens, 2); // one per image

    f.editDouble(RowScale, 2);
    EXPECT_DOUBLE_EQ(a.pixelSizeX, 2 * 25.4 / 72.0);
    // The image grows from its first corner: the far side was at 110 after the move and is now at
    // 100 + 2 * 10 = 120.
    EXPECT_DOUBLE_EQ(a.vertices[2].x, 120);
    f.editDouble(RowScale, 0);
    EXPECT_DOUBLE_EQ(a.pixelSizeX, 2 * 25.4 / 72.0);
    EXPECT_EQ(f.host.messages.size(), 1u);

    // Mixes both separators on purpose. The name is what follows the last one, with its case kept,
    // while the path is stored exactly as typed.
    f.editText(RowFilePath, L"C:\\scans/Sheet1.TIF");
    EXPECT_EQ(a.fileName, L"Sheet1.TIF");
    EXPECT_EQ(b.fileName, L"Sheet1.TIF");
    EXPECT_EQ(f.drawing.imageDefs.count(L"old.tif"), 0u);
    ASSERT_EQ(f.drawing.imageDefs.count(L"Sheet1.TIF"), 1u);
    EXPECT_EQ(f.drawing.imageDefs[L"Sheet1.TIF"].path, L"C:\\scans/Sheet1.TIF");
    // Not loaded under the new path yet, so each of the two images asks the host for a reload.
    EXPECT_FALSE(f.drawing.imageDefs[L"Sheet1.TIF"].loaded);
    EXPECT_EQ(f.drawing.imageHandles[42], L"Sheet1.TIF");
    EXPECT_EQ(f.host.rasterReloads, 2);
}

TEST(PaletteEdits, RowsWithoutARuleStillAnnounce)
{
    PaletteFixture f;
    auto& a = f.add(line(1, 1, 9, 9));
    auto& b = f.add(line(2, 2, 9, 9));
    f.select({&a, &b});
    // Typing into Description changes no geometry, but the edit is still marked once and reported
    // for both lines.
    f.editText(RowDescription, L"note");
    EXPECT_EQ(a.vertices[0].x, 1.0);
    EXPECT_EQ(f.host.modifiedMarks, 1);
    EXPECT_EQ(f.host.modified, (std::vector<int32_t>{a.id, b.id}));
}

TEST(PaletteEdits, ExtensionDataGoesToEveryEntityAtThatPosition)
{
    PaletteFixture f;
    auto make = [](int v) {
        auto l = line(0, 0, 1, 1);
        ObjectExtData d;
        d.kind = ObjectExtData::Int;
        d.name = L"Count";
        d.intValue = v;
        d.flag = true;
        l->extData.push_back(d);
        return l;
    };
    auto& a = f.add(make(1));
    auto& b = f.add(make(2));
    f.select({&a, &b});
    // The id comes from the first line's record, yet the edit must also reach b: records are
    // matched by their position in the list, here 0 in both.
    const int id = a.extData[0].itemId;
    f.grid.SetItemInt(id, 9);
    f.palette.onGridItemChanged(id);
    EXPECT_EQ(a.extData[0].intValue, 9);
    EXPECT_EQ(b.extData[0].intValue, 9);
}

TEST(PaletteEdits, HatchAngleAndScaleSkipSolidHatches)
{
    PaletteFixture f;
    auto h = makePooledEntity<mmHatch>();
    h->pattern.name = L"ANSI31";
    PatternLine pl;
    pl.offsetY = 1;
    h->pattern.lines.push_back(pl);
    auto& hatch = f.add(h);
    auto s = makePooledEntity<mmHatch>();
    s->solid = true;
    s->pattern.name = L"SOLID";
    auto& solid = f.add(s);
    f.select({&hatch, &solid});
    f.editDouble(RowScale, 3);
    EXPECT_DOUBLE_EQ(hatch.pattern.scale, 3);
    // The scale goes into the pattern lines too, so the spacing of 1 becomes 3. The solid hatch in
    // the same selection keeps its scale of 1.
    EXPECT_DOUBLE_EQ(hatch.pattern.lines[0].offsetY, 3);
    EXPECT_DOUBLE_EQ(solid.pattern.scale, 1);
}

} // namespace
