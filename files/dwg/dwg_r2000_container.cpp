/*
 * Checks the file header's section locator, then copies the sections it points to out of the file.
 * If the object map is cut short or lost, it looks for the first object after the classes section,
 * so that objects can still be found by scanning. The failure text is set ahead of a group of
 * checks and cleared once they pass, so an early return already carries its reason. The file's
 * buffer is handed over as the very last step.
 */
#include "dwg_r2000_container.h"

#include "dwg_bit_reader.h"
#include "dwg_sections.h"

#include <cstring>
#include <string>

namespace {

// The record count takes the four bytes from 0x15, so the records begin at 0x19.
constexpr std::size_t kLocatorStart = 0x19;
// One byte of record number, four of seeker and four of size.
constexpr std::size_t kLocatorRecordSize = 9;

// Record numbers of the locator.
constexpr int kHeaderRecord = 0;
// The numbers 0 to 2 also index targets, found and names below, so they must stay in step with
// those arrays.
constexpr int kClassesRecord = 1;
constexpr int kObjectMapRecord = 2;
constexpr int kTemplateRecord = 4;

const uint8_t kFileHeaderSentinel[16] = {0x95, 0xA0, 0x4E, 0x28, 0x99, 0x82, 0x1A, 0xE5,
    0x5E, 0x41, 0xE0, 0x5F, 0x9D, 0x3A, 0x4D, 0x00};

} // namespace

std::string dwgCutFailure(std::size_t fileSize, const char* what)
{
    return "the file ends at byte " + std::to_string(fileSize) + ", before its " + what;
}

// On false, file is left as it was, but sections may already be partly filled.
bool readR2000Container(std::vector<uint8_t>& file, DwgContainerSections& sections)
{
    if (file.size() < kLocatorStart) {
        sections.failure = dwgCutFailure(file.size(), "section locator");
        return false;
    }
    const uint8_t* bytes = file.data();
    sections.codePage = bytes[0x13] | (bytes[0x14] << 8);
    const uint32_t recordCount = littleEndian32(bytes + 0x15);
    // The locator, its CRC and the sentinel after it must be in the file.
    sections.failure = "its section locator is damaged";
    // Dividing keeps a huge count from overflowing the product below. A file of 100 bytes has room
    // for (100 - 25) / 9 = 8 records.
    if (recordCount > (file.size() - kLocatorStart) / kLocatorRecordSize)
        return false;
    const std::size_t crcAt = kLocatorStart + recordCount * kLocatorRecordSize;
    // crcAt cannot lie past the end after the check above, so the subtraction does not wrap.
    if (file.size() - crcAt < 2 + sizeof kFileHeaderSentinel
        || std::memcmp(bytes + crcAt + 2, kFileHeaderSentinel, sizeof kFileHeaderSentinel) != 0)
        return false;
    // The header's CRC is XORed with a constant chosen by the number of records.
    static const uint16_t kCrcMasks[] = {0xA598, 0x8101, 0x3CC4, 0x8461};
    // Keeps the index into the four masks within 0 to 3.
    if (recordCount < 3 || recordCount > 6)
        return false;
    const uint16_t stored = static_cast<uint16_t>(bytes[crcAt] | (bytes[crcAt + 1] << 8));
    if ((dwgCrc16(0, bytes, crcAt) ^ kCrcMasks[recordCount - 3]) != stored)
        return false;
    sections.failure.clear();

    std::vector<uint8_t>* targets[3] = {&sections.header, &sections.classes, &sections.objectMap};
    bool found[3] = {false, false, false};
    std::size_t classesEnd = 0;
    for (uint32_t i = 0; i < recordCount; ++i) {
        const uint8_t* record = bytes + kLocatorStart + i * kLocatorRecordSize;
        const int number = record[0];
        const uint32_t seeker = littleEndian32(record + 1);
        const uint32_t size = littleEndian32(record + 5);
        // The seeker is tested first, so that the subtraction cannot wrap.
        const bool inFile = seeker <= file.size() && size <= file.size() - seeker;
        // A template outside the file is passed over without failing the read.
        if (number == kTemplateRecord && inFile)
            sections.templateSection.assign(bytes + seeker, bytes + seeker + size);
        if (number != kHeaderRecord && number != kClassesRecord && number != kObjectMapRecord)
            continue;
        // An object map cut short keeps its pages before the cut.
        const bool cutMap = number == kObjectMapRecord && !inFile && seeker < file.size();
        // One cut off whole: the objects before the cut are walked.
        if (number == kObjectMapRecord && seeker >= file.size()) {
            sections.partial = true;
            sections.cut = true;
            // Counts as found although objectMap stays empty, so the completeness check after the
            // loop lets it through.
            found[number] = true;
            continue;
        }
        if (!inFile && !cutMap) {
            static const char* const names[] = {"header section", "classes section", "object map"};
            sections.failure = seeker >= file.size() ? dwgCutFailure(file.size(), names[number])
                                                     : std::string("its ") + names[number] + " is damaged";
            return false;
        }
        // With a file of 1000 bytes, a map at 900 of size 300 keeps its first 100 bytes.
        targets[number]->assign(bytes + seeker, cutMap ? bytes + file.size() : bytes + seeker + size);
        if (number == kClassesRecord)
            classesEnd = std::size_t{seeker} + size;
        sections.objectMapCut = sections.objectMapCut || cutMap;
        found[number] = true;
    }
    if (!found[0] || !found[1] || !found[2]) {
        sections.failure = "its section locator lacks a section";
        return false;
    }
    if (sections.partial || sections.objectMapCut) {
        // The objects follow the classes section, after padding or a preview
        // image; without one object before the cut there is nothing to read.
        constexpr std::size_t SearchLimit = std::size_t{1} << 20;
        const DwgVersion version = detectDwgVersion(file.data(), file.size());
        const bool found = findFirstDwgObject(file, version, classesEnd, SearchLimit, sections.objectScanStart);
        // A map that is only cut short still succeeds without a scan start; one lost whole fails
        // below.
        if (!found)
            sections.objectScanStart = 0;
        if (sections.partial) {
            // Stays set when the function returns true, so a caller must not take a failure text
            // alone as a failed read.
            sections.failure = dwgCutFailure(file.size(), "object map");
            if (!found)
                return false;
        }
    }
    // Must come last, since bytes points into this buffer. Positions in objectData are therefore
    // file positions.
    sections.objectData = std::move(file);
    return true;
}
