/*
 * Checks an ordered set of unique ids that is read by index through a cursor kept inside the set,
 * so the result of getAt depends on earlier calls as well as on the index. Removing or clearing
 * ids must leave that cursor usable. A palette attached with setPalette is told of changes through
 * refreshValues, and the tests count those calls.
 */
#include "selection_set.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class CountingPalette : public SelectionPalette {
public:
    void refreshValues() override { ++refreshes; }
    int refreshes = 0;
};

// Adds without asking for a refresh, so filling a set leaves the palette counts alone.
void fill(SelectionSet& set, std::initializer_list<int32_t> ids)
{
    for (int32_t id : ids)
        set.add(id, false);
}

TEST(SelectionSet, StartsEmptyHighlightedWithNoLastId)
{
    SelectionSet set;
    EXPECT_EQ(set.count(), 0);
    EXPECT_TRUE(set.highlighted());
    EXPECT_EQ(set.lastId(), -1);
    EXPECT_EQ(set.getAt(0), -1);
}

TEST(SelectionSet, AddKeepsIdsAscendingAndUnique)
{
    SelectionSet set;
    fill(set, {7, 3, 9, 3, 7});
    EXPECT_EQ(set.count(), 3);
    EXPECT_EQ(std::vector<int32_t>(set.ids().begin(), set.ids().end()), (std::vector<int32_t>{3, 7, 9}));
}

TEST(SelectionSet, RemoveCountsOnlyPresentIds)
{
    SelectionSet set;
    fill(set, {1, 2});
    set.remove(5, false);
    EXPECT_EQ(set.count(), 2);
    set.remove(1, false);
    EXPECT_EQ(set.count(), 1);
    EXPECT_FALSE(set.contains(1));
}

TEST(SelectionSet, IndexedAccessWalksForwardAndRepeatsBelowCursor)
{
    SelectionSet set;
    fill(set, {10, 20, 30, 40});
    EXPECT_EQ(set.getAt(0), 10);
    EXPECT_EQ(set.getAt(2), 30); // skips ahead
    EXPECT_EQ(set.getAt(1), 30); // below the cursor: the id returned last
    EXPECT_EQ(set.getAt(3), 40);
    EXPECT_EQ(set.getAt(4), -1); // past the end
    EXPECT_EQ(set.getAt(-1), -1);
    EXPECT_EQ(set.getAt(0), 10); // index 0 restarts
}

TEST(SelectionSet, LoopMayRemoveEachIdRightAfterReadingIt)
{
    SelectionSet set;
    fill(set, {4, 8, 15, 16});
    // The count is taken before the loop because each removal shrinks the set. After 4 is removed,
    // index 1 must give 8, the next id, and not 15, which by then stands at position 1.
    const int32_t n = set.count();
    std::vector<int32_t> seen;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = set.getAt(i);
        seen.push_back(id);
        set.remove(id, false);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{4, 8, 15, 16}));
    EXPECT_TRUE(set.empty());
}

TEST(SelectionSet, RemovingTheIdUnderTheCursorRestartsSafely)
{
    SelectionSet set;
    fill(set, {1, 2, 3});
    EXPECT_EQ(set.getAt(0), 1); // cursor now on 2
    set.remove(2, false);
    EXPECT_EQ(set.getAt(1), 3);
    // Clearing drops the cursor's old place: with only 5 in the set, index 1 gives -1 and index 0
    // starts again at 5.
    set.clear();
    fill(set, {5});
    EXPECT_EQ(set.getAt(1), -1);
    EXPECT_EQ(set.getAt(0), 5);
}

TEST(SelectionSet, PaletteRefreshFollowsTheRefreshArgument)
{
    CountingPalette palette;
    SelectionSet set;
    // The set is handed a pointer, so the palette is declared first and outlives it.
    set.setPalette(&palette);
    set.add(1, false);
    EXPECT_EQ(palette.refreshes, 0);
    set.add(1, true); // present: only the refresh
    EXPECT_EQ(palette.refreshes, 1);
    EXPECT_EQ(set.count(), 1);
    set.remove(9, true);
    EXPECT_EQ(palette.refreshes, 2);
    set.setHighlighted(false);
    set.clear();
    EXPECT_EQ(palette.refreshes, 3);
    EXPECT_TRUE(set.highlighted());
}

TEST(SelectionSet, CopyToReplacesTheDestination)
{
    CountingPalette palette;
    SelectionSet source, destination;
    fill(source, {2, 4, 6});
    fill(destination, {1, 4});
    destination.setHighlighted(false);
    destination.setPalette(&palette);
    source.copyTo(destination);
    EXPECT_EQ(destination.ids(), source.ids());
    EXPECT_TRUE(destination.highlighted());
    EXPECT_EQ(palette.refreshes, 4); // the clear, then one per id
    // Copying a set onto itself must not clear it first, or the ids to copy would be gone.
    source.copyTo(source);
    EXPECT_EQ(source.count(), 3);
}

} // namespace
