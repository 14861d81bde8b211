#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decompresses one page of an R2004 file (the LZ77-like scheme of its
// sections) into out; false when the output would grow past maxSize or the
// data ends before its end mark.
// Every read and back-reference is bounds-checked and every opcode consumes
// input, so damaged data fails instead of reading or writing astray.
bool dwgDecompressR2004(const uint8_t* data, std::size_t size, std::size_t maxSize, std::vector<uint8_t>& out);
