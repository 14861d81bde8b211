#include "dwg_r2004_container.h"

#include "dwg_bit_reader.h"
#include "dwg_decompress.h"
#include "dwg_r2004_pages.h"
#include "dwg_r2004_salvage.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr std::size_t kEncryptedHeaderAt = 0x80;
constexpr std::size_t kEncryptedHeaderSize = 0x6C;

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
    std::size_t at = 0;
    uint64_t address = kR2004PagesStart;
    while (map.size() - at >= 8) {
        const int32_t number = static_cast<int32_t>(littleEndian32(map.data() + at));
        const uint32_t size = littleEndian32(map.data() + at + 4);
        at += 8;
        if (size < kR2004SystemPageHeaderSize || address > fileSize)
            return false;
        if (number >= 0 && !pages.emplace(number, PageInfo{address, size}).second)
            return false;
        if (number < 0) {
            // parent, left, right and a zero
            if (map.size() - at < 16)
                return false;
            at += 16;
        }
        address += size;
    }
    return true;
}

struct DataPage {
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;    // bytes stored after the page header
    uint64_t startOffset = 0; // where its bytes go in the section
    uint64_t mostBytes = 0;   // the most it can give the section
};

// Checks the header of one data page of a section: its data must lie in the
// file and inside the page's slot of the page map.
bool readDataPageHeader(const std::vector<uint8_t>& file, const PageInfo& slot, const R2004Section& section,
                        DataPage& page)
{
    R2004DataPage header;
    if (slot.size < kR2004DataPageHeaderSize || !readR2004DataPageHeader(file, slot.address, header)
        || header.dataSize > slot.size - kR2004DataPageHeaderSize)
        return false;
    page.data = header.data;
    page.dataSize = header.dataSize;
    page.startOffset = header.startOffset;
    if (section.compressed == 2) {
        const uint64_t expandable = static_cast<uint64_t>(page.dataSize) * kR2004MaxExpansion + 64;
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
                     const R2004Section& section, std::vector<uint8_t>& out)
{
    if (section.encrypted == 1 || section.maxPageSize == 0 || section.maxPageSize > kR2004MaxPageSize)
        return false;
    std::vector<DataPage> pages;
    std::map<uint32_t, bool> seen;
    uint64_t total = 0;
    for (const R2004SectionPage& entry : section.pages) {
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

// The sections through the page map and the section map. mapsRead tells
// whether both maps were read, so that a failure lies in a section.
bool readThroughMaps(const std::vector<uint8_t>& file, uint64_t pageMapAddress, uint32_t sectionMapId,
                     DwgContainerSections& sections, bool& pageMapRead, bool& mapsRead)
{
    std::vector<uint8_t> system;
    std::map<int32_t, PageInfo> pages;
    sections.failure = "its page map is damaged";
    if (!readR2004SystemPage(file, pageMapAddress, kR2004PageMapType, system) || !readPageMap(system, file.size(), pages))
        return false;
    pageMapRead = true;
    sections.failure = "its section map is damaged";
    const auto sectionMapPage = pages.find(static_cast<int32_t>(sectionMapId));
    std::vector<R2004Section> infos;
    if (sectionMapPage == pages.end()
        || !readR2004SystemPage(file, sectionMapPage->second.address, kR2004SectionMapType, system)
        || !readR2004SectionMap(system, pages.size(), infos))
        return false;
    mapsRead = true;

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
        const R2004Section* info = nullptr;
        for (const R2004Section& candidate : infos) {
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
    for (const R2004Section& candidate : infos) {
        if (candidate.name != "AcDb:Template")
            continue;
        if (candidate.pages.empty() && candidate.size <= kR2004MaxTemplateSize)
            sections.templateSection.assign(static_cast<std::size_t>(candidate.size), 0);
        else if (!assembleSection(file, pages, candidate, sections.templateSection))
            sections.templateSection.clear();
    }
    // The drawing properties are read on their own: damage there costs only
    // them.
    for (const R2004Section& candidate : infos)
        if (candidate.name == "AcDb:SummaryInfo" && !candidate.pages.empty() &&
            !assembleSection(file, pages, candidate, sections.summaryInfo)) {
            sections.summaryInfo.clear();
            sections.summaryInfoDamaged = true;
        }
    return true;
}

} // namespace

bool readR2004Container(const std::vector<uint8_t>& file, DwgContainerSections& sections)
{
    if (file.size() < kR2004PagesStart) {
        sections.failure = dwgCutFailure(file.size(), "file header");
        return false;
    }
    sections.codePage = file[0x13] | (file[0x14] << 8);

    uint8_t header[kEncryptedHeaderSize];
    decryptFileHeader(file.data() + kEncryptedHeaderAt, header);
    sections.failure = "its file header is damaged";
    if (std::memcmp(header, "AcFssFcAJMB", 12) != 0)
        return false;
    const uint64_t pageMapAddress = r2004Le64(header + 0x54) + kR2004PagesStart;
    const uint32_t sectionMapId = littleEndian32(header + 0x5C);

    // The page map is written last: a file cut short loses it first.
    const bool cut = pageMapAddress >= file.size()
        || file.size() - pageMapAddress < kR2004SystemPageHeaderSize + 8
        || littleEndian32(file.data() + pageMapAddress + 8)
            > file.size() - pageMapAddress - kR2004SystemPageHeaderSize;
    bool pageMapRead = false;
    bool mapsRead = false;
    if (!cut && readThroughMaps(file, pageMapAddress, sectionMapId, sections, pageMapRead, mapsRead))
        return true;
    // Sound maps over a damaged section: the file is not read.
    if (mapsRead)
        return false;
    const std::string whyNotWhole = sections.failure;
    sections.header.clear();
    sections.classes.clear();
    sections.objectMap.clear();
    sections.objectData.clear();
    sections.templateSection.clear();
    sections.partial = true;
    sections.cut = cut;
    if (!pageMapRead)
        sections.lostParts.push_back("page map");
    // Kept for the reader, which fails with it when no object is found.
    sections.failure = cut ? dwgCutFailure(file.size(), "first object") : whyNotWhole;
    return salvageR2004Sections(file, sections);
}
