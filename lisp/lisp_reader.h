#pragma once

// The reader: Lisp text to cells, and the expression texts of a source file.

#include "lisp_cell.h"

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

std::vector<std::wstring> lispTokenize(std::wstring_view text);
LispCell lispAtom(std::wstring_view token);
// Reads one expression from the front of tokens and drops the tokens it
// used. No tokens read as nil; a list still open when they run out closes
// there. Reading keeps its own stack, so any nesting reads.
LispCell lispReadFrom(std::span<const std::wstring>& tokens);
// The first expression of the text; the rest is ignored.
LispCell lispRead(std::wstring_view text);
// The texts of the file's top-level expressions. UTF-8 when the file is
// valid UTF-8, else one character a byte; no file gives none.
std::vector<std::wstring> readLispExpressions(const std::filesystem::path& path);

std::wstring lispTrim(std::wstring_view text);
std::vector<std::wstring> lispSplit(std::wstring_view text, std::wstring_view delimiter);
