/*
 * Expands LZ77-style compressed bytes into a vector. Each opcode gives a length and a distance
 * back into the output already written, and is followed by a count of literal bytes copied
 * straight from the input. Reads go through one function that sets a lasting failure flag when the
 * input runs out, and both copy functions check the output limit before writing. Success means the
 * end opcode 0x11 was really read, not that the output reached its limit.
 */
#include "dwg_decompress.h"

namespace {

class Decompressor {
public:
    Decompressor(const uint8_t* data, std::size_t size, std::size_t capacity, std::vector<uint8_t>& out)
        : in_(data), size_(size), capacity_(capacity), out_(out)
    {
    }

    bool run()
    {
        // No reserve: the capacity comes from the file, the output from the data.
        out_.clear();
        uint8_t opcode = next();
        if ((opcode & 0xF0) == 0) {
            if (!copyLiterals(literalLength(opcode)))
                return false;
            opcode = next();
        }
        // Tested before the opcode, because next() also returns 0x11 when the input has run out.
        while (!failed_) {
            // Must come before the range test below, which would take 0x11 for a copy of 3 bytes.
            if (opcode == 0x11)
                return true;
            std::size_t length = 0;
            std::size_t offset = 0;
            std::size_t literals = 0;
            // A literal run may only open the data or follow a copy that brought no literals; both
            // cases are handled elsewhere.
            if (opcode < 0x10) {
                return false;
            } else if (opcode <= 0x1F) {
                // Extra length bytes precede the offset bytes, so the length is read first.
                // Distances here run from 0x4000 to 0x7FFF.
                length = opcode == 0x10 ? longLength() + 9 : (opcode & 0x0F) + 2;
                offset = twoByteOffset(literals) + 0x3FFF;
            } else if (opcode <= 0x3F) {
                length = opcode == 0x20 ? longLength() + 0x21 : opcode - 0x1E;
                offset = twoByteOffset(literals);
            } else {
                length = ((opcode & 0xF0) >> 4) - 1;
                const uint8_t second = next();
                // Opcode 0x5D followed by 0x02 gives length 4, offset 11 (distance 12) and 1
                // literal.
                offset = (static_cast<std::size_t>(second) << 2) | ((opcode & 0x0C) >> 2);
                literals = opcode & 0x03;
            }
            if (failed_ || !copyBack(offset + 1, length))
                return false;
            if (literals == 0) {
                // A literal run may follow, told by a byte below 0x10.
                opcode = next();
                if ((opcode & 0xF0) != 0)
                    continue;
                literals = literalLength(opcode);
            }
            if (!copyLiterals(literals))
                return false;
            opcode = next();
        }
        return false;
    }

private:
    uint8_t next()
    {
        if (position_ >= size_) {
            failed_ = true;
            return 0x11;
        }
        return in_[position_++];
    }

    std::size_t literalLength(uint8_t opcode)
    {
        if (opcode != 0)
            return static_cast<std::size_t>(opcode) + 3;
        // Opcode 0 with bytes 0 and 2 gives 15 + 255 + 2 + 3 = 275.
        std::size_t length = 0x0F;
        uint8_t byte = next();
        while (byte == 0 && !failed_) {
            length += 0xFF;
            if (length > capacity_)
                failed_ = true; // longer than the page could hold
            else
                byte = next();
        }
        return length + byte + 3;
    }

    std::size_t longLength()
    {
        std::size_t length = 0;
        uint8_t byte = next();
        if (byte == 0) {
            // Here the first zero counts too: bytes 0, 0, 5 give 255 + 255 + 5 = 515.
            length = 0xFF;
            byte = next();
            while (byte == 0 && !failed_) {
                length += 0xFF;
                if (length > capacity_)
                    failed_ = true;
                else
                    byte = next();
            }
        }
        return length + byte;
    }

    std::size_t twoByteOffset(std::size_t& literals)
    {
        const uint8_t first = next();
        const uint8_t second = next();
        // Bytes 0x0E and 0x01 give 2 literals and offset 3 + 64 = 67.
        literals = first & 0x03;
        return (first >> 2) | (static_cast<std::size_t>(second) << 6);
    }

    bool copyLiterals(std::size_t count)
    {
        // Subtracting keeps a huge count from wrapping; position_ never passes size_, nor the
        // output capacity_.
        if (failed_ || count > size_ - position_ || count > capacity_ - out_.size())
            return false;
        out_.insert(out_.end(), in_ + position_, in_ + position_ + count);
        position_ += count;
        return true;
    }

    bool copyBack(std::size_t distance, std::size_t count)
    {
        if (distance > out_.size() || count > capacity_ - out_.size())
            return false;
        // Byte by byte: the source may overlap what is being written.
        std::size_t from = out_.size() - distance;
        // With distance 2 and count 5, an output ending in 7, 9 gains 7, 9, 7, 9, 7. An index
        // stays valid when push_back reallocates.
        for (std::size_t i = 0; i < count; ++i)
            out_.push_back(out_[from + i]);
        return true;
    }

    const uint8_t* in_;
    std::size_t size_;
    std::size_t position_ = 0;
    std::size_t capacity_;
    std::vector<uint8_t>& out_;
    bool failed_ = false;
};

} // namespace

bool dwgDecompressR2004(const uint8_t* data, std::size_t size, std::size_t maxSize, std::vector<uint8_t>& out)
{
    // Returns before out is cleared; a later failure leaves out with what was expanded so far.
    if (!data || size == 0)
        return false;
    Decompressor decompressor(data, size, maxSize, out);
    return decompressor.run();
}
