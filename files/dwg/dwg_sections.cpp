#include "dwg_sections.h"

#include "dwg_bit_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_set>

const uint8_t kDwgHeaderSentinelStart[16] = {0xCF, 0x7B, 0x1F, 0x23, 0xFD, 0xDE, 0x38, 0xA9,
    0x5F, 0x7C, 0x68, 0xB8, 0x4E, 0x6D, 0x33, 0x5F};
const uint8_t kDwgClassesSentinelStart[16] = {0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
    0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

namespace {

constexpr int64_t kMaxOffset = int64_t{1} << 48;

// The class numbers a file may use lie between 500 and the largest BS.
constexpr int kMaxClasses = 32768 - 500;

} // namespace

bool dwgSectionData(const std::vector<uint8_t>& section, const uint8_t (&sentinel)[16], std::size_t& begin,
    std::size_t& size)
{
    // Sentinel, RL size, data, RS CRC over size and data.
    if (section.size() < 16 + 4 || std::memcmp(section.data(), sentinel, 16) != 0)
        return false;
    const uint32_t declared = littleEndian32(section.data() + 16);
    if (declared > section.size() - 20 || section.size() - 20 - declared < 2)
        return false;
    const std::size_t crcAt = 20 + declared;
    const uint16_t stored = static_cast<uint16_t>(section[crcAt] | (section[crcAt + 1] << 8));
    if (dwgCrc16(0xC0C1, section.data() + 16, 4 + declared) != stored)
        return false;
    begin = 20;
    size = declared;
    return true;
}

bool readDwgClasses(const std::vector<uint8_t>& section, const DwgSectionContext& context,
    std::vector<DwgClass>& classes)
{
    classes.clear();
    std::size_t begin = 0;
    std::size_t size = 0;
    if (!dwgSectionData(section, kDwgClassesSentinelStart, begin, size))
        return false;
    DwgBitReader reader(section.data() + begin, size, context.version);
    reader.setTextDecoder(context.decoder);

    const bool r2004 = context.version == DwgVersion::R2004;
    int count = -1; // R13 to R2000: as many as the data holds
    if (r2004) {
        const int maxNumber = reader.readBS();
        reader.readRC();
        reader.readRC();
        reader.readBit();
        if (reader.error() || maxNumber < 499 || maxNumber - 499 > kMaxClasses)
            return false;
        count = maxNumber - 499;
    }

    // The smallest class record: seven fields of two bits or one.
    constexpr std::size_t kMinClassBits = 13;
    while (count < 0 ? reader.bitsLeft() >= kMinClassBits : static_cast<int>(classes.size()) < count) {
        if (static_cast<int>(classes.size()) >= kMaxClasses)
            return false;
        DwgClass cls;
        cls.number = static_cast<uint16_t>(reader.readBS());
        cls.proxyFlags = static_cast<uint16_t>(reader.readBS());
        cls.appName = reader.readTVBytes();
        cls.cppName = reader.readTVBytes();
        cls.dxfName = reader.readTVBytes();
        cls.wasZombie = reader.readBit() != 0;
        cls.itemClassId = static_cast<uint16_t>(reader.readBS());
        if (r2004) {
            cls.instanceCount = reader.readBL();
            cls.dwgVersion = reader.readBL();
            cls.maintenanceVersion = reader.readBL();
            reader.readBL();
            reader.readBL();
        }
        if (reader.error())
            return false;
        classes.push_back(std::move(cls));
    }
    return true;
}

namespace {

// The handle and offset pairs of one page of the object map, from their
// deltas; false at a pair that is damaged. A page cut by the file's end
// (cut) keeps the pairs wholly before the cut.
bool readMapPage(const uint8_t* data, std::size_t size, bool cut, std::vector<DwgObjectLocation>& locations)
{
    // Handles and offsets restart from zero on every page.
    DwgBitReader reader(data, size);
    uint64_t handle = 0;
    int64_t offset = 0;
    while (reader.bitsLeft() > 0) {
        const uint64_t handleDelta = reader.readUMC();
        const int64_t offsetDelta = reader.readMC();
        if (reader.error())
            return cut;
        // Offsets of objects in a file are far from the ends of the range.
        if ((offsetDelta > 0 && offset > kMaxOffset - offsetDelta)
            || (offsetDelta < 0 && offset < -kMaxOffset - offsetDelta))
            return false;
        handle += handleDelta;
        offset += offsetDelta;
        locations.push_back({handle, offset});
    }
    return true;
}

} // namespace

bool readDwgObjectMap(const std::vector<uint8_t>& section, std::vector<DwgObjectLocation>& locations, bool cut)
{
    locations.clear();
    std::size_t page = 0;
    while (true) {
        if (section.size() - page < 2)
            return cut; // no empty page at the end
        const std::size_t pageSize = (static_cast<std::size_t>(section[page]) << 8) | section[page + 1];
        if (pageSize < 2)
            return false;
        if (pageSize > section.size() - page || section.size() - page - pageSize < 2) {
            // The page the file's end cut, without its CRC: its whole pairs.
            if (cut && section.size() - page > 2)
                readMapPage(section.data() + page + 2, section.size() - page - 2, true, locations);
            return cut;
        }
        const uint16_t stored = static_cast<uint16_t>((section[page + pageSize] << 8) | section[page + pageSize + 1]);
        if (dwgCrc16(0xC0C1, section.data() + page, pageSize) != stored)
            return false;
        if (pageSize == 2)
            return true;
        if (!readMapPage(section.data() + page + 2, pageSize - 2, false, locations))
            return false;
        page += pageSize + 2;
    }
}

bool locateDwgObject(const std::vector<uint8_t>& data, const DwgObjectLocation& location, DwgVersion version,
    DwgObjectEntry& entry)
{
    if (location.offset < 0 || static_cast<uint64_t>(location.offset) >= data.size())
        return false;
    const std::size_t start = static_cast<std::size_t>(location.offset);
    DwgBitReader reader(data.data() + start, data.size() - start, version);
    const uint32_t size = reader.readMS();
    if (reader.error())
        return false;
    const std::size_t offset = start + reader.bitPosition() / 8;
    // The object and the CRC after it must lie inside the data.
    if (size > data.size() - offset || data.size() - offset - size < 2)
        return false;
    DwgBitReader typeReader(data.data() + offset, size, version);
    const int type = static_cast<uint16_t>(typeReader.readBS());
    if (typeReader.error())
        return false;
    entry.handle = location.handle;
    entry.type = type;
    entry.start = start;
    entry.offset = offset;
    entry.size = size;
    return true;
}

namespace {

// An object's frame: where its data begins and how long it is.
struct ObjectSpan {
    std::size_t offset = 0;
    uint32_t size = 0;
    std::size_t end() const { return offset + size + 2; } // after the CRC
};

// The object at start framed by its size, of a type a file can hold, no
// longer than maxSize; the CRC is not checked yet.
bool objectFrameAt(const std::vector<uint8_t>& data, DwgVersion version, std::size_t start, uint32_t maxSize,
                   ObjectSpan& frame)
{
    DwgBitReader reader(data.data() + start, data.size() - start, version);
    const uint32_t size = reader.readMS();
    if (reader.error() || size < 2 || size > maxSize)
        return false;
    const std::size_t offset = start + reader.bitPosition() / 8;
    if (size > data.size() - offset || data.size() - offset - size < 2)
        return false;
    DwgBitReader object(data.data() + offset, size, version);
    const int type = static_cast<uint16_t>(object.readBS());
    // The fixed types, or one of the classes (numbered from 500).
    const bool knownType = (type >= 1 && type <= 0x52) || (type >= 500 && type < 1500);
    if (object.error() || !knownType)
        return false;
    if (version >= DwgVersion::R2000 && object.readRL() > static_cast<uint64_t>(size) * 8)
        return false;
    frame.offset = offset;
    frame.size = size;
    return true;
}

bool frameCrcMatches(const std::vector<uint8_t>& data, std::size_t start, const ObjectSpan& frame)
{
    const std::size_t end = frame.offset + frame.size;
    const uint16_t stored = static_cast<uint16_t>(data[end] | (data[end + 1] << 8));
    return dwgCrc16(0xC0C1, data.data() + start, end - start) == stored;
}

} // namespace

bool findFirstDwgObject(const std::vector<uint8_t>& data, DwgVersion version, std::size_t from, std::size_t limit,
                        std::size_t& found)
{
    // Every byte is tried as a start: the cheap frame checks of an object
    // and of the one after it come before any CRC, and an object longer
    // than this is not taken as the first, so random bytes claiming a size
    // of megabytes cost nothing.
    constexpr uint32_t FirstObjectMaxSize = 1u << 20;
    const std::size_t last = std::min(data.size(), from + limit);
    for (std::size_t at = from; at < last; ++at) {
        ObjectSpan frame;
        ObjectSpan after;
        if (!objectFrameAt(data, version, at, FirstObjectMaxSize, frame))
            continue;
        const std::size_t next = frame.end();
        const bool atEnd = next >= data.size();
        if (!atEnd && !objectFrameAt(data, version, next, UINT32_MAX, after))
            continue;
        if (frameCrcMatches(data, at, frame) && (atEnd || frameCrcMatches(data, next, after))) {
            found = at;
            return true;
        }
    }
    return false;
}

bool scanDwgObjects(const std::vector<uint8_t>& data, DwgVersion version, std::vector<DwgObjectLocation>& locations,
                    std::size_t from)
{
    locations.clear();
    std::size_t start = from;
    if (start == 0 && data.size() >= 4 && littleEndian32(data.data()) == kDwgR2004ObjectsMarker)
        start = 4;
    while (start < data.size()) {
        DwgBitReader reader(data.data() + start, data.size() - start, version);
        const uint32_t size = reader.readMS();
        if (reader.error())
            return false;
        if (size == 0)
            return true;
        const std::size_t offset = start + reader.bitPosition() / 8;
        if (size > data.size() - offset || data.size() - offset - size < 2)
            return false;
        if (!frameCrcMatches(data, start, {offset, size}))
            return false;
        const std::size_t end = offset + size;
        // Type, then from R2000 on the size in bits, then the handle.
        DwgBitReader object(data.data() + offset, size, version);
        object.readBS();
        if (version >= DwgVersion::R2000)
            object.readRL();
        const DwgHandleRef handle = object.readHandle();
        if (object.error())
            return false;
        locations.push_back({handle.value, static_cast<int64_t>(start)});
        start = end + 2;
    }
    return start == data.size() && !locations.empty();
}

void addDwgObjectsNotPlaced(const std::vector<uint8_t>& data, DwgVersion version, std::size_t firstObject,
                            std::vector<DwgObjectLocation>& locations)
{
    std::vector<int64_t> placed;
    std::unordered_set<uint64_t> handles;
    placed.reserve(locations.size() + 1);
    if (firstObject > 0)
        placed.push_back(static_cast<int64_t>(firstObject));
    for (const DwgObjectLocation& location : locations) {
        if (location.offset >= 0)
            placed.push_back(location.offset);
        handles.insert(location.handle);
    }
    std::sort(placed.begin(), placed.end());
    std::vector<DwgObjectLocation> walked;
    auto next = placed.begin();
    while (next != placed.end()) {
        scanDwgObjects(data, version, walked, static_cast<std::size_t>(*next));
        std::size_t reached = static_cast<std::size_t>(*next) + 1;
        for (const DwgObjectLocation& location : walked) {
            if (handles.insert(location.handle).second)
                locations.push_back(location);
            reached = static_cast<std::size_t>(location.offset) + 1;
        }
        next = std::upper_bound(next, placed.end(), static_cast<int64_t>(reached));
    }
}

int readDwgMeasurement(const std::vector<uint8_t>& templateSection)
{
    const auto rs = [&](std::size_t at) { return templateSection[at] | (templateSection[at + 1] << 8); };
    if (templateSection.size() < 4)
        return -1;
    const std::size_t at = 2 + static_cast<std::size_t>(rs(0));
    if (at + 2 > templateSection.size())
        return -1;
    const int value = rs(at);
    return value == 0 || value == 1 ? value : -1;
}
