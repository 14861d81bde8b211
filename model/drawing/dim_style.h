#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One dimension variable as a file gave it in a style record: its group
// code, the value text as read and the number that text reads as (0 for a
// name).
struct DimStyleVariable {
    int16_t code = 0;
    std::wstring text;
    double number = 0.0;
};

// A dimension style, kept by id in the drawing's DimStyleMap. Records are
// copied whole.
struct DimStyle {
    int32_t id = 0;                // also the map key
    std::wstring name;             // at most 99 characters in DXF files
    int32_t dimLineColor = 0;      // DIMCLRD
    double dimLineExtension = 0.0; // DIMDLE
    int32_t extLineColor = 0;      // DIMCLRE
    double extLineExtension = 0.0; // DIMEXE
    double extLineOffset = 0.0;    // DIMEXO
    std::wstring arrowBlock1;      // DIMBLK1
    std::wstring arrowBlock2;      // DIMBLK2
    double arrowSize = 0.0;        // DIMASZ
    int32_t textColor = 0;         // DIMCLRT; 256 is ByLayer
    double textHeight = 0.0;       // DIMTXT
    int32_t textVerticalPosition = 0; // DIMTAD
    double textGap = 0.0;          // DIMGAP
    int16_t arrowType = 0;         // 0 arrow, 1 line

    double overallScale = 1.0;       // DIMSCALE: arrows, text, gaps and extensions; 0 draws as 1
    double linearFactor = 1.0;       // DIMLFAC: on every measured length
    int16_t decimals = -1;           // DIMDEC; -1: a whole number as such, else two decimals
    int16_t zeroSuppression = 8;     // DIMZIN: 4 drops the leading zero, 8 the trailing ones
    wchar_t decimalSeparator = L'.'; // DIMDSEP
    bool tolerance = false;          // DIMTOL: plus and minus after the measurement
    bool limits = false;             // DIMLIM: the upper over the lower limit instead
    double tolerancePlus = 0.0;      // DIMTP
    double toleranceMinus = 0.0;     // DIMTM
    int16_t toleranceDecimals = 2;   // DIMTDEC
    bool suppressExtLine1 = false;   // DIMSE1
    bool suppressExtLine2 = false;   // DIMSE2
    bool textInside = false;         // DIMTIX: radial texts stay inside the curve
    double centreMark = 0.0;         // DIMCEN: mark size; negative adds centre lines; 0 none
    bool alternateUnits = false;     // DIMALT: "[alternate]" after the measurement
    double alternateFactor = 1.0 / 25.4; // DIMALTF
    int16_t alternateDecimals = 3;   // DIMALTD
    int16_t angularDecimals = 0;     // DIMADEC; -1: DIMDEC's
    int16_t linearUnits = 2;         // DIMLUNIT: 1 scientific, 2 decimal, 3 engineering, 4 architectural,
                                     // 5 fractional, 6 the desktop's (decimal)
    int16_t fractionFormat = 0;      // DIMFRAC: 0 stacked, 1 diagonal, 2 inline
    int16_t angularUnits = 0;        // DIMAUNIT: 0 degrees, 1 d/m/s, 2 grads, 3 radians
    int16_t angularZeroSuppression = 0; // DIMAZIN: 1 leading, 2 trailing zeros
    double rounding = 0.0;           // DIMRND: lengths to a multiple of it; 0 none
    std::wstring postfix;            // DIMPOST: "<>" stands for the value, else a suffix
    std::wstring alternatePostfix;   // DIMAPOST: "[]" stands for the alternate value, else a suffix

    // Read from a file: what the file left out has the format's defaults
    // and a save leaves it out too.
    bool fromFile = false;

    // Every variable a file gave the style, in the file's order. A save
    // writes each back as read unless the field above that holds it was
    // changed since.
    std::vector<DimStyleVariable> fileVariables;

    // "Standard", the style every new drawing starts with.
    static DimStyle makeStandard(int32_t id);

    // What a DIMSTYLE record of a file means by each variable it leaves
    // out: the format's defaults, its sizes (text, arrows, gaps, extension
    // lines, centre marks) in millimetres in a metric drawing, else in
    // inches.
    static DimStyle fileDefaults(bool metricDrawing);

    // The separator a DIMDSEP value draws: that character, or "." for 0
    // and what is no character.
    static wchar_t decimalSeparatorOf(double dimdsep);

    // Sets the fields the variables give (the others stay) and keeps the
    // variables.
    void takeFileVariables(std::vector<DimStyleVariable> variables);

    // Sets the fields the variables give; the others and the file's
    // variables stay.
    void setVariables(const std::vector<DimStyleVariable>& variables);

    // The variable of that group code the file gave; null when none.
    const DimStyleVariable* fileVariable(int code) const;
};

using DimStyleMap = std::map<int32_t, DimStyle>;
