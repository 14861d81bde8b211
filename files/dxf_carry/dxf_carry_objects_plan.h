#pragma once

#include "carried_records.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Which of a read file's objects a save writes back, and where.

// One dictionary of the OBJECTS template every saved file holds: its name
// in the root dictionary, its handle and its entries. A merged one takes
// the file's entries of other names as well; the others stay the
// template's (layouts ...). Where its entries are styles (ownKind), the
// file's record of an entry's name takes the template's place.
struct DxfTemplateEntry {
    const char* name;
    std::uint32_t handle;
};
struct DxfTemplateDictionary {
    const char* rootName;
    std::uint32_t handle;
    bool merged;
    std::vector<DxfTemplateEntry> entries;
    const char* ownKind; // "" when the template's entries stay its own
};
// The extension dictionary of a template record (a style or material):
// the record's handle, the dictionary's and its entries.
struct DxfTemplateExtensionDictionary {
    std::uint32_t record;
    std::uint32_t handle;
    std::vector<DxfTemplateEntry> entries;
};
const std::vector<DxfTemplateExtensionDictionary>& dxfTemplateExtensionDictionaries();
inline constexpr std::uint32_t kDxfRootDictionary = 0xC;
inline constexpr std::uint32_t kDxfVariableDictionary = 0x5E;
inline constexpr std::uint32_t kDxfScaleList = 0x10C;
inline constexpr std::uint32_t kDxfPlotSettingsDictionary = 0x19;
inline constexpr std::uint32_t kDxfPlotStyleDictionary = 0xE;
// The extension dictionaries of the template's layouts: the model's and
// those of the first two sheets.
inline constexpr std::uint32_t kDxfModelLayoutDictionary = 0x204;
inline constexpr std::uint32_t kDxfSheetLayoutDictionaries[2] = {0x207, 0x209};
const std::vector<DxfTemplateDictionary>& dxfTemplateDictionaries();

// The scales of the template's scale list, under their entries' names.
struct DxfTemplateScale {
    const char* key;
    std::uint32_t handle;
    const char* name;
    double paperUnits;
    double drawingUnits;
};
const std::vector<DxfTemplateScale>& dxfTemplateScales();

// How the file's objects meet the template: which are written back (and
// under which dictionary of the template they are listed), which stand for
// a template object of the same name, and which cannot be kept.
struct DxfObjectsPlan {
    // Template dictionary handle -> entries the file adds: name, object.
    // A scale whose name the template's list uses for another takes a free
    // one.
    std::map<std::uint32_t, std::vector<std::pair<std::wstring, std::size_t>>> addedEntries;
    // Template object handle -> the file's record written in its place and
    // under its handle: the file's drawing properties, recompose data, a
    // scale of a template scale's name and other units, a style or
    // material of a template entry's name.
    std::map<std::uint32_t, std::size_t> replacements;
    // Template object handle -> the extension dictionary the file gave the
    // record written in its place: written with it, the template's not.
    // One of a template record with a dictionary is written under that
    // dictionary's handle, with the entries the file's holds: those of a
    // template entry's name in replacements, the others in addedEntries.
    std::map<std::uint32_t, std::size_t> replacementDictionaries;
    // File handle -> the template object that stands for it.
    std::unordered_map<std::uint32_t, std::uint32_t> aliases;
    std::vector<bool> written;           // per object of the file
    // Per object: the file handle of the record (entity, table entry) whose
    // extension dictionary holds it, written only with that record; 0 for
    // the others.
    std::vector<std::uint32_t> anchors;
    std::vector<std::size_t> sortTables; // the draw-order tables
    // The file handle of the plot style name the file's plot style names
    // give as their default; 0 when none.
    std::uint32_t plotStyleDefault = 0;
    // Template variables (by name) the file gives a value of its own.
    std::map<std::wstring, std::wstring> variables;
    std::vector<std::size_t> notKept;
    // File handle of a record -> its extension dictionary, which names
    // another owner: not written on the record.
    std::map<std::uint32_t, std::size_t> otherOwners;
    // What the save would write from the file's pairs but cannot: damaged
    // records (a pair fails its check) and what they own. No dictionary
    // lists them; the save names them.
    std::vector<std::size_t> damaged, lostWithDamaged;
};
// layoutDictionaries: the file handle of a LAYOUT -> the template's
// dictionary of the layout it is saved as, which takes the entries of the
// file's extension dictionary beside its own round-trip record.
DxfObjectsPlan dxfPlanCarriedObjects(const CarriedFileObjects& kept,
                                     const std::map<std::uint32_t, std::uint32_t>& layoutDictionaries = {});

// Whether every pair of a carried record can be written (a null pointer
// is left out): one that cannot would break the file.
bool dxfCarriedPairsWritable(const std::vector<CarriedPair>& pairs);

// The owner of a carried record: its first 330 outside a 102 group; 0 when
// none.
std::uint32_t dxfCarriedOwner(const std::vector<CarriedPair>& pairs);

// The handle of a carried record: its first 5; 0 when none.
std::uint32_t dxfCarriedHandle(const std::vector<CarriedPair>& pairs);

// A handle as a carried pair holds it; 0 when it is none.
std::uint32_t dxfCarriedHex(const std::wstring& value);

// The block record a draw-order table orders: its 330 after the subclass
// marker; 0 when none.
std::uint32_t dxfSortTableRecord(const std::vector<CarriedPair>& pairs);
