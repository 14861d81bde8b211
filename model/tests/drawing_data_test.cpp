/*
 * Exercises the in-memory drawing: its layer and dimension style tables, model space, the layouts,
 * and the id index that maps an entity's id to its position in the entity list. Entities are built
 * with a chosen id and added to a space, and the checks then compare the list, the index and the
 * created events, which may disagree on purpose. A sink installed for the length of a test records
 * those events. The last tests drive the index on its own with negative, small and very large ids.
 */
#include "drawing_data.h"
#include "module_events.h"
#include "object.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Installs itself as the module's event sink for its own lifetime and puts the previous sink back
// on destruction. Declare it as a local before the calls it should hear; nested sinks must end in
// reverse order, or a sink that is already gone would be reinstalled.
class RecordingSink : public ModuleEventSink {
public:
    RecordingSink() { previous_ = installModuleEventSink(this); }
    ~RecordingSink() override { installModuleEventSink(previous_); }
    void onObjectCreated(int32_t id) override { created.push_back(id); }
    std::vector<int32_t> created;

private:
    ModuleEventSink* previous_ = nullptr;
};

// Overwrites whatever id the new entity had, so a test can ask for duplicates and negative ids
// without going through a space's own counter.
EntityPtr entityWithId(int32_t id)
{
    auto entity = makePooledEntity<mmObject>();
    entity->id = id;
    return entity;
}

// Collects the pairs in the order forEach visits them and does not sort, so comparing the result
// with a list also checks the walking order.
std::vector<std::pair<int32_t, int32_t>> indexEntries(const IdIndex& index)
{
    std::vector<std::pair<int32_t, int32_t>> entries;
    index.forEach([&](int32_t id, int32_t position) { entries.emplace_back(id, position); });
    return entries;
}

TEST(DrawingData, ResetSeedsLayerZeroAndStandardStyle)
{
    DrawingData drawing;
    EXPECT_TRUE(drawing.layers.empty());
    // The counters are set to values reset() must undo; on a fresh drawing the checks below could
    // pass without reset() touching them.
    drawing.nextDimStyleId = 5;
    drawing.currentLayer = 3;
    drawing.model.nextId = 40;
    drawing.reset();

    ASSERT_EQ(drawing.layers.size(), 1u);
    const Layer& layer = drawing.layers.at(0);
    EXPECT_EQ(layer.id, 0);
    EXPECT_EQ(layer.name, L"0");
    EXPECT_EQ(layer.color, 0xFFFFFF);
    EXPECT_EQ(layer.colorName, L"White");
    EXPECT_EQ(layer.colorIndex, 7);
    EXPECT_TRUE(layer.shown);
    EXPECT_FALSE(layer.locked);
    EXPECT_FALSE(layer.frozen);
    EXPECT_EQ(layer.lineType, 2);
    EXPECT_EQ(layer.lineWidth, 1);
    EXPECT_TRUE(layer.flag);

    ASSERT_EQ(drawing.dimStyles.size(), 1u);
    const DimStyle& style = drawing.dimStyles.at(0);
    EXPECT_EQ(style.id, 0);
    EXPECT_EQ(style.name, L"Standard");
    EXPECT_EQ(style.extLineExtension, 1.25);
    EXPECT_EQ(style.extLineOffset, 0.625);
    EXPECT_EQ(style.arrowSize, 2.5);
    EXPECT_EQ(style.textColor, 256);
    EXPECT_EQ(style.textHeight, 2.5);
    EXPECT_EQ(style.textGap, 0.625);
    EXPECT_EQ(style.arrowType, 0);

    EXPECT_EQ(drawing.nextLayerId, 1);
    EXPECT_EQ(drawing.nextDimStyleId, 1);
    EXPECT_EQ(drawing.currentLayer, 0);
    EXPECT_EQ(drawing.currentDimStyle, 0);
    EXPECT_EQ(drawing.model.nextId, 0);
}

TEST(DrawingData, ResetEmptiesModelSpaceButResetCountersDoesNot)
{
    DrawingData drawing;
    drawing.reset();
    AddEntity(drawing.model, entityWithId(drawing.model.nextEntityId()));
    drawing.model.selection.add(0, false);
    drawing.nextBlockId = 4;

    // Only the counters go back to 0. The entity with id 0 is still listed, so the next id handed
    // out would repeat one in use; reset() avoids that by emptying the space as well.
    drawing.resetCounters();
    EXPECT_EQ(drawing.model.entities.size(), 1u);
    EXPECT_EQ(drawing.layers.size(), 1u);
    EXPECT_EQ(drawing.model.nextId, 0);
    EXPECT_EQ(drawing.nextBlockId, 0);

    drawing.reset();
    EXPECT_TRUE(drawing.model.entities.empty());
    EXPECT_TRUE(drawing.model.index.empty());
    EXPECT_TRUE(drawing.model.selection.empty());
    EXPECT_EQ(FindEntity(drawing.model, 0), nullptr);
}

TEST(DrawingData, AddEntityIgnoresNegativeIdsSilently)
{
    RecordingSink sink;
    DrawingData drawing;
    // A refused entity leaves no trace: it enters neither the list nor the index and no created
    // event is sent. Id 0 is the lowest one accepted, as the last two checks show.
    EXPECT_FALSE(AddEntity(drawing.model, entityWithId(-1)));
    EXPECT_FALSE(AddEntity(drawing.model, nullptr));
    EXPECT_TRUE(drawing.model.entities.empty());
    EXPECT_TRUE(drawing.model.index.empty());
    EXPECT_TRUE(sink.created.empty());

    EXPECT_TRUE(AddEntity(drawing.model, entityWithId(0)));
    EXPECT_EQ(sink.created, std::vector<int32_t>{0});
}

// A second AddEntity with a known id still lists and announces the entity, but the index keeps the
// first position. appendEntity points the index at the newcomer instead. With three entities of id
// 3, lookup gives position 0 after the adds and position 2 after the append.
TEST(DrawingData, DuplicateIdsKeepFirstOnAddButMoveOnAppend)
{
    RecordingSink sink;
    EntitySpace space;
    auto first = entityWithId(3);
    auto second = entityWithId(3);
    AddEntity(space, first);
    AddEntity(space, second);
    EXPECT_EQ(space.entities.size(), 2u);
    EXPECT_EQ(space.indexOfEntity(3), 0);
    EXPECT_EQ(FindEntity(space, 3), first.get());

    auto third = entityWithId(3);
    space.appendEntity(third);
    EXPECT_EQ(space.indexOfEntity(3), 2);
    EXPECT_EQ(FindEntity(space, 3), third.get());
    EXPECT_EQ(sink.created, (std::vector<int32_t>{3, 3})); // appendEntity announces nothing
}

TEST(DrawingData, InsertEntityAtShiftsTheListButNotTheIndex)
{
    EntitySpace space;
    for (int32_t id = 0; id < 3; ++id)
        AddEntity(space, entityWithId(id));
    auto front = entityWithId(9);
    // The list becomes 9, 0, 1, 2 while the index still holds 0, 1 and 2 for the old ids and
    // nothing for 9. Looking up id 2 therefore reads position 2 and returns the entity with id 1.
    // Code that inserts this way has to bring the index up to date itself before it looks anything
    // up.
    ASSERT_TRUE(space.insertEntityAt(0, front));
    EXPECT_EQ(space.entities.front(), front);
    EXPECT_EQ(space.entities.size(), 4u);
    EXPECT_EQ(space.indexOfEntity(9), -1);
    for (int32_t id = 0; id < 3; ++id) {
        EXPECT_EQ(space.indexOfEntity(id), id);
        EXPECT_EQ(space.entities[static_cast<std::size_t>(id) + 1]->id, id);
    }
    // The last entity's stale position still lies in the list.
    EXPECT_EQ(FindEntity(space, 2)->id, 1);

    // The list holds four entities here, so position 6 is refused, while 4, equal to the size, is
    // a valid insertion at the end.
    EXPECT_FALSE(space.insertEntityAt(6, entityWithId(10)));
    EXPECT_FALSE(space.insertEntityAt(-1, entityWithId(10)));
    EXPECT_TRUE(space.insertEntityAt(4, entityWithId(11)));
    EXPECT_EQ(space.entities.back()->id, 11);
}

TEST(DrawingData, MissingIdsGiveNullAndMinusOne)
{
    EntitySpace space;
    AddEntity(space, entityWithId(1));
    EXPECT_EQ(FindEntity(space, 2), nullptr);
    EXPECT_EQ(space.indexOfEntity(2), -1);
    EXPECT_FALSE(space.eraseEntity(2));

    // Erasing only sets the flag: the entity keeps its place and can still be found, so positions
    // in the index stay valid. Callers of FindEntity have to look at the erased flag themselves.
    EXPECT_TRUE(space.eraseEntity(1));
    EXPECT_TRUE(FindEntity(space, 1)->erased);
    EXPECT_EQ(space.entities.size(), 1u); // erasing keeps it listed
}

TEST(DrawingData, TwoLayoutsKeepTheirOwnEntitiesIdsAndSelection)
{
    DrawingData drawing;
    drawing.reset();
    // The first reference is kept across the second addLayout and compared by address below, so
    // adding a layout must not move the existing ones.
    LayoutSpace& first = drawing.addLayout();
    LayoutSpace& second = drawing.addLayout();
    EXPECT_EQ(drawing.layoutCount(), 2);
    EXPECT_EQ(drawing.layout(0), &first);
    EXPECT_EQ(drawing.layout(1), &second);
    EXPECT_EQ(drawing.layout(2), nullptr);

    auto a = entityWithId(first.nextEntityId());
    auto b = entityWithId(first.nextEntityId());
    auto c = entityWithId(second.nextEntityId());
    auto m = entityWithId(drawing.model.nextEntityId());
    AddEntity(first, a);
    AddEntity(first, b);
    AddEntity(second, c);
    AddEntity(drawing.model, m);

    EXPECT_EQ(first.nextId, 2);
    EXPECT_EQ(second.nextId, 1);
    EXPECT_EQ(drawing.model.nextId, 1);
    // Id 0 exists in every space and names a different entity in each.
    EXPECT_EQ(FindEntity(first, 0), a.get());
    EXPECT_EQ(FindEntity(second, 0), c.get());
    EXPECT_EQ(FindEntity(drawing.model, 0), m.get());
    EXPECT_EQ(FindEntity(second, 1), nullptr);

    first.selection.add(1, false);
    second.selection.add(0, false);
    EXPECT_TRUE(first.selection.contains(1));
    EXPECT_FALSE(second.selection.contains(1));
    EXPECT_TRUE(drawing.model.selection.empty());

    // The erase goes through the second layout, so it must mark c alone, although a and m also
    // have id 0.
    second.eraseEntity(0);
    EXPECT_FALSE(a->erased);
    EXPECT_FALSE(m->erased);

    drawing.reset(); // empties model space only
    EXPECT_EQ(first.entities.size(), 2u);
    EXPECT_EQ(drawing.layout(0), &first);
}

// A viewport's values are spread over parallel lists that share one position. Removing position 0
// must drop an element from every list; otherwise viewport 8 would be read with the zoom or pan of
// viewport 5.
TEST(DrawingData, ViewportListsStayInStep)
{
    LayoutSpace layout;
    EXPECT_EQ(layout.appendViewport(5), 0);
    EXPECT_EQ(layout.appendViewport(8), 1);
    EXPECT_EQ(layout.viewportZoom, (std::vector<float>{1.0f, 1.0f}));
    EXPECT_EQ(layout.viewportScale, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(layout.viewportPanX, (std::vector<double>{0.0, 0.0}));
    EXPECT_FALSE(layout.removeViewport(2));
    ASSERT_TRUE(layout.removeViewport(0));
    EXPECT_EQ(layout.viewportIds, std::vector<int32_t>{8});
    for (std::size_t size : {layout.viewportShiftX.size(), layout.viewportShiftY.size(),
                             layout.viewportPanX.size(), layout.viewportPanY.size(),
                             layout.viewportZoom.size(), layout.viewportScale.size()})
        EXPECT_EQ(size, 1u);
}

// A name that is not found gives 0, which is also the id of layer "0", so the result alone does
// not tell the two apart. The linetype lookup differs: an unknown id gives -1. Where two layers
// share a name, the lower id wins.
TEST(DrawingData, LayerLookupsAreExact)
{
    DrawingData drawing;
    drawing.reset();
    const int32_t walls = drawing.nextLayerId++;
    drawing.layers.emplace(walls, Layer::makeDefault(walls, L"Walls"));
    drawing.layers[walls].lineType = 5;
    const int32_t twin = drawing.nextLayerId++;
    drawing.layers.emplace(twin, Layer::makeDefault(twin, L"Walls"));

    EXPECT_EQ(drawing.findLayerIdByName(L"Walls"), walls); // first in id order
    EXPECT_EQ(drawing.findLayerIdByName(L"walls"), 0);     // case matters
    EXPECT_EQ(drawing.findLayerIdByName(L"Doors"), 0);

    EXPECT_EQ(getLayerLineType(walls, drawing.layers), 5);
    EXPECT_EQ(getLayerLineType(0, drawing.layers), 2);
    EXPECT_EQ(getLayerLineType(42, drawing.layers), -1);
}

TEST(DrawingData, LayerMapCopiesIntoTheClipboard)
{
    DrawingData drawing;
    drawing.reset();
    drawing.layers.emplace(4, Layer::makeDefault(4, L"New layer"));
    LayerMap clipboard;
    drawing.copyLayerMapToClipboard(clipboard);
    ASSERT_EQ(clipboard.size(), 2u);
    EXPECT_EQ(clipboard.at(4).name, L"New layer");
    EXPECT_EQ(clipboard.at(0).colorName, L"White");
    drawing.layers.at(4).name = L"Renamed";
    EXPECT_EQ(clipboard.at(4).name, L"New layer"); // an independent copy
}

TEST(IdIndex, WalksAscendingAcrossFlatAndSparseIds)
{
    IdIndex index;
    const std::vector<std::pair<int32_t, int32_t>> inserted = {
        {2000000000, 0}, {5, 1}, {-7, 2}, {0, 3}, {1, 4}, {70000, 5}, {-1, 6}};
    // The ids go in out of order, and the positions are simply the insertion order, so the
    // expected list below shows both that the walk follows the ids and that each id kept its own
    // position.
    for (auto [id, position] : inserted)
        EXPECT_TRUE(index.insert(id, position));
    EXPECT_EQ(index.size(), inserted.size());
    EXPECT_EQ(indexEntries(index), (std::vector<std::pair<int32_t, int32_t>>{
                                       {-7, 2}, {-1, 6}, {0, 3}, {1, 4}, {5, 1}, {70000, 5}, {2000000000, 0}}));

    // Once enough ids are in use, 70001 goes into the flat part and takes
    // 70000 with it; the order holds.
    for (int32_t id = 6; id < 40000; ++id)
        index.insert(id, id);
    EXPECT_TRUE(index.insert(70001, 7));
    EXPECT_EQ(index.find(70000), 5);
    EXPECT_EQ(index.find(70001), 7);
    // Starting at the lowest value of the type lets the first id visited, -7, pass the strict
    // comparison, which also catches an id visited twice.
    int32_t previous = std::numeric_limits<int32_t>::min();
    bool ascending = true;
    index.forEach([&](int32_t id, int32_t) {
        ascending = ascending && id > previous;
        previous = id;
    });
    EXPECT_TRUE(ascending);
    EXPECT_EQ(index.find(2000000000), 0);
}

// insert refuses an id that is already present and keeps its position, while assign overwrites it.
// Both refuse a negative position, which leaves -1 free to mean "not found" in find.
TEST(IdIndex, InsertAssignEraseAndShift)
{
    IdIndex index;
    EXPECT_TRUE(index.insert(3, 0));
    EXPECT_FALSE(index.insert(3, 9));
    EXPECT_EQ(index.find(3), 0);
    EXPECT_TRUE(index.assign(3, 9));
    EXPECT_EQ(index.find(3), 9);
    EXPECT_FALSE(index.insert(4, -1));
    EXPECT_FALSE(index.assign(4, -2));
    EXPECT_FALSE(index.contains(4));

    index.insert(-5, 1);
    // Taking the position by reference lets forEach change it in place: 9 becomes 11 for id 3 and
    // 1 becomes 3 for id -5, so the shift reaches negative ids too.
    index.forEach([](int32_t, int32_t& position) { position += 2; });
    EXPECT_EQ(index.find(3), 11);
    EXPECT_EQ(index.find(-5), 3);

    EXPECT_TRUE(index.erase(3));
    EXPECT_FALSE(index.erase(3));
    EXPECT_TRUE(index.erase(-5));
    EXPECT_TRUE(index.empty());
    EXPECT_EQ(index.find(3), -1);
}

} // namespace
