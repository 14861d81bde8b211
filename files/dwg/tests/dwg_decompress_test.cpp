#include "dwg/dwg_decompress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string asText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(DwgDecompress, LiteralsAndBackReferences)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // A leading byte below 0x10 is a literal run of that many plus three.
        {"literals", {0x01, 'A', 'B', 'C', 'D', 0x11}, "ABCD"},
        // 0x40 and up: length from the high nibble, offset from the two
        // bytes, and the low two bits count literals after the copy.
        {"short copy", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x00, 0x11}, "ABCDABCD"},
        {"copy then literals", {0x01, 'A', 'B', 'C', 'D', 0x5E, 0x00, 'x', 'y', 0x11}, "ABCDABCDxy"},
        // 0x21 to 0x3F: length opcode - 0x1E and a two-byte offset; a copy
        // may overlap what it writes.
        {"overlapping copy", {0x01, 'x', 'y', 'z', 'A', 0x26, 0x00, 0x00, 0x11}, "xyzAAAAAAAAA"},
        // After a copy without literals, a byte below 0x10 starts a literal run.
        {"literal run after copy", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x00, 0x02, '1', '2', '3', '4', '5', 0x11},
            "ABCDABCD12345"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(dwgDecompressR2004(c.stream.data(), c.stream.size(), 0x7400, out)) << c.what;
        EXPECT_EQ(asText(out), c.expected) << c.what;
    }
}

TEST(DwgDecompress, DamagedStreamsFail)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
        std::size_t maxSize;
    };
    const std::vector<Case> cases = {
        {"empty", {}, 100},
        {"no end mark", {0x01, 'A', 'B', 'C', 'D'}, 100},
        {"literals past the data", {0x05, 'A', 'B'}, 100},
        {"copy from before the start", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x01, 0x11}, 100},
        {"output larger than allowed", {0x01, 'A', 'B', 'C', 'D', 0x5C, 0x00, 0x11}, 6},
        {"copy with nothing written", {0x5C, 0x00, 0x11}, 100},
        {"offset bytes missing", {0x01, 'A', 'B', 'C', 'D', 0x26, 0x00}, 100},
        // A long length made of zero bytes may not run past the output size.
        {"endless long length", {0x01, 'A', 'B', 'C', 'D', 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 1000},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> out;
        EXPECT_FALSE(dwgDecompressR2004(c.stream.data(), c.stream.size(), c.maxSize, out)) << c.what;
        EXPECT_LE(out.size(), c.maxSize) << c.what;
    }
}
