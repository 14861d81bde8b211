#include "dwg_decode_objects.h"

namespace {

// The count of references that follow, checked against what the handle
// stream can still hold (a reference takes at least a byte).
bool referencesFit(const DwgObjectStreams& streams, int32_t count)
{
    return dwgCountFits(streams.handles, count, 8);
}

// A sound object's data ends where its handles begin, but for the bits
// that pad it to a byte.
bool dataEnds(const DwgBitReader& data)
{
    return data.ok() && data.bitsLeft() < 8;
}

} // namespace

bool decodeDwgDictionary(DwgObjectStreams& streams, DwgDictionary& dictionary)
{
    DwgBitReader& d = streams.data;
    const int32_t count = d.readBL();
    if (streams.version == DwgVersion::R14)
        d.readRC(); // always 0
    if (dwgIsR2000OrLater(streams.version)) {
        dictionary.cloning = d.readBS();
        dictionary.hardOwner = d.readRC() != 0;
    }
    // A name takes at least its length of two bits.
    if (!d.ok() || !dwgCountFits(d, count, 2) || !referencesFit(streams, count))
        return false;
    dictionary.entries.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        dictionary.entries.emplace_back(d.readTV(), 0);
    if (!dataEnds(d))
        return false;
    for (auto& entry : dictionary.entries)
        entry.second = streams.readHandle();
    return streams.ok();
}

bool decodeDwgGroup(DwgObjectStreams& streams, DwgGroup& group)
{
    DwgBitReader& d = streams.data;
    group.description = d.readTV();
    group.unnamed = d.readBS() != 0;
    group.selectable = d.readBS() != 0;
    const int32_t count = d.readBL();
    if (!dataEnds(d) || !referencesFit(streams, count))
        return false;
    group.members.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        group.members.push_back(streams.readHandle());
    return streams.ok();
}

bool decodeDwgSortTable(DwgObjectStreams& streams, DwgSortTable& table)
{
    DwgBitReader& d = streams.data;
    const int32_t count = d.readBL();
    // The sort handles are in the data, each of at least a byte.
    if (!d.ok() || !dwgCountFits(d, count, 8) || !referencesFit(streams, count))
        return false;
    table.entries.resize(static_cast<std::size_t>(count));
    for (auto& entry : table.entries)
        entry.second = d.readHandle().value;
    if (!dataEnds(d))
        return false;
    table.block = streams.readHandle();
    for (auto& entry : table.entries)
        entry.first = streams.readHandle();
    return streams.ok();
}
