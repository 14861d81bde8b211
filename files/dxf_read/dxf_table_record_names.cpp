/*
 * Builds lookup maps from a record's handle to its name, shape file or text height. One shared
 * scan gathers the groups of each record into a TableRecord and passes it to a callback, and the
 * three public functions differ in which records and which field their callback keeps. Each call
 * rescans from the start and then puts the reading position back, so a caller can use it halfway
 * through a table.
 */
#include "dxf_table_record_names.h"

#include "dxf_pairs.h"

#include <cmath>
#include <string>

namespace {

// One entry of the TABLES section as the scan meets it.
struct TableRecord {
    std::string kind;
    std::uint32_t handle = 0;
    std::wstring name;
    std::wstring file; // 3
    double height = 0.0; // 40
};

// Calls keep with every entry of the file's TABLES section.
template <class Keep>
void scanTableRecords(DxfFileContext& c, Keep keep)
{
    const DxfReadMark mark = DxfReadMark::of(c);
    c.position = 0;
    TableRecord record;
    bool sectionName = false; // the pair after 0 / SECTION names the section
    while (dxfReadPair(c, false)) {
        // The flag covers one pair only, so a later group 2, such as a layer's name, is not taken
        // for a section name.
        const bool namesSection = sectionName;
        sectionName = false;
        if (c.pairCode == 0) {
            // A record is complete only once the next group 0 arrives, so this passes on the
            // previous one.
            keep(record);
            record = TableRecord();
            record.kind = c.pairValue;
            sectionName = record.kind == "SECTION";
        } else if (namesSection && c.pairCode == 2 && c.pairValue != "HEADER" && c.pairValue != "CLASSES" &&
                   c.pairValue != "TABLES") {
            // The tables come before the blocks and the entities.
            break;
        } else if (c.pairCode == 5 || c.pairCode == 105) {
            record.handle = dxfValueHex(c);
        } else if (c.pairCode == 2) {
            dxfValueText(c, record.name);
        } else if (c.pairCode == 3) {
            dxfValueText(c, record.file);
        } else if (c.pairCode == 40) {
            record.height = dxfValueReal(c);
        }
    }
    mark.restore(c);
}

} // namespace

std::unordered_map<std::uint32_t, std::wstring> dxfTableRecordNames(DxfFileContext& c)
{
    std::unordered_map<std::uint32_t, std::wstring> names;
    scanTableRecords(c, [&](const TableRecord& r) {
        // For a repeated handle the first record stays, as emplace does not overwrite.
        if (r.handle != 0 && !r.name.empty() &&
            (r.kind == "STYLE" || r.kind == "LTYPE" || r.kind == "BLOCK_RECORD" || r.kind == "LAYER"))
            names.emplace(r.handle, r.name);
    });
    return names;
}

std::unordered_map<std::uint32_t, std::wstring> dxfShapeFileStyles(DxfFileContext& c)
{
    std::unordered_map<std::uint32_t, std::wstring> files;
    scanTableRecords(c, [&](const TableRecord& r) {
        if (r.handle != 0 && r.name.empty() && !r.file.empty() && r.kind == "STYLE")
            files.emplace(r.handle, r.file);
    });
    return files;
}

std::unordered_map<std::uint32_t, double> dxfTextStyleHeights(DxfFileContext& c)
{
    std::unordered_map<std::uint32_t, double> heights;
    scanTableRecords(c, [&](const TableRecord& r) {
        // A height of 2.5 is kept; 0, negative and infinite ones get no entry.
        if (r.handle != 0 && r.kind == "STYLE" && r.height > 0.0 && std::isfinite(r.height))
            heights.emplace(r.handle, r.height);
    });
    return heights;
}
