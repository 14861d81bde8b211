#include "dwg_r2004_salvage.h"

#include "dwg_bit_reader.h"
#include "dwg_decompress.h"
#include "dwg_r2004_pages.h"
#include "dwg_sections.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {


uint64_t alignedPageSize(uint64_t size)
{
    return (size + kR2004PageAlignment - 1) / kR2004PageAlignment * kR2004PageAlignment;
}

struct WalkedFile {
    std::vector<R2004DataPage> pages; // in file order
    // Section number and start offset -> the first such page.
    std::map<std::pair<uint32_t, uint64_t>, const R2004DataPage*> byPlace;
    std::vector<uint64_t> sectionMaps;
};

// Every data page whose header and data lie whole in the file, and where
// section maps may start. A page is skipped as a whole; anything else is
// passed over a page alignment at a time, so that a damaged page or a gap
// loses only itself.
WalkedFile walkPages(const std::vector<uint8_t>& file)
{
    WalkedFile walked;
    uint64_t at = kR2004PagesStart;
    while (at < file.size() && file.size() - at >= 4) {
        R2004DataPage page;
        if (readR2004DataPageHeader(file, at, page)) {
            walked.pages.push_back(page);
            at += alignedPageSize(kR2004DataPageHeaderSize + static_cast<uint64_t>(page.dataSize));
            continue;
        }
        if (littleEndian32(file.data() + at) == kR2004SectionMapType)
            walked.sectionMaps.push_back(at);
        at += kR2004PageAlignment;
    }
    for (const R2004DataPage& page : walked.pages)
        walked.byPlace.emplace(std::make_pair(page.section, page.startOffset), &page);
    return walked;
}

// The bytes of a section from its start for as long as each page, taken in
// order of their start offsets, begins where those before it reach. True
// when every page was placed.
bool placePages(const std::vector<const R2004DataPage*>& pages, bool compressed, uint32_t maxPageSize,
                std::vector<uint8_t>& out)
{
    out.clear();
    std::vector<uint8_t> buffer;
    for (const R2004DataPage* page : pages) {
        if (page->startOffset > out.size())
            return false;
        if (compressed) {
            if (!dwgDecompressR2004(page->data, page->dataSize, maxPageSize, buffer))
                return false;
        } else {
            buffer.assign(page->data, page->data + std::min<uint32_t>(page->dataSize, maxPageSize));
        }
        const std::size_t start = static_cast<std::size_t>(page->startOffset);
        if (out.size() < start + buffer.size())
            out.resize(start + buffer.size());
        if (!buffer.empty())
            std::memcpy(out.data() + start, buffer.data(), buffer.size());
    }
    return true;
}

// A section of the section map from the walked pages. True when it is
// whole; out keeps what could be placed, no more than its size.
bool assembleListed(const WalkedFile& walked, const R2004Section& section, std::vector<uint8_t>& out)
{
    out.clear();
    if (section.encrypted == 1 || section.maxPageSize == 0 || section.maxPageSize > kR2004MaxPageSize)
        return false;
    std::vector<R2004SectionPage> listed = section.pages;
    std::stable_sort(listed.begin(), listed.end(),
                     [](const R2004SectionPage& a, const R2004SectionPage& b) { return a.startOffset < b.startOffset; });
    std::vector<const R2004DataPage*> pages;
    bool allFound = true;
    for (const R2004SectionPage& entry : listed) {
        const auto found = walked.byPlace.find(std::make_pair(section.id, entry.startOffset));
        if (found == walked.byPlace.end()) {
            allFound = false;
            break;
        }
        pages.push_back(found->second);
    }
    const bool placed = placePages(pages, section.compressed == 2, section.maxPageSize, out);
    const bool whole = allFound && placed && out.size() >= section.size;
    if (out.size() > section.size)
        out.resize(static_cast<std::size_t>(section.size));
    return whole;
}

// Through a section map found on the walk: the one the file's header names
// may be cut off, an older one may have survived elsewhere.
bool readFoundSectionMap(const std::vector<uint8_t>& file, const WalkedFile& walked,
                         std::vector<R2004Section>& sections)
{
    std::vector<uint8_t> map;
    for (uint64_t at : walked.sectionMaps) {
        sections.clear();
        // A page is at least one alignment long.
        if (readR2004SystemPage(file, at, kR2004SectionMapType, map)
            && readR2004SectionMap(map, file.size() / kR2004PageAlignment, sections))
            return true;
    }
    sections.clear();
    return false;
}

bool sectionsThroughMap(const WalkedFile& walked, const std::vector<R2004Section>& infos,
                        DwgContainerSections& sections)
{
    const auto named = [&](const char* name) -> const R2004Section* {
        for (const R2004Section& info : infos)
            if (info.name == name)
                return &info;
        return nullptr;
    };
    if (const R2004Section* header = named("AcDb:Header"))
        assembleListed(walked, *header, sections.header);
    if (const R2004Section* classes = named("AcDb:Classes"))
        assembleListed(walked, *classes, sections.classes);
    if (const R2004Section* objectMap = named("AcDb:Handles"))
        assembleListed(walked, *objectMap, sections.objectMap);
    if (const R2004Section* templ = named("AcDb:Template")) {
        if (templ->pages.empty() && templ->size <= kR2004MaxTemplateSize)
            sections.templateSection.assign(static_cast<std::size_t>(templ->size), 0);
        else if (!assembleListed(walked, *templ, sections.templateSection))
            sections.templateSection.clear();
    }
    // The drawing properties where their pages survive; a section listed
    // without pages holds none.
    const R2004Section* summary = named("AcDb:SummaryInfo");
    if (summary && !summary->pages.empty() && !assembleListed(walked, *summary, sections.summaryInfo)) {
        sections.summaryInfo.clear();
        sections.summaryInfoNotFound = true;
    }
    const R2004Section* objects = named("AcDb:AcDbObjects");
    if (!objects)
        return false;
    sections.objectDataShort = !assembleListed(walked, *objects, sections.objectData);
    return !sections.objectData.empty();
}

enum class SectionKind { Other, Header, Classes, ObjectMap, Objects };

// What a section is by how its first page begins: the header and classes
// sections by their sentinels, the objects section by its marker, the
// object map by its first page's size and CRC.
SectionKind kindOfSection(const std::vector<uint8_t>& start)
{
    if (start.size() >= 16 && std::memcmp(start.data(), kDwgHeaderSentinelStart, 16) == 0)
        return SectionKind::Header;
    if (start.size() >= 16 && std::memcmp(start.data(), kDwgClassesSentinelStart, 16) == 0)
        return SectionKind::Classes;
    if (start.size() >= 4 && littleEndian32(start.data()) == kDwgR2004ObjectsMarker)
        return SectionKind::Objects;
    if (start.size() >= 4) {
        const std::size_t pageSize = (static_cast<std::size_t>(start[0]) << 8) | start[1];
        if (pageSize >= 2 && start.size() - pageSize >= 2 && pageSize <= start.size()) {
            const uint16_t stored = static_cast<uint16_t>((start[pageSize] << 8) | start[pageSize + 1]);
            if (dwgCrc16(0xC0C1, start.data(), pageSize) == stored)
                return SectionKind::ObjectMap;
        }
    }
    return SectionKind::Other;
}

// Without a section map: the pages grouped by the section number they
// carry, each compressed section told by its start. The first section of a
// kind in the file is taken.
bool sectionsByContent(const WalkedFile& walked, DwgContainerSections& sections)
{
    std::map<uint32_t, std::vector<const R2004DataPage*>> bySection;
    std::vector<uint32_t> order;
    for (const R2004DataPage& page : walked.pages) {
        std::vector<const R2004DataPage*>& group = bySection[page.section];
        if (group.empty())
            order.push_back(page.section);
        group.push_back(&page);
    }
    bool found[5] = {};
    std::vector<uint8_t>* targets[5] = {nullptr, &sections.header, &sections.classes, &sections.objectMap,
                                        &sections.objectData};
    std::vector<uint8_t> start;
    for (uint32_t id : order) {
        std::vector<const R2004DataPage*>& group = bySection[id];
        std::stable_sort(group.begin(), group.end(), [](const R2004DataPage* a, const R2004DataPage* b) {
            return a->startOffset < b->startOffset;
        });
        // A page twice at one place: the first in the file.
        group.erase(std::unique(group.begin(), group.end(),
                                [](const R2004DataPage* a, const R2004DataPage* b) {
                                    return a->startOffset == b->startOffset;
                                }),
                    group.end());
        if (group.front()->startOffset != 0
            || !dwgDecompressR2004(group.front()->data, group.front()->dataSize, kR2004MaxPageSize, start))
            continue;
        const int kind = static_cast<int>(kindOfSection(start));
        if (kind == 0 || found[kind])
            continue;
        found[kind] = true;
        placePages(group, true, kR2004MaxPageSize, *targets[kind]);
    }
    return !sections.objectData.empty();
}

} // namespace

bool salvageR2004Sections(const std::vector<uint8_t>& file, DwgContainerSections& sections)
{
    const WalkedFile walked = walkPages(file);
    std::vector<R2004Section> infos;
    if (readFoundSectionMap(file, walked, infos))
        return sectionsThroughMap(walked, infos, sections);
    sections.lostParts.push_back("section map");
    // Nothing tells the drawing properties' pages without the map.
    sections.summaryInfoNotFound = true;
    return sectionsByContent(walked, sections);
}
