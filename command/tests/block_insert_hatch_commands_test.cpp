#include "app_state.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "command_output.h"
#include "command_session.h"
#include "hatch.h"
#include "hatch_pattern.h"
#include "headless_gl.h"
#include "line.h"
#include "pooled_entity.h"
#include "raster_image.h"
#include "raster_insertion.h"
#include "view_keys.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Tests of BLOCK, INSERT, HATCH, RASTER and VIEWPORT, driven through a command session the way a
// user would: text is typed, objects are selected, the pointer is moved and timers are ticked. The
// tests then look at the prompt, the history, the drawing's entities and the undo depth. The
// fixtures build on one another: the block fixture owns the session and the selection helpers, and
// the hatch and raster fixtures add what their commands need. Dialogs are replaced by scripted
// ones through a global pointer, which a test has to put back before its own dialog object goes
// away.
bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// Messages of the view's editing operations go to the session's history.
struct OutputToHistory {
    // Points the global output at this session's line; the destructor resets it to null, so the
    // pointer does not outlive the session. The guard must therefore be destroyed before the
    // session.
    explicit OutputToHistory(CommandSession& s) { setCommandOutput(&s.line); }
    ~OutputToHistory() { setCommandOutput(nullptr); }
};

// Compares x and y within 1e-9; z is not looked at.
void expectAt(const mmPoint& p, double x, double y, const char* what)
{
    EXPECT_NEAR(p.x, x, 1e-9) << what;
    EXPECT_NEAR(p.y, y, 1e-9) << what;
}

class BlockCommandsTest : public ::testing::Test {
protected:
    // A new fixture is made for each test, so the drawing and its undo stack do not carry over
    // from one test to the next.
    CommandSession s;

    // A click on an object in a selection step: it is selected, nothing is
    // submitted.
    void select(mmObject& e)
    {
        // Both the object's own flag and the view's selection list are set; BLOCK is expected to
        // clear both.
        e.selected = true;
        s.view.addToSelection(e.id, true);
    }
    mmBlock* blockNamed(const std::wstring& name)
    {
        // The name is compared exactly, unlike in the commands, so a hit also proves the stored
        // spelling. Empty pointers in the table are passed over, and the result still belongs to
        // the drawing.
        for (auto& [id, block] : s.drawing.model.blocks)
            if (block && block->name == name)
                return block.get();
        return nullptr;
    }
    // The references come in drawing order, so the last one is the latest insertion.
    std::vector<mmBlockRef*> references()
    {
        std::vector<mmBlockRef*> out;
        for (auto& e : s.drawing.model.entities)
            if (auto* r = dynamic_cast<mmBlockRef*>(e.get()))
                out.push_back(r);
        return out;
    }
    // BLOCK over the line (10, 5)-(20, 5) and the circle (10, 5) r 2.
    void makeB1()
    {
        mmLine& line = s.addLine(10, 5, 20, 5);
        mmCircle& circle = s.addCircle(10, 5, 2);
        s.type(L"BLOCK");
        select(line);
        select(circle);
        // The empty line ends the selection; the base point and the name follow.
        s.typeAll({L"", L"10,5", L"B1"});
    }
};

TEST_F(BlockCommandsTest, BlockHoldsTheSelectionRelativeToItsBasePoint)
{
    mmLine& line = s.addLine(10, 5, 20, 5);
    mmCircle& circle = s.addCircle(10, 5, 2);
    s.type(L"BLOCK");
    EXPECT_EQ(s.line.prompt, L"Select objects to make block: ");
    select(line);
    select(circle);
    s.type(L"");
    EXPECT_EQ(s.line.prompt, L"Specify block base point: ");
    // A word is no base point: asked again, the selection kept for the next.
    s.type(L"abc");
    EXPECT_EQ(s.line.prompt, L"Specify block base point: ");
    s.type(L"10,5");
    EXPECT_EQ(s.line.prompt, L"Specify block name: ");
    s.type(L"B1");
    EXPECT_EQ(s.line.prompt, L"> ");

    mmBlock* block = blockNamed(L"B1");
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->entities.size(), 2u);
    auto* copiedLine = dynamic_cast<mmLine*>(block->entities[0].get());
    auto* copiedCircle = dynamic_cast<mmCircle*>(block->entities[1].get());
    ASSERT_TRUE(copiedLine && copiedCircle);
    // The base point (10, 5) is subtracted: the line's end (20, 5) becomes (10, 0), and the
    // circle's centre, which lies on the base point, becomes (0, 0).
    expectAt(copiedLine->vertices[0], 0, 0, "line start");
    expectAt(copiedLine->vertices[1], 10, 0, "line end");
    expectAt(copiedCircle->vertices[0], 0, 0, "centre");
    EXPECT_DOUBLE_EQ(copiedCircle->radius, 2.0);
    EXPECT_FALSE(copiedLine->selected);

    // The originals stay where they were, deselected.
    expectAt(line.vertices[0], 10, 5, "original line");
    expectAt(circle.vertices[0], 10, 5, "original circle");
    EXPECT_FALSE(line.selected);
    EXPECT_FALSE(circle.selected);
    EXPECT_EQ(s.view.getSelectedCount(), 0);
    // The copies belong to the block, so the model still holds just the two originals.
    EXPECT_EQ(s.drawing.model.entities.size(), 2u);
}

TEST_F(BlockCommandsTest, BlockNamesAreComparedIgnoringCase)
{
    struct Row {
        const wchar_t* name;
        bool accepted;
    };
    // An empty name is refused with the same message as a name already taken, while a longer name
    // that begins with a taken one is accepted.
    const Row rows[] = {{L"door", false}, {L"DOOR", false}, {L"Door", false}, {L"", false}, {L"Door2", true}};
    for (const Row& row : rows) {
        CommandSession t;
        // The table is emptied first, so the count is exactly 1 after a refusal and 2 after a
        // success.
        t.drawing.model.blocks.clear();
        addBlock(t.drawing.model, std::make_shared<mmBlock>(L"Door", t.drawing.nextBlockId++, 0.0, 0.0, 0.0));
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(0, 0, 0));
        l->addPoint(mmPoint(1, 0, 0));
        mmLine& line = t.add(l);
        t.type(L"BLOCK");
        t.view.addToSelection(line.id, true);
        for (const wchar_t* text : {L"", L"0,0", row.name})
            t.type(text);
        EXPECT_EQ(t.drawing.model.blocks.size(), row.accepted ? 2u : 1u) << testing::PrintToString(row.name);
        EXPECT_EQ(contains(t.historyTail(120), L"Error: Block with that name already exists!"), !row.accepted)
            << testing::PrintToString(row.name);
        // Refused or accepted, the command ends and leaves no temporary block behind.
        EXPECT_EQ(t.view.commandId, 0);
        EXPECT_EQ(appState().tempBlock, nullptr);
    }
}

TEST_F(BlockCommandsTest, UndoTakesTheBlockDefinitionAwayAndRedoBringsItBack)
{
    mmLine& line = s.addLine(0, 0, 10, 0);
    // The count is taken beforehand because a drawing may have blocks of its own before the
    // command runs.
    const std::size_t before = s.drawing.model.blocks.size();
    s.type(L"BLOCK");
    s.view.addToSelection(line.id, true);
    s.typeAll({L"", L"0,0", L"B1"});
    ASSERT_NE(blockNamed(L"B1"), nullptr);
    s.type(L"UNDO");
    EXPECT_EQ(blockNamed(L"B1"), nullptr);
    EXPECT_EQ(s.drawing.model.blocks.size(), before);
    // The name is free again.
    s.type(L"REDO");
    mmBlock* back = blockNamed(L"B1");
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->entities.size(), 1u);
    expectAt(back->entities[0]->vertices[1], 10, 0, "line end");
    // Inserting by name shows that the restored definition is usable: the line and the new
    // reference make two entities.
    s.typeAll({L"INSERT", L"B1", L"30,30"});
    EXPECT_EQ(s.drawing.model.entities.size(), 2u);
}

TEST_F(BlockCommandsTest, EscapeDuringBlockRemovesTheNamelessBlock)
{
    s.addLine(0, 0, 1, 0);
    const std::size_t before = s.drawing.model.blocks.size();
    // Each pass goes one answer further before Esc: straight after BLOCK, then after the empty
    // line, then after the base point.
    for (int step = 1; step <= 3; ++step) {
        s.type(L"BLOCK");
        // BLOCK puts its block in the table at once, before it has a name, which is why Esc has to
        // take it out again.
        EXPECT_EQ(s.drawing.model.blocks.size(), before + 1);
        if (step >= 2)
            s.type(L"");
        if (step >= 3)
            s.type(L"0,0");
        s.key(keys::Esc);
        EXPECT_EQ(s.view.commandId, 0);
        EXPECT_EQ(s.drawing.model.blocks.size(), before) << "Esc at step " << step;
        EXPECT_EQ(appState().tempBlock, nullptr);
    }
}

TEST_F(BlockCommandsTest, InsertByNameIgnoringCase)
{
    makeB1();
    // Read after makeB1 so that the later check counts the insertion alone.
    const int32_t steps = s.drawing.undo.depth(); // BLOCK's own
    s.type(L"INSERT");
    EXPECT_EQ(s.line.prompt, L"Type block name or [Display 'Block Insert Dialog' (hit enter)]: ");
    s.type(L"b1");
    EXPECT_EQ(s.line.prompt, L"Specify point to insert block reference: ");
    s.type(L"not a point");
    // A text that is no point leaves the command in its state, and the next line is still read as
    // the insertion point.
    EXPECT_EQ(s.view.commandId, 5131);
    s.type(L"30,30");
    EXPECT_EQ(s.line.prompt, L"> ");

    std::vector<mmBlockRef*> refs = references();
    ASSERT_EQ(refs.size(), 1u);
    // The reference carries the name as the block spells it, not the "b1" that was typed.
    EXPECT_EQ(refs[0]->blockName, L"B1");
    EXPECT_EQ(refs[0]->blockId, blockNamed(L"B1")->blockId);
    expectAt(refs[0]->vertices[0], 30, 30, "insertion point");
    EXPECT_EQ(s.drawing.undo.depth(), steps + 1);

    // A second insertion gets an id of its own.
    s.typeAll({L"INSERT", L"B1", L"40,0"});
    refs = references();
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_NE(refs[0]->id, refs[1]->id);
}

TEST_F(BlockCommandsTest, InsertFollowsTheCursorAndThePickPlacesIt)
{
    makeB1();
    s.typeAll({L"INSERT", L"B1"});
    s.pointAt(12, -7);
    // The preview exists as soon as the pointer moves, before a point has been given.
    ASSERT_NE(s.view.insertPreview, nullptr);
    expectAt(s.view.insertPreview->vertices[0], 12, -7, "preview under the cursor");
    // The second argument marks the line as a pick, with the cursor's coordinates as its text.
    s.line.runLine(L"12.0000,-7.0000,0.0000", true);
    std::vector<mmBlockRef*> refs = references();
    ASSERT_EQ(refs.size(), 1u);
    expectAt(refs[0]->vertices[0], 12, -7, "picked insertion point");
}

TEST_F(BlockCommandsTest, InsertErrorsAddNothing)
{
    makeB1();
    const int32_t steps = s.drawing.undo.depth(); // BLOCK's own
    // An unknown name, and Enter with the dialog cancelled.
    for (const wchar_t* name : {L"nosuch", L""}) {
        s.typeAll({L"INSERT", name});
        EXPECT_TRUE(contains(s.historyTail(120), L"Error: Block definition for given name does not exist!"))
            << testing::PrintToString(name);
        EXPECT_EQ(s.view.commandId, 0);
        EXPECT_TRUE(references().empty());
    }
    // Failed insertions must not leave an undo step, or the next UNDO would appear to do nothing.
    EXPECT_EQ(s.drawing.undo.depth(), steps);
}

// A block that holds a reference to itself (through another block) is
// refused by name and from the dialog: its copies would have no end.
TEST_F(BlockCommandsTest, InsertRefusesABlockThatHoldsItself)
{
    makeB1();
    mmBlock* b1 = blockNamed(L"B1");
    ASSERT_NE(b1, nullptr);
    // The ring B1 -> Inner -> B1 is put together directly in the drawing, so it exists before
    // INSERT looks at it.
    auto inner = std::make_shared<mmBlock>(L"Inner", s.drawing.nextBlockId++, 0.0, 0.0, 0.0);
    auto back = makePooledEntity<mmBlockRef>();
    back->blockId = b1->blockId;
    back->blockName = b1->name;
    inner->addObject(back);
    addBlock(s.drawing.model, inner);
    auto toInner = makePooledEntity<mmBlockRef>();
    toInner->blockId = inner->blockId;
    toInner->blockName = inner->name;
    b1->addObject(toInner);

    s.typeAll({L"INSERT", L"b1"});
    EXPECT_TRUE(contains(s.historyTail(120), L"Error: The block holds a reference to itself and cannot be inserted!"));
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_TRUE(references().empty());
}

// The insert-block dialog answered by the test.
class InsertDialog : public ScriptedDialogs {
public:
    InsertBlockChoice answer;
    std::vector<std::wstring> offered;
    // Keeps the names it was offered for the test to check and accepts with the prepared answer;
    // it does not cancel.
    bool chooseBlockToInsert(const std::vector<std::wstring>& names, InsertBlockChoice& choice) override
    {
        offered = names;
        choice = answer;
        return true;
    }
};

TEST_F(BlockCommandsTest, InsertFromTheDialog)
{
    makeB1();
    InsertDialog dialog;
    setCommandDialogs(&dialog);
    dialog.answer.name = L"B1";
    dialog.answer.x = 3;
    dialog.answer.y = 4;
    s.typeAll({L"INSERT", L""});
    EXPECT_EQ(dialog.offered, std::vector<std::wstring>{L"B1"});
    std::vector<mmBlockRef*> refs = references();
    ASSERT_EQ(refs.size(), 1u);
    expectAt(refs[0]->vertices[0], 3, 4, "the dialog's point");

    // On screen: the command waits for the point.
    dialog.answer.onScreen = true;
    // The answer still holds 3, 4, but with onScreen set the command asks for a point and the
    // typed one is used.
    s.typeAll({L"INSERT", L""});
    EXPECT_EQ(s.line.prompt, L"Specify point to insert block reference: ");
    s.type(L"-1,-2");
    refs = references();
    ASSERT_EQ(refs.size(), 2u);
    expectAt(refs[1]->vertices[0], -1, -2, "typed after the dialog");
    // The pointer is global and the dialog is a local object, so the session's own dialogs are put
    // back before it is destroyed.
    setCommandDialogs(&s.dialogs);
}

// ---- HATCH --------------------------------------------------------------------

class HatchCommandTest : public BlockCommandsTest {
protected:
    // Four lines laid end to end, the last one ending where the first begins, so the boundary is
    // closed.
    void selectSquare()
    {
        select(s.addLine(0, 0, 10, 0));
        select(s.addLine(10, 0, 10, 10));
        select(s.addLine(10, 10, 0, 10));
        select(s.addLine(0, 10, 0, 0));
    }
    // The first hatch in drawing order, or null when the command made none.
    mmHatch* hatch()
    {
        for (auto& e : s.drawing.model.entities)
            if (auto* h = dynamic_cast<mmHatch*>(e.get()))
                return h;
        return nullptr;
    }
    static const std::vector<HatchPattern>& patterns()
    {
        HatchPatternTable& table = hatchPatternTable();
        table.startLoading(TARVEX_SOURCE_SUPPORT_DIR);
        // Loading is started and then waited for, so the table can be searched as soon as this
        // returns. The reference stays tied to the global table.
        table.waitUntilLoaded();
        return table.patterns();
    }
    static int patternIndex(const std::wstring& name)
    {
        const std::vector<HatchPattern>& all = patterns();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].name == name)
                return static_cast<int>(i);
        // A pattern missing from the file gives -1, which the caller uses to skip its test.
        return -1;
    }
};

TEST_F(HatchCommandTest, UnknownPatternGivesASolidHatchOfOneLoop)
{
    s.type(L"HATCH");
    EXPECT_EQ(s.line.prompt, L"Select objects to make hatch: ");
    selectSquare();
    s.type(L"");
    EXPECT_EQ(s.line.prompt, L"Type pattern name or [Choose from pattern list]: <Choose from list> ");
    s.type(L"nosuch");
    EXPECT_TRUE(contains(s.historyTail(120), L"Warning: Pattern not found. Solid assigned as default!"));
    mmHatch* h = hatch();
    ASSERT_NE(h, nullptr);
    EXPECT_TRUE(h->solid);
    ASSERT_EQ(h->loops.size(), 1u);
    ASSERT_TRUE(h->loops[0].edges);
    // The four lines become the four edges of a single loop, and the hatch's origin is the middle
    // of the 10 by 10 extent.
    EXPECT_EQ(h->loops[0].edges->size(), 4u);
    EXPECT_NEAR(h->extent.minX, 0, 1e-9);
    EXPECT_NEAR(h->extent.maxY, 10, 1e-9);
    expectAt(h->vertices[0], 5, 5, "origin in the middle");
    EXPECT_EQ(s.view.commandId, 0);
}

TEST_F(HatchCommandTest, BoundariesThatDoNotCloseAreRefusedWithTheirGap)
{
    struct Row {
        const char* name;
        std::vector<std::array<double, 4>> lines;
        const wchar_t* message; // null: a hatch is made
    };
    // The message names the two ends of the chain that could not be closed. In the first row the
    // line has no neighbour, so these are its own ends; in the second the chain stops at (0, 45),
    // 45 short of its start. The last row shows that lines drawn in opposite directions still
    // join.
    const Row rows[] = {
        {"two lines apart", {{0, 0, 10, 0}, {0, 5, 10, 5}}, L"the boundary is open between 10.0000,0.0000 and 0.0000,0.0000"},
        {"a square with a gap of 45",
         {{0, 0, 100, 0}, {100, 0, 100, 100}, {100, 100, 0, 100}, {0, 100, 0, 45}},
         L"the boundary is open between 0.0000,45.0000 and 0.0000,0.0000"},
        {"a square drawn both ways round", {{0, 0, 10, 0}, {10, 10, 10, 0}, {10, 10, 0, 10}, {0, 0, 0, 10}}, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandSession t;
        t.type(L"HATCH");
        for (const auto& l : row.lines) {
            mmLine& line = t.addLine(l[0], l[1], l[2], l[3]);
            line.selected = true;
            t.view.addToSelection(line.id, true);
        }
        t.typeAll({L"", L"nosuch"});
        EXPECT_EQ(t.view.commandId, 0);
        bool hatched = false;
        for (auto& e : t.drawing.model.entities)
            hatched = hatched || e->typeCode == EntityTypeHatch;
        // A row without a message must give a hatch, and a row with one must give none.
        EXPECT_EQ(hatched, row.message == nullptr);
        if (row.message) {
            EXPECT_TRUE(
                contains(t.historyTail(300), std::wstring(L"Error: Hatch boundaries are not valid: ") + row.message))
                << testing::PrintToString(t.historyTail(300));
        }
    }
}

TEST_F(HatchCommandTest, NothingSelectedMakesNoHatch)
{
    s.typeAll({L"HATCH", L""});
    EXPECT_TRUE(contains(s.historyTail(120), L"Error: Hatch boundaries are not valid. Hatch is not created!"));
    EXPECT_EQ(hatch(), nullptr);
    EXPECT_EQ(s.view.commandId, 0);
    // A refused command leaves no half-made hatch in the model.
    EXPECT_TRUE(s.drawing.model.entities.empty());
}

// The hatch-pattern dialog answered by the test; a negative index cancels.
class PatternDialog : public ScriptedDialogs {
public:
    HatchPatternChoice answer;
    bool chooseHatchPattern(HatchPatternChoice& choice) override
    {
        choice = answer;
        // False stands for a cancelled dialog, which the command answers with a solid hatch and a
        // warning.
        return answer.index >= 0;
    }
};

TEST_F(HatchCommandTest, PatternsByNameAndFromTheDialog)
{
    const int ansi31 = patternIndex(L"ANSI31");
    const int solid = patternIndex(L"SOLID");
    if (ansi31 < 0 || solid < 0)
        GTEST_SKIP() << "the pattern file lacks ANSI31 or SOLID";
    PatternDialog dialog;
    setCommandDialogs(&dialog);
    struct Row {
        const wchar_t* typed; // nullptr: Enter and the dialog
        int index;
        double angle;
        double scale;
        bool solid;
        const wchar_t* warning;
    };
    // The first row finds ANSI31 from lower-case text and does not depend on the dialog's answer.
    // The last row cancels the dialog.
    const Row rows[] = {
        {L"ansi31", -1, 0.0, 1.0, false, nullptr},
        {nullptr, ansi31, 45.0, 2.0, false, nullptr},
        {nullptr, solid, 0.0, 1.0, true, nullptr},
        {nullptr, -1, 0.0, 1.0, true, L"Warning: Pattern not choosen. Solid assigned as default!"},
    };
    for (const Row& row : rows) {
        CommandSession t;
        // Set again after the new session is made, so this row's answer is used whatever dialogs
        // the session itself installs.
        setCommandDialogs(&dialog);
        dialog.answer = HatchPatternChoice{row.index, row.angle, row.scale};
        const double square[4][4] = {{0, 0, 10, 0}, {10, 0, 10, 10}, {10, 10, 0, 10}, {0, 10, 0, 0}};
        t.type(L"HATCH");
        for (const auto& c : square) {
            auto l = makePooledEntity<mmLine>();
            l->addPoint(mmPoint(c[0], c[1], 0));
            l->addPoint(mmPoint(c[2], c[3], 0));
            t.view.addToSelection(t.add(l).id, true);
        }
        t.type(L"");
        t.type(row.typed ? row.typed : L"");
        mmHatch* h = nullptr;
        // Without a break the loop keeps the last hatch found; each row has a session of its own,
        // so there should be one.
        for (auto& e : t.drawing.model.entities)
            if (auto* found = dynamic_cast<mmHatch*>(e.get()))
                h = found;
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->solid, row.solid);
        if (!row.solid) {
            EXPECT_EQ(h->pattern.name, L"ANSI31");
            EXPECT_DOUBLE_EQ(h->pattern.angle, row.angle);
            EXPECT_DOUBLE_EQ(h->pattern.scale, row.scale);
            ASSERT_FALSE(h->pattern.lines.empty());
            // The chosen angle is added to the pattern line's own angle from the table, not put in
            // its place: a line at 45 turned by 45 would be at 90.
            EXPECT_DOUBLE_EQ(h->pattern.lines[0].angle, patterns()[ansi31].lines[0].angle + row.angle);
        }
        if (row.warning) {
            EXPECT_TRUE(contains(t.historyTail(120), row.warning));
        }
    }
    setCommandDialogs(&s.dialogs);
}

// ---- RASTER -------------------------------------------------------------------

// A BMP of width x height grey pixels, 24 bits a pixel unless told.
void writeBmp(const std::string& path, int width, int height, int bitsPerPixel = 24)
{
    // BMP rows are padded to a multiple of 4 bytes: 2 pixels of 24 bits take 6 bytes and are
    // stored in 8, while 4 pixels take exactly 12.
    const int rowBytes = (width * bitsPerPixel / 8 + 3) / 4 * 4;
    const std::uint32_t imageBytes = static_cast<std::uint32_t>(rowBytes * height);
    std::vector<unsigned char> bytes;
    // BMP numbers are little-endian, low byte first; put32 keeps that order by writing its low
    // half first.
    auto put16 = [&](std::uint32_t v) {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    };
    auto put32 = [&](std::uint32_t v) {
        put16(v & 0xFFFF);
        put16(v >> 16);
    };
    bytes.push_back('B');
    bytes.push_back('M');
    // The pixels start after 54 bytes of headers, 14 for the file and 40 for the image. A 4 by 2
    // picture of 24 bits has 24 bytes of pixels, so the whole file is 78 bytes.
    put32(54 + imageBytes);
    put32(0);
    put32(54);
    put32(40);
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    put16(1);
    put16(static_cast<std::uint32_t>(bitsPerPixel));
    put32(0);
    put32(imageBytes);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // Fills the pixel bytes and the row padding with one value, which makes each 24-bit pixel the
    // same mid grey.
    bytes.resize(bytes.size() + imageBytes, 0x80);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
}

class RasterCommandTest : public BlockCommandsTest {
protected:
    // Inserting an image needs a current GL context; without one the tests of this fixture are
    // skipped.
    HeadlessGLContext gl{64, 64, 0};
    ScopedTempDir dir;

    void SetUp() override
    {
        if (!gl.valid())
            GTEST_SKIP() << "no headless GL: " << gl.error();
        gl.makeCurrent();
        s.drawing.rasterTileSize = 64;
        installRasterInsertion();
    }
    // The installed raster insertion is global, so it is taken away again after the test.
    void TearDown() override { setRasterInsertion(nullptr); }

    std::wstring bmp(const std::string& name, int width, int height)
    {
        const std::string path = dir.file(name);
        writeBmp(path, width, height);
        // Widens the path byte by byte, which is right for ASCII paths.
        return std::wstring(path.begin(), path.end());
    }
    // The file exists and opens but holds plain text, so it is the decoding that fails and not the
    // search for the file.
    std::wstring corrupt(const std::string& name)
    {
        const std::string path = dir.file(name);
        std::ofstream(path) << "this is no picture";
        return std::wstring(path.begin(), path.end());
    }
    std::vector<GLTexture*> images()
    {
        std::vector<GLTexture*> out;
        // Erased images are left out, since an entity may stay in the list after it is erased.
        for (auto& e : s.drawing.model.entities)
            if (auto* image = dynamic_cast<GLTexture*>(e.get()); image && !image->erased)
                out.push_back(image);
        return out;
    }
};

TEST_F(RasterCommandTest, ScaleGivesThePixelSizeAndTheFrame)
{
    struct Row {
        const wchar_t* scale;
        double pixelSize;
    };
    // An empty line takes the default scale of 1, and scale 2 doubles the pixel size. The 4 by 2
    // picture then ends at about (1.411, 0.706) in the first row and (2.822, 1.411) in the second.
    const Row rows[] = {{L"", 0.35277777777777775}, {L"2", 0.7055555555555555}};
    for (const Row& row : rows) {
        s.dialogs.rasterFiles = {bmp("picture.bmp", 4, 2)};
        s.type(L"RASTER");
        EXPECT_EQ(s.line.prompt, L"Specify raster image insertion point: ");
        s.type(L"0,0");
        EXPECT_EQ(s.line.prompt, L"Type raster image scale factor <1.0>: ");
        s.type(row.scale);
        EXPECT_EQ(s.line.prompt, L"> ");
        std::vector<GLTexture*> all = images();
        ASSERT_FALSE(all.empty());
        // The images of both rows stay in the same drawing, so the last one belongs to this row.
        GLTexture* image = all.back();
        EXPECT_EQ(image->pixelSizeX, row.pixelSize);
        EXPECT_EQ(image->pixelSizeY, row.pixelSize);
        // The frame is a closed outline: four corners and a fifth vertex that repeats the first.
        ASSERT_EQ(image->vertices.count, 5);
        expectAt(image->vertices[0], 0, 0, "first corner");
        expectAt(image->vertices[2], 4 * row.pixelSize, 2 * row.pixelSize, "opposite corner");
        expectAt(image->vertices[4], 0, 0, "closed");
    }
    EXPECT_EQ(s.drawing.undo.depth(), 2);
}

TEST_F(RasterCommandTest, UnusableScalesAreRefused)
{
    s.dialogs.rasterFiles = {bmp("picture.bmp", 4, 2)};
    s.typeAll({L"RASTER", L"1,1"});
    for (const wchar_t* scale : {L"0", L"-1", L"abc"}) {
        s.type(scale);
        // The command keeps its state after a refused scale and asks again with the same prompt.
        EXPECT_EQ(s.view.commandId, 4991) << testing::PrintToString(scale);
        EXPECT_EQ(s.line.prompt, L"Type raster image scale factor <1.0>: ");
    }
    s.type(L"3");
    ASSERT_EQ(images().size(), 1u);
    EXPECT_DOUBLE_EQ(images()[0]->pixelSizeX, 3 * 0.35277777777777775);
    // The insertion point given before the refused scales is still the one used.
    expectAt(images()[0]->vertices[0], 1, 1, "origin");
}

TEST_F(RasterCommandTest, UnreadableImageIsReportedWithItsReasonAndAddsNothing)
{
    const std::string sixteenBit = dir.file("sixteen.bmp");
    writeBmp(sixteenBit, 4, 2, 16);
    struct Row {
        std::wstring path;
        const wchar_t* reason;
    };
    // The first row checks just the common part of the message, as its reason is empty. The last
    // path adds an ending to a real picture's name, so no such file exists.
    const Row rows[] = {
        {corrupt("broken.bmp"), L""},
        {std::wstring(sixteenBit.begin(), sixteenBit.end()), L" Only uncompressed 24-bit BMP files are read."},
        {bmp("picture.bmp", 4, 2) + L".missing.bmp", L" The file was not found."},
    };
    for (const Row& row : rows) {
        s.dialogs.rasterFiles = {row.path};
        s.type(L"RASTER");
        const std::wstring said = L"Error: Raster image file \"" + row.path + L"\" cannot be read!" + row.reason;
        // A long stretch of the history is searched because the message contains the full path.
        EXPECT_TRUE(contains(s.historyTail(600), said)) << testing::PrintToString(s.historyTail(600));
        EXPECT_EQ(s.view.commandId, 0);
        EXPECT_EQ(s.line.prompt, L"> ");
    }
    EXPECT_TRUE(images().empty());
    EXPECT_TRUE(s.drawing.model.entities.empty());
}

TEST_F(RasterCommandTest, SeveralFilesAreInsertedOnePerTick)
{
    // These images are inserted from a timer after the command has ended, so their messages are
    // captured through the global output.
    OutputToHistory output(s);
    const std::wstring bad = corrupt("broken.bmp");
    s.dialogs.rasterFiles = {bmp("a.bmp", 4, 2), bad, bmp("b.bmp", 2, 2)};
    s.type(L"RASTER");
    EXPECT_EQ(s.line.prompt, L"> ");
    EXPECT_EQ(s.view.commandId, 0);
    // With several files the command ends at once and nothing is inserted until the first tick.
    EXPECT_TRUE(images().empty());
    s.tick(200);
    ASSERT_EQ(images().size(), 1u);
    s.tick(200);
    // The unreadable file uses up its tick: it is reported, and the number of images stays the
    // same.
    EXPECT_EQ(images().size(), 1u);
    EXPECT_TRUE(contains(s.line.history, bad)) << testing::PrintToString(s.historyTail(300));
    s.tick(200);
    std::vector<GLTexture*> all = images();
    ASSERT_EQ(all.size(), 2u);
    // Consecutive ids show that the unreadable file did not take one.
    EXPECT_EQ(all[1]->id, all[0]->id + 1);
    EXPECT_EQ(s.drawing.model.entities.size(), 2u);
    s.tick(200);
    // One more tick after the last file finds the queue empty, and the timer stops.
    EXPECT_FALSE(s.clock.running(116));
}

TEST_F(RasterCommandTest, OneImageWithAWorldFileIsPlacedAtOnce)
{
    const std::wstring path = bmp("placed.bmp", 4, 2);
    // A world file has six lines: pixel width, two rotations, pixel height (negative because rows
    // run downward), then x and y. With 2 by 2 units a pixel the 4 by 2 picture is 8 by 4; from
    // the top-left (10, 30) it reaches down to y = 26 and right to x = 18.
    std::ofstream(dir.file("placed.bpw")) << "2\n0\n0\n-2\n10\n30\n";
    s.dialogs.rasterFiles = {path};
    s.type(L"RASTER");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.prompt, L"> ");
    ASSERT_EQ(images().size(), 1u);
    GLTexture* image = images()[0];
    ASSERT_EQ(image->vertices.count, 5);
    expectAt(image->vertices[0], 10, 26, "lower left corner");
    expectAt(image->vertices[2], 18, 30, "upper right corner");
    // Placing by world file adds no undo step, unlike the insertion with a typed point and scale.
    EXPECT_EQ(s.drawing.undo.depth(), 0);
}

TEST_F(RasterCommandTest, QueuedImagesWithWorldFilesInALayoutsPaperSpace)
{
    LayoutSpace& layout = s.drawing.layoutCount() > 0 ? *s.drawing.layout(0) : s.drawing.addLayout();
    s.view.isLayout = true;
    s.view.layout = &layout;
    s.view.paperSpaceActive = true;
    // A start value of its own shows which counter the ids come from: the images must get 40 and
    // 41 while the model's counter stays put.
    layout.nextId = 40;
    const std::int32_t modelNext = s.drawing.model.nextId;
    const std::wstring first = bmp("first.bmp", 4, 2);
    const std::wstring second = bmp("second.bmp", 2, 2);
    // Pixel size 0.5 by 0.5, the top-left corners at (100.25, 50.75) and
    // (-10.25, 20.25).
    std::ofstream(dir.file("first.bpw")) << "0.5\n0\n0\n-0.5\n100.25\n50.75\n";
    std::ofstream(dir.file("second.bpw")) << "0.5\n0\n0\n-0.5\n-10.25\n20.25\n";

    s.dialogs.rasterFiles = {first, second};
    s.type(L"RASTER");
    // One advance of 400 covers two intervals of 200, enough for both files.
    s.tick(400);

    ASSERT_EQ(layout.entities.size(), 2u);
    auto* a = dynamic_cast<GLTexture*>(layout.entities[0].get());
    auto* b = dynamic_cast<GLTexture*>(layout.entities[1].get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->id, 40);
    EXPECT_EQ(b->id, 41);
    EXPECT_EQ(layout.nextId, 42);
    EXPECT_EQ(s.drawing.model.nextId, modelNext);
    EXPECT_TRUE(s.drawing.model.entities.empty());
    for (GLTexture* image : {a, b}) {
        ASSERT_EQ(image->vertices.count, 5);
        // Checks the frame against the image's own origin and size at 0.5 units a pixel.
        expectAt(image->vertices[2], image->originX + image->width * 0.5, image->originY + image->height * 0.5,
                 "opposite corner");
        expectAt(image->vertices[4], image->originX, image->originY, "closed");
    }
    // Both pictures are 2 pixels high, which is 1 unit, so the lower edges lie at 50.75 - 1 =
    // 49.75 and 20.25 - 1 = 19.25.
    expectAt(a->vertices[0], 100.25, 49.75, "first image's lower left corner");
    expectAt(b->vertices[0], -10.25, 19.25, "second image's lower left corner");
    EXPECT_EQ(appState().tempEntity, b);
    EXPECT_EQ(s.drawing.undo.depth(), 0);
}

// ---- VIEWPORT -----------------------------------------------------------------

TEST_F(BlockCommandsTest, ViewportFromTypedCornersInALayout)
{
    // The Model tab shows (-500, -400) to (500, 400).
    CommandSession model;
    CommandSession layoutSession;
    CommandSession& t = layoutSession;
    LayoutSpace& layout = t.drawing.layoutCount() > 0 ? *t.drawing.layout(0) : t.drawing.addLayout();
    t.view.isLayout = true;
    t.view.layout = &layout;
    t.view.paperSpaceActive = true;
    // The second session stands in for the Model tab, and its view supplies the window that the
    // new viewport opens on.
    t.modelTabView = &model.view;

    t.type(L"VIEWPORT");
    EXPECT_EQ(t.line.prompt, L"Specify first corner (pick point or type coordinates): ");
    t.type(L"10,10");
    EXPECT_EQ(t.line.prompt, L"Specify second corner of viewport: ");
    t.type(L"50,40");
    EXPECT_EQ(t.line.prompt, L"> ");

    mmViewport* viewport = nullptr;
    for (auto& e : layout.entities)
        if (auto* v = dynamic_cast<mmViewport*>(e.get()))
            viewport = v;
    ASSERT_NE(viewport, nullptr);
    ASSERT_EQ(viewport->vertices.count, 4);
    // The two typed corners are opposite ones; the frame is filled in from them, counter-clockwise
    // from the first.
    const double corners[4][2] = {{10, 10}, {50, 10}, {50, 40}, {10, 40}};
    for (int i = 0; i < 4; ++i)
        expectAt(viewport->vertices[i], corners[i][0], corners[i][1], "corner");
    // The new viewport becomes the current one, yet the view stays in paper space, as checked
    // below.
    EXPECT_EQ(t.view.currentViewportId, viewport->id);
    EXPECT_EQ(t.view.currentViewportIndex, viewport->viewportIndex);
    ASSERT_FALSE(layout.viewportIds.empty());
    EXPECT_EQ(layout.viewportIds.back(), viewport->id);
    EXPECT_TRUE(t.view.paperSpaceActive);
    EXPECT_EQ(t.drawing.undo.depth(), 1);
    EXPECT_TRUE(t.drawing.model.entities.empty());
    // Typed corners too open the viewport on the Model tab's window: the
    // 4:3 frame shows all of the 5:4 client area, filling it in height.
    const PixelPoint low = model.pixelOf(viewport->viewWindow.minX, viewport->viewWindow.minY);
    const PixelPoint high = model.pixelOf(viewport->viewWindow.maxX, viewport->viewWindow.maxY);
    EXPECT_LE(low.x, 0);
    EXPECT_GE(high.x, CommandSession::Width);
    EXPECT_NEAR(low.y, CommandSession::Height, 1);
    EXPECT_NEAR(high.y, 0, 1);
    EXPECT_NEAR((viewport->viewWindow.maxX - viewport->viewWindow.minX) /
                    (viewport->viewWindow.maxY - viewport->viewWindow.minY),
                4.0 / 3.0, 0.01);
}

} // namespace
