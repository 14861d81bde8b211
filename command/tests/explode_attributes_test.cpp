// EXPLODE of a reference that holds attributes: each attribute that shows
// becomes a TEXT with the value, place and look the reference showed, in
// every form of the reference; a saved copy read by ezdxf says so.
#include "../../files/tests/ezdxf_runner.h"

#include "block_ref.h"
#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "entity_types.h"
#include "explode_attribute_scripts.h"
#include "explode_made_reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct AttributeRow {
    const char* name;
    const char* placement; // the script's line adding the reference to model space
};

// Opens the drawing the row makes and explodes its reference.
void explodeAttributedReference(CommandSession& s, const std::filesystem::path& made)
{
    mmObject* reference = nullptr;
    ASSERT_NO_FATAL_FAILURE(explodeMadeReference(s, made, reference));
    ASSERT_EQ(s.view.commandId, 0);
    ASSERT_TRUE(reference->erased) << testing::PrintToString(s.historyTail(300));
}

std::filesystem::path makeDrawing(const ScopedTempDir& dir, const char* placement)
{
    const std::filesystem::path made = dir.file("made.dxf");
    const std::string script = std::string(MakeAttributedBlocks) + placement + "\ndoc.saveas(sys.argv[1])\n";
    makeDrawingWithEzdxf(dir.path(), script, made);
    return made;
}

void expectSavedAttributesAsTexts(const ScopedTempDir& dir, CommandSession& s, const std::filesystem::path& made)
{
    const std::filesystem::path saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, nullptr, error)) << testing::PrintToString(error);
    const std::filesystem::path check = dir.file("check.py");
    std::ofstream(check) << CheckExplodedAttributes;
    int exitCode = -1;
    const std::vector<std::string> lines = splitLines(runCommandText(
        std::string("'") + TARVEX_PYTHON + "' '" + check.string() + "' '" + made.string() + "' '" + saved.string() + "'",
        exitCode));
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    EXPECT_EQ(lines, std::vector<std::string>{"ok"});
}

class ExplodeAttributes : public ::testing::TestWithParam<AttributeRow> {};

TEST_P(ExplodeAttributes, ShownAttributesBecomeTextsWhereTheyWere)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    std::filesystem::path made;
    ASSERT_NO_FATAL_FAILURE(made = makeDrawing(dir, GetParam().placement));
    CommandSession s;
    ASSERT_NO_FATAL_FAILURE(explodeAttributedReference(s, made));
    expectSavedAttributesAsTexts(dir, s, made);
}

// Every row's block holds an invisible attribute and attributes on a frozen
// layer and on a layer turned off, which give no text.
INSTANTIATE_TEST_SUITE_P(
    Forms, ExplodeAttributes,
    ::testing::Values(
        AttributeRow{"plain", "msp.add_blockref('DOOR', (20, 10)).add_auto_attribs(values)"},
        AttributeRow{"rotated",
                     "msp.add_blockref('DOOR', (20, 10), dxfattribs={'rotation': 35}).add_auto_attribs(values)"},
        AttributeRow{"mirrored", "msp.add_blockref('DOOR', (20, 10), dxfattribs={'xscale': -1}).add_auto_attribs(values)"},
        AttributeRow{"negative_scales_turned",
                     "msp.add_blockref('DOOR', (20, 10), dxfattribs={'xscale': -2, 'yscale': -2, 'rotation': 10})"
                     ".add_auto_attribs(values)"},
        AttributeRow{"unequal_scales",
                     "msp.add_blockref('DOOR', (20, 10), dxfattribs={'xscale': 3, 'yscale': 1.5, 'rotation': 30})"
                     ".add_auto_attribs(values)"},
        AttributeRow{"nested_reference_keeps_its_attributes",
                     "msp.add_blockref('ROOM', (50, 5), dxfattribs={'xscale': 2, 'yscale': 2, 'rotation': 30})"
                     ".add_auto_attribs({'ROOM': 'R1'})"},
        AttributeRow{"nested_reference_of_a_block_with_a_base_point",
                     "doc.blocks.get('ROOM').block.dxf.base_point = (5, 5)\n"
                     "msp.add_blockref('ROOM', (50, 5), dxfattribs={'rotation': 30}).add_auto_attribs({'ROOM': 'R1'})"},
        AttributeRow{"mirrored_nested_reference_keeps_its_attributes",
                     "msp.add_blockref('ROOM', (50, 5), dxfattribs={'xscale': -2, 'yscale': 2, 'rotation': 30})"
                     ".add_auto_attribs({'ROOM': 'R1'})"}),
    [](const ::testing::TestParamInfo<AttributeRow>& info) { return std::string(info.param.name); });

// One UNDO brings the reference back with its attributes and takes the
// texts away; REDO explodes it again.
TEST(ExplodeAttributesUndo, UndoBringsTheReferenceBackAndRedoExplodesAgain)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    std::filesystem::path made;
    ASSERT_NO_FATAL_FAILURE(made = makeDrawing(dir, "msp.add_blockref('DOOR', (20, 10)).add_auto_attribs(values)"));
    CommandSession s;
    ASSERT_NO_FATAL_FAILURE(explodeAttributedReference(s, made));
    const auto shownTexts = [&] {
        int n = 0;
        for (const auto& e : s.drawing.model.entities)
            n += e->typeCode == EntityTypeText && !e->erased ? 1 : 0;
        return n;
    };
    const auto reference = [&]() -> const mmBlockRef& {
        return static_cast<const mmBlockRef&>(*s.drawing.model.entities.front());
    };
    EXPECT_EQ(shownTexts(), 2);

    s.type(L"UNDO");
    EXPECT_FALSE(reference().erased);
    EXPECT_EQ(reference().attributes.size(), 6u); // five ATTRIBs and their SEQEND
    EXPECT_EQ(shownTexts(), 0);

    s.type(L"REDO");
    EXPECT_TRUE(reference().erased);
    EXPECT_EQ(shownTexts(), 2);
    expectSavedAttributesAsTexts(dir, s, made);
}

} // namespace
