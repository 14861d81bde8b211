#pragma once

#include "carried_records.h"
#include "dwg_objects.h"

#include <charconv>
#include <string>
#include <vector>

// A text as a DXF value holds it: control characters as a caret and the
// letter 64 places on ("^J" for a line feed), a caret itself as "^ ".
inline std::wstring dwgCaretEncoded(const std::wstring& value)
{
    std::wstring out;
    out.reserve(value.size());
    for (const wchar_t ch : value) {
        if (ch < 0x20) {
            out += L'^';
            out += static_cast<wchar_t>(ch + 64);
        } else {
            out += ch;
            if (ch == L'^')
                out += L' ';
        }
    }
    return out;
}

// Puts decoded DWG values into the group pairs of a record in the order a
// DXF file of the kind holds them; reals in the shortest text that reads
// back as the same value, handles in hexadecimal.
class DwgPairWriter {
public:
    explicit DwgPairWriter(std::vector<CarriedPair>& pairs) : pairs_(pairs) {}

    void text(int code, const std::wstring& value)
    {
        pairs_.push_back({static_cast<std::int16_t>(code), dwgCaretEncoded(value)});
    }
    void integer(int code, long long value) { text(code, std::to_wstring(value)); }
    void real(int code, double value)
    {
        char buffer[32];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        text(code, std::wstring(buffer, end));
    }
    void point(int code, double x, double y, double z)
    {
        real(code, x);
        real(code + 10, y);
        real(code + 20, z);
    }
    void point(int code, const DwgPoint3& p) { point(code, p.x, p.y, p.z); }
    // The extrusion, left out when it is the default one.
    void extrusion(const DwgPoint3& p)
    {
        if (p.x != 0.0 || p.y != 0.0 || p.z != 1.0)
            point(210, p);
    }
    // A binary chunk in hexadecimal.
    void binary(int code, const std::string& bytes)
    {
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        std::wstring hex;
        hex.reserve(2 * bytes.size());
        for (const char byte : bytes) {
            hex += kHex[static_cast<unsigned char>(byte) >> 4];
            hex += kHex[static_cast<unsigned char>(byte) & 15];
        }
        text(code, hex);
    }
    void handle(int code, DwgHandle value)
    {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
        std::wstring hex(buffer, end);
        for (wchar_t& ch : hex)
            if (ch >= L'a' && ch <= L'f')
                ch = static_cast<wchar_t>(ch - L'a' + L'A');
        text(code, hex);
    }

private:
    std::vector<CarriedPair>& pairs_;
};
