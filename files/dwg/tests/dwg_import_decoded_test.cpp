/*
 * Builds decoded DWG drawings by hand, imports them into a fresh or prepared drawing and checks
 * what arrives there. The fixture hands out handles in rising order and enters layers, styles and
 * block headers in their control objects, through which the importer finds them. Entities reach
 * model space by their entity mode and a block by the chain that starts at its header, so a test
 * sets these up before it calls import. A recording host notes what the importer announces. A
 * derived fixture generates deeply nested and doubling blocks and measures the time and memory
 * their import takes.
 */
#include "dwg/dwg_import_decoded.h"

#include "block.h"
#include "block_ref.h"
#include "color_palette.h"
#include "drawing_data.h"
#include "dwg_test_support.h"
#include "tests/block_expansion.h"
#include "dxf_block_budget.h"
#include "dxf_context.h"
#include "object.h"
#include "process_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Keeps the importer's notices for the tests to read. A block made in Block mode is announced by
// name, while an import in BlocksOnly mode is followed by one reload, even when it brings in two
// blocks.
class RecordingHost : public DxfHost {
public:
    std::vector<std::wstring> added;
    int reloads = 0;
    void blockAdded(const std::shared_ptr<mmBlock>& block) override { added.push_back(block->name); }
    void blocksReloaded() override { ++reloads; }
};

// A decoded file built by hand: table controls, layers, styles, block
// headers and entities.
class DwgImportDecoded : public ::testing::Test {
protected:
    DwgDrawing dwg;
    DrawingData drawing;
    RecordingHost host;
    // Starts above the two space handles that SetUp fills in, 0x1E and 0x1F, so no object added
    // here can take one of them.
    DwgHandle nextHandle = 0x40;
    DwgHandle layerZero = 0;

    void SetUp() override
    {
        dwg.version = DwgVersion::R2000;
        drawing.reset();
        // These handles name no object in the file. Tests put entities into model space by mode 2
        // alone, without a header for it, unless they set one themselves.
        dwg.blockControl.modelSpace = 0x1F;
        dwg.blockControl.paperSpace = 0x1E;
        // The helpers for lines and other entities refer to this layer, so it has to exist before
        // they are called.
        layerZero = addLayer(L"0", 7);
    }

    // The other helpers add their objects through here. It only makes the object and its handle; a
    // table entry must also be listed in its control object, which the callers see to.
    DwgHandle add(int type, DwgObjectKind kind, DwgObjectData data)
    {
        return addDwgObject(dwg, nextHandle++, type, kind, std::move(data));
    }

    // Looks the object up by its handle, and at() throws for one that was not added. The tests
    // keep handles while they add more objects and come back here to change an earlier one.
    DwgObject& object(DwgHandle handle) { return dwg.objects[dwg.indexByHandle.at(handle)]; }

    // The flags are given as stored in the file: the tests use 2 for a layer that is off and 8 for
    // a locked one. A negative colour also means off.
    DwgHandle addLayer(const std::wstring& name, int16_t color, int16_t flags = 0)
    {
        DwgLayer layer;
        layer.entry.name = name;
        layer.colorIndex = color;
        layer.flags = flags;
        const DwgHandle handle = add(DwgTypeLayer, DwgObjectKind::Object, layer);
        dwg.layerControl.entries.push_back(handle);
        return handle;
    }

    // A LINE of model space (mode 2), of a block (mode 0) or of paper space.
    DwgHandle addLine(uint8_t mode, double x = 0.0)
    {
        // The x of the start point serves as a label, so a test can tell from vertices[0].x which
        // line has arrived.
        DwgLine line;
        line.start = {x, 0, 0};
        line.end = {x + 1, 1, 0};
        const DwgHandle handle = add(DwgTypeLine, DwgObjectKind::Entity, line);
        DwgEntityCommon& common = object(handle).entity;
        common.entityMode = mode;
        common.layer = layerZero;
        common.noLinks = false;
        return handle;
    }

    // Leaves the entity mode as it is by default, which suits an entity chained into a block. One
    // meant for model space needs mode 2 set by the caller.
    DwgHandle addEntity(int type, DwgObjectData data)
    {
        const DwgHandle handle = add(type, DwgObjectKind::Entity, std::move(data));
        object(handle).entity.layer = layerZero;
        object(handle).entity.noLinks = false;
        return handle;
    }

    // A block header whose entities are chained in the given order.
    DwgHandle addBlock(const std::wstring& name, const std::vector<DwgHandle>& entities, DwgPoint3 base = {})
    {
        // Written as i + 1 < size so that an empty list does not wrap around below zero. The last
        // entity gets no link; the header's lastEntity marks where the chain ends.
        for (std::size_t i = 0; i + 1 < entities.size(); ++i)
            object(entities[i]).entity.nextEntity = entities[i + 1];
        DwgBlockHeader header;
        header.entry.name = name;
        header.basePoint = base;
        if (!entities.empty()) {
            header.firstEntity = entities.front();
            header.lastEntity = entities.back();
        }
        // The order of the calls is the order in which the file lists its blocks, and tests of
        // references to later blocks depend on it.
        const DwgHandle handle = add(DwgTypeBlockHeader, DwgObjectKind::Object, header);
        dwg.blockControl.entries.push_back(handle);
        return handle;
    }

    SkippedKinds import(DwgImportMode mode, std::vector<std::wstring>* names = nullptr,
                        const std::wstring& blockName = L"")
    {
        // Runs on the fixture's drawing as it stands, so what a test puts there beforehand is what
        // the file is merged into. The names pointer may stay null when the list of added blocks
        // is not wanted.
        DwgImportRequest request;
        request.mode = mode;
        request.names = names;
        request.blockName = blockName;
        return importDecodedDwg(dwg, drawing, host, request);
    }

    // Compares with case, unlike the merge under test, so it also shows which spelling was kept.
    const Layer* layerNamed(const std::wstring& name) const
    {
        for (const auto& [id, layer] : drawing.layers)
            if (layer.name == name)
                return &layer;
        return nullptr;
    }
};

TEST(DwgVersionStatus, ChoosesTheRefusalByVersion)
{
    struct Case {
        DwgVersion version;
        bool decoded;
        DwgReadStatus status;
    };
    // A failed decoding of R14 or R2000 gives Corrupt, while R2007 gives its own status whether or
    // not it was decoded.
    const Case cases[] = {
        {DwgVersion::Unknown, false, DwgReadStatus::Corrupt},
        {DwgVersion::PreR13, false, DwgReadStatus::UnsupportedVersion},
        {DwgVersion::R13, true, DwgReadStatus::Ok},
        {DwgVersion::R14, false, DwgReadStatus::Corrupt},
        {DwgVersion::R2000, false, DwgReadStatus::Corrupt},
        {DwgVersion::R2004, true, DwgReadStatus::Ok},
        {DwgVersion::R2007, true, DwgReadStatus::VersionR2007},
        {DwgVersion::R2007, false, DwgReadStatus::VersionR2007},
        {DwgVersion::R2010, false, DwgReadStatus::VersionR2010},
        {DwgVersion::R2013, false, DwgReadStatus::UnsupportedVersion},
        {DwgVersion::R2018, false, DwgReadStatus::UnsupportedVersion},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dwgVersionStatus(c.version, c.decoded), c.status) << static_cast<int>(c.version);
}

TEST_F(DwgImportDecoded, LayersMergeByNameIgnoringCase)
{
    // The drawing's own layer "0" gets colour 3 and the file's has 7, so the check after the
    // import shows which of the two won.
    Layer& zero = drawing.layers.begin()->second;
    zero.colorIndex = 3;
    Layer walls = Layer::makeDefault(drawing.nextLayerId++, L"WALLS");
    drawing.layers[walls.id] = walls;
    const std::size_t layers = drawing.layers.size();
    addLayer(L"Walls", 5);
    addLayer(L"Doors", 1);
    // Off by a negative colour, and (R2000 and later) by the flag of value 2.
    addLayer(L"Dark", -5);
    addLayer(L"Off", 4, 2);
    addLayer(L"Locked", 2, 8);

    import(DwgImportMode::Drawing);
    // The file lists six layers. "0" and "Walls" meet layers the drawing has, the second as
    // "WALLS", so only Doors, Dark, Off and Locked are new.
    EXPECT_EQ(drawing.layers.size(), layers + 4);
    EXPECT_EQ(drawing.layers.begin()->second.colorIndex, 3); // "0" stays as it was

    const Layer* doors = layerNamed(L"Doors");
    ASSERT_NE(doors, nullptr);
    EXPECT_EQ(doors->colorIndex, 1);
    EXPECT_EQ(doors->color, static_cast<int32_t>(colorIndexToRgb(1)));
    EXPECT_EQ(doors->colorName, L"255,0,0");
    EXPECT_EQ(doors->lineType, LineTypeContinuous);
    EXPECT_EQ(doors->lineWidth, 1);
    EXPECT_TRUE(doors->shown);
    EXPECT_FALSE(doors->locked);

    // The sign only says that the layer is off: -5 becomes index 5 with its usual colour, and the
    // layer is not shown.
    const Layer* dark = layerNamed(L"Dark");
    ASSERT_NE(dark, nullptr);
    EXPECT_EQ(dark->colorIndex, 5);
    EXPECT_EQ(dark->color, static_cast<int32_t>(colorIndexToRgb(5)));
    EXPECT_FALSE(dark->shown);
    EXPECT_FALSE(layerNamed(L"Off")->shown);
    EXPECT_TRUE(layerNamed(L"Locked")->locked);
}

TEST_F(DwgImportDecoded, R14LayersCanBeLocked)
{
    // The flag values work for R14 as well, and apart from each other: 8 locks the layer without
    // hiding it, 2 hides it without locking it.
    dwg.version = DwgVersion::R14;
    addLayer(L"Locked", 2, 8);
    addLayer(L"Off", 2, 2);
    import(DwgImportMode::Drawing);
    EXPECT_TRUE(layerNamed(L"Locked")->locked);
    EXPECT_TRUE(layerNamed(L"Locked")->shown);
    EXPECT_FALSE(layerNamed(L"Off")->shown);
    EXPECT_FALSE(layerNamed(L"Off")->locked);
}

class DwgImportDimStyles : public DwgImportDecoded {
protected:
    int32_t standardId = 0;

    void SetUp() override
    {
        // The base set-up has to run first, since it resets the drawing whose only dimension style
        // is looked up next.
        DwgImportDecoded::SetUp();
        ASSERT_EQ(drawing.dimStyles.size(), 1u);
        standardId = drawing.dimStyles.begin()->first;
        DwgDimStyle style;
        // Differs from the drawing's "Standard" in case alone, so it must meet that style and not
        // become a second one. "Metric" has no counterpart and is added.
        style.entry.name = L"STANDARD";
        style.dimasz = 7;
        style.dimtxt = 5;
        style.dimclrt = 3;
        dwg.dimStyleControl.entries.push_back(add(DwgTypeDimStyle, DwgObjectKind::Object, style));
        DwgDimStyle other;
        other.entry.name = L"Metric";
        other.dimtxt = 3.5;
        dwg.dimStyleControl.entries.push_back(add(DwgTypeDimStyle, DwgObjectKind::Object, other));
    }
};

TEST_F(DwgImportDimStyles, OpeningTakesTheFilesValuesForAStyleOfTheSameName)
{
    import(DwgImportMode::Drawing);
    // The file's style is merged into the one the drawing has: id and spelling stay the drawing's,
    // while arrow size, text height and text colour become the file's 7, 5 and 3.
    ASSERT_EQ(drawing.dimStyles.size(), 2u);
    const DimStyle& standard = drawing.dimStyles.at(standardId);
    EXPECT_EQ(standard.name, L"Standard");
    EXPECT_EQ(standard.arrowSize, 7.0);
    EXPECT_EQ(standard.textHeight, 5.0);
    EXPECT_EQ(standard.textColor, 3);
    EXPECT_EQ(drawing.dimStyles.rbegin()->second.name, L"Metric");
    EXPECT_EQ(drawing.dimStyles.rbegin()->second.textHeight, 3.5);
}

TEST_F(DwgImportDimStyles, ImportingKeepsTheDrawingsOwnStyles)
{
    // The other import mode turns the rule round: the drawing's values stay for the shared name.
    // Metric is still added, which makes two styles.
    const DimStyle before = drawing.dimStyles.at(standardId);
    import(DwgImportMode::BlocksOnly);
    EXPECT_EQ(drawing.dimStyles.at(standardId).arrowSize, before.arrowSize);
    EXPECT_EQ(drawing.dimStyles.size(), 2u);
}

TEST_F(DwgImportDecoded, StylesTakeTheirPostfixesTextStyleAndArrowBlocksByName)
{
    const auto addNamed = [&](int type, DwgObjectData data) { return add(type, DwgObjectKind::Object, std::move(data)); };
    DwgTextStyle notes;
    notes.entry.name = L"Notes";
    const DwgHandle notesStyle = addNamed(DwgTypeStyle, notes);
    const DwgHandle dot = addBlock(L"_Dot", {});
    const DwgHandle tick = addBlock(L"_ArchTick", {});
    addBlock(L"_BOXBLANK", {});
    addBlock(L"MYARROW", {});

    struct Case {
        const char* what;
        std::vector<DwgDimStyle::Text> texts;
        std::vector<DwgDimStyle::Reference> references;
        std::vector<std::pair<int, std::wstring>> names; // code, name the style holds
    };
    // The first case refers by handle, and 0x7777 names no object, so code 344 is missing from its
    // expected names. In the second, BOXBLANK finds the block _BOXBLANK and takes its name,
    // MYARROW matches as it is, and GONE matches no block and stays as written. Names given as
    // text come before those given by handle.
    const Case cases[] = {
        {"R2000: postfixes, text style and blocks by handle",
         {{3, L"<> mm"}, {4, L"[] in"}},
         {{340, notesStyle}, {341, dot}, {342, tick}, {343, tick}, {344, 0x7777}},
         {{3, L"<> mm"}, {4, L"[] in"}, {340, L"Notes"}, {341, L"_Dot"}, {342, L"_ArchTick"}, {343, L"_ArchTick"}}},
        {"R14: arrow blocks by name, a built-in one without its underscore",
         {{342, L"BOXBLANK"}, {343, L"MYARROW"}, {344, L"GONE"}},
         {{340, notesStyle}},
         {{342, L"_BOXBLANK"}, {343, L"MYARROW"}, {344, L"GONE"}, {340, L"Notes"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases use the style name "Named", so the drawing and the style list are emptied in
        // between. The text style and the blocks stay in the file for both.
        drawing.reset();
        dwg.dimStyleControl.entries.clear();
        DwgDimStyle style;
        style.entry.name = L"Named";
        style.dimtxt = 2.5;
        style.variables = {{140, 2.5}};
        style.texts = c.texts;
        style.references = c.references;
        dwg.dimStyleControl.entries.push_back(addNamed(DwgTypeDimStyle, style));
        import(DwgImportMode::Drawing);
        const DimStyle* named = nullptr;
        for (const auto& [id, entry] : drawing.dimStyles)
            if (entry.name == L"Named")
                named = &entry;
        ASSERT_NE(named, nullptr);
        std::vector<std::pair<int, std::wstring>> names;
        // Keeps the codes that hold text or a reference and drops numbers such as the text height
        // under 140.
        for (const DimStyleVariable& v : named->fileVariables)
            if (v.code < 10 || v.code >= 340)
                names.emplace_back(v.code, v.text);
        EXPECT_EQ(names, c.names);
        // Only the first case starts with code 3, the postfix; the other starts with an arrow name
        // and must leave both postfixes empty.
        const bool postfixes = !c.texts.empty() && c.texts.front().code == 3;
        EXPECT_EQ(named->postfix, postfixes ? L"<> mm" : L"");
        EXPECT_EQ(named->alternatePostfix, postfixes ? L"[] in" : L"");
    }
}

TEST_F(DwgImportDecoded, WhatADrawnEntityStillLeavesOutIsNamed)
{
    DwgSpline fitted;
    fitted.degree = 3;
    fitted.fitPoints = {{0, 0, 0}, {10, 5, 0}, {20, 0, 0}};
    fitted.fitTolerance = 0.5;
    // Differs from the first spline only in its tolerance. A value of 1e-10 is small enough to
    // count as none, so the report below names one spline and not two.
    DwgSpline exact = fitted;
    exact.fitTolerance = 1e-10;
    DwgDimension dimension;
    dimension.point13 = {0, 0, 0};
    dimension.point14 = {10, 0, 0};
    dimension.point10 = {10, 5, 0};
    dimension.textMidpoint = {5, 5};
    dimension.extendedDataDamaged = true;
    for (const DwgHandle handle : {addEntity(DwgTypeSpline, fitted), addEntity(DwgTypeSpline, exact),
                                   addEntity(DwgTypeDimensionLinear, dimension)})
        object(handle).entity.entityMode = 2;
    const SkippedKinds notRead = import(DwgImportMode::Drawing);
    // All three are drawn in spite of the report, which lists what was lost of them and not
    // entities that are absent.
    EXPECT_EQ(drawing.model.entities.size(), 3u);
    EXPECT_EQ(narrow(notRead.list()), "1 DIMENSION overrides (damaged), 1 SPLINE fit tolerance");
}

TEST_F(DwgImportDecoded, AFileWithoutStylesLeavesAStandardStyle)
{
    drawing.dimStyles.clear();
    import(DwgImportMode::Drawing);
    ASSERT_EQ(drawing.dimStyles.size(), 1u);
    EXPECT_EQ(drawing.dimStyles.begin()->second.name, L"Standard");
    EXPECT_EQ(drawing.dimStyles.begin()->second.textHeight, 2.5);
}

// Block entities follow their chain, not the order of the file's objects:
// the object between them belongs to model space.
TEST_F(DwgImportDecoded, NamedBlocksAreWalkedByTheirChain)
{
    const DwgHandle first = addLine(0, 10);
    addLine(2, 500);
    const DwgHandle second = addLine(0, 20);
    // The base point is taken off the block's lines: 10 and 20 become 0 and 10. The line at 500 is
    // in neither the chain nor the block, and keeps its place.
    addBlock(L"Chair", {first, second}, {10, 0, 0});

    import(DwgImportMode::Drawing);
    mmBlock* chair = drawing.findBlockByName(L"Chair");
    ASSERT_NE(chair, nullptr);
    ASSERT_EQ(chair->entities.size(), 2u);
    EXPECT_EQ(chair->entities[0]->vertices[0].x, 0.0); // relative to the base point
    EXPECT_EQ(chair->entities[1]->vertices[0].x, 10.0);
    ASSERT_EQ(drawing.model.entities.size(), 1u);
    EXPECT_EQ(drawing.model.entities[0]->vertices[0].x, 500.0);
}

TEST_F(DwgImportDecoded, RebuiltUnsupportedAndSpaceBlocksAreNotAdded)
{
    // A dimension draws with it: made again from the dimension.
    DwgDimension dimension;
    dimension.block = addBlock(L"*D12", {addLine(0)});
    addEntity(DwgTypeDimensionLinear, dimension);
    // This name, the empty name, the block without entities and the one whose entities convert to
    // nothing are each a different reason for a block not to be added.
    addBlock(L"$X", {addLine(0)});
    addBlock(L"", {addLine(0)});
    addBlock(L"Empty", {});
    addBlock(L"Curves", {addEntity(DwgTypeEllipse, std::monostate{}), addEntity(DwgTypeSeqend, DwgSeqEnd{})});
    // The model space's header is known by its handle, whatever its name.
    dwg.blockControl.modelSpace = addBlock(L"Model", {addLine(0)});
    // Taken once the file is complete, so the difference after the import counts only the ids it
    // used: one, though the file lists six blocks.
    const int32_t nextBlockId = drawing.nextBlockId;

    std::vector<std::wstring> names;
    import(DwgImportMode::BlocksOnly, &names);
    EXPECT_TRUE(drawing.model.blocks.empty());
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(host.reloads, 0);
    // The block that converted nothing still took its id.
    EXPECT_EQ(drawing.nextBlockId, nextBlockId + 1);
}

TEST_F(DwgImportDecoded, ADimensionBlockNoDimensionDrawsWithIsKept)
{
    // The name alone does not drop a block. Unlike *D12 in the test before, no dimension refers to
    // this one, so nothing would draw its two lines again.
    addBlock(L"*D13", {addLine(0), addLine(1)});
    import(DwgImportMode::Drawing);
    const mmBlock* kept = drawing.findBlockByName(L"*D13");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->entities.size(), 2u);
}

TEST_F(DwgImportDecoded, ABlockNeverHoldsAReferenceToItself)
{
    const DwgHandle line = addLine(0);
    // Reference and block need each other's handles. The INSERT is added without a target, the
    // block is made around it, and the target is filled in afterwards.
    const DwgHandle insert = addEntity(DwgTypeInsert, DwgInsert{});
    const DwgHandle self = addBlock(L"Loop", {line, insert});
    std::get<DwgInsert>(object(insert).data).blockHeader = self;
    // A second block that refers to the first, named in the drawing by now.
    const DwgHandle ref = addEntity(DwgTypeInsert, DwgInsert{});
    std::get<DwgInsert>(object(ref).data).blockHeader = self;
    addBlock(L"Outer", {ref});

    std::vector<std::wstring> names;
    import(DwgImportMode::BlocksOnly, &names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Loop", L"Outer"}));
    // Loop keeps its LINE and loses the INSERT of itself, while Outer keeps its INSERT of Loop.
    // Being the target of a dropped reference does not make a block unusable for others.
    EXPECT_EQ(drawing.findBlockByName(L"Loop")->entities.size(), 1u);
    EXPECT_EQ(drawing.findBlockByName(L"Outer")->entities.size(), 1u);
    EXPECT_EQ(host.reloads, 1);
    EXPECT_TRUE(drawing.model.entities.empty());
}

// An anonymous block defined after the block that references it is read
// first; it keeps its name and the anonymous type, and its reference its
// entities.
TEST_F(DwgImportDecoded, ReferencesBindToBlocksDefinedLaterAnonymousOnesIncluded)
{
    const DwgHandle ref = addEntity(DwgTypeInsert, DwgInsert{});
    addBlock(L"Outer", {ref});
    const DwgHandle anonymous = addBlock(L"*U3", {addLine(0), addLine(5)});
    std::get<DwgInsert>(object(ref).data).blockHeader = anonymous;

    std::vector<std::wstring> names;
    import(DwgImportMode::BlocksOnly, &names);
    // The anonymous block is added to the drawing as well, but the list of names holds only the
    // named one.
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Outer"}));
    const mmBlock* inner = drawing.findBlockByName(L"*U3");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->blockType, BlockTypeAnonymous);
    const mmBlock* outer = drawing.findBlockByName(L"Outer");
    ASSERT_NE(outer, nullptr);
    ASSERT_EQ(outer->entities.size(), 1u);
    const auto* reference = dynamic_cast<const mmBlockRef*>(outer->entities[0].get());
    ASSERT_NE(reference, nullptr);
    // Two children show that *U3 had its lines by the time the reference was made, although the
    // file lists it after Outer.
    EXPECT_EQ(reference->children.size(), 2u);
}

TEST_F(DwgImportDecoded, NamesTheDrawingHasAlreadyAreMadeUnique)
{
    // The drawing's "DOOR" and the file's "Door" count as the same name, so the file's block has
    // to become "Door_1". The call below needs its leading colons, or it would mean the fixture's
    // addBlock.
    auto existing = std::make_shared<mmBlock>(L"DOOR", drawing.nextBlockId++, 0, 0, 0);
    ::addBlock(drawing.model, existing);
    const DwgHandle door = addBlock(L"Door", {addLine(0)});
    const DwgHandle insert = addEntity(DwgTypeInsert, DwgInsert{});
    std::get<DwgInsert>(object(insert).data).blockHeader = door;
    object(insert).entity.entityMode = 2;

    import(DwgImportMode::Drawing);
    ASSERT_NE(drawing.findBlockByName(L"Door_1"), nullptr);
    // The file's reference binds to the block it names, not the drawing's.
    ASSERT_EQ(drawing.model.entities.size(), 1u);
    EXPECT_EQ(static_cast<const mmBlockRef&>(*drawing.model.entities[0]).blockName, L"Door_1");
}

TEST_F(DwgImportDecoded, ModelSpaceEntitiesAreImportedInvisibleOnesToo)
{
    // Four lines, labelled 1 to 4 by their x. Only mode 2 lines belong to model space, so 1 and 3
    // arrive and the paper space and block lines do not.
    addLine(2, 1);
    addLine(1, 2); // paper space
    const DwgHandle invisible = addLine(2, 3);
    object(invisible).entity.invisibility = 1; // read as the DXF reader reads it
    addLine(0, 4); // owned by a block
    import(DwgImportMode::Drawing);
    ASSERT_EQ(drawing.model.entities.size(), 2u);
    EXPECT_EQ(drawing.model.entities[0]->vertices[0].x, 1.0);
    EXPECT_EQ(drawing.model.entities[1]->vertices[0].x, 3.0);
    EXPECT_TRUE(host.added.empty());
}

TEST_F(DwgImportDecoded, BlockModeAddsTheBlockEvenWhenEmpty)
{
    const int32_t id = drawing.nextBlockId;
    import(DwgImportMode::Block, nullptr, L"Plan");
    // The block that stands for the file is made even without contents, while an empty block
    // listed in the file is left out. It takes the next free id and is announced to the host.
    mmBlock* plan = drawing.findBlockByName(L"Plan");
    ASSERT_NE(plan, nullptr);
    EXPECT_EQ(plan->blockId, id);
    EXPECT_TRUE(plan->entities.empty());
    EXPECT_EQ(host.added, std::vector<std::wstring>{L"Plan"});
    EXPECT_TRUE(drawing.model.entities.empty());
}

TEST_F(DwgImportDecoded, BlockModeGathersModelSpaceAndAvoidsTheFilesBlockNames)
{
    addLine(2, 1);
    addLine(2, 2);
    addBlock(L"Plan", {addLine(0)});
    import(DwgImportMode::Block, nullptr, L"Plan");
    // The file's own Plan keeps its name and its one line, and the block that gathers the two
    // model space lines moves to Plan_1. Only the gathering block is announced.
    ASSERT_EQ(host.added.size(), 1u);
    EXPECT_EQ(host.added[0], L"Plan_1");
    EXPECT_EQ(drawing.findBlockByName(L"Plan_1")->entities.size(), 2u);
    EXPECT_EQ(drawing.findBlockByName(L"Plan")->entities.size(), 1u);
    EXPECT_TRUE(drawing.model.entities.empty());
}

// Blocks "B0", "B1" ... where block i holds `inserts` INSERTs of block i + 1
// and the last a LINE, listed innermost or outermost first; model space an
// INSERT of B0 and a LINE.
class DwgBlockNesting : public DwgImportDecoded {
protected:
    SkippedKinds notRead;

    // Mode 0 places the reference in a block and mode 2 in model space. The x offset keeps the
    // references of one block apart.
    DwgHandle addInsertOf(DwgHandle block, uint8_t mode, double x)
    {
        DwgInsert insert;
        insert.blockHeader = block;
        insert.insertion = {x, 0, 0};
        const DwgHandle handle = addEntity(DwgTypeInsert, insert);
        object(handle).entity.entityMode = mode;
        return handle;
    }

    // Imports such a file into a fresh drawing.
    void importNested(int count, int inserts, bool innerFirst)
    {
        // Called more than once in a test, so file and drawing are both started afresh. The handle
        // counter runs on, which does no harm as the file is empty again.
        dwg = DwgDrawing{};
        SetUp();
        std::vector<DwgHandle> blocks(static_cast<std::size_t>(count));
        // Goes from the innermost block outwards, because an INSERT needs the handle of the block
        // it refers to. Only the last block has the LINE.
        for (int i = count - 1; i >= 0; --i) {
            std::vector<DwgHandle> entities;
            if (i + 1 == count)
                entities.push_back(addLine(0));
            for (int k = 0; k < inserts && i + 1 < count; ++k)
                entities.push_back(addInsertOf(blocks[static_cast<std::size_t>(i) + 1], 0, 10.0 * k));
            blocks[static_cast<std::size_t>(i)] = addBlock(L"B" + std::to_wstring(i), entities);
        }
        // Turns round only the order in which the file lists the blocks; handles and references
        // stay the same. Both orders must give the same result.
        if (!innerFirst)
            std::reverse(dwg.blockControl.entries.begin(), dwg.blockControl.entries.end());
        addInsertOf(blocks[0], 2, 0.0);
        addLine(2, 5);
        DwgImportRequest request;
        // The resident peak is reset and the present size taken just before the import, so that
        // building the file is not counted. Where the reset fails the peak may stem from earlier
        // work, so the caller checks peakCleared before using the growth.
        peakCleared = startNewResidentPeak();
        const double before = processStatusMegabytes("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        notRead = importDecodedDwg(dwg, drawing, host, request);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        grownMegabytes = processStatusMegabytes("VmHWM") - before;
    }

    // How long the last import took and how far it raised the resident peak
    // (when the peak could be started afresh).
    double seconds = 0.0;
    bool peakCleared = false;
    double grownMegabytes = 0.0;

    // Gives the kinds without their counts; a test that needs a number reads notRead.counts
    // itself.
    std::string notReadText() const
    {
        std::string text;
        for (const auto& [kind, n] : notRead.counts)
            text += kind + "; ";
        return text;
    }
};

TEST_F(DwgBlockNesting, BlocksNestedThreeThousandDeepAreCutAtTheBoundWithTheRestKept)
{
    constexpr int depth = 3000;
    for (const bool innerFirst : {false, true}) {
        SCOPED_TRACE(innerFirst ? "innermost first" : "outermost first");
        importNested(depth, 1, innerFirst);
        EXPECT_EQ(drawing.model.entities.size(), 2u) << "the INSERT and the LINE";
        // Every block is still there: the bound cuts references between blocks and not the blocks
        // themselves.
        EXPECT_EQ(drawing.model.blocks.size(), static_cast<std::size_t>(depth));
        EXPECT_NE(notReadText().find("INSERT nested more than 64 deep (first: B"), std::string::npos)
            << notReadText();
        const auto [count, deepest] = expansion(drawing.model.entities);
        EXPECT_LE(deepest, kDxfMaxBlockNesting);
        // Cut every 64 levels from the innermost: 3000 = 46 * 64 + 56.
        EXPECT_EQ(deepest, 56);
        EXPECT_LE(count, kDxfMaxBlockEntities);
    }
}

TEST_F(DwgBlockNesting, ADoublingTreeOfBlocksIsCutAtTheBoundWithTheRestKept)
{
    constexpr int levels = 24;
    for (const bool innerFirst : {false, true}) {
        SCOPED_TRACE(innerFirst ? "innermost first" : "outermost first");
        importNested(levels, 2, innerFirst);
        // The cut is foreseen from the block graph: about 0.4 s and 240 MB
        // here, where copying the cut blocks over again took 1.5 s and 770 MB.
        EXPECT_LT(seconds, 10.0);
        if (peakCleared) {
            EXPECT_LT(grownMegabytes, 500.0);
        }
        EXPECT_EQ(drawing.model.entities.size(), 2u);
        // The references a DXF file of the same tree loses: the second of B7
        // in B6, which would pass the bound, and both of B6 in B5, which
        // would copy that over again.
        EXPECT_EQ(notReadText(), "INSERT making a block of more than 250000 entities (first: B7); ");
        // Three lost references: one of B7 and two of B6. The kind names only the first block it
        // met.
        EXPECT_EQ(notRead.counts.begin()->second, 3);
        // Indexed by the number in the block's name, "B7" going to 7, as the order in the drawing
        // depends on the order of the file.
        std::vector<std::size_t> expanded(levels, 0);
        for (const auto& [id, block] : drawing.model.blocks)
            expanded[static_cast<std::size_t>(std::stoi(block->name.substr(1)))] = expansion(block->entities).first;
        // Below the cut each block holds the next twice: 3 * 2^n - 2.
        for (int i = 7; i < levels; ++i)
            EXPECT_EQ(expanded[static_cast<std::size_t>(i)], (std::size_t{3} << (levels - 1 - i)) - 2) << "B" << i;
        // B6 holds one INSERT and the contents of B7, 196607 in all; a second one would make
        // 393214 and pass the bound.
        EXPECT_EQ(expanded[6], expanded[7] + 1);
        EXPECT_EQ(expanded[5], 0u);
        // B5 is empty, so the doubling starts again above it: B4 holds 2, B3 6, B2 14, B1 30 and
        // B0 62.
        EXPECT_EQ(expansion(drawing.model.entities).first, 64u) << "B0 holds 62, with its INSERT and the LINE";
    }
}

// The header values a save writes back: numbers as a DXF file gives them,
// text as read, the paper limits into the drawing's own fields; a damaged
// value is not taken at all.
TEST_F(DwgImportDecoded, HeaderVariablesAreTakenAsADxfFileGivesThem)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    dwg.headerVariables = {
        {"$LIMMAX", {{10, 1e6, {}}, {20, 297.5, {}}}},
        {"$TEXTSIZE", {{40, nan, {}}}},
        {"$OSMODE", {{70, 37, {}}}},
        {"$PLIMMIN", {{10, -6.350006103515625, {}}, {20, -6.25, {}}}},
        {"$PLIMMAX", {{10, inf, {}}, {20, 9, {}}}},
        {"$OBSCOLOR", {{70, -3, {}}}},
        {"$PROJECTNAME", {{1, 0.0, L"Site \u00E9"}}},
    };
    import(DwgImportMode::Drawing);

    // Five of the seven variables remain, in the file's order. The NaN drops $TEXTSIZE, and the
    // infinite x drops $PLIMMAX with its good y. Coordinates keep a decimal point, 1e6 as
    // "1000000.0", while the values under code 70 are written as whole numbers.
    const std::vector<std::pair<std::wstring, std::vector<std::wstring>>> expected = {
        {L"$LIMMAX", {L"1000000.0", L"297.5"}},
        {L"$OSMODE", {L"37"}},
        {L"$PLIMMIN", {L"-6.350006103515625", L"-6.25"}},
        {L"$OBSCOLOR", {L"-3"}},
        {L"$PROJECTNAME", {L"Site \u00E9"}},
    };
    ASSERT_EQ(drawing.fileVariables.header.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const FileHeaderVariable& got = drawing.fileVariables.header[i];
        EXPECT_EQ(got.name, expected[i].first);
        ASSERT_EQ(got.pairs.size(), expected[i].second.size()) << narrow(got.name);
        for (std::size_t j = 0; j < got.pairs.size(); ++j)
            EXPECT_EQ(got.pairs[j].value, expected[i].second[j]) << narrow(got.name);
    }
    EXPECT_EQ(drawing.fileVariables.header[0].pairs[1].code, 20);
    // The lower paper limits arrive twice, as text in the header list and as numbers in these
    // fields.
    EXPECT_DOUBLE_EQ(drawing.fileVariables.paperLimitsMinX, -6.350006103515625);
    EXPECT_DOUBLE_EQ(drawing.fileVariables.paperLimitsMinY, -6.25);
    EXPECT_DOUBLE_EQ(drawing.fileVariables.paperLimitsMaxX, 12.0) << "an infinite limit is not taken";
    EXPECT_DOUBLE_EQ(drawing.fileVariables.paperLimitsMaxY, 9.0);
}

} // namespace
