/*
 * Writes the HEADER and CLASSES sections of a DXF file whole, and opens and closes the other
 * sections around content written elsewhere. Values start in dxfHeaderValuesOf, which copies the
 * drawing's kept variables and measures its model space; the caller adds names and the dimension
 * style, and dxfWriteHeaderSection hands the result to a HeaderWriter. For each template variable
 * that writer chooses between the drawing's value, the dimension style's, the text read from the
 * file and a default, then appends read variables the template lacks. The context's openSection
 * and sectionsWritten keep sections from nesting or being written twice. The same variable list,
 * run without a file, tells which names the header writes itself.
 */
#include "dxf_write_header.h"

#include "block.h"
#include "dimension.h"
#include "dimension_file_block.h"
#include "dxf_carry_objects_plan.h"
#include "dxf_carry_read.h"
#include "dxf_pair_check.h"
#include "dxf_saved_pointers.h"
#include "dxf_write_names.h"
#include "object.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Null marks a code that is no section here; dxfBeginSection relies on that to refuse it.
const char* sectionName(int32_t code)
{
    switch (code) {
    case DxfSectionHeader: return "HEADER";
    case DxfSectionTables: return "TABLES";
    case DxfSectionBlocks: return "BLOCKS";
    case DxfSectionEntities: return "ENTITIES";
    case DxfSectionObjects: return "OBJECTS";
    default: return nullptr;
    }
}

// One value pair of a header variable.
struct Value {
    enum Kind { Int, Real, Text } kind;
    int32_t code;
    int32_t integer = 0;
    double real = 0.0;
    const char* text = nullptr;

    // The literal's type picks the constructor and so the way the value is written: {70, 0}
    // becomes an integer, {40, 0.0} a real. Dropping the ".0" in a template row would send a real
    // group out through dxfWriteInt.
    Value(int32_t c, int v) : kind(Int), code(c), integer(v) {}
    Value(int32_t c, double v) : kind(Real), code(c), real(v) {}
    Value(int32_t c, const char* v) : kind(Text), code(c), text(v) {}
};

// The DIMSTYLE group code of each dimension variable of the header.
// clang-format off
constexpr std::pair<const char*, int> dimVariableCodes[] = {
    {"$DIMPOST", 3}, {"$DIMAPOST", 4}, {"$DIMBLK", 5}, {"$DIMBLK1", 6}, {"$DIMBLK2", 7}, {"$DIMSCALE", 40},
    {"$DIMASZ", 41}, {"$DIMEXO", 42}, {"$DIMDLI", 43}, {"$DIMEXE", 44}, {"$DIMRND", 45}, {"$DIMDLE", 46},
    {"$DIMTP", 47}, {"$DIMTM", 48}, {"$DIMTOL", 71}, {"$DIMLIM", 72}, {"$DIMTIH", 73}, {"$DIMTOH", 74},
    {"$DIMSE1", 75}, {"$DIMSE2", 76}, {"$DIMTAD", 77}, {"$DIMZIN", 78}, {"$DIMAZIN", 79}, {"$DIMTXT", 140},
    {"$DIMCEN", 141}, {"$DIMTSZ", 142}, {"$DIMALTF", 143}, {"$DIMLFAC", 144}, {"$DIMTVP", 145}, {"$DIMTFAC", 146},
    {"$DIMGAP", 147}, {"$DIMALTRND", 148}, {"$DIMALT", 170}, {"$DIMALTD", 171}, {"$DIMTOFL", 172},
    {"$DIMSAH", 173}, {"$DIMTIX", 174}, {"$DIMSOXD", 175}, {"$DIMCLRD", 176}, {"$DIMCLRE", 177},
    {"$DIMCLRT", 178}, {"$DIMADEC", 179}, {"$DIMUNIT", 270}, {"$DIMDEC", 271}, {"$DIMTDEC", 272},
    {"$DIMALTU", 273}, {"$DIMALTTD", 274}, {"$DIMAUNIT", 275}, {"$DIMFRAC", 276}, {"$DIMLUNIT", 277},
    {"$DIMDSEP", 278}, {"$DIMTMOVE", 279}, {"$DIMJUST", 280}, {"$DIMSD1", 281}, {"$DIMSD2", 282},
    {"$DIMTOLJ", 283}, {"$DIMTZIN", 284}, {"$DIMALTZ", 285}, {"$DIMALTTZ", 286}, {"$DIMFIT", 287},
    {"$DIMUPT", 288}, {"$DIMATFIT", 289}, {"$DIMTXSTY", 340}, {"$DIMLDRBLK", 341}, {"$DIMLWD", 371},
    {"$DIMLWE", 372},
};
// clang-format on

// Variables the drawing holds itself, written from it whatever the file
// said; the UCS names name entries of a table the file is written without.
constexpr const char* ownVariables[] = {
    "$ACADVER", "$DWGCODEPAGE", "$HANDSEED", "$CLAYER", "$DIMSTYLE", "$INSUNITS",
    "$MEASUREMENT", "$LTSCALE", "$CELTSCALE", "$PSLTSCALE", "$PDMODE", "$PLIMMIN", "$PLIMMAX", "$UCSBASE", "$UCSNAME", "$UCSORTHOREF",
    "$PUCSBASE", "$PUCSNAME", "$PUCSORTHOREF",
};

// Codes whose value is a handle, the object's own (5, 105) as well as those pointing elsewhere.
// readOnes uses it to refuse a variable holding a handle that dxfHeaderPointerCode does not cover,
// which comes down to 5 and 105.
bool isHandleCode(int code)
{
    return code == 5 || code == 105 || (code >= 320 && code <= 369) || (code >= 390 && code <= 399);
}

// Codes whose value is free text, where leading and trailing blanks belong to the value; writeRead
// trims the values of the other codes.
bool isTextCode(int code)
{
    return code < 10 || (code >= 300 && code < 310) || (code >= 1000 && code <= 1009);
}

// The result is a view into the caller's characters, so the argument must outlive it. Text of
// blanks and tabs alone gives an empty view.
std::wstring_view trimmed(std::wstring_view text)
{
    while (!text.empty() && (text.front() == L' ' || text.front() == L'\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t'))
        text.remove_suffix(1);
    return text;
}

// An arrow block named with or without the leading "_" of its block.
std::wstring arrowKey(const std::wstring& name)
{
    // One underscore at most is dropped, after folding, so "_DOT" and "DOT" give the same key
    // while "__DOT" keeps one underscore.
    const std::wstring folded = dxfFoldName(name);
    return !folded.empty() && folded.front() == L'_' ? folded.substr(1) : folded;
}

// All or nothing: a single character outside 1 to 127 empties the whole result instead of being
// dropped, so two different names can't shrink to the same key. Callers take the empty string as
// "no usable name".
std::string narrowName(const std::wstring& name)
{
    std::string out;
    for (const wchar_t ch : name) {
        if (ch <= 0 || ch >= 0x80)
            return {};
        out += static_cast<char>(ch);
    }
    return out;
}

// Blanks are cut before parsing because values read from a file may be padded. Text with a
// character outside ASCII reaches the parser as an empty string.
double numberOf(const std::wstring& text)
{
    return dxfParseReal(narrowName(std::wstring(trimmed(text))));
}

// Writes header variables one at a time, remembering each name in written_ so that readOnes can
// add what is left, and gathering write failures in ok_. It keeps pointers into the values it is
// given, which must stay alive and unchanged while it is in use.
class HeaderWriter {
public:
    HeaderWriter(DxfFileContext* file, const DxfHeaderValues* values) : file_(file), values_(values)
    {
        // Null values belong to the dry run of dxfHeaderWritesItself: read_ stays empty and every
        // variable falls back to the value passed in.
        if (!values)
            return;
        for (const FileHeaderVariable& v : values->variables.header) {
            const std::string name = narrowName(v.name);
            if (!name.empty())
                read_.emplace(name, &v); // the first of a name counts
        }
    }

    // Every name gets the same value pairs: the template's, or what the file
    // gave for a variable the drawing does not hold.
    void vars(std::initializer_list<const char*> names, std::initializer_list<Value> values)
    {
        for (const char* name : names) {
            pair(9, name);
            written_.insert(name);
            // For a variable the drawing holds, the read text is ignored, so the value passed by
            // the caller is the one written.
            const FileHeaderVariable* read = isOwn(name) ? nullptr : readVariable(name);
            // The style's value goes before the read one, unless the style is unchanged since the
            // read and the file gave this variable. read is non-null only when values_ is, since
            // read_ is filled from it, so the dry run never dereferences a null values_ here.
            const DxfHeaderDimValue* dim = read && values_->dimAsRead ? nullptr : dimValue(name);
            for (const Value& v : values) {
                // Each pair is looked up by its own code, so a variable read only in part is
                // completed from the template. With $INSBASE read as 10 = 5 and 20 = 7 and no 30,
                // the result is 5, 7 and the template's 0.0.
                const CarriedPair* kept = readPair(read, v.code);
                if (dim)
                    writeDim(v, *dim, kept);
                else if (kept && keeps(name, v, *kept))
                    writeRead(*kept);
                else
                    writeValue(v);
            }
        }
    }
    void point(std::initializer_list<const char*> names, double x, double y, double z)
    {
        // The coordinates are fallbacks like any other template value: a point the file gave is
        // still written as read, unless its name is in ownVariables.
        vars(names, {{10, x}, {20, y}, {30, z}});
    }
    void point2(std::initializer_list<const char*> names, double x, double y)
    {
        // No group 30 goes out, even when the file gave one, since vars writes just the codes
        // listed.
        vars(names, {{10, x}, {20, y}});
    }
    // A variable written from the drawing, never from what was read.
    void own(const char* name) { pair(9, name), written_.insert(name); }
    // $ACADMAINTVER as read (newer files give it in group 90), else the
    // template's.
    void maintenanceVersion()
    {
        const FileHeaderVariable* read = readVariable("$ACADMAINTVER");
        const CarriedPair* kept = readPair(read, 70);
        // Whichever group it was read from, the value goes out in group 70, which is why it is
        // checked against 70 below and not against the code it came with.
        if (!kept)
            kept = readPair(read, 90);
        own("$ACADMAINTVER");
        if (kept && dxfPairWritable(70, kept->value))
            ok_ &= dxfWriteText(file_, 70, trimmed(kept->value));
        else
            pair(70, 20);
    }
    // A variable naming a record of the tables: the file's spelling while
    // it names the same one.
    void ownName(const char* name, int32_t code, const std::wstring& value)
    {
        own(name);
        const CarriedPair* read = readPair(readVariable(name), code);
        // Folded names are compared, so a difference that folding removes keeps the file's
        // spelling. A really different name, such as after the current layer was changed, gives
        // the drawing's.
        const bool same = read && dxfFoldName(read->value) == dxfFoldName(value) && dxfPairWritable(code, read->value);
        pair(code, same ? read->value : value);
    }
    // What the file's header held beyond the template, as read: variables
    // of other releases. The file's handles are new: one pointing at an
    // object the save writes takes its new handle, one of anything else
    // leaves the variable out.
    void readOnes()
    {
        // Ends the dry run's list at the names of writeHeaderVariables.
        if (!values_)
            return;
        for (const FileHeaderVariable& v : values_->variables.header) {
            const std::string name = narrowName(v.name);
            // The insert both tests and marks the name: variables already written are passed over,
            // and so is a second one of the same name, even when the first is then left out for
            // its content.
            if (name.size() < 2 || name.front() != '$' || !written_.insert(name).second || v.pairs.empty())
                continue;
            // New handles of the non-null pointer pairs, in pair order. The writing loop below
            // takes them one by one under the same condition, so the two tests must stay alike or
            // handles would go to the wrong pairs.
            std::vector<DxfHandleText> targets;
            // Every pair is checked before the name is written, so a variable goes out whole or
            // not at all.
            const bool writable = std::all_of(v.pairs.begin(), v.pairs.end(), [&](const CarriedPair& p) {
                if (!dxfPairWritable(p.code, p.value))
                    return false;
                // Ordinary values pass; an object's own handle (5 or 105) is refused, since it has
                // no mapping to a new one here.
                if (!dxfHeaderPointerCode(p.code))
                    return !isHandleCode(p.code);
                // A null handle points at nothing, so it needs no new handle and is written as
                // read.
                if (nullHandle(p.value))
                    return true;
                targets.push_back(values_->pointers ? values_->pointers->reference(dxfCarriedHex(p.value))
                                                    : DxfHandleText());
                // An empty handle text means the save writes no such object; it stops the check
                // and leaves the variable out.
                return targets.back().length != 0;
            });
            if (!writable)
                continue;
            pair(9, name);
            auto target = targets.begin();
            for (const CarriedPair& p : v.pairs) {
                if (dxfHeaderPointerCode(p.code) && !nullHandle(p.value))
                    pair(p.code, (target++)->view());
                else
                    writeRead(p);
            }
        }
    }
    const std::set<std::string>& written() const { return written_; }
    // The overloads add their result to ok_ with &=, so one failed write keeps ok() false to the
    // end while later pairs are still attempted.
    void pair(int32_t code, const char* text) { ok_ &= dxfWriteText(file_, code, text); }
    void pair(int32_t code, std::string_view text) { ok_ &= dxfWriteText(file_, code, text); }
    void pair(int32_t code, const std::wstring& text) { ok_ &= dxfWriteText(file_, code, std::wstring_view(text)); }
    void pair(int32_t code, int32_t value) { ok_ &= dxfWriteInt(file_, code, value); }
    bool ok() const { return ok_; }

private:
    static bool isOwn(std::string_view name)
    {
        // Comparing a string_view with the table entry compares the characters, not the pointers.
        return std::any_of(std::begin(ownVariables), std::end(ownVariables),
                           [&](const char* o) { return name == o; });
    }
    // Null when the file did not give the variable, and for every name when the writer was made
    // without values.
    const FileHeaderVariable* readVariable(const std::string& name) const
    {
        const auto found = read_.find(name);
        return found != read_.end() ? found->second : nullptr;
    }
    // The first pair of the code counts. A null variable gives null, so callers can pass
    // readVariable's result straight in.
    static const CarriedPair* readPair(const FileHeaderVariable* read, int32_t code)
    {
        if (read)
            for (const CarriedPair& p : read->pairs)
                if (p.code == code)
                    return &p;
        return nullptr;
    }
    // The current style's value for a $DIM variable; null when the name is
    // no dimension variable or the style has no value of it.
    const DxfHeaderDimValue* dimValue(std::string_view name) const
    {
        if (!values_)
            return nullptr;
        // The table turns the header name into the code by which dimStyle is keyed: $DIMASZ is
        // looked up as 41. Names absent from it, such as $DIMASO, end at the null below and are
        // treated as ordinary variables.
        for (const auto& [variable, code] : dimVariableCodes) {
            if (name != variable)
                continue;
            const auto found = values_->dimStyle.find(code);
            if (found != values_->dimStyle.end())
                return &found->second;
            // An R2000 style names its arrows by their blocks.
            const int block = code == 5 ? 342 : code == 6 ? 343 : code == 7 ? 344 : 0;
            // Only the three arrow variables have a second code: $DIMBLK1 is looked up as 6 first
            // and as 343 when the style has no 6. For the others the end iterator stands for "not
            // found".
            const auto named = block ? values_->dimStyle.find(block) : values_->dimStyle.end();
            return named != values_->dimStyle.end() ? &named->second : nullptr;
        }
        return nullptr;
    }
    // A read value is kept when its type fits the pair and, for a name, when
    // the file's tables hold what it names.
    bool keeps(std::string_view name, const Value& v, const CarriedPair& read) const
    {
        if (!dxfPairWritable(read.code, read.value))
            return false;
        // Numbers need no further check; what follows concerns names that must resolve in the file
        // being written.
        if (v.kind != Value::Text)
            return true;
        const std::wstring folded = dxfFoldName(read.value);
        // A name missing from the tables makes vars write the template's instead, "Standard" for
        // both, so no reader meets a style the file does not have.
        if (name == "$TEXTSTYLE" || name == "$DIMTXSTY")
            return values_->textStyles.count(folded) != 0;
        if (name == "$CELTYPE")
            return values_->lineTypes.count(folded) != 0;
        // No set of multiline styles is kept in the values, so the one name accepted is the
        // template's own.
        if (name == "$CMLSTYLE")
            return folded == L"STANDARD";
        return true;
    }
    // A $DIM variable as the current style has it; the file's own text
    // while it says the same.
    void writeDim(const Value& v, const DxfHeaderDimValue& dim, const CarriedPair* read)
    {
        if (v.kind == Value::Text) {
            // Group 7 marks the text style among the dimension texts; the others are compared as
            // arrow names, with or without the leading underscore.
            const bool textStyle = v.code == 7;
            const bool same = read && (textStyle ? dxfFoldName(read->value) == dxfFoldName(dim.text)
                                                 : arrowKey(read->value) == arrowKey(dim.text));
            if (same && dxfPairWritable(read->code, read->value))
                writeRead(*read);
            else if (textStyle && !values_->textStyles.count(dxfFoldName(dim.text)))
                writeValue(v);
            else
                pair(v.code, dim.text);
            return;
        }
        // The numbers are compared, not the texts, and exactly: a read "2.50" for a style value of
        // 2.5 stays "2.50", so an unchanged variable keeps its form in the file.
        if (read && dxfPairWritable(read->code, read->value) && numberOf(read->value) == dim.number) {
            writeRead(*read);
            return;
        }
        // The template's pair decides between real and integer, since the style holds every number
        // as a double; the cast drops any fraction.
        if (v.kind == Value::Real)
            ok_ &= dxfWriteReal(file_, v.code, dim.number);
        else
            ok_ &= dxfWriteInt(file_, v.code, static_cast<int32_t>(dim.number));
    }
    void writeRead(const CarriedPair& read)
    {
        // Text is passed on with its blanks; for the other codes the padding around a number or
        // handle is dropped.
        if (isTextCode(read.code))
            pair(read.code, read.value);
        else
            ok_ &= dxfWriteText(file_, read.code, trimmed(read.value));
    }
    void writeValue(const Value& v)
    {
        switch (v.kind) {
        case Value::Int: ok_ &= dxfWriteInt(file_, v.code, v.integer); break;
        case Value::Real: ok_ &= dxfWriteReal(file_, v.code, v.real); break;
        case Value::Text: pair(v.code, v.text); break;
        }
    }

    // Null in the dry run, so the dxfWrite functions are called with a null context there and
    // their results are ignored.
    DxfFileContext* file_;
    const DxfHeaderValues* values_;
    // Points into the header vector of *values_; removing or adding variables there while the
    // writer lives would leave these pointers dangling.
    std::map<std::string, const FileHeaderVariable*> read_;
    // Names written or claimed so far, with their "$"; readOnes skips them and
    // dxfHeaderWritesItself returns them.
    std::set<std::string> written_;
    bool ok_ = true;
};

// Runs through the template in its fixed order, then the read extras, then closes the section; the
// opening pair is the caller's. The values come as a parameter of their own because in the dry run
// the writer holds none. A variable added here is at once known to dxfHeaderWritesItself and no
// longer written by readOnes.
void writeHeaderVariables(HeaderWriter& w, uint32_t handleSeed, const DxfHeaderValues& values)
{
    // AC1015 is the R2000 format. The name is in ownVariables, so a file read from another release
    // is still labelled with the format written here.
    w.vars({"$ACADVER"}, {{1, "AC1015"}});
    w.maintenanceVersion();
    // Must name the code page that the text encoder writes.
    w.own("$DWGCODEPAGE");
    w.pair(3, values.codePage);
    w.point({"$INSBASE"}, 0.0, 0.0, 0.0);
    // A read $EXTMIN or $EXTMAX would win over these values; dxfHeaderValuesOf removes both from
    // the read variables when the geometry has outgrown them.
    w.point({"$EXTMIN"}, values.extMin[0], values.extMin[1], values.extMin[2]);
    w.point({"$EXTMAX"}, values.extMax[0], values.extMax[1], values.extMax[2]);
    w.point2({"$LIMMIN"}, 0.0, 0.0);
    w.point2({"$LIMMAX"}, 420.0, 297.0);
    w.vars({"$ORTHOMODE"}, {{70, 0}});
    w.vars({"$REGENMODE", "$FILLMODE"}, {{70, 1}});
    w.vars({"$QTEXTMODE", "$MIRRTEXT"}, {{70, 0}});
    w.vars({"$LTSCALE"}, {{40, values.variables.ltScale}});
    w.vars({"$ATTMODE"}, {{70, 1}});
    w.vars({"$TEXTSIZE"}, {{40, 2.5}});
    w.vars({"$TRACEWID"}, {{40, 1.0}});
    w.vars({"$TEXTSTYLE"}, {{7, "Standard"}});
    // Through ownName, not vars, so the current layer of the drawing decides and the file only
    // lends its spelling.
    w.ownName("$CLAYER", 8, values.layerName);
    w.vars({"$CELTYPE"}, {{6, "ByLayer"}});
    w.vars({"$CECOLOR"}, {{62, 256}});
    w.vars({"$CELTSCALE"}, {{40, values.variables.celtScale}});
    w.vars({"$DISPSILH"}, {{70, 0}});
    // From here the $DIM values are defaults for a style that lacks the variable; vars asks the
    // style first through dimValue.
    w.vars({"$DIMSCALE"}, {{40, 1.0}});
    w.vars({"$DIMASZ"}, {{40, 2.5}});
    w.vars({"$DIMEXO"}, {{40, 0.625}});
    w.vars({"$DIMDLI"}, {{40, 3.75}});
    w.vars({"$DIMRND", "$DIMDLE"}, {{40, 0.0}});
    w.vars({"$DIMEXE"}, {{40, 1.25}});
    w.vars({"$DIMTP", "$DIMTM"}, {{40, 0.0}});
    w.vars({"$DIMTXT", "$DIMCEN"}, {{40, 2.5}});
    w.vars({"$DIMTSZ"}, {{40, 0.0}});
    w.vars({"$DIMTOL", "$DIMLIM", "$DIMTIH", "$DIMTOH", "$DIMSE1", "$DIMSE2"}, {{70, 0}});
    w.vars({"$DIMTAD"}, {{70, 1}});
    w.vars({"$DIMZIN"}, {{70, 8}});
    w.vars({"$DIMBLK"}, {{1, ""}});
    w.vars({"$DIMASO", "$DIMSHO"}, {{70, 1}});
    w.vars({"$DIMPOST", "$DIMAPOST"}, {{1, ""}});
    w.vars({"$DIMALT"}, {{70, 0}});
    w.vars({"$DIMALTD"}, {{70, 3}});
    w.vars({"$DIMALTF"}, {{40, 0.039370}});
    w.vars({"$DIMLFAC"}, {{40, 1.0}});
    w.vars({"$DIMTOFL"}, {{70, 1}});
    w.vars({"$DIMTVP"}, {{40, 0.0}});
    w.vars({"$DIMTIX", "$DIMSOXD", "$DIMSAH"}, {{70, 0}});
    w.vars({"$DIMBLK1", "$DIMBLK2"}, {{1, ""}});
    // A style the DIMSTYLE table holds, so readers can resolve it.
    w.ownName("$DIMSTYLE", 2, values.dimStyleName);
    w.vars({"$DIMCLRD", "$DIMCLRE", "$DIMCLRT"}, {{70, 0}});
    w.vars({"$DIMTFAC"}, {{40, 1.0}});
    w.vars({"$DIMGAP"}, {{40, 0.625}});
    w.vars({"$DIMJUST", "$DIMSD1", "$DIMSD2", "$DIMTOLJ"}, {{70, 0}});
    w.vars({"$DIMTZIN"}, {{70, 8}});
    w.vars({"$DIMALTZ", "$DIMALTTZ", "$DIMUPT"}, {{70, 0}});
    w.vars({"$DIMDEC", "$DIMTDEC", "$DIMALTU"}, {{70, 2}});
    w.vars({"$DIMALTTD"}, {{70, 3}});
    w.vars({"$DIMTXSTY"}, {{7, "Standard"}});
    w.vars({"$DIMAUNIT", "$DIMADEC"}, {{70, 0}});
    w.vars({"$DIMALTRND"}, {{40, 0.0}});
    w.vars({"$DIMAZIN"}, {{70, 0}});
    w.vars({"$DIMDSEP"}, {{70, 44}});
    w.vars({"$DIMATFIT"}, {{70, 3}});
    w.vars({"$DIMFRAC"}, {{70, 0}});
    w.vars({"$DIMLDRBLK"}, {{1, ""}});
    w.vars({"$DIMLUNIT"}, {{70, 2}});
    w.vars({"$DIMLWD", "$DIMLWE"}, {{70, -2}});
    w.vars({"$DIMTMOVE"}, {{70, 0}});
    w.vars({"$LUNITS"}, {{70, 2}});
    w.vars({"$LUPREC"}, {{70, 4}});
    w.vars({"$SKETCHINC"}, {{40, 1.0}});
    w.vars({"$FILLETRAD"}, {{40, 0.0}});
    w.vars({"$AUNITS", "$AUPREC"}, {{70, 0}});
    w.vars({"$MENU"}, {{1, "."}});
    w.vars({"$ELEVATION", "$PELEVATION", "$THICKNESS"}, {{40, 0.0}});
    w.vars({"$LIMCHECK"}, {{70, 0}});
    w.vars({"$CHAMFERA", "$CHAMFERB", "$CHAMFERC", "$CHAMFERD"}, {{40, 0.0}});
    w.vars({"$SKPOLY"}, {{70, 0}});
    w.vars({"$TDCREATE"}, {{40, 2456415.913094}});
    w.vars({"$TDUCREATE"}, {{40, 2456415.829761}});
    w.vars({"$TDUPDATE"}, {{40, 2456415.915106}});
    w.vars({"$TDUUPDATE"}, {{40, 2456415.831772}});
    w.vars({"$TDINDWG", "$TDUSRTIMER"}, {{40, 0.002012}});
    w.vars({"$USRTIMER"}, {{70, 1}});
    w.vars({"$ANGBASE"}, {{50, 0.0}});
    w.vars({"$ANGDIR"}, {{70, 0}});
    // Variables taken from values.variables, like this one, are listed in ownVariables; otherwise
    // vars would prefer the text read and lose a change made in the drawing.
    w.vars({"$PDMODE"}, {{70, values.variables.pdMode}});
    w.vars({"$PDSIZE", "$PLINEWID"}, {{40, 0.0}});
    w.vars({"$SPLFRAME"}, {{70, 0}});
    w.vars({"$SPLINETYPE"}, {{70, 6}});
    w.vars({"$SPLINESEGS"}, {{70, 8}});
    // Handles are hexadecimal everywhere, the seed included; it is the next
    // free handle, so it lies above every handle of the file.
    w.own("$HANDSEED");
    w.pair(5, formatHandleUpper(handleSeed).view());
    w.vars({"$SURFTAB1", "$SURFTAB2", "$SURFTYPE", "$SURFU", "$SURFV"}, {{70, 6}});
    w.vars({"$UCSBASE", "$UCSNAME"}, {{2, ""}});
    w.point({"$UCSORG"}, 0.0, 0.0, 0.0);
    w.point({"$UCSXDIR"}, 1.0, 0.0, 0.0);
    w.point({"$UCSYDIR"}, 0.0, 1.0, 0.0);
    w.vars({"$UCSORTHOREF"}, {{2, ""}});
    w.vars({"$UCSORTHOVIEW"}, {{70, 0}});
    w.point({"$UCSORGTOP", "$UCSORGBOTTOM", "$UCSORGLEFT", "$UCSORGRIGHT", "$UCSORGFRONT", "$UCSORGBACK"}, 0.0, 0.0,
            0.0);
    w.vars({"$PUCSBASE", "$PUCSNAME"}, {{2, ""}});
    w.point({"$PUCSORG"}, 0.0, 0.0, 0.0);
    w.point({"$PUCSXDIR"}, 1.0, 0.0, 0.0);
    w.point({"$PUCSYDIR"}, 0.0, 1.0, 0.0);
    w.vars({"$PUCSORTHOREF"}, {{2, ""}});
    w.vars({"$PUCSORTHOVIEW"}, {{70, 0}});
    w.point({"$PUCSORGTOP", "$PUCSORGBOTTOM", "$PUCSORGLEFT", "$PUCSORGRIGHT", "$PUCSORGFRONT", "$PUCSORGBACK"}, 0.0,
            0.0, 0.0);
    w.vars({"$USERI1", "$USERI2", "$USERI3", "$USERI4", "$USERI5"}, {{70, 0}});
    w.vars({"$USERR1", "$USERR2", "$USERR3", "$USERR4", "$USERR5"}, {{40, 0.0}});
    w.vars({"$WORLDVIEW"}, {{70, 1}});
    w.vars({"$SHADEDGE"}, {{70, 3}});
    // The first 70 is the group code, the second the value.
    w.vars({"$SHADEDIF"}, {{70, 70}});
    w.vars({"$TILEMODE"}, {{70, 1}});
    w.vars({"$MAXACTVP"}, {{70, 64}});
    w.point({"$PINSBASE"}, 0.0, 0.0, 0.0);
    w.vars({"$PLIMCHECK"}, {{70, 0}});
    w.point({"$PEXTMIN", "$PEXTMAX"}, 0.0, 0.0, 0.0);
    w.point2({"$PLIMMIN"}, values.variables.paperLimitsMinX, values.variables.paperLimitsMinY);
    w.point2({"$PLIMMAX"}, values.variables.paperLimitsMaxX, values.variables.paperLimitsMaxY);
    w.vars({"$UNITMODE"}, {{70, 0}});
    w.vars({"$VISRETAIN"}, {{70, 1}});
    w.vars({"$PLINEGEN"}, {{70, 0}});
    w.vars({"$PSLTSCALE"}, {{70, values.variables.psltScale}});
    w.vars({"$TREEDEPTH"}, {{70, 3020}});
    w.vars({"$CMLSTYLE"}, {{2, "Standard"}});
    w.vars({"$CMLJUST"}, {{70, 0}});
    w.vars({"$CMLSCALE"}, {{40, 20.0}});
    w.vars({"$PROXYGRAPHICS"}, {{70, 1}});
    w.vars({"$MEASUREMENT"}, {{70, values.variables.measurement}});
    w.vars({"$CELWEIGHT"}, {{370, -1}});
    w.vars({"$ENDCAPS", "$JOINSTYLE"}, {{280, 0}});
    w.vars({"$LWDISPLAY"}, {{290, 0}});
    w.vars({"$INSUNITS"}, {{70, values.variables.insUnits}});
    w.vars({"$HYPERLINKBASE", "$STYLESHEET"}, {{1, ""}});
    w.vars({"$XEDIT"}, {{290, 1}});
    w.vars({"$CEPSNTYPE"}, {{380, 0}});
    w.vars({"$PSTYLEMODE"}, {{290, 1}});
    w.vars({"$FINGERPRINTGUID"}, {{2, "{188B9718-6396-4887-A8FA-793CCB6B2D40}"}});
    w.vars({"$VERSIONGUID"}, {{2, "{B885F714-0ED4-40FB-ABF2-B6C35F6069FC}"}});
    w.vars({"$EXTNAMES"}, {{290, 1}});
    w.vars({"$PSVPSCALE"}, {{40, 0.0}});
    w.vars({"$OLESTARTUP"}, {{290, 0}});
    // Must come after the last template variable: it writes whatever is not yet in written_, so a
    // variable placed below it could appear twice.
    w.readOnes();
    w.pair(0, "ENDSEC");
}

// One CLASS record; the fields go out in this order as groups 1, 2, 3, 90 and 281.
struct ClassRow {
    const char* recordName;
    const char* className;
    const char* application;
    int32_t proxyFlags;
    int32_t isEntity;
};

constexpr ClassRow classes[] = {
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", "ObjectDBX Classes", 0, 0},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", "ObjectDBX Classes", 0, 0},
    {"LAYOUT", "AcDbLayout", "ObjectDBX Classes", 0, 0},
    {"DICTIONARYVAR", "AcDbDictionaryVar", "ObjectDBX Classes", 0, 0},
    {"TABLESTYLE", "AcDbTableStyle", "ObjectDBX Classes", 4095, 0},
    {"MATERIAL", "AcDbMaterial", "ObjectDBX Classes", 1153, 0},
    {"VISUALSTYLE", "AcDbVisualStyle", "ObjectDBX Classes", 4095, 0},
    {"SCALE", "AcDbScale", "ObjectDBX Classes", 1153, 0},
    {"MLEADERSTYLE", "AcDbMLeaderStyle", "ACDB_MLEADERSTYLE_CLASS", 4095, 0},
    {"CELLSTYLEMAP", "AcDbCellStyleMap", "ObjectDBX Classes", 1152, 0},
    {"EXACXREFPANELOBJECT", "ExAcXREFPanelObject", "EXAC_ESW", 33793, 0},
    {"NPOCOLLECTION", "AcDbImpNonPersistentObjectsCollection", "ObjectDBX Classes", 33921, 0},
    {"LAYER_INDEX", "AcDbLayerIndex", "ObjectDBX Classes", 32768, 0},
    {"SPATIAL_INDEX", "AcDbSpatialIndex", "ObjectDBX Classes", 32768, 0},
    {"IDBUFFER", "AcDbIdBuffer", "ObjectDBX Classes", 32768, 0},
    {"RASTERVARIABLES", "AcDbRasterVariables", "ISM", 0, 0},
    {"IMAGEDEF", "AcDbRasterImageDef", "ISM", 0, 0},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", "ISM", 1, 0},
    {"IMAGE", "AcDbRasterImage", "ISM", 127, 1},
};

// Writes the section whole, with its own SECTION and ENDSEC, so it must start after the HEADER has
// been closed. The table is fixed and does not depend on what the drawing holds.
void writeClasses(HeaderWriter& w)
{
    w.pair(0, "SECTION");
    w.pair(2, "CLASSES");
    for (const ClassRow& c : classes) {
        w.pair(0, "CLASS");
        w.pair(1, c.recordName);
        w.pair(2, c.className);
        w.pair(3, c.application);
        w.pair(90, c.proxyFlags);
        // The was-a-proxy flag, 0 for every class here; the table therefore has no field for it.
        w.pair(280, 0);
        w.pair(281, c.isEntity);
    }
    w.pair(0, "ENDSEC");
}

} // namespace

// The list is built once, on the first call, by running the header code with no file and no read
// values, so it can't drift from what is really written. A name found here may still get the
// file's value: $ORTHOMODE is in the list, yet vars keeps a value read for it.
bool dxfHeaderWritesItself(std::string_view name)
{
    // The names a header writes before those read, as a drawing without a
    // file's header gives them.
    static const std::set<std::string> names = [] {
        HeaderWriter dryRun(nullptr, nullptr);
        writeHeaderVariables(dryRun, 0, DxfHeaderValues());
        return dryRun.written();
    }();
    return names.count(std::string(name)) != 0;
}

bool dxfBeginSection(DxfFileContext* file, int32_t code)
{
    if (!file || !file->forWriting || file->openSection != DxfSectionNone)
        return false;
    const char* name = sectionName(code);
    // Each section code is a bit of sectionsWritten, which is how a second opening of an ended
    // section is caught. HEADER has a name but is refused, because it is written in one go.
    if (!name || code == DxfSectionHeader || (file->sectionsWritten & static_cast<uint32_t>(code)) != 0)
        return false;
    file->openSection = code;
    bool ok = dxfWriteText(file, 0, "SECTION");
    ok &= dxfWriteText(file, 2, name);
    return ok;
}

// The section is marked as written and closed only after ENDSEC went out, so after a failed write
// it is still open and the call can be repeated.
bool dxfEndSection(DxfFileContext* file)
{
    if (!file || file->openSection == DxfSectionNone)
        return false;
    if (!dxfWriteText(file, 0, "ENDSEC"))
        return false;
    // A block left open inside BLOCKS still ends the section as a whole.
    file->sectionsWritten |= static_cast<uint32_t>(file->openSection) & ~static_cast<uint32_t>(DxfSectionEntities);
    if (file->openSection == DxfSectionEntities)
        file->sectionsWritten |= DxfSectionEntities;
    file->openSection = DxfSectionNone;
    return true;
}

namespace {

// The point a header variable of the file gives, when it gives one.
bool readPoint(const std::vector<FileHeaderVariable>& header, const char* name, double point[3])
{
    for (const FileHeaderVariable& v : header) {
        // The first variable of the name decides, as in HeaderWriter; a later one is not tried
        // even if this one lacks a coordinate.
        if (narrowName(v.name) != name)
            continue;
        bool x = false, y = false;
        // Z is optional and counts as 0 when absent, while X and Y are both required. On a false
        // result the point may already be partly overwritten.
        point[2] = 0.0;
        for (const CarriedPair& p : v.pairs) {
            const double value = numberOf(p.value);
            if (p.code == 10)
                point[0] = value, x = true;
            else if (p.code == 20)
                point[1] = value, y = true;
            else if (p.code == 30)
                point[2] = value;
        }
        return x && y;
    }
    return false;
}

// The dimension blocks of a space a save writes by name. A dimension
// measures as the block written for it, as a save of the save does: the
// file's while it is unchanged (the dimension's extents are that block's
// already), else the one made from its parts, which reaches otherwise than
// the dimension as built (its definition points, its text's box).
class SavedDimensionBlocks {
public:
    // Keeps raw pointers into the space's blocks, so the space must outlive this object and keep
    // its blocks.
    explicit SavedDimensionBlocks(const EntitySpace& space)
    {
        for (const auto& [id, block] : space.blocks)
            if (block && block->blockType == BlockTypeAnonymousDimension)
                byName_.emplace(block->name, block.get());
    }

    // The block made anew for the dimension; null for any other entity.
    const mmBlock* madeFor(const mmObject& entity) const
    {
        // The type check has to come before the cast below, which is valid for dimensions only.
        if (byName_.empty() || entity.typeCode != EntityTypeDimension)
            return nullptr;
        const auto& dimension = static_cast<const mmDimension&>(entity);
        // Null tells the caller to measure the dimension by its own extents. The same happens when
        // no block of its name is found.
        if (unchangedFileBlock(dimension))
            return nullptr;
        const auto found = byName_.find(dimension.blockName);
        return found != byName_.end() ? found->second : nullptr;
    }

private:
    std::unordered_map<std::wstring, const mmBlock*> byName_;
};

// Whether the file's $EXTMIN and $EXTMAX still enclose the geometry saved,
// up to rounding: then they are written as read, else the geometry's own.
bool readExtentsHold(const std::vector<FileHeaderVariable>& header, const double low[3], const double high[3])
{
    double min[3] = {};
    double max[3] = {};
    if (!readPoint(header, "$EXTMIN", min) || !readPoint(header, "$EXTMAX", max))
        return true; // nothing read to keep
    for (int i = 0; i < 3; ++i) {
        // The allowance grows with the coordinates and with the size of the drawing. For 0 to 1000
        // it is 1e-6 + 1e-3 = 0.001001, so a read minimum of 0.001 still holds and one of 0.01
        // does not. On a flat axis only the first part is left.
        const double near = 1e-9 * std::max({1.0, std::fabs(low[i]), std::fabs(high[i])}) + 1e-6 * (high[i] - low[i]);
        // Only geometry reaching outside fails the test; read extents larger than the geometry are
        // kept.
        if (low[i] < min[i] - near || high[i] > max[i] + near)
            return false;
    }
    return true;
}

} // namespace

// Measures the model space as it will be saved and decides whether the read extents stay. It works
// on a copy of the file variables, so the drawing itself is not touched.
DxfHeaderValues dxfHeaderValuesOf(const DrawingData& drawing)
{
    DxfHeaderValues values;
    values.variables = drawing.fileVariables;
    // The box starts inverted, low above high, so the first measured entity sets both ends and an
    // axis nobody measured can be recognised afterwards.
    double low[3] = {ExtentMinSentinel, ExtentMinSentinel, ExtentMinSentinel};
    double high[3] = {ExtentMaxSentinel, ExtentMaxSentinel, ExtentMaxSentinel};
    bool any = false;
    const auto measure = [&](const mmObject& entity) {
        const DrawingRect& e = entity.extent;
        // Written as a negated test so that NaN extents are turned away along with inverted ones.
        if (!(e.minX <= e.maxX && e.minY <= e.maxY))
            return; // nothing to measure
        low[0] = std::min(low[0], e.minX);
        low[1] = std::min(low[1], e.minY);
        high[0] = std::max(high[0], e.maxX);
        high[1] = std::max(high[1], e.maxY);
        // The extent rectangle has no Z, so heights come from the vertices; an entity without
        // vertices adds to X and Y only.
        for (int i = 0; i < entity.vertices.count; ++i) {
            low[2] = std::min(low[2], entity.vertices[i].z);
            high[2] = std::max(high[2], entity.vertices[i].z);
        }
        any = true;
    };
    const SavedDimensionBlocks dimensionBlocks(drawing.model);
    for (const EntityPtr& entity : drawing.model.entities) {
        if (!entity || entity->erased)
            continue;
        // The parts of the newly made block stand in for the dimension, whose own extent is then
        // left out; counting both could make the box larger than what is written.
        if (const mmBlock* block = dimensionBlocks.madeFor(*entity)) {
            for (const EntityPtr& part : block->entities)
                if (part)
                    measure(*part);
            continue;
        }
        measure(*entity);
    }
    // With nothing measured, the template's extents and any read ones stay as they are.
    if (any) {
        for (int i = 0; i < 3; ++i) {
            // An axis still inverted was never measured, as Z is when no entity has vertices, and
            // becomes 0.0 instead of a sentinel.
            values.extMin[i] = low[i] <= high[i] ? low[i] : 0.0;
            values.extMax[i] = low[i] <= high[i] ? high[i] : 0.0;
        }
        std::vector<FileHeaderVariable>& header = values.variables.header;
        // Both variables go together, since vars would otherwise write the read pair in place of
        // the new extents. This has to happen before a HeaderWriter is built, because it stores
        // pointers into this vector.
        if (!readExtentsHold(header, values.extMin, values.extMax))
            header.erase(std::remove_if(header.begin(), header.end(),
                                        [](const FileHeaderVariable& v) {
                                            const std::string name = narrowName(v.name);
                                            return name == "$EXTMIN" || name == "$EXTMAX";
                                        }),
                         header.end());
    }
    return values;
}

// The HEADER bit is set even if a write failed, so a second attempt on the same context is
// refused. openSection is not touched, as both sections are closed again before the return.
bool dxfWriteHeaderSection(DxfFileContext* file, uint32_t handleSeed, const DxfHeaderValues& values)
{
    if (!file || !file->forWriting || file->openSection != DxfSectionNone ||
        (file->sectionsWritten & DxfSectionHeader) != 0)
        return false;
    HeaderWriter w(file, &values);
    w.pair(0, "SECTION");
    w.pair(2, "HEADER");
    writeHeaderVariables(w, handleSeed, values);
    writeClasses(w);
    file->sectionsWritten |= DxfSectionHeader;
    return w.ok();
}
