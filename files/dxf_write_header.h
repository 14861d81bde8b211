#pragma once

#include "dxf_pairs.h"

#include <cstdint>
#include <string>

// Sections of a file being written, and the HEADER and CLASSES content.

// Opens the TABLES, BLOCKS, ENTITIES or OBJECTS section: 0 / SECTION and
// 2 / its name. False, with nothing written, for a null context, while a
// section is open, for a code already written or any other code (HEADER
// included: it goes through dxfWriteHeaderSection). A failed head write
// gives false with the section counted open.
bool dxfBeginSection(DxfFileContext* file, int32_t code);
// 0 / ENDSEC for the open section. False, with nothing written, when none
// is open; false with the state unchanged when the write failed.
bool dxfEndSection(DxfFileContext* file);

// The whole HEADER section (the header variables and its ENDSEC), then the
// whole CLASSES section. handleSeed is written in hexadecimal as $HANDSEED;
// dimStyleName as $DIMSTYLE. False, with nothing written, for a null
// context, while a section is open or once HEADER was written; otherwise
// HEADER counts as written and the result tells whether every pair was.
bool dxfWriteHeaderSection(DxfFileContext* file, uint32_t handleSeed, const std::wstring& dimStyleName);
