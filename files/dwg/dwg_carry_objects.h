#pragma once

#include "carried_records.h"
#include "dwg_convert.h"
#include "import_skips.h"

#include <vector>

class mmBlock;

// The DWG side of keeping what a file's tables and objects hold beyond the
// drawing (drawing.carried.fileObjects), in the form the DXF reader keeps a
// DXF file's: groups, named views and UCSs, draw-order tables, the root
// dictionary's tree (dwg_carry_named_objects.h), application ids, the
// extended data other applications gave layers and entities, and the
// extension dictionaries (dwg_carry_dictionaries.h). DWG handles stand for
// the file handles, so that a save writes the references between them
// anew.

// The extended data of other applications (not ACAD's nor this program's)
// as DXF pairs, from each application's 1001 on; a reference to a layer
// (1003) by the layer's name.
std::vector<CarriedPair> dwgOtherApplicationsData(const DwgDrawing& dwg, const std::vector<DwgExtendedData>& data);
// The same of every application, ACAD's too: the data of a record the save
// writes whole.
std::vector<CarriedPair> dwgExtendedDataPairs(const DwgDrawing& dwg, const std::vector<DwgExtendedData>& data);

// The entity was just built from object into the place (block, else the
// context's layout, else model space): its handle and the extended data of
// other applications are noted.
void noteDwgEntityFileData(const DwgObject& object, DwgConvertContext& context, const mmBlock* block);

// After the entities: the objects, table entries and layers' data, with
// the handles of the table records and blocks the drawing built.
void carryDwgFileObjects(DwgConvertContext& context);

// What the open cannot carry of them, by kind: a group, view, UCS or
// draw-order table that does not decode, a group no dictionary lists,
// extended data that does not read, what hangs on entities and table
// records (dwg_attached_objects.h), what the root dictionary's tree holds
// that a save neither writes nor stands for.
void nameDwgObjectsNotCarried(const DwgConvertContext& context, SkippedKinds& notKept);
