/*
 * Passes single values to and from the settings store, turning wide strings into UTF-8 on the way
 * in and stored text into strings or numbers on the way out. The two number parsers take the
 * leading number and ignore whatever follows it, so "12abc" reads as 12. Nothing is cached here: a
 * later read goes to the store again.
 */
#include "app_settings.h"

#include "settings_store.h"

#include <QString>

#include <cctype>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The value buffer of the original store: 260 wide characters with the
// terminating zero, counted in UTF-16 units.
constexpr qsizetype TextBufferChars = 260;

std::string toUtf8(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// The size of the returned QString counts UTF-16 units, the unit of TextBufferChars; the byte
// count of the stored UTF-8 would not compare with it.
std::optional<QString> readText(const std::string& name)
{
    const std::optional<std::string> stored = settings::readString(name);
    if (!stored)
        return std::nullopt;
    return QString::fromStdString(*stored);
}

std::string_view skipBlanks(std::string_view text)
{
    // The cast matters: isspace is undefined for negative values, which bytes of non-ASCII text
    // are where char is signed.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    return text;
}

// The leading integer of a text, as the C runtime's conversion reads it; 0
// when there is none. Out-of-range values are clamped.
int leadingInt(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            break;
        value = value * 10 + (c - '0');
        // Stopping only above INT_MAX + 1 lets "-2147483648" through exactly, and keeps value
        // under 2.2e10, so a long run of digits cannot overflow 64 bits.
        if (value > std::int64_t(std::numeric_limits<int>::max()) + 1)
            break;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The leading real number of a text; 0 when there is none.
double leadingReal(std::string_view text)
{
    text = skipBlanks(text);
    bool negative = false;
    // from_chars accepts no leading plus, so the sign is taken off by hand.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // A number outside the range of double also ends here: "1e999" gives 0, where leadingInt would
    // clamp.
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

} // namespace

int writeRegistryDword(const std::string& name, int value)
{
    return settings::writeInt(name, value) ? 0 : 1;
}

void writeRegistryString(const std::wstring& name, const std::wstring& value)
{
    settings::writeString(toUtf8(name), toUtf8(value));
}

bool readRegistryString(const std::wstring& name, std::wstring& result)
{
    const std::optional<QString> stored = readText(toUtf8(name));
    if (!stored || stored->size() >= TextBufferChars)
        return false;
    result = stored->toStdWString();
    return true;
}

bool readRegistryToggle(const std::string& name)
{
    const std::optional<int> stored = settings::readInt(name);
    if (!stored) {
        // The write's result is ignored: if it fails, the answer is still true and the next call
        // tries again.
        writeRegistryDword(name, 1);
        return true;
    }
    return *stored != 0;
}

int readPointSize()
{
    const std::optional<std::string> stored = settings::readString("PointSize");
    if (!stored)
        return 4;
    return leadingInt(*stored);
}

float readCursorYCorrection(float fallback)
{
    const std::optional<std::string> stored = settings::readString("CursYCorr");
    if (!stored)
        return fallback;
    return static_cast<float>(leadingReal(*stored));
}

std::wstring readRecoverFile()
{
    // Read through readText because the length limit of readRegistryString would refuse a long
    // path.
    const std::optional<QString> stored = readText("recoverFile");
    return stored ? stored->toStdWString() : std::wstring();
}
