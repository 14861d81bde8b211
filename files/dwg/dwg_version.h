#pragma once

#include <cstddef>
#include <cstdint>

// The release a DWG file was written for, known from the six-character
// version string at its start.
enum class DwgVersion : int {
    Unknown = 0,   // not a DWG version string
    PreR13,        // "AC1.40" to "AC1009" (R1.4 to R12)
    R13,           // "AC1012"
    R14,           // "AC1014"
    R2000,         // "AC1015"
    R2004,         // "AC1018"
    R2007,         // "AC1021"
    R2010,         // "AC1024"
    R2013,         // "AC1027"
    R2018,         // "AC1032"
};

// The version from the first bytes of a file; Unknown when fewer than six
// bytes are given or the string is not a DWG version.
DwgVersion detectDwgVersion(const uint8_t* data, std::size_t size);

// The version code of the import's version table: 1 R13, 2 R14, 3 R2000,
// 4 R2004, 5 R2007, 6 R2010, and 0 for every other file (older releases,
// R2013 and newer, not a DWG file).
int dwgVersionCode(DwgVersion version);

// "AC1015" and so on; "" for Unknown and PreR13.
const char* dwgVersionString(DwgVersion version);

// True for the releases whose container is decoded here (R13 to R2004).
bool dwgVersionDecodable(DwgVersion version);
