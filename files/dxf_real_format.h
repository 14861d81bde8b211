#pragma once

// The text of a real in a DXF pair: fixed notation with six decimals, digit
// for digit what std::to_chars(first, last, value, std::chars_format::fixed,
// 6) writes (the exact binary value rounded half to even). Ordinary drawing
// coordinates take an integer path several times faster; other values go to
// std::to_chars. Returns the end of the text, or nullptr when it does not fit.
char* dxfFormatReal(char* first, char* last, double value);
