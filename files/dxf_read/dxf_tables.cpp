#include "dxf_tables.h"

#include "dxf_parts_not_read.h"

#include "color_palette.h"
#include "drawing_data.h"
#include "dxf_active_view.h"
#include "dxf_own_data.h"
#include "dxf_pairs.h"
#include "dxf_sections.h"
#include "dxf_style_table.h"
#include "dxf_table_record_names.h"
#include "linetype_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// Widths of the entry records' texts and of the records they go into.
constexpr std::size_t kEntryTextLength = 511;
constexpr std::size_t kDimStyleNameLength = 99;
constexpr std::size_t kArrowBlockNameLength = 49;

wchar_t asciiUpper(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
}

// Names in the drawing match ignoring the case of A to Z.
bool sameName(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return asciiUpper(x) == asciiUpper(y);
           });
}

std::wstring cut(std::wstring text, std::size_t length)
{
    if (text.size() > length)
        text.resize(length);
    return text;
}

void readText(const DxfFileContext& c, std::wstring& field)
{
    dxfValueText(c, field);
    if (field.size() > kEntryTextLength)
        field.resize(kEntryTextLength);
}

uint8_t lowByte(const DxfFileContext& c)
{
    return static_cast<uint8_t>(dxfValueInt(c) & 0xFF);
}

// Reads the pairs of one entry up to the group-0 pair that starts the next
// record, which is given back. False when the entry was damaged.
template <typename Store>
bool readEntryPairs(DxfFileContext& c, Store&& store)
{
    c.pairDamaged = false;
    while (dxfReadPair(c)) {
        if (c.pairCode == 0)
            break;
        store(c.pairCode);
    }
    const bool damaged = dxfEntryDamaged(c);
    dxfRestorePosition(c);
    return !damaged;
}

// The entry search and the end test of one table entry.
template <typename Entry, typename ReadEntry>
int32_t readTableEntry(DxfFileContext* context, int32_t kind, const char* recordName, Entry& entry,
                       ReadEntry&& readEntry)
{
    if (!context || context->sectionKind != DxfSectionTables || context->tableKind != kind)
        return 0;
    DxfFileContext& c = *context;
    int32_t result = 0;
    if (dxfFindRecordInTable(c, recordName)) {
        result = kind;
        if (!readEntry(c, entry)) {
            c.damaged.add(std::string(recordName) + " (damaged)");
            result = kDxfDamagedTableEntry;
        }
    }
    dxfReadTableEnd(c);
    return result;
}

template <typename Entry, typename Merge>
void readTable(DxfFileContext& c, int32_t kind, Merge&& merge)
{
    Entry entry;
    for (;;) {
        const int32_t read = dxfReadTableEntry(&c, entry);
        if (read == kind)
            merge(entry);
        else if (read != kDxfDamagedTableEntry)
            break;
        if (c.sectionKind != DxfSectionTables || c.tableKind != kind)
            break;
    }
}

// The groups of a DIMSTYLE entry that are dimension variables: not its
// name, flags, handles (the handles of the file they refer to are not
// kept), class markers or extended data. Group 5 is a handle in most files;
// an arrow block's name (DIMBLK) only where the record has its handle in 105
// or the value is no handle (dimBlockName).
bool isDimensionVariable(int32_t code)
{
    switch (code) {
    case 0:
    case 2:
    case 5:
    case 70:
    case 100:
    case 105:
    case 330:
    case 360:
        return false;
    default:
        return code > 0 && !(code >= 340 && code <= 349) && code < 1000;
    }
}

// Group 5 of a DIMSTYLE record as DIMBLK: an arrow name, where the record's
// handle is its 105 or the value cannot be one.
bool isDimBlockName(const std::wstring& value, bool handleIn105)
{
    if (value.empty())
        return false;
    const bool hex = std::all_of(value.begin(), value.end(), [](wchar_t ch) {
        return (ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'F') || (ch >= L'a' && ch <= L'f');
    });
    return handleIn105 || !hex;
}

// Variables whose value is a name rather than a number.
bool isNameCode(int32_t code)
{
    return code < 10;
}

} // namespace

bool DxfDimStyleEntry::gives(int code) const
{
    for (const DimStyleVariable& v : variables)
        if (v.code == code)
            return true;
    return false;
}

bool dxfReadDimStyleEntry(DxfFileContext& c, DxfDimStyleEntry& e)
{
    e = DxfDimStyleEntry();
    e.listsVariables = true;
    bool inGroup = false;
    bool ownData = false;
    std::string ownKey;
    bool handleIn105 = false;
    std::wstring group5;
    const bool read = readEntryPairs(c, [&](int32_t code) {
        if (code == 102) {
            inGroup = !inGroup;
            return;
        }
        if (inGroup)
            return;
        switch (code) {
        case 2: readText(c, e.name); break;
        case 70: e.flags = lowByte(c); break;
        case 176: e.dimLineColor = dxfValueInt(c); break;
        case 46: e.dimLineExtension = dxfValueReal(c); break;
        case 177: e.extLineColor = dxfValueInt(c); break;
        case 44: e.extLineExtension = dxfValueReal(c); break;
        case 42: e.extLineOffset = dxfValueReal(c); break;
        case 6: readText(c, e.arrowBlock1); break;
        case 7: readText(c, e.arrowBlock2); break;
        case 41: e.arrowSize = dxfValueReal(c); break;
        case 340: e.textStyleHandle = dxfValueInt(c); break;
        case 178: e.textColor = dxfValueInt(c); break;
        case 140: e.textHeight = dxfValueReal(c); break;
        case 77: e.textVerticalPosition = dxfValueInt(c); break;
        case 147: e.textGap = dxfValueReal(c); break;
        default: break;
        }
        if (code == 1001)
            ownData = c.pairValue == kDxfOwnApplication;
        else if (ownData && code == 1000)
            ownKey = c.pairValue;
        else if (ownData && code == 1070 && ownKey == kDxfWholeOrTwoKey)
            e.wholeOrTwoDecimals = dxfValueInt(c) == -1;
        if (code >= 340 && code <= 347)
            e.referenceHandles.emplace_back(static_cast<int16_t>(code), dxfValueHex(c));
        if (code == 105)
            handleIn105 = true;
        else if (code == 5)
            readText(c, group5);
        if (isDimensionVariable(code)) {
            DimStyleVariable variable;
            variable.code = static_cast<int16_t>(code);
            readText(c, variable.text);
            variable.number = isNameCode(code) ? 0.0 : dxfValueReal(c);
            e.variables.push_back(std::move(variable));
        }
    });
    if (isDimBlockName(group5, handleIn105))
        e.variables.push_back({5, group5, 0.0});
    return read;
}

bool dxfReadLayerEntry(DxfFileContext& c, DxfLayerEntry& e)
{
    e = DxfLayerEntry();
    return readEntryPairs(c, [&](int32_t code) {
        switch (code) {
        case 2: readText(c, e.name); break;
        case 70: e.flags = lowByte(c); break;
        case 62: e.colorNumber = dxfValueInt(c); break;
        case 420: e.trueColor = dxfValueInt(c) & 0xFFFFFF; break;
        case 6: readText(c, e.lineTypeName); break;
        case 370: e.lineWeight = dxfValueInt(c); break;
        case 290: e.plotFlag = dxfValueInt(c); break;
        default: break;
        }
    });
}

// One group of the text or shape after a dash.
void readLineTypeElement(DxfFileContext& c, int32_t code, LineTypeElement& element, std::uint32_t& style)
{
    switch (code) {
    case 75: element.shape = static_cast<std::int16_t>(dxfValueInt(c)); break;
    case 340: style = dxfValueHex(c); break;
    case 46: element.scale = dxfValueReal(c); break;
    case 50: element.rotation = dxfValueReal(c); break;
    case 44: element.offsetX = dxfValueReal(c); break;
    case 45: element.offsetY = dxfValueReal(c); break;
    case 9: readText(c, element.text); break;
    default: break;
    }
}

bool dxfReadLineTypeEntry(DxfFileContext& c, DxfLineTypeEntry& e)
{
    e = DxfLineTypeEntry();
    return readEntryPairs(c, [&](int32_t code) {
        switch (code) {
        case 2: readText(c, e.name); break;
        case 70: e.flags = lowByte(c); break;
        case 3: readText(c, e.description); break;
        case 73: e.dashCount = dxfValueInt(c); break;
        case 40: e.patternLength = dxfValueReal(c); break;
        case 49:
            if (e.dashes.size() < DxfLineTypeEntry::maxDashes)
                e.dashes.push_back(dxfValueReal(c));
            break;
        case 74:
            // A text or shape follows the dash just read.
            if (const int flags = dxfValueInt(c); flags != 0 && !e.dashes.empty()) {
                LineTypeElement element;
                element.dash = e.dashes.size() - 1;
                element.flags = static_cast<std::int16_t>(flags);
                e.elements.push_back(std::move(element));
                e.elementStyles.push_back(0);
            }
            break;
        default:
            if (!e.elements.empty() && e.elements.back().dash + 1 == e.dashes.size())
                readLineTypeElement(c, code, e.elements.back(), e.elementStyles.back());
            break;
        }
    });
}

int32_t dxfReadTableEntry(DxfFileContext* context, DxfDimStyleEntry& entry)
{
    return readTableEntry(context, DxfTableDimStyle, "DIMSTYLE", entry, dxfReadDimStyleEntry);
}

int32_t dxfReadTableEntry(DxfFileContext* context, DxfLayerEntry& entry)
{
    return readTableEntry(context, DxfTableLayer, "LAYER", entry, dxfReadLayerEntry);
}

int32_t dxfReadTableEntry(DxfFileContext* context, DxfLineTypeEntry& entry)
{
    return readTableEntry(context, DxfTableLType, "LTYPE", entry, dxfReadLineTypeEntry);
}

void mergeDimStyleEntry(DrawingData& drawing, const DxfDimStyleEntry& entry, DxfTablesMode mode, bool metricDrawing)
{
    DimStyle* match = nullptr;
    for (auto& [id, style] : drawing.dimStyles) {
        if (sameName(style.name, entry.name)) {
            if (id != -1)
                match = &style;
            break;
        }
    }
    const bool fromFile = entry.listsVariables;
    const bool zeroHeight = entry.textHeight == 0.0 && (!fromFile || entry.gives(140));
    if (match && (mode == DxfTablesMode::Import || zeroHeight))
        return;
    DimStyle created = DimStyle::makeStandard(0);
    DimStyle& style = match ? *match : created;
    if (!match) {
        style.id = drawing.nextDimStyleId++;
        style.name = cut(entry.name, kDimStyleNameLength);
    }
    if (fromFile) {
        // What the record leaves out has the format's defaults for the
        // drawing's units, not what the style held before; the program's own
        // decimal rule comes back only where this program wrote it and the
        // decimals it wrote stand.
        DimStyle filled = DimStyle::fileDefaults(metricDrawing);
        filled.id = style.id;
        filled.name = style.name;
        style = std::move(filled);
        style.fromFile = true;
        style.takeFileVariables(entry.variables);
        if (entry.wholeOrTwoDecimals && style.decimals == kDxfDecimalsForWholeOrTwo)
            style.decimals = -1;
    } else {
        style.dimLineColor = entry.dimLineColor;
        style.dimLineExtension = entry.dimLineExtension;
        style.extLineColor = entry.extLineColor;
        style.extLineExtension = entry.extLineExtension;
        style.extLineOffset = entry.extLineOffset;
        style.arrowBlock1 = entry.arrowBlock1;
        style.arrowBlock2 = entry.arrowBlock2;
        style.arrowSize = entry.arrowSize;
        style.textColor = entry.textColor;
        style.textHeight = entry.textHeight;
        style.textVerticalPosition = entry.textVerticalPosition;
        style.textGap = entry.textGap;
        style.fileVariables.clear();
    }
    style.arrowBlock1 = cut(style.arrowBlock1, kArrowBlockNameLength);
    style.arrowBlock2 = cut(style.arrowBlock2, kArrowBlockNameLength);
    style.arrowType = 0;
    if (!match)
        drawing.dimStyles[style.id] = style;
}

void mergeLayerEntry(DrawingData& drawing, const DxfLayerEntry& entry, const std::vector<LineType>& lineTypes)
{
    for (const auto& [id, layer] : drawing.layers) {
        if (sameName(layer.name, entry.name)) {
            if (id != -1)
                return;
            break;
        }
    }
    // A negative colour number is a layer switched off; the colour is its
    // absolute value.
    const bool off = entry.colorNumber < 0;
    const int64_t number = off ? -static_cast<int64_t>(entry.colorNumber)
                           : entry.colorNumber == 0 ? kLayerColorForZero
                                                    : entry.colorNumber;
    const int32_t colorIndex = static_cast<int32_t>(std::min<int64_t>(number, INT32_MAX));
    int32_t packed = colorIndex <= 255 ? static_cast<int32_t>(colorIndexToRgb(colorIndex)) : colorIndex;
    if (entry.trueColor >= 0)
        packed = ((entry.trueColor >> 16) & 0xFF) | (entry.trueColor & 0xFF00) | ((entry.trueColor & 0xFF) << 16);

    Layer layer;
    layer.id = drawing.nextLayerId++;
    layer.name = entry.name;
    layer.color = packed;
    char colorName[40];
    std::snprintf(colorName, sizeof(colorName), "%u,%u,%u", static_cast<unsigned>(packed & 0xFF),
                  static_cast<unsigned>((packed >> 8) & 0xFF), static_cast<unsigned>((packed >> 16) & 0xFF));
    layer.colorName.assign(colorName, colorName + std::char_traits<char>::length(colorName));
    layer.colorIndex = colorIndex;
    layer.shown = !off;
    layer.lineType = 2;
    for (std::size_t i = 0; i < lineTypes.size(); ++i) {
        if (sameName(lineTypes[i].name, entry.lineTypeName))
            layer.lineType = static_cast<int32_t>(i);
    }
    setLayerLineweight(layer, entry.lineWeight);
    layer.flag = entry.plotFlag != 0;
    layer.frozen = (entry.flags & 1) != 0;
    layer.frozenInNewViewports = (entry.flags & 2) != 0;
    layer.locked = (entry.flags & 4) != 0;
    layer.otherFlags = static_cast<uint8_t>(entry.flags & ~7u);
    layer.trueColor = entry.trueColor;
    drawing.layers[layer.id] = layer;
}

int32_t dxfDimStyleNamed(DrawingData& drawing, const std::wstring& named)
{
    // A dimension without a style name has the format's default.
    const std::wstring name = named.empty() ? std::wstring(L"Standard") : named;
    for (const auto& [id, style] : drawing.dimStyles) {
        if (sameName(style.name, name))
            return id;
    }
    const auto current = drawing.dimStyles.find(drawing.currentDimStyle);
    DimStyle style = current != drawing.dimStyles.end() ? current->second : DimStyle::makeStandard(0);
    style.id = drawing.nextDimStyleId++;
    style.name = cut(name, kDimStyleNameLength);
    drawing.dimStyles[style.id] = style;
    return style.id;
}

void mergeLineTypeEntry(std::vector<LineType>& lineTypes, const DxfLineTypeEntry& entry, bool metricDrawing)
{
    LineType type;
    type.name = cut(entry.name, LineType::maxNameLength);
    type.description = cut(entry.description, LineType::maxDescriptionLength);
    type.patternLength = entry.patternLength;
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(entry.dashCount, 0)), entry.dashes.size());
    type.dashes.assign(entry.dashes.begin(), entry.dashes.begin() + static_cast<std::ptrdiff_t>(count));
    for (const LineTypeElement& element : entry.elements)
        if (element.dash < count)
            type.elements.push_back(element);

    // The list is shared by every drawing of the process and names resolve
    // to their last entry. A known pattern is taken as it is; a name another
    // file (or the support file) gave another pattern or description, an
    // empty one too, gets
    // this file's as a new entry, so this file's entities draw and save with
    // their own. The fixed entries stay what they are.
    const LineType* known = nullptr;
    for (std::size_t i = 0; i < lineTypes.size(); ++i) {
        if (sameName(lineTypes[i].name, entry.name)) {
            if (i < 3)
                return;
            known = &lineTypes[i];
        }
    }
    // A support linetype is compared as the drawing shows it, up to the
    // rounding of its conversion to millimetres.
    if (known) {
        const LineType shown = lineTypeInDrawingUnits(*known, metricDrawing);
        const auto same = [](double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); };
        if (same(shown.patternLength, type.patternLength) && shown.dashes.size() == type.dashes.size() &&
            std::equal(shown.dashes.begin(), shown.dashes.end(), type.dashes.begin(), same) &&
            shown.elements == type.elements && shown.description == type.description)
            return;
    }
    lineTypes.push_back(std::move(type));
}

// The entries the file's names resolve to (the last equal one, as the
// entities resolve them) are carried as records of no space: no entity pass
// writes them, but the linetype table of a save counts them as used, so the
// file's linetypes come back, used or not.
void noteFileLineTypes(DrawingData& drawing, const std::vector<std::wstring>& names)
{
    const std::vector<LineType>& table = masterLineTypes();
    for (const std::wstring& name : names) {
        int index = -1;
        for (std::size_t i = 3; i < table.size(); ++i) {
            if (sameName(table[i].name, name))
                index = static_cast<int>(i);
        }
        if (index < 0)
            continue;
        CarriedRecord record;
        record.lineType = index;
        drawing.carried.add(nullptr, CarriedRecords::kSpaceItself, std::move(record));
    }
}

void readDxfTables(DxfFileContext& c, DrawingData& drawing, DxfTablesMode mode)
{
    while (c.sectionKind == DxfSectionTables) {
        if (!dxfFindRecordInSection(c, "TABLE")) {
            // The section's ENDSEC, the next SECTION of a section that lacks
            // it (left for the section search), or the end of the file.
            if (!dxfAtEnd(c)) {
                dxfReadPair(c);
                if (c.pairValue != "ENDSEC")
                    dxfRestorePosition(c);
                c.sectionKind = DxfSectionNone;
            }
            return;
        }
        switch (dxfDetectTableKind(c)) {
        case DxfTableDimStyle: {
            std::optional<std::unordered_map<std::uint32_t, std::wstring>> names;
            readTable<DxfDimStyleEntry>(c, DxfTableDimStyle, [&](const DxfDimStyleEntry& entry) {
                if (entry.referenceHandles.empty()) {
                    mergeDimStyleEntry(drawing, entry, mode, c.metricDrawing);
                    return;
                }
                if (!names)
                    names = dxfTableRecordNames(c);
                DxfDimStyleEntry named = entry;
                for (const auto& [code, handle] : entry.referenceHandles)
                    if (const auto found = names->find(handle); found != names->end())
                        named.variables.push_back({code, found->second, 0.0});
                mergeDimStyleEntry(drawing, named, mode, c.metricDrawing);
            });
            break;
        }
        case DxfTableLayer:
            readTable<DxfLayerEntry>(c, DxfTableLayer, [&](const DxfLayerEntry& entry) {
                const int32_t next = drawing.nextLayerId;
                mergeLayerEntry(drawing, entry, masterLineTypes());
                if (entry.colorNumber == 0 && drawing.nextLayerId != next)
                    c.partsNotRead.add(kLayerColorZeroNamed);
            });
            break;
        case DxfTableLType:
            if (mode == DxfTablesMode::Open) {
                std::vector<std::wstring> names;
                std::optional<std::unordered_map<std::uint32_t, std::wstring>> styles;
                std::unordered_map<std::uint32_t, std::wstring> shapeFiles;
                std::unordered_map<std::uint32_t, double> styleHeights;
                readTable<DxfLineTypeEntry>(c, DxfTableLType, [&](const DxfLineTypeEntry& entry) {
                    if (entry.elements.empty()) {
                        mergeLineTypeEntry(masterLineTypes(), entry, drawing.fileVariables.measurement == 1);
                    } else {
                        if (!styles) {
                            styles = dxfTableRecordNames(c);
                            shapeFiles = dxfShapeFileStyles(c);
                            styleHeights = dxfTextStyleHeights(c);
                        }
                        DxfLineTypeEntry named = entry;
                        for (std::size_t i = 0; i < named.elements.size(); ++i) {
                            const std::uint32_t handle = named.elementStyles[i];
                            if (const auto found = styles->find(handle); found != styles->end())
                                named.elements[i].styleName = found->second;
                            else if (const auto shape = shapeFiles.find(handle); shape != shapeFiles.end())
                                named.elements[i].shapeFile = shape->second;
                            if (const auto height = styleHeights.find(handle); height != styleHeights.end())
                                named.elements[i].styleHeight = height->second;
                        }
                        mergeLineTypeEntry(masterLineTypes(), named, drawing.fileVariables.measurement == 1);
                        noteLineTypeElementsNotDrawn(named.elements, c.partsNotRead);
                    }
                    names.push_back(entry.name);
                });
                publishLineTypes();
                noteFileLineTypes(drawing, names);
            }
            break;
        case DxfTableStyle:
            readDxfStyleTable(c, drawing.textStyles,
                              mode == DxfTablesMode::Open ? &drawing.carried.fileObjects.shapeStyles : nullptr);
            break;
        default:
            if (mode == DxfTablesMode::Open && c.pairValue == "VPORT")
                readDxfActiveView(c, drawing.activeView);
            // Other tables are stepped over by the next TABLE search.
            break;
        }
    }
}
