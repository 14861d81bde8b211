/*
 * Steps through a DXF file on one shared context: tells from the first pair whether the bytes are
 * a text DXF, finds and classifies sections, reads the header's variables and text encoding, and
 * recognises tables and their ends. Progress lives in sectionKind and tableKind, which the table
 * reading loops test, so code that passes an end marker sets the matching field back to None.
 * Several functions read one pair ahead and put it back with dxfRestorePosition when it belongs to
 * the next reader.
 */
#include "dxf_sections.h"

#include "drawing_data.h"

#include <string_view>

namespace {

// Cuts the end only and returns a view into the same bytes, which must outlive it.
std::string_view trimmedValue(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// One line of the file at offset p, for the format check.
std::string_view lineAt(const DxfFileContext& c, std::size_t& p)
{
    // Leaves p behind the line break, with CR, LF and CR LF each taken as one break: for
    // "0\r\nSECTION" the line is "0" and p goes from 0 to 3. At the end of the file the line is
    // empty and p stays.
    const std::size_t start = p;
    while (p < c.fileSize && c.data[p] != '\r' && c.data[p] != '\n')
        ++p;
    const std::string_view line(c.data + start, p - start);
    if (p < c.fileSize) {
        const bool cr = c.data[p] == '\r';
        ++p;
        if (cr && p < c.fileSize && c.data[p] == '\n')
            ++p;
    }
    return line;
}

} // namespace

DxfReadStatus dxfCheckFormat(const DxfFileContext& context)
{
    if (context.fileSize == 0)
        return DxfReadStatus::Empty;
    const std::string_view bytes(context.data, context.fileSize);
    if (bytes.substr(0, 18) == "AutoCAD Binary DXF")
        return DxfReadStatus::Binary;
    // A UTF-8 byte order mark is stepped over, or it would become part of the first group code.
    std::size_t p = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (p < context.fileSize) {
        const int32_t code = dxfParseInt(lineAt(context, p));
        const std::string_view value = lineAt(context, p);
        // Code 999 is a comment, which may stand ahead of the first section; the first other pair
        // decides.
        if (code == 999)
            continue;
        return code == 0 && value == "SECTION" ? DxfReadStatus::Ok : DxfReadStatus::NotDxf;
    }
    return DxfReadStatus::NotDxf;
}

int32_t dxfReadSectionName(DxfFileContext* context)
{
    if (!context)
        return DxfSectionNone;
    DxfFileContext& c = *context;
    // Reset ahead of the search, so that a failed one does not leave the previous section's kind
    // behind.
    c.sectionKind = DxfSectionNone;
    if (!dxfFindRecordBefore(c, "SECTION", "EOF"))
        return DxfSectionNone;
    int32_t kind = DxfSectionNone;
    if (!dxfAtEnd(c)) {
        dxfReadPair(c);
        const std::string_view name = c.pairValue;
        if (name == "HEADER")
            kind = DxfSectionHeader;
        else if (name == "TABLES")
            kind = DxfSectionTables;
        else if (name == "BLOCKS")
            kind = DxfSectionBlocks;
        else if (name == "ENTITIES")
            kind = DxfSectionEntities;
        else if (name == "OBJECTS")
            kind = DxfSectionObjects;
        else
            kind = DxfSectionOther;
    }
    c.sectionKind = kind;
    return kind;
}

// A variable is a 9 pair with its name, followed by its value pairs. Wanted values are read on the
// spot; the values of other variables fall through the loop because their codes are not 9. If the
// file runs out first, sectionKind keeps its value, which dxfEndedInsideSection reports.
void readDxfHeader(DxfFileContext& c)
{
    std::string_view version;
    std::string_view codePage;
    while (dxfReadPair(c)) {
        if (c.pairCode == 0) {
            // Some writers go on with variables after the section's end:
            // they are the header's still.
            if (c.pairValue == "ENDSEC") {
                // The pair after ENDSEC is only looked at. It is put back either way, for this
                // loop when it is a 9 and for the section search otherwise.
                const bool more = dxfReadPair(c) && c.pairCode == 9;
                dxfRestorePosition(c);
                if (more)
                    continue;
            } else {
                // A header that lacks its ENDSEC ends at the next record,
                // which is left for the section search.
                dxfRestorePosition(c);
            }
            c.sectionKind = DxfSectionNone;
            break;
        }
        if (c.pairCode != 9)
            continue;
        if (c.headerVariables) {
            DrawingFileVariables& v = *c.headerVariables;
            const std::string_view name = c.pairValue;
            if (name == "$INSUNITS" || name == "$MEASUREMENT" || name == "$PDMODE") {
                dxfReadPair(c);
                // A 0 pair here means the variable has no value. It goes back so that the loop can
                // treat it as the end of the header.
                if (c.pairCode == 0) {
                    dxfRestorePosition(c);
                    continue;
                }
                const int32_t value = dxfValueInt(c);
                (name == "$INSUNITS" ? v.insUnits : name == "$MEASUREMENT" ? v.measurement : v.pdMode) = value;
                continue;
            }
            if (name == "$CLAYER" || name == "$DIMSTYLE") {
                dxfReadPair(c);
                if (c.pairCode == 0) {
                    dxfRestorePosition(c);
                    continue;
                }
                dxfValueText(c, name == "$CLAYER" ? c.headerLayerName : c.headerDimStyleName);
                continue;
            }
            if (name == "$PLIMMIN" || name == "$PLIMMAX") {
                const bool low = name == "$PLIMMIN";
                // 10 and 20 up to the next variable.
                while (dxfReadPair(c) && c.pairCode != 9 && c.pairCode != 0) {
                    if (c.pairCode == 10)
                        (low ? v.paperLimitsMinX : v.paperLimitsMaxX) = dxfValueReal(c);
                    else if (c.pairCode == 20)
                        (low ? v.paperLimitsMinY : v.paperLimitsMaxY) = dxfValueReal(c);
                }
                // The pair that stopped the loop is the next variable or record, so it is handed
                // back to the outer loop.
                dxfRestorePosition(c);
                continue;
            }
            if (name == "$LTSCALE") {
                dxfReadPair(c);
                if (c.pairCode == 0) {
                    dxfRestorePosition(c);
                    continue;
                }
                v.ltScale = dxfValueReal(c);
                continue;
            }
        }
        // These two are taken even without headerVariables, because the text encoding depends on
        // them.
        if (c.pairValue == "$ACADVER") {
            dxfReadPair(c);
            version = c.pairValue;
        } else if (c.pairValue == "$DWGCODEPAGE") {
            dxfReadPair(c);
            codePage = c.pairValue;
        }
    }
    // Decided after the loop, so the two variables may come in either order. A missing $ACADVER
    // counts as a version before UTF-8.
    const bool utf8 = dxfVersionUsesUtf8(version);
    c.text.setUtf8(utf8);
    if (!utf8)
        c.text.setCodePage(trimmedValue(codePage));
}

// When the file runs out with neither found, sectionKind stays set and dxfEndedInsideSection can
// tell that the section was cut off.
void dxfSkipSection(DxfFileContext& c)
{
    // A section that lacks its ENDSEC ends at the next SECTION or the EOF
    // record, left for the section search.
    if (dxfFindRecordInSection(c, "ENDSEC") || !dxfAtEnd(c))
        c.sectionKind = DxfSectionNone;
}

// An unlisted name gives DxfTableOther, not None, so the table still counts as open.
int32_t dxfDetectTableKind(DxfFileContext& c)
{
    dxfReadPair(c);
    const std::string_view name = c.pairValue;
    int32_t kind = DxfTableOther;
    if (name == "LAYER")
        kind = DxfTableLayer;
    else if (name == "LTYPE")
        kind = DxfTableLType;
    else if (name == "STYLE")
        kind = DxfTableStyle;
    else if (name == "DIMSTYLE")
        kind = DxfTableDimStyle;
    c.tableKind = kind;
    return kind;
}

// Called after an entry as well as at the end of a table. If the next pair is just another entry,
// it is put back and tableKind stays, so the caller's loop goes on.
void dxfReadTableEnd(DxfFileContext& c)
{
    dxfReadPair(c);
    if (c.pairCode == 0 && c.pairValue == "ENDTAB") {
        c.tableKind = DxfTableNone;
        dxfReadPair(c);
        if (c.pairCode == 0 && c.pairValue == "ENDSEC") {
            c.sectionKind = DxfSectionNone;
            // Both markers are used up here, so nothing is put back.
            return;
        }
    } else if (c.pairCode == 0 && (c.pairValue == "TABLE" || c.pairValue == "ENDSEC" || c.pairValue == "SECTION" ||
                                   c.pairValue == "EOF")) {
        c.tableKind = DxfTableNone;
    }
    dxfRestorePosition(c);
}

// Looks at the last pair read, so it must be called before another is read or put back. An empty
// record name alone does not count as damage.
bool dxfEntryDamaged(const DxfFileContext& c)
{
    return c.pairDamaged || (c.pairCode == 0 && !c.pairValue.empty() && !dxfIsRecordName(c.pairValue));
}

bool dxfEndedInsideSection(const DxfFileContext& c)
{
    if (!dxfAtEnd(c))
        return false;
    return c.sectionKind != DxfSectionNone || (c.pairCode == 0 && c.pairValue == "SECTION");
}
