/*
 * Bit streams are built by hand and read back through DwgBitReader, one group of DWG value
 * encodings per test. A Bits builder writes codes and payloads in stream order, its reader() hands
 * out a DwgBitReader over them, and the reads must follow in the order of the writes, since each
 * one starts where the last one stopped. Comparing bitPosition() with the builder's size() shows
 * that a read took exactly its own bits. The last tests turn to failure: a read that cannot be met
 * gives zero and sets an error that later reads on that reader keep.
 */
#include "dwg/dwg_bit_reader.h"
#include "dwg_test_support.h"

#include "dxf_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

TEST(DwgBitReader, RawValuesAtAnyBitPosition)
{
    // Three bits in, so every multi-byte value straddles byte boundaries.
    Bits b;
    // The leading "101" is taken as one bit and then two, which leaves the reader at bit 3 for the
    // byte, short, long and double. They end at bit 123, where the two-bit and 3B codes begin.
    b.bits("101").byte(0xA5).rs(0xBEEF).rl(0x12345678).rd(-2.5).bits("11").bits("0").bits("10").bits("110").bits("111");
    DwgBitReader r = b.reader();
    EXPECT_EQ(r.readBit(), 1);
    EXPECT_EQ(r.readBits2(), 1); // "01"
    EXPECT_EQ(r.readRC(), 0xA5);
    EXPECT_EQ(r.readRS(), 0xBEEF);
    EXPECT_EQ(r.readRL(), 0x12345678u);
    EXPECT_EQ(r.readRD(), -2.5);
    EXPECT_EQ(r.readBits2(), 3);
    // 3B: a zero bit ends it early; at most three bits.
    EXPECT_EQ(r.readBits3(), 0);
    // The ending zero stays in the value as its low bit: "10" gives 2 and "110" gives 6, while
    // "111" stops at the three-bit maximum and gives 7.
    EXPECT_EQ(r.readBits3(), 2);
    EXPECT_EQ(r.readBits3(), 6);
    EXPECT_EQ(r.readBits3(), 7);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.bitPosition(), b.size());
}

TEST(DwgBitReader, CompressedIntegers)
{
    // Signed and unsigned results are widened to int64_t, so one expected column serves every
    // encoding.
    struct Case {
        const char* what;
        std::function<void(Bits&)> write;
        std::function<int64_t(DwgBitReader&)> read;
        int64_t expected;
    };
    // 0x8001 as a BS is a signed short, hence -32767, while the one-byte forms are unsigned and
    // give 200 and 255. BLL starts with a three-bit byte count, low byte first. MC 82 24 is 2 +
    // (0x24 << 7) = 4610; in 85 4B the last byte gives up 0x40 as the sign, leaving -(5 + (0x0B <<
    // 7)) = -1413, whereas UMC counts that bit and gets 9605. MS uses the top bit of a short to
    // say that another follows, so 0x8001 and 0x0002 make 1 + (2 << 15) = 65537.
    const std::vector<Case> cases = {
        {"BS 00 + RS", [](Bits& b) { b.bits("00").rs(0x8001); }, [](DwgBitReader& r) { return r.readBS(); }, -32767},
        {"BS 01 + RC", [](Bits& b) { b.bits("01").byte(200); }, [](DwgBitReader& r) { return r.readBS(); }, 200},
        {"BS 10", [](Bits& b) { b.bits("10"); }, [](DwgBitReader& r) { return r.readBS(); }, 0},
        {"BS 11", [](Bits& b) { b.bits("11"); }, [](DwgBitReader& r) { return r.readBS(); }, 256},
        {"BL 00 + RL", [](Bits& b) { b.bits("00").rl(0xFFFFFFFE); }, [](DwgBitReader& r) { return r.readBL(); }, -2},
        {"BL 01 + RC", [](Bits& b) { b.bits("01").byte(255); }, [](DwgBitReader& r) { return r.readBL(); }, 255},
        {"BL 10", [](Bits& b) { b.bits("10"); }, [](DwgBitReader& r) { return r.readBL(); }, 0},
        {"BLL 3 bytes", [](Bits& b) { b.bits("011").bytes({0x01, 0x02, 0x03}); },
            [](DwgBitReader& r) { return static_cast<int64_t>(r.readBLL()); }, 0x030201},
        {"BLL 0 bytes", [](Bits& b) { b.bits("000"); },
            [](DwgBitReader& r) { return static_cast<int64_t>(r.readBLL()); }, 0},
        // Modular chars: seven bits a byte, low first; 0x40 of the last byte is the sign.
        {"MC one byte", [](Bits& b) { b.byte(0x3F); }, [](DwgBitReader& r) { return r.readMC(); }, 63},
        {"MC two bytes", [](Bits& b) { b.bytes({0x82, 0x24}); }, [](DwgBitReader& r) { return r.readMC(); }, 4610},
        {"MC negative", [](Bits& b) { b.bytes({0x85, 0x4B}); }, [](DwgBitReader& r) { return r.readMC(); }, -1413},
        {"MC one byte negative", [](Bits& b) { b.byte(0x41); }, [](DwgBitReader& r) { return r.readMC(); }, -1},
        {"UMC keeps 0x40", [](Bits& b) { b.bytes({0x85, 0x4B}); },
            [](DwgBitReader& r) { return static_cast<int64_t>(r.readUMC()); }, 5 + (0x4B << 7)},
        {"MS one short", [](Bits& b) { b.rs(0x1234); },
            [](DwgBitReader& r) { return static_cast<int64_t>(r.readMS()); }, 0x1234},
        {"MS two shorts", [](Bits& b) { b.rs(0x8001).rs(0x0002); },
            [](DwgBitReader& r) { return static_cast<int64_t>(r.readMS()); }, 1 + (2 << 15)},
    };
    for (const Case& c : cases) {
        Bits b;
        b.bits("1"); // off the byte boundary
        c.write(b);
        DwgBitReader r = b.reader();
        // Takes the padding bit, so that the value's own first bit is next.
        r.readBit();
        EXPECT_EQ(c.read(r), c.expected) << c.what;
        EXPECT_TRUE(r.ok()) << c.what;
        // A right value is not enough: BS "10" must cost two bits and no payload, or the field
        // after it would be read from the wrong place.
        EXPECT_EQ(r.bitPosition(), b.size()) << c.what;
    }
}

TEST(DwgBitReader, CompressedDoubles)
{
    Bits b;
    // Only code 00 carries a payload; 01 and 10 stand for 1.0 and 0.0 in two bits.
    b.bits("00").rd(3.25).bits("01").bits("10");
    DwgBitReader r = b.reader();
    EXPECT_EQ(r.readBD(), 3.25);
    EXPECT_EQ(r.readBD(), 1.0);
    EXPECT_EQ(r.readBD(), 0.0);
    EXPECT_TRUE(r.ok());

    // DD patches bytes of the default: 01 the first four, 10 the fifth and
    // sixth first and then the first four.
    const double base = 1234.5678;
    uint8_t raw[8];
    std::memcpy(raw, &base, 8);
    uint8_t patched4[8];
    // The expected doubles are patched in memory order, which matches the stream's byte order on a
    // little-endian machine; there the first four bytes are the low end of the mantissa.
    std::memcpy(patched4, raw, 8);
    patched4[0] = 0x11, patched4[1] = 0x22, patched4[2] = 0x33, patched4[3] = 0x44;
    uint8_t patched6[8];
    // Starts from patched4 because code 10 replaces the first four bytes as well as the fifth and
    // sixth.
    std::memcpy(patched6, patched4, 8);
    patched6[4] = 0x55, patched6[5] = 0x66;
    double expected4, expected6;
    std::memcpy(&expected4, patched4, 8);
    std::memcpy(&expected6, patched6, 8);

    Bits d;
    // After code 10 the stream holds 55 66 for bytes 4 and 5 and only then 11 22 33 44 for bytes 0
    // to 3. Taking the six in plain order would give another double.
    d.bits("00").bits("01").bytes({0x11, 0x22, 0x33, 0x44}).bits("10").bytes({0x55, 0x66, 0x11, 0x22, 0x33, 0x44});
    // Code 11 brings a whole double, and the default plays no part.
    d.bits("11").rd(-7.0);
    DwgBitReader dr = d.reader();
    // Code 00 returns the default unchanged and takes just its two bits.
    EXPECT_EQ(dr.readDD(base), base);
    EXPECT_EQ(dr.readDD(base), expected4);
    EXPECT_EQ(dr.readDD(base), expected6);
    EXPECT_EQ(dr.readDD(base), -7.0);
    EXPECT_TRUE(dr.ok());
    EXPECT_EQ(dr.bitPosition(), d.size());
}

TEST(DwgBitReader, ThicknessAndExtrusionDependOnTheRelease)
{
    // R2000 and later: one bit for the common default.
    Bits b;
    // A set bit is thickness 0 with nothing after it; a clear bit is followed by a BD, here 2.0.
    b.bits("1").bits("0").bits("00").rd(2.0);
    // A set bit is the extrusion (0, 0, 1); a clear bit is followed by three BDs, here 0, 0 and
    // -1.
    b.bits("1").bits("0").bits("10").bits("10").bits("00").rd(-1.0);
    DwgBitReader r = b.reader(DwgVersion::R2000);
    EXPECT_EQ(r.readBT(), 0.0);
    EXPECT_EQ(r.readBT(), 2.0);
    DwgPoint3 e = r.readBE();
    EXPECT_EQ(e.z, 1.0);
    e = r.readBE();
    EXPECT_EQ(e.x, 0.0);
    EXPECT_EQ(e.y, 0.0);
    EXPECT_EQ(e.z, -1.0);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.bitPosition(), b.size());

    // R13 and R14: plain BD and 3BD.
    Bits old;
    // Eight bits in all: a BD of 1.0, then BDs of 0, 0 and 1. A reader that expected the one-bit
    // flag here would take the first 0 for it and misread all that follows.
    old.bits("01").bits("10").bits("10").bits("01");
    DwgBitReader o = old.reader(DwgVersion::R14);
    EXPECT_EQ(o.readBT(), 1.0);
    e = o.readBE();
    EXPECT_EQ(e.x, 0.0);
    EXPECT_EQ(e.y, 0.0);
    EXPECT_EQ(e.z, 1.0);
    EXPECT_EQ(o.bitPosition(), old.size());
}

TEST(DwgBitReader, PointsReadTheirCoordinatesInOrder)
{
    Bits b;
    // Five different values, so swapped or skipped coordinates show up.
    b.rd(1.0).rd(2.0).rd(3.0).rd(4.0).rd(5.0);
    b.bits("01").bits("00").rd(7.0).bits("10");
    // Each coordinate has its own code and its own default: x keeps 8.0 by code 00, y replaces 8.5
    // with 9.0 by code 11.
    b.bits("00").bits("11").rd(9.0);
    DwgBitReader r = b.reader();
    const DwgPoint3 p3 = r.read3RD();
    EXPECT_EQ(p3.x, 1.0);
    EXPECT_EQ(p3.y, 2.0);
    EXPECT_EQ(p3.z, 3.0);
    const DwgPoint2 p2 = r.read2RD();
    EXPECT_EQ(p2.x, 4.0);
    EXPECT_EQ(p2.y, 5.0);
    const DwgPoint3 bd3 = r.read3BD();
    EXPECT_EQ(bd3.x, 1.0);
    EXPECT_EQ(bd3.y, 7.0);
    EXPECT_EQ(bd3.z, 0.0);
    const DwgPoint2 dd2 = r.read2DD({8.0, 8.5});
    EXPECT_EQ(dd2.x, 8.0);
    EXPECT_EQ(dd2.y, 9.0);
    EXPECT_TRUE(r.ok());
}

TEST(DwgBitReader, HandleReferences)
{
    Bits b;
    // The high half of the first byte is the code and the low half the number of value bytes, so
    // 0x51 is code 5 with one byte.
    b.bytes({0x51, 0x2A});             // hard pointer, one byte: 0x2A
    b.bytes({0x32, 0x01, 0x02});       // hard owner, two bytes, big-endian: 0x0102
    b.bytes({0x60});                   // owner + 1
    b.bytes({0x80});                   // owner - 1
    b.bytes({0xA1, 0x05});             // owner + 5
    b.bytes({0xC1, 0x05});             // owner - 5
    b.bytes({0x00});                   // null
    DwgBitReader r = b.reader();
    const uint64_t owner = 0x100;

    DwgHandleRef h = r.readHandle();
    EXPECT_EQ(h.code, 5);
    EXPECT_EQ(h.size, 1);
    EXPECT_EQ(h.value, 0x2Au);
    // Code 5 is already absolute, and the owner does not enter into it.
    EXPECT_EQ(h.absolute(owner), 0x2Au);
    h = r.readHandle();
    EXPECT_EQ(h.code, 3);
    EXPECT_EQ(h.value, 0x0102u);
    // Codes 6 and 8 have no value bytes; the offset of one lies in the code itself, giving 0x101
    // and then 0xFF from owner 0x100.
    EXPECT_EQ(r.readHandle().absolute(owner), 0x101u);
    EXPECT_EQ(r.readHandle().absolute(owner), 0xFFu);
    EXPECT_EQ(r.readHandle().absolute(owner), 0x105u);
    EXPECT_EQ(r.readHandle().absolute(owner), 0xFBu);
    h = r.readHandle();
    EXPECT_EQ(h.value, 0u);
    // A null reference stays 0 and does not turn into the owner's handle.
    EXPECT_EQ(h.absolute(owner), 0u);
    EXPECT_TRUE(r.ok());

    // More than eight value bytes is not a handle.
    Bits bad;
    // All nine announced bytes are there, so it is the count that fails and not the end of the
    // data.
    bad.byte(0x59).bytes({1, 2, 3, 4, 5, 6, 7, 8, 9});
    DwgBitReader br = bad.reader();
    EXPECT_EQ(br.readHandle().value, 0u);
    EXPECT_TRUE(br.error());
}

TEST(DwgBitReader, TextUsesTheFileCodePage)
{
    Bits b;
    // A TV is a BS length followed by that many bytes in the drawing's code page.
    b.bits("01").byte(6).bytes({'Z', 0xFC, 'r', 'i', 'c', 'h'});
    b.bits("01").byte(3).bytes({'a', 'b', 0x00}); // a counted terminator
    b.bits("10");                                  // empty
    DxfTextDecoder cp1251;
    cp1251.setCodePage("ANSI_1251");
    DxfTextDecoder cp1252;
    cp1252.setCodePage("ANSI_1252");

    DwgBitReader r = b.reader();
    // The reader is given a pointer; both decoders are declared before the readers and so outlive
    // them.
    r.setTextDecoder(&cp1252);
    EXPECT_EQ(r.readTV(), L"Z\u00fcrich");
    // The stored length is 3, but the zero byte it counts is dropped from the text.
    EXPECT_EQ(r.readTV(), L"ab");
    EXPECT_EQ(r.readTV(), L"");
    EXPECT_TRUE(r.ok());

    // The same bits under another code page: byte 0xFC is U+00FC in 1252 and U+044C in 1251.
    DwgBitReader other = b.reader();
    other.setTextDecoder(&cp1251);
    EXPECT_EQ(other.readTV(), L"Z\u044crich");
    DwgBitReader raw = b.reader();
    // Needs no decoder and returns the bytes as they are stored.
    EXPECT_EQ(raw.readTVBytes(), "Z\xFCrich");
}

TEST(DwgBitReader, ColoursByRelease)
{
    // R2000: CMC is the index alone; ENC falls back to it.
    Bits old;
    // Twelve bits: a BS of 7 for the CMC, then the two-bit BS for 256 that the ENC reads as a
    // plain index.
    old.bits("01").byte(7).bits("11");
    DwgBitReader r = old.reader(DwgVersion::R2000);
    EXPECT_EQ(r.readCMC().index, 7);
    EXPECT_EQ(r.readENC().index, 256);
    EXPECT_EQ(r.bitPosition(), old.size());

    // R2004: index, RGB, flags, then the names the flags announce.
    Bits cmc;
    // Flags 3 sets both low bits, so two TVs follow, the colour's name first and the book's name
    // second.
    cmc.bits("01").byte(1).bits("00").rl(0xC2FF0000).byte(3);
    cmc.bits("01").byte(3).bytes({'R', 'e', 'd'}).bits("01").byte(2).bytes({'B', 'k'});
    DwgBitReader c = cmc.reader(DwgVersion::R2004);
    const DwgColor color = c.readCMC();
    EXPECT_EQ(color.index, 1);
    EXPECT_EQ(color.rgb, 0xC2FF0000u);
    EXPECT_EQ(color.name, L"Red");
    EXPECT_EQ(color.bookName, L"Bk");
    EXPECT_TRUE(c.ok());
    EXPECT_EQ(c.bitPosition(), cmc.size());

    // ENC: index in the low nine bits; flags announce RGB, a book handle
    // and a transparency.
    Bits enc;
    // 0xE000 sets the top three bits, one for each announced extra, and leaves 5 in the low nine.
    // The RGB and the transparency follow as BLs in that order; for the book handle only the flag
    // is reported, and no handle is read from this stream.
    enc.bits("00").rs(0xE000 | 5).bits("00").rl(0x00102030).bits("00").rl(0x020000FF);
    // 256 is 0x100 and still fits the low nine bits, so it is an index with no flags. Reading it
    // right also shows that the ENC before it stopped in the right place.
    enc.bits("11");
    DwgBitReader e = enc.reader(DwgVersion::R2004);
    const DwgColor complex = e.readENC();
    EXPECT_EQ(complex.index, 5);
    EXPECT_TRUE(complex.hasRgb);
    EXPECT_EQ(complex.rgb, 0x00102030u);
    EXPECT_TRUE(complex.hasBookHandle);
    EXPECT_TRUE(complex.hasTransparency);
    EXPECT_EQ(complex.transparency, 0x020000FFu);
    const DwgColor byLayer = e.readENC();
    EXPECT_EQ(byLayer.index, 256);
    EXPECT_FALSE(byLayer.hasRgb);
    EXPECT_TRUE(e.ok());
}

TEST(DwgBitReader, CrcIsReadOnTheNextByte)
{
    Bits b;
    // Five zero bits fill up the first byte. After three bits are read the reader stands at bit 3,
    // and readCRC has to skip to bit 8 before it takes the short.
    b.bits("101").bits("00000").rs(0xABCD);
    DwgBitReader r = b.reader();
    r.readBits(3);
    EXPECT_EQ(r.readCRC(), 0xABCD);
    EXPECT_TRUE(r.ok());

    // CRC-16 with the reflected polynomial 0xA001: the check value of "123456789".
    const char* check = "123456789";
    EXPECT_EQ(dwgCrc16(0, reinterpret_cast<const uint8_t*>(check), 9), 0xBB3D);
    // With no bytes to add, the seed comes back as it is, even for a null pointer.
    EXPECT_EQ(dwgCrc16(0xC0C1, nullptr, 0), 0xC0C1);
}

TEST(DwgBitReader, EveryReadPastTheEndFailsAndStaysFailed)
{
    // Results are all turned into double, so integers, text lengths and reals can be held against
    // the same 0.0.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        std::function<double(DwgBitReader&)> read;
    };
    // Each buffer holds the start of a value but not all of it.
    const std::vector<Case> cases = {
        {"B", {}, [](DwgBitReader& r) { return r.readBit(); }},
        {"RC", {}, [](DwgBitReader& r) { return r.readRC(); }},
        {"RS", {0xFF}, [](DwgBitReader& r) { return r.readRS(); }},
        {"RL", {0xFF, 0xFF, 0xFF}, [](DwgBitReader& r) { return r.readRL(); }},
        {"RD", {1, 2, 3, 4, 5, 6, 7}, [](DwgBitReader& r) { return r.readRD(); }},
        {"BS code 00", {0x3F, 0xC0}, [](DwgBitReader& r) { return r.readBS(); }},
        {"BL code 01", {0x7F}, [](DwgBitReader& r) { return r.readBL(); }},
        {"BLL", {0x7F, 0xFF}, [](DwgBitReader& r) { return static_cast<double>(r.readBLL()); }},
        {"BD code 00", {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}, [](DwgBitReader& r) { return r.readBD(); }},
        {"DD code 10", {0xBF, 0xFF, 0xFF}, [](DwgBitReader& r) { return r.readDD(5.0); }},
        {"3BD", {0x00}, [](DwgBitReader& r) { return r.read3BD().x; }},
        {"BE", {0x00}, [](DwgBitReader& r) { return r.readBE().z; }},
        {"MC", {0x81, 0x82}, [](DwgBitReader& r) { return static_cast<double>(r.readMC()); }},
        {"MC too long", std::vector<uint8_t>(12, 0x80), [](DwgBitReader& r) { return static_cast<double>(r.readMC()); }},
        {"UMC", {0xFF}, [](DwgBitReader& r) { return static_cast<double>(r.readUMC()); }},
        {"MS", {0xFF, 0xFF}, [](DwgBitReader& r) { return static_cast<double>(r.readMS()); }},
        {"H", {0x52, 0x01}, [](DwgBitReader& r) { return static_cast<double>(r.readHandle().value); }},
        {"TV", {0x41, 'a'}, [](DwgBitReader& r) { return static_cast<double>(r.readTV().size()); }},
        {"CMC", {0x01}, [](DwgBitReader& r) { return static_cast<double>(r.readCMC().index); }},
        {"CRC", {0x12}, [](DwgBitReader& r) { return static_cast<double>(r.readCRC()); }},
        {"65 bits", std::vector<uint8_t>(16, 0xFF), [](DwgBitReader& r) { return static_cast<double>(r.readBits(65)); }},
    };
    for (const Case& c : cases) {
        // The release matters for CMC and BE, whose layouts depend on it.
        DwgBitReader r(c.data.data(), c.data.size(), DwgVersion::R2004);
        // The result is 0 and never a partial value or, for DD, the default of 5.0. Two rows fail
        // with data to spare: "MC too long" has twelve bytes that each announce another, and "65
        // bits" asks for more than a 64-bit value holds.
        EXPECT_EQ(c.read(r), 0.0) << c.what;
        EXPECT_TRUE(r.error()) << c.what;
        // Sticky: a value that would fit is not read any more.
        DwgBitReader fresh(c.data.data(), c.data.size());
        fresh.setError();
        EXPECT_EQ(fresh.readBit(), 0) << c.what;
        // An error also empties the reader: bitsLeft() is 0 though nothing was read, so a loop
        // that runs while bits are left comes to an end.
        EXPECT_EQ(fresh.bitsLeft(), 0u) << c.what;
    }

    // After a failed read, reads that would have fit still give 0.
    const uint8_t data[2] = {0xFF, 0xFF};
    DwgBitReader r(data, 2);
    // Asks for 32 bits where there are 16. The byte and the bit after it would fit, and get 0 only
    // because the error holds.
    EXPECT_EQ(r.readRL(), 0u);
    EXPECT_EQ(r.readRC(), 0);
    EXPECT_EQ(r.readBit(), 0);
    EXPECT_TRUE(r.error());
}

TEST(DwgBitReader, LimitsAndSeeking)
{
    const uint8_t data[4] = {0xAB, 0xCD, 0xEF, 0x01};
    DwgBitReader r(data, 4);
    // Twelve bits leave room for one byte and four bits more. The second readRC fails at the limit
    // although the buffer goes on.
    r.setBitLimit(12);
    EXPECT_EQ(r.readRC(), 0xAB);
    EXPECT_EQ(r.bitsLeft(), 4u);
    EXPECT_EQ(r.readRC(), 0); // would cross the limit
    EXPECT_TRUE(r.error());

    // A limit past the buffer is cut to the buffer.
    DwgBitReader wide(data, 4);
    wide.setBitLimit(1000);
    // Four bytes are 32 bits, whatever larger limit is asked for.
    EXPECT_EQ(wide.bitLimit(), 32u);
    wide.seekBit(24);
    EXPECT_EQ(wide.readRC(), 0x01);
    // One bit past the limit; the seek itself sets the error, before any read.
    wide.seekBit(33);
    EXPECT_TRUE(wide.error());

    DwgBitReader aligned(data, 4);
    aligned.readBit();
    aligned.alignToByte();
    EXPECT_EQ(aligned.bitPosition(), 8u);
    // Already on a boundary, so aligning again must not skip a byte.
    aligned.alignToByte();
    EXPECT_EQ(aligned.bitPosition(), 8u);

    // A null buffer counts as empty even when the size given with it is not 0.
    DwgBitReader empty(nullptr, 10);
    EXPECT_EQ(empty.readBit(), 0);
    EXPECT_TRUE(empty.error());
}
