#pragma once

#include "carried_records.h"
#include "import_skips.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class DrawingData;
class mmBlock;
struct DxfEntityRecord;
struct DxfFileContext;

// Keeps, while a file is read, what its tables and objects hold beyond the
// drawing (drawing.carried.fileObjects), so that a save writes it back:
// groups, draw order, named views and UCSs, scale lists, styles, materials,
// variables, application ids, and the extended data other applications
// gave layers and entities.

// A 1001 value of an application other than ACAD and this program's: its
// extended data is kept as read.
bool dxfIsOtherApplication(std::string_view application);
// The ACAD application (ignoring case).
bool dxfIsAcadApplication(std::string_view application);

// An entity was built from the record into the place: its file handle and
// the extended data of other applications are noted.
void dxfNoteEntityFileData(DrawingData& drawing, CarriedFileObjects::Place place, std::int32_t id,
                           const DxfEntityRecord& record);

// The same for an entity of a block read apart: its file handle goes to
// handles, its extended data is noted by that handle.
void dxfNoteApartEntity(DrawingData& drawing, CarriedFileObjects::BlockHandles& handles, std::int32_t id,
                        const DxfEntityRecord& record);

// A dimension's block was read apart with the handles of its entities:
// noted for the save, which writes their dictionaries with the block's copy.
void dxfNoteDimensionBlock(DrawingData& drawing, const std::shared_ptr<const mmBlock>& block,
                           CarriedFileObjects::BlockHandles handles);

// A record kept as its pairs (an ATTRIB, a LEADER, the sheet's viewport)
// names its extension dictionary: noted for the save.
void dxfNoteCarriedRecordDictionary(DrawingData& drawing, const std::vector<CarriedPair>& pairs);

// A viewport with the handle names its sun (361) among the pairs: noted
// for the save, which writes the sun with it.
void dxfNoteViewportSun(DrawingData& drawing, std::uint32_t handle, const std::vector<CarriedPair>& pairs);

// On the group-0 pair of an OBJECTS record: keeps the whole record and
// leaves the next record's group-0 pair current.
void dxfKeepObjectRecord(DxfFileContext& context, DrawingData& drawing);

// Scans the file's TABLES section for what the table readers pass over:
// VIEW, UCS and APPID entries, other applications' extended data of every
// entry, the extension dictionaries of entries and table heads, the
// Continuous description and the names of every record by handle. The
// context's position is put back.
void dxfKeepTableRecords(DxfFileContext& context, DrawingData& drawing);

// Scans the file for the VERTEX records the kept dimension associations
// name, so that a save points them at the vertices it writes. The
// context's position is put back.
void dxfKeepNamedVertices(DxfFileContext& context, DrawingData& drawing);

// What a save cannot write back of the file's objects, by kind, for the
// notice after the open: objects hanging on entities (dimension
// associativity ...) or on records the save writes anew.
void dxfNameObjectsNotKept(const DrawingData& drawing, SkippedKinds& notKept);

// A code page the writer does not have (a multi-byte one): a save writes
// the drawing's strings in code page 1250, which the notice after the open
// names.
void noteDxfCodePageNotKept(const DrawingData& drawing, SkippedKinds& notKept);
