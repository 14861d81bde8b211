#pragma once

#include "carried_records.h"
#include "dwg_convert.h"
#include "dwg_pair_writer.h"

// The extension dictionaries of a DWG file's entities and table records,
// with the dictionaries and XRECORDs in them, kept in the form a DXF open
// keeps a DXF file's (drawing.carried.fileObjects), so that a save writes
// them back on their records.

// After the entities and table entries: carries the extension dictionary
// of each record a save writes with one (an entity in entitiesSaved, a
// layer, a block record of tableRecords, a named view or UCS, the LAYER
// table, the LAYOUT of a layout or model space whose page set-up the
// drawing took) whose dictionary decodes and names the record its owner, and
// below it every dictionary and XRECORD that decodes and whose owners lead
// to it (carryDwgOwnedObjects). extensionDictionaries and tableHeads are
// filled. What is not carried is named by nameDwgAttachedObjects.
void carryDwgExtensionDictionaries(const DwgConvertContext& context, CarriedFileObjects& kept);

// The start of an object as a DXF open keeps it: kind, handle, reactors,
// its own extension dictionary and owner, in the order of a DXF file's
// objects.
CarriedObject dwgCarriedObjectStart(const DwgObject& object, const wchar_t* kind);

// A dictionary (one with a default as ACDBDICTIONARYWDFLT) as a DXF open
// keeps it.
CarriedObject dwgCarriedDictionary(const DwgObject& object, const DwgDictionary& dictionary);
// A dictionary's body from its subclass marker through its entries.
void dwgWriteDictionaryEntries(DwgPairWriter& p, const DwgDictionary& dictionary);

// An XRECORD as a DXF open keeps it: its start (kind, handle, reactors,
// owner), the subclass and cloning flag, then its data, angles (50 to 58)
// in degrees.
CarriedObject dwgCarriedXRecord(const DwgObject& object, const DwgXRecord& xrecord);

// The kinds a walk down owner chains carries: dictionaries and XRECORDs,
// and in the named-object tree also drawing variables, annotation scales,
// named page set-ups and plot style names (placeholders).
enum class DwgOwnedKinds { DictionaryItems, NamedObjects };

// Whether the object is of those kinds and decoded.
bool dwgCarriesOwned(const DwgObject& object, DwgOwnedKinds kinds);

// Carries each object of the kinds reached from starts down owner chains
// (a start, then what it owns, and so on) that decodes; an object of
// another kind or that does not decode ends its chain, one kept.objects
// holds already is not carried again but its chain goes on. In file order
// at the end of kept.objects.
void carryDwgOwnedObjects(const DwgDrawing& dwg, const std::vector<DwgHandle>& starts, DwgOwnedKinds kinds,
                          CarriedFileObjects& kept);
