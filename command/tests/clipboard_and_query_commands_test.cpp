/*
 * Types the clipboard, draw order, conversion, listing and explode commands into a session and
 * checks the entities they leave behind. The fixture's helpers add lines, circles and block
 * references to the model; a test then selects some, types the command with its answers and reads
 * the entity list, the prompt or the history. Erased entities stay in that list with a flag set,
 * so the sizes and indexes checked here count them too. New entities are expected behind the
 * existing ones, except where the draw order itself is changed.
 */
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "command_session.h"
#include "line.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "temp_environment.h"
#include "text.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class ClipboardAndQueryCommandsTest : public ::testing::Test {
protected:
    mmLine& addLine(double x0, double y0, double x1, double y1)
    {
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(x0, y0, 0));
        l->addPoint(mmPoint(x1, y1, 0));
        return s.add(l);
    }

    mmCircle& addCircle(double x, double y, double r)
    {
        auto c = makePooledEntity<mmCircle>();
        c->addPoint(mmPoint(x, y, 0));
        c->radius = r;
        return s.add(c);
    }

    // A block of the drawing holding the line (0,0)-(1,0).
    std::shared_ptr<mmBlock> addBlockOfLine(const wchar_t* name)
    {
        // Takes the next block id from the drawing's counter, so several blocks in one test get
        // different ids.
        auto block = std::make_shared<mmBlock>(name, s.drawing.nextBlockId++, 0.0, 0.0, 0.0);
        auto part = makePooledEntity<mmLine>();
        part->addPoint(mmPoint(0, 0, 0));
        part->addPoint(mmPoint(1, 0, 0));
        block->addObject(part);
        addBlock(s.drawing.model, block);
        return block;
    }

    mmBlockRef& addReference(const mmBlock& block, double x, double y)
    {
        auto reference = makePooledEntity<mmBlockRef>();
        reference->setBlockById(block.blockId, s.drawing.model.blocks, nullptr, 1.0f);
        reference->setInsertionPoint(x, y, 0);
        return s.add(reference);
    }

    void select(const mmObject& e) { s.view.addToSelection(e.id, false); }
    mmObject* live(int32_t id) { return FindEntity(s.drawing.model, id); }

    // A failed ASSERT_NE leaves only this helper, before the null pointer is read. The calling
    // test goes on.
    static void expectLine(const mmObject* e, double x0, double y0, double x1, double y1)
    {
        ASSERT_NE(e, nullptr);
        EXPECT_NEAR(e->vertices[0].x, x0, 1e-6);
        EXPECT_NEAR(e->vertices[0].y, y0, 1e-6);
        EXPECT_NEAR(e->vertices[1].x, x1, 1e-6);
        EXPECT_NEAR(e->vertices[1].y, y1, 1e-6);
    }

    CommandSession s;
};

TEST_F(ClipboardAndQueryCommandsTest, CopyThenPasteAddsShiftedCopiesUndoneInOneStep)
{
    addLine(0, 0, 10, 0);
    addLine(0, 1, 10, 1);
    s.view.selectAll();
    // Adding the two lines may have been announced as well. Clearing here makes the later count of
    // 2 stand for the pasted copies alone.
    s.events.created.clear();
    s.type(L"COPY");
    EXPECT_EQ(s.line.line, L"Specify base point: ");
    s.type(L"0,0");
    s.type(L"PASTE");
    EXPECT_EQ(s.line.line, L"Specify insert point: ");
    s.type(L"5,5");
    // A reference to the live list, so the same indexes can be read again after UNDO.
    const auto& list = s.drawing.model.entities;
    ASSERT_EQ(list.size(), 4u);
    // The shift is insert point minus base point, (5,5) - (0,0). The second line (0,1)-(10,1)
    // therefore lands on (5,6)-(15,6).
    expectLine(list[2].get(), 5, 5, 15, 5);
    expectLine(list[3].get(), 5, 6, 15, 6);
    EXPECT_EQ(s.events.created.size(), 2u);
    s.type(L"UNDO");
    // Undo flags the pasted copies as erased and leaves them in the list, so reading index 2 and 3
    // is still valid.
    EXPECT_TRUE(list[2]->erased);
    EXPECT_TRUE(list[3]->erased);
}

TEST_F(ClipboardAndQueryCommandsTest, PasteAnsweredWithEnterPastesNothing)
{
    addLine(0, 0, 10, 0);
    s.view.selectAll();
    s.type(L"COPY");
    s.type(L"0,0");
    s.type(L"PASTE");
    // An empty answer ends the command instead of taking a default point: no copy appears and the
    // plain prompt returns.
    s.type(L"");
    EXPECT_EQ(s.drawing.model.entities.size(), 1u);
    EXPECT_EQ(s.line.line, L"> ");
}

TEST_F(ClipboardAndQueryCommandsTest, AWordAtTheBaseOrInsertPointIsAskedAgain)
{
    mmLine& l = addLine(0, 0, 10, 0);
    s.view.selectAll();
    s.typeAll({L"CUT", L"abc"});
    EXPECT_FALSE(l.erased) << "nothing is cut before the base point";
    EXPECT_EQ(s.line.line, L"Specify base point: ");
    s.type(L"10,10");
    EXPECT_TRUE(l.erased);
    s.typeAll({L"PASTE", L"here"});
    EXPECT_EQ(s.line.line, L"Specify insert point: ");
    // The one entity is the cut line, still listed though erased. The refused word has pasted
    // nothing.
    EXPECT_EQ(s.drawing.model.entities.size(), 1u);
    s.type(L"20,20");
    ASSERT_EQ(s.drawing.model.entities.size(), 2u);
    // Base (10,10) and insert point (20,20) give a shift of (10,10), so the line starting at (0,0)
    // now starts at (10,10).
    expectLine(s.drawing.model.entities.back().get(), 10, 10, 20, 10);
}

TEST_F(ClipboardAndQueryCommandsTest, CutErasesAndAnnounces)
{
    mmLine& l = addLine(0, 0, 10, 0);
    s.view.selectAll();
    s.type(L"CUT");
    s.type(L"0,0");
    EXPECT_TRUE(l.erased);
    EXPECT_EQ(s.events.deleted, (std::vector<int32_t>{l.id}));
    s.type(L"PASTE");
    s.type(L"0,3");
    expectLine(s.drawing.model.entities.back().get(), 0, 3, 10, 3);
}

// Reordering puts new entries with the same ids in front and leaves the old ones erased in place.
// Five lines with 1 and 3 sent back become 1, 3, 0, (1), 2, (3), 4, which gives seven entries with
// the erased ones at indexes 3 and 5.
TEST_F(ClipboardAndQueryCommandsTest, SendBackWithASelectionReordersAtOnce)
{
    std::vector<mmLine*> lines;
    for (int i = 0; i < 5; ++i)
        lines.push_back(&addLine(0, i, 1, i));
    select(*lines[1]);
    select(*lines[3]);
    s.type(L"SENDBACK");
    EXPECT_EQ(s.line.line, L"> ");
    const auto& list = s.drawing.model.entities;
    ASSERT_EQ(list.size(), 7u);
    EXPECT_EQ(list[0]->id, lines[1]->id);
    EXPECT_EQ(list[1]->id, lines[3]->id);
    EXPECT_TRUE(list[3]->erased);
    EXPECT_TRUE(list[5]->erased);
    // Two entries now share this id. The lookup has to give the new one at the front, not the
    // erased one at index 3.
    EXPECT_EQ(s.drawing.model.indexOfEntity(lines[1]->id), 0);
    EXPECT_EQ(s.drawing.model.indexOfEntity(lines[3]->id), 1);
}

TEST_F(ClipboardAndQueryCommandsTest, BringFrontWithoutSelectionAsksFirst)
{
    mmLine& a = addLine(0, 0, 1, 0);
    addLine(0, 1, 1, 1);
    s.type(L"BRINGFRONT");
    EXPECT_EQ(s.line.line, L"Select object(s) to bring to front: ");
    select(a);
    // With the object picked, the empty line confirms the selection and lets the command run.
    s.type(L"");
    EXPECT_EQ(s.drawing.model.entities.back()->id, a.id);
    EXPECT_EQ(s.line.line, L"> ");
}

TEST_F(ClipboardAndQueryCommandsTest, ConversionReportsAndUndoBringsTheLinesBack)
{
    mmLine& a = addLine(0, 0, 1, 0);
    mmLine& b = addLine(0, 1, 1, 1);
    addCircle(5, 5, 1);
    s.view.selectAll();
    s.type(L"CTO3DP");
    // The circle is in the selection but is no line or polyline, so it is counted among the three
    // and not converted.
    EXPECT_NE(s.line.history.find(L"2 of 3 objects converted to 3D polyline."), std::wstring::npos);
    EXPECT_TRUE(a.erased);
    s.type(L"UNDO");
    // Looked up by id rather than through the old reference, so the check holds for whichever
    // entity the model now finds under that id.
    EXPECT_FALSE(live(a.id)->erased);
    EXPECT_FALSE(live(b.id)->erased);
}

TEST_F(ClipboardAndQueryCommandsTest, ListEchoesTypeAndId)
{
    mmCircle& c = addCircle(5, 5, 1);
    select(c);
    s.type(L"LIST");
    EXPECT_NE(s.line.history.find(L"Object type: CIRCLE"), std::wstring::npos);
    EXPECT_NE(s.line.history.find(L"Object Id: " + std::to_wstring(c.id)), std::wstring::npos);
    EXPECT_EQ(s.view.getSelectedCount(), 1);
}

TEST_F(ClipboardAndQueryCommandsTest, ExplodeOfAReferenceAndOfALine)
{
    const std::shared_ptr<mmBlock> block = addBlockOfLine(L"Sign");
    // Added to the block before the reference is made, so the explode has to yield two parts of
    // different types.
    block->addObject(makePooledEntity<mmText>(L"EXIT", nullptr, 1.0f));
    mmBlockRef& ref = addReference(*block, 10, 10);
    s.drawing.currentLayer = 0;

    s.type(L"EXPLODE");
    EXPECT_EQ(s.line.line, L"Select Block Reference object: ");
    select(ref);
    s.view.singlePick = true;
    s.line.runLine(L"", true);
    ASSERT_EQ(s.drawing.model.entities.size(), 3u);
    // Index 0 is the erased reference. The block's line (0,0)-(1,0) is moved by the insertion
    // point (10,10), and the text follows at index 2.
    expectLine(s.drawing.model.entities[1].get(), 10, 10, 11, 10);
    EXPECT_EQ(s.drawing.model.entities[2]->typeCode, EntityTypeText);
    EXPECT_TRUE(ref.erased);

    mmLine& l = addLine(0, 0, 1, 0);
    s.type(L"EXPLODE");
    select(l);
    s.line.runLine(L"", true);
    EXPECT_NE(s.line.history.find(L"Error: You must select BlockReference object!"), std::wstring::npos);
    // A wrong object is refused with a message and stays as it was.
    EXPECT_FALSE(l.erased);
}

// Ctrl+A then EXPLODE: every reference of the selection is exploded at
// once, the other objects stay; one UNDO brings all the references back.
TEST_F(ClipboardAndQueryCommandsTest, ExplodeOfASelectionOfReferencesIsOneUndoStep)
{
    const std::shared_ptr<mmBlock> block = addBlockOfLine(L"Post");
    std::vector<mmBlockRef*> references;
    for (const double x : {10.0, 20.0, 30.0})
        references.push_back(&addReference(*block, x, 5));
    mmLine& loose = addLine(0, 0, 1, 1);
    // Four entities: three references and the loose line. The parts of the explode start at this
    // index.
    const std::size_t before = s.drawing.model.entities.size();

    s.focus = SessionFocus::View;
    s.key(keys::A, L'a', true);
    ASSERT_EQ(s.view.getSelectedCount(), 4);
    s.type(L"EXPLODE");
    // A selection made beforehand is used at once, so no prompt is left open.
    EXPECT_EQ(s.view.commandId, 0);
    ASSERT_EQ(s.drawing.model.entities.size(), before + 3);
    for (std::size_t i = 0; i < references.size(); ++i) {
        EXPECT_TRUE(references[i]->erased);
        // Parts follow the order of the references. For i = 1 the block's line lies at
        // (20,5)-(21,5).
        expectLine(s.drawing.model.entities[before + i].get(), 10.0 * double(i + 1), 5, 10.0 * double(i + 1) + 1, 5);
    }
    EXPECT_FALSE(loose.erased);

    s.type(L"UNDO");
    for (const mmBlockRef* reference : references)
        EXPECT_FALSE(reference->erased);
    // The exploded parts go in the same undo step, as erased entries that remain in the list.
    for (std::size_t i = before; i < s.drawing.model.entities.size(); ++i)
        EXPECT_TRUE(s.drawing.model.entities[i]->erased);
}

} // namespace
