#pragma once

#include "drawing_data.h"

#include <filesystem>
#include <string>

// A DXF file's pairs with every real value written with six decimals (and
// no negative zero), one "code\nvalue" pair a line pair, so files that
// differ only in the last digits of their reals compare equal.
std::string normalisedDxf(const std::filesystem::path& path);

// Saves the drawing to savedPath and compares it with the stored golden
// file after normalising both. On a difference, message names the first
// differing line of each; when the golden file is missing, it is written
// from the saved one (a new golden file to review) and message says so.
bool matchesGoldenDxf(const DrawingData& drawing, const std::filesystem::path& savedPath,
                      const std::filesystem::path& goldenPath, std::string& message);
