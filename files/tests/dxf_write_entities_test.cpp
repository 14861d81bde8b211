/*
 * Writes entities as DXF records and checks the pairs that come out, first one record at a time in
 * memory, then whole files on disk. In the memory tests an entity goes through EntityWriter into a
 * byte buffer, is split into code and text pairs, and is compared as text, so number formatting
 * and the case of hex digits count. The file tests save a drawing with writeDxfDrawing and read it
 * back with readDxfDrawing or with a Python script using ezdxf. Dimension blocks have to be built
 * after the dimensions are in the drawing and before such a save. The make functions at the top
 * supply entities with known numbers that the expected values are derived from.
 */
#include "dxf_write_entities.h"

#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "color_palette.h"
#include "dimension.h"
#include "dxf_dimension_blocks.h"
#include "dxf_context.h"
#include "dxf_memory_output.h"
#include "dxf_open.h"
#include "dxf_written_pairs.h"
#include "ellipse.h"
#include "ezdxf_runner.h"
#include "glyph_table.h"
#include "hatch.h"
#include "line.h"
#include "mtext.h"
#include "point_entity.h"
#include "polyline.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "spline.h"
#include "temp_environment.h"
#include "text.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Writes entities into an open ENTITIES section held in memory, with the
// table names a save would have given them.
class EntityWriter {
public:
    // Takes the layer and dimension style names over at construction, so a layer a test needs must
    // be in the drawing before the writer is made. The drawing is also kept by address and must
    // outlive the writer.
    explicit EntityWriter(const DrawingData& drawing, ImageDefMap* images = nullptr)
        : ctx(out.context, drawing, images)
    {
        // The entity writer refuses to write when this section is not marked open: write then
        // returns false and uses no handle.
        out.context.openSection = DxfSectionEntities;
        // The position in this list is the line type index of an entity: setting 3 is written as
        // DASHED, while 9 lies past the end and gives no group 6 pair.
        ctx.lineTypeNames = {L"ByLayer", L"ByBlock", L"Continuous", L"DASHED"};
        for (const auto& [id, layer] : drawing.layers)
            ctx.layerNames[id] = layer.name;
        for (const auto& [id, style] : drawing.dimStyles)
            ctx.dimStyleNames[id] = style.name;
        // The block index is keyed by the address of a space together with a block id, so a test
        // that registers a block has to use this same address.
        ctx.space = &drawing.model;
    }

    // False means that the entity could not go out, as with no ENTITIES section open or an INSERT
    // whose block is not in the file. An entity left out on purpose, such as one made by an
    // extension, still gives true.
    bool write(const mmObject& entity) { return writeDxfEntities(ctx, entity); }

    // Ends the output before its bytes are split, so it belongs after the last write. The tests
    // here call it once per writer.
    std::vector<WrittenPair> pairs()
    {
        out.finish();
        return splitWrittenPairs(out.bytes());
    }

    // Has to stay declared before ctx: members are constructed in the order of declaration, and
    // ctx is built on out.context.
    DxfMemoryOutput out;
    DxfWriteContext ctx;
};

// A drawing with layer "0", style "Standard" and a layer of 40 characters.
class EntityRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset supplies layer "0" and the style "Standard". It has to come before the extra
        // layer is added, which then sits beside them under id 1.
        drawing.reset();
        Layer walls = Layer::makeDefault(1, LongLayer);
        drawing.layers[1] = walls;
    }

    // The single record of the type among the pairs written for one entity.
    std::vector<WrittenPair> writeOne(const mmObject& entity, const char* type, bool paperSpace = false)
    {
        // A fresh writer per call keeps the output down to this one entity and starts the handles
        // again at 891, so two records made in one test do not influence each other.
        EntityWriter writer(drawing);
        writer.ctx.paperSpace = paperSpace;
        // An EXPECT rather than an ASSERT, because a fatal googletest assertion may not be used in
        // a function that returns a value.
        EXPECT_TRUE(writer.write(entity));
        const auto pairs = writer.pairs();
        return recordAt(pairs, findPair(pairs, 0, type));
    }

    // Forty characters, more than the 31 that R12 allowed for table names, so a name cut to the
    // old limit would show up in the layer tests.
    static constexpr const wchar_t* LongLayer = L"Walls of the second floor, east wing 123";
    DrawingData drawing;
};

// Each code's first value in the record, as a table of code and text.
void expectValues(const std::vector<WrittenPair>& record, std::initializer_list<std::pair<int, const char*>> expected)
{
    // Takes the first pair with the code. Where a code repeats within a record, such as group 10
    // in splines and hatches, the tests use values and pick the position instead.
    for (const auto& [code, value] : expected)
        EXPECT_EQ(valueOf(record, code), value) << "group " << code;
}

// Colour 256 stands for ByLayer and leaves the record without a group 62 pair. Lineweight -1 is
// also ByLayer but is written, as "-1".
EntityHandle<mmLine> makeLine(double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint({x0, y0, 0.0});
    line->addPoint({x1, y1, 0.0});
    line->colorSetting = 256;
    line->lineWeightSetting = -1;
    line->lineTypeSetting = LineTypeByLayer;
    return line;
}

// Sets colour 256 as makeLine does. Lineweight and line type stay as the pool hands them out, so
// tests that look at those set them first.
EntityHandle<mmCircle> makeCircle(double x, double y, double r)
{
    auto circle = makePooledEntity<mmCircle>();
    circle->addPoint({x, y, 0.0});
    circle->radius = r;
    circle->colorSetting = 256;
    return circle;
}

// Angles are in degrees, and direction false makes the arc clockwise. The colour setting is left
// alone, which is why ezdxf later reports color=0 for this arc but 256 for a circle.
EntityHandle<mmArc> makeArc(double x, double y, double r, double start, double end, bool direction = true)
{
    auto arc = makePooledEntity<mmArc>(mmPoint(x, y, 0.0));
    arc->radius = r;
    arc->startAngle = start;
    arc->endAngle = end;
    arc->direction = direction;
    return arc;
}

// The axis vector carries only the direction; the lengths are in a and b, and b may be the larger
// one. Angles are parameters in degrees, measured from the axis that belongs to a.
EntityHandle<mmEllipse> makeEllipse(double x, double y, double axisX, double axisY, double a, double b,
                                    double start, double end)
{
    auto ellipse = makePooledEntity<mmEllipse>();
    ellipse->addPoint({x, y, 0.0});
    ellipse->majorAxis = mmPoint(axisX, axisY, 0.0);
    ellipse->majorRadius = a;
    ellipse->minorRadius = b;
    ellipse->startAngle = start;
    ellipse->endAngle = end;
    return ellipse;
}

// Builds one Bezier segment: as many control points as the order, and twice as many knots, the
// first half 0 and the second half 1. Order 4 gives the points (0,0), (10,5), (20,0), (30,5),
// eight knots and degree 3.
EntityHandle<mmSpline> makeSpline(int order)
{
    auto spline = makePooledEntity<mmSpline>();
    spline->order = order;
    const int count = order;
    for (int i = 0; i < count; ++i) {
        // Control points are stored flat, three floats to a point, unlike the fit points added
        // below as vertices.
        spline->controlPoints.insert(spline->controlPoints.end(),
                                     {static_cast<float>(i * 10), static_cast<float>(i % 2 * 5), 0.0f});
    }
    for (int i = 0; i < count + order; ++i)
        spline->knots.push_back(i < order ? 0.0f : 1.0f);
    spline->addPoint({0.0, 0.0, 0.0});
    spline->addPoint({10.0 * (count - 1), 0.0, 0.0});
    return spline;
}

// Mind the order of the arguments: P4 comes before P2 and P3. Linear and aligned dimensions need
// P0, P1 and P4, while radius and diameter pass empty P0 and P1 and use P4 and P2.
EntityHandle<mmDimension> makeDimension(DimensionKind kind, mmPoint p0, mmPoint p1, mmPoint p4,
                                        mmPoint p2 = {}, mmPoint p3 = {})
{
    auto d = makePooledEntity<mmDimension>();
    d->kind = kind;
    d->initDefinitionPoints();
    d->P0 = p0;
    d->P1 = p1;
    d->P2 = p2;
    d->P3 = p3;
    d->P4 = p4;
    d->colorSetting = 256;
    d->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 1.0f);
    return d;
}

// The corners span 20 to 120 by 30 to 90, so the frame is 100 by 60 around (70, 60). The view
// window from (100, 200) to (500, 440) is 400 by 240 around (300, 320), the same proportions as
// the frame.
EntityHandle<mmViewport> makeViewport(int index)
{
    auto viewport = makePooledEntity<mmViewport>();
    for (const auto& [x, y] : {std::pair{20.0, 30.0}, {120.0, 30.0}, {120.0, 90.0}, {20.0, 90.0}})
        viewport->addPoint({x, y, 0.0});
    viewport->viewportIndex = index;
    viewport->viewWindow = {100.0, 200.0, 500.0, 440.0};
    return viewport;
}

// 640 by 480 pixels of 0.5 by 0.25 units cover 320 by 120 drawing units. The outline is derived
// last, once origin, size and pixel size are all set.
EntityHandle<GLTexture> makeImage(const std::wstring& file, double x, double y)
{
    auto image = makePooledEntity<GLTexture>();
    image->fileName = file;
    image->width = 640;
    image->height = 480;
    image->originX = x;
    image->originY = y;
    image->pixelSizeX = 0.5;
    image->pixelSizeY = 0.25;
    image->setOutlineFromGeoreference();
    return image;
}

// Collects the values in file order and keeps repeats, so an empty result proves that the code is
// absent.
std::vector<std::string> values(const std::vector<WrittenPair>& record, int code)
{
    std::vector<std::string> found;
    for (const WrittenPair& pair : record)
        if (pair.code == code)
            found.push_back(pair.value);
    return found;
}

// Formats as the Python script's "%.4f" does, so computed coordinates can be placed in the
// expected lines.
std::string fixed4(double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.4f", value);
    return text;
}

// Position of the first pair with the code in the record; -1 when none.
long positionOf(const std::vector<WrittenPair>& record, int code)
{
    for (std::size_t i = 0; i < record.size(); ++i)
        if (record[i].code == code)
            return static_cast<long>(i);
    return -1;
}

// ---- the walk and the common head

TEST_F(EntityRecords, LineIsWrittenPairForPair)
{
    // Comparing the complete list fixes the order as well: handle, owner, layer, lineweight and
    // line type come before the AcDbLine marker and the coordinates. Handle 37b is the starting
    // counter 891 in hex, and one record moves the counter on to 892.
    auto line = makeLine(0.0, 0.0, 10.0, 5.0);
    EntityWriter writer(drawing);
    ASSERT_TRUE(writer.write(*line));
    EXPECT_EQ(writer.ctx.handleCounter, 892u);
    const std::vector<WrittenPair> expected = {
        {0, "LINE"},          {5, "37b"},        {330, "1F"},       {100, "AcDbEntity"}, {8, "0"},
        {370, "-1"},          {6, "ByLayer"},    {100, "AcDbLine"}, {10, "0.0"},    {20, "0.0"},
        {30, "0.0"},     {11, "10.0"}, {21, "5.0"},  {31, "0.0"},
    };
    EXPECT_EQ(writer.pairs(), expected);
}

TEST_F(EntityRecords, ColourPairForByBlockAndPaletteIndexes)
{
    // Settings 0 to 255 are written as they are. ByLayer (256), a value beyond the palette such as
    // 0x00FF00, and the negative -3 leave the pair out.
    const struct {
        int setting;
        const char* written; // empty: no 62 pair
    } cases[] = {{256, ""}, {0, "0"}, {5, "5"}, {255, "255"}, {0x00FF00, ""}, {-3, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        auto line = makeLine(0, 0, 1, 1);
        line->colorSetting = c.setting;
        if (c.setting >= 1 && c.setting <= 255)
            line->color = static_cast<int>(colorIndexToRgb(c.setting));
        const auto record = writeOne(*line, "LINE");
        EXPECT_EQ(valueOf(record, 62), c.written);
        // valueOf gives an empty string for a missing code, so the count is what tells a missing
        // pair from one with an empty value.
        EXPECT_EQ(values(record, 62).size(), c.written[0] ? 1u : 0u);
    }
}

TEST_F(EntityRecords, LineweightIsAValidDxfValue)
{
    // DXF accepts a fixed set of lineweights. So 27, between the valid 25 and 30, becomes 25, 1
    // becomes 0, 500 is held to the largest value 211, and a negative number below -3 becomes -3.
    const struct {
        int setting;
        const char* written;
    } cases[] = {{-1, "-1"}, {-2, "-2"}, {-7, "-3"}, {0, "0"}, {1, "0"}, {25, "25"}, {27, "25"}, {100, "100"},
                 {500, "211"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        auto line = makeLine(0, 0, 1, 1);
        line->lineWeightSetting = c.setting;
        EXPECT_EQ(valueOf(writeOne(*line, "LINE"), 370), c.written);
    }
    // Checks a second entity type, since the lineweight belongs to the common head and not to the
    // line's own part.
    auto circle = makeCircle(0, 0, 1);
    circle->lineWeightSetting = 25;
    EXPECT_EQ(valueOf(writeOne(*circle, "CIRCLE"), 370), "25");
}

TEST_F(EntityRecords, PaperSpaceFlagFollowsTheLayer)
{
    // The 67 pair comes from the writer's paperSpace setting and not from the entity: the same
    // circle has it in one record and lacks it in the other.
    auto circle = makeCircle(1, 2, 3);
    const auto paper = writeOne(*circle, "CIRCLE", true);
    EXPECT_EQ(valueOf(paper, 67), "1");
    EXPECT_EQ(positionOf(writeOne(*circle, "CIRCLE", false), 67), -1);
}

TEST_F(EntityRecords, LayerNamesAreWrittenWhole)
{
    auto line = makeLine(0, 0, 1, 1);
    line->layerId = 1;
    EXPECT_EQ(valueOf(writeOne(*line, "LINE"), 8), "Walls of the second floor, east wing 123");
    // An id without a layer falls back to layer "0", so the record still names a layer.
    line->layerId = 77; // no such layer
    EXPECT_EQ(valueOf(writeOne(*line, "LINE"), 8), "0");
}

TEST_F(EntityRecords, LinetypeNameComesFromTheTable)
{
    auto circle = makeCircle(0, 0, 1);
    circle->lineTypeSetting = 3;
    EXPECT_EQ(valueOf(writeOne(*circle, "CIRCLE"), 6), "DASHED");
    circle->lineTypeSetting = 9; // not in the file's LTYPE table
    EXPECT_EQ(positionOf(writeOne(*circle, "CIRCLE"), 6), -1);

    // Reports the index the entity holds, whether or not the line type table has it: 9 comes back
    // although no pair was written for it. For an entity made by an extension, which gets no
    // record, the answer is -1.
    EXPECT_EQ(dxfEntityLineType(*circle), 9);
    mmText text;
    text.lineTypeSetting = 4;
    EXPECT_EQ(dxfEntityLineType(text), 4);
    circle->extensionCreated = true;
    EXPECT_EQ(dxfEntityLineType(*circle), -1);
}

TEST_F(EntityRecords, OwnerIsTheSpaceBeingWritten)
{
    auto line = makeLine(0, 0, 1, 1);
    EntityWriter writer(drawing);
    // The owner appears with capital hex digits, "3A0", while the entities' own handles are in
    // small letters, as in "37b". The comparison is of text, so the case matters.
    writer.ctx.ownerHandle = 0x3A0;
    ASSERT_TRUE(writer.write(*line));
    EXPECT_EQ(valueOf(writer.pairs(), 330), "3A0");
}

TEST_F(EntityRecords, NothingIsWrittenOutsideEntitiesOrForModuleGraphics)
{
    auto line = makeLine(0, 0, 1, 1);
    {
        EntityWriter writer(drawing);
        // With just the BLOCKS section open the write fails, and the counter is still 891
        // afterwards, so the refused entity has not used up a handle.
        writer.out.context.openSection = DxfSectionBlocks;
        EXPECT_FALSE(writer.write(*line));
        EXPECT_TRUE(writer.pairs().empty());
        EXPECT_EQ(writer.ctx.handleCounter, 891u);
    }
    EntityWriter writer(drawing);
    // Graphics made by an extension are skipped without counting as a failure: the result is true
    // and the output stays empty.
    line->extensionCreated = true;
    EXPECT_TRUE(writer.write(*line));
    EXPECT_TRUE(writer.pairs().empty());
}

// ---- basic records

TEST_F(EntityRecords, PolylinesWithAndWithoutBulges)
{
    mmPolyline straight;
    straight.addPoint({0, 0, 0});
    straight.addPoint({10, 0, 0});
    straight.addPoint({10, 10, 0});
    auto record = writeOne(straight, "LWPOLYLINE");
    EXPECT_EQ(valueOf(record, 90), "3");
    EXPECT_EQ(valueOf(record, 70), "0");
    EXPECT_TRUE(values(record, 42).empty());

    straight.closed = true;
    // With bulges set, a 42 pair follows for the straight vertices too. Three vertices therefore
    // give 0.0, 0.5 and 0.0, and the values stay in step with the points.
    straight.bulges = {0.0, 0.5, 0.0};
    record = writeOne(straight, "LWPOLYLINE");
    EXPECT_EQ(valueOf(record, 70), "1");
    EXPECT_EQ(values(record, 42), (std::vector<std::string>{"0.0", "0.5", "0.0"}));
    EXPECT_EQ(values(record, 20), (std::vector<std::string>{"0.0", "0.0", "10.0"}));
}

TEST_F(EntityRecords, ClosedPolyline3dHasVerticesAndSeqend)
{
    mm3DPolyline polyline;
    polyline.addPoint({0, 0, 1});
    polyline.addPoint({5, 0, 2});
    polyline.addPoint({5, 5, 3});
    polyline.closed = true;
    EntityWriter writer(drawing);
    ASSERT_TRUE(writer.write(polyline));
    // Five handles are used: the POLYLINE head takes 37b, the three vertices 37c to 37e, and
    // SEQEND 37f.
    EXPECT_EQ(writer.ctx.handleCounter, 891u + 5u);
    const auto pairs = writer.pairs();
    const auto head = recordAt(pairs, findPair(pairs, 0, "POLYLINE"));
    // 8 marks a 3D polyline and 1 a closed one, together 9.
    EXPECT_EQ(valueOf(head, 70), "9");
    EXPECT_EQ(valueOf(head, 66), " 1");
    EXPECT_EQ(countPairs(pairs, 0, "VERTEX"), 3);
    long at = findPair(pairs, 0, "VERTEX");
    for (const char* z : {"1.0", "2.0", "3.0"}) {
        const auto vertex = recordAt(pairs, at);
        // Vertices and SEQEND name the POLYLINE as their owner, not the space it stands in.
        EXPECT_EQ(valueOf(vertex, 330), valueOf(head, 5));
        EXPECT_EQ(valueOf(vertex, 30), z);
        EXPECT_EQ(vertex.back(), (WrittenPair{70, "32"}));
        // Starts one pair past the vertex just checked; otherwise the search would find the same
        // one again.
        at = findPair(pairs, 0, "VERTEX", static_cast<std::size_t>(at) + 1);
    }
    const auto seqend = recordAt(pairs, findPair(pairs, 0, "SEQEND"));
    EXPECT_EQ(valueOf(seqend, 330), valueOf(head, 5));
    EXPECT_EQ(valueOf(seqend, 5), "37f");
}

TEST_F(EntityRecords, SplineOffsetAppliesOutsideBlocksOnly)
{
    auto spline = makeSpline(4);
    // The offset is added to the control points on writing: x 0 becomes 1000, and y 5 of the
    // second point becomes 5 - 500 = -495.
    spline->offsetX = 1000.0;
    spline->offsetY = -500.0;
    auto record = writeOne(*spline, "SPLINE");
    expectValues(record, {
        {71, "3"},
        {72, "8"},
        {73, "4"},
        {74, "2"},
    });
    EXPECT_EQ(values(record, 10).front(), "1000.0");
    EXPECT_EQ(values(record, 20)[1], "-495.0");
    EXPECT_EQ(values(record, 11).back(), "30.0"); // fit points as stored

    EntityWriter writer(drawing);
    // Inside a block the same spline is written without its offset, so the control points come out
    // as stored. The section value is a set of flags and here carries both BLOCKS and ENTITIES.
    writer.ctx.inBlock = true;
    writer.out.context.openSection = DxfSectionBlocks | DxfSectionEntities;
    ASSERT_TRUE(writer.write(*spline));
    const auto pairs = writer.pairs();
    record = recordAt(pairs, findPair(pairs, 0, "SPLINE"));
    EXPECT_EQ(values(record, 10).front(), "0.0");
    EXPECT_EQ(values(record, 20)[1], "5.0");
}

TEST_F(EntityRecords, ArcAndCircle)
{
    // An ARC carries the circle's subclass with centre and radius ahead of its own with the
    // angles, which are in degrees here, unlike the radians of an ELLIPSE.
    auto arc = makeArc(1, 2, 3, 30, 120);
    auto record = writeOne(*arc, "ARC");
    EXPECT_EQ(values(record, 100), (std::vector<std::string>{"AcDbEntity", "AcDbCircle", "AcDbArc"}));
    expectValues(record, {
        {40, "3.0"},
        {50, "30.0"},
        {51, "120.0"},
    });
    record = writeOne(*makeCircle(4, 5, 6), "CIRCLE");
    EXPECT_EQ(valueOf(record, 10), "4.0");
    EXPECT_EQ(valueOf(record, 40), "6.0");
}

TEST_F(EntityRecords, EllipseRatioStaysWithinOne)
{
    // DXF wants the ratio of minor to major axis to be at most 1. With a = 2 and b = 4 the axes
    // are swapped: the major axis becomes (0, 4), the ratio 2 / 4 = 0.5, and the parameters move
    // back by 90 degrees. The arc from 30 to 120 becomes -60 to 30, written as 300 to 390 degrees,
    // or 5.236 to 6.807 radians, so the end stays above the start. A full ellipse keeps 0 to 2 pi.
    const struct {
        const char* name;
        double axisX, axisY, a, b, start, end;
        const char *majorX, *majorY, *ratio, *startParam, *endParam;
    } cases[] = {
        {"quarter arc", 1, 0, 10, 5, 90, 180, "10.0", "0.0", "0.5", "1.5707963267948966", "3.141592653589793"},
        // The stored axis vector gives the direction only: along y, x stays 0.
        {"short axis vector", 0, 2, 10, 5, 0, 360, "0.0", "10.0", "0.5", "0.0", "6.283185307179586"},
        {"minor larger, full", 1, 0, 2, 4, 0, 360, "0.0", "4.0", "0.5", "0.0", "6.283185307179586"},
        {"minor larger, arc", 1, 0, 2, 4, 30, 120, "0.0", "4.0", "0.5", "5.235987755982989", "6.806784082777885"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ellipse = makeEllipse(3, 4, c.axisX, c.axisY, c.a, c.b, c.start, c.end);
        const auto record = writeOne(*ellipse, "ELLIPSE");
        EXPECT_EQ(valueOf(record, 11), c.majorX);
        EXPECT_EQ(valueOf(record, 21), c.majorY);
        EXPECT_EQ(valueOf(record, 40), c.ratio);
        EXPECT_EQ(valueOf(record, 41), c.startParam);
        EXPECT_EQ(valueOf(record, 42), c.endParam);
    }
}

TEST_F(EntityRecords, SwappedEllipseAxesKeepTheCurve)
{
    // Every point of the written ellipse lies where the entity has it.
    auto ellipse = makeEllipse(3, 4, 1, 1, 2, 5, 10, 200);
    // Radii 2 and 5 force the swap, and the axis at 45 degrees makes sure that the new major axis
    // is turned from the old direction and not simply laid along y.
    const DxfEllipseAxes axes = dxfEllipseAxes(*ellipse);
    const double pi = 3.141592653589793;
    const double theta = pi / 4;
    const double majorLength = std::hypot(axes.majorX, axes.majorY);
    // The swapped ellipse has major length 5 and ratio 2 / 5 = 0.4, which brings back the entity's
    // smaller radius of 2.
    const double minorLength = majorLength * axes.ratio;
    for (double t = 10; t <= 200; t += 19) {
        const double x = 3 + 2 * std::cos(t * pi / 180) * std::cos(theta) - 5 * std::sin(t * pi / 180) * std::sin(theta);
        const double y = 4 + 2 * std::cos(t * pi / 180) * std::sin(theta) + 5 * std::sin(t * pi / 180) * std::cos(theta);
        // The swap shifts both ends of the arc alike, so a point 19 degrees into the entity's arc
        // is 19 degrees into the written one. Measuring from startAngle leaves it open whether the
        // start is given as -80 or 280.
        const double u = (axes.startAngle + (t - 10)) * pi / 180;
        const double ux = axes.majorX / majorLength;
        const double uy = axes.majorY / majorLength;
        // The minor direction is the major one turned left by 90 degrees, (-uy, ux), which is the
        // convention of a DXF ellipse with an upward normal.
        const double wx = 3 + majorLength * std::cos(u) * ux - minorLength * std::sin(u) * uy;
        const double wy = 4 + majorLength * std::cos(u) * uy + minorLength * std::sin(u) * ux;
        EXPECT_NEAR(wx, x, 1e-9);
        EXPECT_NEAR(wy, y, 1e-9);
    }
    EXPECT_NEAR(axes.endAngle - axes.startAngle, 190.0, 1e-12);
}

TEST_F(EntityRecords, TextRecords)
{
    mmText text(L"Z\u00FCrich \u010Ca\u010Dak \u4E2D\nend", &glyphTable(), 1.0f);
    text.setPosition(5, 6);
    text.height = 2.5;
    text.rotation = 30;
    text.colorSetting = 3;
    text.lineWeightSetting = 35;
    text.lineTypeSetting = 3;
    auto record = writeOne(text, "TEXT");
    // The accented letters are single bytes of the Windows-1250 code page. The Chinese character
    // has no place there and the line break would end the value, so both become \U+XXXX escapes.
    // The literal is split because \x takes in all hex digits that follow, and the "a" after \xC8
    // is one.
    EXPECT_EQ(valueOf(record, 1), "Z\xFCrich \xC8" "a\xE8" "ak \\U+4E2D\\U+000Aend");
    expectValues(record, {
        {40, "2.5"},
        {50, "30.0"},
        {41, "1.0"},
        {62, "3"},
        {370, "35"},
        {6, "DASHED"},
    });
}

TEST_F(EntityRecords, MTextWidthAndAttachment)
{
    mmMText text(L"First\\PSecond", &glyphTable(), 1.0f);
    text.setPosition(1, 2);
    text.attachment = 5;
    auto record = writeOne(text, "MTEXT");
    expectValues(record, {
        {71, "5"},
        {41, "0.0"},
        {1, "First\\PSecond"},
    });
    // Short text fits in the group 1 pair, so no group 3 pairs come before it.
    EXPECT_TRUE(values(record, 3).empty());
    // DXF knows attachment points 1 to 9 and nothing for a first baseline, so 0 is written as 1,
    // top left.
    text.attachment = 0; // first baseline at the insertion point
    EXPECT_EQ(valueOf(writeOne(text, "MTEXT"), 71), "1");
}

// A text whose first baseline stands at its insertion point (as modules make
// them) is written top left from a cap height above: read back, its lines
// stand where they stood, at the site and turned.
TEST(EntityRecordsRoundTrip, AFirstBaselineTextStaysWhereItStood)
{
    // The shift from baseline to top has to turn with the text. Up is (0, 1) at 0 degrees, about
    // (-0.5, 0.87) at 30 and (0.5, -0.87) at 210, so a shift made straight along y would pass the
    // first case alone.
    for (const double rotation : {0.0, 30.0, 210.0}) {
        SCOPED_TRACE(rotation);
        DrawingData drawing;
        drawing.reset();
        auto text = makePooledEntity<mmMText>(L"HHH HHH\\PHHH\\PHHH", &glyphTable(), 1.0f);
        text->setPosition(1e6, 2e6);
        text->height = 2.5;
        text->rotation = rotation;
        // The text is laid out again after height and rotation are set, and the extent is taken
        // from that layout. This box is what the text read back is compared with.
        text->regenerate(&glyphTable(), 1.0f);
        text->updateExtent();
        text->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, text);
        // Makes sure that the text really is of the first baseline kind; with another attachment
        // the test would show nothing about the shift.
        ASSERT_EQ(text->attachment, 0);

        ScopedTempDir folder;
        const std::filesystem::path path = folder.file("baseline.dxf");
        std::wstring error;
        ASSERT_TRUE(writeDxfDrawing(path, drawing, nullptr, error));
        DrawingData read;
        ASSERT_TRUE(readDxfDrawing(path, read, defaultDxfHost(), nullptr).opened());
        ASSERT_EQ(read.model.entities.size(), 1u);
        const auto* back = dynamic_cast<const mmMText*>(read.model.entities[0].get());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->attachment, 1);
        EXPECT_NEAR(back->extent.minX, text->extent.minX, 1e-6);
        EXPECT_NEAR(back->extent.minY, text->extent.minY, 1e-6);
        EXPECT_NEAR(back->extent.maxX, text->extent.maxX, 1e-6);
        EXPECT_NEAR(back->extent.maxY, text->extent.maxY, 1e-6);
    }
}

TEST_F(EntityRecords, LongMTextIsWrittenInFull)
{
    // A pair holds up to 250 characters. 600 are split into 250, 250 and 100, while exactly 250
    // need no group 3 pair. In the last case 247 letters and the seven characters of \U+4E2D would
    // make 254, so the escape moves on whole and the rest is 7 + 2 = 9.
    const struct {
        const char* name;
        std::wstring text;
        std::vector<std::size_t> chunkSizes; // group 3 pairs, then the group 1 pair
    } cases[] = {
        {"exactly one pair", std::wstring(250, L'a'), {250}},
        {"two chunks and a rest", std::wstring(600, L'b'), {250, 250, 100}},
        // An escape that would straddle the boundary moves to the next pair.
        {"escape at the boundary", std::wstring(247, L'c') + L"\u4E2D" + L"dd", {247, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mmMText text(c.text, &glyphTable(), 1.0f);
        const auto record = writeOne(text, "MTEXT");
        std::vector<std::size_t> sizes;
        std::string joined;
        for (const WrittenPair& pair : record) {
            if (pair.code == 3 || pair.code == 1) {
                sizes.push_back(pair.value.size());
                joined += pair.value;
            }
        }
        // The sizes show where the text was cut, and the joined chunks below show that nothing was
        // lost or doubled at the cuts.
        EXPECT_EQ(sizes, c.chunkSizes);
        std::string expected;
        encodeDxfText(c.text, expected);
        EXPECT_EQ(joined, expected);
        // Group 3 chunks have to precede the closing group 1. In the case without any, the
        // position is -1 and the comparison holds as well.
        EXPECT_LT(positionOf(record, 3), positionOf(record, 1));
    }
}

TEST_F(EntityRecords, InsertNamesTheBlockAsTheFileHoldsIt)
{
    auto block = std::make_shared<mmBlock>(L"a?b", 4, 0, 0, 0);
    drawing.model.blocks[4] = block;
    mmBlockRef reference;
    reference.blockId = 4;
    reference.blockName = L"a?b";
    reference.addPoint({7, 8, 0});
    reference.scaleX = 2;
    reference.scaleY = 3;
    reference.rotation = 45;

    EntityWriter writer(drawing);
    // The INSERT takes its name from this entry and not from the reference: "a?b" is held in the
    // file as "a_b", and writing the original would name a block that the file lacks.
    writer.ctx.blocks.push_back({&drawing.model, block.get(), L"a_b", 0x3A0});
    // The value is the position in ctx.blocks, so entry and index have to be added together. Block
    // 5 has no index entry, and its INSERT is refused without leaving any pairs.
    writer.ctx.blockIndex[{&drawing.model, 4}] = 0;
    ASSERT_TRUE(writer.write(reference));
    reference.blockId = 5; // not in the file
    EXPECT_FALSE(writer.write(reference));
    const auto pairs = writer.pairs();
    EXPECT_EQ(countPairs(pairs, 0, "INSERT"), 1);
    const auto record = recordAt(pairs, findPair(pairs, 0, "INSERT"));
    expectValues(record, {
        {2, "a_b"},
        {41, "2.0"},
        {42, "3.0"},
        {50, "45.0"},
    });
}

// ---- dimensions, hatches, viewports, images

TEST_F(EntityRecords, DimensionKinds)
{
    const struct {
        const char* name;
        EntityHandle<mmDimension> dimension;
        const char* type;
        const char* subclass;
        std::vector<int> points;
        const char* rotation; // empty: no 50 pair
    } cases[] = {
        {"horizontal", makeDimension(DimensionLinear, {0, 0, 0}, {10, 0, 0}, {10, 5, 0}), "0",
         "AcDbRotatedDimension", {13, 14}, "0.0"},
        {"vertical", makeDimension(DimensionLinear, {0, 0, 0}, {0, 10, 0}, {5, 10, 0}), "0",
         "AcDbRotatedDimension", {13, 14}, "90.0"},
        {"aligned", makeDimension(DimensionAligned, {0, 0, 0}, {10, 10, 0}, {8, 12, 0}), "1",
         "AcDbAlignedDimension", {13, 14}, ""},
        {"radius", makeDimension(DimensionRadius, {}, {}, {0, 0, 0}, {10, 0, 0}), "4", "AcDbRadialDimension",
         {15}, ""},
        {"diameter", makeDimension(DimensionDiameter, {}, {}, {-10, 0, 0}, {10, 0, 0}), "3",
         "AcDbDiametricDimension", {15}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The entity writer names the block but does not build it, so the test supplies a name. In
        // the file tests buildDimensionBlocks takes care of that.
        c.dimension->blockName = L"*D7";
        const auto record = writeOne(*c.dimension, "DIMENSION");
        EXPECT_EQ(valueOf(record, 2), "*D7");
        EXPECT_EQ(valueOf(record, 70), c.type);
        EXPECT_EQ(valueOf(record, 3), "Standard");
        EXPECT_EQ(values(record, 100).back(), c.subclass);
        // Checks both ways: the codes listed for the kind must be there, and the remaining ones of
        // 13 to 16 must not.
        for (int code : {13, 14, 15, 16}) {
            const bool wanted = std::find(c.points.begin(), c.points.end(), code) != c.points.end();
            EXPECT_EQ(positionOf(record, code) >= 0, wanted) << code;
        }
        EXPECT_EQ(valueOf(record, 50), c.rotation);
        EXPECT_EQ(positionOf(record, 62), -1);
        EXPECT_GE(positionOf(record, 370), 0);
    }
}

TEST_F(EntityRecords, DimensionFlags)
{
    auto aligned = makeDimension(DimensionAligned, {0, 0, 0}, {10, 10, 0}, {8, 12, 0});
    aligned->userTextPosition = true;
    // 128 is added to the kind when the user has placed the text: 1 + 128 = 129.
    EXPECT_EQ(valueOf(writeOne(*aligned, "DIMENSION"), 70), "129");

    // Ordinate dimensions are kind 6, and 64 is added when the x ordinate is measured, so 6 + 64 =
    // 70.
    for (const auto& [type, written] : {std::pair{0, "6"}, {1, "70"}}) {
        SCOPED_TRACE(type);
        auto ordinate = makePooledEntity<mmDimension>();
        ordinate->kind = DimensionOrdinate;
        ordinate->ordinateType = static_cast<int16_t>(type);
        ordinate->initDefinitionPoints();
        ordinate->P0 = {20, 10, 0};
        ordinate->P1 = {20, 30, 0};
        ordinate->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 1.0f);
        const auto record = writeOne(*ordinate, "DIMENSION");
        EXPECT_EQ(valueOf(record, 70), written);
        EXPECT_EQ(values(record, 100).back(), "AcDbOrdinateDimension");
        // P0, the measured feature, goes to group 13 and P1, the end of the leader, to 14. Their
        // coordinates 20 and 30 are picked so that a mix-up would show.
        EXPECT_EQ(valueOf(record, 13), "20.0");
        EXPECT_EQ(valueOf(record, 24), "30.0");
    }
}

// The first loop is an arc of radius 10 closed by its chord: (-5, 8.66) lies on it at 120 degrees
// and (8.66, 5) at 30. The second holds a spline and an ellipse. A loop must be added before edges
// are put in by its index.
EntityHandle<mmHatch> makeHatchWithEdges()
{
    auto hatch = makePooledEntity<mmHatch>();
    hatch->addEdgeLoop();
    hatch->addLoopEdge(makeArc(0, 0, 10, 30, 120, false), 0);
    hatch->addLoopEdge(makeLine(-5, 8.66, 8.66, 5), 0);
    hatch->addEdgeLoop();
    auto spline = makeSpline(4);
    spline->blockRelative = true;
    hatch->addLoopEdge(spline, 1);
    hatch->addLoopEdge(makeEllipse(0, 0, 1, 0, 30, 10, 0, 180), 1);
    // Sets the origin that the edges are relative to without touching the edges themselves, so the
    // written points have to be moved by (100, 200).
    hatch->vertices[0] = mmPoint(100, 200, 0);
    return hatch;
}

TEST_F(EntityRecords, HatchEdgesAreAbsoluteAndNotAssociative)
{
    auto hatch = makeHatchWithEdges();
    hatch->pattern.name = L"ANSI31";
    hatch->pattern.angle = 45;
    hatch->pattern.scale = 2;
    hatch->pattern.lines.push_back({45.0, mmPoint(0, 0, 0), -2.0, 2.0, {}});
    hatch->pattern.lines.push_back({45.0, mmPoint(1, 0, 0), -2.0, 2.0, {3.0, -1.0}});

    EntityWriter writer(drawing);
    ASSERT_TRUE(writer.write(*hatch));
    ASSERT_TRUE(writer.write(*makeLine(0, 0, 1, 1)));
    const auto pairs = writer.pairs();
    const auto record = recordAt(pairs, findPair(pairs, 0, "HATCH"));
    EXPECT_EQ(valueOf(record, 71), "0");
    // Neither loop refers to source objects, which matches the 0 in group 71. A count above 0
    // would have to be followed by as many 330 handles.
    EXPECT_EQ(values(record, 97), (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(positionOf(record, 330), 2); // the head's owner alone
    EXPECT_EQ(valueOf(record, 91), "2");
    // The edge types in the order they were added: 2 is an arc, 1 a line, 4 a spline and 3 an
    // ellipse.
    EXPECT_EQ(values(record, 72), (std::vector<std::string>{"2", "1", "4", "3"}));
    // The clockwise arc from 30 to 120 degrees, mirrored.
    EXPECT_EQ(values(record, 50).front(), "240.0");
    // A clockwise arc is written with mirrored angles and 0 in group 73: from 360 - 120 = 240 to
    // 360 - 30 = 330.
    EXPECT_EQ(values(record, 51).front(), "330.0");
    EXPECT_EQ(values(record, 73).front(), "0");
    // Points shifted by the origin, the ellipse axis not.
    EXPECT_EQ(values(record, 10)[1], "100.0"); // after the elevation point
    EXPECT_EQ(values(record, 11)[0], "108.66");
    // The ellipse's major axis is a vector and stays 30, while the end of the line before it is a
    // point and moves from 8.66 to 108.66.
    EXPECT_EQ(values(record, 11)[1], "30.0");
    EXPECT_EQ(valueOf(record, 94), "3");
    EXPECT_EQ(valueOf(record, 78), "2");
    // The dash counts of the two pattern lines: the first is continuous and has none, the second
    // has two, listed in group 49.
    EXPECT_EQ(values(record, 79), (std::vector<std::string>{"0", "2"}));
    EXPECT_EQ(values(record, 49), (std::vector<std::string>{"3.0", "-1.0"}));
}

TEST_F(EntityRecords, SolidHatchWithPolylinePath)
{
    mmHatch hatch;
    hatch.addPolylineLoop();
    mmPolyline square;
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 4.0}, {0.0, 4.0}})
        square.addPoint({x, y, 0});
    square.closed = true;
    square.bulges = {0.0, 0.0, 0.5, 0.0};
    hatch.setLoopPolyline(square, 0);
    hatch.solid = true;
    hatch.pattern.name = L"SOLID";
    // Done once the loop has its outline. Afterwards the vertices are held relative to the hatch's
    // own origin, so the check on group 10 shows that this origin is added back.
    hatch.recenter();
    const auto record = writeOne(hatch, "HATCH");
    expectValues(record, {
        {70, "1"},
        {92, "2"},
        {72, "1"},
        {73, "1"},
    });
    // Bulge flag 72 is set because one corner has a bulge, and then all four vertices carry a 42
    // pair.
    EXPECT_EQ(values(record, 42).size(), 4u);
    EXPECT_EQ(values(record, 10)[2], "4.0"); // the second vertex, back in drawing coordinates
    for (int code : {77, 78})
        EXPECT_EQ(positionOf(record, code), -1) << code;
    EXPECT_EQ(values(record, 52), (std::vector<std::string>{"0.0"})) << "a solid fill keeps its angle";
    EXPECT_EQ(values(record, 41), (std::vector<std::string>{"1.0"})) << "and its scale";
    EXPECT_GE(positionOf(record, 75), 0);
    EXPECT_GE(positionOf(record, 76), 0);
}

TEST_F(EntityRecords, ViewportCarriesItsViewInBothPlaces)
{
    const auto record = writeOne(*makeViewport(0), "VIEWPORT", true);
    // The layer comes fifth, right after the handle, the owner and the AcDbEntity marker.
    EXPECT_EQ(record[4], (WrittenPair{8, "0"}));
    EXPECT_EQ(valueOf(record, 67), "1");
    expectValues(record, {
        {10, "70.0"},
        {40, "100.0"},
        {41, "60.0"},
        {68, "2"},
        {69, "2"},
        {12, "300.0"},
        {22, "320.0"},
        {45, "240.0"},
    });
    // The view is repeated in the extended data, where R12 drawings hold it. Height and centre
    // there must agree with groups 45, 12 and 22, or readers of the two places would show
    // different views.
    const auto xdata = values(record, 1040);
    ASSERT_GE(xdata.size(), 4u);
    EXPECT_EQ(xdata[1], "240.0");
    EXPECT_EQ(xdata[2], "300.0");
    EXPECT_EQ(xdata[3], "320.0");
}

TEST_F(EntityRecords, ImagesOfOneFileShareTheirDefinition)
{
    ImageDefMap images;
    images[L"site.jpg"].path = L"/data/site.jpg";
    EntityWriter writer(drawing, &images);
    ASSERT_TRUE(writer.write(*makeImage(L"site.jpg", 10, 20)));
    // The first image takes three handles: itself, its definition and its reactor. The second
    // finds the definition already there and takes two.
    EXPECT_EQ(writer.ctx.handleCounter, 891u + 3u);
    ASSERT_TRUE(writer.write(*makeImage(L"site.jpg", 50, 20)));
    EXPECT_EQ(writer.ctx.handleCounter, 891u + 5u);
    auto bits = makeImage(L"site.jpg", 90, 20);
    bits->imageKind = RasterKindModuleBits;
    ASSERT_TRUE(writer.write(*bits));
    ASSERT_TRUE(writer.write(*makeImage(L"other.tif", 0, 0)));

    const auto pairs = writer.pairs();
    // Four writes leave three IMAGE records, and the last two images add neither a definition nor
    // a reactor to the list checked at the end.
    EXPECT_EQ(countPairs(pairs, 0, "IMAGE"), 3);
    const long first = findPair(pairs, 0, "IMAGE");
    const auto a = recordAt(pairs, first);
    const auto b = recordAt(pairs, findPair(pairs, 0, "IMAGE", static_cast<std::size_t>(first) + 1));
    // One definition; each image has a reactor of its own.
    EXPECT_EQ(valueOf(a, 340), "37c");
    EXPECT_EQ(valueOf(a, 360), "37d");
    EXPECT_EQ(valueOf(b, 340), "37c");
    EXPECT_EQ(valueOf(b, 360), "37f");
    expectValues(a, {
        {10, "10.0"},
        {11, "0.5"},
        {22, "0.25"},
        {13, "640.0"},
    });
    ASSERT_EQ(writer.ctx.savedImageDefs.size(), 1u);
    const DxfSavedImageDef& def = writer.ctx.savedImageDefs[0];
    EXPECT_EQ(def.fileKey, L"site.jpg");
    EXPECT_EQ(def.handle, 0x37cu);
    // Pairs of reactor and image handle: 37d belongs to image 37b and 37f to image 37e.
    EXPECT_EQ(def.reactors, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0x37d, 0x37b}, {0x37f, 0x37e}}));
}

// ---- the program's own reader gets back what was saved

// A point of an ellipse at the parameter (degrees), in drawing coordinates.
mmPoint ellipsePoint(const mmEllipse& e, double degrees)
{
    const double pi = 3.141592653589793;
    // The length of majorAxis does not matter here; the radii come from their own fields.
    const double theta = std::atan2(e.majorAxis.y, e.majorAxis.x);
    const double t = degrees * pi / 180.0;
    const double ax = e.majorRadius * std::cos(t);
    const double by = e.minorRadius * std::sin(t);
    return {e.vertices[0].x + ax * std::cos(theta) - by * std::sin(theta),
            e.vertices[0].y + ax * std::sin(theta) + by * std::cos(theta), 0.0};
}

TEST(EntityRecordsRoundTrip, TheProgramReadsBackWhatItSaved)
{
    DrawingData drawing;
    drawing.reset();
    const std::wstring layerName = L"Walls of the second floor, east wing 123";
    drawing.layers[1] = Layer::makeDefault(1, layerName);
    // The layer was put into the map by hand, so the next free id has to be moved past it.
    drawing.nextLayerId = 2;
    // The last character lies beyond U+FFFF and does not fit the four digits of a single \U+XXXX
    // escape.
    const std::wstring shortText = L"Z\u00FCrich \u010Ca\u010Dak \u4E2D \U0001F600";
    // 703 characters, far beyond one pair, so the reader has to join several chunks and decode the
    // escape between them.
    const std::wstring longText = std::wstring(400, L'a') + L"\u4E2D\\P" + std::wstring(300, L'\u00E9');

    auto text = makePooledEntity<mmText>(shortText, &glyphTable(), 1.0f);
    text->layerId = 1;
    text->colorSetting = 5;
    text->color = static_cast<int>(colorIndexToRgb(5));
    auto mtext = makePooledEntity<mmMText>(longText, &glyphTable(), 1.0f);
    mtext->attachment = 3;
    auto ellipse = makeEllipse(10, 20, 1, 1, 2, 5, 10, 200);
    auto ordinate = makePooledEntity<mmDimension>();
    ordinate->kind = DimensionOrdinate;
    ordinate->ordinateType = 1;
    ordinate->initDefinitionPoints();
    ordinate->P0 = {20, 10, 0};
    ordinate->P1 = {20, 30, 0};
    ordinate->applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 1.0f);
    // The order here is the order in the file, and the checks below pick the entities by position.
    for (const EntityPtr& entity : std::vector<EntityPtr>{text, mtext, ellipse, ordinate}) {
        entity->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, entity);
    }
    // Gives the ordinate dimension the block its record has to name. It works on the drawing, so
    // the dimension must already be in it.
    buildDimensionBlocks(drawing, &glyphTable());

    ScopedTempDir folder;
    const std::filesystem::path path = folder.file("round.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(path, drawing, nullptr, error));
    DrawingData read;
    ASSERT_TRUE(readDxfDrawing(path, read, defaultDxfHost(), nullptr).opened());
    ASSERT_EQ(read.model.entities.size(), 4u);

    const auto* readText = dynamic_cast<const mmText*>(read.model.entities[0].get());
    ASSERT_NE(readText, nullptr);
    EXPECT_TRUE(readText->text == shortText);
    EXPECT_EQ(readText->colorSetting, 5);
    EXPECT_TRUE(read.layers.at(readText->layerId).name == layerName);

    const auto* readMText = dynamic_cast<const mmMText*>(read.model.entities[1].get());
    ASSERT_NE(readMText, nullptr);
    EXPECT_EQ(readMText->text.size(), longText.size());
    EXPECT_TRUE(readMText->text == longText);
    EXPECT_EQ(readMText->attachment, 3);

    const auto* readEllipse = dynamic_cast<const mmEllipse*>(read.model.entities[2].get());
    ASSERT_NE(readEllipse, nullptr);
    EXPECT_LE(readEllipse->minorRadius, readEllipse->majorRadius);
    // The axes were swapped on saving, so the angles read back differ from 10 and 200. The end
    // points of the arc are compared instead, as those must not move.
    for (const auto& [written, readBack] :
         {std::pair{10.0, readEllipse->startAngle}, std::pair{200.0, readEllipse->endAngle}}) {
        const mmPoint a = ellipsePoint(*ellipse, written);
        const mmPoint b = ellipsePoint(*readEllipse, readBack);
        EXPECT_NEAR(a.x, b.x, 1e-5);
        EXPECT_NEAR(a.y, b.y, 1e-5);
    }

    const auto* readOrdinate = dynamic_cast<const mmDimension*>(read.model.entities[3].get());
    ASSERT_NE(readOrdinate, nullptr);
    EXPECT_EQ(readOrdinate->kind, DimensionOrdinate);
    // Any value but 0 counts as an x ordinate, so the exact number is left open.
    EXPECT_NE(readOrdinate->ordinateType, 0);
}

// ---- every record through an independent reader

const char* const ReadBackScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
# Characters outside the file's code page come as \U+XXXX escapes.
u = ezdxf.decode_dxf_unicode
def f(v): return "%.4f" % v
def p(v): return ",".join(f(c) for c in v)
def common(e): return "%s layer=%s color=%d" % (e.dxftype(), e.dxf.layer, e.dxf.color)
for space, layout in (("model", doc.modelspace()), ("paper", doc.layout())):
    for e in layout:
        t = e.dxftype()
        head = space + " " + common(e)
        if t == "LINE": print(head, p(e.dxf.start), p(e.dxf.end), e.dxf.linetype, e.dxf.lineweight)
        elif t == "CIRCLE": print(head, p(e.dxf.center), f(e.dxf.radius))
        elif t == "ARC": print(head, p(e.dxf.center), f(e.dxf.radius), f(e.dxf.start_angle), f(e.dxf.end_angle))
        elif t == "ELLIPSE": print(head, p(e.dxf.center), p(e.dxf.major_axis), f(e.dxf.ratio), f(e.dxf.start_param), f(e.dxf.end_param))
        elif t == "POINT": print(head, p(e.dxf.location))
        elif t == "LWPOLYLINE": print(head, e.closed, ";".join(p(v) for v in e.get_points("xyb")))
        elif t == "POLYLINE": print(head, e.is_closed, ";".join(p(v.dxf.location) for v in e.vertices))
        elif t == "SPLINE": print(head, e.dxf.degree, p(e.knots), ";".join(p(v) for v in e.control_points), ";".join(p(v) for v in e.fit_points))
        elif t == "TEXT": print(head, p(e.dxf.insert), f(e.dxf.height), f(e.dxf.rotation), u(e.dxf.text))
        elif t == "MTEXT": print(head, p(e.dxf.insert), f(e.dxf.char_height), e.dxf.attachment_point, f(e.dxf.width), u(e.text))
        elif t == "INSERT": print(head, e.dxf.name, p(e.dxf.insert), f(e.dxf.xscale), f(e.dxf.yscale), f(e.dxf.rotation))
        elif t == "DIMENSION": print(head, e.dimtype, e.dxf.geometry, e.dxf.dimstyle, p(e.dxf.defpoint), p(e.dxf.text_midpoint))
        elif t == "HATCH":
            print(head, e.dxf.pattern_name, e.dxf.solid_fill, e.dxf.associative, len(e.paths), f(e.dxf.pattern_angle), f(e.dxf.pattern_scale))
        elif t == "VIEWPORT": print(head, p(e.dxf.center), f(e.dxf.width), f(e.dxf.height), p(e.dxf.view_center_point), f(e.dxf.view_height))
        elif t == "IMAGE": print(head, p(e.dxf.insert), p(e.dxf.u_pixel), p(e.dxf.v_pixel), p(e.dxf.image_size), e.image_def.dxf.filename)
        else: print(head, "?")
auditor = doc.audit()
for error in auditor.errors: print("AUDIT", error.message)
)PY";

TEST(EntityRecordsInEzdxf, EveryRecordReadsBackWithItsValues)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir folder;
    DrawingData drawing;
    drawing.reset();
    drawing.layers[1] = Layer::makeDefault(1, L"Walls of the second floor, east wing 123");
    drawing.nextLayerId = 2;
    // Gives the file a paper space of its own for the viewport, which the script lists under
    // "paper".
    LayoutSpace& layout = drawing.addLayout();

    std::vector<EntityPtr> model;
    auto line = makeLine(1, 2, 3, 4);
    line->layerId = 1;
    line->colorSetting = 3;
    line->lineWeightSetting = 50;
    model.push_back(line);
    model.push_back(makeCircle(5, 6, 7));
    model.push_back(makeArc(1, 1, 2, 10, 100));
    model.push_back(makeEllipse(0, 0, 1, 0, 2, 4, 30, 120));
    auto point = makePooledEntity<mmPointObj>();
    point->addPoint({9, 8, 7});
    model.push_back(point);
    auto polyline = makePooledEntity<mmPolyline>();
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}})
        polyline->addPoint({x, y, 0});
    polyline->bulges = {0.0, 0.25, 0.0};
    polyline->closed = true;
    model.push_back(polyline);
    auto polyline3d = makePooledEntity<mm3DPolyline>();
    for (const auto& [x, z] : {std::pair{0.0, 1.0}, {5.0, 2.0}})
        polyline3d->addPoint({x, 1, z});
    model.push_back(polyline3d);
    model.push_back(makeSpline(3));
    auto text = makePooledEntity<mmText>(L"Zürich \u4E2D", &glyphTable(), 1.0f);
    text->setPosition(2, 3);
    text->height = 2.5;
    text->rotation = 15;
    model.push_back(text);
    auto mtext = makePooledEntity<mmMText>(std::wstring(300, L'x') + L"\\Pend", &glyphTable(), 1.0f);
    mtext->setPosition(4, 5);
    mtext->height = 3.5;
    mtext->attachment = 2;
    model.push_back(mtext);
    auto block = std::make_shared<mmBlock>(L"Door", 0, 0, 0, 0);
    // Block 0 has to be in the model before the save: the reference holds just its id, and the
    // name Door in the expected line is found through it.
    block->addObject(makeLine(0, 0, 1, 0));
    drawing.model.blocks[0] = block;
    drawing.nextBlockId = 1;
    auto reference = makePooledEntity<mmBlockRef>();
    reference->blockId = 0;
    reference->addPoint({20, 30, 0});
    reference->scaleX = 2;
    reference->rotation = 90;
    model.push_back(reference);
    // Kept in a variable because its P6 supplies the text position in the expected line.
    auto linear = makeDimension(DimensionLinear, {0, 0, 0}, {10, 0, 0}, {10, 5, 0});
    model.push_back(linear);
    model.push_back(makeDimension(DimensionRadius, {}, {}, {0, 0, 0}, {10, 0, 0}));
    auto hatch = makeHatchWithEdges();
    hatch->solid = true;
    hatch->pattern.name = L"SOLID";
    model.push_back(hatch);
    ImageDefMap images;
    images[L"site.jpg"].path = L"/data/site.jpg";
    images[L"site.jpg"].width = 640;
    images[L"site.jpg"].height = 480;
    model.push_back(makeImage(L"site.jpg", 10, 20));
    // The script prints the entities in file order, so the order of the model list must match that
    // of the expected lines.
    for (EntityPtr& entity : model) {
        entity->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, entity);
    }
    // Goes into the layout and takes its id from there, since ids are counted per space.
    auto viewport = makeViewport(0);
    viewport->id = layout.nextEntityId();
    AddEntity(layout, viewport);

    buildDimensionBlocks(drawing, &glyphTable());
    const std::filesystem::path path = folder.file("all.dxf");
    std::wstring error;
    // The image table has to be handed over as well, as it supplies the path that ezdxf reports
    // for the IMAGE.
    ASSERT_TRUE(writeDxfDrawing(path, drawing, &images, error)) << std::string(error.begin(), error.end());
    int exitCode = 0;
    const auto lines = runEzdxfScript(folder.path(), ReadBackScript, path, exitCode);
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    ASSERT_EQ(exitCode, 0) << all;

    const std::vector<std::string> expected = {
        "model LINE layer=Walls of the second floor, east wing 123 color=3 1.0000,2.0000,0.0000 3.0000,4.0000,0.0000 "
        "ByLayer 50",
        "model CIRCLE layer=0 color=256 5.0000,6.0000,0.0000 7.0000",
        "model ARC layer=0 color=0 1.0000,1.0000,0.0000 2.0000 10.0000 100.0000",
        "model ELLIPSE layer=0 color=0 0.0000,0.0000,0.0000 0.0000,4.0000,0.0000 0.5000 5.2360 6.8068",
        "model POINT layer=0 color=0 9.0000,8.0000,7.0000",
        "model LWPOLYLINE layer=0 color=0 True 0.0000,0.0000,0.0000;10.0000,0.0000,0.2500;10.0000,10.0000,0.0000",
        "model POLYLINE layer=0 color=0 False 0.0000,1.0000,1.0000;5.0000,1.0000,2.0000",
        "model SPLINE layer=0 color=0 2 0.0000,0.0000,0.0000,1.0000,1.0000,1.0000 "
        "0.0000,0.0000,0.0000;10.0000,5.0000,0.0000;20.0000,0.0000,0.0000 0.0000,0.0000,0.0000;20.0000,0.0000,0.0000",
        "model TEXT layer=0 color=0 2.0000,3.0000,0.0000 2.5000 15.0000 Zürich \u4E2D",
        "model MTEXT layer=0 color=0 4.0000,5.0000,0.0000 3.5000 2 0.0000 " + std::string(300, 'x') + "\\Pend",
        "model INSERT layer=0 color=0 Door 20.0000,30.0000,0.0000 2.0000 1.0000 90.0000",
        "model DIMENSION layer=0 color=256 0 *D1 Standard 10.0000,5.0000,0.0000 " + fixed4(linear->P6.x) + "," +
            fixed4(linear->P6.y) + ",0.0000",
        "model DIMENSION layer=0 color=256 4 *D2 Standard 0.0000,0.0000,0.0000 " + std::string("?"),
        "model HATCH layer=0 color=0 SOLID 1 0 2 0.0000 1.0000",
        "model IMAGE layer=0 color=0 10.0000,20.0000,0.0000 0.5000,0.0000,0.0000 0.0000,0.2500,0.0000 "
        "640.0000,480.0000,0.0000 /data/site.jpg",
        "paper VIEWPORT layer=0 color=0 70.0000,60.0000,0.0000 100.0000 60.0000 300.0000,320.0000,0.0000 240.0000",
    };
    // Also catches problems found by ezdxf's audit: the script prints a line for each error, which
    // would make the output longer than expected.
    ASSERT_EQ(lines.size(), expected.size()) << all;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // An expected line ending in "?" is compared up to that mark. It leaves the text position
        // of the radius dimension open.
        if (expected[i].back() == '?')
            EXPECT_EQ(lines[i].substr(0, expected[i].size() - 1), expected[i].substr(0, expected[i].size() - 1));
        else
            EXPECT_EQ(lines[i], expected[i]);
    }
}

} // namespace
