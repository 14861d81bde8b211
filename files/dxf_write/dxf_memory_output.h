#pragma once

#include "dxf_pairs.h"

#include <cstddef>
#include <string_view>

// A writing context whose pairs are collected in memory: the file's HEADER
// is written last, when the handle seed is known, and tests read what was
// written.
class DxfMemoryOutput {
public:
    DxfMemoryOutput();
    ~DxfMemoryOutput();
    DxfMemoryOutput(const DxfMemoryOutput&) = delete;
    DxfMemoryOutput& operator=(const DxfMemoryOutput&) = delete;

    // False when no memory stream could be made (every write then fails).
    bool valid() const { return finished_ || context.file != nullptr; }

    // Ends writing: false when anything could not be stored. After it,
    // bytes() holds everything written and further writes fail.
    bool finish();
    std::string_view bytes() const;

    DxfFileContext context;

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    bool finished_ = false;
    bool finishedOk_ = false;
};
