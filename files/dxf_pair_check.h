#pragma once

#include <string_view>

// Whether a group pair may be written as it is: a code a DXF file can hold
// (1 to 1071; 0 only starts a record) with a value its type accepts (a
// number where the code takes one, hexadecimal for handles, one line of
// text). A pair that fails would make the file unreadable.
bool dxfPairWritable(int code, std::wstring_view value);
