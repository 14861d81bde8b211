/*
 * Builds one drawing with many kinds of entity in model space and in two layouts, saves it as DXF
 * and checks the file from two sides. One test reads it back with the program's own reader and
 * compares space by space; the other runs a Python script that audits it with ezdxf and prints
 * tagged lines to compare. The fixture fills the drawing before each test, and save() writes it
 * only when called, so a test can still change the drawing first. The process-wide line type table
 * is replaced for the length of each test.
 */
#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "ellipse.h"
#include "glyph_table.h"
#include "hatch.h"
#include "line.h"
#include "linetype_table.h"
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

#include <numbers>

#include <QString>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Czech text fits code page 1250; the kanji must travel as \U+XXXX.
const std::wstring layerName = L"Zídka Čačak with a name longer than thirty-one characters";
const std::wstring wideLayerName = L"Plán 日本";
// ezdxf.readfile leaves \U+XXXX in names undecoded and then refuses the
// backslash, so its check uses a name that code page 1250 holds.
const std::wstring narrowLayerName = L"Plán";
const std::wstring textValue = L"Žluťoučký kůň 日本";

// Overwrites colour, line weight and line type, so a caller that wants another value must set it
// on the returned handle afterwards, as fillSpace() does for the line, the polyline and the
// circle.
template <class T>
EntityHandle<T> placed(EntitySpace& space, EntityHandle<T> entity, int layerId)
{
    entity->id = space.nextEntityId();
    entity->layerId = layerId;
    entity->colorSetting = 256;
    entity->lineWeightSetting = -1;
    entity->lineTypeSetting = LineTypeByLayer;
    entity->shown = true;
    AddEntity(space, entity);
    return entity;
}

// Leaves the line without a space, so it can go either into a block through addObject() or into a
// space through placed().
EntityHandle<mmLine> lineFrom(double x0, double y0, double x1, double y1)
{
    auto line = makePooledEntity<mmLine>();
    line->addPoint({x0, y0, 0.0});
    line->addPoint({x1, y1, 0.0});
    return line;
}

// Every block made here has the same name. The model's block and the second layout's own block
// therefore differ only in id and in the map that holds them.
std::shared_ptr<mmBlock> doorBlock(int32_t id)
{
    auto block = std::make_shared<mmBlock>(L"Door?A", id, 0.0, 0.0, 0.0);
    block->addObject(lineFrom(0.0, 0.0, 10.0, 0.0));
    auto circle = makePooledEntity<mmCircle>();
    circle->radius = 2.0;
    circle->addPoint({5.0, 5.0, 0.0});
    block->addObject(circle);
    return block;
}

// One entity of every kind the writer knows, around (x, y).
void fillSpace(DrawingData& drawing, EntitySpace& space, bool paper, double x, int layerId, int blockId)
{
    // Counted from zero, entry 3 of the table installed by SetUp() is DASHED.
    placed(space, lineFrom(x, 0.0, x + 10.0, 5.0), layerId)->lineTypeSetting = 3;

    auto polyline = makePooledEntity<mmPolyline>();
    for (const mmPoint& p : {mmPoint(x, 10, 0), mmPoint(x + 5, 10, 0), mmPoint(x + 5, 15, 0)})
        polyline->addPoint(p);
    // There is one bulge per vertex, for the segment that starts there. In DXF a bulge is the
    // tangent of a quarter of the arc's angle, so 0.5 bends the segment from (x + 5, 10) to (x +
    // 5, 15) by about 106 degrees while 0 leaves a segment straight.
    polyline->bulges = {0.0, 0.5, 0.0};
    placed(space, polyline, layerId)->lineWeightSetting = 30;

    auto polyline3d = makePooledEntity<mm3DPolyline>();
    // The heights 0, 2 and 4 keep this one out of a single plane parallel to XY. The audit expects
    // it as POLYLINE, and the flat one above as LWPOLYLINE.
    for (const mmPoint& p : {mmPoint(x, 20, 0), mmPoint(x + 5, 20, 2), mmPoint(x + 5, 25, 4)})
        polyline3d->addPoint(p);
    polyline3d->closed = true;
    placed(space, polyline3d, layerId);

    auto circle = makePooledEntity<mmCircle>();
    circle->radius = 3.0;
    circle->addPoint({x + 20, 0, 0});
    placed(space, circle, layerId)->colorSetting = 5;

    auto arc = makePooledEntity<mmArc>();
    arc->radius = 4.0;
    arc->startAngle = 30.0;
    arc->endAngle = 120.0;
    arc->addPoint({x + 20, 10, 0});
    placed(space, arc, layerId);

    auto ellipse = makePooledEntity<mmEllipse>();
    ellipse->addPoint({x + 20, 20, 0});
    ellipse->setMajorAxis(6.0, 0.0);
    ellipse->setMinorRadius(3.0);
    ellipse->startAngle = 0.0;
    ellipse->endAngle = 270.0;
    placed(space, ellipse, layerId);

    auto point = makePooledEntity<mmPointObj>();
    point->addPoint({x + 30, 0, 0});
    placed(space, point, layerId);

    auto spline = makePooledEntity<mmSpline>();
    spline->order = 4;
    // Twelve numbers make four control points of x, y and z. A spline needs as many knots as
    // control points plus order, here 4 + 4 = 8, and repeating the end knots four times makes the
    // curve start and end on its outer control points.
    spline->controlPoints = {0, 0, 0, 2, 4, 0, 6, 4, 0, 8, 0, 0};
    spline->knots = {0, 0, 0, 0, 1, 1, 1, 1};
    spline->offsetX = x + 30;
    spline->offsetY = 10;
    placed(space, spline, layerId);

    auto text = makePooledEntity<mmText>(textValue, &glyphTable(), 1.0f);
    text->setPosition(x + 40, 0);
    text->setHeight(2.5, &glyphTable(), 1.0f);
    placed(space, text, layerId);

    auto mtext = makePooledEntity<mmMText>(L"First\\PSecond Č", &glyphTable(), 1.0f);
    mtext->setPosition(x + 40, 10);
    placed(space, mtext, layerId);

    auto reference = makePooledEntity<mmBlockRef>();
    // Looks in the space's own blocks first and falls back to the model's. The first layout has no
    // block of its own and takes the fallback; the second finds its id in its own map.
    reference->setBlockById(blockId, space.blocks.count(blockId) ? space.blocks : drawing.model.blocks, &glyphTable(),
                            1.0f);
    reference->setInsertionPoint(x + 50, 0, 0);
    placed(space, reference, layerId);

    auto hatch = makePooledEntity<mmHatch>();
    hatch->addPolylineLoop();
    mmPolyline square;
    for (const mmPoint& p : {mmPoint(x + 60, 0, 0), mmPoint(x + 70, 0, 0), mmPoint(x + 70, 10, 0),
                             mmPoint(x + 60, 10, 0)})
        square.addPoint(p);
    square.closed = true;
    // Fills loop 0, which addPolylineLoop() has to create first. The centre, grips and extent are
    // brought up to date only after the loop and pattern are set.
    hatch->setLoopPolyline(square, 0);
    HatchPattern pattern;
    pattern.name = L"ANSI31";
    PatternLine family;
    family.angle = 45.0;
    family.offsetY = 3.175;
    pattern.lines = {family};
    hatch->pattern = hatchFormPattern(pattern, 0.0, 1.0);
    hatch->recenter();
    hatch->updateGrips();
    hatch->updateExtent();
    placed(space, hatch, layerId);

    auto dimension = makePooledEntity<mmDimension>();
    dimension->kind = DimensionLinear;
    dimension->initDefinitionPoints();
    dimension->P0 = mmPoint(x + 80, 0, 0);
    dimension->P1 = mmPoint(x + 100, 0, 0);
    dimension->P4 = mmPoint(x + 100, 8, 0);
    // Uses the first style in the drawing, so reset() must leave at least one there.
    dimension->styleId = drawing.dimStyles.begin()->first;
    dimension->applyDimStyle(drawing.dimStyles.begin()->second, &glyphTable(), 1.0f);
    placed(space, dimension, layerId);

    auto image = makePooledEntity<GLTexture>();
    image->fileName = L"photo.png";
    image->width = 64;
    image->height = 32;
    image->originX = x + 110;
    image->originY = 0;
    image->pixelSizeX = 0.25;
    image->pixelSizeY = 0.25;
    // Called after the size, origin and pixel size are set: 64 by 32 pixels at 0.25 units each
    // cover 16 by 8 units. The file name matches the key under which SetUp() stores the image
    // definition.
    image->setOutlineFromGeoreference();
    placed(space, image, layerId);

    if (paper) {
        // The cast holds only because paper is true just for the calls that pass a LayoutSpace;
        // model space is passed with false.
        auto& layout = static_cast<LayoutSpace&>(space);
        auto viewport = makePooledEntity<mmViewport>();
        for (const mmPoint& p : {mmPoint(10, 10, 0), mmPoint(200, 10, 0), mmPoint(200, 150, 0), mmPoint(10, 150, 0)})
            viewport->addPoint(p);
        viewport->viewWindow = {0.0, 0.0, 400.0, 300.0};
        placed(space, viewport, layerId);
        viewport->viewportIndex = layout.appendViewport(viewport->id);
    }
}

class DxfSaveEzdxfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedLineTypes = masterLineTypes();
        // Positions matter, because layers and entities refer to types by number. In the two
        // dashed types the last value is the pattern's length with gaps counted as positive: 5 +
        // 2.5 = 7.5 and 10 + 2 + 2 + 2 = 16.
        masterLineTypes() = {{L"ByLayer", L"", {}, 0.0},
                             {L"ByBlock", L"", {}, 0.0},
                             {L"Continuous", L"Solid line", {}, 0.0},
                             {L"DASHED", L"Dashed __ __", {5.0, -2.5}, 7.5},
                             {L"CENTER", L"Center ____ _ ____", {10.0, -2.0, 2.0, -2.0}, 16.0}};
        publishLineTypes();

        drawing.reset();
        const int32_t walls = drawing.nextLayerId++;
        Layer wallLayer = Layer::makeDefault(walls, layerName);
        wallLayer.lineType = 4;
        wallLayer.lineWidth = 3;
        drawing.layers.emplace(walls, wallLayer);
        planLayer = drawing.nextLayerId++;
        drawing.layers.emplace(planLayer, Layer::makeDefault(planLayer, wideLayerName));

        RasterImageDef def;
        def.width = 64;
        def.height = 32;
        def.path = std::wstring(L"/images/photo.png");
        imageDefs.emplace(L"photo.png", def);

        const int32_t blockId = drawing.nextBlockId++;
        // The block must be in the map before fillSpace() runs, since the reference there looks it
        // up by id.
        addBlock(drawing.model, doorBlock(blockId));
        fillSpace(drawing, drawing.model, false, 0.0, walls, blockId);
        for (int i = 0; i < 2; ++i) {
            LayoutSpace& layout = drawing.addLayout();
            const int32_t layoutBlock = drawing.nextBlockId++;
            if (i == 1)
                addBlock(layout, doorBlock(layoutBlock)); // a block of the layout's own map
            // The layouts stand at x = 500 and 1000 and the model at 0, so an entity that ends up
            // in the wrong space fails the comparison of points.
            fillSpace(drawing, layout, true, 500.0 * (i + 1), planLayer, i == 1 ? layoutBlock : blockId);
        }
        // Takes the whole drawing, so it comes after the last space has been given its dimension.
        buildDimensionBlocks(drawing, &glyphTable());
    }
    void TearDown() override
    {
        masterLineTypes() = savedLineTypes;
        publishLineTypes();
    }

    std::string save()
    {
        // The name contains a space, which is why runPython() puts quotes around its paths.
        const std::string path = folder.file("all kinds.dxf");
        std::wstring error;
        EXPECT_TRUE(writeDxfDrawing(path, drawing, &imageDefs, error)) << QString::fromStdWString(error).toStdString();
        return path;
    }

    std::vector<LineType> savedLineTypes;
    int32_t planLayer = 0;
    ScopedTempDir folder;
    DrawingData drawing;
    ImageDefMap imageDefs;
};

// The kinds of a space's entities in draw order.
std::vector<int> kinds(const EntitySpace& space)
{
    std::vector<int> codes;
    for (const EntityPtr& entity : space.entities)
        codes.push_back(entity->typeCode);
    return codes;
}

// Same kinds in the same order, and the entities placed by one point (each
// space stands at an x of its own) at the same point.
void expectSameSpace(const EntitySpace& back, const EntitySpace& saved, const char* name)
{
    SCOPED_TRACE(name);
    // Stops here when the kinds differ, so the loop below can use one index for both lists without
    // running past the end of the shorter one.
    ASSERT_EQ(kinds(back), kinds(saved));
    for (std::size_t i = 0; i < saved.entities.size(); ++i) {
        const mmObject& read = *back.entities[i];
        const mmObject& written = *saved.entities[i];
        switch (written.typeCode) {
        case EntityTypeLine:
        case EntityTypeCircle:
        case EntityTypePoint:
        case EntityTypeText:
        case EntityTypeBlockRef:
        case EntityTypeViewport:
            ASSERT_GT(read.vertices.count, 0) << i;
            EXPECT_NEAR(read.vertices[0].x, written.vertices[0].x, 1e-6) << i;
            EXPECT_NEAR(read.vertices[0].y, written.vertices[0].y, 1e-6) << i;
            break;
        case EntityTypeMText: {
            // A text whose first baseline stands at its point is written top
            // left from a cap height above.
            const auto& text = static_cast<const mmMText&>(written);
            // DXF numbers the nine attachment points 1 to 9; any other value here means the point
            // lies on the first baseline. The expected point then moves one text height along the
            // text's own up direction: at 0 degrees from (x, y) to (x, y + height), at 90 degrees
            // to (x - height, y).
            const bool baseline = text.attachment < 1 || text.attachment > 9;
            const double angle = text.rotation * std::numbers::pi / 180.0;
            const double up = baseline ? text.height : 0.0;
            ASSERT_GT(read.vertices.count, 0) << i;
            EXPECT_NEAR(read.vertices[0].x, written.vertices[0].x - up * std::sin(angle), 1e-6) << i;
            EXPECT_NEAR(read.vertices[0].y, written.vertices[0].y + up * std::cos(angle), 1e-6) << i;
            break;
        }
        // The remaining kinds are compared only by type and order.
        default:
            break;
        }
    }
}

TEST_F(DxfSaveEzdxfTest, ReadsBackInTarvex)
{
    const std::string path = save();
    DrawingData back;
    back.reset();
    LayoutSpace& layout = back.addLayout();
    const DxfReadResult result = readDxfDrawing(path, back, defaultDxfHost(), &layout);
    ASSERT_TRUE(result.opened()) << QString::fromStdWString(result.message()).toStdString();

    std::vector<std::wstring> layers;
    for (const auto& [id, layer] : back.layers)
        layers.push_back(layer.name);
    EXPECT_NE(std::find(layers.begin(), layers.end(), layerName), layers.end()) << "long name kept whole";
    EXPECT_NE(std::find(layers.begin(), layers.end(), wideLayerName), layers.end());

    // Every space keeps its own entities; the second layout's come from its
    // block, and its reference names a block defined after that block.
    ASSERT_EQ(back.layoutCount(), 2);
    expectSameSpace(back.model, drawing.model, "model space");
    expectSameSpace(layout, *drawing.layout(0), "first layout");
    expectSameSpace(*back.layout(1), *drawing.layout(1), "second layout");
    for (int32_t i = 0; i < 2; ++i)
        EXPECT_EQ(back.layout(i)->viewportIds.size(), 1u) << "viewport of layout " << i;
    bool textFound = false;
    for (const EntityPtr& entity : back.model.entities) {
        if (const auto* text = dynamic_cast<const mmText*>(entity.get()))
            textFound |= text->text == textValue;
    }
    EXPECT_TRUE(textFound) << "text with characters outside code page 1250 survives";
}

// Audits the file with ezdxf and lists what each layout holds.
const char* auditScript = R"(
import sys, ezdxf
sys.stdout.reconfigure(encoding="utf-8")
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
for e in auditor.errors:
    print("ERROR", e.code, e.message)
for f in auditor.fixes:
    print("FIX", f.code, f.message)
for layout in doc.layouts:
    print("LAYOUT", layout.name, ",".join(sorted(e.dxftype() for e in layout)))
print("LAYERS", "|".join(sorted(layer.dxf.name for layer in doc.layers)))
print("TEXT", "|".join(ezdxf.decode_dxf_unicode(e.dxf.text) for e in doc.modelspace().query("TEXT")))
print("DIMSTYLE", doc.header["$DIMSTYLE"], doc.dimstyles.has_entry(doc.header["$DIMSTYLE"]))
)";

// Puts the script next to the drawing, inside the test's temporary folder. Error output is merged
// into the result, so a Python traceback appears in the test's trace; if the process cannot be
// started the result is empty.
std::string runPython(const std::string& script, const std::string& argument)
{
    const std::string scriptPath = argument + ".py";
    // The unnamed stream closes at the end of this statement, so the script is fully on disk
    // before Python opens it.
    std::ofstream(scriptPath) << script;
    const std::string command = std::string(TARVEX_PYTHON) + " '" + scriptPath + "' '" + argument + "' 2>&1";
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got = 0;
        while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
            output.append(buffer, got);
        pclose(pipe);
    }
    return output;
}

std::vector<std::string> linesStartingWith(const std::string& output, const std::string& prefix)
{
    std::vector<std::string> found;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        // Matches only at the start of a line, so a tag that turns up inside a message or a name
        // is not counted.
        if (line.rfind(prefix, 0) == 0)
            found.push_back(line);
    }
    return found;
}

TEST_F(DxfSaveEzdxfTest, EzdxfAuditFindsNoErrors)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed";
    // Has to happen before save(), which writes the drawing as it stands at that moment.
    drawing.layers.at(planLayer).name = narrowLayerName;
    const std::string output = runPython(auditScript, save());
    SCOPED_TRACE(output);
    // A script that died early would print no ERROR or FIX lines either; the comparison of LAYOUT
    // lines below is what shows that it ran through.
    EXPECT_TRUE(linesStartingWith(output, "ERROR").empty());
    EXPECT_TRUE(linesStartingWith(output, "FIX").empty());

    // Sorted by name because the script sorts the types of each layout. Each type is listed once,
    // so a lost or doubled entity also fails the comparison.
    const std::string everyKind = "ARC,CIRCLE,DIMENSION,ELLIPSE,HATCH,IMAGE,INSERT,LINE,LWPOLYLINE,MTEXT,POINT,"
                                  "POLYLINE,SPLINE,TEXT";
    const std::string paperKinds = "ARC,CIRCLE,DIMENSION,ELLIPSE,HATCH,IMAGE,INSERT,LINE,LWPOLYLINE,MTEXT,POINT,"
                                   "POLYLINE,SPLINE,TEXT,VIEWPORT";
    auto layouts = linesStartingWith(output, "LAYOUT");
    std::sort(layouts.begin(), layouts.end());
    EXPECT_EQ(layouts, (std::vector<std::string>{"LAYOUT Layout1 " + paperKinds, "LAYOUT Layout2 " + paperKinds,
                                                 "LAYOUT Model " + everyKind}));

    const auto layers = linesStartingWith(output, "LAYERS");
    ASSERT_EQ(layers.size(), 1u);
    // The names are joined with "|", so the leading bar ties the match to the start of a name. The
    // first name in the list follows a blank instead, so both names looked for must sort after
    // some other layer.
    for (const std::wstring& name : {narrowLayerName, layerName})
        EXPECT_NE(layers[0].find("|" + QString::fromStdWString(name).toStdString()), std::string::npos);
    // Model space holds a single TEXT, and the script decodes \U+XXXX before printing, so the line
    // must show the original characters.
    EXPECT_EQ(linesStartingWith(output, "TEXT"),
              std::vector<std::string>{"TEXT " + QString::fromStdWString(textValue).toStdString()});
    EXPECT_EQ(linesStartingWith(output, "DIMSTYLE"), std::vector<std::string>{"DIMSTYLE Standard True"});
}

} // namespace
