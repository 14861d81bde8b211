#pragma once

#include "dwg_bit_reader.h"

#include <cstdint>
#include <string>
#include <vector>

// An object's extended data: per application (by the handle of its APPID),
// the items as DXF gives them, each under group code 1000 plus its stored
// code. Texts (1000) and braces (1002, "{" or "}") keep their text, reals
// and integers (1040 to 1042, 1070, 1071) their number, references (1003,
// 1005) their handle, points (1010 to 1013) their point and binary chunks
// (1004) their bytes.
struct DwgExtendedDataItem {
    std::int16_t code = 0;
    std::wstring text;
    double number = 0.0;
    std::uint64_t handle = 0;
    DwgPoint3 point;
    std::string bytes;
};

struct DwgExtendedData {
    std::uint64_t application = 0; // its APPID
    std::vector<DwgExtendedDataItem> items;
};

// Reads the extended data of an object (R13 to R2004) from reader, which
// spans it exactly: blocks of a BS size, the application's handle and that
// many bytes of items, ended by a size of 0. False when an item runs past
// its block or the data.
bool readDwgExtendedData(DwgBitReader& reader, std::vector<DwgExtendedData>& out);
