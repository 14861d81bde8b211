#pragma once

// The printer: the texts the user sees for Lisp values.

#include "lisp_cell.h"

#include <cstdint>
#include <string>

// Added to an object id when an entity name is printed; set at start-up.
extern std::int32_t entityNameBase;

// Prints lists with a stack of its own, so any nesting prints.
std::wstring lispToText(const LispCell& cell);
// A two- or three-element list as its elements joined by commas, else "nil".
std::wstring lispPointText(const LispCell& cell);
// The cell's text unchanged.
std::wstring lispCellText(const LispCell& cell);

// Numbers as the printer writes them, whatever the locale: "%ld" and "%.3f".
std::wstring lispIntegerText(std::int32_t value);
std::wstring lispRealText(double value, int decimals = 3);
// The leading decimal integer of a text, as the C library reads it (blanks,
// a sign, digits), held to the 32-bit range; 0 without digits.
std::int32_t lispLeadingInteger(std::wstring_view text) noexcept;
