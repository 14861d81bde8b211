#pragma once

// The wildcard patterns of WCMATCH, matched without backtracking: the time
// grows with the text's length times the pattern's at worst, and a long
// match stops at Esc like any loop of an evaluation.

#include <string_view>

// True when the whole text matches one of the pattern's comma-separated
// alternatives. Case matters. An alternative ending in an open "[" or a lone
// backquote matches nothing.
bool lispWildcardMatch(std::wstring_view text, std::wstring_view pattern);
