/*
 * Maps the six characters at a file's start to a release and back. One table serves both
 * directions, while the import codes and the decodable releases are listed separately, so a new
 * release has to be considered in each. Strings the table lacks are tried against the older
 * patterns before they count as Unknown.
 */
#include "dwg_version.h"

#include <cstring>

namespace {

struct VersionName {
    const char* text;
    DwgVersion version;
};

constexpr VersionName kVersions[] = {
    {"AC1012", DwgVersion::R13},   {"AC1014", DwgVersion::R14},   {"AC1015", DwgVersion::R2000},
    {"AC1018", DwgVersion::R2004}, {"AC1021", DwgVersion::R2007}, {"AC1024", DwgVersion::R2010},
    {"AC1027", DwgVersion::R2013}, {"AC1032", DwgVersion::R2018},
};

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// "AC1.40", "AC2.10", "AC1001" to "AC1009" and R13's predecessors.
bool isOlderRelease(const uint8_t* s)
{
    if (s[0] != 'A' || s[1] != 'C')
        return false;
    if ((s[2] == '1' || s[2] == '2') && s[3] == '.' && isDigit(s[4]) && isDigit(s[5]))
        return true;
    if (s[2] == '1' && s[3] == '0' && isDigit(s[4]) && isDigit(s[5])) {
        const int number = (s[4] - '0') * 10 + (s[5] - '0');
        // AC1009 gives 9 and passes; AC1013 gives 13, is not in the table either, and ends as
        // Unknown.
        return number >= 1 && number <= 11;
    }
    return false;
}

} // namespace

DwgVersion detectDwgVersion(const uint8_t* data, std::size_t size)
{
    if (!data || size < 6)
        return DwgVersion::Unknown;
    for (const VersionName& entry : kVersions) {
        // Compares exactly six bytes, so the data needs no closing zero and whatever follows is
        // ignored.
        if (std::memcmp(data, entry.text, 6) == 0)
            return entry.version;
    }
    return isOlderRelease(data) ? DwgVersion::PreR13 : DwgVersion::Unknown;
}

int dwgVersionCode(DwgVersion version)
{
    switch (version) {
    case DwgVersion::R13: return 1;
    case DwgVersion::R14: return 2;
    case DwgVersion::R2000: return 3;
    case DwgVersion::R2004: return 4;
    case DwgVersion::R2007: return 5;
    case DwgVersion::R2010: return 6;
    default: return 0;
    }
}

const char* dwgVersionString(DwgVersion version)
{
    for (const VersionName& entry : kVersions) {
        if (entry.version == version)
            return entry.text;
    }
    return "";
}

bool dwgVersionDecodable(DwgVersion version)
{
    // Narrower than having an import code: R2007 and R2010 have one but are not decodable.
    return version == DwgVersion::R13 || version == DwgVersion::R14 || version == DwgVersion::R2000
        || version == DwgVersion::R2004;
}
