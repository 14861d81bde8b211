#include "dxf_real_format.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kMillion = 1000000;
// The longest text of the integer path: sign, 16 digits, point, 6 decimals.
constexpr std::ptrdiff_t kFastLength = 24;

char* slowPath(char* first, char* last, double value)
{
    const auto result = std::to_chars(first, last, value, std::chars_format::fixed, 6);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

} // namespace

char* dxfFormatReal(char* first, char* last, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    // Magnitudes from 2^44 (1.7e13) on, infinities and NaN: the library.
    if (biased >= 1023 + 44 || last - first < kFastLength)
        return slowPath(first, last, value);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    // value = mantissa * 2^exponent exactly, and exponent < 0 here, so the
    // millionths are (mantissa * 10^6) >> -exponent, rounded half to even.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kMillion; // < 2^73
    const int shift = -exponent;
    std::uint64_t millionths = 0;
    if (shift < 74) {
        const unsigned __int128 whole = scaled >> shift;
        const unsigned __int128 rest = scaled - (whole << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        millionths = static_cast<std::uint64_t>(whole); // below 2^44 * 10^6 < 2^64
        if (rest > half || (rest == half && (millionths & 1) != 0))
            ++millionths;
    } // else below half a millionth: zero
    char* out = first;
    if (negative)
        *out++ = '-';
    out = std::to_chars(out, last, millionths / kMillion).ptr;
    *out++ = '.';
    std::uint64_t fraction = millionths % kMillion;
    for (int i = 5; i >= 0; --i) {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + 6;
}
