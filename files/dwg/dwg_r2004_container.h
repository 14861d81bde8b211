#pragma once

#include "dwg_container.h"

#include <cstdint>
#include <vector>

// Reads the R2004 container: the encrypted file header, the page map and
// the section map, then reassembles the header, classes, object map and
// objects sections from their compressed pages. False when any of them is
// missing, damaged or larger than its declared size, except that a file
// whose page map or section map is cut off or damaged is read in part
// (sections.partial) from the pages that survive; false then only when its
// objects section is not found.
bool readR2004Container(const std::vector<uint8_t>& file, DwgContainerSections& sections);
