// The index of a drawing just read (entity k at position k) holds no array;
// every way of leaving that run must give the same answers as a plain map.
#include "id_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int32_t RunLength = 1000;

using Entries = std::vector<std::pair<int32_t, int32_t>>;

// Keeps the order in which forEach visits, so a comparison with a sorted map's entries checks
// ascending ids as well as the pairs.
Entries walked(const IdIndex& index)
{
    Entries entries;
    index.forEach([&](int32_t id, int32_t position) { entries.emplace_back(id, position); });
    return entries;
}

// Applies one step to the index and to the reference map alike.
struct Both {
    IdIndex index;
    std::map<int32_t, int32_t> reference;

    // Demands success, so a step that the index should refuse has to call index.assign directly,
    // leaving the reference as it was.
    void assign(int32_t id, int32_t position)
    {
        EXPECT_TRUE(index.assign(id, position));
        reference[id] = position;
    }
    void insert(int32_t id, int32_t position)
    {
        // emplace leaves an existing key alone, so a repeated insert must be refused and keep the
        // old position: insert(3, 9) on the full run returns false and id 3 stays at 3.
        EXPECT_EQ(index.insert(id, position), reference.emplace(id, position).second);
    }
    void erase(int32_t id) { EXPECT_EQ(index.erase(id), reference.erase(id) == 1); }
    void shift(int32_t n)
    {
        // The position is taken by reference here, so the walk itself rewrites it: with n = 3, id
        // 999 moves to 1002.
        index.forEach([n](int32_t, int32_t& position) { position += n; });
        for (auto& entry : reference)
            entry.second += n;
    }
};

struct Case {
    std::string name;
    std::function<void(Both&)> steps;
};

TEST(IdIndexRun, AnswersAsAMapAfterEveryWayOfLeavingTheRun)
{
    const std::vector<Case> cases = {
        {"the run alone", [](Both&) {}},
        {"run id moved", [](Both& b) { b.assign(500, 7); }},
        {"run id given its own position again", [](Both& b) { b.assign(500, 500); }},
        {"run id inserted again", [](Both& b) { b.insert(3, 9); }},
        {"run id erased", [](Both& b) { b.erase(0); }},
        {"last run id erased", [](Both& b) { b.erase(RunLength - 1); }},
        {"id beyond the run at another position", [](Both& b) { b.assign(RunLength, 0); }},
        {"gap after the run", [](Both& b) { b.assign(RunLength + 5, RunLength + 5); }},
        {"far id, then the run goes on", [](Both& b) {
             // The far id comes first, so id 1000 has to extend the run while an entry outside it
             // is held, and the walk must still show the far id last.
             b.assign(2000000000, 4);
             b.assign(RunLength, RunLength);
         }},
        {"negative id", [](Both& b) { b.assign(-4, 2); }},
        {"positions shifted", [](Both& b) { b.shift(3); }},
        {"shifted, then the run goes on", [](Both& b) {
             // After the shift ids 0 to 999 sit at 1 to 1000, so id 1000 given position 1000
             // shares it with id 999; only ids have to be unique.
             b.shift(1);
             b.assign(RunLength, RunLength);
             b.assign(RunLength + 1, RunLength + 1);
         }},
        {"absent id erased", [](Both& b) { b.erase(RunLength + 10); }},
        {"negative position refused", [](Both& b) { EXPECT_FALSE(b.index.assign(5, -1)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Both b;
        for (int32_t id = 0; id < RunLength; ++id)
            b.assign(id, id);
        c.steps(b);

        EXPECT_EQ(b.index.size(), b.reference.size());
        EXPECT_EQ(walked(b.index), Entries(b.reference.begin(), b.reference.end()));
        // Probes fall on both sides of the run's ends and of id 500, which some steps move. An
        // absent id must answer -1, a value assign refuses as a position.
        for (int32_t id : {-4, 0, 3, 499, 500, 501, RunLength - 1, RunLength, RunLength + 1, RunLength + 5,
                           2000000000}) {
            const auto found = b.reference.find(id);
            EXPECT_EQ(b.index.find(id), found == b.reference.end() ? -1 : found->second) << id;
        }
    }
}

TEST(IdIndexRun, RunReachingAnIdKeptAsideTakesItsNewPosition)
{
    constexpr int32_t Far = 70000; // beyond the array's reach of an empty index
    IdIndex index;
    EXPECT_TRUE(index.assign(Far, 3));
    // Id 70000 already holds position 3 when the loop reaches it, so that assign must replace the
    // entry, not add a second one. Ids 0 to 70001 make Far + 2 = 70002 entries.
    for (int32_t id = 0; id <= Far + 1; ++id)
        EXPECT_TRUE(index.assign(id, id));
    EXPECT_EQ(index.size(), static_cast<std::size_t>(Far + 2));
    EXPECT_EQ(index.find(Far), Far);
    EXPECT_EQ(index.find(Far + 1), Far + 1);
    int32_t expected = 0;
    index.forEach([&](int32_t id, int32_t position) {
        EXPECT_EQ(id, expected);
        EXPECT_EQ(position, expected);
        ++expected;
    });
    EXPECT_EQ(expected, Far + 2);
}

TEST(IdIndexRun, ClearedIndexStartsAFreshRun)
{
    IdIndex index;
    // Id 0 at position 5 breaks the run from its first entry, so clear has to forget that state
    // too.
    index.assign(0, 5);
    index.clear();
    for (int32_t id = 0; id < 3; ++id)
        EXPECT_TRUE(index.insert(id, id));
    EXPECT_EQ(walked(index), (Entries{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_FALSE(index.insert(1, 4));
    EXPECT_EQ(index.find(1), 1);
}

} // namespace
