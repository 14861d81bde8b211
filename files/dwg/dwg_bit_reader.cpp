/*
 * Decodes the bit-packed values of a DWG stream from a byte buffer, the high bit of each byte
 * first. Reads pass through need(), which checks the room left before limit_ and sets error_ when
 * it runs out. From then on reads fail without moving the position, so a caller can read a run of
 * fields and test for the error once. Many values start with a short code that picks a compact or
 * a full form, so one field read wrongly or out of order shifts all that follow. The version
 * decides the layout of some values, such as colours.
 */
#include "dwg_bit_reader.h"

#include "dxf_text.h"

#include <cstring>

namespace {

// Works by exclusion, so an unknown version counts as older, and a new enum value counts as R2000
// or later unless it is added here.
bool isR2000OrLater(DwgVersion version)
{
    return version != DwgVersion::R13 && version != DwgVersion::R14 && version != DwgVersion::PreR13
        && version != DwgVersion::Unknown;
}

bool isR2004OrLater(DwgVersion version)
{
    return isR2000OrLater(version) && version != DwgVersion::R2000;
}

// Puts the bytes together low first by shifting, so the result does not depend on the machine's
// byte order.
double doubleFromBytes(const uint8_t bytes[8])
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | bytes[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void bytesFromDouble(double value, uint8_t bytes[8])
{
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace

// Codes 6, 8, A and C are relative to the owner, the others hold the handle itself. With owner
// 0x20 and value 5, code A gives 0x25 and code C gives 0x1B.
uint64_t DwgHandleRef::absolute(uint64_t ownerHandle) const
{
    switch (code) {
    case 0x6: return ownerHandle + 1;
    case 0x8: return ownerHandle - 1;
    case 0xA: return ownerHandle + value;
    case 0xC: return ownerHandle - value;
    default: return value;
    }
}

DwgBitReader::DwgBitReader(const uint8_t* data, std::size_t size, DwgVersion version)
    : data_(data), size_(data ? size : 0), version_(version)
{
    // Sizes beyond what a bit count can hold are cut rather than wrapped.
    const std::size_t maxBytes = static_cast<std::size_t>(-1) / 8;
    if (size_ > maxBytes)
        size_ = maxBytes;
    limit_ = size_ * 8;
}

void DwgBitReader::seekBit(std::size_t bit)
{
    // The limit itself is a valid position, the end of the data. Beyond it the position stays
    // where it was.
    if (bit > limit_) {
        error_ = true;
        return;
    }
    position_ = bit;
}

void DwgBitReader::alignToByte()
{
    const std::size_t rest = position_ % 8;
    // Bit 13 moves to 16, while a position already on a boundary stays.
    if (rest != 0)
        seekBit(position_ + (8 - rest));
}

void DwgBitReader::setBitLimit(std::size_t bitLimit)
{
    // A limit past the data is cut to the data's end, so it can never let a read leave the buffer.
    limit_ = bitLimit < size_ * 8 ? bitLimit : size_ * 8;
    if (position_ > limit_)
        error_ = true;
}

bool DwgBitReader::need(std::size_t bits)
{
    if (error_)
        return false;
    // Comparing with the room left avoids the overflow that position_ + bits could have; the first
    // test keeps the subtraction from wrapping.
    if (position_ > limit_ || bits > limit_ - position_) {
        error_ = true;
        return false;
    }
    return true;
}

uint8_t DwgBitReader::readBit()
{
    if (!need(1))
        return 0;
    const uint8_t bit = (data_[position_ / 8] >> (7 - position_ % 8)) & 1;
    ++position_;
    return bit;
}

uint64_t DwgBitReader::readBits(unsigned count)
{
    if (count > 64) {
        error_ = true;
        return 0;
    }
    if (!need(count))
        return 0;
    uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i) {
        value = (value << 1) | ((data_[position_ / 8] >> (7 - position_ % 8)) & 1);
        ++position_;
    }
    return value;
}

uint8_t DwgBitReader::readBits2()
{
    return static_cast<uint8_t>(readBits(2));
}

// Stops at the first 0 bit, so the results are 0, 2, 6 and 7 for the bits 0, 10, 110 and 111.
uint8_t DwgBitReader::readBits3()
{
    uint8_t value = 0;
    for (int i = 0; i < 3; ++i) {
        const uint8_t bit = readBit();
        value = static_cast<uint8_t>((value << 1) | bit);
        if (bit == 0)
            break;
    }
    return error_ ? 0 : value;
}

uint8_t DwgBitReader::readRC()
{
    if (!need(8))
        return 0;
    // Off a boundary the value spans two bytes: at bit 3 it takes the last five bits of one and
    // the first three of the next. need(8) has already ensured that the second byte exists.
    const std::size_t byte = position_ / 8;
    const unsigned shift = position_ % 8;
    uint8_t value;
    if (shift == 0)
        value = data_[byte];
    else
        value = static_cast<uint8_t>((data_[byte] << shift) | (data_[byte + 1] >> (8 - shift)));
    position_ += 8;
    return value;
}

uint16_t DwgBitReader::readRS()
{
    // Asking for all 16 bits first means a short stream fails without using up half the value. The
    // bytes 34 12 give 0x1234.
    if (!need(16))
        return 0;
    const uint8_t low = readRC();
    const uint8_t high = readRC();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t DwgBitReader::readRL()
{
    if (!need(32))
        return 0;
    const uint32_t low = readRS();
    const uint32_t high = readRS();
    return low | (high << 16);
}

double DwgBitReader::readRD()
{
    uint8_t bytes[8];
    if (!readBytes(8, bytes))
        return 0.0;
    return doubleFromBytes(bytes);
}

DwgPoint2 DwgBitReader::read2RD()
{
    DwgPoint2 p;
    p.x = readRD();
    p.y = readRD();
    return error_ ? DwgPoint2{} : p;
}

DwgPoint3 DwgBitReader::read3RD()
{
    DwgPoint3 p;
    p.x = readRD();
    p.y = readRD();
    p.z = readRD();
    return error_ ? DwgPoint3{} : p;
}

bool DwgBitReader::readBytes(std::size_t count, uint8_t* out)
{
    // The first test keeps count * 8 from overflowing. On failure nothing is written to out, so
    // callers must not use it then.
    if (count > static_cast<std::size_t>(-1) / 8 || !need(count * 8)) {
        error_ = true;
        return false;
    }
    if (position_ % 8 == 0) {
        if (count > 0)
            std::memcpy(out, data_ + position_ / 8, count);
        position_ += count * 8;
        return true;
    }
    for (std::size_t i = 0; i < count; ++i)
        out[i] = readRC();
    return true;
}

int16_t DwgBitReader::readBS()
{
    // Code 1 holds a single byte, 0 to 255 without sign, and code 3 stands for 256. A failed read
    // of the code gives 0 and enters case 0, where the raw read fails too.
    switch (readBits2()) {
    case 0: return static_cast<int16_t>(readRS());
    case 1: return static_cast<int16_t>(readRC());
    case 2: return 0;
    default: return error_ ? 0 : 256;
    }
}

int32_t DwgBitReader::readBL()
{
    switch (readBits2()) {
    case 0: return static_cast<int32_t>(readRL());
    case 1: return static_cast<int32_t>(readRC());
    default: return 0; // 2 is zero; 3 is not used
    }
}

uint64_t DwgBitReader::readBLL()
{
    // Three bits count the bytes that follow, low byte first, so at most 7 bytes or 56 bits are
    // read.
    const unsigned count = static_cast<unsigned>(readBits(3));
    uint64_t value = 0;
    for (unsigned i = 0; i < count; ++i)
        value |= static_cast<uint64_t>(readRC()) << (8 * i);
    return error_ ? 0 : value;
}

double DwgBitReader::readBD()
{
    switch (readBits2()) {
    case 0: return readRD();
    case 1: return error_ ? 0.0 : 1.0;
    default: return 0.0; // 2 is zero; 3 is not used
    }
}

DwgPoint2 DwgBitReader::read2BD()
{
    DwgPoint2 p;
    p.x = readBD();
    p.y = readBD();
    return error_ ? DwgPoint2{} : p;
}

DwgPoint3 DwgBitReader::read3BD()
{
    DwgPoint3 p;
    p.x = readBD();
    p.y = readBD();
    p.z = readBD();
    return error_ ? DwgPoint3{} : p;
}

// Reads a value as a patch to a default. Code 0 keeps the default, code 3 holds a full double, and
// codes 1 and 2 replace its low four or six bytes. The top bytes, with the sign and exponent, then
// come from the default, so it must be the very value the writer used.
double DwgBitReader::readDD(double defaultValue)
{
    const uint8_t code = readBits2();
    if (error_)
        return 0.0;
    if (code == 0)
        return defaultValue;
    if (code == 3)
        return readRD();
    uint8_t bytes[8];
    bytesFromDouble(defaultValue, bytes);
    if (code == 2) {
        // Six bytes: the fifth and sixth byte of the default first, then its first four.
        bytes[4] = readRC();
        bytes[5] = readRC();
    }
    for (int i = 0; i < 4; ++i)
        bytes[i] = readRC();
    return error_ ? 0.0 : doubleFromBytes(bytes);
}

DwgPoint2 DwgBitReader::read2DD(const DwgPoint2& defaults)
{
    DwgPoint2 p;
    p.x = readDD(defaults.x);
    p.y = readDD(defaults.y);
    return error_ ? DwgPoint2{} : p;
}

double DwgBitReader::readBT()
{
    // From R2000 on, a single 1 bit stands for zero; a 0 bit, or an older version, has the full
    // value follow.
    if (isR2000OrLater(version_) && readBit() == 1)
        return 0.0;
    return readBD();
}

DwgPoint3 DwgBitReader::readBE()
{
    if (isR2000OrLater(version_)) {
        if (readBit() == 1)
            return error_ ? DwgPoint3{} : DwgPoint3{0.0, 0.0, 1.0};
    }
    return read3BD();
}

int64_t DwgBitReader::readMC()
{
    // Seven bits a byte, low first; the high bit continues, and in the last
    // byte the 0x40 bit makes the value negative.
    uint64_t value = 0;
    // Nine bytes hold at most 8 * 7 + 6 = 62 bits, so the negation cannot overflow. The bytes 85
    // 41 give 5 + (1 << 7) = 133, made negative by the 0x40 bit.
    for (int i = 0; i < 9; ++i) {
        const uint8_t byte = readRC();
        if (error_)
            return 0;
        if ((byte & 0x80) == 0) {
            value |= static_cast<uint64_t>(byte & 0x3F) << (7 * i);
            const int64_t magnitude = static_cast<int64_t>(value & 0x7FFFFFFFFFFFFFFFull);
            return (byte & 0x40) ? -magnitude : magnitude;
        }
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
    }
    error_ = true;
    return 0;
}

uint64_t DwgBitReader::readUMC()
{
    uint64_t value = 0;
    for (int i = 0; i < 10; ++i) {
        const uint8_t byte = readRC();
        if (error_)
            return 0;
        // Nine bytes fill 63 bits, which leaves one for the tenth. The test also rejects a tenth
        // byte that asks for another.
        if (i == 9 && byte > 1)
            break; // more than 64 bits
        value |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
        if ((byte & 0x80) == 0)
            return value;
    }
    error_ = true;
    return 0;
}

uint32_t DwgBitReader::readMS()
{
    // Fifteen bits a short, low first; the high bit continues.
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        const uint16_t word = readRS();
        if (error_)
            return 0;
        // Two words fill 30 bits, so the third may add only two. The words 0x8001 and 0x0002 give
        // 1 + (2 << 15) = 65537.
        if (i == 2 && word > 3)
            break; // more than 32 bits
        value |= static_cast<uint32_t>(word & 0x7FFF) << (15 * i);
        if ((word & 0x8000) == 0)
            return value;
    }
    error_ = true;
    return 0;
}

DwgHandleRef DwgBitReader::readHandle()
{
    DwgHandleRef ref;
    const uint8_t first = readRC();
    // The first byte holds the code in its high half and the number of value bytes in its low
    // half. The value comes high byte first, unlike the raw integers: 52 01 2C is code 5 with
    // value 0x12C.
    const uint8_t size = first & 0x0F;
    if (error_)
        return {};
    if (size > 8) {
        error_ = true;
        return {};
    }
    uint64_t value = 0;
    for (uint8_t i = 0; i < size; ++i)
        value = (value << 8) | readRC();
    if (error_)
        return {};
    ref.code = first >> 4;
    ref.size = size;
    ref.value = value;
    return ref;
}

std::string DwgBitReader::readTVBytes()
{
    // Read as unsigned, so a length of 0x8000 or more does not turn negative.
    const uint16_t length = static_cast<uint16_t>(readBS());
    if (error_ || length == 0)
        return {};
    // Checked before the string is allocated, so a damaged length costs no memory.
    if (!need(static_cast<std::size_t>(length) * 8))
        return {};
    std::string bytes(length, '\0');
    readBytes(length, reinterpret_cast<uint8_t*>(bytes.data()));
    if (error_)
        return {};
    // Some writers count a terminating zero in the length.
    const std::size_t end = bytes.find('\0');
    if (end != std::string::npos)
        bytes.resize(end);
    return bytes;
}

std::wstring DwgBitReader::readTV()
{
    const std::string bytes = readTVBytes();
    if (decoder_)
        return decoder_->decode(bytes);
    std::wstring text;
    text.reserve(bytes.size());
    // Without a decoder each byte becomes the character of the same number; unsigned char keeps
    // bytes above 0x7F from turning negative.
    for (unsigned char c : bytes)
        text.push_back(static_cast<wchar_t>(c));
    return text;
}

DwgColor DwgBitReader::readCMC()
{
    DwgColor color;
    color.index = readBS();
    if (isR2004OrLater(version_)) {
        color.rgb = static_cast<uint32_t>(readBL());
        color.hasRgb = (color.rgb >> 24) == 0xC2; // the method byte of a true colour
        color.flags = readRC();
        // Each name is present only when its flag bit is set, and the first comes before the
        // second.
        if (color.flags & 1)
            color.name = readTV();
        if (color.flags & 2)
            color.bookName = readTV();
    }
    return error_ ? DwgColor{} : color;
}

DwgColor DwgBitReader::readENC()
{
    if (!isR2004OrLater(version_))
        return readCMC();
    DwgColor color;
    const uint16_t value = static_cast<uint16_t>(readBS());
    // The low nine bits are the index and the top three say what else is present. With 0x8007 the
    // index is 7 and an RGB value follows.
    color.index = static_cast<int16_t>(value & 0x1FF);
    color.flags = static_cast<uint8_t>((value >> 8) & 0xE0);
    if (value & 0x8000) {
        color.hasRgb = true;
        color.rgb = static_cast<uint32_t>(readBL());
    }
    // Only notes that there is a book handle; the handle itself is not read here.
    color.hasBookHandle = (value & 0x4000) != 0;
    if (value & 0x2000) {
        color.hasTransparency = true;
        color.transparency = static_cast<uint32_t>(readBL());
    }
    return error_ ? DwgColor{} : color;
}

uint16_t DwgBitReader::readCRC()
{
    // The checksum starts on a whole byte, so leftover bits of the last one are skipped.
    alignToByte();
    return readRS();
}

// Table-driven CRC, low bit first, with polynomial 0xA001. The result can be the seed for the next
// block, which gives the same value as one call over both; a size of 0 returns the seed.
uint16_t dwgCrc16(uint16_t seed, const uint8_t* data, std::size_t size)
{
    // Built once, on the first call. Each entry is the effect of eight single-bit steps: entry 1
    // ends as 0xC0C1.
    static const auto table = [] {
        struct Table {
            uint16_t values[256];
        } t{};
        for (unsigned i = 0; i < 256; ++i) {
            uint16_t crc = static_cast<uint16_t>(i);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
            t.values[i] = crc;
        }
        return t;
    }();
    uint16_t crc = seed;
    for (std::size_t i = 0; i < size; ++i)
        crc = static_cast<uint16_t>((crc >> 8) ^ table.values[(crc ^ data[i]) & 0xFF]);
    return crc;
}
