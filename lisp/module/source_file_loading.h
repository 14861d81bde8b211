#pragma once

// A Lisp source file evaluated expression by expression, as APPLOAD and the
// menu file's Lisp sections load one.

#include "lisp_reader.h"

#include <string_view>
#include <vector>

// Evaluates the parts of a source file in turn in the global environment.
// Each error (a parenthesis that balances nothing, or the error an
// expression ends with) is shown at once as a typed line shows it, after the
// file's name and the line its part begins on; loading goes on with the next
// part. Esc stops it with "*Cancel*", closing without a word. Returns the
// number of errors shown, -1 when it was stopped.
int evaluateLispSource(std::wstring_view fileName, const std::vector<LispSourcePart>& parts);

// The line shown for a Lisp file that cannot be read.
std::wstring unreadableLispFileText(std::wstring_view path);
