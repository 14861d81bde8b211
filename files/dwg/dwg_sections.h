#pragma once

#include "dwg_file.h"
#include "dwg_version.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DxfTextDecoder;

// The readers of the sections that R13 to R2004 files share once their
// container has handed them over. Each is bounds-checked and fails on any
// read past its data.

struct DwgSectionContext {
    DwgVersion version = DwgVersion::Unknown;
    const DxfTextDecoder* decoder = nullptr;
};

struct DwgObjectLocation {
    uint64_t handle = 0;
    int64_t offset = 0;
};

// The data of a section framed by a start sentinel, an RL size, the data
// and a CRC: its offset and size; false when the frame does not check out.
bool dwgSectionData(const std::vector<uint8_t>& section, const uint8_t (&sentinel)[16], std::size_t& begin,
    std::size_t& size);

// The CLASSES section, sentinels included.
bool readDwgClasses(const std::vector<uint8_t>& section, const DwgSectionContext& context,
    std::vector<DwgClass>& classes);

// The object map: pages of delta-encoded handle and offset pairs, each page
// with its big-endian size and CRC. Ends at the empty page.
// A section cut short by the file's end (cut) keeps the pages before the cut.
bool readDwgObjectMap(const std::vector<uint8_t>& section, std::vector<DwgObjectLocation>& locations,
                      bool cut = false);

// The header variables section, read as far as the handles of the tables
// and of the model and paper space blocks, with the values a save writes
// back.
bool readDwgHeaderHandles(const std::vector<uint8_t>& section, const DwgSectionContext& context,
    DwgHeaderHandles& handles);

// $MEASUREMENT (0 imperial, 1 metric) from the template section: an RS
// description length, the description and the RS value. -1 when the
// section is empty, short or holds another value.
int readDwgMeasurement(const std::vector<uint8_t>& templateSection);

// Reads an object's size and type at a location; false when it lies outside
// the data. Fills handle, type, start, offset and size.
bool locateDwgObject(const std::vector<uint8_t>& data, const DwgObjectLocation& location, DwgVersion version,
    DwgObjectEntry& entry);

// The objects of an objects section read one after the other from its
// start (after the marker an R2004 section opens with), for a file whose
// object map is lost: each is framed by its size and CRC and gives its own
// handle. Stops at the first that does not check out; true when the data
// ends after an object or the zero size that pads the section follows one,
// false when the data ends inside an object or an object is damaged.
// From is where the walk begins (0: the section's start); the locations
// keep their offsets into data.
bool scanDwgObjects(const std::vector<uint8_t>& data, DwgVersion version, std::vector<DwgObjectLocation>& locations,
                    std::size_t from = 0);

// For an object map cut short: adds the objects it does not place, found
// by walking the objects one after the other from the first object of the
// data (firstObject, 0 when unknown) and from the first the map places. A
// walk stops at the first object that does not check out and goes on from
// the next object the map places after it.
void addDwgObjectsNotPlaced(const std::vector<uint8_t>& data, DwgVersion version, std::size_t firstObject,
                            std::vector<DwgObjectLocation>& locations);

// Where the first object after from lies, for an R13 to R2000 file whose
// object map is lost: the objects follow the classes section after what
// lies between (padding, a preview image). Each place within limit bytes is
// tried, an object there taken when its size, type and CRC check out and so
// does the next one, or the data ends with it. False when none does.
bool findFirstDwgObject(const std::vector<uint8_t>& data, DwgVersion version, std::size_t from, std::size_t limit,
                        std::size_t& found);

// The value an R2004 objects section begins with.
constexpr uint32_t kDwgR2004ObjectsMarker = 0x0DCA;

// The 16-byte sentinels that open the sections.
extern const uint8_t kDwgHeaderSentinelStart[16];
extern const uint8_t kDwgClassesSentinelStart[16];
