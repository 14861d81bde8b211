#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The pages of the R2004 container, shared by the read through its maps and
// the walk that recovers a file whose maps are lost.

constexpr std::size_t kR2004PagesStart = 0x100;
constexpr std::size_t kR2004SystemPageHeaderSize = 0x14;
constexpr std::size_t kR2004DataPageHeaderSize = 0x20;
// Pages start on multiples of this from the start of the file.
constexpr std::size_t kR2004PageAlignment = 0x20;
constexpr uint32_t kR2004PageMapType = 0x41630E3B;
constexpr uint32_t kR2004SectionMapType = 0x4163003B;
constexpr uint32_t kR2004DataPageType = 0x4163043B;
// The largest page a section may declare; real files use 0x7400.
constexpr uint32_t kR2004MaxPageSize = 0x10000;
// A compressed page cannot grow much more than this: the longest copy the
// scheme can express costs a byte for every 255 bytes it writes.
constexpr uint64_t kR2004MaxExpansion = 256;
// A template holds a description and one value; more is no template.
constexpr uint64_t kR2004MaxTemplateSize = 0x10000;

uint64_t r2004Le64(const uint8_t* p);

struct R2004SectionPage {
    uint32_t number = 0;
    uint32_t dataSize = 0;
    uint64_t startOffset = 0;
};

// One entry of the section map.
struct R2004Section {
    std::string name;
    uint32_t id = 0; // the section number its data pages carry
    uint64_t size = 0;
    uint32_t maxPageSize = 0;
    uint32_t compressed = 0;
    uint32_t encrypted = 0;
    std::vector<R2004SectionPage> pages;
};

// The header of one data page, unmasked, and where its data lies.
struct R2004DataPage {
    uint64_t address = 0;
    uint32_t section = 0;
    uint32_t dataSize = 0;    // bytes stored after the header
    uint64_t startOffset = 0; // where its bytes go in the section
    const uint8_t* data = nullptr;
};

bool r2004PlausibleExpansion(uint64_t compressedSize, uint64_t decompressedSize);

// A system page (page map or section map) of a type at an address: its
// header, then its data, decompressed into out.
bool readR2004SystemPage(const std::vector<uint8_t>& file, uint64_t address, uint32_t expectedType,
                         std::vector<uint8_t>& out);

// The sections the section map lists; a section may not list more pages
// than maxPages.
bool readR2004SectionMap(const std::vector<uint8_t>& map, std::size_t maxPages, std::vector<R2004Section>& sections);

// The header of a data page at an address: its type must be the data page's
// and its data must lie in the file.
bool readR2004DataPageHeader(const std::vector<uint8_t>& file, uint64_t address, R2004DataPage& page);
