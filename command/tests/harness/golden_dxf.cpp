/*
 * Compares DXF output with a stored file by meaning rather than by bytes. Both files are read as
 * pairs of code and value lines, reals are rewritten in one fixed form, and the resulting texts
 * are compared whole. Only when they differ are they walked line by line to find the first
 * difference.
 */
#include "golden_dxf.h"

#include "dxf_writer.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Values of other codes, including the -1 given to an unreadable code, keep their text.
bool isRealCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) ||
           (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

// Removing the trailing carriage return lets files with either kind of line ending compare equal.
std::string trim(std::string s)
{
    while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\n'))
        s.pop_back();
    std::size_t i = 0;
    while (i < s.size() && s[i] == ' ')
        ++i;
    return s.substr(i);
}

// Text that doesn't start with a number comes back unchanged. "1.5" and "1.50" both become
// "1.500000".
std::string normalisedReal(const std::string& text)
{
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc())
        return text;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string out = buffer;
    // A tiny negative such as -0.0000001 rounds to this form and would otherwise differ from zero.
    if (out == "-0.000000")
        out = "0.000000";
    return out;
}

} // namespace

// A file that can't be opened gives an empty text, and a last code line without a value is
// dropped.
std::string normalisedDxf(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    std::string codeLine, valueLine;
    while (std::getline(in, codeLine) && std::getline(in, valueLine)) {
        const std::string code = trim(codeLine);
        std::string value = trim(valueLine);
        int number = -1;
        std::from_chars(code.data(), code.data() + code.size(), number);
        if (isRealCode(number))
            value = normalisedReal(value);
        out << code << '\n' << value << '\n';
    }
    return out.str();
}

bool matchesGoldenDxf(const DrawingData& drawing, const std::filesystem::path& savedPath,
                      const std::filesystem::path& goldenPath, std::string& message)
{
    std::wstring error;
    if (!writeDxfDrawing(savedPath, drawing, nullptr, error)) {
        message = "the drawing was not saved";
        return false;
    }
    if (!std::filesystem::exists(goldenPath)) {
        std::filesystem::copy_file(savedPath, goldenPath);
        // A first run still fails, so a new golden file can't pass unnoticed.
        message = "no golden file: wrote " + goldenPath.string() + " to review";
        return false;
    }
    const std::string saved = normalisedDxf(savedPath);
    const std::string golden = normalisedDxf(goldenPath);
    if (saved == golden)
        return true;
    std::istringstream a(saved), b(golden);
    std::string la, lb;
    int lineNumber = 1;
    // The texts are known to differ, so the loop ends at a differing line or where the shorter one
    // stops.
    while (true) {
        const bool ga = static_cast<bool>(std::getline(a, la));
        const bool gb = static_cast<bool>(std::getline(b, lb));
        if (!ga || !gb || la != lb) {
            message = "line " + std::to_string(lineNumber) + ": saved \"" + (ga ? la : "<end>") + "\", golden \"" +
                      (gb ? lb : "<end>") + "\"";
            return false;
        }
        ++lineNumber;
    }
}
