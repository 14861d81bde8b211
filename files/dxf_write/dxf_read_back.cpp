/*
 * Passes the computed double and its near neighbours through the caller's read function and picks
 * the shortest text among those giving the held value.
 */
#include "dxf_read_back.h"

#include "dxf_real_format.h"

#include <cmath>
#include <limits>

namespace {

// Steps of one double either way that are tried.
constexpr int Reach = 4;
// A text this short has no neighbour within reach that is shorter.
constexpr std::ptrdiff_t ShortText = 12;

std::ptrdiff_t textLength(double value)
{
    char text[64];
    const char* end = dxfFormatReal(text, text + sizeof text, value);
    return end ? end - text : std::numeric_limits<std::ptrdiff_t>::max();
}

} // namespace

double dxfNumberReadingBackAs(double computed, double held, const std::function<double(double)>& read)
{
    if (!std::isfinite(computed))
        return computed;
    const bool readsBack = read(computed) == held;
    const std::ptrdiff_t computedLength = textLength(computed);
    if (readsBack && computedLength <= ShortText)
        return computed;
    double best = computed;
    // A computed value that does not read back counts as longest, so the first neighbour that does
    // replaces it.
    std::ptrdiff_t bestLength = readsBack ? computedLength : std::numeric_limits<std::ptrdiff_t>::max();
    for (const double direction : {-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()}) {
        double candidate = computed;
        for (int step = 0; step < Reach; ++step) {
            // From 0.30000000000000004 the first step down is 0.3, which cuts 19 characters to 3
            // if it reads back too.
            candidate = std::nextafter(candidate, direction);
            if (read(candidate) != held)
                continue;
            const std::ptrdiff_t length = textLength(candidate);
            // On equal length the earlier find stays: the computed value, then the lower side,
            // nearer steps first.
            if (length < bestLength) {
                best = candidate;
                bestLength = length;
            }
        }
    }
    return best;
}
