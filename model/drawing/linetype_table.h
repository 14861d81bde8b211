#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A text or shape a complex linetype puts after one of its dashes, kept as
// the file gave it so that a save writes it back.
struct LineTypeElement {
    std::size_t dash = 0;    // index of the dash it follows
    std::int16_t flags = 0;  // 74: 2 text, 4 shape; 1 turns it absolutely
    std::int16_t shape = 0;  // 75
    std::wstring styleName;  // the text style 340 names
    // The shape file of the style 340 names when that style has no name
    // (a shape file's own STYLE entry); empty otherwise.
    std::wstring shapeFile;
    double scale = 1.0;      // 46
    double rotation = 0.0;   // 50, degrees
    double offsetX = 0.0;    // 44
    double offsetY = 0.0;    // 45
    std::wstring text;       // 9
    // The fixed height of the text style it names, 0 when that style has
    // none: the scale then is the text's height, else a factor of this.
    double styleHeight = 0.0;

    bool operator==(const LineTypeElement&) const = default;
};

// A dash pattern. Positive entries are dashes, negative ones gaps of their
// absolute length, 0 a dot; a pattern length of 0 draws continuous.
struct LineType {
    static constexpr std::size_t maxNameLength = 255;
    static constexpr std::size_t maxDescriptionLength = 79;

    std::wstring name;
    std::wstring description;
    std::vector<double> dashes;
    double patternLength = 0.0;
    std::vector<LineTypeElement> elements{}; // in dash order
    // Read from the support file, whose lengths are inches: a metric drawing
    // takes the pattern 25.4 times as long.
    bool inInches = false;
};

inline constexpr double MillimetresPerInch = 25.4;

// The record with its lengths in the units of a drawing: a support
// linetype in a metric drawing scaled to millimetres, anything else as it is.
LineType lineTypeInDrawingUnits(const LineType& type, bool metricDrawing);

// The main frame's master list: ByLayer, ByBlock and Continuous, the support
// file's linetypes, then those the DXF reader appends.
std::vector<LineType>& masterLineTypes();

// The process-wide table entity drawing indexes with its lineType field.
const std::vector<LineType>& lineTypeTable();
// The record at index in the units of the drawing being drawn (see
// setLineTypeDrawingUnits), or nullptr when the index lies outside the table
// (such an entity draws solid).
const LineType* lineTypeAt(int index);
// The same record with its lengths at the scale the drawing being drawn
// applies (see setLineTypeScale) times an entity's own linetype scale.
const LineType* lineTypeAt(int index, double entityScale);
// The record with every length (dashes, pattern length, the texts' scales
// and offsets) multiplied by factor.
LineType scaledLineType(const LineType& type, double factor);

// A pattern shorter than this many pixels can't be told from a solid line,
// and its dashes would fall between the pixels and vanish.
inline constexpr double MinDashPatternPixels = 3.0;

// The record at index when it dashes an outline drawn at zoom (pixels per
// drawing unit): nullptr, drawn solid, for an index outside the table, a
// continuous linetype or a pattern shorter than MinDashPatternPixels on screen
// (a pattern of no valid length comes back as it is).
const LineType* dashedLineTypeAt(int index, double zoom, double entityScale = 1.0);

// Whether what is drawn next belongs to a metric drawing ($MEASUREMENT 1):
// lineTypeAt then gives the support linetypes in millimetres. Each view sets
// it before it draws its drawing.
void setLineTypeDrawingUnits(bool metricDrawing);

// The scale every pattern drawn next takes besides the entity's own: the
// drawing's $LTSCALE, and in a layout viewport with $PSLTSCALE on that over
// the viewport's scale, so the pattern keeps its length on paper. Each view
// sets it before it draws; a value that is not positive and finite counts as 1.
void setLineTypeScale(double scale);
double lineTypeScale();

// Replaces the process-wide table with a copy of the master list.
void publishLineTypes();

// Appends the three fixed records and the linetypes of tarv.lin in
// supportFolder to the master list, publishes it and fills the ribbon combo.
// Does nothing when no main window is bound to the combo. A missing file
// leaves just the fixed records; a read error is reported in a message box.
void loadLineTypes(const std::filesystem::path& supportFolder);

// Publishes the master list again and refills the ribbon combo, after a
// drawing file added its linetypes.
void fillLineTypeCombo();
