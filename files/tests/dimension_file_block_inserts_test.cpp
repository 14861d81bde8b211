// A dimension saved with the block its file drew it with keeps every INSERT
// of that block (arrowheads drawn as blocks), wherever the inserted block
// stands in the file, and every block the saved block names is defined in
// the saved file. ezdxf reads the files.

#include "saved_summaries.h"

#include "block.h"
#include "block_ref.h"
#include "dimension.h"
#include "dimension_file_block.h"
#include "dwg/dwg_import_decoded.h"
#include "dwg/tests/dwg_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A dimension inside a block and one in model space far from the origin,
// each with arrows that are blocks; ezdxf makes each arrow block as it draws
// the dimension, so the arrow blocks come after the blocks that hold and
// draw the dimensions.
const char* const kArrowsLater = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
part = doc.blocks.new('PART')
part.add_line((0, 0), (50, 0))
part.add_linear_dim(base=(0, 10), p1=(0, 0), p2=(50, 0), override={'dimblk': 'ARCHTICK'}).render()
doc.modelspace().add_blockref('PART', (1e6, 2e6))
doc.modelspace().add_linear_dim(base=(1e6, 2e6 + 30), p1=(1e6, 2e6 + 20), p2=(1e6 + 40, 2e6 + 20),
                                 override={'dimblk': 'OPEN'}).render()
names = [b.name for b in doc.blocks]
assert names.index('_ARCHTICK') > names.index('*D1') > names.index('PART'), names
assert names.index('_OPEN') > names.index('*D2'), names
doc.saveas(sys.argv[1])
)PY";

// One line per dimension of a space or of a block that is no dimension
// block: where it is, then the blocks its block inserts, sorted, then those
// of them the file does not define. Then one line per block the file's
// audit finds referenced but not defined.
const char* const kDimensionInserts = R"PY(
import sys, ezdxf
from ezdxf.audit import AuditError
doc = ezdxf.readfile(sys.argv[1])
holders = [(l.name, l) for l in doc.layouts]
holders += [(b.name, b) for b in doc.blocks if not b.is_any_layout and not b.name.upper().startswith('*D')]
for where, holder in holders:
    for d in holder.query('DIMENSION'):
        b = doc.blocks.get(d.dxf.get('geometry', ''))
        inserts = sorted(e.dxf.name.upper() for e in b if e.dxftype() == 'INSERT') if b else ['(no block)']
        missing = [n for n in inserts if n != '(no block)' and doc.blocks.get(n) is None]
        print('%s: %s; missing: %s' % (where.upper(), ' '.join(inserts), ' '.join(missing)))
auditor = doc.audit()
for entry in auditor.fixes + auditor.errors:
    if entry.code in (AuditError.UNDEFINED_BLOCK, AuditError.UNDEFINED_BLOCK_NAME):
        print('audit: ' + entry.message)
)PY";

std::vector<std::string> dimensionInserts(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    std::vector<std::string> lines = runEzdxfScript(folder, kDimensionInserts, dxf, exitCode);
    EXPECT_EQ(exitCode, 0) << dxf << "\n" << testing::PrintToString(lines);
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The names of the blocks the kept block inserts, each with how many
// entities the INSERT draws, in the kept block's order.
std::vector<std::string> keptInserts(const mmDimension& dimension)
{
    std::vector<std::string> names;
    const mmBlock* kept = unchangedFileBlock(dimension);
    if (!kept)
        return {"(none kept)"};
    for (const EntityPtr& entity : kept->entities)
        if (const auto* reference = dynamic_cast<const mmBlockRef*>(entity.get()))
            names.push_back(narrow(reference->blockName) + " " + std::to_string(reference->children.size()));
    return names;
}

const mmDimension* firstDimension(const std::vector<EntityPtr>& entities)
{
    for (const EntityPtr& entity : entities)
        if (const auto* dimension = dynamic_cast<const mmDimension*>(entity.get()))
            return dimension;
    return nullptr;
}

class DimensionFileBlockInserts : public EzdxfSaveTest {};

// 63 dimensions inside a block, 63 in model space, each with two ticks.
std::vector<std::string> floorplanInserts()
{
    std::vector<std::string> lines(63, "A$C198F7789: _ARCHTICK _ARCHTICK; missing: ");
    lines.resize(126, "MODEL: _ARCHTICK _ARCHTICK; missing: ");
    return lines;
}

TEST_F(DimensionFileBlockInserts, TheSavedBlockKeepsEveryInsertAndNamesOnlyBlocksWritten)
{
    struct Case {
        const char* file; // "made": kArrowsLater's drawing
        const char* drawnIn; // the file ezdxf reads for what was drawn: itself, or a DWG file's DXF twin
        std::vector<std::string> inserts; // of the dimensions with any, as the saved file gives them
    };
    const Case cases[] = {
        {"made", "made", {"MODEL: _OPEN _OPEN; missing: ", "PART: _ARCHTICK _ARCHTICK; missing: "}},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf",
         {"MODEL: _ARCHTICK _ARCHTICK; missing: ", "MODEL: _BOXBLANK _BOXBLANK; missing: "}},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf",
         {"MODEL: _ARCHTICK _ARCHTICK; missing: ", "MODEL: _BOXBLANK _BOXBLANK; missing: "}},
        {"csharp-dwg-lib/sample_AC1015_ascii.dxf", "csharp-dwg-lib/sample_AC1015_ascii.dxf",
         {"MODEL: _ARCHTICK _ARCHTICK; missing: ", "MODEL: _BOXBLANK _BOXBLANK; missing: "}},
        {"skymakerolof-dxf/floorplan.dxf", "skymakerolof-dxf/floorplan.dxf", floorplanInserts()},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.file);
        fs::path input = testDataFolder() / row.file;
        fs::path drawn = testDataFolder() / row.drawnIn;
        if (std::string(row.file) == "made") {
            input = drawn = env.file("made.dxf");
            ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kArrowsLater, input));
        }
        OpenedDrawing opened(input);
        ASSERT_TRUE(opened.opened);
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));

        const std::vector<std::string> written = dimensionInserts(env.path(), saved);
        EXPECT_EQ(written, dimensionInserts(env.path(), drawn));
        std::vector<std::string> withInserts;
        for (const std::string& line : written)
            if (line.find(": ;") == std::string::npos)
                withInserts.push_back(line);
        EXPECT_EQ(withInserts, row.inserts);
    }
}

// The arrow blocks are read whole before the dimensions' blocks bind them.
TEST_F(DimensionFileBlockInserts, ArrowBlocksDefinedLaterAreBoundWhole)
{
    const fs::path made = env.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kArrowsLater, made));
    OpenedDrawing opened(made);
    ASSERT_TRUE(opened.opened);
    const mmBlock* part = opened.drawing.findBlockByName(L"PART");
    ASSERT_NE(part, nullptr);
    const mmDimension* inPart = firstDimension(part->entities);
    const mmDimension* inModel = firstDimension(opened.drawing.model.entities);
    ASSERT_TRUE(inPart && inModel);
    EXPECT_EQ(keptInserts(*inPart), (std::vector<std::string>{"_ARCHTICK 1", "_ARCHTICK 1"}));
    EXPECT_EQ(keptInserts(*inModel), (std::vector<std::string>{"_OPEN 2", "_OPEN 2"}));
}

// A save of a save writes the same bytes, the kept blocks and the arrow
// blocks after them among them.
TEST_F(DimensionFileBlockInserts, ASaveOfASaveIsTheSameBytes)
{
    const fs::path made = env.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kArrowsLater, made));
    const fs::path once = env.file("once.dxf");
    const fs::path twice = env.file("twice.dxf");
    ASSERT_NO_FATAL_FAILURE(saveTwice(made, once, twice));
    EXPECT_EQ(savedText(twice), savedText(once));
}

// A block the kept one inserts, removed since the read (as PURGE does):
// that dimension is drawn anew rather than saved naming a block the file
// lacks or without its arrows; the other keeps its block.
TEST_F(DimensionFileBlockInserts, ABlockRemovedSinceTheReadHasItsDimensionDrawnAnew)
{
    const fs::path made = env.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kArrowsLater, made));
    OpenedDrawing opened(made);
    ASSERT_TRUE(opened.opened);
    const mmBlock* tick = opened.drawing.findBlockByName(L"_ARCHTICK");
    ASSERT_NE(tick, nullptr);
    ASSERT_TRUE(removeBlock(opened.drawing.model, tick->blockId));
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    EXPECT_EQ(dimensionInserts(env.path(), saved),
              (std::vector<std::string>{"MODEL: _OPEN _OPEN; missing: ", "PART: ; missing: "}));
    const mmDimension* inPart = firstDimension(opened.drawing.findBlockByName(L"PART")->entities);
    ASSERT_NE(inPart, nullptr);
    const mmBlock* written = opened.drawing.findBlockByName(inPart->blockName);
    ASSERT_NE(written, nullptr);
    // Drawn anew: its arrows are its own, the kept one's lines not copied.
    ASSERT_FALSE(written->entities.empty());
    for (const EntityPtr& entity : written->entities)
        EXPECT_NE(entity->typeCode, EntityTypeBlockRef);
}

// A decoded DWG file built by hand: a block "Part" holding a dimension
// whose block inserts arrow blocks listed after "Part" in the block table,
// one of them after the dimension block too, and a model-space dimension
// drawn with an arrow block the table does not list at all.
class DwgDimensionArrowsLater : public DimensionFileBlockInserts {
protected:
    DwgDrawing dwg;
    DwgHandle nextHandle = 0x40;
    DwgHandle layerZero = 0;

    void SetUp() override
    {
        DimensionFileBlockInserts::SetUp();
        dwg.version = DwgVersion::R2000;
        dwg.blockControl.modelSpace = 0x1F;
        dwg.blockControl.paperSpace = 0x1E;
        DwgLayer layer;
        layer.entry.name = L"0";
        layer.colorIndex = 7;
        layerZero = addDwgObject(dwg, nextHandle++, DwgTypeLayer, DwgObjectKind::Object, layer);
        dwg.layerControl.entries.push_back(layerZero);
    }

    DwgHandle addEntity(int type, DwgObjectData data, uint8_t mode = 0)
    {
        const DwgHandle handle = addDwgObject(dwg, nextHandle++, type, DwgObjectKind::Entity, std::move(data));
        DwgEntityCommon& common = dwg.objects.back().entity;
        common.layer = layerZero;
        common.noLinks = false;
        common.entityMode = mode;
        return handle;
    }

    DwgHandle addLine(double x)
    {
        DwgLine line;
        line.start = {x, 0, 0};
        line.end = {x + 1, 1, 0};
        return addEntity(DwgTypeLine, line);
    }

    DwgHandle addInsert(DwgHandle block, double x)
    {
        DwgInsert insert;
        insert.blockHeader = block;
        insert.insertion = {x, 0, 0};
        return addEntity(DwgTypeInsert, insert);
    }

    DwgHandle addDimension(DwgHandle block, uint8_t mode, double x)
    {
        DwgDimension dimension;
        dimension.point13 = {x, 0, 0};
        dimension.point14 = {x + 10, 0, 0};
        dimension.point10 = {x + 10, 5, 0};
        dimension.textMidpoint = {x + 5, 5};
        dimension.block = block;
        return addEntity(DwgTypeDimensionLinear, dimension, mode);
    }

    // A block header, listed in the table unless told otherwise; chain
    // gives it its entities.
    DwgHandle addBlock(const std::wstring& name, bool listed = true)
    {
        DwgBlockHeader header;
        header.entry.name = name;
        const DwgHandle handle = addDwgObject(dwg, nextHandle++, DwgTypeBlockHeader, DwgObjectKind::Object, header);
        if (listed)
            dwg.blockControl.entries.push_back(handle);
        return handle;
    }

    void chain(DwgHandle block, const std::vector<DwgHandle>& entities)
    {
        for (std::size_t i = 0; i + 1 < entities.size(); ++i)
            dwg.objects[dwg.indexByHandle.at(entities[i])].entity.nextEntity = entities[i + 1];
        auto& header = std::get<DwgBlockHeader>(dwg.objects[dwg.indexByHandle.at(block)].data);
        header.firstEntity = entities.front();
        header.lastEntity = entities.back();
    }
};

TEST_F(DwgDimensionArrowsLater, TheKeptBlockBindsEveryInsertAndTheSaveDefinesEachBlock)
{
    const DwgHandle part = addBlock(L"Part");
    const DwgHandle partArrows = addBlock(L"*D");
    const DwgHandle modelArrows = addBlock(L"*D");
    const DwgHandle oblique = addBlock(L"_Oblique");
    const DwgHandle archTick = addBlock(L"_ArchTick");
    const DwgHandle open = addBlock(L"_Open", false);
    chain(part, {addLine(0), addDimension(partArrows, 0, 0)});
    chain(partArrows, {addLine(0), addInsert(archTick, 0), addInsert(oblique, 10)});
    chain(modelArrows, {addInsert(open, 1e6), addInsert(open, 1e6 + 10), addLine(1e6)});
    chain(archTick, {addLine(0)});
    chain(oblique, {addLine(0), addLine(1)});
    chain(open, {addLine(0), addLine(1), addLine(2)});
    addDimension(modelArrows, 2, 1e6);

    DrawingData drawing;
    drawing.reset();
    DwgImportRequest request;
    importDecodedDwg(dwg, drawing, defaultDxfHost(), request);

    const mmBlock* held = drawing.findBlockByName(L"Part");
    ASSERT_NE(held, nullptr);
    const mmDimension* inPart = firstDimension(held->entities);
    const mmDimension* inModel = firstDimension(drawing.model.entities);
    ASSERT_TRUE(inPart && inModel);
    EXPECT_EQ(keptInserts(*inPart), (std::vector<std::string>{"_ArchTick 1", "_Oblique 2"}));
    EXPECT_EQ(keptInserts(*inModel), (std::vector<std::string>{"_Open 3", "_Open 3"}));

    buildDimensionBlocks(drawing, nullptr);
    std::wstring error;
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(writeDxfDrawing(saved, drawing, nullptr, error));
    EXPECT_EQ(dimensionInserts(env.path(), saved),
              (std::vector<std::string>{"MODEL: _OPEN _OPEN; missing: ",
                                        "PART: _ARCHTICK _OBLIQUE; missing: "}));
}

} // namespace
