#include "entity_handle.h"

#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// A line that counts the lines alive, to see when the last handle deletes.
class CountedLine : public mmLine {
public:
    CountedLine() { ++alive; }
    CountedLine(const CountedLine& other) : mmLine(other) { ++alive; }
    CountedLine& operator=(const CountedLine&) = default;
    ~CountedLine() override { --alive; }
    static inline std::atomic<int> alive = 0;
};

// A copy of an entity, however made, starts with no handles of its own: the
// handles of the original keep counting it alone.
TEST(EntityHandle, CopiesOfAnEntityDoNotTakeItsCount)
{
    EntityHandle<mmLine> line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(1, 2, 0));
    line->addPoint(mmPoint(3, 4, 0));
    const EntityPtr second = line;
    ASSERT_EQ(line.use_count(), 2);

    EntityPtr constructed = makePooledEntity<mmLine>(*line);
    EntityPtr cloned = line->clone(nullptr, 1.0f);
    EntityHandle<mmLine> assigned = makePooledEntity<mmLine>();
    *assigned = *line;

    for (const EntityPtr& copy : {constructed, cloned, EntityPtr(assigned)}) {
        EXPECT_EQ(copy->vertices[1].x, 3.0);
        EXPECT_EQ(copy.use_count(), 2); // its own name's and the list's
    }
    EXPECT_EQ(line.use_count(), 2);
}

// Each row holds that many handles to one entity (past the count the entity
// keeps in itself, 126), drops all but one in the row's order, then the
// last: the entity lives while any handle does and goes with the last.
TEST(EntityHandle, ManyHandlesCountAndTheLastDeletes)
{
    struct Row {
        int handles;
        bool newestFirst;
    };
    for (const Row row : {Row{2, false}, Row{126, true}, Row{127, false}, Row{128, true}, Row{129, false},
                          Row{1000, true}, Row{1000, false}}) {
        SCOPED_TRACE(row.handles);
        ASSERT_EQ(CountedLine::alive, 0);
        std::vector<EntityHandle<CountedLine>> handles{makePooledEntity<CountedLine>()};
        while (static_cast<int>(handles.size()) < row.handles)
            handles.push_back(handles.front());
        EXPECT_EQ(handles.front().use_count(), row.handles);
        const EntityPtr last = handles.front();
        if (row.newestFirst)
            handles.clear();
        else
            while (!handles.empty())
                handles.erase(handles.begin());
        EXPECT_EQ(last.use_count(), 1);
        EXPECT_EQ(CountedLine::alive, 1);
    }
    EXPECT_EQ(CountedLine::alive, 0);
}

// Threads share and drop handles to one entity at once, the count crossing
// the entity's own limit back and forth: none is lost, and the entity goes
// once, with the last.
TEST(EntityHandle, ThreadsSharingOneEntityKeepTheCount)
{
    ASSERT_EQ(CountedLine::alive, 0);
    EntityHandle<CountedLine> entity = makePooledEntity<CountedLine>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([entity] {
            for (int round = 0; round < 200; ++round) {
                std::vector<EntityPtr> held(60, entity);
                held.clear();
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(entity.use_count(), 1);
    EXPECT_EQ(CountedLine::alive, 1);
    entity.reset();
    EXPECT_EQ(CountedLine::alive, 0);
}

} // namespace
