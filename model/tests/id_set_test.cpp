/*
 * Compares a set of 32-bit ids with std::set, which serves as the model for its results. Inserts
 * and erases go to both containers and their return values must agree; expectSame then compares
 * the walk, size, membership and lower bounds. One test uses chosen id mixes around word edges,
 * negatives and far values, another a long seeded sequence of changes. The last checks equality
 * between two sets and against a tree.
 */
#include "id_set.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int32_t> walked(const IdSet& set)
{
    return std::vector<int32_t>(set.begin(), set.end());
}

// The set's walk, size, membership and lower bounds against an ordered
// tree holding the same ids.
void expectSame(const IdSet& set, const std::set<int32_t>& expected, const std::vector<int32_t>& probes,
                const std::string& name)
{
    EXPECT_EQ(walked(set), std::vector<int32_t>(expected.begin(), expected.end())) << name;
    EXPECT_EQ(set.size(), expected.size()) << name;
    EXPECT_EQ(set.empty(), expected.empty()) << name;
    for (int32_t probe : probes) {
        EXPECT_EQ(set.contains(probe), expected.count(probe) != 0) << name << ": " << probe;
        // The two ends are compared before anything is dereferenced, since reading through an end
        // iterator is undefined; a bound missing on one side only is reported as a failure.
        const auto want = expected.lower_bound(probe);
        const auto got = set.lowerBound(probe);
        if (want == expected.end())
            EXPECT_TRUE(got == set.end()) << name << ": lower bound of " << probe;
        else if (got == set.end())
            ADD_FAILURE() << name << ": no lower bound of " << probe << ", expected " << *want;
        else
            EXPECT_EQ(*got, *want) << name << ": lower bound of " << probe;
    }
}

TEST(IdSet, WalksAscendingOverNegativeDenseAndFarIds)
{
    struct Case {
        const char* name;
        std::vector<int32_t> inserted;
    };
    const Case cases[] = {
        {"empty", {}},
        {"id 0 alone", {0}},
        {"word edges", {65, 63, 64, 0, 127, 128}},
        {"negatives before the counter's ids", {3, -1, -5, 0, INT_MIN}},
        {"a stray far id beyond the bitmap", {5, INT_MAX, 2, 1000000000}},
        {"negatives and far ids only", {-3, INT_MAX, -2}},
        {"repeats counted once", {7, 7, -7, -7, INT_MAX, INT_MAX}},
        // 70000 is beyond the bitmap while one id is held; the bitmap takes
        // it in once enough ids below it are.
        {"a far id the bitmap grows over", [] {
             // 70000 and 200000 go in first, then the even ids 0 to 79998. Those include 70000
             // again, whose second insert must return false even if its storage has changed by
             // then, so the set ends with 40001 ids.
             std::vector<int32_t> ids = {70000, 200000};
             for (int32_t id = 0; id < 40000; ++id)
                 ids.push_back(id * 2);
             return ids;
         }()},
    };
    const std::vector<int32_t> probes = {INT_MIN, -6, -5, -1, 0, 1, 2, 62, 63, 64, 66, 128, 129, 69999, 70000,
                                         70001, 79998, 80000, 200000, 1000000000, INT_MAX};
    for (const Case& c : cases) {
        IdSet set;
        std::set<int32_t> expected;
        for (int32_t id : c.inserted)
            EXPECT_EQ(set.insert(id), expected.insert(id).second) << c.name << ": insert " << id;
        expectSame(set, expected, probes, c.name);
    }
}

TEST(IdSet, FollowsAnOrderedTreeThroughMixedChanges)
{
    // The fixed seed repeats the same steps on each run with a given standard library, so a
    // failing step number can be reproduced.
    std::mt19937 random(44);
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int32_t> near(-50, 5000);
    std::uniform_int_distribution<int32_t> any(INT_MIN, INT_MAX);
    IdSet set;
    std::set<int32_t> expected;
    std::vector<int32_t> probes = {INT_MIN, -1, 0, 64, 4999, INT_MAX};
    for (int step = 0; step < 20000; ++step) {
        // Draw 0 inserts from the full int range, 1 to 5 insert near ids and 6 to 8 erase near
        // ids. A 9 clears both sides on steps ending in 999 and otherwise changes nothing, so an
        // id outside -50 to 5000 leaves only through a clear.
        const int k = kind(random);
        const int32_t id = k == 0 ? any(random) : near(random);
        if (k < 6)
            ASSERT_EQ(set.insert(id), expected.insert(id).second) << "insert " << id << " at step " << step;
        else if (k < 9)
            ASSERT_EQ(set.erase(id), expected.erase(id) != 0) << "erase " << id << " at step " << step;
        else if (step % 1000 == 999) {
            set.clear();
            expected.clear();
        }
        // Ids used along the way become probes, so later checks also ask about ids that have since
        // been erased or cleared.
        if (step % 97 == 0)
            probes.push_back(id);
        if (step % 2000 == 0)
            expectSame(set, expected, probes, "step " + std::to_string(step));
    }
    expectSame(set, expected, probes, "the end");
}

TEST(IdSet, EqualWhenHoldingTheSameIds)
{
    IdSet a, b;
    for (int32_t id : {1, 70000, -4})
        a.insert(id);
    for (int32_t id : {-4, 1})
        b.insert(id);
    EXPECT_FALSE(a == b);
    b.insert(70000);
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a == (std::set<int32_t>{-4, 1, 70000}));
    EXPECT_FALSE(a == (std::set<int32_t>{-4, 1, 70001}));
    EXPECT_FALSE(a == (std::set<int32_t>{-4, 1}));
    // Exchanging 1 for 2 keeps both sizes at three, so equality has to compare the ids and not
    // just the counts.
    b.erase(1);
    b.insert(2);
    EXPECT_FALSE(a == b);
}

} // namespace
