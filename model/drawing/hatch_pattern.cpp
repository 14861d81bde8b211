#include "hatch_pattern.h"

#include "frame_services.h"
#include "support_text.h"

#include <QString>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace {

std::wstring_view withoutLeadingBlanks(std::wstring_view text)
{
    std::size_t i = 0;
    while (i < text.size() && isSupportBlank(text[i]))
        ++i;
    return text.substr(i);
}

// "*NAME, description": split at the first comma, or without one at the
// first space.
HatchPattern parseHeader(std::wstring_view line)
{
    HatchPattern pattern;
    const std::wstring_view rest = line.substr(1);
    std::size_t split = rest.find(L',');
    if (split == std::wstring_view::npos)
        split = rest.find(L' ');
    if (split == std::wstring_view::npos) {
        pattern.name = rest;
    } else {
        pattern.name = rest.substr(0, split);
        pattern.description = withoutLeadingBlanks(rest.substr(split + 1));
    }
    pattern.name.resize(std::min(pattern.name.size(), HatchPattern::maxNameLength));
    pattern.description.resize(std::min(pattern.description.size(), HatchPattern::maxDescriptionLength));
    pattern.patternType = HatchPattern::typePredefined;
    return pattern;
}

// "angle, x-origin, y-origin, delta-x, delta-y [, dash, ...]". False for a
// line of fewer than four commas. Every field after the fifth is a dash, so a
// trailing comma adds a dot.
bool parsePatternLine(std::wstring_view line, PatternLine& out)
{
    std::vector<std::wstring_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = line.find(L',', start);
        if (comma == std::wstring_view::npos) {
            fields.push_back(line.substr(start));
            break;
        }
        fields.push_back(line.substr(start, comma - start));
        start = comma + 1;
    }
    if (fields.size() < 5)
        return false;
    out = PatternLine();
    out.angle = leadingNumber(fields[0]);
    out.origin = mmPoint(leadingNumber(fields[1]), leadingNumber(fields[2]), 0.0);
    out.offsetX = leadingNumber(fields[3]);
    out.offsetY = leadingNumber(fields[4]);
    out.dashes.reserve(fields.size() - 5);
    for (std::size_t i = 5; i < fields.size(); ++i)
        out.dashes.push_back(leadingNumber(fields[i]));
    return true;
}

// Lines of a UTF-8 file without their line ends (LF or CRLF) and without a
// leading byte-order mark.
class LineReader {
public:
    explicit LineReader(std::ifstream& in) : in_(in) {}

    std::optional<std::wstring> next()
    {
        std::string bytes;
        if (!std::getline(in_, bytes))
            return std::nullopt;
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        if (first_ && bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        first_ = false;
        return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())).toStdWString();
    }

private:
    std::ifstream& in_;
    bool first_ = true;
};

// A line that cannot belong to a pattern's lines: it ends the pattern.
bool endsPattern(std::wstring_view trimmed)
{
    return trimmed.empty() || trimmed.starts_with(L";;") || trimmed.front() == L'*';
}

} // namespace

void readHatchPatternFile(const std::filesystem::path& file, std::vector<HatchPattern>& out)
{
    std::ifstream in(file, std::ios::binary);
    if (!in.is_open())
        return;
    LineReader reader(in);
    std::optional<std::wstring> pending = reader.next();
    while (pending) {
        const std::wstring_view line = withoutLeadingBlanks(*pending);
        if (line.empty() || line.starts_with(L";;") || line.front() != L'*') {
            pending = reader.next();
            continue;
        }
        HatchPattern pattern = parseHeader(line);
        // The first line after the header is tested like every later one, so
        // a comment right below a header is never taken for pattern data.
        pending = reader.next();
        while (pending) {
            const std::wstring_view trimmed = withoutLeadingBlanks(*pending);
            PatternLine patternLine;
            if (endsPattern(trimmed) || !parsePatternLine(trimmed, patternLine))
                break; // the line is examined again outside the pattern
            pattern.lines.push_back(std::move(patternLine));
            pending = reader.next();
        }
        if (!pattern.lines.empty())
            out.push_back(std::move(pattern));
    }
    if (in.bad())
        frameServices().messageBox(L"ERROR: An unspecified error occurred.");
}

HatchPatternTable::~HatchPatternTable()
{
    waitUntilLoaded();
}

bool HatchPatternTable::startLoading(const std::filesystem::path& supportFolder)
{
    if (worker_.joinable() || loaded())
        return false;
    try {
        worker_ = std::thread([this, supportFolder] {
            // Lowest priority: parsing must not slow the start of the interface.
            setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
            loadHatchPatterns(supportFolder);
        });
    } catch (const std::system_error&) {
        // No thread to be had: read here rather than never raise the flag.
        loadHatchPatterns(supportFolder);
    }
    return true;
}

void HatchPatternTable::waitUntilLoaded()
{
    if (worker_.joinable())
        worker_.join();
}

int HatchPatternTable::loadHatchPatterns(const std::filesystem::path& supportFolder)
{
    std::vector<HatchPattern> read;
    readHatchPatternFile(supportFolder / "tarv.pat", read);
    patterns_ = std::move(read);
    loaded_.store(true, std::memory_order_release);
    return 0;
}

HatchPattern hatchPatternInDrawingUnits(const HatchPattern& supportPattern, bool metricDrawing)
{
    HatchPattern result = supportPattern;
    if (!metricDrawing)
        return result;
    constexpr double millimetresPerInch = 25.4;
    for (PatternLine& line : result.lines) {
        line.origin = mmPoint(line.origin.x * millimetresPerInch, line.origin.y * millimetresPerInch, line.origin.z);
        line.offsetX *= millimetresPerInch;
        line.offsetY *= millimetresPerInch;
        for (double& dash : line.dashes)
            dash *= millimetresPerInch;
    }
    return result;
}

HatchPatternTable& hatchPatternTable()
{
    static HatchPatternTable table;
    return table;
}
