/*
 * Checks the BMP, TGA, JPEG and TIFF readers by writing small images into a temporary directory,
 * reading them back and comparing single pixels. BMP, TGA and TIFF results are expected bottom row
 * first, JPEG results top row first, so the same picture is indexed differently from test to test.
 * Damaged inputs are mostly made by changing or cutting the bytes of a good file, then run through
 * a table of cases that overwrites one file name each round. Where a reader can return a refusal
 * text, unsupported kinds must set it, while broken or missing data just fails.
 */
#include "raster_readers.h"

#include "raster_fixtures.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const Rgb Red{255, 0, 0};
const Rgb Green{0, 255, 0};
const Rgb Blue{0, 0, 255};
const Rgb White{255, 255, 255};
// Three different channel values, so a reader that swaps red, green or blue cannot pass on this
// pixel by luck.
const Rgb Grey{100, 110, 120};
const Rgb Black{0, 0, 0};

// 3 x 2, top row red green blue, bottom row white grey black.
const std::vector<Rgb> ThreeByTwo = {Red, Green, Blue, White, Grey, Black};

// Rows count from the start of the buffer, so row 0 is the bottom of the picture. The position is
// not checked here: call it only after a successful read and with a row and column inside the
// image.
void expectBgr(const BmpImage& bmp, int row, int column, const Rgb& p)
{
    // Steps by rowBytes, not width * 3, because rows carry padding. In the 3-pixel-wide image, row
    // 1 column 2 lies at 1 * 12 + 2 * 3 = 18.
    const unsigned char* px = bmp.bits.data() + static_cast<std::size_t>(row) * bmp.rowBytes + static_cast<std::size_t>(column) * 3;
    EXPECT_EQ(px[0], p.b) << row << "," << column;
    EXPECT_EQ(px[1], p.g) << row << "," << column;
    EXPECT_EQ(px[2], p.r) << row << "," << column;
}

// A 4 x 4 grey TIFF with its directory before the pixels, so cutting the
// file short leaves a readable directory and a short strip.
std::vector<unsigned char> greyTiffDirectoryFirst()
{
    std::vector<unsigned char> b{'I', 'I', 42, 0};
    // The directory starts right after the 8-byte header.
    put32(b, 8);
    // One entry per TIFF tag, in the ascending order the format requires. Type 3 is a 16-bit value
    // and type 4 a 32-bit one. The strip offset (273) is header 8 + entry count 2 + nine entries
    // of 12 + next-directory link 4 = 122, so adding an entry means changing the 9 both there and
    // in the count written below.
    const struct {
        unsigned tag, type;
        std::uint32_t value;
    } entries[] = {
        {256, 3, 4}, {257, 3, 4}, {258, 3, 8}, {259, 3, 1}, {262, 3, 1},
        {273, 4, 8 + 2 + 9 * 12 + 4}, {277, 3, 1}, {278, 3, 4}, {279, 4, 16},
    };
    put16(b, 9);
    for (const auto& e : entries) {
        put16(b, e.tag);
        put16(b, e.type);
        put32(b, 1);
        // The value field is four bytes wide. A 16-bit value fills the first two and needs two
        // more as padding, otherwise every later entry would shift.
        if (e.type == 3) {
            put16(b, e.value);
            put16(b, 0);
        } else {
            put32(b, e.value);
        }
    }
    // A zero link marks this as the last directory.
    put32(b, 0);
    // A ramp from 0 to 240 in steps of 16. The bottom row starts at i = 12, which is the 192
    // expected by the TIFF test.
    for (int i = 0; i < 16; ++i)
        b.push_back(static_cast<unsigned char>(i * 16));
    return b;
}

// Takes the bytes by value, so the caller's good copy stays whole for the next case. A size above
// the current one would append zeros instead of cutting.
std::vector<unsigned char> truncated(std::vector<unsigned char> bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

} // namespace

TEST(BmpReader, KeepsBottomUpRowsWithPadding)
{
    ScopedTempDir dir;
    // The same picture is stored in both row orders and must come back identical, so the
    // expectations below do not depend on topDown.
    for (bool topDown : {false, true}) {
        const std::string path = dir.file(topDown ? "down.bmp" : "up.bmp");
        writeBytes(path, bmpBytes(3, 2, ThreeByTwo, 24, topDown));
        BmpImage bmp;
        ASSERT_TRUE(readBmpFile(path, bmp)) << topDown;
        EXPECT_EQ(bmp.width, 3);
        EXPECT_EQ(bmp.height, 2);
        EXPECT_EQ(bmp.rowBytes, 12u) << "9 bytes of pixels padded to 12";
        // Row 0 is the bottom row of the picture, whichever way the file stores it.
        expectBgr(bmp, 0, 0, White);
        expectBgr(bmp, 0, 1, Grey);
        expectBgr(bmp, 0, 2, Black);
        expectBgr(bmp, 1, 0, Red);
        expectBgr(bmp, 1, 2, Blue);
    }
}

TEST(BmpReader, ReadsTheOldCoreHeader)
{
    // A 12-byte header with 16-bit sizes; 2 x 1 pixels, rows of 8 bytes.
    std::vector<unsigned char> b{'B', 'M'};
    // The pixels start at 26: a 14-byte file header plus the 12-byte core header. The total adds
    // one row of 8 bytes.
    put32(b, 26 + 8);
    put32(b, 0);
    put32(b, 26);
    put32(b, 12);
    put16(b, 2);
    put16(b, 1);
    put16(b, 1);
    put16(b, 24);
    // Blue, then red, each as blue-green-red, then two bytes that pad the 6 pixel bytes to a
    // multiple of four.
    b.insert(b.end(), {255, 0, 0, 0, 0, 255, 0, 0});
    ScopedTempDir dir;
    writeBytes(dir.file("core.bmp"), b);
    BmpImage bmp;
    ASSERT_TRUE(readBmpFile(dir.file("core.bmp"), bmp));
    EXPECT_EQ(bmp.width, 2);
    EXPECT_EQ(bmp.rowBytes, 8u);
    expectBgr(bmp, 0, 0, Blue);
    expectBgr(bmp, 0, 1, Red);
}

TEST(BmpReader, RefusesOrFailsWhatItCannotRead)
{
    ScopedTempDir dir;
    const std::vector<unsigned char> good = bmpBytes(3, 2, ThreeByTwo);
    auto huge = good;
    huge[18] = huge[19] = huge[20] = 0xFF; // width 16777215
    // The top byte of each size stays as it was, so both remain positive. At 24 bits these sizes
    // ask for about 844 trillion bytes, far more than 32-bit arithmetic can hold.
    huge[22] = huge[23] = huge[24] = 0xFF;
    auto farOffset = good;
    farOffset[10] = 0xF0;
    // Highest byte of the little-endian pixel offset: it becomes at least 2130706432, yet is still
    // positive as a signed 32-bit number.
    farOffset[13] = 0x7F;
    auto compressed = good;
    compressed[30] = 1; // run-length
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool refused; // a kind the reader does not read, said so
    } cases[] = {
        {"8 bits per pixel", bmpBytes(3, 2, ThreeByTwo, 8), true},
        {"16 bits per pixel", bmpBytes(3, 2, ThreeByTwo, 16), true},
        {"32 bits per pixel", bmpBytes(3, 2, ThreeByTwo, 32), true},
        {"compressed", compressed, true},
        {"pixels cut short", truncated(good, good.size() - 1), false},
        {"header cut short", truncated(good, 20), false},
        {"no signature", std::vector<unsigned char>(60, 'x'), false},
        {"sizes larger than the file", huge, false},
        {"pixel offset beyond the file", farOffset, false},
        {"empty file", {}, false},
    };
    for (const Case& c : cases) {
        CapturedMessages messages;
        const std::string path = dir.file("bad.bmp");
        writeBytes(path, c.bytes);
        BmpImage bmp;
        std::wstring refusal;
        EXPECT_FALSE(readBmpFile(path, bmp, &refusal)) << c.name;
        EXPECT_EQ(bmp.width, 0) << c.name;
        EXPECT_EQ(refusal, c.refused ? L"only uncompressed 24-bit BMP files are read" : L"") << c.name;
        EXPECT_TRUE(messages.texts.empty()) << c.name;
    }
    // The refusal argument is optional; a missing file fails without it.
    BmpImage bmp;
    EXPECT_FALSE(readBmpFile(dir.file("absent.bmp"), bmp));
}

TEST(TgaReader, ReadsTrueColourBottomRowFirst)
{
    ScopedTempDir dir;
    struct Case {
        const char* name;
        int depth;
        unsigned char descriptor;
    } cases[] = {
        {"24 bits", 24, 0},
        {"32 bits keeps alpha", 32, 8},
        {"top-left origin is turned bottom-up", 24, 0x20},
    };
    for (const Case& c : cases) {
        // Stored order: for a bottom-left origin the first row is the bottom one.
        const std::vector<Rgb> stored = {White, Grey, Black, Red, Green, Blue};
        writeBytes(dir.file("a.tga"), tgaBytes(3, 2, stored, c.depth, 2, c.descriptor, 0x40));
        TgaImage tga;
        ASSERT_TRUE(readTgaFile(dir.file("a.tga"), tga)) << c.name;
        EXPECT_EQ(tga.width, 3);
        EXPECT_EQ(tga.height, 2);
        EXPECT_EQ(tga.components, c.depth / 8);
        // Bit 0x20 of the descriptor says the first stored row is the top one. The stored bytes
        // are the same in all cases, so with the bit set the white row becomes the top and the red
        // one the bottom.
        const bool flipped = c.descriptor & 0x20;
        const std::size_t k = static_cast<std::size_t>(tga.components);
        const unsigned char* bottomLeft = tga.pixels.data();
        const Rgb expected = flipped ? Red : White;
        EXPECT_EQ(bottomLeft[0], expected.r) << c.name;
        EXPECT_EQ(bottomLeft[1], expected.g) << c.name;
        EXPECT_EQ(bottomLeft[2], expected.b) << c.name;
        // Pixel 5 is row 1, column 2 of a 3-wide image with no row padding: byte 15 with three
        // components, byte 20 with four.
        const unsigned char* topRight = tga.pixels.data() + 5 * k;
        EXPECT_EQ(topRight[2], flipped ? 0 : 255) << c.name << ": blue, or black when flipped";
        if (c.depth == 32) {
            EXPECT_EQ(bottomLeft[3], 0x40) << c.name;
        }
    }
}

TEST(TgaReader, RefusesOtherHeadersAndShortFiles)
{
    ScopedTempDir dir;
    const auto good = tgaBytes(3, 2, ThreeByTwo);
    auto withId = good;
    // The first header byte is the length of an identification field that would sit between header
    // and pixels.
    withId[0] = 4;
    auto zeroWidth = good;
    zeroWidth[12] = 0;
    auto huge = good;
    // Width and height both become 65535, which at three bytes a pixel is 12884508675 bytes and
    // does not fit in 32 bits.
    huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"run-length encoded (type 10)", tgaBytes(3, 2, ThreeByTwo, 24, 10)},
        {"colour mapped (type 1)", tgaBytes(3, 2, ThreeByTwo, 24, 1)},
        {"16 bits", tgaBytes(3, 2, ThreeByTwo, 16)},
        {"identification field", withId},
        {"zero width", zeroWidth},
        {"65535 x 65535 in a tiny file", huge},
        {"pixels cut short", truncated(good, good.size() - 1)},
        {"header cut short", truncated(good, 10)},
    };
    for (const Case& c : cases) {
        writeBytes(dir.file("bad.tga"), c.bytes);
        TgaImage tga;
        EXPECT_FALSE(readTgaFile(dir.file("bad.tga"), tga)) << c.name;
        EXPECT_TRUE(tga.pixels.empty()) << c.name;
    }
}

TEST(JpegReader, DecodesColourAndGreyTopRowFirst)
{
    ScopedTempDir dir;
    // 16 x 32: the top half red, the bottom half blue (whole MCUs, so the
    // colours survive compression almost exactly).
    std::vector<unsigned char> rgb;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
            const Rgb& p = y < 16 ? Red : Blue;
            rgb.insert(rgb.end(), {p.r, p.g, p.b});
        }
    ASSERT_TRUE(writeJpeg(dir.file("c.jpg"), 16, 32, 3, rgb));
    std::vector<unsigned char> out;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(decodeJpeg(dir.file("c.jpg"), out, width, height));
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 32);
    // An ASSERT, because the lines below index into out and must not run on a buffer of another
    // size.
    ASSERT_EQ(out.size(), 16u * 32u * 3u);
    EXPECT_NEAR(out[0], 255, 4);
    EXPECT_NEAR(out[2], 0, 4);
    const std::size_t last = out.size() - 3;
    EXPECT_NEAR(out[last], 0, 4);
    EXPECT_NEAR(out[last + 2], 255, 4);

    std::vector<unsigned char> grey(8 * 16);
    // The first 64 samples are the top 8 x 8 block, so the edge between 200 and 50 falls on a
    // block border and compression does not blur it.
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = i < 64 ? 200 : 50;
    ASSERT_TRUE(writeJpeg(dir.file("g.jpg"), 8, 16, 1, grey));
    ASSERT_TRUE(decodeJpeg(dir.file("g.jpg"), out, width, height));
    ASSERT_EQ(out.size(), 8u * 16u * 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(out[static_cast<std::size_t>(k)], 200, 2) << "grey copied into red, green and blue";
        EXPECT_NEAR(out[out.size() - 3 + static_cast<std::size_t>(k)], 50, 2);
    }
}

TEST(JpegReader, FailsOnDamageAndRefusesOtherComponentCounts)
{
    ScopedTempDir dir;
    std::vector<unsigned char> rgb(64 * 64 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = static_cast<unsigned char>(i * 7);
    ASSERT_TRUE(writeJpeg(dir.file("full.jpg"), 64, 64, 3, rgb));
    const auto good = readBytes(dir.file("full.jpg"));
    ASSERT_TRUE(writeJpeg(dir.file("cmyk.jpg"), 16, 16, 4, std::vector<unsigned char>(16 * 16 * 4, 90)));
    auto twelveBits = good;
    // Looks for the baseline frame marker FF C0. Two length bytes follow it, so the precision is
    // at i + 4, and the loop bound keeps that index inside the data.
    for (std::size_t i = 0; i + 4 < twelveBits.size(); ++i)
        if (twelveBits[i] == 0xFF && twelveBits[i + 1] == 0xC0) {
            twelveBits[i + 4] = 12; // sample precision of the frame
            break;
        }

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool refused; // a kind the reader does not read, said so
    } cases[] = {
        {"cut in the scan data", truncated(good, good.size() / 2), false},
        {"cut in the header", truncated(good, 30), false},
        {"not a JPEG", std::vector<unsigned char>(100, 'x'), false},
        {"12-bit samples", twelveBits, false},
        {"empty", {}, false},
        {"CMYK has four components", readBytes(dir.file("cmyk.jpg")), true},
    };
    for (const Case& c : cases) {
        CapturedMessages messages;
        writeBytes(dir.file("bad.jpg"), c.bytes);
        // The outputs start with non-empty, non-zero values, so the checks below prove that a
        // failed decode clears them.
        std::vector<unsigned char> out(5, 1);
        int width = 7;
        int height = 7;
        std::wstring refusal;
        EXPECT_FALSE(decodeJpeg(dir.file("bad.jpg"), out, width, height, &refusal)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_EQ(width, 0) << c.name;
        EXPECT_EQ(height, 0) << c.name;
        EXPECT_EQ(refusal, c.refused ? L"only grey-scale and RGB JPEG files are read" : L"") << c.name;
        EXPECT_TRUE(messages.texts.empty()) << c.name;
    }
    // The decoder is whole again after every failure.
    std::vector<unsigned char> out;
    int width = 0;
    int height = 0;
    EXPECT_TRUE(decodeJpeg(dir.file("full.jpg"), out, width, height));
    EXPECT_EQ(width, 64);
}

TEST(JpegReader, FlipRowsInPlace)
{
    // With three rows the first and last trade places and the middle one, 4 5 6, stays put.
    unsigned char rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(flipRowsInPlace(rows, 3, 3), 1);
    const unsigned char expected[] = {7, 8, 9, 4, 5, 6, 1, 2, 3};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(rows[i], expected[i]);
    EXPECT_EQ(flipRowsInPlace(nullptr, 3, 3), 0);
}

TEST(TiffReader, DecodesThroughRgbaBottomRowFirst)
{
    ScopedTempDir dir;
    ASSERT_TRUE(writeTiffRgb(dir.file("c.tif"), 3, 2, ThreeByTwo));
    std::vector<std::uint32_t> raster;
    int width = 0;
    int height = 0;
    ASSERT_TRUE(readTiffRgba(dir.file("c.tif"), raster, width, height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    // Guards the indexing below. Index 3 is the first pixel of the second row from the bottom,
    // hence top-left.
    ASSERT_EQ(raster.size(), 6u);
    EXPECT_EQ(TIFFGetR(raster[0]), 255u) << "bottom-left is white";
    EXPECT_EQ(TIFFGetG(raster[1]), 110u) << "then grey";
    EXPECT_EQ(TIFFGetR(raster[3]), 255u) << "top-left is red";
    EXPECT_EQ(TIFFGetG(raster[3]), 0u);
    EXPECT_EQ(TIFFGetB(raster[5]), 255u) << "top-right is blue";
}

TEST(TiffReader, DamagedFilesFailAndTheProgramGoesOn)
{
    ScopedTempDir dir;
    std::vector<Rgb> pixels(64 * 64, Grey);
    ASSERT_TRUE(writeTiffRgb(dir.file("full.tif"), 64, 64, pixels));
    const auto good = readBytes(dir.file("full.tif"));
    auto noStrips = good;
    // Keep the header but point the first directory far past the end.
    noStrips[4] = noStrips[5] = noStrips[6] = 0xFF;
    // Read as little-endian, the directory offset is now 0x0FFFFFFF, or 268435455.
    noStrips[7] = 0x0F;

    const auto directoryFirst = greyTiffDirectoryFirst();
    writeBytes(dir.file("grey.tif"), directoryFirst);
    std::vector<std::uint32_t> greyRaster;
    int greyWidth = 0;
    int greyHeight = 0;
    ASSERT_TRUE(readTiffRgba(dir.file("grey.tif"), greyRaster, greyWidth, greyHeight)) << "the fixture itself reads";
    EXPECT_EQ(TIFFGetR(greyRaster[0]), 192u) << "bottom-left of the grey ramp";

    // The short-pixels case drops 8 of the 16 strip bytes and leaves the directory whole, so the
    // failure must come from reading the strip and not from parsing tags.
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"pixels cut short", truncated(directoryFirst, directoryFirst.size() - 8)},
        {"cut in half", truncated(good, good.size() / 2)},
        {"directory beyond the end", noStrips},
        {"header only", truncated(good, 8)},
        {"not a TIFF", std::vector<unsigned char>(100, 'x')},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        writeBytes(dir.file("bad.tif"), c.bytes);
        std::vector<std::uint32_t> raster(3, 1);
        int width = 7;
        int height = 7;
        EXPECT_FALSE(readTiffRgba(dir.file("bad.tif"), raster, width, height)) << c.name;
        EXPECT_EQ(width, 0) << c.name;
        // This reader is called without a refusal text, so the reason for a failure is looked for
        // in lastTiffError.
        EXPECT_FALSE(lastTiffError().empty()) << c.name;
    }
    std::vector<std::uint32_t> raster;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(readTiffRgba(dir.file("absent.tif"), raster, width, height));
    // Reading the intact file last shows that the failures before it left nothing behind that
    // stops a good read.
    EXPECT_TRUE(readTiffRgba(dir.file("full.tif"), raster, width, height));
}
