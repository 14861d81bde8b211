// The (id, file handle) pairs of a place read from a file: held as runs
// while the file numbers its entities in order, as the pairs once it does
// not; both must answer as the plain list of pairs would.
#include "entity_handle_list.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pairs = std::vector<std::pair<std::int32_t, std::uint32_t>>;

EntityHandleList listOf(const Pairs& pairs)
{
    EntityHandleList list;
    for (const auto& [id, handle] : pairs)
        list.emplace_back(id, handle);
    return list;
}

// n pairs from (id, handle) on, each step adding idStep and handleStep.
Pairs stepping(std::int32_t id, std::uint32_t handle, int n, std::int32_t idStep, std::uint32_t handleStep)
{
    Pairs pairs;
    for (int i = 0; i < n; ++i)
        pairs.emplace_back(id + i * idStep, handle + static_cast<std::uint32_t>(i) * handleStep);
    return pairs;
}

Pairs joined(Pairs a, const Pairs& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(EntityHandleList, AnswersAsThePairsItWasGiven)
{
    struct Case {
        std::string name;
        Pairs pairs;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one pair", {{7, 0x2A}}},
        {"one run", stepping(0, 0x94, 50, 1, 1)},
        {"a handle gap", joined(stepping(0, 0x94, 5, 1, 1), stepping(5, 0x200, 5, 1, 1))},
        {"an id gap with handles in step", joined(stepping(0, 0x10, 3, 1, 1), stepping(9, 0x13, 3, 1, 1))},
        {"handles counting down", stepping(0, 0x500, 40, 1, static_cast<std::uint32_t>(-1))},
        {"handles two apart, as pairs", stepping(3, 0x30, 200, 1, 2)},
        {"in order after jumping", joined(stepping(0, 0x30, 40, 1, 3), stepping(40, 0x1000, 500, 1, 1))},
        {"the last id and handle", {{2147483645, 0xFFFFFFFD}, {2147483646, 0xFFFFFFFE}, {2147483647, 0xFFFFFFFF}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntityHandleList list = listOf(c.pairs);
        ASSERT_EQ(list.size(), c.pairs.size());
        Pairs walked;
        for (const auto& [id, handle] : list)
            walked.emplace_back(id, handle);
        EXPECT_EQ(walked, c.pairs);
        for (std::size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_EQ(list[i], c.pairs[i]) << "at " << i;
            EXPECT_EQ(list.indexOf(c.pairs[i].first), i) << "id " << c.pairs[i].first;
        }
    }
}

TEST(EntityHandleList, AnIdItWasNotGivenIsNotFound)
{
    const EntityHandleList runs = listOf(joined(stepping(10, 0x10, 5, 1, 1), stepping(20, 0x80, 5, 1, 1)));
    const EntityHandleList pairs = listOf(stepping(10, 0x10, 100, 2, 3));
    for (const std::int32_t id : {-1, 0, 9, 15, 19, 25, 1000})
        EXPECT_EQ(runs.indexOf(id), runs.size()) << "id " << id;
    for (const std::int32_t id : {-1, 9, 11, 13, 209, 210, 1000})
        EXPECT_EQ(pairs.indexOf(id), pairs.size()) << "id " << id;
    EXPECT_EQ(EntityHandleList().indexOf(0), 0u);
}

std::size_t heapInUse()
{
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

// A file of a million entities numbered in order keeps their handles in a
// few bytes; one whose handles jump costs no more than the pairs.
TEST(EntityHandleList, AMillionEntitiesInOrderCostNothingEach)
{
    constexpr int Count = 1000000;
    const std::size_t before = heapInUse();
    EntityHandleList inOrder;
    for (int i = 0; i < Count; ++i)
        inOrder.emplace_back(i, 0x94 + static_cast<std::uint32_t>(i));
    EXPECT_LT(heapInUse() - before, 1024u);

    const std::size_t beforeJumping = heapInUse();
    EntityHandleList jumping;
    for (int i = 0; i < Count; ++i)
        jumping.emplace_back(i, 0x94 + 2 * static_cast<std::uint32_t>(i));
    EXPECT_LE(heapInUse() - beforeJumping, 2 * sizeof(std::pair<std::int32_t, std::uint32_t>) * Count);
    EXPECT_EQ(jumping[Count - 1].second, 0x94 + 2u * (Count - 1));
}

} // namespace
