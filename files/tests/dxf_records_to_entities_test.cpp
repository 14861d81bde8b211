/*
 * Feeds entity records as DXF text to the builder and checks the entities it adds to a drawing.
 * The fixture gives each test a fresh drawing with known layers and line types, read() runs the
 * text through buildEntityFromDxf, and the test then looks at the model, a layout or a block,
 * depending on the target it passed. Line types live in one process-wide list, which the fixture
 * replaces and puts back. Layer and entity ids are handed out by counters, so many expected
 * numbers depend on the order of the records and on which of them are dropped.
 */
#include "dxf_records_to_entities.h"

#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_record_fixtures.h"
#include "ellipse.h"
#include "hatch.h"
#include "line.h"
#include "linetype_table.h"
#include "mtext.h"
#include "point_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "poly_mesh.h"
#include "spline.h"
#include "text.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A host that remembers the viewports it was told about.
class RecordingHost : public DxfHost {
public:
    // Zero unless a test sets them before read(). Splines are held less this offset.
    double offX = 0.0;
    double offY = 0.0;
    // Plain pointers that own nothing: they are valid only as long as the layout keeps the
    // viewports.
    std::vector<mmViewport*> viewports;

    double offsetX() const override { return offX; }
    double offsetY() const override { return offY; }
    void viewportAdded(LayoutSpace&, mmViewport& viewport) override { viewports.push_back(&viewport); }
};

// The process-wide linetype list with ByLayer, ByBlock, Continuous and
// DASHED for the length of a test.
class LineTypesFixture {
public:
    // The order of the names matters, because a line type is referred to by its place in the list:
    // DASHED comes fourth and so has index 3.
    LineTypesFixture()
    {
        // A copy taken before the clear, for the destructor to put back.
        saved_ = masterLineTypes();
        masterLineTypes().clear();
        for (const wchar_t* name : {L"ByLayer", L"ByBlock", L"Continuous", L"DASHED"}) {
            LineType type;
            type.name = name;
            masterLineTypes().push_back(type);
        }
    }
    // Runs even when an assertion ends the test early, so the next test in the process finds the
    // list as it was.
    ~LineTypesFixture() { masterLineTypes() = saved_; }

private:
    std::vector<LineType> saved_;
};

// Gives each test its own drawing with layer "0" (id 0), WALLS (id 1, shown, dashed, width 3) and
// Hidden (id 2, not shown).
class DxfRecordsToEntities : public ::testing::Test {
protected:
    DrawingData drawing;
    RecordingHost host;
    LineTypesFixture lineTypes;
    // The index of DASHED in the list LineTypesFixture builds; the two have to change together.
    static constexpr int dashed = 3;

    // The tests use the ids 1 and 2 as plain numbers, so a new layer belongs after these two.
    // Colours keep red in the low byte: 0x0000FF is red, as colour index 1 is.
    void SetUp() override
    {
        drawing.reset(); // layer "0" (id 0), style "Standard" (id 0)
        addLayer(L"WALLS", 0x0000FF, dashed, 3, true);
        addLayer(L"Hidden", 0x00FF00, LineTypeContinuous, 1, false);
    }

    // Takes the next free id from the drawing, as the reader does for a layer it has to make, so
    // the two never collide.
    int addLayer(const wchar_t* name, int rgb, int lineType, int width, bool shown)
    {
        const int id = drawing.nextLayerId++;
        Layer layer = Layer::makeDefault(id, name);
        layer.color = rgb;
        layer.lineType = lineType;
        layer.lineWidth = width;
        layer.shown = shown;
        drawing.layers.emplace(id, layer);
        return id;
    }

    // Reads the entities of the text (ENDSEC added) into the target.
    void read(const std::string& text, const DxfEntityTarget& target = {})
    {
        // The ENDSEC gives the reader a regular end. The check after the build shows that it got
        // there and did not stop at a record in between.
        DxfHandle c = openEntityText(text + "0\nENDSEC\n");
        buildEntityFromDxf(*c, drawing, host, target);
        EXPECT_EQ(c->sectionKind, DxfSectionNone);
    }

    // The cast is unchecked, so T must be the type the record at this place produced. The index
    // counts entities and not records, since dropped records leave no gap. An index past the end
    // is reported and then throws in at().
    template <class T = mmObject>
    T& entity(std::size_t i)
    {
        EXPECT_LT(i, drawing.model.entities.size());
        return static_cast<T&>(*drawing.model.entities.at(i));
    }
};

// Each entity holds two values: the colour to draw with and the setting the file gave, so that
// ByLayer is not lost once it has been resolved.
TEST_F(DxfRecordsToEntities, ColourSettings)
{
    read(DxfPairText()
             .pairs({{0, "LINE"}, {8, "0"}, {62, "7"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {62, "0"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {62, "-1"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {62, "1"}})
             .str());
    struct Expected {
        int rgb, setting;
    };
    // A line without group 62 gets 256, ByLayer, and draws in the 0x0000FF of WALLS. The 0 of
    // ByBlock and the -1 pass through unresolved, and index 1 becomes red by itself and not
    // through the layer.
    const Expected expected[] = {{0xFFFFFF, 7}, {0x0000FF, 256}, {0, 0}, {-1, -1}, {0x0000FF, 1}};
    ASSERT_EQ(drawing.model.entities.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(entity(i).color, expected[i].rgb) << i;
        EXPECT_EQ(entity(i).colorSetting, expected[i].setting) << i;
    }
}

// Positive weights are hundredths of a millimetre, while -1, -2 and -3 stand for ByLayer, ByBlock
// and default.
TEST_F(DxfRecordsToEntities, LineWeights)
{
    read(DxfPairText()
             .pairs({{0, "LINE"}, {8, "WALLS"}, {370, "25"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {370, "100"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {370, "211"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {370, "-3"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}})
             .pairs({{0, "CIRCLE"}, {8, "WALLS"}, {370, "100"}, {40, "1"}})
             .pairs({{0, "TEXT"}, {8, "WALLS"}, {370, "-2"}, {1, "a"}})
             .str());
    // 25, 100 and 211 give 1, 4 and 8, the whole quarter millimetres in each. The line without
    // group 370 takes the width 3 of WALLS; ByBlock and default come out as 1. The circle and the
    // text show that other entity types follow the same rule.
    const int widths[] = {1, 4, 8, 1, 3, 4, 1};
    const int settings[] = {25, 100, 211, -3, -1, 100, -2};
    ASSERT_EQ(drawing.model.entities.size(), std::size(widths));
    for (std::size_t i = 0; i < std::size(widths); ++i) {
        EXPECT_EQ(entity(i).lineWeight, widths[i]) << i;
        EXPECT_EQ(entity(i).lineWeightSetting, settings[i]) << i;
    }
}

TEST_F(DxfRecordsToEntities, LayersMatchIgnoringCaseElseAreMade)
{
    // Hidden is made the current layer on purpose: a fallback to it would give id 2 and an entity
    // that is not shown.
    drawing.currentLayer = 2;
    // The id the first missing layer will get.
    const int32_t made = drawing.nextLayerId;
    read(DxfPairText()
             .pairs({{0, "LINE"}, {8, "walls"}})
             .pairs({{0, "LINE"}, {8, "Nowhere"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}})
             .pairs({{0, "LINE"}, {8, "NOWHERE"}})
             .str());
    EXPECT_EQ(entity(0).layerId, 1);
    EXPECT_TRUE(entity(0).shown);
    // A layer missing from the table is made, white and Continuous, not
    // the current layer.
    EXPECT_EQ(entity(1).layerId, made);
    ASSERT_EQ(drawing.layers.count(made), 1u);
    const Layer& layer = drawing.layers.at(made);
    EXPECT_EQ(layer.name, L"Nowhere");
    EXPECT_EQ(layer.colorIndex, 7);
    EXPECT_EQ(layer.lineType, LineTypeContinuous);
    EXPECT_TRUE(entity(1).shown);
    EXPECT_EQ(entity(1).color, layer.color);
    EXPECT_EQ(entity(2).layerId, 1);
    EXPECT_EQ(entity(3).layerId, made);
    // The counter moved by one only, so "NOWHERE" found the layer that "Nowhere" had made.
    EXPECT_EQ(drawing.nextLayerId, made + 1);
}

// As with colours, the resolved line type and the file's own setting are kept side by side.
TEST_F(DxfRecordsToEntities, LineTypes)
{
    read(DxfPairText()
             .pairs({{0, "LINE"}, {8, "WALLS"}, {6, "CONTINUOUS"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {6, "BYLAYER"}})
             .pairs({{0, "LINE"}, {8, "0"}, {6, "dashed"}})
             .pairs({{0, "LINE"}, {8, "WALLS"}, {6, "UNKNOWN"}})
             .pairs({{0, "LINE"}, {8, "0"}})
             .str());
    // CONTINUOUS overrides the dashed WALLS. BYLAYER, the unknown name and the missing group 6 all
    // count as ByLayer, so they resolve to dashed on WALLS and to Continuous on layer "0".
    const int types[] = {LineTypeContinuous, dashed, dashed, dashed, LineTypeContinuous};
    const int settings[] = {LineTypeContinuous, LineTypeByLayer, dashed, LineTypeByLayer, LineTypeByLayer};
    for (std::size_t i = 0; i < std::size(types); ++i) {
        EXPECT_EQ(entity(i).lineType, types[i]) << i;
        EXPECT_EQ(entity(i).lineTypeSetting, settings[i]) << i;
    }
}

// Works without the fixture, because its SetUp would reset the drawing and so create the layer "0"
// whose absence is tested. The text brings its own ENDSEC, as read() is not used.
TEST(DxfRecordsWithoutLayerTable, EntitiesGoOnALayerZeroThatIsShown)
{
    DrawingData drawing; // as a file without a LAYER table leaves it
    DxfHandle c = openEntityText(DxfPairText().pairs({{0, "LINE"}, {8, "Walls"}, {0, "ENDSEC"}}).str());
    buildEntityFromDxf(*c, drawing, defaultDxfHost(), {});
    ASSERT_EQ(drawing.layers.size(), 2u);
    // The test expects "0" ahead of the layer the record names. Two layers in total means that "0"
    // is added even though no record asks for it.
    const Layer& zero = drawing.layers.begin()->second;
    EXPECT_EQ(zero.name, L"0");
    EXPECT_EQ(drawing.currentLayer, zero.id);
    const Layer& layer = std::next(drawing.layers.begin())->second;
    EXPECT_EQ(layer.name, L"Walls");
    ASSERT_EQ(drawing.model.entities.size(), 1u);
    const mmObject& line = *drawing.model.entities[0];
    EXPECT_EQ(line.layerId, layer.id);
    EXPECT_TRUE(line.shown);
    EXPECT_EQ(line.color, layer.color);
}

// Of the four records, the first line gets 10, the INSERT of an unknown block is dropped without
// using an id, the paper-space line gets 100 from the layout, and the point gets 11.
TEST_F(DxfRecordsToEntities, IdsComeFromTheTargetSpaceAndDroppedRecordsTakeNone)
{
    LayoutSpace& layout = drawing.addLayout();
    // Starting values far apart show which counter an id came from.
    layout.nextId = 100;
    drawing.model.nextId = 10;
    DxfEntityTarget target;
    target.layout = &layout;
    read(DxfPairText()
             .pairs({{0, "LINE"}, {8, "0"}})
             .pairs({{0, "INSERT"}, {2, "Missing"}})
             .pairs({{0, "LINE"}, {8, "0"}, {67, "1"}})
             .pairs({{0, "POINT"}, {8, "0"}})
             .str(),
         target);
    ASSERT_EQ(drawing.model.entities.size(), 2u);
    EXPECT_EQ(entity(0).id, 10);
    EXPECT_EQ(entity(1).id, 11);
    EXPECT_EQ(entity(1).typeCode, EntityTypePoint);
    EXPECT_EQ(drawing.model.nextId, 12);
    // The entity must also be found by its id, and not only by its place in the list.
    EXPECT_EQ(FindEntity(drawing.model, 11), &entity(1));
    ASSERT_EQ(layout.entities.size(), 1u);
    EXPECT_EQ(layout.entities[0]->id, 100);
    EXPECT_EQ(layout.nextId, 101);

    // Without a layout, paper-space entities stay in model space.
    read(DxfPairText().pairs({{0, "LINE"}, {8, "0"}, {67, "1"}}).str());
    EXPECT_EQ(drawing.model.entities.size(), 3u);

    // A layout's own block puts everything on the layout.
    target.layoutBlock = true;
    // The line has no group 67, so only layoutBlock can have sent it to the layout.
    read(DxfPairText().pairs({{0, "LINE"}, {8, "0"}}).str(), target);
    EXPECT_EQ(layout.entities.size(), 2u);
}

// A block target outranks the layout: group 67 is set on both records, yet both stay in the block.
TEST_F(DxfRecordsToEntities, BlockTargetTakesEveryEntityWithItsOwnIds)
{
    // The base point has x = 10, which is subtracted from the coordinates read: the line's end at
    // 20 is held as 10.
    auto block = std::make_shared<mmBlock>(L"B", 0, 10.0, 0.0, 0.0);
    block->nextEntityId = 5;
    LayoutSpace& layout = drawing.addLayout();
    DxfEntityTarget target;
    target.block = block.get();
    target.layout = &layout;
    read(DxfPairText()
             .pairs({{0, "LINE"}, {8, "0"}, {67, "1"}, {10, "10"}, {11, "20"}})
             .pairs({{0, "VIEWPORT"}, {67, "1"}, {69, "2"}, {40, "10"}, {41, "10"}})
             .str(),
         target);
    ASSERT_EQ(block->entities.size(), 2u);
    EXPECT_EQ(block->entities[0]->id, 5);
    EXPECT_EQ(block->entities[0]->vertices[1].x, 10.0); // relative to the base point
    EXPECT_EQ(block->entities[1]->typeCode, EntityTypeViewport);
    EXPECT_TRUE(drawing.model.entities.empty());
    EXPECT_TRUE(layout.entities.empty());
    // A viewport inside a block is not listed among the layout's viewports.
    EXPECT_TRUE(layout.viewportIds.empty());
    // Ids came from the block's counter, so the model's counter has not moved.
    EXPECT_EQ(drawing.model.nextId, 0);
}

// The records give, in order, a closed LWPOLYLINE, a closed 3D POLYLINE (70 is 9, which is 8 for
// 3D plus 1 for closed), a closed 2D POLYLINE and a 3DFACE.
TEST_F(DxfRecordsToEntities, PolylinesAndFaces)
{
    read(DxfPairText()
             .pairs({{0, "LWPOLYLINE"}, {8, "0"}, {90, "4"}, {70, "1"}, {10, "0"}, {20, "0"}, {42, "0.5"}, {10, "4"},
                     {20, "0"}, {10, "4"}, {20, "3"}, {10, "0"}, {20, "3"}})
             .pairs({{0, "POLYLINE"}, {8, "0"}, {70, "9"}})
             .pairs({{0, "VERTEX"}, {10, "0"}, {20, "0"}, {30, "1"}, {0, "VERTEX"}, {10, "4"}, {30, "2"}})
             .pairs({{0, "VERTEX"}, {20, "3"}, {0, "VERTEX"}, {10, "0"}, {0, "SEQEND"}})
             .pairs({{0, "POLYLINE"}, {8, "0"}, {70, "1"}})
             .pairs({{0, "VERTEX"}, {10, "0"}, {20, "0"}, {42, "1"}, {0, "VERTEX"}, {10, "4"}, {0, "SEQEND"}})
             .pairs({{0, "3DFACE"}, {8, "0"}, {10, "0"}, {20, "0"}, {30, "5"}, {11, "1"}, {21, "0"}, {12, "1"},
                     {22, "1"}, {13, "1"}, {23, "1"}})
             .str());
    ASSERT_EQ(drawing.model.entities.size(), 4u);

    // A closed LWPOLYLINE stays closed, its first vertex not repeated.
    auto& lw = entity<mmPolyline>(0);
    EXPECT_EQ(lw.typeCode, EntityTypePolyline);
    ASSERT_EQ(lw.vertices.count, 4);
    EXPECT_TRUE(lw.closed);
    EXPECT_EQ(lw.vertices[3].y, 3.0);
    // A bulge belongs to the vertex read just before it. Vertices without group 42 get 0, so the
    // list is as long as the vertices.
    EXPECT_EQ(lw.bulges, (std::vector<double>{0.5, 0.0, 0.0, 0.0}));

    // A 2D POLYLINE keeps its arcs as a 2D polyline.
    auto& planar = entity<mmPolyline>(2);
    EXPECT_EQ(planar.typeCode, EntityTypePolyline);
    ASSERT_EQ(planar.vertices.count, 2);
    EXPECT_TRUE(planar.closed);
    EXPECT_EQ(planar.bulges, (std::vector<double>{1.0, 0.0}));

    auto& poly = entity<mm3DPolyline>(1);
    EXPECT_EQ(poly.typeCode, EntityType3DPolyline);
    ASSERT_EQ(poly.vertices.count, 4);
    EXPECT_TRUE(poly.closed);
    EXPECT_EQ(poly.vertices[1].z, 2.0);
    // The last VERTEX gives only its x, and its z is still the 2 of the second one: a coordinate
    // left out keeps the value of the vertex before.
    EXPECT_EQ(poly.vertices[3].z, 2.0);

    // A 3DFACE is a polyface of one face, its corners as read.
    auto& face = entity<mmPolyMesh>(3);
    EXPECT_EQ(face.typeCode, EntityTypePolyMesh);
    EXPECT_TRUE(face.singleFace);
    ASSERT_EQ(face.vertices.count, 4);
    ASSERT_EQ(face.faces.size(), 1u);
    // The fourth corner repeats the third, which is how a 3DFACE describes a triangle. It is kept,
    // so there are still four vertices.
    EXPECT_EQ(face.vertices[2].x, face.vertices[3].x);
    EXPECT_EQ(face.vertices[2].y, face.vertices[3].y);
}

// Coordinates include z, and angles in the model are in degrees whichever unit the record uses.
TEST_F(DxfRecordsToEntities, CurvesAndPoints)
{
    read(DxfPairText()
             .pairs({{0, "ELLIPSE"}, {8, "0"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "4"}, {40, "0.5"}, {41, "0"},
                     {42, "6.283185307179586"}})
             .pairs({{0, "ARC"}, {8, "0"}, {10, "1"}, {20, "1"}, {40, "2"}, {50, "10"}, {51, "100"}})
             .pairs({{0, "CIRCLE"}, {8, "0"}, {10, "5"}, {20, "6"}, {30, "9"}, {40, "2.5"}})
             .pairs({{0, "POINT"}, {8, "0"}, {10, "7"}, {20, "8"}, {30, "9"}})
             .pairs({{0, "LINE"}, {8, "0"}, {10, "1"}, {20, "2"}, {30, "3"}, {11, "4"}, {21, "5"}, {31, "6"}})
             .str());
    auto& ellipse = entity<mmEllipse>(0);
    EXPECT_EQ(ellipse.startAngle, 0.0);
    // The ELLIPSE record gives its end parameter in radians, 2 pi, which becomes 360 degrees.
    EXPECT_EQ(ellipse.endAngle, 360.0);
    // The major axis is the vector (3, 4), of length 5, and the ratio 0.5 makes the minor radius
    // 2.5.
    EXPECT_EQ(ellipse.majorRadius, 5.0);
    EXPECT_EQ(ellipse.minorRadius, 2.5);
    EXPECT_EQ(ellipse.vertices[0].x, 1.0);

    auto& arc = entity<mmArc>(1);
    EXPECT_EQ(arc.radius, 2.0);
    EXPECT_EQ(arc.startAngle, 10.0);
    EXPECT_EQ(arc.endAngle, 100.0);
    // DXF arcs run counter-clockwise, which the model holds as true.
    EXPECT_TRUE(arc.direction);

    auto& circle = entity<mmCircle>(2);
    EXPECT_EQ(circle.radius, 2.5);
    EXPECT_EQ(circle.vertices[0].z, 9.0);

    EXPECT_EQ(entity(3).typeCode, EntityTypePoint);
    EXPECT_EQ(entity(3).vertices[0].z, 9.0);
    EXPECT_EQ(entity(4).vertices[1].z, 6.0);
}

// Braces and formatting codes go. A code with a value, such as \H2.5x;, is removed up to its
// semicolon, while a switch such as \L loses just its two characters. The codes \P and \S stay in
// the text, and \~ becomes a space.
TEST(DxfMTextCodes, FormattingCodesAreRemovedTextIsKept)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    };
    const Case cases[] = {
        {L"{\\fArial|b0|i0;Hello\\P;World}", L"Hello\\PWorld"},
        {L"\\LUnderlined;text", L"Underlined;text"}, // a switch takes no value
        {L"\\Labc\\ldef", L"abcdef"},
        {L"Line\\Pnext", L"Line\\Pnext"}, // paragraph breaks stay
        {L"\\H2.5x;\\C1;Big", L"Big"},
        {L"1{\\H0.7x;\\S1/2;} or \\S3^4;", L"1\\S1/2; or \\S3^4;"}, // stacks stay for the layout
        {L"\\S1/2", L"\\S1/2"},            // a fraction cut short keeps its text
        {L"\\: abc^\\def", L"\\: abc^\\def"}, // escapes not drawn stay whole
        {L"a\\\\b \\{x\\} c\\~d", L"a\\\\b {x} c d"},
        {L"{a}{b}", L"ab"},
        {L"end\\", L"end\\"},
        {L"end\\L", L"end"},
        {L"end\\Lx", L"endx"},
        {L"end\\H", L"end"},
        {L"plain", L"plain"},
    };
    // The message gives the length of the input as a hint to which case failed.
    for (const Case& k : cases)
        EXPECT_EQ(cleanMTextCodes(k.in), k.out) << std::wstring(k.in).size();
}

// TEST and MTEXT differ in group 71: in an MTEXT it is the attachment point, 7 being bottom left.
TEST_F(DxfRecordsToEntities, Texts)
{
    read(DxfPairText()
             .pairs({{0, "TEXT"}, {8, "0"}, {10, "3"}, {20, "4"}, {40, "2.5"}, {50, "30"}, {1, "Hello"}, {72, "1"}})
             .pairs({{0, "MTEXT"}, {8, "0"}, {10, "5"}, {20, "6"}, {40, "1.5"}, {50, "45"}, {71, "7"},
                     {1, "{\\fArial;A\\PB}"}})
             .str());
    auto& text = entity<mmText>(0);
    EXPECT_EQ(text.text, L"Hello");
    EXPECT_EQ(text.height, 2.5);
    EXPECT_EQ(text.rotation, 30.0);
    EXPECT_EQ(text.horizontalAlignment, 1);
    // The box has a width, so the text was measured while it was read.
    EXPECT_LT(text.extent.minX, text.extent.maxX);

    auto& mtext = entity<mmMText>(1);
    // The font code and the braces are gone, and the paragraph break is left as \P.
    EXPECT_EQ(mtext.text, L"A\\PB");
    EXPECT_EQ(mtext.height, 1.5);
    EXPECT_EQ(mtext.rotation, 45.0);
    EXPECT_EQ(mtext.attachment, 7);
    EXPECT_EQ(mtext.vertices[0].y, 6.0);
}

// An aligned TEXT is drawn from the first point its alignment point, box and
// height give; aligned and fit texts keep their start point.
TEST_F(DxfRecordsToEntities, AlignedTextsStandWhereTheirAlignmentPutsThem)
{
    struct Case {
        const char* h;
        const char* v;
        double boxX; // 0 left edge, 0.5 middle, 1 right edge of the box at the alignment point
        double aboveBaseline; // alignment point above the baseline, in heights
    };
    // The first number is group 72 (1 centre, 2 right, 4 middle) and the second is group 73 (2
    // middle, 3 top).
    const Case cases[] = {{"1", "0", 0.5, 0.0}, {"2", "0", 1.0, 0.0}, {"4", "0", 0.5, 0.5}, {"0", "2", 0.0, 0.5},
                          {"1", "3", 0.5, 1.0}, {"2", "2", 1.0, 0.5}};
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.h) + "/" + k.v);
        // Empties the model so that entity 0 is the text of this case.
        drawing.model.clear();
        read(DxfPairText()
                 .pairs({{0, "TEXT"}, {8, "0"}, {10, "0"}, {20, "0"}, {11, "50"}, {21, "20"}, {40, "2"},
                         {1, "CENTRE"}, {72, k.h}, {73, k.v}})
                 .str());
        const auto& text = entity<mmText>(0);
        // The width is taken from the box itself, so the expected position does not depend on the
        // font in use.
        const double width = text.extent.maxX - text.extent.minX;
        // The allowance is 0.02 of the text height 2. The vertical check below needs no such room,
        // since it depends on the height alone: a top-aligned text stands at 20 - 2 = 18.
        EXPECT_NEAR(text.extent.minX + k.boxX * width, 50.0, 0.02 * 2.0);
        EXPECT_NEAR(text.vertices[0].y + k.aboveBaseline * 2.0, 20.0, 1e-9);
    }
    // 3 is aligned and 5 is fit. The start point (7, 8) must win over the second point (50, 20).
    for (const char* h : {"3", "5"}) {
        drawing.model.clear();
        read(DxfPairText()
                 .pairs({{0, "TEXT"}, {8, "0"}, {10, "7"}, {20, "8"}, {11, "50"}, {21, "20"}, {40, "2"},
                         {1, "FIT"}, {72, h}})
                 .str());
        EXPECT_EQ(entity<mmText>(0).vertices[0].x, 7.0) << h;
        EXPECT_EQ(entity<mmText>(0).vertices[0].y, 8.0) << h;
    }
}

// The INSERT of "door" finds the block DOOR and takes over the block's own spelling. The one of
// "window" names no block and leaves no entity.
TEST_F(DxfRecordsToEntities, InsertBindsByNameIgnoringCase)
{
    // The id 4 is unlike any default, so finding it in the reference shows that the name was
    // looked up.
    auto door = std::make_shared<mmBlock>(L"DOOR", 4, 0.0, 0.0, 0.0);
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(1, 0, 0));
    door->addObject(line);
    addBlock(drawing.model, door);

    read(DxfPairText()
             .pairs({{0, "INSERT"}, {8, "0"}, {2, "door"}, {10, "10"}, {20, "20"}, {41, "2"}, {42, "3"}, {50, "90"}})
             .pairs({{0, "INSERT"}, {8, "0"}, {2, "window"}})
             .str());
    ASSERT_EQ(drawing.model.entities.size(), 1u);
    auto& ref = entity<mmBlockRef>(0);
    EXPECT_EQ(ref.blockId, 4);
    EXPECT_EQ(ref.blockName, L"DOOR");
    EXPECT_EQ(ref.scaleX, 2.0);
    EXPECT_EQ(ref.scaleY, 3.0);
    EXPECT_EQ(ref.rotation, 90.0);
    EXPECT_EQ(ref.vertices[0].x, 10.0);
    ASSERT_EQ(ref.children.size(), 1u);
    // The child is scaled by 2 along x, then turned by 90 degrees.
    EXPECT_NEAR(ref.children[0]->vertices[1].x, 0.0, 1e-9);
    // The end point (1, 0) becomes (2, 0) and then (0, 2). The insertion point (10, 20) is not
    // added: the children stay relative to it.
    EXPECT_NEAR(ref.children[0]->vertices[1].y, 2.0, 1e-9);
    // Only the INSERT that was built has used an id.
    EXPECT_EQ(drawing.model.nextId, 1);
}

// Two of the four viewports remain. The one with group 69 at 1 stands for the sheet itself and is
// left out, and so is the one with 67 at 0, which is not on paper.
TEST_F(DxfRecordsToEntities, ViewportsGoToTheLayout)
{
    LayoutSpace& layout = drawing.addLayout();
    DxfEntityTarget target;
    target.layout = &layout;
    read(DxfPairText()
             .pairs({{0, "VIEWPORT"}, {8, "WALLS"}, {67, "1"}, {10, "100"}, {20, "50"}, {40, "80"}, {41, "40"},
                     {69, "1"}})
             .pairs({{0, "VIEWPORT"}, {8, "WALLS"}, {67, "1"}, {10, "100"}, {20, "50"}, {40, "80"}, {41, "40"},
                     {69, "2"}, {12, "7"}, {22, "8"}, {45, "20"}})
             .pairs({{0, "VIEWPORT"}, {67, "0"}, {69, "3"}, {40, "80"}, {41, "40"}})
             .pairs({{0, "VIEWPORT"}, {67, "1"}, {69, "4"}, {10, "5"}, {20, "5"}, {40, "10"}, {41, "0"}})
             .str(),
         target);
    EXPECT_TRUE(drawing.model.entities.empty());
    ASSERT_EQ(layout.entities.size(), 2u);
    auto& vp = static_cast<mmViewport&>(*layout.entities[0]);
    EXPECT_EQ(layout.viewportIds, (std::vector<int32_t>{vp.id, layout.entities[1]->id}));
    // Counts the viewports kept, from 0, and is not the number 2 from group 69.
    EXPECT_EQ(vp.viewportIndex, 0);
    EXPECT_EQ(vp.layerId, 1); // WALLS, ByLayer
    EXPECT_EQ(vp.color, 0x0000FF);
    EXPECT_EQ(vp.colorSetting, 256);
    ASSERT_EQ(vp.vertices.count, 4);
    // The frame is 80 x 40 around (100, 50), so its left edge is at 100 - 40 = 60 and its top at
    // 50 + 20 = 70.
    EXPECT_EQ(vp.vertices[0].x, 60.0);
    EXPECT_EQ(vp.vertices[2].y, 70.0);
    // 80 x 40 on the sheet showing 20 high: 40 x 20 around (7, 8).
    EXPECT_EQ(vp.viewWindow.minX, -13.0);
    EXPECT_EQ(vp.viewWindow.maxX, 27.0);
    EXPECT_EQ(vp.viewWindow.minY, -2.0);
    EXPECT_EQ(vp.viewWindow.maxY, 18.0);
    // The host hears only of the viewports that were kept, and is given the very objects the
    // layout holds.
    ASSERT_EQ(host.viewports.size(), 2u);
    EXPECT_EQ(host.viewports[0], &vp);

    // A frame without height and no view: nothing is divided by zero.
    auto& flat = static_cast<mmViewport&>(*layout.entities[1]);
    EXPECT_EQ(flat.viewportIndex, 1);
    EXPECT_TRUE(std::isfinite(flat.viewWindow.minX) && std::isfinite(flat.viewWindow.maxX));
    EXPECT_TRUE(std::isfinite(flat.viewWindow.minY) && std::isfinite(flat.viewWindow.maxY));
}

// Four dimensions are built, two in the model and one each on a layout and in a block. Their block
// names must differ across these three places as well.
TEST_F(DxfRecordsToEntities, DimensionsTakeTheirStyleAndUniqueBlockNames)
{
    // Sizes unlike those of the standard style, so that values taken from this style can be told
    // apart.
    DimStyle big = DimStyle::makeStandard(drawing.nextDimStyleId++);
    big.name = L"Big";
    big.textHeight = 5.0;
    big.arrowSize = 4.0;
    big.arrowType = 1;
    drawing.dimStyles.emplace(big.id, big);
    // Takes the name "*D2" before the read, so that the generated names have to step around it.
    addBlock(drawing.model, std::make_shared<mmBlock>(L"*D2", drawing.nextBlockId++, 0.0, 0.0, 0.0));
    LayoutSpace& layout = drawing.addLayout();
    auto block = std::make_shared<mmBlock>(L"B", drawing.nextBlockId++, 0.0, 0.0, 0.0);

    // The 32 in group 70 is a flag added to the kind, which is 0, linear. The text has no group 0
    // at its end, so pairs appended later still belong to this record.
    const std::string linear = DxfPairText()
                                   .pairs({{0, "DIMENSION"}, {8, "0"}, {70, "32"}, {13, "0"}, {23, "0"},
                                           {14, "10"}, {24, "0"}, {10, "10"}, {20, "5"}, {11, "5"}, {21, "5"}})
                                   .str();
    const auto styled = [&](const char* style) { return linear + DxfPairText()(3, style).str(); };
    DxfEntityTarget toLayout;
    toLayout.layout = &layout;
    // "BIG" must find the style "Big" regardless of case, and an empty name falls back to the
    // current style.
    read(styled("BIG") + styled("") + DxfPairText().pairs({{0, "DIMENSION"}, {70, "20"}}).str());
    read(linear + DxfPairText()(67, "1").str(), toLayout);
    DxfEntityTarget toBlock;
    toBlock.block = block.get();
    read(linear, toBlock);

    ASSERT_EQ(drawing.model.entities.size(), 2u); // kind 20 is dropped
    auto& first = entity<mmDimension>(0);
    EXPECT_EQ(first.styleId, big.id);
    EXPECT_EQ(first.textHeight, 5.0);
    EXPECT_EQ(first.arrowSize, 4.0);
    // The text height and arrow size come from the style, but the arrow type is expected as 0
    // although the style holds 1.
    EXPECT_EQ(first.arrowType, 0);
    EXPECT_EQ(first.kind, DimensionLinear);
    EXPECT_EQ(first.P1.x, 10.0);
    EXPECT_EQ(first.P4.y, 5.0);
    EXPECT_EQ(entity<mmDimension>(1).styleId, drawing.currentDimStyle);
    EXPECT_EQ(entity<mmDimension>(1).textHeight, 2.5);

    ASSERT_EQ(layout.entities.size(), 1u);
    ASSERT_EQ(block->entities.size(), 1u);
    const std::vector<std::wstring> names = {
        entity<mmDimension>(0).blockName, entity<mmDimension>(1).blockName,
        static_cast<mmDimension&>(*layout.entities[0]).blockName,
        static_cast<mmDimension&>(*block->entities[0]).blockName};
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A search from position 0 alone succeeds only when the name begins with "*D".
        EXPECT_EQ(names[i].rfind(L"*D", 0), 0u);
        EXPECT_NE(names[i], L"*D2"); // held by a block already
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(names[i], names[j]);
    }
}

// Control points of a cubic over the knot range 0..2.
std::string wideSpline()
{
    // The counts fit together: 5 control points of degree 3 need 5 + 3 + 1 = 9 knots.
    return DxfPairText()
        .pairs({{0, "SPLINE"}, {8, "0"}, {71, "3"}, {72, "9"}, {73, "5"}, {74, "0"}, {40, "0"}, {40, "0"},
                {40, "0"}, {40, "0"}, {40, "1"}, {40, "2"}, {40, "2"}, {40, "2"}, {40, "2"}})
        .pairs({{10, "100"}, {20, "50"}, {30, "0"}, {10, "101"}, {20, "52"}, {30, "0"}, {10, "102"}, {20, "50"},
                {30, "0"}, {10, "103"}, {20, "52"}, {30, "0"}, {10, "104"}, {20, "50"}, {30, "0"}})
        .str();
}

// The knots run over 0..2 and the points lie far from the origin, so both the scaling of the knots
// and the offset have to be right.
TEST_F(DxfRecordsToEntities, SplineOverAnyKnotRangeDrawsTheWholeCurve)
{
    // Matches the first control point, which is therefore held as 0.
    host.offX = 100.0;
    host.offY = 50.0;
    read(wideSpline());
    auto& spline = entity<mmSpline>(0);
    EXPECT_EQ(spline.order, 4);
    EXPECT_EQ(spline.offsetX, 100.0);
    // Held less the offset.
    EXPECT_EQ(spline.controlPoints[0], 0.0);
    // Three numbers are stored per point, so index 12 is the x of the fifth one: 104 - 100 = 4.
    EXPECT_EQ(spline.controlPoints[12], 4.0);
    // The knots run over 0..1 and give the file's back; the vertices are
    // the control points, in drawing coordinates.
    EXPECT_EQ(spline.knots, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
    EXPECT_EQ(spline.fileKnots(), (std::vector<double>{0, 0, 0, 0, 1, 2, 2, 2, 2}));
    ASSERT_EQ(spline.vertices.count, 5);
    EXPECT_EQ(spline.vertices[0].x, 100.0);
    EXPECT_EQ(spline.vertices[4].x, 104.0);
    EXPECT_EQ(spline.vertices[4].y, 50.0);
    // The tessellation runs from the first to the last control point.
    EXPECT_NEAR(spline.curvePoints[0][0], 0.0f, 1e-4);
    // The curve points are held less the offset too, so the curve ends at 4 and not at 104.
    EXPECT_NEAR(spline.curvePoints[mmSpline::TessellationPoints - 1][0], 4.0f, 1e-3);
}

// 4 knots and 2 points would suit degree 1, so the degree is the only thing wrong. With the two
// extreme values, adding to or subtracting from the degree before checking it would overflow an
// int.
TEST_F(DxfRecordsToEntities, SplineOfAnUnusableDegreeBuildsNothing)
{
    for (const char* degree : {"0", "12", "-2147483648", "2147483647"}) {
        read(DxfPairText()
                 .pairs({{0, "SPLINE"}, {8, "0"}, {71, degree}, {72, "4"}, {73, "2"}, {40, "0"}, {40, "0"},
                         {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"}, {30, "0"}, {10, "1"}, {20, "1"}, {30, "0"}})
                 .str());
        EXPECT_TRUE(drawing.model.entities.empty()) << degree;
    }
}

// With no control points or knots in the record, the reader has to work them out from the four fit
// points, which become the vertices.
TEST_F(DxfRecordsToEntities, SplineWithFitPointsOnlyIsInterpolated)
{
    read(DxfPairText()
             .pairs({{0, "SPLINE"}, {8, "0"}, {71, "3"}, {72, "0"}, {73, "0"}, {74, "4"}, {11, "0"}, {21, "0"},
                     {31, "0"}, {11, "3"}, {21, "4"}, {31, "0"}, {11, "6"}, {21, "0"}, {31, "0"}, {11, "9"},
                     {21, "4"}, {31, "0"}})
             .str());
    auto& spline = entity<mmSpline>(0);
    ASSERT_EQ(spline.vertices.count, 4);
    EXPECT_EQ(spline.vertices[1].y, 4.0);
    EXPECT_FALSE(spline.controlPoints.empty());
    EXPECT_FALSE(spline.knots.empty());
    // The curve must pass through the first and the last fit point. The host's offset is zero
    // here, so the numbers compare directly.
    const auto& last = spline.curvePoints[mmSpline::TessellationPoints - 1];
    EXPECT_NEAR(spline.curvePoints[0][0], 0.0f, 1e-3);
    EXPECT_NEAR(last[0], 9.0f, 1e-3);
    EXPECT_NEAR(last[1], 4.0f, 1e-3);
}

// An image and a hatch take their layer and colour from the record as other entities do.
TEST_F(DxfRecordsToEntities, ImagesAndHatches)
{
    read(DxfPairText()
             .pairs({{0, "IMAGE"}, {8, "WALLS"}, {62, "3"}, {10, "1"}, {20, "2"}, {11, "0.5"}, {22, "0.25"},
                     {13, "100"}, {23, "40"}, {340, "1F"}})
             .pairs({{0, "HATCH"}, {8, "WALLS"}, {62, "3"}, {2, "SOLID"}, {70, "1"}, {91, "1"}, {92, "2"},
                     {72, "0"}, {73, "1"}, {93, "3"}, {10, "0"}, {20, "0"}, {10, "4"}, {20, "0"}, {10, "4"},
                     {20, "4"}, {97, "0"}, {75, "0"}, {76, "1"}})
             .str());
    ASSERT_EQ(drawing.model.entities.size(), 2u);
    auto& image = entity<GLTexture>(0);
    EXPECT_EQ(image.layerId, 1);
    EXPECT_EQ(image.colorSetting, 3);
    // Handles are hexadecimal text, so "1F" is 31.
    EXPECT_EQ(image.defHandle, 0x1F);
    EXPECT_EQ(image.width, 100);
    ASSERT_EQ(image.vertices.count, 5);
    // The image is 100 x 40 pixels, each 0.5 wide and 0.25 high. From (1, 2) the opposite corner
    // is at 1 + 50 = 51 and 2 + 10 = 12.
    EXPECT_EQ(image.vertices[2].x, 51.0);
    EXPECT_EQ(image.vertices[2].y, 12.0);
    // The outline is closed by repeating its first corner, hence five vertices for four corners.
    EXPECT_EQ(image.vertices[4].x, 1.0);

    auto& hatch = entity<mmHatch>(1);
    EXPECT_EQ(hatch.layerId, 1);
    EXPECT_EQ(hatch.colorSetting, 3);
    // The image took id 0 from the model's counter, so the hatch gets the next one.
    EXPECT_EQ(hatch.id, 1);
    EXPECT_TRUE(hatch.solid);
    EXPECT_EQ(hatch.loops.size(), 1u);
}

} // namespace
