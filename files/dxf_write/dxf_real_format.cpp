#include "dxf_real_format.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint64_t kMillion = 1000000;

// Most drawing values have few decimals: when the value rounded to
// millionths reads back as the same double, that text less its trailing
// zeros is the shortest one. Below 2^33 a double's spacing is under a
// millionth, so no other text of six decimals reads back as it. Writes the
// text and returns its end, or nullptr to leave the value to the library.
char* fewDecimals(char* out, double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 1e-5 && magnitude < 8589934592.0))
        return nullptr;
    // A value that is the double nearest to k millionths gives k back when
    // scaled, to within k * 2^-52; a full-precision value, most of a drawing
    // worked on, lies far off and leaves here without the exact test.
    const double scaledApprox = magnitude * 1e6;
    const double offWhole = scaledApprox - static_cast<double>(static_cast<std::int64_t>(scaledApprox + 0.5));
    if (std::fabs(offWhole) > scaledApprox * 0x1p-49 + 0x1p-20)
        return nullptr;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int shift = 1075 - biased; // magnitude = mantissa / 2^shift, shift > 0 here
    // The millionths rounded half to even: mantissa * 10^6 < 2^73.
    const unsigned __int128 scaled = static_cast<unsigned __int128>(mantissa) * kMillion;
    std::uint64_t millionths = 0;
    if (shift < 74) {
        const unsigned __int128 whole = scaled >> shift;
        const unsigned __int128 rest = scaled - (whole << shift);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        millionths = static_cast<std::uint64_t>(whole);
        if (rest > half || (rest == half && (millionths & 1) != 0))
            ++millionths;
    }
    // Below 2^53 the quotient is the correctly rounded value of the text.
    if (static_cast<double>(millionths) / 1e6 != magnitude)
        return nullptr;
    if (value < 0.0)
        *out++ = '-';
    out = std::to_chars(out, out + 20, millionths / kMillion).ptr;
    *out++ = '.';
    std::uint64_t fraction = millionths % kMillion;
    int digits = 6;
    while (digits > 1 && fraction % 10 == 0) {
        fraction /= 10;
        --digits;
    }
    for (int i = digits - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    return out + digits;
}

} // namespace

char* dxfFormatReal(char* first, char* last, double value)
{
    if (!std::isfinite(value))
        return nullptr; // "nan" and "inf" are no DXF numbers
    // "-0.0" reads back as the same zero; the third coordinate of most
    // points is one.
    if (value == 0.0) {
        if (last - first < 3)
            return nullptr;
        std::memcpy(first, "0.0", 3);
        return first + 3;
    }
    // Sign, ten digits, point, six decimals.
    constexpr std::ptrdiff_t fewDecimalsLength = 18;
    if (last - first >= fewDecimalsLength) {
        if (char* end = fewDecimals(first, value))
            return end;
    }
    const double magnitude = std::fabs(value);
    // Fixed notation stays short inside this range; beyond it the exponent
    // form keeps tiny radii and huge extents exact without hundreds of digits.
    const bool plain = magnitude == 0.0 || (magnitude >= 1e-5 && magnitude < 1e15);
    const auto result = plain ? std::to_chars(first, last, value, std::chars_format::fixed)
                              : std::to_chars(first, last, value, std::chars_format::scientific);
    if (result.ec != std::errc())
        return nullptr;
    char* end = result.ptr;
    // The exponent form has its "e"; a plain text lacks a point only for a
    // whole number (a double below 2^53 that is no whole number lies more
    // than half its spacing from every whole number).
    if (!plain || static_cast<double>(static_cast<std::int64_t>(value)) != value)
        return end;
    if (last - end < 2)
        return nullptr;
    *end++ = '.';
    *end++ = '0';
    return end;
}
