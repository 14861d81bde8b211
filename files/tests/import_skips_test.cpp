/*
 * Checks that skipped-kind counts are summed, merged and worded as one notice line for each list
 * that holds something.
 */
#include "import_skips.h"

#include <gtest/gtest.h>

TEST(ImportSkips, NoticeLinesNameKindsAndCountsOnce)
{
    SkippedKinds notRead;
    EXPECT_TRUE(importNoticeLines(notRead, {}).empty());

    notRead.add("SOLID", 2);
    notRead.add("MLINE");
    notRead.add("SOLID");
    // A zero count must leave no trace: XLINE is absent from the expected line.
    notRead.add("XLINE", 0);
    SkippedKinds more;
    more.add("MULTILEADER", 15);
    notRead.merge(more);
    SkippedKinds notKept;
    notKept.add("TABLE", 3);

    const auto lines = importNoticeLines(notRead, notKept);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"Not read: 1 MLINE, 15 MULTILEADER, 3 SOLID");
    EXPECT_EQ(lines[1], L"This drawing holds what will not be kept on save: 3 TABLE");
}
