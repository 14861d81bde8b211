#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// Entity kinds an import or a later save passes over, counted by their DXF
// name (UTF-8, as a block name in it may need), so the user hears of them
// once instead of finding them missing.
struct SkippedKinds {
    std::map<std::string, std::size_t> counts;
    // What was read and is kept on save but not drawn (a RAY, a point
    // style): told after the open, not counted as lost (empty and list
    // leave it out).
    std::map<std::string, std::size_t> notDrawn;

    void add(std::string_view kind, std::size_t n = 1);
    void addNotDrawn(std::string_view kind, std::size_t n = 1);
    void merge(const SkippedKinds& other);
    bool empty() const { return counts.empty(); }
    // "2 SOLID, 1 MLINE" in name order; empty when nothing was skipped.
    std::wstring list() const;
};

// The history lines after an open: "Not read: ..." for what never reached the
// drawing, "... will not be kept on save: ..." for what is shown but a save
// would drop. Empty when nothing is lost.
std::vector<std::wstring> importNoticeLines(const SkippedKinds& notRead, const SkippedKinds& notKeptOnSave);
// The history line "Not drawn (kept on save): 1 RAY, ..." for what notRead
// holds as not drawn; empty when it holds nothing so.
std::wstring notDrawnNotice(const SkippedKinds& notRead);
