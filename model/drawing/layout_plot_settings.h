#pragma once

#include "carried_records.h"

#include <cstdint>
#include <string>
#include <vector>

// The plot settings a layout keeps for its file: paper, margins, orientation
// and scale as the file gave them. The program plots by its own settings;
// these only travel from the read to the save. The defaults are those of a
// layout the program makes.
struct LayoutPlotSettings {
    std::wstring pageSetupName;  // 1
    std::wstring plotterName = L"none_device"; // 2: no plotter configuration of this machine
    std::wstring paperName;      // 4
    std::wstring plotViewName;   // 6
    double marginLeft = 0.0;     // 40, millimetres
    double marginBottom = 0.0;   // 41
    double marginRight = 0.0;    // 42
    double marginTop = 0.0;      // 43
    double paperWidth = 0.0;     // 44
    double paperHeight = 0.0;    // 45
    double originX = 0.0;        // 46
    double originY = 0.0;        // 47
    double windowMinX = 0.0;     // 48
    double windowMinY = 0.0;     // 49
    double windowMaxX = 0.0;     // 140
    double windowMaxY = 0.0;     // 141
    double scaleNumerator = 1.0; // 142, paper units
    double scaleDenominator = 1.0; // 143, drawing units
    int32_t flags = 688;         // 70
    int32_t paperUnits = 0;      // 72: 0 inches, 1 millimetres, 2 pixels
    int32_t rotation = 0;        // 73: quarter turns
    int32_t plotType = 5;        // 74
    std::wstring styleSheet;     // 7
    int32_t standardScale = 16;  // 75
    double scaleFactor = 1.0;    // 147
    double imageOriginX = 0.0;   // 148
    double imageOriginY = 0.0;   // 149
    // The layout's limits (10, 20 and 11, 21 of its AcDbLayout part).
    double limitsMinX = 0.0;
    double limitsMinY = 0.0;
    double limitsMaxX = 12.0;
    double limitsMaxY = 9.0;
    int32_t layoutFlags = 1; // 70 of the AcDbLayout part
    // The file's other groups as read, in its order: of the plot settings
    // part (shade plot mode, resolution and dpi ...), and of the layout part
    // (insertion base, extents, UCS, elevation). References to other
    // records are left out. Empty for a layout the program made.
    std::vector<CarriedPair> filePlotGroups;
    std::vector<CarriedPair> fileLayoutGroups;
    // Extended data of other applications (the printer a page set-up names
    // ...), from its first 1001 on.
    std::vector<CarriedPair> fileExtData;
    // The handle of the file's LAYOUT record, whose extension dictionary a
    // save gives the layout back; 0 for a layout the program made.
    std::uint32_t fileHandle = 0;
};
