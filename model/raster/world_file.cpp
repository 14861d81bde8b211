/*
 * Turns the numbered lines of a world file into a georeference. Text from memory or from an opened
 * file is cut into lines that go one at a time to the same parser, which picks the field by line
 * number and writes it straight into the caller's struct. Both readers feed it until it is done
 * and then ask it for the verdict, so they follow the same rules. A short file leaves the later
 * fields as the caller set them.
 */
#include "world_file.h"

#include "frame_services.h"
#include "regular_file.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// Only the first 127 characters of a line are looked at.
constexpr std::size_t MaxLineLength = 127;

// The number at the start of a line, spaces and tabs around it ignored; 0
// when there is none. Locale-free.
double lineValue(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    // from_chars rejects a leading plus, so it is skipped by hand: "+0.5" reads as 0.5.
    if (i < line.size() && line[i] == '+')
        ++i;
    double value = 0.0;
    const auto result = std::from_chars(line.data() + i, line.data() + line.size(), value);
    // A number out of range also gives 0. Text after the number is ignored, so "2.5 m" reads as
    // 2.5.
    return result.ec == std::errc() ? value : 0.0;
}

bool blankLine(std::string_view line)
{
    // The carriage return counts as blank, so the empty lines of a CRLF file do too.
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r')
            return false;
    return true;
}

// Takes the lines one by one; done() tells when no further line can change
// the result.
class WorldFileParser {
public:
    explicit WorldFileParser(Georeference& geo) : geo_(geo) {}

    void line(std::string_view text)
    {
        if (text.size() > MaxLineLength)
            text = text.substr(0, MaxLineLength);
        ++lines_;
        if (!blankLine(text))
            contentLines_ = lines_;
        if (stopped_)
            return;
        const double value = lineValue(text);
        switch (lines_) {
        case 1:
            geo_.pixelSizeX = value;
            break;
        case 4:
            if (value > 0.0) {
                frameServices().messageBox(L"Bad GeoTIFF world file format! Georeference not applied.");
                geo_.pixelSizeY = value;
                badLine4_ = true;
                stopped_ = true;
            } else {
                geo_.pixelSizeY = -value;
            }
            break;
        case 5:
            geo_.originX = value;
            break;
        case 6:
            geo_.originY = value;
            break;
        default:
            break;
        }
    }

    bool done() const { return badLine4_ || contentLines_ > 6; }

    WorldFileResult finish() const
    {
        return contentLines_ == 6 && !badLine4_ ? WorldFileResult::Placed : WorldFileResult::Read;
    }

private:
    Georeference& geo_;
    int lines_ = 0;
    int contentLines_ = 0; // lines up to the last one that is not blank
    bool badLine4_ = false;
    bool stopped_ = false;
};

} // namespace

std::string worldFilePath(const std::string& imagePath, const std::string& worldSuffix, bool matchCase)
{
    const std::size_t slash = imagePath.find_last_of("/\\");
    const std::size_t dot = imagePath.rfind('.');
    // A dot in a folder name starts no suffix: "maps.v2/site" is all stem.
    const bool hasSuffix = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasSuffix ? imagePath.substr(0, dot) : imagePath;
    const std::string imageSuffix = hasSuffix ? imagePath.substr(dot) : std::string();

    std::string suffix = worldSuffix;
    // With the image suffix ".Ti", ".tfw" becomes ".Tfw": the w has no counterpart and follows the
    // i.
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(suffix[i]);
        bool upper = false;
        if (matchCase && !imageSuffix.empty()) {
            // Beyond the image suffix's length the case of its last letter goes on.
            const std::size_t j = i < imageSuffix.size() ? i : imageSuffix.size() - 1;
            upper = std::isupper(static_cast<unsigned char>(imageSuffix[j])) != 0;
        }
        suffix[i] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return stem + suffix;
}

WorldFileResult parseWorldFile(const std::string& text, Georeference& geo)
{
    WorldFileParser parser(geo);
    std::size_t start = 0;
    while (start < text.size() && !parser.done()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        parser.line(std::string_view(text).substr(start, end - start));
        // Stepping past the newline means that text ending in one yields no extra empty line.
        start = end + 1;
    }
    return parser.finish();
}

WorldFileResult readWorldFile(const std::string& imagePath, const std::string& worldSuffix, Georeference& geo)
{
    std::FILE* file = nullptr;
    if (openRegularFile(worldFilePath(imagePath, worldSuffix, true), file) != RegularFileOpen::Opened &&
        openRegularFile(worldFilePath(imagePath, worldSuffix, false), file) != RegularFileOpen::Opened)
        return WorldFileResult::NotFound;

    WorldFileParser parser(geo);
    std::string line;
    bool pending = false; // a line has begun and not yet been handed over
    int c = 0;
    while (!parser.done() && (c = std::fgetc(file)) != EOF) {
        if (c == '\n') {
            parser.line(line);
            line.clear();
            pending = false;
            continue;
        }
        pending = true;
        // The rest of a long line is still read, only not kept, so the lines after it keep their
        // numbers.
        if (line.size() < MaxLineLength)
            line.push_back(static_cast<char>(c));
    }
    // A last line without a newline has not been handed over by the loop.
    if (pending && !parser.done())
        parser.line(line);
    std::fclose(file);
    return parser.finish();
}
