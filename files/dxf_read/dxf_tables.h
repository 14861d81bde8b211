#pragma once

#include "dim_style.h"
#include "linetype_table.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class DrawingData;
struct DxfFileContext;
struct LineType;

// One DIMSTYLE table entry as the file gives it.
struct DxfDimStyleEntry {
    std::wstring name;             // 2
    uint8_t flags = 0;             // 70
    int32_t dimLineColor = 0;      // 176
    double dimLineExtension = 0.0; // 46
    int32_t extLineColor = 0;      // 177
    double extLineExtension = 0.0; // 44
    double extLineOffset = 0.0;    // 42
    std::wstring arrowBlock1;      // 6
    std::wstring arrowBlock2;      // 7
    double arrowSize = 0.0;        // 41
    int32_t textStyleHandle = 0;   // 340, parsed as a decimal integer
    int32_t textColor = 0;         // 178
    double textHeight = 0.0;       // 140
    int32_t textVerticalPosition = 0; // 77
    double textGap = 0.0;          // 147
    // Every dimension variable of the entry, in the file's order (the
    // name, flags, handles and group markers are not variables), when
    // listsVariables is set: the entry gives those alone. Otherwise every
    // field above is given.
    std::vector<DimStyleVariable> variables;
    bool listsVariables = false;
    // Groups 340 to 347 (text style, arrow blocks, linetypes): the handles
    // the file refers to them by. The TABLES pass turns those it finds into
    // variables holding the names.
    std::vector<std::pair<int16_t, uint32_t>> referenceHandles;
    // This program's own data marks the style as showing whole numbers as
    // such and others with two decimals.
    bool wholeOrTwoDecimals = false;

    bool gives(int code) const;
};

// One LAYER table entry.
struct DxfLayerEntry {
    std::wstring name;         // 2
    uint8_t flags = 0;         // 70: 1 frozen, 2 frozen in new viewports, 4 locked
    int32_t colorNumber = 7;   // 62; negative: the layer is off; white when missing
    int32_t trueColor = -1;    // 420, 0xRRGGBB; -1 when missing
    std::wstring lineTypeName; // 6
    int32_t lineWeight = -3;   // 370; default when missing
    int32_t plotFlag = 1;      // 290; plotted when the group is missing
};

// One LTYPE table entry.
struct DxfLineTypeEntry {
    static constexpr std::size_t maxDashes = 30;

    std::wstring name;          // 2
    uint8_t flags = 0;          // 70
    std::wstring description;   // 3
    int32_t dashCount = 0;      // 73, as declared
    double patternLength = 0.0; // 40
    std::vector<double> dashes; // 49, in the order read, at most maxDashes
    // The texts and shapes after the dashes (74 not 0), their style by the
    // file's handle (340) until the names are known.
    std::vector<LineTypeElement> elements{};
    std::vector<std::uint32_t> elementStyles{};
};

// The TABLES pass merges dimension styles and layers in both modes; only
// opening a drawing adds the file's linetypes, and only opening overwrites a
// dimension style of the same name.
enum class DxfTablesMode { Open, Import };

// On a context placed just after an entry's record name: fill the entry from
// its pairs (the entry is reset first) and leave the context before the next
// record; false when the entry was damaged (dxfEntryDamaged). Names are cut
// to the field widths of the records they go into.
bool dxfReadDimStyleEntry(DxfFileContext& context, DxfDimStyleEntry& entry);
bool dxfReadLayerEntry(DxfFileContext& context, DxfLayerEntry& entry);
bool dxfReadLineTypeEntry(DxfFileContext& context, DxfLineTypeEntry& entry);

// Reads the next entry of the current table (tableKind must be the entry's
// table) and returns the table kind, or 0 when no entry was read. A damaged
// entry is counted in the context's damaged records ("LAYER (damaged)") and
// gives kDxfDamagedTableEntry. Notices the end of the table (tableKind 0) and
// of the section (sectionKind 0).
inline constexpr int32_t kDxfDamagedTableEntry = -1;
int32_t dxfReadTableEntry(DxfFileContext* context, DxfDimStyleEntry& entry);
int32_t dxfReadTableEntry(DxfFileContext* context, DxfLayerEntry& entry);
int32_t dxfReadTableEntry(DxfFileContext* context, DxfLineTypeEntry& entry);

// Merges one entry into the drawing. Names match ignoring case.
// Dimension style: a new style under the next id, or (open mode, unless the
// entry gives a text height of 0) the existing style's values overwritten.
// An entry read from a file sets the values it gives over those of
// "Standard" (of the existing style) and keeps its variables for the save.
// metricDrawing: the file's units give what a DXF style leaves out its
// millimetre sizes (a DWG's styles leave nothing out).
void mergeDimStyleEntry(DrawingData& drawing, const DxfDimStyleEntry& entry, DxfTablesMode mode,
                        bool metricDrawing = false);
// Layer: added under the next id unless a layer of that name exists. The
// linetype name is looked up in lineTypes (the last equal name wins;
// Continuous, index 2, when none matches). A true colour is the colour the
// layer is drawn with; its index, lineweight and every flag are kept for
// writing back.
void mergeLayerEntry(DrawingData& drawing, const DxfLayerEntry& entry, const std::vector<LineType>& lineTypes);

// A layer has no colour "by block": colour 0, which no layer may have, is
// taken as a layer's default and named after the open.
inline constexpr int kLayerColorForZero = 7;
inline constexpr const char* kLayerColorZeroNamed = "LAYER colour 0 (taken as 7)";
// The id of the dimension style an entity names (ignoring case); an empty
// name stands for "Standard". A name the DIMSTYLE table did not hold
// gets a style of its own, a copy of the current one (of "Standard" when
// there is none), so that the entity keeps its style name through a save.
int32_t dxfDimStyleNamed(DrawingData& drawing, const std::wstring& name);

// Linetype: appended unless the list's last entry of that name has the same
// pattern or the name is one of the three fixed entries' (another file's
// pattern of that name stays for that file's entities); it takes the
// declared number of dashes, but never more than were read. A support
// linetype is compared in the drawing's units (millimetres when
// metricDrawing is set).
void mergeLineTypeEntry(std::vector<LineType>& lineTypes, const DxfLineTypeEntry& entry, bool metricDrawing = false);

// The TABLES pass, entered right after the TABLES section name: walks the
// tables in file order, merging dimension styles and layers, and (open mode)
// linetypes into masterLineTypes(), which is then published. Other tables are
// stepped over. Returns when the section has ended.
void readDxfTables(DxfFileContext& context, DrawingData& drawing, DxfTablesMode mode);
