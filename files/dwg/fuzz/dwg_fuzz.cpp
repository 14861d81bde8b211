// libFuzzer target for the DWG container. An input that starts with "AC" is
// opened as a whole file and every object's bits are read through. Other
// inputs feed one reader directly: the first byte picks it, the second the
// release, and the CRC frames the readers check are built around the rest,
// so mutations reach past them; or one object decoder gets the rest split
// into its data and handle streams.

#include "dwg_bit_reader.h"
#include "dwg_decode_entities.h"
#include "dwg_decompress.h"
#include "dwg_file.h"
#include "dwg_sections.h"
#include "dxf_text.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr DwgVersion kVersions[] = {DwgVersion::R13, DwgVersion::R14, DwgVersion::R2000, DwgVersion::R2004};

// Reads value after value of every kind until the reader fails.
void readEverything(DwgBitReader& reader, unsigned start)
{
    for (unsigned k = start; reader.ok() && k < start + 4096; ++k) {
        switch (k % 24) {
        case 0: reader.readBit(); break;
        case 1: reader.readBits2(); break;
        case 2: reader.readBits3(); break;
        case 3: reader.readBS(); break;
        case 4: reader.readBL(); break;
        case 5: reader.readBLL(); break;
        case 6: reader.readBD(); break;
        case 7: reader.readDD(1.0); break;
        case 8: reader.readRC(); break;
        case 9: reader.readRS(); break;
        case 10: reader.readRL(); break;
        case 11: reader.readRD(); break;
        case 12: reader.read2RD(); break;
        case 13: reader.read3BD(); break;
        case 14: reader.readBT(); break;
        case 15: reader.readBE(); break;
        case 16: reader.readMC(); break;
        case 17: reader.readUMC(); break;
        case 18: reader.readMS(); break;
        case 19: reader.readHandle().absolute(0x20); break;
        case 20: reader.readTV(); break;
        case 21: reader.readCMC(); break;
        case 22: reader.readENC(); break;
        default: reader.readCRC(); break;
        }
    }
}

void fuzzFile(const uint8_t* data, std::size_t size)
{
    DwgFile file;
    if (!file.open(std::vector<uint8_t>(data, data + size)))
        return;
    const DwgHeaderHandles& handles = file.headerHandles();
    for (uint64_t handle : {handles.blockControl, handles.layerControl, handles.dimStyleControl,
             handles.modelSpaceBlock, handles.paperSpaceBlock}) {
        if (const DwgObjectEntry* entry = file.findObject(handle))
            file.typeName(*entry);
    }
    unsigned start = 0;
    for (const DwgObjectEntry& entry : file.objects()) {
        file.typeName(entry);
        file.objectCrcMatches(entry);
        DwgBitReader reader = file.objectReader(entry);
        readEverything(reader, start++);
    }
}

// A section as the readers expect it: sentinel, size, data, CRC.
std::vector<uint8_t> framedSection(const uint8_t (&sentinel)[16], const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> section(sentinel, sentinel + 16);
    for (int i = 0; i < 4; ++i)
        section.push_back(static_cast<uint8_t>(size >> (8 * i)));
    section.insert(section.end(), data, data + size);
    const uint16_t crc = dwgCrc16(0xC0C1, section.data() + 16, section.size() - 16);
    section.push_back(static_cast<uint8_t>(crc));
    section.push_back(static_cast<uint8_t>(crc >> 8));
    return section;
}

// Object map pages of the data, each with its size and CRC, then the empty page.
std::vector<uint8_t> framedObjectMap(const uint8_t* data, std::size_t size)
{
    std::vector<uint8_t> map;
    std::size_t done = 0;
    do {
        const std::size_t chunk = size - done < 2030 ? size - done : 2030;
        const std::size_t pageStart = map.size();
        const std::size_t pageSize = chunk + 2;
        map.push_back(static_cast<uint8_t>(pageSize >> 8));
        map.push_back(static_cast<uint8_t>(pageSize));
        map.insert(map.end(), data + done, data + done + chunk);
        const uint16_t crc = dwgCrc16(0xC0C1, map.data() + pageStart, pageSize);
        map.push_back(static_cast<uint8_t>(crc >> 8));
        map.push_back(static_cast<uint8_t>(crc));
        done += chunk;
    } while (done < size);
    const uint8_t empty[2] = {0x00, 0x02};
    const uint16_t crc = dwgCrc16(0xC0C1, empty, 2);
    map.insert(map.end(), empty, empty + 2);
    map.push_back(static_cast<uint8_t>(crc >> 8));
    map.push_back(static_cast<uint8_t>(crc));
    return map;
}

// The decoders of the kinds only carried, on data and handle streams cut
// from the body at its first byte.
void fuzzCarriedDecoder(unsigned which, DwgVersion version, const uint8_t* body, std::size_t size)
{
    if (size < 1)
        return;
    const std::size_t cut = 1 + (size - 1) * body[0] / 256;
    DwgObjectStreams streams;
    streams.version = version;
    streams.self = 0x20;
    streams.data = DwgBitReader(body + 1, cut - 1, version);
    streams.handles = DwgBitReader(body + cut, size - cut, version);
    DwgEntityCommon common;
    switch (which % 7) {
    case 0: { DwgMline r; decodeDwgMline(streams, common, r); break; }
    case 1: { DwgMlineStyle r; decodeDwgMlineStyle(streams, r); break; }
    case 2: { DwgModelerGeometry r; decodeDwgModelerGeometry(streams, r); break; }
    case 3: { DwgWipeout r; decodeDwgWipeout(streams, r); break; }
    case 4: { DwgOleFrame r; decodeDwgOleFrame(streams, r); break; }
    case 5: { DwgLight r; decodeDwgLight(streams, r); break; }
    default: { DwgMesh r; decodeDwgMesh(streams, r); break; }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size >= 2 && data[0] == 'A' && data[1] == 'C') {
        fuzzFile(data, size);
        return 0;
    }
    if (size < 2)
        return 0;
    const DwgVersion version = kVersions[data[1] % 4];
    const uint8_t* body = data + 2;
    const std::size_t bodySize = size - 2;

    static DxfTextDecoder decoder;
    DwgSectionContext context{version, &decoder};
    switch (data[0] % 6) {
    case 0: {
        std::vector<DwgClass> classes;
        readDwgClasses(framedSection(kDwgClassesSentinelStart, body, bodySize), context, classes);
        break;
    }
    case 1: {
        DwgHeaderHandles handles;
        readDwgHeaderHandles(framedSection(kDwgHeaderSentinelStart, body, bodySize), context, handles);
        break;
    }
    case 2: {
        std::vector<DwgObjectLocation> locations;
        if (readDwgObjectMap(framedObjectMap(body, bodySize), locations)) {
            const std::vector<uint8_t> objects(body, body + bodySize);
            for (const DwgObjectLocation& location : locations) {
                DwgObjectEntry entry;
                locateDwgObject(objects, location, version, entry);
            }
        }
        break;
    }
    case 3: {
        std::vector<uint8_t> out;
        dwgDecompressR2004(body, bodySize, 0x7400, out);
        break;
    }
    case 4:
        fuzzCarriedDecoder(data[0] / 6, version, body, bodySize);
        break;
    default: {
        DwgBitReader reader(body, bodySize, version);
        reader.setTextDecoder(&decoder);
        readEverything(reader, data[0]);
        break;
    }
    }
    return 0;
}
