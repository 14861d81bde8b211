#pragma once

// The names of a file's text styles, linetypes and block records by their
// handles, for the table entries that refer to them by handle.

#include <cstdint>
#include <string>
#include <unordered_map>

struct DxfFileContext;

// Handle -> name of every STYLE, LTYPE and BLOCK_RECORD entry of the file's
// TABLES section. Reads from the start of the file and leaves the context
// where it was.
std::unordered_map<std::uint32_t, std::wstring> dxfTableRecordNames(DxfFileContext& context);
