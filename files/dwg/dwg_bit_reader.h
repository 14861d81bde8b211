#pragma once

#include "dwg_version.h"

#include <cstddef>
#include <cstdint>
#include <string>

class DxfTextDecoder;

// A point of two or three doubles as DWG stores them.
struct DwgPoint2 {
    double x = 0.0;
    double y = 0.0;
};

struct DwgPoint3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

// A handle reference as stored: the 4-bit code, the number of value bytes and
// the value. Codes 2 to 5 carry the handle itself (soft owner, hard owner,
// soft pointer, hard pointer); 6, 8, 0xA and 0xC are relative to the handle
// of the object that holds the reference.
struct DwgHandleRef {
    uint8_t code = 0;
    uint8_t size = 0;
    uint64_t value = 0;

    // The handle the reference leads to, given the handle of the object that
    // holds it; 0 when there is none.
    uint64_t absolute(uint64_t ownerHandle) const;
};

// A colour: R13 to R2000 store only the index; R2004 and newer may add a true
// colour, a colour name and a book name (CMC), and entities store a compact
// form with flags (ENC) that may add a transparency and a colour-book handle.
struct DwgColor {
    int16_t index = 0;
    uint32_t rgb = 0;          // as stored: CMC 0xMMRRGGBB with method byte MM (0xC2 true colour)
    uint8_t flags = 0;         // CMC: bit 1 name follows, bit 2 book follows; ENC: the high flag bits
    bool hasRgb = false;
    bool hasTransparency = false;
    uint32_t transparency = 0;
    bool hasBookHandle = false; // ENC: a colour-book handle follows in the handle stream
    std::wstring name;
    std::wstring bookName;
};

// Reads DWG's bit-packed values from a byte buffer it does not own. Every
// read is bounds-checked against the limit: a read that would pass it sets a
// sticky error flag and returns 0 (or an empty value), and so does every read
// after that. The reader never throws and never reads outside the buffer.
class DwgBitReader {
public:
    DwgBitReader() = default;
    // data may be null when size is 0. The version chooses the encodings of
    // BT, BE, CMC and TV.
    DwgBitReader(const uint8_t* data, std::size_t size, DwgVersion version = DwgVersion::R2000);

    // Position in bits from the start of the buffer.
    std::size_t bitPosition() const { return position_; }
    // Moves to a bit position; past the limit sets the error flag.
    void seekBit(std::size_t bit);
    void seekByte(std::size_t byte) { seekBit(byte * 8); }
    // Moves on to the next byte boundary (no move when already on one).
    void alignToByte();
    // Reads stop at this bit (the end of the buffer by default); the limit
    // can only be lowered below the buffer's end, never raised past it.
    void setBitLimit(std::size_t bitLimit);
    std::size_t bitLimit() const { return limit_; }
    std::size_t bitsLeft() const { return error_ || position_ >= limit_ ? 0 : limit_ - position_; }
    std::size_t sizeInBytes() const { return size_; }
    const uint8_t* data() const { return data_; }

    bool error() const { return error_; }
    void setError() { error_ = true; }
    bool ok() const { return !error_; }

    DwgVersion version() const { return version_; }
    void setVersion(DwgVersion version) { version_ = version; }
    // Converts TV strings; without one, TV bytes are taken as Latin-1. The
    // decoder is not owned and must outlive the reader's reads.
    void setTextDecoder(const DxfTextDecoder* decoder) { decoder_ = decoder; }
    const DxfTextDecoder* textDecoder() const { return decoder_; }

    // Raw values (little-endian, at any bit position).
    uint8_t readBit();                  // B
    uint8_t readBits2();                // BB
    uint8_t readBits3();                // 3B: 0, 2, 6 or 7
    uint64_t readBits(unsigned count);  // up to 64 bits, first bit read is the highest
    uint8_t readRC();                   // RC
    uint16_t readRS();                  // RS
    uint32_t readRL();                  // RL
    double readRD();                    // RD
    DwgPoint2 read2RD();
    DwgPoint3 read3RD();
    // Copies count raw bytes into out; false (and error) when they are not there.
    bool readBytes(std::size_t count, uint8_t* out);

    // Compressed values.
    int16_t readBS();                   // BS
    int32_t readBL();                   // BL
    uint64_t readBLL();                 // BLL
    double readBD();                    // BD
    DwgPoint2 read2BD();
    DwgPoint3 read3BD();
    double readDD(double defaultValue); // DD
    DwgPoint2 read2DD(const DwgPoint2& defaults);
    double readBT();                    // BT (thickness)
    DwgPoint3 readBE();                 // BE (extrusion)
    int64_t readMC();                   // MC
    uint64_t readUMC();                 // UMC
    uint32_t readMS();                  // MS

    DwgHandleRef readHandle();          // H
    // TV: a BS length and that many bytes in the file's code page.
    std::wstring readTV();
    // The bytes of a TV string, unconverted.
    std::string readTVBytes();
    DwgColor readCMC();                 // CMC
    DwgColor readENC();                 // ENC (entity colour, R2004 and newer; CMC before)

    // The 16-bit CRC at the next byte boundary (the reader aligns first).
    uint16_t readCRC();

private:
    bool need(std::size_t bits);

    const uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t position_ = 0;
    std::size_t limit_ = 0;
    bool error_ = false;
    DwgVersion version_ = DwgVersion::R2000;
    const DxfTextDecoder* decoder_ = nullptr;
};

// Four bytes as DWG stores a 32-bit value, least significant first.
inline uint32_t littleEndian32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

// The CRC-16 that DWG files use (reflected polynomial 0xA001), continued from
// seed over the bytes.
uint16_t dwgCrc16(uint16_t seed, const uint8_t* data, std::size_t size);
