#pragma once

#include <string_view>

// Whether a group pair may be written as it is: a code a DXF file can hold
// (1 to 1071; 0 only starts a record) with a value its type accepts (a real
// or a whole number of its group's bits where the code takes one,
// hexadecimal for handles, one line of text). A pair that fails would make
// the file unreadable.
bool dxfPairWritable(int code, std::wstring_view value);

// The bits of an integer group's values: 8 (280-299), 16, 32 or 64 (160-169).
int dxfIntegerBits(int code);

// Whether value is a whole number of that many bits: digits with an optional
// sign, blanks around them; an empty value is none. 8 and 16 bits are taken
// signed or unsigned (a flag word written as 0..65535 keeps its bits), 32
// and 64 bits signed, as the reader returns them.
bool dxfWholeNumberFits(std::string_view value, int bits);
