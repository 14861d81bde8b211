/*
 * Turns raw bytes of an R2004 file into system page contents, section map entries and unmasked
 * data page headers. A section map goes through two steps: readR2004SystemPage checks and unpacks
 * its page into a buffer, then readR2004SectionMap parses that buffer through a cursor. Data page
 * headers are read straight from the file and need no map. No state is kept between calls, but a
 * filled R2004DataPage points into the file's buffer, so that buffer must outlive it unchanged.
 */
#include "dwg_r2004_pages.h"

#include "dwg_bit_reader.h"
#include "dwg_decompress.h"

#include <cstring>

namespace {

constexpr std::size_t kSectionNameSize = 64;

// Bounds-checked little-endian reads from a decompressed system page.
class ByteCursor {
public:
    explicit ByteCursor(const std::vector<uint8_t>& data) : data_(data) {}
    bool ok() const { return ok_; }
    // Cannot wrap below zero: position_ only advances after a check that the bytes are there.
    std::size_t left() const { return data_.size() - position_; }
    uint32_t u32()
    {
        // A short read fails the cursor for good and yields 0, so callers can read a run of fields
        // and test ok() once after it.
        if (!ok_ || left() < 4) {
            ok_ = false;
            return 0;
        }
        const uint32_t value = littleEndian32(data_.data() + position_);
        position_ += 4;
        return value;
    }
    uint64_t u64()
    {
        if (!ok_ || left() < 8) {
            ok_ = false;
            return 0;
        }
        const uint64_t value = r2004Le64(data_.data() + position_);
        position_ += 8;
        return value;
    }
    std::string name()
    {
        if (!ok_ || left() < kSectionNameSize) {
            ok_ = false;
            return {};
        }
        const char* text = reinterpret_cast<const char*>(data_.data() + position_);
        position_ += kSectionNameSize;
        // A name that fills all 64 bytes has no terminating zero; strnlen then stops at the
        // field's end.
        return std::string(text, strnlen(text, kSectionNameSize));
    }

private:
    const std::vector<uint8_t>& data_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

} // namespace

uint64_t r2004Le64(const uint8_t* p)
{
    return static_cast<uint64_t>(littleEndian32(p)) | (static_cast<uint64_t>(littleEndian32(p + 4)) << 32);
}

bool r2004PlausibleExpansion(uint64_t compressedSize, uint64_t decompressedSize)
{
    // Ten compressed bytes may claim up to 10 * 256 + 64 = 2624; the constant leaves room for very
    // small pages.
    return decompressedSize <= compressedSize * kR2004MaxExpansion + 64;
}

bool readR2004SystemPage(const std::vector<uint8_t>& file, uint64_t address, uint32_t expectedType,
                         std::vector<uint8_t>& out)
{
    // The address is compared first, as the unsigned subtraction would wrap for one past the end.
    if (address > file.size() || file.size() - address < kR2004SystemPageHeaderSize)
        return false;
    const uint8_t* header = file.data() + address;
    const uint32_t type = littleEndian32(header);
    const uint32_t decompressedSize = littleEndian32(header + 4);
    const uint32_t compressedSize = littleEndian32(header + 8);
    const uint32_t compression = littleEndian32(header + 12);
    if (type != expectedType || compressedSize > file.size() - address - kR2004SystemPageHeaderSize)
        return false;
    // The maps list the file's pages, so they cannot be much larger than it.
    if (decompressedSize > 2 * static_cast<uint64_t>(file.size()) + 0x10000)
        return false;
    const uint8_t* data = header + kR2004SystemPageHeaderSize;
    // Any value but 2 is taken as stored data: the first decompressedSize bytes are copied and the
    // rest ignored.
    if (compression != 2) {
        if (decompressedSize > compressedSize)
            return false;
        out.assign(data, data + decompressedSize);
        return true;
    }
    if (!r2004PlausibleExpansion(compressedSize, decompressedSize))
        return false;
    return dwgDecompressR2004(data, compressedSize, decompressedSize, out);
}

bool readR2004SectionMap(const std::vector<uint8_t>& map, std::size_t maxPages, std::vector<R2004Section>& sections)
{
    ByteCursor cursor(map);
    const uint32_t count = cursor.u32();
    cursor.u32(); // 2
    cursor.u32(); // 0x7400
    cursor.u32(); // 0
    cursor.u32(); // count again
    if (!cursor.ok())
        return false;
    // The count is not bounded beforehand; a false one ends at the first entry that runs short.
    // Sections are appended, so after a failure the caller still holds those read before it.
    for (uint32_t i = 0; i < count; ++i) {
        R2004Section section;
        section.size = cursor.u64();
        const uint32_t pagesInSection = cursor.u32();
        section.maxPageSize = cursor.u32();
        cursor.u32();
        section.compressed = cursor.u32();
        section.id = cursor.u32();
        section.encrypted = cursor.u32();
        section.name = cursor.name();
        // A page entry takes 4 + 4 + 8 = 16 bytes, so 40 bytes left allow two; this limits the
        // list before it grows.
        if (!cursor.ok() || pagesInSection > maxPages || pagesInSection > cursor.left() / 16)
            return false;
        for (uint32_t k = 0; k < pagesInSection; ++k) {
            R2004SectionPage page;
            page.number = cursor.u32();
            page.dataSize = cursor.u32();
            page.startOffset = cursor.u64();
            section.pages.push_back(page);
        }
        if (!cursor.ok())
            return false;
        sections.push_back(std::move(section));
    }
    return true;
}

bool readR2004DataPageHeader(const std::vector<uint8_t>& file, uint64_t address, R2004DataPage& page)
{
    if (address > file.size() || file.size() - address < kR2004DataPageHeaderSize)
        return false;
    // The header is XORed with a mask made from the page's address.
    const uint32_t mask = 0x4164536B ^ static_cast<uint32_t>(address);
    const uint8_t* raw = file.data() + address;
    // At address 0x100 the mask is 0x4164526B. The type only matches when unmasked with its own
    // address, which lets a caller probe for pages.
    if ((littleEndian32(raw) ^ mask) != kR2004DataPageType)
        return false;
    page.address = address;
    page.section = littleEndian32(raw + 4) ^ mask;
    page.dataSize = littleEndian32(raw + 8) ^ mask;
    page.startOffset = littleEndian32(raw + 16) ^ mask;
    page.data = raw + kR2004DataPageHeaderSize;
    // The fields are already filled in here, so they may be used only when this returns true.
    return page.dataSize <= file.size() - address - kR2004DataPageHeaderSize;
}
