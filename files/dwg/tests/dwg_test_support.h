/*
 * Stateless inline functions turn handles, names and files into values a test can compare, and
 * addDwgObject fills a DwgDrawing by hand, so that a lookup by handle finds the object. Bits grows
 * a byte buffer one bit at a time: its append calls return the object and so can be chained, and
 * each of them ends in push. reader() then hands the bytes to a DwgBitReader.
 */
#pragma once

// Helpers of the DWG decoding tests: paths of the shared test data,
// printable forms of handles and names, hand-made decoded objects and bit
// strings.

#include "dwg/dwg_objects.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

inline std::filesystem::path testdata(const std::string& relative)
{
    return std::filesystem::path(TARVEX_TESTDATA_DIR) / relative;
}

// A file that can't be opened gives an empty vector, not an error.
inline std::vector<uint8_t> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline std::string hexHandle(DwgHandle handle)
{
    char text[32];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(handle));
    return text;
}

// Each character from 128 up becomes "?", so two different names can come out equal.
inline std::string narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Text as hexadecimal code points joined by ",", "-" when empty.
inline std::string hexText(const std::wstring& text)
{
    if (text.empty())
        return "-";
    std::string out;
    for (wchar_t c : text) {
        char part[16];
        std::snprintf(part, sizeof part, "%s%x", out.empty() ? "" : ",", static_cast<unsigned>(c));
        out += part;
    }
    return out;
}

// Gives "?" when the entity's layer handle leads to no DwgLayer.
inline std::wstring layerName(const DwgDrawing& drawing, const DwgObject& object)
{
    const DwgLayer* layer = drawing.findAs<DwgLayer>(object.entity.layer);
    return layer ? layer->entry.name : L"?";
}

// Appends an object to a decoded drawing and indexes it under its handle.
inline DwgHandle addDwgObject(DwgDrawing& dwg, DwgHandle handle, int type, DwgObjectKind kind, DwgObjectData data)
{
    DwgObject object;
    object.handle = handle;
    object.type = type;
    object.fileType = type;
    object.kind = kind;
    // Taken before the push_back below, so it is the position the object will have.
    object.index = dwg.objects.size();
    object.data = std::move(data);
    // A handle added twice leads to the later object, though both stay in the list.
    dwg.indexByHandle[object.handle] = object.index;
    dwg.objects.push_back(std::move(object));
    return dwg.objects.back().handle;
}

// Builds a bit string as DWG stores it: most significant bit first.
class Bits {
public:
    // Characters other than 0 and 1 are skipped, so spaces may group the bits.
    Bits& bits(const std::string& text)
    {
        for (char c : text) {
            if (c == '0' || c == '1')
                push(c == '1');
        }
        return *this;
    }
    Bits& byte(uint8_t value)
    {
        for (int i = 7; i >= 0; --i)
            push(((value >> i) & 1) != 0);
        return *this;
    }
    Bits& bytes(std::initializer_list<uint8_t> values)
    {
        for (uint8_t v : values)
            byte(v);
        return *this;
    }
    // Low byte first: 0x1234 is stored as 34 12.
    Bits& rs(uint16_t v) { return byte(static_cast<uint8_t>(v)).byte(static_cast<uint8_t>(v >> 8)); }
    Bits& rl(uint32_t v) { return rs(static_cast<uint16_t>(v)).rs(static_cast<uint16_t>(v >> 16)); }
    Bits& rd(double v)
    {
        uint64_t raw;
        std::memcpy(&raw, &v, sizeof raw);
        for (int i = 0; i < 8; ++i)
            byte(static_cast<uint8_t>(raw >> (8 * i)));
        return *this;
    }
    std::size_t size() const { return count_; }
    const std::vector<uint8_t>& data() const { return data_; }
    // The size passed is in whole bytes: after 10 bits the reader gets 2 bytes, the last 6 bits
    // zero.
    DwgBitReader reader(DwgVersion version = DwgVersion::R2000) const
    {
        return DwgBitReader(data_.data(), data_.size(), version);
    }

private:
    void push(bool bit)
    {
        if (count_ % 8 == 0)
            data_.push_back(0);
        // The tenth bit, with count_ at 9, sets 0x40 of the second byte.
        if (bit)
            data_.back() |= static_cast<uint8_t>(0x80 >> (count_ % 8));
        ++count_;
    }
    std::vector<uint8_t> data_;
    std::size_t count_ = 0;
};
