#pragma once

// The names of a file's text styles, linetypes, layers and block records by
// their handles, for the records that refer to them by handle.

#include <cstdint>
#include <string>
#include <unordered_map>

struct DxfFileContext;

// Handle -> name of every STYLE, LTYPE, LAYER and BLOCK_RECORD entry of the file's
// TABLES section. Reads from the start of the file and leaves the context
// where it was.
std::unordered_map<std::uint32_t, std::wstring> dxfTableRecordNames(DxfFileContext& context);

// Handle -> shape file (group 3) of every STYLE entry without a name: the
// shape files complex linetypes take their shapes from.
std::unordered_map<std::uint32_t, std::wstring> dxfShapeFileStyles(DxfFileContext& context);

// Handle -> fixed height (group 40) of every STYLE entry that has one.
std::unordered_map<std::uint32_t, double> dxfTextStyleHeights(DxfFileContext& context);
