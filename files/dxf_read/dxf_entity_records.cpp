/*
 * Reads the entity records of a DXF file one call at a time, from the entities section or from
 * inside a block. readDxfEntityRecord finds the next record name, looks its reader up in a table
 * and lets that reader fill the common record and its own part of the geometry. The readers share
 * one loop that stops on the next group 0, and that pair, left current in the context, is how
 * control passes from one record to the next. Damage is reported through context.pairDamaged,
 * which costs the one record, while the section and block state in the context tells later calls
 * when to stop.
 */
#include "dxf_entity_records.h"

#include "dxf_table_record_names.h"

#include "dxf_carry_objects_read.h"
#include "dxf_carry_read.h"
#include "dxf_dimension_overrides.h"
#include "dxf_pairs.h"

#include <algorithm>
#include <string_view>

namespace {

using RecordReader = void (*)(DxfFileContext&, DxfEntityRecord&, DxfGeometry&);

// One row of the lookup table. The names are string literals, so a view of one stays valid however
// far the reading goes on.
struct NamedReader {
    std::string_view name;
    RecordReader read;
};

// In the order the names are tried.
constexpr NamedReader recordReaders[] = {
    {"LINE", readDxfLine},         {"POINT", readDxfPoint},       {"CIRCLE", readDxfCircle},
    {"ELLIPSE", readDxfEllipse},   {"TEXT", readDxfText},         {"MTEXT", readDxfMText},
    {"ARC", readDxfArc},           {"SOLID", readDxfSolid},       {"TRACE", readDxfTrace},
    {"INSERT", readDxfInsert},
    {"POLYLINE", readDxfPolyline}, {"LWPOLYLINE", readDxfLwPolyline}, {"SPLINE", readDxfSpline},
    {"HATCH", [](DxfFileContext& c, DxfEntityRecord& r, DxfGeometry& g) { readDxfHatch(c, r, g.hatch); }},
    {"VIEWPORT", readDxfViewport}, {"DIMENSION", readDxfDimension}, {"3DFACE", readDxf3DFace},
    {"IMAGE", readDxfImage},
};

// Tries the table from its start for an exact match. Null means that no reader takes the record,
// and readDxfEntityRecord then passes over it.
RecordReader findReader(std::string_view name)
{
    for (const NamedReader& r : recordReaders)
        if (r.name == name)
            return r.read;
    return nullptr;
}

// The way back from reader to name. The caller needs a name that outlives the reading, and
// context.pairValue holds another value by the time a damaged record is to be named. It works
// because no two rows share a reader: were two to do so, the first row's name would be given for
// both.
std::string_view findName(RecordReader read)
{
    for (const NamedReader& r : recordReaders)
        if (r.read == read)
            return r.name;
    return {};
}

bool endsEntities(std::string_view name)
{
    return name == "ENDBLK" || name == "ENDSEC";
}

// Records that begin what follows the entities of a section or a block
// which lacks its ENDSEC or ENDBLK.
bool beginsOtherPart(std::string_view name, bool inBlock)
{
    // BLOCK counts only inside a block, where it shows that the ENDBLK before it is lacking.
    // SECTION and EOF end either kind of part.
    return name == "SECTION" || name == "EOF" || (inBlock && name == "BLOCK");
}

// Builds the name under which a dropped record is counted, such as "CIRCLE (damaged)".
std::string damagedKind(std::string_view name)
{
    return std::string(name) + " (damaged)";
}

// Passes over the rest of the current record: the next group-0 pair becomes
// the current pair.
void skipToNextRecord(DxfFileContext& context)
{
    // The read comes before the test because the current pair is often the record's own group 0,
    // on which a test made first would stop at once.
    do
        dxfReadPair(context);
    while (context.pairCode != 0);
}

// The loop every simple reader shares: pairs up to the next group 0, each
// stored as a common group the reader takes, else handed to take. An
// embedded object (group 101, as newer MTEXT records carry) reuses the
// entity's group codes for its own data: its pairs are passed over.
template <class Take>
void readPairs(DxfFileContext& context, DxfEntityRecord& record, DxfRecordKind kind, unsigned groups, Take take)
{
    // Set before the first pair, so that the common groups are stored into a record whose kind is
    // known.
    record.kind = kind;
    bool embedded = false;
    for (;;) {
        dxfReadPair(context);
        if (context.pairCode == 0)
            return;
        if (context.pairCode == 101)
            embedded = true;
        // The record's extended data follows the embedded object.
        if (embedded && context.pairCode >= 1000)
            embedded = false;
        // The common groups go first: take sees just the codes that takeDxfCommonGroup turns down.
        // Inside an embedded object neither sees the pair, else its 10 or 40 would overwrite the
        // entity's own point or height.
        if (!embedded && !takeDxfCommonGroup(context, record, groups))
            take(context.pairCode);
    }
}

// Shared by SOLID, TRACE and 3DFACE, which differ here only in the kind they are given. The last
// digit of a coordinate's code is the corner: 12, 22 and 32 fill x[2], y[2] and z[2].
void readFace(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry, DxfRecordKind kind,
              unsigned groups)
{
    DxfFaceData& d = geometry.face = DxfFaceData{};
    readPairs(context, record, kind, groups, [&](int code) {
        if (code >= 10 && code <= 13)
            d.x[code - 10] = dxfValueReal(context);
        else if (code >= 20 && code <= 23)
            d.y[code - 20] = dxfValueReal(context);
        else if (code >= 30 && code <= 33)
            d.z[code - 30] = dxfValueReal(context);
        else if (code == 70)
            d.edgeFlags = dxfValueInt(context);
        else if (code == 39)
            d.thickness = dxfValueReal(context);
        // Only the x group of the fourth corner counts as giving it. The flag tells a corner left
        // out from one given at 0, and once set it stays set for the record.
        d.fourthGiven = d.fourthGiven || code == 13;
    });
}

// The values of a string given in several groups, decoded each as the file
// gives it and joined. A character takes at most one byte of the file.
std::wstring decodeChunks(const DxfFileContext& context, const std::vector<std::string_view>& chunks)
{
    // The bytes of all chunks bound the length of the result, so the one reserve below is enough
    // for every append. With 1000 bytes, a result of 400 characters is shrunk afterwards and one
    // of 600 keeps its room.
    std::size_t bytes = 0;
    for (const std::string_view chunk : chunks)
        bytes += chunk.size();
    std::wstring text;
    text.reserve(bytes);
    std::wstring decoded;
    for (const std::string_view chunk : chunks) {
        context.text.decode(chunk, decoded);
        text += decoded;
    }
    // Characters of several bytes leave room that a long text would keep.
    if (text.size() < bytes / 2)
        text.shrink_to_fit();
    return text;
}

// A circle or arc of negative radius has no shape a save could keep.
void markNegativeRadius(const DxfFileContext& context, double radius)
{
    // The record is not dropped here: readDxfEntityRecord tests the flag once the reader has
    // returned. A radius of exactly 0 passes.
    if (radius < 0.0)
        context.pairDamaged = true;
}

} // namespace

// Reads up to and including the next entity that has a reader, and returns true with record and
// geometry filled. False means that the section or block gives no further entity, or that the
// context stands in neither. The last entity and the end of its section can be met in one call: it
// then returns true with the section already closed, and the next call returns false.
bool readDxfEntityRecord(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // In the blocks section, only what stands between a BLOCK and its ENDBLK is an entity.
    const bool inBlock = context.sectionKind == DxfSectionBlocks && context.inBlock;
    if (context.sectionKind != DxfSectionEntities && !inBlock)
        return false;

    // Each call starts on the group-0 pair of a record, which the call before put back for it.
    dxfReadPair(context);
    // What stands where a record should start (a damaged code line before the
    // first record, pairs beyond a record's end) is passed over to the next
    // record, and named.
    if (context.pairCode != 0 && !dxfAtEnd(context)) {
        skipToNextRecord(context);
        context.damaged.add("damaged record");
    }
    // Still no group 0 after the skip above, so the file has ended: the pair is put back and there
    // is nothing to read.
    if (context.pairCode != 0) {
        dxfRestorePosition(context);
        return false;
    }
    // Cleared once here and again after a damaged record, so that no layer, colour or extended
    // data of one entity reaches the next.
    record.clear();

    // A damaged record costs itself only: reading goes on at the next
    // group-0 pair, and the record is counted in context.damaged.
    bool result = false;
    // Every pass starts with a group-0 pair as the current one, and each continue below has to
    // leave the context so. The ends are tested first, so an ENDSEC or ENDBLK is neither looked up
    // nor counted as damaged.
    for (;;) {
        if (endsEntities(context.pairValue) || beginsOtherPart(context.pairValue, inBlock) || dxfAtEnd(context))
            break;
        // A group 0 whose value cannot be a record name is counted and passed over like any other
        // damaged record.
        if (!dxfIsRecordName(context.pairValue)) {
            skipToNextRecord(context);
            context.damaged.add("damaged record");
            continue;
        }
        // Reset for each record, so that damage met in one that was passed over is not charged to
        // the next.
        context.pairDamaged = false;
        // A record taken here is dealt with in full, and the loop goes on with the one after it.
        if (dxfCarryRecord(context))
            continue;
        if (const RecordReader read = findReader(context.pairValue)) {
            const std::string_view name = findName(read);
            read(context, record, geometry);
            // A reader that stopped before the record's end: what follows
            // belongs to the record, not to the section.
            if (context.pairCode != 0)
                skipToNextRecord(context);
            // The flag can come from reading a value or from a reader's own check, such as a
            // negative radius. The half-filled record is cleared and the search goes on in the
            // same call, so the caller never gets a damaged entity.
            if (context.pairDamaged) {
                context.damaged.add(damagedKind(name));
                record.clear();
                continue;
            }
            // The loop is left with the group 0 of the following record current; the code below
            // decides whether that pair closes something or goes back.
            result = true;
            break;
        }
        // An entity this reader does not know: its successor is read in the
        // same call.
        skipToNextRecord(context);
    }

    if (context.pairCode == 0 && beginsOtherPart(context.pairValue, inBlock)) {
        // The block or section lacks its end: it ends here, and the record
        // found is left to whoever reads on.
        if (inBlock)
            context.inBlock = false;
        // A BLOCK that follows leaves the blocks section open, since the next block belongs to it.
        // After SECTION or EOF the section itself is over.
        if (context.pairValue != "BLOCK")
            context.sectionKind = DxfSectionNone;
        // The pair is put back because the code that reads on has to see the SECTION, BLOCK or EOF
        // itself.
        dxfRestorePosition(context);
    } else if (inBlock) {
        // ENDBLK is a record with pairs of its own, which are passed over here. If ENDSEC comes
        // next it is used up and the section closes with the block; any other record, such as the
        // next BLOCK, is put back.
        if (context.pairCode == 0 && context.pairValue == "ENDBLK") {
            context.inBlock = false;
            skipToNextRecord(context);
            if (context.pairValue == "ENDSEC")
                context.sectionKind = DxfSectionNone;
            else
                dxfRestorePosition(context);
        } else {
            // The name of the next record has been read already, so it goes back for the next
            // call, which would otherwise lose that record.
            dxfRestorePosition(context);
        }
    } else if (context.pairCode == 0 && context.pairValue == "ENDSEC") {
        // ENDSEC is used up rather than put back: with the section kind cleared, the next call
        // returns false before it reads a pair.
        context.sectionKind = DxfSectionNone;
    } else {
        dxfRestorePosition(context);
    }
    return result;
}

void readDxfLine(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // The whole structure is reset first, so a group the record leaves out keeps its default
    // instead of the value of the line read before.
    DxfLineData& d = geometry.line = DxfLineData{};
    readPairs(context, record, DxfKindLine, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 10: d.startX = dxfValueReal(context); break;
        case 20: d.startY = dxfValueReal(context); break;
        case 30: d.startZ = dxfValueReal(context); break;
        case 11: d.endX = dxfValueReal(context); break;
        case 21: d.endY = dxfValueReal(context); break;
        case 31: d.endZ = dxfValueReal(context); break;
        default: break;
        }
    });
}

void readDxfPoint(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    DxfPointData& d = geometry.point = DxfPointData{};
    readPairs(context, record, DxfKindPoint, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 10: d.x = dxfValueReal(context); break;
        case 20: d.y = dxfValueReal(context); break;
        case 30: d.z = dxfValueReal(context); break;
        default: break;
        }
    });
}

void readDxfCircle(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    DxfCircleData& d = geometry.circle = DxfCircleData{};
    readPairs(context, record, DxfKindCircle, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 10: d.centreX = dxfValueReal(context); break;
        case 20: d.centreY = dxfValueReal(context); break;
        case 30: d.centreZ = dxfValueReal(context); break;
        case 40: d.radius = dxfValueReal(context); break;
        default: break;
        }
    });
    // Checked after the loop, when the radius is final even if group 40 came more than once.
    markNegativeRadius(context, d.radius);
}

void readDxfArc(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // The angles are stored as the file gives them: neither brought into one turn nor put in
    // order, so an end angle may be smaller than the start angle.
    DxfArcData& d = geometry.arc = DxfArcData{};
    readPairs(context, record, DxfKindArc, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 10: d.centreX = dxfValueReal(context); break;
        case 20: d.centreY = dxfValueReal(context); break;
        case 30: d.centreZ = dxfValueReal(context); break;
        case 40: d.radius = dxfValueReal(context); break;
        case 50: d.startAngle = dxfValueReal(context); break;
        case 51: d.endAngle = dxfValueReal(context); break;
        default: break;
        }
    });
    markNegativeRadius(context, d.radius);
}

void readDxfEllipse(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // The major axis is a vector from the centre, of which x and y are kept; the minor axis is
    // given by ratio alone. Groups 41 and 42 are parameters of the ellipse, not the degrees that
    // an arc's 50 and 51 hold.
    DxfEllipseData& d = geometry.ellipse = DxfEllipseData{};
    readPairs(context, record, DxfKindEllipse, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 10: d.centreX = dxfValueReal(context); break;
        case 20: d.centreY = dxfValueReal(context); break;
        case 30: d.centreZ = dxfValueReal(context); break;
        case 11: d.majorX = dxfValueReal(context); break;
        case 21: d.majorY = dxfValueReal(context); break;
        case 40: d.ratio = dxfValueReal(context); break;
        case 41: d.startParameter = dxfValueReal(context); break;
        case 42: d.endParameter = dxfValueReal(context); break;
        default: break;
        }
    });
}

void readDxfText(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // The structure is shared with MTEXT and reset field by field. Only what a TEXT uses is reset:
    // fields such as the line spacing may still hold those of an earlier MTEXT, so buildDxfText
    // must not read them. A new field that it does read needs a reset here.
    DxfTextData& d = geometry.text;
    d.x = d.y = d.z = d.height = d.rotation = 0.0;
    d.attachment = 0;
    d.alignX = d.alignY = 0.0;
    d.hasAlignPoint = false;
    d.horizontal = d.vertical = d.generation = 0;
    d.facesDown = false;
    d.text = TextString();
    d.obliqueAngle = d.referenceWidth = 0.0;
    d.widthFactor = 1.0;
    d.hasWidthFactor = false;
    d.styleName.clear();
    readPairs(context, record, DxfKindText, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 30: d.z = dxfValueReal(context); break;
        case 7: dxfValueText(context, d.styleName); break;
        // The flag tells a factor of 1.0 in the record from one left out. buildDxfText turns to
        // the text style only in the second case.
        case 41:
            d.widthFactor = dxfValueReal(context);
            d.hasWidthFactor = true;
            break;
        case 51: d.obliqueAngle = dxfValueReal(context); break;
        case 10: d.x = dxfValueReal(context); break;
        case 20: d.y = dxfValueReal(context); break;
        // Group 11 alone marks the point as given; without it buildDxfText lets the first point
        // stand in.
        case 11:
            d.alignX = dxfValueReal(context);
            d.hasAlignPoint = true;
            break;
        case 21: d.alignY = dxfValueReal(context); break;
        case 72: d.horizontal = dxfValueInt16(context); break;
        case 73: d.vertical = dxfValueInt16(context); break;
        case 71: d.generation = dxfValueInt16(context); break;
        case 40: d.height = dxfValueReal(context); break;
        case 50: d.rotation = dxfValueReal(context); break;
        case 1: d.text = dxfValueText(context); break;
        default: break;
        }
    });
}

void readDxfMText(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // Reset field by field like a TEXT's, but with a different set: the horizontal and vertical
    // alignment and the generation flags are left as they were, and buildDxfMText does not read
    // them.
    DxfTextData& d = geometry.text;
    d.x = d.y = d.z = d.height = d.rotation = 0.0;
    d.attachment = 1; // top left where the record names none
    d.alignX = d.alignY = 0.0;
    d.hasAlignPoint = false;
    d.text = TextString();
    d.obliqueAngle = d.referenceWidth = 0.0;
    // NaN marks a group the record leaves out, which a plain 0 could not be told from. The -1 of
    // the true colour and the transparency below does the same.
    d.definedHeight = std::numeric_limits<double>::quiet_NaN();
    d.hasReferenceWidth = false;
    d.widthFactor = d.lineSpacingFactor = 1.0;
    d.lineSpacingStyle = d.flowDirection = 1;
    d.backgroundFill = 0;
    d.backgroundColor = 0;
    d.backgroundTrueColor = d.backgroundTransparency = -1;
    d.backgroundScale = std::numeric_limits<double>::quiet_NaN();
    d.styleName.clear();
    d.facesDown = false;
    d.hasRotation = false;
    // A long text comes in chunks: groups 3 first, group 1 last. They are
    // decoded once the record is read, into a string sized for them all.
    std::vector<std::string_view> chunks;
    // Group 1 is held apart from the chunks, so it ends the text even if a group 3 follows it in
    // the file. These are views, not copies: the text behind pairValue has to stay in place until
    // decodeChunks has run.
    std::string_view last;
    bool linkedColumns = false;
    readPairs(context, record, DxfKindMText, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 30: d.z = dxfValueReal(context); break;
        case 7: dxfValueText(context, d.styleName); break;
        // In an MTEXT group 41 is the width the lines are wrapped to, not the stretch it is in a
        // TEXT. The flag lets the builder keep note of a width left out.
        case 41:
            d.referenceWidth = dxfValueReal(context);
            d.hasReferenceWidth = true;
            break;
        case 46: d.definedHeight = dxfValueReal(context); break;
        case 44: d.lineSpacingFactor = dxfValueReal(context); break;
        case 73: d.lineSpacingStyle = dxfValueInt16(context); break;
        case 72: d.flowDirection = dxfValueInt16(context); break;
        case 90: d.backgroundFill = dxfValueInt(context); break;
        case 63: d.backgroundColor = dxfValueInt16(context); break;
        case 421: d.backgroundTrueColor = dxfValueInt(context); break;
        case 45: d.backgroundScale = dxfValueReal(context); break;
        case 441: d.backgroundTransparency = dxfValueInt(context); break;
        // Here 11 and 21 are the direction of the text's x axis, not a point, though they share
        // the fields of a TEXT's alignment point. buildDxfMText lets a direction other than 0, 0
        // take the place of the angle from group 50.
        case 11:
            d.alignX = dxfValueReal(context);
            d.hasAlignPoint = true;
            break;
        case 21: d.alignY = dxfValueReal(context); break;
        case 10: d.x = dxfValueReal(context); break;
        case 20: d.y = dxfValueReal(context); break;
        case 40: d.height = dxfValueReal(context); break;
        case 50:
            d.rotation = dxfValueReal(context);
            d.hasRotation = true;
            break;
        case 71:
            // Only the low byte is kept, read as signed: 257 becomes 1 and 255 becomes -1.
            d.attachment = static_cast<std::int8_t>(static_cast<std::uint8_t>(dxfValueInt(context) & 0xFF));
            break;
        case 3: chunks.push_back(context.pairValue); break;
        case 1: last = context.pairValue; break;
        case 1000:
            // The first column of a text in columns names the others, each
            // a text of its own: read and saved as such, without the link.
            if (context.pairValue == "ACAD_MTEXT_COLUMNS_BEGIN") {
                // The loss is counted at once, but the data is removed only after the loop, when
                // all of the record's extended data has been read.
                context.flattened.add("MTEXT in columns (saved as one text a column)");
                linkedColumns = true;
            }
            break;
        default: break;
        }
    });
    // Added even when the record has no group 1: an empty view adds nothing to the text.
    chunks.push_back(last);
    d.text = decodeChunks(context, chunks);
    // Its ACAD data describes the columns the save no longer links.
    if (linkedColumns) {
        // Removes the pairs from the 1001 "ACAD" up to the next 1001 or the end, so that another
        // application's data after it stays. Without such a pair both iterators are the end and
        // the erase does nothing; the test below also keeps from + 1 from stepping past the end.
        auto from = std::find_if(record.extData.begin(), record.extData.end(),
                                 [](const CarriedPair& p) { return p.code == 1001 && p.value == L"ACAD"; });
        auto to = from == record.extData.end()
                      ? from
                      : std::find_if(from + 1, record.extData.end(), [](const CarriedPair& p) { return p.code == 1001; });
        record.extData.erase(from, to);
    }
}

void readDxfSolid(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    readFace(context, record, geometry, DxfKindSolid, DxfTakesAllCommon);
}

void readDxfTrace(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    readFace(context, record, geometry, DxfKindTrace, DxfTakesAllCommon);
}

void readDxf3DFace(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    readFace(context, record, geometry, DxfKind3DFace, DxfTakesAllCommon);
}

void readDxfInsert(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // Scales and counts start at 1, not 0: an INSERT that leaves them out is a single copy at the
    // block's own size.
    DxfInsertData& d = geometry.insert;
    d.x = d.y = d.z = d.rotation = 0.0;
    d.scaleX = d.scaleY = d.scaleZ = 1.0;
    d.blockName.clear();
    d.columns = d.rows = 1;
    d.columnSpacing = d.rowSpacing = 0.0;
    readPairs(context, record, DxfKindInsert, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 10: d.x = dxfValueReal(context); break;
        case 20: d.y = dxfValueReal(context); break;
        case 30: d.z = dxfValueReal(context); break;
        case 41: d.scaleX = dxfValueReal(context); break;
        case 42: d.scaleY = dxfValueReal(context); break;
        case 43: d.scaleZ = dxfValueReal(context); break;
        case 50: d.rotation = dxfValueReal(context); break;
        case 2: dxfValueText(context, d.blockName); break;
        // A count of 0 or less becomes 1, so that the block is placed at least once. The type is
        // spelled out because std::max needs both arguments of one type and the literal is an int.
        case 70: d.columns = std::max<std::int16_t>(dxfValueInt16(context), 1); break;
        case 71: d.rows = std::max<std::int16_t>(dxfValueInt16(context), 1); break;
        case 44: d.columnSpacing = dxfValueReal(context); break;
        case 45: d.rowSpacing = dxfValueReal(context); break;
        default: break;
        }
    });
}

void readDxfDimension(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    DxfDimensionData& d = geometry.dimension = DxfDimensionData{};
    // Kept outside the lambda, so that one reader sees all of the record's extended data, pair
    // after pair in file order.
    DxfDimStyleOverrideReader overrides;
    readPairs(context, record, DxfKindDimension, DxfTakesAllCommon, [&](int code) {
        // Extended data is turned away before the switch and goes to the style overrides only.
        if (code >= 1000) {
            overrides.take(context, d.styleOverrides);
            return;
        }
        switch (code) {
        case 13: d.ax = dxfValueReal(context); break;
        case 23: d.ay = dxfValueReal(context); break;
        case 33: d.az = dxfValueReal(context); break;
        case 14: d.bx = dxfValueReal(context); break;
        case 24: d.by = dxfValueReal(context); break;
        case 34: d.bz = dxfValueReal(context); break;
        case 15: d.cx = dxfValueReal(context); break;
        case 25: d.cy = dxfValueReal(context); break;
        case 35: d.cz = dxfValueReal(context); break;
        case 16: d.dx = dxfValueReal(context); break;
        case 26: d.dy = dxfValueReal(context); break;
        case 36: d.dz = dxfValueReal(context); break;
        case 53: d.textRotation = dxfValueReal(context); break;
        // The angle is stored twice: rotation gives a linear dimension its direction in the build,
        // while the copy in groups goes on into the entity's file groups.
        case 50: d.rotation = d.groups.lineAngle = dxfValueReal(context); break;
        case 40: d.groups.leaderLength = dxfValueReal(context); break;
        case 41: d.groups.lineSpacingFactor = dxfValueReal(context); break;
        case 42: d.groups.measurement = dxfValueReal(context); break;
        case 71: d.attachment = static_cast<std::int16_t>(dxfValueInt(context)); break;
        case 72: d.groups.lineSpacingStyle = static_cast<std::int16_t>(dxfValueInt(context)); break;
        case 73: d.groups.group73 = static_cast<std::int16_t>(dxfValueInt(context)); break;
        case 74: d.groups.flipArrow1 = static_cast<std::int16_t>(dxfValueInt(context)); break;
        case 75: d.groups.flipArrow2 = static_cast<std::int16_t>(dxfValueInt(context)); break;
        case 10: d.defX = dxfValueReal(context); break;
        case 20: d.defY = dxfValueReal(context); break;
        case 30: d.defZ = dxfValueReal(context); break;
        case 31: d.textZ = dxfValueReal(context); break;
        // Without this flag a text point left out would look like one at the origin.
        // buildDxfDimension keeps the file's text position only when it is set.
        case 11: d.textX = dxfValueReal(context); d.textPointRead = true; break;
        case 21: d.textY = dxfValueReal(context); break;
        case 12: d.blockX = dxfValueReal(context); break;
        case 22: d.blockY = dxfValueReal(context); break;
        case 32: d.blockZ = dxfValueReal(context); break;
        case 3: dxfValueText(context, d.styleName); break;
        case 2: dxfValueText(context, d.blockName); break;
        case 1: dxfValueText(context, d.text); break;
        case 70: {
            // Group 70 packs a number and flags: the low five bits are the type, 64 and 128 are
            // flags, and what remains is kept apart. So 160 gives type 0, a text placed by the
            // user and 32 in otherTypeBits, and 70 gives type 6 with ordinate 1.
            const int flags = dxfValueInt(context);
            d.type = static_cast<std::int16_t>(flags & 31);
            d.ordinate = (flags & 64) ? 1 : 0;
            d.userTextPosition = (flags & 128) != 0;
            d.groups.otherTypeBits = static_cast<std::int16_t>(flags & ~(31 | 64 | 128));
            break;
        }
        default: break;
        }
    });
}

void readDxfImage(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    DxfImageData& d = geometry.image = DxfImageData{};
    readPairs(context, record, DxfKindImage, DxfTakesAllCommon, [&](int code) {
        switch (code) {
        case 10: d.x = dxfValueReal(context); break;
        case 20: d.y = dxfValueReal(context); break;
        case 30: d.z = dxfValueReal(context); break;
        // The size in pixels is written as a pair of reals, so it is cut to whole numbers.
        case 13: d.width = dxfTruncateToInt(dxfValueReal(context)); break;
        case 23: d.height = dxfTruncateToInt(dxfValueReal(context)); break;
        // Groups 11, 21, 31 are the vector of one pixel along a row, and 12, 22, 32 that of one
        // pixel up a column. In an unrotated image only pixelSizeX and pixelSizeY differ from 0,
        // which is why the two vectors are spread over fields of unlike names.
        case 11: d.pixelSizeX = dxfValueReal(context); break;
        case 21: d.uY = dxfValueReal(context); break;
        case 12: d.vX = dxfValueReal(context); break;
        case 22: d.pixelSizeY = dxfValueReal(context); break;
        case 31: d.uZ = dxfValueReal(context); break;
        case 32: d.vZ = dxfValueReal(context); break;
        case 70: d.displayFlags = dxfValueInt(context); break;
        case 290: d.clipMode = dxfValueInt(context); break;
        case 340: d.defHandle = dxfValueHex(context); break;
        case 280: d.clipped = dxfValueInt(context) != 0; break;
        // Brightness and contrast are neutral at 50, fade at 0. One value off its neutral sets
        // ownLook, and a later neutral one does not clear it.
        case 281:
        case 282: d.ownLook = d.ownLook || dxfValueInt(context) != 50; break;
        case 283: d.ownLook = d.ownLook || dxfValueInt(context) != 0; break;
        default: break;
        }
    });
}

void readDxfViewport(DxfFileContext& context, DxfEntityRecord& record, DxfGeometry& geometry)
{
    // This reader has loops of its own instead of readPairs, because it keeps a copy of every pair
    // and handles the extended data in a second pass with other rules.
    DxfViewportData& d = geometry.viewport = DxfViewportData{};
    record.kind = DxfKindViewport;
    // The record's own view (12, 22, 45) wins over the extended data.
    bool haveCentreX = false;
    bool haveCentreY = false;
    bool haveHeight = false;
    // The record's own view waits in these locals: the extended data comes later and writes the
    // same fields of d, so the values are put in place at the very end.
    double centreX = 0.0;
    double centreY = 0.0;
    double height = 0.0;
    int status = 0;
    // Held until the loop is over, since the status in group 90 that decides whether it counts may
    // come before or after it.
    std::uint32_t boundary = 0;
    std::vector<std::uint32_t> frozen;
    // Reads a pair and keeps it with its text decoded, the common groups and the extended data
    // included. The group 0 that ends the record belongs to the next one and is not kept.
    const auto next = [&] {
        dxfReadPair(context);
        if (context.pairCode != 0) {
            CarriedPair pair{static_cast<std::int16_t>(context.pairCode), {}};
            dxfValueText(context, pair.value);
            d.pairs.push_back(std::move(pair));
        }
    };
    for (;;) {
        next();
        const int code = context.pairCode;
        // A 1001 is left current, and the second loop below starts on it without reading first.
        if (code == 0 || code == 1001)
            break;
        if (takeDxfCommonGroup(context, record, DxfTakesAllCommon))
            continue;
        switch (code) {
        case 10: d.centreX = dxfValueReal(context); break;
        case 20: d.centreY = dxfValueReal(context); break;
        case 40: d.width = dxfValueReal(context); break;
        case 41: d.height = dxfValueReal(context); break;
        case 69: d.id = dxfValueInt(context); break;
        case 12: centreX = dxfValueReal(context); haveCentreX = true; break;
        case 22: centreY = dxfValueReal(context); haveCentreY = true; break;
        case 45: height = dxfValueReal(context); haveHeight = true; break;
        case 90: status = dxfValueInt(context); break;
        case 340: boundary = dxfValueHex(context); break;
        case 331: frozen.push_back(dxfValueHex(context)); break;
        default: break;
        }
    }
    // The map from handle to name is made only when a viewport first needs it, then stays in the
    // context for later ones. The loop below may use it unchecked, as it has no passes when frozen
    // is empty.
    if (!frozen.empty() && !context.tableRecordNames)
        context.tableRecordNames = dxfTableRecordNames(context);
    // A layer is kept by name, and a handle that the map does not know is dropped.
    for (const std::uint32_t handle : frozen)
        if (const auto found = context.tableRecordNames->find(handle); found != context.tableRecordNames->end())
            d.frozenLayers.push_back(found->second);
    if ((status & DxfViewportNonRectangularClipping) != 0)
        d.clipBoundaryHandle = boundary;

    // Extended data: of "ACAD", the 1040 values twist, view height, view
    // centre x and y in a row; another application's, in any order before
    // or after it, is kept for the save.
    bool ownData = false;
    // Counts the 1040 values of the current application. The first, the twist, is counted but not
    // stored; the second to fourth go to targets[0] to targets[2]. Later ones are ignored.
    std::size_t reals = 0;
    double* const targets[] = {&d.viewHeight, &d.viewCentreX, &d.viewCentreY};
    while (context.pairCode != 0) {
        if (context.pairCode == 1001) {
            // Each 1001 starts the count anew, so the reals of one application never continue the
            // row of another.
            ownData = !dxfIsOtherApplication(context.pairValue);
            reals = 0;
        }
        // The answer is not used: whether or not the pair is stored as a common group, its 1040
        // value has to be looked at below.
        takeDxfCommonGroup(context, record, DxfTakesAllCommon);
        if (ownData && context.pairCode == 1040) {
            if (reals >= 1 && reals <= std::size(targets))
                *targets[reals - 1] = dxfValueReal(context);
            ++reals;
        } else if (ownData && reals > 0 && reals <= std::size(targets)) {
            // Any other pair inside the row ends it early: a count of 4 is past the last target,
            // so a later 1040 cannot fill a field out of its place. Before the first real, other
            // pairs do no harm.
            reals = std::size(targets) + 1; // the row of reals ended
        }
        next();
    }

    // Each value is decided by itself: a record with group 45 but neither 12 nor 22 takes its
    // height from there and its centre from the extended data.
    if (haveHeight)
        d.viewHeight = height;
    if (haveCentreX)
        d.viewCentreX = centreX;
    if (haveCentreY)
        d.viewCentreY = centreY;
}
