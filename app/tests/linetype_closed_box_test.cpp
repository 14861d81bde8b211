// Where the ribbon's closed linetype box puts the sample and the name: the
// usual places while the name fits, the name moved left over the sample when
// it does not, and never past the shortest sample.
#include "linetype_combo.h"

#include <gtest/gtest.h>

namespace {

TEST(LinetypeClosedBox, LongNamesMoveLeftOverTheSampleDownToItsShortest)
{
    struct Row {
        int boxWidth;
        int nameWidth;
        int nameX;
        int sampleLimit;
        int sampleEnd;
    };
    const int least = ClosedBoxSampleSpan.startX + MinClosedSample + 8;
    const Row rows[] = {
        {200, 40, 99, 91, 94},                               // room to spare
        {99 + 40 + ClosedNameMargin, 40, 99, 91, 94},        // just fits
        {99 + 40 + ClosedNameMargin - 1, 40, 98, 90, 93},    // one pixel short
        {139, 46, 139 - 46 - ClosedNameMargin, 82, 85},       // "ByLayer" in the ribbon's box
        {139, 200, least, least - 8, least - 5},              // cut: the sample keeps its shortest
        {0, 0, least, least - 8, least - 5},                  // no box at all
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.boxWidth << " / " << row.nameWidth);
        const ClosedBoxPlaces places = closedBoxPlaces(row.boxWidth, row.nameWidth);
        EXPECT_EQ(places.nameX, row.nameX);
        EXPECT_EQ(places.sample.startX, ClosedBoxSampleSpan.startX);
        EXPECT_EQ(places.sample.limitX, row.sampleLimit);
        EXPECT_EQ(places.sample.endX, row.sampleEnd);
    }
}

} // namespace
