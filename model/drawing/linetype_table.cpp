/*
 * Keeps the linetypes in a master list and publishes copies of it for drawing. Publishing makes
 * one table as read and a second for metric drawings with the same indices, so an entity's index
 * works for either. A lookup picks the table for the current units, multiplies the drawing's scale
 * by the entity's and takes the scaled record from a cache. Changes to the master list reach the
 * lookups only through publishLineTypes.
 */
#include "linetype_table.h"

#include "frame_services.h"
#include "support_text.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <tuple>
#include <string_view>

namespace {

std::vector<LineType> g_master;
std::vector<LineType> g_table;
std::vector<LineType> g_metricTable; // g_table in a metric drawing's units
bool g_metric = false;
double g_scale = 1.0;

// Patterns at a scale other than 1, made on first use: the entities of a
// drawing share a handful of scales. Keyed by units, index and factor.
using ScaledKey = std::tuple<bool, int, double>;
std::map<ScaledKey, LineType> g_scaled;
constexpr std::size_t maxScaledPatterns = 4096;

constexpr std::size_t maxDashes = 100;

std::wstring trimmed(std::wstring_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isSupportBlank(text[begin]))
        ++begin;
    while (end > begin && isSupportBlank(text[end - 1]))
        --end;
    return std::wstring(text.substr(begin, end - begin));
}

// Upper case outside the quotes of a linetype text, which keeps its own.
void toUpperAscii(std::wstring& text)
{
    bool quoted = false;
    for (wchar_t& c : text) {
        if (c == L'"')
            quoted = !quoted;
        else if (!quoted && c >= L'a' && c <= L'z')
            c = wchar_t(c - L'a' + L'A');
    }
}

// With no dashes the pattern length stays 0, so dashedLineTypeAt gives nullptr for such a record
// and it draws solid.
LineType fixedRecord(const wchar_t* name, const wchar_t* description)
{
    LineType type;
    type.name = name;
    type.description = description;
    return type;
}

// "*NAME,description", or split at the first space without a comma.
LineType parseHeader(const std::wstring& line)
{
    // The line must begin with "*", which the caller has checked. "*DASHED,Dashed __ __" gives the
    // name DASHED and the description "Dashed __ __"; with neither comma nor space the whole rest
    // is the name.
    const std::wstring_view rest = std::wstring_view(line).substr(1);
    std::size_t split = rest.find(L',');
    if (split == std::wstring_view::npos)
        split = rest.find(L' ');
    LineType type;
    if (split == std::wstring_view::npos) {
        type.name = rest;
    } else {
        type.name = rest.substr(0, split);
        type.description = trimmed(rest.substr(split + 1));
    }
    type.name.resize(std::min(type.name.size(), LineType::maxNameLength));
    type.description.resize(std::min(type.description.size(), LineType::maxDescriptionLength));
    return type;
}

// The fields of a bracketed element, split at the commas outside quotes.
std::vector<std::wstring> elementFields(std::wstring_view text)
{
    // One empty field to start with means front() exists even for an empty text. The quotes stay
    // in the fields, because parseElement tells a text from a shape by them.
    std::vector<std::wstring> fields(1);
    bool quoted = false;
    for (wchar_t c : text) {
        if (c == L'"')
            quoted = !quoted;
        if (c == L',' && !quoted)
            fields.emplace_back();
        else
            fields.back() += c;
    }
    // Trimming comes after the split and stops at the quotes, so blanks inside a quoted text
    // survive.
    for (std::wstring& field : fields)
        field = trimmed(field);
    return fields;
}

// ["TEXT",STYLE,S=scale,R=rotation,A=absolute rotation,X=..,Y=..] after the
// last dash read. A shape ([NAME,FILE,...]) needs its shape file, which the
// program cannot read: it is left out.
void parseElement(std::wstring_view text, LineType& type)
{
    const std::vector<std::wstring> fields = elementFields(text);
    const std::wstring& quoted = fields.front();
    // An element needs an earlier dash to hang on and at least a text and a style. The size test
    // keeps a lone quote from counting as both the opening and the closing one.
    if (type.dashes.empty() || fields.size() < 2 || quoted.size() < 2 || quoted.front() != L'"' ||
        quoted.back() != L'"')
        return;
    LineTypeElement element;
    element.dash = type.dashes.size() - 1;
    element.flags = 2;
    element.text = quoted.substr(1, quoted.size() - 2);
    element.styleName = fields[1];
    for (std::size_t i = 2; i < fields.size(); ++i) {
        const std::wstring& field = fields[i];
        // Requiring "=" in second place also makes the substr(2) below valid. "S=.1" sets the
        // scale to 0.1.
        if (field.size() < 2 || field[1] != L'=')
            continue;
        const double value = leadingNumber(std::wstring_view(field).substr(2));
        switch (field[0]) {
        case L'S': element.scale = value; break;
        case L'R': element.rotation = value; break;
        case L'A':
            element.rotation = value;
            element.flags |= 1;
            break;
        case L'X': element.offsetX = value; break;
        case L'Y': element.offsetY = value; break;
        default: break;
        }
    }
    type.elements.push_back(std::move(element));
}

// "A,dash,gap,...": every value follows a comma; at most maxDashes are read.
// A bracketed element between two values belongs to the one before it.
void parsePattern(const std::wstring& line, LineType& type)
{
    // For A,.5,-.2,["GAS",STANDARD,S=.1],-.25 the dashes become 0.5, -0.2 and -0.25, the pattern
    // length 0.95, and the element gets dash index 1, the entry read just before it.
    std::size_t comma = line.find(L',');
    while (comma != std::wstring::npos && type.dashes.size() < maxDashes) {
        std::size_t begin = comma + 1;
        while (begin < line.size() && isSupportBlank(line[begin]))
            ++begin;
        if (begin < line.size() && line[begin] == L'[') {
            const std::size_t close = line.find(L']', begin);
            const std::size_t end = close == std::wstring::npos ? line.size() : close;
            parseElement(std::wstring_view(line).substr(begin + 1, end - begin - 1), type);
            // The search resumes behind the bracket, as the commas within it would otherwise start
            // new dashes. An unclosed bracket takes the rest of the line and ends the loop.
            comma = close == std::wstring::npos ? close : line.find(L',', close);
            continue;
        }
        const std::size_t next = line.find(L',', comma + 1);
        const std::size_t end = next == std::wstring::npos ? line.size() : next;
        const double value = leadingNumber(std::wstring_view(line).substr(comma + 1, end - comma - 1));
        type.dashes.push_back(value);
        // Gaps are negative, so the absolute value is added: the length covers dashes and gaps
        // alike.
        type.patternLength += std::fabs(value);
        comma = next;
    }
}

// Lines of a UTF-8 file as stored, a CR before the LF included.
class RawLineReader {
public:
    // Just a reference is kept, so the stream must outlive the reader.
    explicit RawLineReader(std::ifstream& in) : m_in(in) {}

    std::optional<std::wstring> next()
    {
        std::string bytes;
        if (!std::getline(m_in, bytes))
            return std::nullopt;
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdWString();
    }

private:
    std::ifstream& m_in;
};

// Works on pairs of lines, a "*" header and the pattern after it. The pending line is the next one
// to examine, which lets a line that failed as a pattern still be tried as a header.
void readLineTypeFile(const std::filesystem::path& file, std::vector<LineType>& list)
{
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return;
    RawLineReader reader(in);
    std::optional<std::wstring> pending = reader.next();
    while (pending) {
        const std::wstring line = trimmed(*pending);
        pending.reset();
        if (line.empty() || line.starts_with(L";;") || line[0] != L'*') {
            pending = reader.next();
            continue;
        }
        LineType type = parseHeader(line);
        std::optional<std::wstring> patternLine = reader.next();
        // A header on the last line has no pattern and adds nothing.
        if (!patternLine)
            break;
        std::wstring pattern = trimmed(*patternLine);
        // The tests for "A" here and for the element letters in parseElement know upper case only,
        // so "a,.5" and "s=.1" are accepted through this step.
        toUpperAscii(pattern);
        if (pattern.empty() || pattern[0] != L'A') {
            // Not a pattern: the definition is dropped and the line read again.
            pending = std::move(pattern);
            continue;
        }
        parsePattern(pattern, type);
        type.inInches = true;
        // A definition without any values is left out and so takes up no index.
        if (!type.dashes.empty())
            list.push_back(std::move(type));
        pending = reader.next();
    }
    // Reaching the end of the file sets eofbit and failbit but not badbit, so a normal end shows
    // no message.
    if (in.bad())
        frameServices().messageBox(L"ERROR: An unspecified error occurred.");
}

// Reads the published table and removes no items, so publishing comes before it, and a refill must
// empty the combo first.
void fillCombo()
{
    FrameServices& frame = frameServices();
    for (const LineType& type : g_table)
        frame.addLineTypeItem(type.name);
    frame.selectLineTypeItem(0);
}

} // namespace

std::vector<LineType>& masterLineTypes()
{
    return g_master;
}

const std::vector<LineType>& lineTypeTable()
{
    return g_table;
}

// Rotations are angles and stay. So does styleHeight: where it is set, the element's scale is a
// factor of it, and multiplying both would apply the factor twice.
LineType scaledLineType(const LineType& type, double factor)
{
    LineType result = type;
    for (double& dash : result.dashes)
        dash *= factor;
    result.patternLength *= factor;
    for (LineTypeElement& element : result.elements) {
        element.scale *= factor;
        element.offsetX *= factor;
        element.offsetY *= factor;
    }
    return result;
}

// A support dash of 0.5 becomes 12.7 in a metric drawing. Clearing inInches keeps a second call
// from converting the record again.
LineType lineTypeInDrawingUnits(const LineType& type, bool metricDrawing)
{
    if (!metricDrawing || !type.inInches)
        return type;
    LineType result = scaledLineType(type, MillimetresPerInch);
    result.inInches = false;
    return result;
}

const LineType* lineTypeAt(int index)
{
    const std::vector<LineType>& table = g_metric ? g_metricTable : g_table;
    if (index < 0 || std::size_t(index) >= table.size())
        return nullptr;
    return &table[std::size_t(index)];
}

// The pointer leads into a table or the cache, not to a copy the caller owns. It must not be kept
// past publishLineTypes, which rebuilds the tables and empties the cache, nor past a lookup that
// empties a full cache.
const LineType* lineTypeAt(int index, double entityScale)
{
    const LineType* type = lineTypeAt(index);
    const double factor = g_scale * entityScale;
    // The table's record serves when scaling would change nothing, such as a drawing scale of 2
    // with an entity scale of 0.5, and when the factor is zero, negative, NaN or infinite.
    if (!type || factor == 1.0 || type->patternLength == 0.0 || !(factor > 0.0) || !std::isfinite(factor))
        return type;
    // With units and factor in the key, switching either between views needs no clearing of the
    // cache.
    const ScaledKey key{g_metric, index, factor};
    if (const auto found = g_scaled.find(key); found != g_scaled.end())
        return &found->second;
    if (g_scaled.size() >= maxScaledPatterns)
        g_scaled.clear();
    return &g_scaled.emplace(key, scaledLineType(*type, factor)).first->second;
}

// A pattern 0.95 long at zoom 2 covers 1.9 pixels and is drawn solid; at zoom 4 it covers 3.8 and
// keeps its dashes. The length tested already includes the drawing's and the entity's scale.
const LineType* dashedLineTypeAt(int index, double zoom, double entityScale)
{
    const LineType* type = lineTypeAt(index, entityScale);
    if (!type || type->patternLength == 0.0)
        return nullptr;
    // Written as a negated comparison so that a NaN zoom also gives a solid line.
    if (type->patternLength > 0.0 && !(type->patternLength * zoom >= MinDashPatternPixels))
        return nullptr;
    return type;
}

void setLineTypeDrawingUnits(bool metricDrawing)
{
    g_metric = metricDrawing;
}

void setLineTypeScale(double scale)
{
    g_scale = scale > 0.0 && std::isfinite(scale) ? scale : 1.0;
}

double lineTypeScale()
{
    return g_scale;
}

// The cached patterns are keyed by index, and an index may mean another linetype after the copy,
// so they go together with the old table.
void publishLineTypes()
{
    g_table = g_master;
    g_scaled.clear();
    g_metricTable.clear();
    g_metricTable.reserve(g_table.size());
    // Every record is pushed, converted or not, to keep both tables' indices equal.
    for (const LineType& type : g_table)
        g_metricTable.push_back(lineTypeInDrawingUnits(type, true));
}

void loadLineTypes(const std::filesystem::path& supportFolder)
{
    if (!frameServices().resetLineTypeComboFont())
        return;
    // The fixed records go in before the file's linetypes, so in a list that starts empty they
    // hold indices 0 to 2 and the combo's first selection is ByLayer.
    g_master.push_back(fixedRecord(L"ByLayer", L""));
    g_master.push_back(fixedRecord(L"ByBlock", L""));
    g_master.push_back(fixedRecord(L"Continuous", L"Solid line"));
    readLineTypeFile(supportFolder / "tarv.lin", g_master);
    publishLineTypes();
    fillCombo();
}

void fillLineTypeCombo()
{
    publishLineTypes();
    frameServices().removeAllLineTypeItems();
    fillCombo();
}
