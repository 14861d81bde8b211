#pragma once

#include "carried_records.h"

#include <cstddef>
#include <cstdint>

class DrawingData;
class mmBlockRef;

// A copy of a carried record is no record its file held: without the file
// handle (5) a save gives it nothing that hangs on the original (extension
// dictionary, draw order, group membership).
void dropFileHandle(CarriedRecord& record);

// A record that came from another drawing: its own pointers (material,
// visual and plot style) go, and the handles its extended data holds
// (1005) become null ones, which keep the data's positions; all of them
// name objects of the other file. Returns how many handles were made null.
std::size_t dropOtherFilePointers(CarriedRecord& record);

// The same for the ATTRIBs a reference holds; otherDrawing also drops
// their pointers.
void dropAttributeFileHandles(mmBlockRef& reference, bool otherDrawing);

// After an import into new blocks (ids from firstBlockId on): their carried
// records and their references' ATTRIBs lose the handles of the file read,
// which this drawing's own file may use for other records.
void dropImportedFileHandles(DrawingData& drawing, std::int32_t firstBlockId);
