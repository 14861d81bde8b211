/*
 * Checks that mapping a record of code and text pairs rewrites the stored numbers its kind gives a
 * geometric meaning and leaves the other pairs as they were. A table drives the main test: each
 * row's pairs go into a fresh record, which is asked whether its kind takes the map, then
 * transformed and compared pair by pair as text. Two further tests read back a record's points and
 * move one by large coordinates and back.
 */
#include "carried_record_transform.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CarriedRecord recordOf(std::vector<CarriedPair> pairs)
{
    CarriedRecord record;
    record.pairs = std::move(pairs);
    return record;
}

// The first four numbers are the plane matrix row by row, the last three the move in x, y and z.
// Quarter thus gives x' = -y and y' = x, taking (2, 0) to (0, 2), and Shift takes (1, 2, 3) to
// (11, -3, 5).
const PlaneMap Shift{1, 0, 0, 1, 10, -5, 2};
const PlaneMap Quarter{0, -1, 1, 0, 0, 0, 0}; // a quarter turn about the origin
const PlaneMap Double{2, 0, 0, 2, 0, 0, 0};
const PlaneMap FlipX{-1, 0, 0, 1, 0, 0, 0}; // mirror across the y axis

struct Row {
    const char* name;
    std::vector<CarriedPair> pairs;
    PlaneMap map;
    bool kindTakes; // the kind takes a map of this form
    bool taken;     // the record did
    std::vector<CarriedPair> expected; // the pairs after; as before when not taken
};

TEST(CarriedRecordTransform, EachKindMapsItsStoredNumbersAndNothingElse)
{
    // Rows are grouped by what a number means to its kind. Points take the whole map, while
    // directions ignore the move. Lengths take the scale, so 40 in MLINE goes from 1 to 2, and
    // angles take the turn, so 50 in ATTDEF goes from 10 to 100. A missing LEADER direction stands
    // for (1, 0, 0); mirrored it becomes (-1, 0, 0), which must be written out, so that record
    // grows from three pairs to six.
    const std::vector<Row> rows = {
        {"leader points move, direction stays, extended data stays",
         {{0, L"LEADER"}, {10, L"1"}, {20, L"2"}, {30, L"3"}, {10, L"4"}, {20, L"5"}, {30, L"0"}, {211, L"1"},
          {221, L"0"}, {231, L"0"}, {1001, L"APP"}, {1010, L"1"}, {1020, L"2"}},
         Shift, true, true,
         {{0, L"LEADER"}, {10, L"11"}, {20, L"-3"}, {30, L"5"}, {10, L"14"}, {20, L"0"}, {30, L"2"}, {211, L"1"},
          {221, L"0"}, {231, L"0"}, {1001, L"APP"}, {1010, L"1"}, {1020, L"2"}}},
        {"ray turned: start and unit direction",
         {{0, L"RAY"}, {10, L"2"}, {20, L"0"}, {30, L"0"}, {11, L"1"}, {21, L"0"}, {31, L"0"}},
         Quarter, true, true,
         {{0, L"RAY"}, {10, L"0"}, {20, L"2"}, {30, L"0"}, {11, L"0"}, {21, L"1"}, {31, L"0"}}},
        {"xline scaled keeps a unit direction",
         {{0, L"XLINE"}, {10, L"1"}, {20, L"1"}, {11, L"0.6"}, {21, L"0.8"}},
         Double, true, true,
         {{0, L"XLINE"}, {10, L"2"}, {20, L"2"}, {11, L"0.6"}, {21, L"0.8"}}},
        {"wipeout scaled: its pixel vectors grow, its clip points stay",
         {{0, L"WIPEOUT"}, {10, L"1"}, {20, L"1"}, {11, L"0.5"}, {21, L"0"}, {12, L"0"}, {22, L"0.5"}, {14, L"-0.5"},
          {24, L"-0.5"}},
         Double, true, true,
         {{0, L"WIPEOUT"}, {10, L"2"}, {20, L"2"}, {11, L"1"}, {21, L"0"}, {12, L"0"}, {22, L"1"}, {14, L"-0.5"},
          {24, L"-0.5"}}},
        {"mline scaled: points, scale and element lengths",
         {{0, L"MLINE"}, {40, L"1"}, {10, L"1"}, {20, L"0"}, {11, L"1"}, {21, L"0"}, {12, L"1"}, {22, L"0"},
          {13, L"0"}, {23, L"1"}, {41, L"0.5"}, {42, L"0.25"}},
         Double, true, true,
         {{0, L"MLINE"}, {40, L"2"}, {10, L"2"}, {20, L"0"}, {11, L"2"}, {21, L"0"}, {12, L"1"}, {22, L"0"},
          {13, L"0"}, {23, L"1"}, {41, L"1"}, {42, L"0.5"}}},
        {"attdef turned: insertion and rotation",
         {{0, L"ATTDEF"}, {10, L"2"}, {20, L"0"}, {40, L"2.5"}, {50, L"10"}},
         Quarter, true, true,
         {{0, L"ATTDEF"}, {10, L"0"}, {20, L"2"}, {40, L"2.5"}, {50, L"100"}}},
        {"tolerance turned: insertion and x axis",
         {{0, L"TOLERANCE"}, {10, L"3"}, {20, L"0"}, {11, L"1"}, {21, L"0"}},
         Quarter, true, true,
         {{0, L"TOLERANCE"}, {10, L"0"}, {20, L"3"}, {11, L"0"}, {21, L"1"}}},
        {"tolerance is not mirrored", {{0, L"TOLERANCE"}, {10, L"3"}, {20, L"0"}}, FlipX, false, false, {}},
        {"attdef is not mirrored", {{0, L"ATTDEF"}, {10, L"2"}, {20, L"0"}}, FlipX, false, false, {}},
        {"mline is not mirrored", {{0, L"MLINE"}, {10, L"2"}, {20, L"0"}}, FlipX, false, false, {}},
        {"leader is mirrored, its direction left out for (1, 0, 0) written turned",
         {{0, L"LEADER"}, {10, L"2"}, {20, L"3"}},
         FlipX, true, true,
         {{0, L"LEADER"}, {10, L"-2"}, {20, L"3"}, {211, L"-1"}, {221, L"0"}, {231, L"0"}}},
        {"a kind without known geometry", {{0, L"3DSOLID"}, {1, L"data"}}, Shift, false, false, {}},
        {"a number that does not read leaves the record whole",
         {{0, L"RAY"}, {10, L"1"}, {20, L"1"}, {11, L"x"}, {21, L"0"}},
         Shift, true, false, {}},
        {"an x without its y", {{0, L"LEADER"}, {10, L"1"}, {30, L"1"}}, Shift, true, false, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CarriedRecord record = recordOf(row.pairs);
        // This answer depends on the kind and on whether the map reflects, not on the values. The
        // last two rows therefore expect true here and false from the transform below.
        EXPECT_EQ(carriedRecordTakes(record, row.map.reflects()), row.kindTakes);
        EXPECT_EQ(transformCarriedRecord(record, row.map), row.taken);
        // A refused record must equal its input, with nothing half mapped: in the RAY row 10 and
        // 20 read well before 11 fails, yet both keep their old text.
        const std::vector<CarriedPair>& expected = row.taken ? row.expected : row.pairs;
        // The sizes must agree before the loop indexes both lists, hence an assertion that stops
        // the test.
        ASSERT_EQ(record.pairs.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(record.pairs[i].code, expected[i].code) << i;
            EXPECT_EQ(record.pairs[i].value, expected[i].value) << i;
        }
    }
}

TEST(CarriedRecordTransform, PointsForWindowsAreTheStoredPointsOnly)
{
    // Code 211 holds a direction and the pairs from 1001 on are extended data, so neither may show
    // up among the points. The leader has no 30 either: a point needs just its x and y here.
    const CarriedRecord leader = recordOf({{0, L"LEADER"}, {10, L"1"}, {20, L"2"}, {10, L"3"}, {20, L"4"},
                                          {211, L"1"}, {221, L"0"}, {1001, L"APP"}, {1010, L"9"}, {1020, L"9"}});
    EXPECT_EQ(carriedRecordPoints(leader), (std::vector<std::pair<double, double>>{{1, 2}, {3, 4}}));
    EXPECT_TRUE(carriedRecordPoints(recordOf({{0, L"3DSOLID"}})).empty());
}

TEST(CarriedRecordTransform, SiteCoordinatesComeBackExactlyAfterAMoveThereAndBack)
{
    CarriedRecord record = recordOf({{0, L"LEADER"}, {10, L"641310.5"}, {20, L"5820432.25"}, {30, L"120"}});
    // Halves and quarters are exact in binary, so 641310.5 - 641310.5 is exactly zero and must be
    // written as "0". Any digits lost in writing the text would show after the way back.
    ASSERT_TRUE(transformCarriedRecord(record, PlaneMap{1, 0, 0, 1, -641310.5, -5820432.25, 0}));
    EXPECT_EQ(record.pairs[1].value, L"0");
    ASSERT_TRUE(transformCarriedRecord(record, PlaneMap{1, 0, 0, 1, 641310.5, 5820432.25, 0}));
    EXPECT_EQ(record.pairs[1].value, L"641310.5");
    EXPECT_EQ(record.pairs[2].value, L"5820432.25");
    EXPECT_EQ(record.pairs[3].value, L"120");
}

} // namespace
