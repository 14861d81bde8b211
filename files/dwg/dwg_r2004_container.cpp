#include "dwg_r2004_container.h"

#include "dwg_decompress.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr std::size_t kEncryptedHeaderAt = 0x80;
constexpr std::size_t kEncryptedHeaderSize = 0x6C;
constexpr std::size_t kPagesStart = 0x100;
constexpr std::size_t kSystemPageHeaderSize = 0x14;
constexpr std::size_t kDataPageHeaderSize = 0x20;
constexpr uint32_t kPageMapType = 0x41630E3B;
constexpr uint32_t kSectionMapType = 0x4163003B;
constexpr uint32_t kDataPageType = 0x4163043B;
// The largest page a section may declare; real files use 0x7400.
constexpr uint32_t kMaxPageSize = 0x10000;
// A template holds a description and one value; more is no template.
constexpr uint64_t kMaxTemplateSize = 0x10000;
// A compressed page cannot grow much more than this: the longest copy the
// scheme can express costs a byte for every 255 bytes it writes.
constexpr uint64_t kMaxExpansion = 256;
constexpr std::size_t kSectionNameSize = 64;

uint32_t le32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16)
        | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t le64(const uint8_t* p)
{
    return static_cast<uint64_t>(le32(p)) | (static_cast<uint64_t>(le32(p + 4)) << 32);
}

// Bounds-checked little-endian reads from a decompressed system page.
class ByteCursor {
public:
    explicit ByteCursor(const std::vector<uint8_t>& data) : data_(data) {}
    bool ok() const { return ok_; }
    std::size_t left() const { return data_.size() - position_; }
    uint32_t u32()
    {
        if (!ok_ || left() < 4) {
            ok_ = false;
            return 0;
        }
        const uint32_t value = le32(data_.data() + position_);
        position_ += 4;
        return value;
    }
    uint64_t u64()
    {
        if (!ok_ || left() < 8) {
            ok_ = false;
            return 0;
        }
        const uint64_t value = le64(data_.data() + position_);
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
        return std::string(text, strnlen(text, kSectionNameSize));
    }

private:
    const std::vector<uint8_t>& data_;
    std::size_t position_ = 0;
    bool ok_ = true;
};

// The file header at 0x80 is XORed with a stream from a linear congruential
// generator seeded with 1.
void decryptFileHeader(const uint8_t* in, uint8_t* out)
{
    uint32_t seed = 1;
    for (std::size_t i = 0; i < kEncryptedHeaderSize; ++i) {
        seed = seed * 0x343FD + 0x269EC3;
        out[i] = in[i] ^ static_cast<uint8_t>(seed >> 16);
    }
}

bool plausibleExpansion(uint64_t compressedSize, uint64_t decompressedSize)
{
    return decompressedSize <= compressedSize * kMaxExpansion + 64;
}

// A system page (page map or section map): header, then compressed data.
bool readSystemPage(const std::vector<uint8_t>& file, uint64_t address, uint32_t expectedType,
    std::vector<uint8_t>& out)
{
    if (address > file.size() || file.size() - address < kSystemPageHeaderSize)
        return false;
    const uint8_t* header = file.data() + address;
    const uint32_t type = le32(header);
    const uint32_t decompressedSize = le32(header + 4);
    const uint32_t compressedSize = le32(header + 8);
    const uint32_t compression = le32(header + 12);
    if (type != expectedType || compressedSize > file.size() - address - kSystemPageHeaderSize)
        return false;
    // The maps list the file's pages, so they cannot be much larger than it.
    if (decompressedSize > 2 * static_cast<uint64_t>(file.size()) + 0x10000)
        return false;
    const uint8_t* data = header + kSystemPageHeaderSize;
    if (compression != 2) {
        if (decompressedSize > compressedSize)
            return false;
        out.assign(data, data + decompressedSize);
        return true;
    }
    if (!plausibleExpansion(compressedSize, decompressedSize))
        return false;
    return dwgDecompressR2004(data, compressedSize, decompressedSize, out);
}

struct PageInfo {
    uint64_t address = 0;
    uint32_t size = 0;
};

// Page number -> address and size, from the page map. Pages follow each
// other from 0x100 on; negative numbers are gaps. Every page starts in the
// file and is at least a page header long, which bounds their number (the
// last one may reach past the end of the file).
bool readPageMap(const std::vector<uint8_t>& map, std::size_t fileSize, std::map<int32_t, PageInfo>& pages)
{
    ByteCursor cursor(map);
    uint64_t address = kPagesStart;
    while (cursor.left() >= 8) {
        const int32_t number = static_cast<int32_t>(cursor.u32());
        const uint32_t size = cursor.u32();
        if (size < kSystemPageHeaderSize || address > fileSize)
            return false;
        if (number >= 0 && !pages.emplace(number, PageInfo{address, size}).second)
            return false;
        if (number < 0) {
            cursor.u32(); // parent, left, right and a zero
            cursor.u32();
            cursor.u32();
            cursor.u32();
        }
        if (!cursor.ok())
            return false;
        address += size;
    }
    return true;
}

struct SectionPage {
    uint32_t number = 0;
    uint32_t dataSize = 0;
    uint64_t startOffset = 0;
};

struct SectionInfo {
    std::string name;
    uint64_t size = 0;
    uint32_t maxPageSize = 0;
    uint32_t compressed = 0;
    uint32_t encrypted = 0;
    std::vector<SectionPage> pages;
};

bool readSectionMap(const std::vector<uint8_t>& map, std::size_t pageCount, std::vector<SectionInfo>& sections)
{
    ByteCursor cursor(map);
    const uint32_t count = cursor.u32();
    cursor.u32(); // 2
    cursor.u32(); // 0x7400
    cursor.u32(); // 0
    cursor.u32(); // count again
    if (!cursor.ok())
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        SectionInfo section;
        section.size = cursor.u64();
        const uint32_t pagesInSection = cursor.u32();
        section.maxPageSize = cursor.u32();
        cursor.u32();
        section.compressed = cursor.u32();
        cursor.u32(); // section id
        section.encrypted = cursor.u32();
        section.name = cursor.name();
        if (!cursor.ok() || pagesInSection > pageCount || pagesInSection > cursor.left() / 16)
            return false;
        for (uint32_t k = 0; k < pagesInSection; ++k) {
            SectionPage page;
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

struct DataPage {
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;      // bytes stored after the page header
    uint64_t startOffset = 0;   // where its bytes go in the section
    uint64_t mostBytes = 0;     // the most it can give the section
};

// Checks the header of one data page of a section: its data must lie in the
// file and inside the page's slot of the page map.
bool readDataPageHeader(const std::vector<uint8_t>& file, const PageInfo& slot, const SectionInfo& section,
    DataPage& page)
{
    if (slot.size < kDataPageHeaderSize || slot.address > file.size()
        || file.size() - slot.address < kDataPageHeaderSize)
        return false;
    // The header is XORed with a mask made from the page's address.
    const uint32_t mask = 0x4164536B ^ static_cast<uint32_t>(slot.address);
    const uint8_t* raw = file.data() + slot.address;
    const uint32_t type = le32(raw) ^ mask;
    page.dataSize = le32(raw + 8) ^ mask;
    page.startOffset = le32(raw + 16) ^ mask;
    page.data = raw + kDataPageHeaderSize;
    if (type != kDataPageType || page.dataSize > slot.size - kDataPageHeaderSize
        || page.dataSize > file.size() - slot.address - kDataPageHeaderSize)
        return false;
    if (section.compressed == 2) {
        const uint64_t expandable = static_cast<uint64_t>(page.dataSize) * kMaxExpansion + 64;
        page.mostBytes = expandable < section.maxPageSize ? expandable : section.maxPageSize;
    } else {
        page.mostBytes = page.dataSize < section.maxPageSize ? page.dataSize : section.maxPageSize;
    }
    return true;
}

// Decompresses every page of a section into one buffer of its declared size.
// The size is checked against what the pages can hold before anything is
// allocated.
bool assembleSection(const std::vector<uint8_t>& file, const std::map<int32_t, PageInfo>& pageMap,
    const SectionInfo& section, std::vector<uint8_t>& out)
{
    if (section.encrypted == 1 || section.maxPageSize == 0 || section.maxPageSize > kMaxPageSize)
        return false;
    std::vector<DataPage> pages;
    std::map<uint32_t, bool> seen;
    uint64_t total = 0;
    for (const SectionPage& entry : section.pages) {
        const auto slot = pageMap.find(static_cast<int32_t>(entry.number));
        if (slot == pageMap.end() || !seen.emplace(entry.number, true).second)
            return false;
        DataPage page;
        if (!readDataPageHeader(file, slot->second, section, page))
            return false;
        total += page.mostBytes;
        pages.push_back(page);
    }
    if (section.size > total)
        return false;

    out.assign(static_cast<std::size_t>(section.size), 0);
    std::vector<uint8_t> buffer;
    for (const DataPage& page : pages) {
        if (page.startOffset > out.size())
            return false;
        if (section.compressed == 2) {
            if (!dwgDecompressR2004(page.data, page.dataSize, section.maxPageSize, buffer))
                return false;
        } else {
            buffer.assign(page.data, page.data + page.mostBytes);
        }
        // The last page is a whole page; what lies past the section's size
        // is padding.
        const std::size_t room = out.size() - static_cast<std::size_t>(page.startOffset);
        const std::size_t count = buffer.size() < room ? buffer.size() : room;
        if (count > 0)
            std::memcpy(out.data() + page.startOffset, buffer.data(), count);
    }
    return true;
}

} // namespace

bool readR2004Container(const std::vector<uint8_t>& file, DwgContainerSections& sections)
{
    if (file.size() < kPagesStart) {
        sections.failure = dwgCutFailure(file.size(), "file header");
        return false;
    }
    sections.codePage = file[0x13] | (file[0x14] << 8);

    uint8_t header[kEncryptedHeaderSize];
    decryptFileHeader(file.data() + kEncryptedHeaderAt, header);
    sections.failure = "its file header is damaged";
    if (std::memcmp(header, "AcFssFcAJMB", 12) != 0)
        return false;
    const uint64_t pageMapAddress = le64(header + 0x54) + kPagesStart;
    const uint32_t sectionMapId = le32(header + 0x5C);

    std::vector<uint8_t> system;
    std::map<int32_t, PageInfo> pages;
    // The page map is written last: a file cut short loses it first.
    if (pageMapAddress >= file.size() || file.size() - pageMapAddress < kSystemPageHeaderSize + 8 ||
        le32(file.data() + pageMapAddress + 8) > file.size() - pageMapAddress - kSystemPageHeaderSize) {
        sections.failure = dwgCutFailure(file.size(), "page map");
        if (file.size() - std::min<uint64_t>(pageMapAddress, file.size()) >= 4 &&
            le32(file.data() + pageMapAddress) != kPageMapType)
            sections.failure = "its page map is damaged";
        return false;
    }
    sections.failure = "its page map is damaged";
    if (!readSystemPage(file, pageMapAddress, kPageMapType, system) || !readPageMap(system, file.size(), pages))
        return false;
    sections.failure = "its section map is damaged";
    const auto sectionMapPage = pages.find(static_cast<int32_t>(sectionMapId));
    std::vector<SectionInfo> infos;
    if (sectionMapPage == pages.end()
        || !readSystemPage(file, sectionMapPage->second.address, kSectionMapType, system)
        || !readSectionMap(system, pages.size(), infos))
        return false;

    struct Wanted {
        const char* name;
        std::vector<uint8_t>* target;
    };
    const Wanted wanted[] = {
        {"AcDb:Header", &sections.header},
        {"AcDb:Classes", &sections.classes},
        {"AcDb:Handles", &sections.objectMap},
        {"AcDb:AcDbObjects", &sections.objectData},
    };
    for (const Wanted& want : wanted) {
        const SectionInfo* info = nullptr;
        for (const SectionInfo& candidate : infos) {
            if (candidate.name == want.name)
                info = &candidate;
        }
        if (!info || !assembleSection(file, pages, *info, *want.target)) {
            sections.failure = std::string("its ") + want.name + " section is damaged";
            return false;
        }
    }
    sections.failure.clear();
    // Older files may lack the template; nothing else depends on it. One
    // without pages holds zeros.
    for (const SectionInfo& candidate : infos) {
        if (candidate.name != "AcDb:Template")
            continue;
        if (candidate.pages.empty() && candidate.size <= kMaxTemplateSize)
            sections.templateSection.assign(static_cast<std::size_t>(candidate.size), 0);
        else if (!assembleSection(file, pages, candidate, sections.templateSection))
            sections.templateSection.clear();
    }
    return true;
}
