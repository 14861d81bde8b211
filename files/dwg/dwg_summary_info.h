#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DxfTextDecoder;

// The drawing properties an R2004 file keeps in a section of its own
// instead of the DWGPROPS record of older releases.
struct DwgSummaryInfo {
    std::wstring title;
    std::wstring subject;
    std::wstring author;
    std::wstring keywords;
    std::wstring comments;
    std::wstring lastSavedBy;
    std::wstring revision;
    std::wstring hyperlinkBase;
    double editingTime = 0.0; // days
    double created = 0.0;     // Julian days
    double modified = 0.0;
    // Name and value, in the file's order.
    std::vector<std::pair<std::wstring, std::wstring>> custom;

    // Whether any text, custom property or time is there.
    bool holdsAnything() const;
};

// Decodes the section: eight texts (a 16-bit length counting the closing
// zero, then bytes in the file's code page), the editing time and the two
// dates (days and milliseconds, 32 bits each), the count of custom
// properties and their name and value texts; the two words after them
// carry nothing kept. An empty section holds nothing. False when a field,
// a length or the count reaches past the section's end; info is then left
// empty.
bool readDwgSummaryInfo(const std::vector<uint8_t>& section, const DxfTextDecoder& decoder, DwgSummaryInfo& info);
