/*
 * Sorts the pairs of an entity into the record part all kinds share, and gives record readers
 * their helpers for narrowing numbers, checking counts and scaling knots. takeDxfCommonGroup
 * handles one pair per call and remembers in the record where it stands: inside the extension
 * dictionary group, past the first subclass marker, or in extended data being kept. So the pairs
 * must come in file order, on a record that was cleared and then given its kind, because the kind
 * decides who owns some groups.
 */
#include "dxf_record_common.h"

#include "dxf_carry_objects_read.h"
#include "dxf_pairs.h"

#include <cmath>
#include <limits>

std::string_view dxfRecordKindName(std::int16_t kind)
{
    switch (kind) {
    case DxfKindLine: return "LINE";
    case DxfKindPoint: return "POINT";
    case DxfKindCircle: return "CIRCLE";
    case DxfKindEllipse: return "ELLIPSE";
    case DxfKindSpline: return "SPLINE";
    case DxfKindText: return "TEXT";
    case DxfKindArc: return "ARC";
    case DxfKindSolid: return "SOLID";
    case DxfKindInsert: return "INSERT";
    case DxfKindPolyline: return "POLYLINE";
    case DxfKind3DFace: return "3DFACE";
    case DxfKindDimension: return "DIMENSION";
    case DxfKindViewport: return "VIEWPORT";
    case DxfKindMText: return "MTEXT";
    case DxfKindHatch: return "HATCH";
    case DxfKindImage: return "IMAGE";
    case DxfKindLwPolyline: return "LWPOLYLINE";
    case DxfKindTrace: return "TRACE";
    default: return {};
    }
}

// The values must match the member initialisers in the header. A flag left set here would carry
// one entity's position into the next, so that its first 360 or extended data pair would be
// misfiled.
void DxfEntityRecord::clear()
{
    kind = DxfKindNone;
    layerName.clear();
    lineTypeName.clear();
    color = 256;
    trueColor = -1;
    lineWeight = -1;
    paperSpace = false;
    handle = 0;
    extrusion[0] = 0.0;
    extrusion[1] = 0.0;
    extrusion[2] = 1.0;
    lineTypeScale = 1.0;
    thickness = 0.0;
    transparency = -1;
    invisible = false;
    ownPlotStyle = false;
    ownGroupsStarted = false;
    extData.clear();
    keepingExtData = false;
    extensionDictionary = 0;
    inExtensionDictionary = false;
}

std::int16_t dxfValueInt16(const DxfFileContext& context)
{
    // Keeps the bit pattern, so 65535 gives -1, the same as a file that writes -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(dxfValueInt(context) & 0xFFFF));
}

std::size_t dxfDeclaredCount(const DxfFileContext& context)
{
    const int value = dxfValueInt(context);
    // Every item takes a pair at least: a count beyond what the rest of the
    // file can hold is as broken as a negative one.
    const std::size_t most = dxfClampCount(context, value, 1);
    if (value < 0 || most < static_cast<std::size_t>(value))
        context.pairDamaged = true;
    return most;
}

int dxfTruncateToInt(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it as for
    // values out of range.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

namespace {

void noteOtherExtData(const DxfFileContext& context, DxfEntityRecord& record)
{
    // A dimension's and a viewport's ACAD data are read into the entity and
    // written from it; of the others it goes back as read.
    if (context.pairCode == 1001)
        record.keepingExtData =
            dxfIsOtherApplication(context.pairValue) ||
            (dxfIsAcadApplication(context.pairValue) && record.kind != DxfKindDimension &&
             record.kind != DxfKindViewport);
    if (record.keepingExtData)
        record.extData.push_back({static_cast<std::int16_t>(context.pairCode), dxfValueText(context)});
}

} // namespace

bool takeDxfCommonGroup(const DxfFileContext& context, DxfEntityRecord& record, unsigned groups)
{
    switch (context.pairCode) {
    case 5:
        // A polyline's vertices carry their own handles after the record's.
        if (record.handle == 0)
            record.handle = dxfValueHex(context);
        return true;
    case 210:
    case 220:
    case 230:
        record.extrusion[(context.pairCode - 210) / 10] = dxfValueReal(context);
        return true;
    case 102:
        // Every 102 sets this again, so the group's closing pair ends it and a 360 outside the
        // group is left to the reader.
        record.inExtensionDictionary = context.pairValue == "{ACAD_XDICTIONARY";
        return false;
    case 360:
        if (!record.inExtensionDictionary)
            return false;
        if (record.extensionDictionary == 0)
            record.extensionDictionary = dxfValueHex(context);
        return true;
    case 100:
        record.ownGroupsStarted = record.ownGroupsStarted || context.pairValue != "AcDbEntity";
        return false;
    case 48:
        // Before the marker, a 48 of an MTEXT is still its linetype scale.
        if (record.ownGroupsStarted && record.kind == DxfKindMText)
            return false;
        record.lineTypeScale = dxfValueReal(context);
        return true;
    case 39:
        if (record.kind == DxfKindSolid || record.kind == DxfKindTrace)
            return false;
        record.thickness = dxfValueReal(context);
        return true;
    case 440:
        record.transparency = dxfValueInt(context);
        return true;
    case 60:
        record.invisible = dxfValueInt(context) != 0;
        return true;
    case 390:
        if (record.ownGroupsStarted)
            return false;
        record.ownPlotStyle = dxfValueHex(context) != 0;
        return true;
    case 6:
        if (!(groups & DxfTakesLineType))
            return false;
        dxfValueText(context, record.lineTypeName);
        return true;
    case 8:
        if (!(groups & DxfTakesLayer))
            return false;
        dxfValueText(context, record.layerName);
        return true;
    case 62:
        if (!(groups & DxfTakesColor))
            return false;
        record.color = dxfValueInt16(context);
        return true;
    case 420:
        if (!(groups & DxfTakesColor))
            return false;
        // The mask keeps a stored colour from being negative, so -1 can only mean that no 420 was
        // read.
        record.trueColor = dxfValueInt(context) & 0xFFFFFF;
        return true;
    case 67:
        if (!(groups & DxfTakesPaperSpace))
            return false;
        record.paperSpace = dxfValueInt(context) != 0;
        return true;
    case 370:
        if (!(groups & DxfTakesLineWeight))
            return false;
        record.lineWeight = dxfValueInt16(context);
        return true;
    default:
        if (context.pairCode >= 1000)
            noteOtherExtData(context, record);
        return false;
    }
}

void normalizeDxfKnots(std::vector<float>& knots, int degree, std::size_t controlPointCount)
{
    if (knots.empty())
        return;
    double low = knots.front();
    double high = knots.back();
    // A knot vector that fits its control points spans more than the curve:
    // only knot[degree] .. knot[count] carry a whole set of basis functions.
    if (degree >= 1 && controlPointCount > static_cast<std::size_t>(degree) &&
        knots.size() == controlPointCount + static_cast<std::size_t>(degree) + 1) {
        const double first = knots[static_cast<std::size_t>(degree)];
        const double last = knots[controlPointCount];
        if (last > first) {
            low = first;
            high = last;
        }
    }
    const double span = high - low;
    // Written as a negation so that a NaN span is turned away too, along with zero and falling
    // ranges.
    if (!(span > 0.0) || !std::isfinite(span))
        return;
    if (low == 0.0 && high == 1.0)
        return;
    // low and span were copied beforehand, so overwriting the knots in place does not shift the
    // range.
    for (float& k : knots)
        k = static_cast<float>((k - low) / span);
}
