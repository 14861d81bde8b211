// The kinds a DWG drawing only carries (ATTRIB, ATTDEF, SOLID, TRACE, RAY,
// XLINE) go into drawing.carried in their place, and the text styles into
// the drawing's table; what cannot be kept is counted.

#include "dwg/dwg_import_decoded.h"

#include "block.h"
#include "block_ref.h"
#include "drawing_data.h"
#include "dwg_test_support.h"
#include "dxf_context.h"
#include "object.h"
#include "mtext.h"
#include "text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A decoded R2000 file built by hand: layer "0", a text style "Notes" and
// what each test adds.
class DwgCarry : public ::testing::Test {
protected:
    DwgDrawing dwg;
    DrawingData drawing;
    // Counts up from 0x40 and so stays clear of 0x1E and 0x1F, the two space handles that SetUp
    // names. It runs on when a test calls SetUp again, so no handle is used twice within a test.
    DwgHandle nextHandle = 0x40;
    DwgHandle layerZero = 0;
    DwgHandle notes = 0;

    // One test also calls this directly to start each of its cases afresh. It must then empty dwg
    // first, because only the drawing is reset here and the layer and style would otherwise be
    // added twice.
    void SetUp() override
    {
        dwg.version = DwgVersion::R2000;
        drawing.reset();
        dwg.blockControl.modelSpace = 0x1F;
        dwg.blockControl.paperSpace = 0x1E;
        DwgLayer layer;
        layer.entry.name = L"0";
        layerZero = addDwgObject(dwg, nextHandle++, DwgTypeLayer, DwgObjectKind::Object, layer);
        dwg.layerControl.entries.push_back(layerZero);
        DwgTextStyle style;
        style.entry.name = L"Notes";
        style.widthFactor = 0.8;
        // Radians, as the file holds angles; the drawing's table is expected to give 0.25 * 180 /
        // pi = 14.32 degrees.
        style.obliqueAngle = 0.25;
        style.fontFile = L"romans.shx";
        notes = addDwgObject(dwg, nextHandle++, DwgTypeStyle, DwgObjectKind::Object, style);
        dwg.styleControl.entries.push_back(notes);
    }

    // Finds the object through the handle index; at() throws for a handle that was not added.
    DwgObject& object(DwgHandle handle) { return dwg.objects[dwg.indexByHandle.at(handle)]; }

    // An entity of model space (mode 2) or of a block or INSERT (mode 0).
    DwgHandle add(int type, DwgObjectData data, uint8_t mode = 2)
    {
        const DwgHandle handle = addDwgObject(dwg, nextHandle++, type, DwgObjectKind::Entity, std::move(data));
        DwgEntityCommon& common = object(handle).entity;
        common.entityMode = mode;
        common.layer = layerZero;
        // Marks the entity's own nextEntity link as the one to follow, which chain() fills in.
        common.noLinks = false;
        return handle;
    }

    DwgHandle addLine(uint8_t mode = 2)
    {
        DwgLine line;
        line.end = {1, 1, 0};
        return add(DwgTypeLine, line, mode);
    }

    // Owned entities chained in order; first and last.
    std::pair<DwgHandle, DwgHandle> chain(const std::vector<DwgHandle>& entities)
    {
        // Written as i + 1 < size so that the unsigned count does not wrap. For {a, b} only a gets
        // a link; the last entity's is left untouched.
        for (std::size_t i = 0; i + 1 < entities.size(); ++i)
            object(entities[i]).entity.nextEntity = entities[i + 1];
        // Needs at least one entity. A single one is returned as both first and last.
        return {entities.front(), entities.back()};
    }

    // The entities must already be added, with mode 0, since their handles are chained here. The
    // header is then listed in the block control beside any others.
    DwgHandle addBlock(const std::wstring& name, const std::vector<DwgHandle>& entities)
    {
        DwgBlockHeader header;
        header.entry.name = name;
        std::tie(header.firstEntity, header.lastEntity) = chain(entities);
        const DwgHandle handle = addDwgObject(dwg, nextHandle++, DwgTypeBlockHeader, DwgObjectKind::Object, header);
        dwg.blockControl.entries.push_back(handle);
        return handle;
    }

    // An ATTRIB of an INSERT, or an ATTDEF of model space (mode 2) or a block (mode 0).
    DwgHandle addAttribute(int type, const std::wstring& tag, const std::wstring& value, uint8_t mode = 0)
    {
        DwgAttribute attribute;
        attribute.tag = tag;
        attribute.text.value = value;
        attribute.text.height = 2.5;
        // The style is given by handle; the carried record is expected to name it in group 7 as
        // "Notes".
        attribute.text.style = notes;
        return add(type, attribute, mode);
    }

    // An INSERT of model space of the block with these ATTRIBs.
    DwgHandle addInsert(DwgHandle block, const std::vector<DwgHandle>& attributes)
    {
        DwgInsert insert;
        insert.blockHeader = block;
        insert.hasAttributes = !attributes.empty();
        // Without attributes the INSERT has neither links nor a SEQEND. With them the SEQEND is
        // added first, so the INSERT's handle comes after those of everything it owns.
        if (insert.hasAttributes) {
            std::tie(insert.firstAttribute, insert.lastAttribute) = chain(attributes);
            insert.seqEnd = add(DwgTypeSeqend, DwgSeqEnd{}, 0);
        }
        return add(DwgTypeInsert, insert);
    }

    // Runs the whole import with a default request. The result is empty when everything was kept;
    // otherwise its list() reads like "2 ATTRIB, 1 INSERT".
    SkippedKinds import()
    {
        DwgImportRequest request;
        return importDecodedDwg(dwg, drawing, defaultDxfHost(), request);
    }

    // Each carried record of the place as "KIND after id".
    std::vector<std::string> carriedAt(const EntitySpace* space, std::int32_t blockId) const
    {
        std::vector<std::string> out;
        // A place with nothing carried gives a null pointer and so an empty list. The first pair
        // of a record holds its kind.
        if (const std::vector<CarriedRecord>* records = drawing.carried.at(space, blockId))
            for (const CarriedRecord& record : *records)
                out.push_back(narrow(record.pairs.front().value) + " " + std::to_string(record.afterId));
        return out;
    }

    // The records the model space INSERTs hold, by kind.
    std::vector<std::string> insertAttributes() const
    {
        std::vector<std::string> out;
        for (const EntityPtr& entity : drawing.model.entities)
            if (entity->typeCode == EntityTypeBlockRef)
                for (const CarriedRecord& record : static_cast<const mmBlockRef&>(*entity).attributes)
                    out.push_back(narrow(record.pairs.front().value));
        return out;
    }
};

// The value of the first pair with this code. A missing pair gives "(none)", which a test can tell
// from an empty value.
std::wstring valueOf(const CarriedRecord& record, int code)
{
    for (const CarriedPair& pair : record.pairs)
        if (pair.code == code)
            return pair.value;
    return L"(none)";
}

TEST_F(DwgCarry, AttributesFollowTheirInsertAndOtherKindsTheEntityBefore)
{
    // The block's line has mode 0 and stays out of model space, whose entities are thus the line
    // (0), the INSERT (1) and the TRACE (2).
    const DwgHandle block = addBlock(L"Door", {addLine(0)});
    addLine();
    const DwgHandle first = addAttribute(DwgTypeAttrib, L"NAME", L"Door 7");
    // Holds a real line feed and then a literal caret and J. The line feed is to become ^J and the
    // caret "^ ", giving 90^J^ J, so the two can be told apart again.
    const DwgHandle second = addAttribute(DwgTypeAttrib, L"WIDTH", L"90\n^J");
    addInsert(block, {first, second});
    DwgRay ray;
    ray.vector = {1, 0, 0};
    add(DwgTypeXline, ray);
    DwgSolid solid;
    solid.corners[2] = {0, 1};
    solid.elevation = 4;
    add(DwgTypeTrace, solid);

    EXPECT_TRUE(import().empty());
    // The TRACE is built: a filled face whose corners take the elevation.
    ASSERT_EQ(drawing.model.entities.size(), 3u);
    const mmObject& trace = *drawing.model.entities[2];
    ASSERT_EQ(trace.typeCode, EntityTypePolyMesh);
    EXPECT_EQ(trace.vertices[2].z, 4.0);
    const std::int32_t insertId = drawing.model.entities[1]->id;
    const std::string after = std::to_string(insertId);
    // The XLINE was added right after the INSERT and so records that id. The ATTRIBs are absent
    // here because the INSERT holds them itself.
    EXPECT_EQ(carriedAt(&drawing.model, CarriedRecords::kSpaceItself), (std::vector<std::string>{"XLINE " + after}));
    EXPECT_EQ(insertAttributes(), (std::vector<std::string>{"ATTRIB", "ATTRIB", "SEQEND"}));
    const std::vector<CarriedRecord>& attributes =
        static_cast<const mmBlockRef&>(*drawing.model.entities[1]).attributes;
    EXPECT_EQ(valueOf(attributes[0], 2), L"NAME");
    EXPECT_EQ(valueOf(attributes[0], 1), L"Door 7");
    EXPECT_EQ(valueOf(attributes[0], 7), L"Notes");
    EXPECT_EQ(valueOf(attributes[1], 1), L"90^J^ J"); // a line feed and a caret as a DXF value holds them
    const std::vector<CarriedRecord>& records = *drawing.carried.at(&drawing.model, CarriedRecords::kSpaceItself);
    // Group 11 is the x of the direction, 1, written without decimals.
    EXPECT_EQ(valueOf(records[0], 11), L"1");
}

TEST_F(DwgCarry, WhatCannotBeKeptIsCounted)
{
    struct Case {
        const char* what;
        bool blockPresent;
        bool secondDecoded;
        const char* notRead;
        std::size_t held; // by the INSERT, with the SEQEND
    };
    // Held counts the SEQEND too: 2 + 1 = 3, then 1 + 1 = 2. An INSERT that is dropped takes both
    // ATTRIBs with it, and the SEQEND is not counted as a loss.
    const Case cases[] = {
        {"both attributes of a bound INSERT", true, true, "", 3},
        {"an ATTRIB that did not decode", true, false, "1 ATTRIB", 2},
        {"an INSERT of a block the file lacks", false, true, "2 ATTRIB, 1 INSERT", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dwg = DwgDrawing();
        SetUp();
        // 0x7FF is a handle that no object of this test reaches.
        const DwgHandle block = c.blockPresent ? addBlock(L"Door", {addLine(0)}) : DwgHandle{0x7FF};
        const DwgHandle first = addAttribute(DwgTypeAttrib, L"NAME", L"Door 7");
        const DwgHandle second = addAttribute(DwgTypeAttrib, L"WIDTH", L"90");
        if (!c.secondDecoded)
            object(second).data = std::monostate{};
        addInsert(block, {first, second});
        EXPECT_EQ(narrow(import().list()), c.notRead);
        EXPECT_EQ(insertAttributes().size(), c.held);
        // Attributes that lose their INSERT must not turn up as loose records of model space
        // either.
        EXPECT_EQ(drawing.carried.at(&drawing.model, CarriedRecords::kSpaceItself), nullptr);
    }
}

TEST_F(DwgCarry, ABlockOfCarriedKindsAloneIsKept)
{
    DwgRay ray;
    ray.vector = {1, 0, 0};
    // A braced list is evaluated from left to right, so the ATTDEF is made and chained before the
    // RAY.
    addBlock(L"Tag", {addAttribute(DwgTypeAttdef, L"NAME", L"?"), add(DwgTypeRay, ray, 0)});
    EXPECT_TRUE(import().empty());
    const mmBlock* tag = drawing.findBlockByName(L"Tag");
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->entities.empty());
    // No built entity comes before either record, hence the -1; their order is that of the chain.
    EXPECT_EQ(carriedAt(&drawing.model, tag->blockId), (std::vector<std::string>{"ATTDEF -1", "RAY -1"}));
}

TEST_F(DwgCarry, TextsKeepTheirStyleWidthFactorAndObliqueAngle)
{
    DwgText text;
    text.value = L"Note";
    text.height = 2.5;
    // Differs from the style's 0.8 and 0.25, so the checks show that a TEXT's own values win over
    // its style's.
    text.widthFactor = 0.7;
    text.obliqueAngle = 0.5;
    text.elevation = 2.0;
    text.style = notes;
    add(DwgTypeText, text);
    DwgMText paragraph;
    paragraph.text = L"A long note that wraps";
    paragraph.textHeight = 2.5;
    paragraph.rectangleWidth = 40.0;
    paragraph.insertion = {0, 10, 3};
    paragraph.style = notes;
    add(DwgTypeMText, paragraph);
    EXPECT_TRUE(import().empty());

    // Looked up in capitals: the table ignores case.
    const TextStyle* style = drawing.textStyles.find(L"NOTES");
    ASSERT_NE(style, nullptr);
    EXPECT_DOUBLE_EQ(style->widthFactor, 0.8);
    EXPECT_NEAR(style->obliqueAngle, 14.3239448783, 1e-9);
    EXPECT_EQ(style->fontFile, L"romans.shx");
    ASSERT_EQ(drawing.model.entities.size(), 2u);
    const auto& read = static_cast<const mmText&>(*drawing.model.entities[0]);
    EXPECT_EQ(read.styleName, L"Notes");
    EXPECT_DOUBLE_EQ(read.widthFactor, 0.7);
    EXPECT_NEAR(read.obliqueAngle, 28.6478897565, 1e-9);
    EXPECT_DOUBLE_EQ(read.vertices[0].z, 2.0);
    // A multi-line text has no stretch or slant of its own: its style's apply.
    const auto& wrapped = static_cast<const mmMText&>(*drawing.model.entities[1]);
    EXPECT_EQ(wrapped.styleName, L"Notes");
    EXPECT_DOUBLE_EQ(wrapped.widthFactor, 0.8);
    EXPECT_NEAR(wrapped.obliqueAngle, 14.3239448783, 1e-9);
    EXPECT_DOUBLE_EQ(wrapped.referenceWidth, 40.0);
    EXPECT_DOUBLE_EQ(wrapped.vertices[0].z, 3.0);
}

} // namespace
