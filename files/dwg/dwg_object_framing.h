#pragma once

#include "dwg_bit_reader.h"
#include "dwg_objects.h"

#include <cstddef>

// Where the parts of one object lie, as bit positions in its reader.
struct DwgObjectFrame {
    int type = 0;
    DwgHandle handle = 0;
    std::size_t handleStreamStart = 0; // the handle references begin here
    std::size_t end = 0;               // the object's data ends here
};

// The two streams an object is read from: its own data (limited to the
// start of the handle references) and the handle references.
struct DwgObjectStreams {
    DwgBitReader data;
    DwgBitReader handles;
    DwgBitReader extendedData; // spans the object's extended data
    DwgVersion version = DwgVersion::R2000;
    DwgHandle self = 0;

    bool ok() const { return data.ok() && handles.ok(); }
    // The next handle reference, made absolute against the object's handle.
    DwgHandle readHandle() { return handles.readHandle().absolute(self); }
};

// Whether count items of at least bitsEach bits each can still be in the
// reader: the check before a count from the file sizes anything.
bool dwgCountFits(const DwgBitReader& reader, int64_t count, std::size_t bitsEach);

bool dwgIsR2000OrLater(DwgVersion version);
bool dwgIsR2004OrLater(DwgVersion version);

// Reads the start of an object from reader (at its first bit): type code,
// (R2000 and later) the size of its data in bits, its handle and its
// extended data, for an entity its graphics, and (R13, R14) the size of its
// data in bits. Fills frame and splits the rest into streams; false when
// any of it is missing or out of the object's bounds.
bool readDwgObjectFrame(const DwgBitReader& reader, bool entity, DwgObjectFrame& frame,
                        DwgObjectStreams& streams);
