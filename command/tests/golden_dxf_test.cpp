/*
 * Saves a drawing of one line and compares it with a golden DXF file, then checks on short
 * hand-written files how DXF text is normalised before comparing. Reals come out with six
 * decimals, and blanks before a group code and the kind of line ending drop out.
 */
#include "command_session.h"
#include "golden_dxf.h"
#include "line.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

TEST(GoldenDxf, ASavedDrawingMatchesItsGoldenFile)
{
    CommandSession s;
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(0, 0, 0));
    l->addPoint(mmPoint(100, 50, 0));
    s.add(l);
    ScopedTempDir dir;
    std::string message;
    EXPECT_TRUE(matchesGoldenDxf(s.drawing, dir.file("saved.dxf"), TARVEX_TEST_DATA_DIR "/one_line.dxf", message))
        << message;
}

TEST(GoldenDxf, OnlyTheLastDigitsOfRealsMayDiffer)
{
    ScopedTempDir dir;
    const std::string a = dir.file("a.dxf");
    const std::string b = dir.file("b.dxf");
    const std::string c = dir.file("c.dxf");
    std::ofstream(a) << "  0\nSECTION\n 10\n100.0\n 20\n-0.0\n 70\n1\n";
    std::ofstream(b) << "0\r\nSECTION\r\n10\r\n100.00000000001\r\n20\r\n0\r\n70\r\n1\r\n";
    std::ofstream(c) << "0\nSECTION\n10\n100.001\n20\n0\n70\n1\n";
    EXPECT_EQ(normalisedDxf(a), normalisedDxf(b));
    EXPECT_NE(normalisedDxf(a), normalisedDxf(c));
    // 100.00000000001 also becomes 100.000000, while 100.001 stays different. Both -0.0 and 0 give
    // 0.000000, and the integer after group 70 stays as written.
    EXPECT_EQ(normalisedDxf(a), "0\nSECTION\n10\n100.000000\n20\n0.000000\n70\n1\n");
    EXPECT_FALSE(readAll(a).empty());
}

} // namespace
