/*
 * Tests copy, cut and paste of the selection through the clipboard held in appState(), which views
 * of different drawings share. Copy and cut fill it with entity snapshots and the layers and
 * blocks they need; paste adds fresh copies to the target view's space, shifted by the insertion
 * point minus clipboardBasePoint. Layer and block ids are local to a drawing, so paste matches
 * both by name and creates what the target lacks. Other tests follow the undo steps, the change
 * events and the round trip between model space and a layout.
 */
#include "selection_edit_fixture.h"

#include "block.h"
#include "block_ref.h"
#include "clipboard_operations.h"
#include "pooled_entity.h"
#include "view_frame.h"

#include <algorithm>
#include <ostream>
#include <string>

namespace {

using selection_edit::expectLine;
using selection_edit::SelectionEditTest;

// Adds helpers for blocks, references and a copy with a known base point to the selection fixture.
class ClipboardTest : public SelectionEditTest {
protected:
    // The entities added after the first `before` ones.
    std::vector<mmObject*> addedSince(const EntitySpace& space, std::size_t before)
    {
        std::vector<mmObject*> out;
        for (std::size_t i = before; i < space.entities.size(); ++i)
            out.push_back(space.entities[i].get());
        return out;
    }

    // The base point is written after the copy, so the test's value holds whatever copySelection
    // leaves there.
    void copyAt(double x, double y)
    {
        copySelection(view_);
        appState().clipboardBasePoint = mmPoint(x, y, 0);
    }

    // A block of one line from (0,0) to (1,0), added to the space.
    static std::shared_ptr<mmBlock> addBlockTo(DrawingData& drawing, const std::wstring& name)
    {
        // The id comes from the drawing's own counter, so a test can make ids differ between two
        // drawings by setting nextBlockId first.
        auto block = std::make_shared<mmBlock>(name, drawing.nextBlockId++, 0.0, 0.0, 0.0);
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(1, 0, 0));
        block->addObject(line);
        addBlock(drawing.model, block);
        return block;
    }

    // A reference in the space; blocks defaults to the space's own.
    static EntityHandle<mmBlockRef> addReference(EntitySpace& space, int32_t blockId, double x, double y,
                                                 const BlockMap* blocks = nullptr)
    {
        // The block and the insertion point are set before grips and extent are updated. The id is
        // taken right before AddEntity, so that ids follow the order of the list.
        auto reference = makePooledEntity<mmBlockRef>();
        reference->setBlockById(blockId, blocks ? *blocks : space.blocks, nullptr, 1.0f);
        reference->setInsertionPoint(x, y, 0);
        reference->shown = true;
        reference->updateGrips();
        reference->updateExtent();
        reference->id = space.nextEntityId();
        AddEntity(space, reference);
        return reference;
    }
};

TEST_F(ClipboardTest, CopyThenPasteAddsShiftedLinesWithNewIdsInOneUndoStep)
{
    auto l1 = addLine(0, 0, 10, 0);
    auto l2 = addLine(0, 1, 10, 1);
    select(*l1);
    select(*l2);
    copyAt(0, 0);
    EXPECT_TRUE(space().selection.empty());
    EXPECT_FALSE(l1->selected);
    log_.events.clear();
    // Taken after the copy, so the difference below counts the paste alone: two entities, one
    // step.
    const int depth = drawing_.undo.depth();

    pasteClipboard(view_, mmPoint(5, 5, 0));

    const auto added = addedSince(space(), 2);
    ASSERT_EQ(added.size(), 2u);
    expectLine(added[0], 5, 5, 15, 5);
    expectLine(added[1], 5, 6, 15, 6);
    EXPECT_GT(added[0]->id, l2->id);
    EXPECT_GT(added[1]->id, added[0]->id);
    EXPECT_EQ(log_.events, (std::vector<std::pair<char, int32_t>>{{'C', added[0]->id}, {'C', added[1]->id}}));
    EXPECT_EQ(drawing_.undo.depth(), depth + 1);

    // One undo marks both pasted lines as erased; they stay in the list and can still be found by
    // id.
    ASSERT_TRUE(undo());
    EXPECT_TRUE(live(added[0]->id)->erased);
    EXPECT_TRUE(live(added[1]->id)->erased);
    EXPECT_FALSE(l1->erased);
}

// The second paste lands at 2..12, measured from the clipboard's line at 0..10 and not from the
// first paste. That line must itself stay unshifted, or each paste would add to the one before.
TEST_F(ClipboardTest, PastingTwiceGivesIndependentCopiesAndLeavesTheClipboardAlone)
{
    auto line = addLine(0, 0, 10, 0);
    select(*line);
    copyAt(0, 0);
    pasteClipboard(view_, mmPoint(1, 0, 0));
    pasteClipboard(view_, mmPoint(2, 0, 0));
    const auto added = addedSince(space(), 1);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_NE(added[0]->id, added[1]->id);
    expectLine(added[1], 2, 0, 12, 0);
    ASSERT_EQ(appState().entityClipboard.entities.size(), 1u);
    expectLine(appState().entityClipboard.entities[0].get(), 0, 0, 10, 0);
}

TEST_F(ClipboardTest, PastedEntitiesRiseByTheInsertionPointsHeight)
{
    auto line = addLine(0, 0, 10, 0);
    line->vertices[0].z = 3;
    line->vertices[1].z = -4;
    select(*line);
    copyAt(0, 0);
    // The rise is the insertion height minus the base height, 7 - 1 = 6, so z = 3 becomes 9 and z
    // = -4 becomes 2.
    appState().clipboardBasePoint.z = 1;
    pasteClipboard(view_, mmPoint(5, 5, 7));
    const mmObject* pasted = space().entities.back().get();
    expectLine(pasted, 5, 5, 15, 5);
    EXPECT_EQ(pasted->vertices[0].z, 9.0);
    EXPECT_EQ(pasted->vertices[1].z, 2.0);
}

TEST_F(ClipboardTest, EmptyClipboardPastesNothingButStillRecordsAStep)
{
    pasteClipboard(view_, mmPoint(5, 5, 0));
    EXPECT_TRUE(space().entities.empty());
    EXPECT_EQ(drawing_.undo.depth(), 1);
}

// "Walls" has id 1 in the source but id 2 in the target, where id 1 is "Doors". A paste that kept
// raw ids would therefore put the first line on the wrong layer.
TEST_F(ClipboardTest, LayersMatchByNameInTheTargetOrAreCreatedThere)
{
    drawing_.layers[1] = Layer::makeDefault(1, L"Walls");
    drawing_.layers[2] = Layer::makeDefault(2, L"Roof");
    drawing_.nextLayerId = 3;
    auto onWalls = addLine(0, 0, 1, 0);
    onWalls->layerId = 1;
    auto onRoof = addLine(0, 1, 1, 1);
    onRoof->layerId = 2;
    auto onUnknown = addLine(0, 2, 1, 2);
    // Id 9 has no layer in the source, so there is no name to match; the pasted entity is expected
    // on layer 0.
    onUnknown->layerId = 9;
    select(*onWalls);
    select(*onRoof);
    select(*onUnknown);
    copyAt(0, 0);

    DrawingData target;
    target.reset();
    target.layers[1] = Layer::makeDefault(1, L"Doors");
    target.layers[2] = Layer::makeDefault(2, L"Walls");
    // The layer that paste creates must take this id and advance the counter to 4.
    target.nextLayerId = 3;
    CMyView targetView;
    targetView.drawing = &target;

    pasteClipboard(targetView, mmPoint(0, 0, 0));

    ASSERT_EQ(target.model.entities.size(), 3u);
    EXPECT_EQ(target.model.entities[0]->layerId, 2); // the target's "Walls"
    EXPECT_EQ(target.model.entities[1]->layerId, 3); // "Roof", created
    EXPECT_EQ(target.layers.at(3).name, L"Roof");
    EXPECT_EQ(target.layers.at(3).id, 3);
    EXPECT_EQ(target.nextLayerId, 4);
    EXPECT_EQ(target.model.entities[2]->layerId, 0);
}

// The references must be given the target's block ids: "A" is found there by name and reused,
// while "B" is created with its line and gets the next free id, 6.
TEST_F(ClipboardTest, BlocksTheTargetHasAreReusedMissingOnesCreatedAndReferencesNameThem)
{
    auto blockA = addBlockTo(drawing_, L"A");
    auto blockB = addBlockTo(drawing_, L"B");
    select(*addReference(space(), blockA->blockId, 10, 10));
    select(*addReference(space(), blockB->blockId, 20, 10));
    copyAt(0, 0);

    auto target = std::make_unique<DrawingData>();
    target->reset();
    // Starts the target's ids away from those of the source, so that a reference that kept its
    // source id would show up.
    target->nextBlockId = 5;
    auto targetA = addBlockTo(*target, L"A"); // id 5
    CMyView targetView;
    targetView.drawing = target.get();

    pasteClipboard(targetView, mmPoint(0, 0, 0));

    ASSERT_EQ(target->model.blocks.size(), 2u);
    const mmBlock* createdB = findBlockByName(target->model.blocks, L"B");
    ASSERT_NE(createdB, nullptr);
    EXPECT_EQ(createdB->blockId, 6);
    EXPECT_EQ(createdB->entities.size(), 1u);
    ASSERT_EQ(target->model.entities.size(), 2u);
    EXPECT_EQ(static_cast<mmBlockRef&>(*target->model.entities[0]).blockId, targetA->blockId);
    EXPECT_EQ(static_cast<mmBlockRef&>(*target->model.entities[1]).blockId, createdB->blockId);
}

// The clipboard has to keep the block's definition alive by itself, since the drawing it came from
// is gone by the time of the paste.
TEST_F(ClipboardTest, BlocksOutliveTheSourceDrawingAndAPurge)
{
    auto source = std::make_unique<DrawingData>();
    source->reset();
    CMyView sourceView;
    sourceView.drawing = source.get();
    auto block = addBlockTo(*source, L"Door");
    auto reference = addReference(source->model, block->blockId, 0, 0);
    source->model.selection.add(reference->id, false);
    copySelection(sourceView);
    // Saved first, because block is released on the next line while removeBlock still needs the
    // id.
    const int32_t blockId = block->blockId;
    block.reset();
    reference.reset();
    removeBlock(source->model, blockId);
    source.reset();

    pasteClipboard(view_, mmPoint(3, 0, 0));

    const mmBlock* pasted = findBlockByName(drawing_.model.blocks, L"Door");
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->entities.size(), 1u);
    // The paste shift moves the reference; the line inside the block keeps its own coordinates.
    expectLine(pasted->entities[0].get(), 0, 0, 1, 0);
}

// An earlier copy fills the clipboard first, so the single entry checked below also shows that cut
// replaces the old contents.
TEST_F(ClipboardTest, CutErasesAnnouncesAndSharesItsSnapshotsWithTheClipboard)
{
    drawing_.layers[1] = Layer::makeDefault(1, L"Walls");
    auto kept = addLine(0, 5, 1, 5);
    select(*kept);
    copyAt(0, 0);
    auto line = addLine(0, 0, 10, 0);
    select(*line);
    log_.events.clear();

    cutSelection(view_);

    EXPECT_TRUE(line->erased);
    EXPECT_EQ(log_.events, (std::vector<std::pair<char, int32_t>>{{'D', line->id}}));
    ASSERT_EQ(appState().entityClipboard.entities.size(), 1u);
    const auto& entry = appState().entityClipboard.entities[0];
    // The entry is a snapshot of the line from before the erase; otherwise a paste would bring
    // back an erased entity.
    EXPECT_FALSE(entry->erased);
    // The newest step lies one slot behind position(). Adding kSlots - 1 instead of subtracting 1
    // keeps the result in range: from position 0 it gives kSlots - 1, not -1.
    const int32_t slot = (drawing_.undo.position() + UndoRing::kSlots - 1) % UndoRing::kSlots;
    // The same object sits in the undo slot and in the clipboard, so paste must shift a copy of
    // it; a change to the entry would also change what undoing the cut restores.
    EXPECT_EQ(drawing_.undo.slot(slot)->front(), entry);
    // The clipboard carries layer 1 although the test never assigns it to the cut line.
    EXPECT_EQ(appState().entityClipboard.layers.count(1), 1u);
    EXPECT_TRUE(space().selection.empty());

    pasteClipboard(view_, mmPoint(0, 1, 0));
    expectLine(space().entities.back().get(), 0, 1, 10, 1);
    ASSERT_TRUE(undo()); // the paste
    ASSERT_TRUE(undo()); // the cut
    EXPECT_FALSE(live(line->id)->erased);
}

// CUT in model space and on a layout, COPY on a layout: what comes back keeps
// its layer and colour, and a reference keeps the drawing's block.
struct RoundTripRow {
    const char* name;
    // False means the row copies instead.
    bool cut;
    bool layout;
};

// GoogleTest finds this overload by the argument's namespace and prints the row's name instead of
// its raw bytes.
void PrintTo(const RoundTripRow& row, std::ostream* os)
{
    *os << row.name;
}

class ClipboardRoundTripTest : public ClipboardTest, public ::testing::WithParamInterface<RoundTripRow> {};

TEST_P(ClipboardRoundTripTest, PastedEntitiesKeepLayerColourAndBlock)
{
    const RoundTripRow& row = GetParam();
    drawing_.layers[1] = Layer::makeDefault(1, L"WORK");
    drawing_.layers[2] = Layer::makeDefault(2, L"RED");
    drawing_.nextLayerId = 3;
    auto block = addBlockTo(drawing_, L"B1");
    const std::size_t layersBefore = drawing_.layers.size();
    // The view is switched before the entities are added, so that they and the selection belong to
    // the layout's space.
    if (row.layout) {
        view_.isLayout = true;
        view_.layout = &drawing_.addLayout();
        view_.paperSpaceActive = true;
    }
    auto line = addLine(0, 0, 10, 0);
    line->layerId = 1;
    line->colorSetting = 3;
    auto circle = addCircle(5, 5, 2);
    circle->layerId = 1;
    circle->colorSetting = 5;
    // A layout's reference uses model space's block, as a file read gives it.
    auto reference = addReference(space(), block->blockId, 20, 0, &drawing_.model.blocks);
    ASSERT_EQ(reference->blockName, L"B1");
    reference->layerId = 2;
    reference->colorSetting = 256;
    // The casts give the list one element type; three different pointer types would not deduce.
    for (const mmObject* entity : {static_cast<mmObject*>(line.get()), static_cast<mmObject*>(circle.get()),
                                   static_cast<mmObject*>(reference.get())})
        select(*entity);
    // Cut leaves its erased originals in the list, so this count marks the first pasted entity for
    // both cut and copy.
    const std::size_t before = space().entities.size();

    if (row.cut)
        cutSelection(view_);
    else
        copySelection(view_);
    appState().clipboardBasePoint = mmPoint(0, 0, 0);
    pasteClipboard(view_, mmPoint(100, 0, 0));

    const auto added = addedSince(space(), before);
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(added[0]->layerId, 1);
    EXPECT_EQ(added[0]->colorSetting, 3);
    EXPECT_EQ(added[1]->layerId, 1);
    EXPECT_EQ(added[1]->colorSetting, 5);
    EXPECT_EQ(added[2]->layerId, 2);
    EXPECT_EQ(added[2]->colorSetting, 256);
    EXPECT_EQ(static_cast<mmBlockRef&>(*added[2]).blockId, block->blockId);
    // Source and target are the same drawing, so the names match what is there and nothing may be
    // created twice.
    EXPECT_EQ(drawing_.layers.size(), layersBefore);
    EXPECT_EQ(drawing_.model.blocks.size(), 1u);
    // On a layout, the pasted reference must go on using model space's block, without a copy of it
    // in the layout's own table.
    EXPECT_TRUE(space().blocks.empty() || &space() == &drawing_.model);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClipboardRoundTripTest,
                         ::testing::Values(RoundTripRow{"CutInModel", true, false},
                                           RoundTripRow{"CopyOnLayout", false, true},
                                           RoundTripRow{"CutOnLayout", true, true}),
                         [](const ::testing::TestParamInfo<RoundTripRow>& info) { return info.param.name; });

} // namespace
