/*
 * These tests check how buildDimensionBlocks gives dimensions blocks that hold their drawn parts.
 * The fixture starts each test with a fresh drawing; makeLinear and addDimension put dimensions in
 * a space, the build runs, and the tests look at the block maps, the counters and the block names
 * written back to the dimensions. Two tests take a shorter or longer way: one calls
 * makeDimensionBlock directly, and the last writes a DXF file and lets ezdxf read the blocks back.
 * Dimensions have to be added before the build, and the build has to run before the file is
 * written.
 */
#include "dxf_dimension_blocks.h"

#include "block.h"
#include "dimension.h"
#include "drawing_data.h"
#include "dxf_writer.h"
#include "ezdxf_runner.h"
#include "glyph_table.h"
#include "hatch.h"
#include "line.h"
#include "pooled_entity.h"
#include "temp_environment.h"
#include "text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Puts both origins on the x axis and P4 straight above or below the second one, so the dimension
// measures x1 - x0: makeLinear(0, 40, 10) measures 40 with its line at y 10. Colour setting 1 and
// line weight 35 differ from the by-block values 0 and -2, which lets a test tell the two looks
// apart.
EntityHandle<mmDimension> makeLinear(double x0, double x1, double y, int arrowType = 0)
{
    auto d = makePooledEntity<mmDimension>();
    d->kind = DimensionLinear;
    d->initDefinitionPoints();
    d->P0 = {x0, 0, 0};
    d->P1 = {x1, 0, 0};
    d->P4 = {x1, y, 0};
    d->layerId = 1;
    d->colorSetting = 1;
    d->color = 0x0000FF;
    d->lineWeightSetting = 35;
    DimStyle style = DimStyle::makeStandard(0);
    style.arrowType = static_cast<int16_t>(arrowType);
    d->applyDimStyle(style, &glyphTable(), 1.0f);
    return d;
}

// Returns the handle it was given, so a test can read the block name that the build later writes
// into the same dimension. An empty name stands for a dimension that has no block yet.
EntityHandle<mmDimension> addDimension(EntitySpace& space, EntityHandle<mmDimension> d,
                                       const std::wstring& name = L"")
{
    d->id = space.nextEntityId();
    d->blockName = name;
    AddEntity(space, d);
    return d;
}

class DimensionBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing.reset();
        // makeLinear puts its dimensions on layer 1, so that layer has to exist, and the next id
        // has to lie beyond it.
        drawing.layers[1] = Layer::makeDefault(1, L"Dims");
        drawing.nextLayerId = 2;
    }

    // The dimension block of the name in the space; null when none.
    static const mmBlock* blockNamed(const EntitySpace& space, const std::wstring& name)
    {
        // The comparison is exact, case included: "*d3" and "*D3" are different names here.
        for (const auto& [id, block] : space.blocks)
            if (block->name == name)
                return block.get();
        return nullptr;
    }

    static std::map<int, int> typeCounts(const mmBlock& block)
    {
        std::map<int, int> counts;
        // A type that does not occur gets no key, so comparing the whole map also fails on a part
        // nobody expected.
        for (const EntityPtr& entity : block.entities)
            ++counts[entity->typeCode];
        return counts;
    }

    DrawingData drawing;
};

TEST_F(DimensionBlocks, LinearDimensionGetsItsCurrentPicture)
{
    auto d = addDimension(drawing.model, makeLinear(0, 40, 10), L"*D7");
    // A start other than 0 shows that the block's id comes from this counter: the block takes 5
    // and leaves 6.
    drawing.nextBlockId = 5;
    EXPECT_EQ(buildDimensionBlocks(drawing, &glyphTable()), 1);
    EXPECT_EQ(d->blockName, L"*D7");
    const mmBlock* block = blockNamed(drawing.model, L"*D7");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->blockId, 5);
    EXPECT_EQ(drawing.nextBlockId, 6);
    EXPECT_EQ(block->blockType, BlockTypeAnonymousDimension);
    EXPECT_EQ(block->basePoint.x, 0.0);
    // Three lines, two filled arrowheads, two definition points and the text.
    const std::map<int, int> expected = {
        {EntityTypePolyline, 3}, {EntityTypeHatch, 2}, {EntityTypePoint, 2}, {EntityTypeText, 1}};
    EXPECT_EQ(typeCounts(*block), expected);
    // The definition points on "Defpoints", made for them.
    int defpoints = -1;
    // The layer's id is not known beforehand, so it is looked up by name. When no layer matches,
    // -1 stays and the assertion stops the test before the id is used below.
    for (const auto& [id, layer] : drawing.layers)
        if (layer.name == L"Defpoints")
            defpoints = id;
    ASSERT_GE(defpoints, 0);
    // The lines and heads by block, as "Standard" draws them; its text by
    // layer takes the dimension's look.
    for (const EntityPtr& entity : block->entities) {
        EXPECT_EQ(entity->layerId, entity->typeCode == EntityTypePoint ? defpoints : 1);
        // Points and text are expected with the values makeLinear set, 1 and 35; lines and heads
        // with 0 and -2.
        const bool byBlock = entity->typeCode == EntityTypePolyline || entity->typeCode == EntityTypeHatch;
        EXPECT_EQ(entity->colorSetting, byBlock ? 0 : 1);
        EXPECT_EQ(entity->lineWeightSetting, byBlock ? -2 : 35);
    }
    // The text has to be the last entity of the block; were another part added after it, the cast
    // would give null.
    const auto* text = dynamic_cast<const mmText*>(block->entities.back().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, d->dimText.text);
    EXPECT_EQ(text->vertices[0].x, d->dimText.vertices[0].x);
}

TEST_F(DimensionBlocks, EverySaveRebuildsTheBlocks)
{
    auto d = addDimension(drawing.model, makeLinear(0, 40, 10), L"*D7");
    buildDimensionBlocks(drawing, &glyphTable());
    // P4 moves together with P1 to stay straight above it, so the line remains horizontal and now
    // measures 60 - 0.
    d->P1 = {60, 0, 0};
    d->P4 = {60, 10, 0};
    // The changed points do not reach the text by themselves; build works it out again before the
    // block is made from it.
    d->build(&glyphTable(), 1.0f, 0, 0);
    EXPECT_EQ(buildDimensionBlocks(drawing, &glyphTable()), 1);
    // The second run replaces the block of the same name; a second entry here would mean that
    // blocks pile up with each save.
    ASSERT_EQ(drawing.model.blocks.size(), 1u);
    const mmBlock* block = blockNamed(drawing.model, L"*D7");
    ASSERT_NE(block, nullptr);
    const auto* text = dynamic_cast<const mmText*>(block->entities.back().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, L"60");

    // Erased, the dimension is not saved and its block goes.
    d->erased = true;
    // The result counts the blocks made in this run, so it is 0 although one was taken away.
    EXPECT_EQ(buildDimensionBlocks(drawing, &glyphTable()), 0);
    EXPECT_TRUE(drawing.model.blocks.empty());
}

TEST_F(DimensionBlocks, EverySpaceAndBlockDefinitionIsCovered)
{
    LayoutSpace& layout = drawing.addLayout();
    auto inLayout = addDimension(layout, makeLinear(0, 10, 5));
    auto definition = std::make_shared<mmBlock>(L"Frame", 0, 0, 0, 0);
    auto inBlock = makeLinear(0, 20, 5);
    inBlock->erased = true; // blocks are written whole
    definition->addObject(inBlock);
    // The definition is entered by hand under id 0, so the counter has to be set past it or a new
    // block could take its place.
    drawing.model.blocks[0] = definition;
    drawing.nextBlockId = 1;

    EXPECT_EQ(buildDimensionBlocks(drawing, &glyphTable()), 2);
    EXPECT_NE(blockNamed(layout, inLayout->blockName), nullptr);
    // The block of a dimension inside a definition goes in the map of the space that holds the
    // definition, next to "Frame".
    EXPECT_NE(blockNamed(drawing.model, inBlock->blockName), nullptr);
    // The two blocks lie in different maps, yet their names still have to differ across the whole
    // drawing.
    EXPECT_NE(inLayout->blockName, inBlock->blockName);
    EXPECT_EQ(drawing.model.blocks.size(), 2u);
    EXPECT_EQ(layout.blocks.size(), 1u);
}

TEST_F(DimensionBlocks, NamesAreFreeInEveryBlockMap)
{
    auto user = std::make_shared<mmBlock>(L"*d3", 0, 0, 0, 0); // a user's block, any case
    drawing.model.blocks[0] = user;
    drawing.nextBlockId = 1;
    LayoutSpace& layout = drawing.addLayout();
    // Two dimensions in different spaces ask for "*D12". The one in model space keeps it, and its
    // twin gets another name.
    auto kept = addDimension(drawing.model, makeLinear(0, 10, 5), L"*D12");
    auto twin = addDimension(layout, makeLinear(0, 10, 5), L"*D12");
    // "*D3" is refused because the user's "*d3" differs from it only in case.
    auto clash = addDimension(drawing.model, makeLinear(0, 10, 5), L"*D3");
    auto unnamed = addDimension(drawing.model, makeLinear(0, 10, 5));
    // A name that does not begin with "*D" is not kept either; the dimension gets a new one.
    auto foreign = addDimension(drawing.model, makeLinear(0, 10, 5), L"Dim block");

    EXPECT_EQ(buildDimensionBlocks(drawing, &glyphTable()), 5);
    EXPECT_EQ(kept->blockName, L"*D12");
    std::set<std::wstring> names;
    for (const auto& d : {kept, twin, clash, unnamed, foreign}) {
        EXPECT_EQ(d->blockName.substr(0, 2), L"*D");
        EXPECT_NE(d->blockName, L"*D3");
        names.insert(d->blockName);
    }
    // A set drops duplicates, so five entries prove that no two dimensions share a name.
    EXPECT_EQ(names.size(), 5u);
    EXPECT_NE(blockNamed(drawing.model, L"*d3"), nullptr);
}

TEST_F(DimensionBlocks, PartsFollowTheKind)
{
    // Arrow type 1 draws ticks as lines: the three lines and two ticks make five polylines, and
    // there is no hatch.
    auto ticks = makeLinear(0, 10, 5, 1);
    ticks->blockName = L"*D1";
    const auto tickBlock = makeDimensionBlock(*ticks, 9, &glyphTable());
    EXPECT_EQ(tickBlock->name, L"*D1");
    EXPECT_EQ(tickBlock->blockId, 9);
    EXPECT_EQ(typeCounts(*tickBlock),
              (std::map<int, int>{{EntityTypePolyline, 5}, {EntityTypePoint, 2}, {EntityTypeText, 1}}));

    // An ordinate dimension has no arrowheads and a single definition point, so its counts differ
    // from the linear ones in both.
    mmDimension ordinate;
    ordinate.kind = DimensionOrdinate;
    ordinate.initDefinitionPoints();
    ordinate.P0 = {20, 10, 0};
    ordinate.P1 = {20, 30, 0};
    ordinate.applyDimStyle(DimStyle::makeStandard(0), &glyphTable(), 1.0f);
    EXPECT_EQ(typeCounts(*makeDimensionBlock(ordinate, 1, &glyphTable())),
              (std::map<int, int>{{EntityTypePolyline, 3}, {EntityTypePoint, 1}, {EntityTypeText, 1}}));
}

TEST_F(DimensionBlocks, DrawingWithoutDimensionsKeepsItsBlocks)
{
    drawing.model.blocks[0] = std::make_shared<mmBlock>(L"Door", 0, 0, 0, 0);
    drawing.nextBlockId = 1;
    // Without a dimension no block is made and no id is used up.
    EXPECT_EQ(buildDimensionBlocks(drawing, &glyphTable()), 0);
    EXPECT_EQ(drawing.model.blocks.size(), 1u);
    EXPECT_EQ(drawing.nextBlockId, 1);
}

// The entity types are sorted, so their order within a block does not matter. Audit errors are
// printed as further lines, which makes the comparison with the expected lines fail on them too.
const char* const BlockScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.modelspace().query("DIMENSION"):
    block = e.get_geometry_block()
    print(e.dxf.geometry, e.dimtype, " ".join(sorted(x.dxftype() for x in block)))
for error in doc.audit().errors: print("AUDIT", error.message)
)PY";

TEST_F(DimensionBlocks, OtherReadersFindTheBlockOfEveryDimension)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    addDimension(drawing.model, makeLinear(0, 40, 10), L"*D7");
    // This one has ticks and no name, and gets the free name "*D1".
    addDimension(drawing.model, makeLinear(0, 20, -10, 1));
    buildDimensionBlocks(drawing, &glyphTable());
    ScopedTempDir folder;
    const std::filesystem::path path = folder.file("dims.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(path, drawing, nullptr, error));
    int exitCode = 0;
    const auto lines = runEzdxfScript(folder.path(), BlockScript, path, exitCode);
    ASSERT_EQ(exitCode, 0);
    const std::vector<std::string> expected = {
        "*D7 0 HATCH HATCH LWPOLYLINE LWPOLYLINE LWPOLYLINE POINT POINT TEXT",
        "*D1 0 LWPOLYLINE LWPOLYLINE LWPOLYLINE LWPOLYLINE LWPOLYLINE POINT POINT TEXT",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
