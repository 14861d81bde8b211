/*
 * Scans the file from its first byte, apart from the normal reading, to map handles of table
 * entries to their names, or to shape files for unnamed text styles. The reader's position is
 * marked first and restored afterwards, so the scan can run in the middle of other reading. Both
 * public functions share the scan and differ only in which entries they keep.
 */
#include "dxf_table_record_names.h"

#include "dxf_pairs.h"

#include <string>

namespace {

// Handle -> name of the named entries, or -> shape file of the unnamed
// STYLE entries.
std::unordered_map<std::uint32_t, std::wstring> tableRecords(DxfFileContext& c, bool shapeFiles)
{
    const DxfReadMark mark = DxfReadMark::of(c);
    std::unordered_map<std::uint32_t, std::wstring> names;
    c.position = 0;
    std::string record;
    std::uint32_t handle = 0;
    std::wstring name;
    std::wstring file;
    // Runs when the next 0 pair arrives, since only then have all pairs of the entry been seen. An
    // entry without a handle is dropped, and of two with the same handle the first stays.
    const auto keep = [&] {
        if (shapeFiles) {
            if (handle != 0 && name.empty() && !file.empty() && record == "STYLE")
                names.emplace(handle, file);
        } else if (handle != 0 && !name.empty() &&
                   (record == "STYLE" || record == "LTYPE" || record == "BLOCK_RECORD" || record == "LAYER")) {
            names.emplace(handle, name);
        }
    };
    bool sectionName = false; // the pair after 0 / SECTION names the section
    while (dxfReadPair(c, false)) {
        const bool namesSection = sectionName;
        sectionName = false;
        if (c.pairCode == 0) {
            keep();
            record = c.pairValue;
            handle = 0;
            name.clear();
            file.clear();
            sectionName = record == "SECTION";
        } else if (namesSection && c.pairCode == 2 && c.pairValue != "HEADER" && c.pairValue != "CLASSES" &&
                   c.pairValue != "TABLES") {
            // The tables come before the blocks and the entities.
            break;
        } else if (c.pairCode == 5 || c.pairCode == 105) {
            handle = dxfValueHex(c);
        } else if (c.pairCode == 2) {
            dxfValueText(c, name);
        } else if (c.pairCode == 3) {
            dxfValueText(c, file);
        }
    }
    mark.restore(c);
    return names;
}

} // namespace

std::unordered_map<std::uint32_t, std::wstring> dxfTableRecordNames(DxfFileContext& c)
{
    return tableRecords(c, false);
}

std::unordered_map<std::uint32_t, std::wstring> dxfShapeFileStyles(DxfFileContext& c)
{
    return tableRecords(c, true);
}
