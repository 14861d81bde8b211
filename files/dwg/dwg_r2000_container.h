#pragma once

#include "dwg_container.h"

#include <cstdint>
#include <vector>

// Finds the sections of an R13, R14 or R2000 file through the locator
// records of its file header. The file's bytes become the object data.
// False when the header or a section it locates lies outside the file.
bool readR2000Container(std::vector<uint8_t>& file, DwgContainerSections& sections);
