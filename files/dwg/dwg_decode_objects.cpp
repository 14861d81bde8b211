#include "dwg_decode_objects.h"

#include "dxf_text.h"

#include <cstring>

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

// Reads the items of an XRECORD's data bytes: each a little-endian group
// code and its value.
class XRecordItemReader {
public:
    XRecordItemReader(const std::string& bytes, const DxfTextDecoder* decoder) : bytes_(bytes), decoder_(decoder) {}

    bool read(std::vector<DwgXRecordItem>& items)
    {
        while (at_ < bytes_.size()) {
            DwgXRecordItem item;
            std::int16_t code = 0;
            if (!fixed(code))
                return false;
            item.code = code;
            if (!readValue(dwgXRecordValueOf(code), item))
                return false;
            items.push_back(std::move(item));
        }
        return true;
    }

private:
    bool readValue(DwgXRecordValue kind, DwgXRecordItem& item)
    {
        switch (kind) {
        case DwgXRecordValue::Text: {
            // Its length, a code page (the file's is used) and the bytes.
            std::uint16_t length = 0;
            std::uint8_t codePage = 0;
            if (!fixed(length) || !fixed(codePage) || !has(length))
                return false;
            std::string text = bytes_.substr(at_, length);
            at_ += length;
            if (const std::size_t end = text.find('\0'); end != std::string::npos)
                text.resize(end);
            item.text = decode(text);
            return true;
        }
        case DwgXRecordValue::Binary: {
            std::uint8_t length = 0;
            if (!fixed(length) || !has(length))
                return false;
            item.bytes = bytes_.substr(at_, length);
            at_ += length;
            return true;
        }
        case DwgXRecordValue::Real:
            return fixed(item.real);
        case DwgXRecordValue::Point:
            return fixed(item.point.x) && fixed(item.point.y) && fixed(item.point.z);
        case DwgXRecordValue::Int8:
        case DwgXRecordValue::Bool:
            return integer<std::uint8_t>(item);
        case DwgXRecordValue::Int16:
            return integer<std::int16_t>(item);
        case DwgXRecordValue::Int32:
            return integer<std::int32_t>(item);
        case DwgXRecordValue::Int64:
            return integer<std::int64_t>(item);
        case DwgXRecordValue::Handle:
            return fixed(item.handle);
        case DwgXRecordValue::None:
            break;
        }
        return false;
    }

    template <class T> bool integer(DwgXRecordItem& item)
    {
        T value{};
        if (!fixed(value))
            return false;
        item.integer = value;
        return true;
    }

    // A value of the host's (little-endian) layout.
    template <class T> bool fixed(T& value)
    {
        if (!has(sizeof value))
            return false;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += sizeof value;
        return true;
    }

    bool has(std::size_t count) const { return count <= bytes_.size() - at_; }

    std::wstring decode(const std::string& bytes) const
    {
        if (decoder_)
            return decoder_->decode(bytes);
        return std::wstring(bytes.begin(), bytes.end());
    }

    const std::string& bytes_;
    const DxfTextDecoder* decoder_;
    std::size_t at_ = 0;
};

} // namespace

DwgXRecordValue dwgXRecordValueOf(int code)
{
    using V = DwgXRecordValue;
    struct Range {
        int first, last;
        V value;
    };
    // The value classes of the group codes; a point's second and third
    // codes (20 ..., 120 ...) come with its first.
    static constexpr Range kRanges[] = {
        {0, 4, V::Text},        {5, 5, V::Handle},      {6, 9, V::Text},        {10, 19, V::Point},
        {38, 59, V::Real},      {60, 79, V::Int16},     {90, 99, V::Int32},     {100, 102, V::Text},
        {105, 105, V::Handle},  {110, 119, V::Point},   {140, 149, V::Real},    {160, 169, V::Int64},
        {170, 179, V::Int16},   {210, 219, V::Point},   {270, 279, V::Int16},   {280, 289, V::Int8},
        {290, 299, V::Bool},    {300, 309, V::Text},    {310, 319, V::Binary},  {320, 369, V::Handle},
        {370, 389, V::Int16},   {390, 399, V::Handle},  {400, 409, V::Int16},   {410, 419, V::Text},
        {420, 429, V::Int32},   {430, 439, V::Text},    {440, 459, V::Int32},   {460, 469, V::Real},
        {470, 479, V::Text},    {480, 481, V::Handle},  {999, 1003, V::Text},   {1004, 1004, V::Binary},
        {1005, 1005, V::Handle}, {1006, 1009, V::Text}, {1010, 1019, V::Point}, {1040, 1059, V::Real},
        {1060, 1070, V::Int16}, {1071, 1071, V::Int32},
    };
    for (const Range& range : kRanges)
        if (code >= range.first && code <= range.last)
            return range.value;
    return V::None;
}

bool decodeDwgXRecord(DwgObjectStreams& streams, DwgXRecord& record)
{
    // From R2007 on strings are stored otherwise.
    if (dwgIsR2004OrLater(streams.version) && streams.version != DwgVersion::R2004)
        return false;
    DwgBitReader& d = streams.data;
    const int32_t size = d.readBL();
    if (!d.ok() || !dwgCountFits(d, size, 8))
        return false;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    if (!d.readBytes(bytes.size(), reinterpret_cast<uint8_t*>(bytes.data())))
        return false;
    if (dwgIsR2000OrLater(streams.version))
        record.cloning = d.readBS();
    // The references the data names follow in the handle stream; the data
    // holds their values itself.
    return dataEnds(d) && XRecordItemReader(bytes, d.textDecoder()).read(record.items);
}

bool decodeDwgDictionary(DwgObjectStreams& streams, DwgDictionary& dictionary)
{
    DwgBitReader& d = streams.data;
    const int32_t count = d.readBL();
    // One with a default gives its flags in every release, another from
    // R2000 on (R14 a byte of 0 instead).
    if (dictionary.withDefault || dwgIsR2000OrLater(streams.version)) {
        dictionary.cloning = d.readBS();
        dictionary.hardOwner = d.readRC() != 0;
    } else if (streams.version == DwgVersion::R14) {
        d.readRC();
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
    if (dictionary.withDefault)
        dictionary.defaultEntry = streams.readHandle();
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

bool decodeDwgDictionaryVariable(DwgObjectStreams& streams, DwgDictionaryVariable& variable)
{
    DwgBitReader& d = streams.data;
    variable.schema = d.readRC();
    variable.value = d.readTV();
    return dataEnds(d);
}

bool decodeDwgScale(DwgObjectStreams& streams, DwgScale& scale)
{
    DwgBitReader& d = streams.data;
    scale.flags = d.readBS();
    scale.name = d.readTV();
    scale.paperUnits = d.readBD();
    scale.drawingUnits = d.readBD();
    scale.unitScale = d.readBit() != 0;
    return dataEnds(d);
}
