#pragma once

// Helpers of the DWG decoding tests: paths of the shared test data,
// printable forms of handles and names, and hand-made decoded objects.

#include "dwg/dwg_objects.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

inline std::filesystem::path testdata(const std::string& relative)
{
    return std::filesystem::path(TARVEX_TESTDATA_DIR) / relative;
}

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
    object.index = dwg.objects.size();
    object.data = std::move(data);
    dwg.indexByHandle[object.handle] = object.index;
    dwg.objects.push_back(std::move(object));
    return dwg.objects.back().handle;
}
