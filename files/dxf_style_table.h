#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DxfFileContext;
struct DxfWriteContext;
struct TextStyle;
class TextStyleTable;

// The STYLE table of drawing files: read into the drawing's text styles and
// written back from them.

// On a context placed just after a STYLE record's name: fills the style from
// the entry's pairs (reset first; the font family and its flags from the ACAD
// extended data) and leaves the context before the next record. False when
// the entry was damaged (dxfEntryDamaged).
bool dxfReadStyleEntry(DxfFileContext& context, TextStyle& style);

// The STYLE table's entries, from just after its name pair: each added to the
// styles unless it has no name or its name is held already. An unnamed shape
// entry (flag 1) goes to shapeStyles when given, the first of each file.
// Returns at the end of the table, noticing the end of the section as the
// other tables do.
void readDxfStyleTable(DxfFileContext& context, TextStyleTable& styles,
                       std::vector<TextStyle>* shapeStyles = nullptr);

// Adds an unnamed shape entry to the list unless it holds one of its file.
void keepShapeStyle(std::vector<TextStyle>& shapeStyles, TextStyle style);

// Notes in the context the names of text styles the drawing lacks that what
// the save writes names: texts, attributes and records carried as read,
// dimension styles, the header's current text styles. Called before the
// first table is written.
void dxfNoteNamedTextStyles(DxfWriteContext& context);

// Writes the STYLE table: "Standard" and "Annotative" under the handles the
// rest of the file refers to, with the values of the drawing's styles of
// those names when it has them, then every other style of the drawing, then
// one of each name noted as named but lacking, with Standard's values.
bool writeDxfStyleTable(DxfWriteContext& context);

// The handle of the STYLE entry a style is written with (that of "Standard"
// for one the drawing does not hold); a style not written yet takes its
// handle now, for the linetypes written before the STYLE table.
std::uint32_t dxfTextStyleHandle(DxfWriteContext& context, const std::wstring& styleName);

// The name a text of the style is written with: as the written table holds
// it, "Standard" for an empty name or one neither the drawing holds nor the
// save noted.
const std::wstring& dxfTextStyleName(const DxfWriteContext& context, const std::wstring& styleName);
