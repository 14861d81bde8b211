#pragma once

#include "dwg_container.h"

#include <cstdint>
#include <vector>

// Recovers the sections of an R2004 file whose page map or section map is
// lost (cut off with the file's end) or damaged. The data pages are found by
// walking the file from the start of the page area; a section map found on
// the way places them in their sections, else each section is told by how
// its data begins. A section keeps its pages from the first on for as long
// as they follow each other; the header, classes and object map sections
// are left empty when they are not found. The drawing properties section is
// read when a section map is found and every page it lists for it is;
// else summaryInfoNotFound is set. Adds "section map" to lostParts when
// none is read. False when no objects section is found.
bool salvageR2004Sections(const std::vector<uint8_t>& file, DwgContainerSections& sections);
