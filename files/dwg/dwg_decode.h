#pragma once

#include "dwg_objects.h"

#include <filesystem>
#include <string>

class DwgFile;

// Decodes every object of an opened DWG file into drawing. On any error the
// drawing is left empty but for its version code, and the result is false.
// failure, when given, hears why ("its object of handle 2A is damaged").
bool decodeDwgDrawing(const DwgFile& file, DwgDrawing& drawing, std::string* failure = nullptr);

// Reads and decodes a DWG file: 0 on success, -1 on failure (missing or
// unreadable file, damaged data, a release outside R13 to R2004). The
// version code is set whenever the file's version string could be read,
// also on failure; nothing else is kept after a failure.
// failure, when given, hears why it failed ("the file was not found", "the
// file ends at byte 1200, before its page map").
int ReadDwgFile(const std::filesystem::path& path, DwgDrawing& drawing, std::string* failure = nullptr);

// The entities a block header owns, in order (DwgBlockHeader::ownedEntities);
// entries that lead to no object are passed over. The cursor belongs to the
// caller; nextOwnedEntity's current is the entity firstOwnedEntity or the
// last nextOwnedEntity returned.
struct DwgOwnedCursor {
    std::size_t position = 0;
};
const DwgObject* firstOwnedEntity(const DwgDrawing& drawing, const DwgObject& blockHeader,
                                  DwgOwnedCursor& cursor);
const DwgObject* nextOwnedEntity(const DwgDrawing& drawing, const DwgObject& blockHeader,
                                 const DwgObject& current, DwgOwnedCursor& cursor);
