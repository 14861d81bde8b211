#pragma once

#include "drawing_data.h"
#include "dxf_pairs.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class DxfSavedPointers;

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

// One value of the current dimension style for the header: a number, or
// the text as read or named.
struct DxfHeaderDimValue {
    double number = 0.0;
    std::wstring text;
    bool hasText = false;
    bool operator==(const DxfHeaderDimValue&) const = default;
};

// The header variables that come from the drawing; the defaults are the
// template's, as a new empty drawing writes them.
struct DxfHeaderValues {
    std::wstring dimStyleName = L"Standard"; // $DIMSTYLE
    // $DWGCODEPAGE: the code page the strings are written in.
    std::wstring codePage = L"ANSI_1250";
    std::wstring layerName = L"0";           // $CLAYER
    double extMin[3] = {748.876710, 697.560448, 0.0}; // $EXTMIN
    double extMax[3] = {2579.015219, 2639.276915, 0.0}; // $EXTMAX
    // $INSUNITS, $MEASUREMENT, $LTSCALE, $PDMODE, $PLIMMIN, $PLIMMAX, and
    // every variable the file's header gave, written back as read.
    DrawingFileVariables variables;
    // The current dimension style's variables by DIMSTYLE group code, as
    // its record writes them, and the names it refers to (5 and 340 to 344:
    // arrow blocks and text style): the $DIM variables follow them.
    std::map<int, DxfHeaderDimValue> dimStyle;
    // The current style stands as the file was read: a $DIM variable the
    // file's header gave is written as read.
    bool dimAsRead = false;
    // The text styles and linetypes the file's tables hold (dxfFoldName):
    // a name read for $TEXTSTYLE or $CELTYPE is kept only when it is there.
    std::set<std::wstring> textStyles;
    std::set<std::wstring> lineTypes;
    // The file's objects the save writes: a variable written as read keeps
    // a handle naming one of them as its new handle; with a handle of
    // anything else it is left out (the open named it). Null: all are.
    const DxfSavedPointers* pointers = nullptr;
};

// Whether the header writes the variable from the template or the drawing,
// never as the file gave it.
bool dxfHeaderWritesItself(std::string_view name);

// The group codes of a header variable's pairs that point at a record.
inline bool dxfHeaderPointerCode(int code)
{
    return (code >= 320 && code <= 369) || (code >= 390 && code <= 399);
}

// The values for a drawing: the extents of its model space (the template's
// when nothing there has extents; a file's own extents are written back as
// read) and its kept variables; the names, the dimension style and the
// tables' names are left to the caller.
DxfHeaderValues dxfHeaderValuesOf(const DrawingData& drawing);

// The whole HEADER section (the header variables and its ENDSEC), then the
// whole CLASSES section. handleSeed is written in hexadecimal as $HANDSEED.
// False, with nothing written, for a null context, while a section is open
// or once HEADER was written; otherwise HEADER counts as written and the
// result tells whether every pair was.
bool dxfWriteHeaderSection(DxfFileContext* file, uint32_t handleSeed, const DxfHeaderValues& values);
