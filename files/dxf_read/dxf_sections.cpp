/*
 * Checks that a file is text DXF, finds its sections and tables, and takes the header's variables
 * and text encoding; the entries in between are left to the caller. The functions share one
 * DxfFileContext: sectionKind and tableKind say what is open, and pairCode and pairValue hold the
 * last pair read. A pair that turns out to belong to the next reader is given back with
 * dxfRestorePosition. The header settles how text is decoded, so names decoded before it is read
 * would not use the file's own encoding.
 */
#include "dxf_sections.h"

#include "drawing_data.h"
#include "dxf_drawing_units.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Cuts blanks and tabs at the end only; the result is a view into the caller's bytes and lives no
// longer than they do.
std::string_view trimmedValue(std::string_view text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// One line of the file at offset p, for the format check.
std::string_view lineAt(const DxfFileContext& c, std::size_t& p)
{
    const std::size_t start = p;
    while (p < c.fileSize && c.data[p] != '\r' && c.data[p] != '\n')
        ++p;
    const std::string_view line(c.data + start, p - start);
    // CR, LF and CR LF each end one line. For "0\r\nSECTION" p goes from 1 to 3; stopping after
    // the CR would give an empty next line and put codes and values out of step.
    if (p < c.fileSize) {
        const bool cr = c.data[p] == '\r';
        ++p;
        if (cr && p < c.fileSize && c.data[p] == '\n')
            ++p;
    }
    return line;
}

} // namespace

// Works on the raw bytes with its own offset, so the context's reading position does not move.
DxfReadStatus dxfCheckFormat(const DxfFileContext& context)
{
    if (context.fileSize == 0)
        return DxfReadStatus::Empty;
    const std::string_view bytes(context.data, context.fileSize);
    if (bytes.substr(0, 18) == "AutoCAD Binary DXF")
        return DxfReadStatus::Binary;
    // The three bytes of a byte-order mark would otherwise stand in front of the first group code
    // and spoil its number.
    std::size_t p = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    while (p < context.fileSize) {
        // The code line must be taken before the value line, as both calls move p. Each round
        // moves p by at least one byte, so the loop ends.
        const int32_t code = dxfParseInt(lineAt(context, p));
        const std::string_view value = lineAt(context, p);
        if (code == 999)
            continue;
        // The first pair that is not a comment decides; only code 999 leads to another round.
        return code == 0 && value == "SECTION" ? DxfReadStatus::Ok : DxfReadStatus::NotDxf;
    }
    return DxfReadStatus::NotDxf;
}

int32_t dxfReadSectionName(DxfFileContext* context)
{
    if (!context)
        return DxfSectionNone;
    DxfFileContext& c = *context;
    // Cleared before the search, so a failed search does not leave the previous section's kind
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

namespace {

// A header variable as the file holds it, its values still bytes: the code
// page is known only once the header is read.
struct RawHeaderVariable {
    std::string name;
    // Group code and value in file order; a point such as $PLIMMIN has one pair for each
    // coordinate.
    std::vector<std::pair<int32_t, std::string>> pairs;
};

// The first of several variables with the same name wins. The pointer is valid only while the
// vector is unchanged.
const RawHeaderVariable* findRaw(const std::vector<RawHeaderVariable>& variables, std::string_view name)
{
    for (const RawHeaderVariable& v : variables)
        if (v.name == name)
            return &v;
    return nullptr;
}

// The value of the variable's first pair of that code; null when none.
const std::string* rawValue(const std::vector<RawHeaderVariable>& variables, std::string_view name, int32_t code)
{
    if (const RawHeaderVariable* v = findRaw(variables, name))
        for (const auto& [pairCode, value] : v->pairs)
            if (pairCode == code)
                return &value;
    return nullptr;
}

// The first value of the variable, whatever its code; null when it has none.
const std::string* firstValue(const std::vector<RawHeaderVariable>& variables, std::string_view name)
{
    const RawHeaderVariable* v = findRaw(variables, name);
    return v && !v->pairs.empty() ? &v->pairs.front().second : nullptr;
}

// Needs headerVariables set and the text encoding already chosen. A variable the file lacks leaves
// its field as it was.
void takeHeaderVariables(DxfFileContext& c, const std::vector<RawHeaderVariable>& raw)
{
    DrawingFileVariables& v = *c.headerVariables;
    if (const std::string* value = firstValue(raw, "$INSUNITS"))
        v.insUnits = dxfParseInt(*value);
    if (const std::string* value = firstValue(raw, "$MEASUREMENT"))
        v.measurement = dxfParseInt(*value);
    if (const std::string* value = firstValue(raw, "$PDMODE"))
        v.pdMode = dxfParseInt(*value);
    if (const std::string* value = firstValue(raw, "$LTSCALE"))
        v.ltScale = dxfParseReal(*value);
    if (const std::string* value = firstValue(raw, "$CELTSCALE"))
        v.celtScale = dxfParseReal(*value);
    if (const std::string* value = firstValue(raw, "$PSLTSCALE"))
        v.psltScale = dxfParseInt(*value);
    if (const std::string* value = firstValue(raw, "$CLAYER"))
        c.text.decode(*value, c.headerLayerName);
    if (const std::string* value = firstValue(raw, "$DIMSTYLE"))
        c.text.decode(*value, c.headerDimStyleName);
    // Picks one coordinate by its code: with pairs 10 / 5.0 and 20 / 7.5, $PLIMMIN gives 5.0 for X
    // and 7.5 for Y.
    const auto real = [&](std::string_view name, int32_t code, double& out) {
        if (const std::string* value = rawValue(raw, name, code))
            out = dxfParseReal(*value);
    };
    real("$PLIMMIN", 10, v.paperLimitsMinX);
    real("$PLIMMIN", 20, v.paperLimitsMinY);
    real("$PLIMMAX", 10, v.paperLimitsMaxX);
    real("$PLIMMAX", 20, v.paperLimitsMaxY);
    // Every variable that was read is kept in file order, including those taken into fields above.
    v.header.clear();
    v.header.reserve(raw.size());
    for (const RawHeaderVariable& r : raw) {
        FileHeaderVariable kept;
        c.text.decode(r.name, kept.name);
        for (const auto& [code, value] : r.pairs) {
            // The cast loses nothing: readDxfHeader stores only codes from 1 to 1099.
            CarriedPair pair{static_cast<std::int16_t>(code), {}};
            c.text.decode(value, pair.value);
            kept.pairs.push_back(std::move(pair));
        }
        v.header.push_back(std::move(kept));
    }
}

} // namespace

void readDxfHeader(DxfFileContext& c)
{
    std::vector<RawHeaderVariable> raw;
    // A variable with a malformed value is named and left to the program's
    // own value, not taken from its first digits nor written back.
    const auto endVariable = [&c, &raw] {
        // The damage mark gathers over all pairs of a variable, so it can be judged only when the
        // variable ends.
        if (!raw.empty() && c.pairDamaged) {
            c.damaged.add(raw.back().name + " (damaged)");
            raw.pop_back();
        }
        c.pairDamaged = false;
    };
    c.pairDamaged = false;
    // If the file runs out, the loop ends without the break and sectionKind stays set, which
    // dxfEndedInsideSection relies on.
    while (dxfReadPair(c)) {
        // The variable before must be closed before the new one is pushed, or its damage would be
        // charged to the new one.
        if (c.pairCode == 0 || c.pairCode == 9)
            endVariable();
        if (c.pairCode == 0) {
            // Some writers go on with variables after the section's end:
            // they are the header's still.
            if (c.pairValue == "ENDSEC") {
                // Looks one pair ahead and gives it back. After ENDSEC, a pair 9 / $LTSCALE keeps
                // the loop going and is read again there; a pair 0 / SECTION ends the header and
                // stays for the search.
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
        if (c.pairCode == 9)
            raw.push_back({std::string(c.pairValue), {}});
        else if (!raw.empty() && c.pairCode > 0 && c.pairCode < 1100) {
            if (dxfIsRealGroup(c.pairCode))
                dxfValueReal(c); // marks a malformed one
            // The bytes are copied because the next dxfReadPair replaces pairValue.
            raw.back().pairs.emplace_back(c.pairCode, std::string(c.pairValue));
        }
    }
    // At the end of the file no further record has closed the last variable, so it is checked
    // here.
    endVariable();
    const std::string* version = firstValue(raw, "$ACADVER");
    const std::string* codePage = firstValue(raw, "$DWGCODEPAGE");
    const bool utf8 = version && dxfVersionUsesUtf8(*version);
    // The encoding must be set before takeHeaderVariables decodes names and values with it.
    c.text.setUtf8(utf8);
    if (!utf8)
        c.text.setCodePage(codePage ? trimmedValue(*codePage) : std::string_view());
    // Writers that name no code page often write UTF-8 all the same.
    if (!utf8 && !codePage)
        c.text.decideByFile({c.data, c.fileSize});
    c.metricDrawing = dxfMetricUnits(firstValue(raw, "$MEASUREMENT"), firstValue(raw, "$INSUNITS"));
    if (c.headerVariables)
        takeHeaderVariables(c, raw);
}

// sectionKind is left set only when the search ran to the end of the file, so that
// dxfEndedInsideSection can tell a cut file from a section that merely lacks its ENDSEC.
void dxfSkipSection(DxfFileContext& c)
{
    // A section that lacks its ENDSEC ends at the next SECTION or the EOF
    // record, left for the section search.
    if (dxfFindRecordInSection(c, "ENDSEC") || !dxfAtEnd(c))
        c.sectionKind = DxfSectionNone;
}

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

void dxfReadTableEnd(DxfFileContext& c)
{
    dxfReadPair(c);
    if (c.pairCode == 0 && c.pairValue == "ENDTAB") {
        c.tableKind = DxfTableNone;
        // Looks past the ENDTAB. If another TABLE follows, only that pair is given back below and
        // the ENDTAB stays consumed; an ENDSEC is consumed too, hence the early return.
        dxfReadPair(c);
        if (c.pairCode == 0 && c.pairValue == "ENDSEC") {
            c.sectionKind = DxfSectionNone;
            return;
        }
    } else if (c.pairCode == 0 && (c.pairValue == "TABLE" || c.pairValue == "ENDSEC" || c.pairValue == "SECTION" ||
                                   c.pairValue == "EOF")) {
        c.tableKind = DxfTableNone;
    }
    dxfRestorePosition(c);
}

bool dxfEntryDamaged(const DxfFileContext& c)
{
    // Judges the last pair read, so it has to be asked before dxfReadTableEnd reads on. An empty
    // value under code 0 does not count as damage.
    return c.pairDamaged || (c.pairCode == 0 && !c.pairValue.empty() && !dxfIsRecordName(c.pairValue));
}

bool dxfEndedInsideSection(const DxfFileContext& c)
{
    if (!dxfAtEnd(c))
        return false;
    // A file cut right after its SECTION record has no name to set sectionKind from; the last pair
    // still being 0 / SECTION gives it away.
    return c.sectionKind != DxfSectionNone || (c.pairCode == 0 && c.pairValue == "SECTION");
}
