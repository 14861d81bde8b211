/*
 * Splits one object record into the parts its decoder reads separately: the type, handle and end
 * go into a frame, and three bit readers are set up for the data, the handle references and the
 * extended data. The reader passed in is only copied, so its own position does not move. On a
 * false return the frame may already be partly filled.
 */
#include "dwg_object_framing.h"

bool dwgIsR2000OrLater(DwgVersion version)
{
    return version == DwgVersion::R2000 || version == DwgVersion::R2004 || version == DwgVersion::R2007
        || version == DwgVersion::R2010 || version == DwgVersion::R2013 || version == DwgVersion::R2018;
}

// Built on the R2000 list, so a version missing there fails both tests.
bool dwgIsR2004OrLater(DwgVersion version)
{
    return dwgIsR2000OrLater(version) && version != DwgVersion::R2000;
}

bool dwgCountFits(const DwgBitReader& reader, int64_t count, std::size_t bitsEach)
{
    // Dividing the bits left avoids an overflow in count times bitsEach: with 100 bits left and 8
    // each, 12 fits and 13 does not.
    if (count < 0 || bitsEach == 0)
        return false;
    return static_cast<uint64_t>(count) <= reader.bitsLeft() / bitsEach;
}

namespace {

// Moves past count bytes; false when they are not there.
bool skipBytes(DwgBitReader& reader, std::size_t count)
{
    if (count > reader.bitsLeft() / 8) {
        reader.setError();
        return false;
    }
    reader.seekBit(reader.bitPosition() + count * 8);
    return reader.ok();
}

// Extended data: blocks of a size, an application handle and that many
// bytes, ended by a size of 0. Only stepped over.
bool skipExtendedData(DwgBitReader& reader)
{
    while (reader.ok()) {
        const auto size = static_cast<uint16_t>(reader.readBS());
        if (size == 0)
            break;
        reader.readHandle();
        if (!skipBytes(reader, size))
            return false;
    }
    return reader.ok();
}

} // namespace

bool readDwgObjectFrame(const DwgBitReader& source, bool entity, DwgObjectFrame& frame,
                        DwgObjectStreams& streams)
{
    DwgBitReader reader = source;
    const DwgVersion version = reader.version();
    const std::size_t start = reader.bitPosition();
    const std::size_t end = reader.bitLimit();

    frame = DwgObjectFrame{};
    frame.end = end;
    frame.type = static_cast<uint16_t>(reader.readBS());
    std::size_t dataBits = 0;
    const bool sizeFirst = dwgIsR2000OrLater(version);
    if (sizeFirst)
        dataBits = reader.readRL();
    const DwgHandleRef handle = reader.readHandle();
    frame.handle = handle.value;
    // Copied before the skip, so it still stands at the first block; its limit is set once the
    // skip has found the end.
    DwgBitReader extendedData = reader;
    if (!skipExtendedData(reader))
        return false;
    extendedData.setBitLimit(reader.bitPosition());
    if (entity && reader.readBit() == 1) {
        const uint32_t graphicsSize = reader.readRL();
        if (!skipBytes(reader, graphicsSize))
            return false;
    }
    if (!sizeFirst)
        dataBits = reader.readRL();
    if (!reader.ok())
        return false;
    // The handle references start where the data ends; both lie inside the object.
    if (dataBits > end - start || start + dataBits < reader.bitPosition())
        return false;
    // The size counts from the type field, not from the current position: start 16 and size 200
    // put the handles at bit 216.
    frame.handleStreamStart = start + dataBits;

    streams.version = version;
    streams.self = frame.handle;
    streams.data = reader;
    streams.data.setBitLimit(frame.handleStreamStart);
    // Taken from source again to keep the object's full limit, since the data reader now stops
    // where the handles begin.
    streams.handles = source;
    streams.handles.seekBit(frame.handleStreamStart);
    streams.extendedData = extendedData;
    return streams.ok();
}
