#pragma once

// The reader: Lisp text to cells, and the expression texts of a source file.

#include "lisp_cell.h"

#include <cstddef>
#include <filesystem>
#include <optional>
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
// What a source file holds, in file order: the texts of its top-level
// expressions, and the parentheses that balance nothing.
enum class LispSourceFault {
    None,
    // A ")" with no form open: dropped, the next form reads as it stands.
    ExtraClosing,
    // A form still open at the end of the file: dropped with all it took in.
    Unclosed,
};
struct LispSourcePart {
    std::wstring text; // the expression's text; empty for a fault
    std::size_t line = 0; // from 1: where the expression or the fault begins
    LispSourceFault fault = LispSourceFault::None;
};
// The parts of the file; nothing when it cannot be read. UTF-8 when the
// file is valid UTF-8, else one character a byte.
std::optional<std::vector<LispSourcePart>> readLispSource(const std::filesystem::path& path);

std::wstring lispTrim(std::wstring_view text);
std::vector<std::wstring> lispSplit(std::wstring_view text, std::wstring_view delimiter);
