/*
 * Splits an object's extended data into items. The outer function takes one application's block at
 * a time from the bit reader into a byte buffer, and ItemReader walks that buffer with a cursor,
 * choosing each value's layout by its code byte. Any value that does not fit its block fails the
 * whole read, though blocks finished earlier stay in the output.
 */
#include "dwg_extended_data.h"

#include "dxf_text.h"

#include <cstring>

namespace {

// The items of one block, read from its bytes.
class ItemReader {
public:
    ItemReader(const std::vector<uint8_t>& bytes, const DxfTextDecoder* decoder) : bytes_(bytes), decoder_(decoder) {}

    bool read(std::vector<DwgExtendedDataItem>& items)
    {
        while (at_ < bytes_.size()) {
            DwgExtendedDataItem item;
            const int code = bytes_[at_++];
            // The stored byte is the group code less 1000: 70 becomes 1070, 5 becomes 1005.
            item.code = static_cast<std::int16_t>(1000 + code);
            if (!readValue(code, item))
                return false;
            items.push_back(std::move(item));
        }
        return true;
    }

private:
    bool readValue(int code, DwgExtendedDataItem& item)
    {
        switch (code) {
        case 0: { // a string: RC length, RS code page, the bytes
            if (!has(3))
                return false;
            // The length is one byte, so a text has at most 255 bytes. The two code page bytes are
            // stepped over unread; the text is decoded with the drawing's decoder.
            const std::size_t length = bytes_[at_];
            at_ += 3;
            if (!has(length))
                return false;
            const std::string text(reinterpret_cast<const char*>(bytes_.data() + at_), length);
            at_ += length;
            item.text = decode(text);
            return true;
        }
        case 2: // a brace: 0 opens, 1 closes
            if (!has(1))
                return false;
            item.text = bytes_[at_++] == 0 ? L"{" : L"}";
            return true;
        case 3: // layer
        case 5: // entity
            if (!has(8))
                return false;
            // The handle is stored high byte first: 00 00 00 00 00 00 01 2F gives 0x12F.
            for (int i = 0; i < 8; ++i)
                item.handle = (item.handle << 8) | bytes_[at_++];
            return true;
        case 4: { // a binary chunk: RC length, the bytes
            if (!has(1))
                return false;
            const std::size_t length = bytes_[at_++];
            if (!has(length))
                return false;
            item.bytes.assign(reinterpret_cast<const char*>(bytes_.data() + at_), length);
            at_ += length;
            return true;
        }
        case 40:
        case 41:
        case 42: {
            if (!has(8))
                return false;
            // Copied rather than cast, since the cursor may stand at an address not aligned for a
            // double.
            std::memcpy(&item.number, bytes_.data() + at_, 8);
            at_ += 8;
            return true;
        }
        case 70:
            if (!has(2))
                return false;
            // The cast restores the sign: bytes FE FF make 65534, which becomes -2.
            item.number = static_cast<std::int16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
            at_ += 2;
            return true;
        case 71: {
            if (!has(4))
                return false;
            std::int32_t value = 0;
            std::memcpy(&value, bytes_.data() + at_, 4);
            item.number = value;
            at_ += 4;
            return true;
        }
        default: {
            // Points and vectors: three reals.
            if (code < 10 || code > 13 || !has(24))
                return false;
            double xyz[3];
            std::memcpy(xyz, bytes_.data() + at_, sizeof xyz);
            at_ += sizeof xyz;
            item.point = {xyz[0], xyz[1], xyz[2]};
            return true;
        }
        }
    }

    // The cursor never passes the end, so the subtraction cannot wrap, as adding a large count to
    // the cursor could.
    bool has(std::size_t count) const { return count <= bytes_.size() - at_; }

    std::wstring decode(const std::string& bytes) const
    {
        // Without a decoder each byte becomes the character of the same number.
        if (decoder_)
            return decoder_->decode(bytes);
        std::wstring text;
        for (const unsigned char c : bytes)
            text.push_back(static_cast<wchar_t>(c));
        return text;
    }

    const std::vector<uint8_t>& bytes_;
    const DxfTextDecoder* decoder_;
    std::size_t at_ = 0;
};

} // namespace

bool readDwgExtendedData(DwgBitReader& reader, std::vector<DwgExtendedData>& out)
{
    std::vector<uint8_t> bytes;
    while (reader.ok()) {
        const auto size = static_cast<uint16_t>(reader.readBS());
        if (size == 0)
            break;
        DwgExtendedData block;
        block.application = reader.readHandle().value;
        // The buffer is reused between blocks; this is possible because ItemReader refers to it
        // only while the items are read.
        bytes.resize(size);
        if (!reader.readBytes(size, bytes.data()))
            return false;
        if (!ItemReader(bytes, reader.textDecoder()).read(block.items))
            return false;
        out.push_back(std::move(block));
    }
    // The loop also ends when the reader fails, so only its state tells a proper end mark from
    // data that ran out.
    return reader.ok();
}
