/*
 * Applies a plane map to records kept as text pairs, guided by a table that tells which group
 * codes of each kind are points, directions, lengths or angles. codesOf picks the table row from
 * the group-0 pair; transformCarriedRecord then reads the numbers, maps them and writes them back
 * as text. It works on a copy of the pairs and stores it only at the end, so a failure halfway
 * leaves the record as it was. carriedRecordPoints uses the same table to list points without
 * changing them.
 */
#include "carried_record_transform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <optional>
#include <string>
#include <system_error>

namespace {

// Where a kind keeps its geometry, by group code of the x value (y at +10,
// z at +20).
struct KindCodes {
    const wchar_t* kind;
    // A direction the file may leave out for (1, 0, 0), before the first of
    // the codes listed after it; 0 none.
    std::int16_t impliedDirection;
    std::initializer_list<std::int16_t> impliedBefore;
    std::initializer_list<std::int16_t> points;
    // Vectors: they take the map's linear part but not its shift e, f.
    std::initializer_list<std::int16_t> directions;
    // When true, directions are brought back to length 1 after mapping; otherwise their length
    // scales with the map.
    bool unitDirections;
    // Sizes without a direction of their own, multiplied by one factor for the whole map.
    std::initializer_list<std::int16_t> lengths;
    std::initializer_list<std::int16_t> angles; // degrees
    bool reflects;
};

const KindCodes Kinds[] = {
    {L"LEADER", 211, {212, 213}, {10}, {211}, false, {}, {}, true},
    {L"RAY", 0, {}, {10}, {11}, true, {}, {}, true},
    {L"XLINE", 0, {}, {10}, {11}, true, {}, {}, true},
    // The pixel vectors carry the picture's size and turn.
    {L"WIPEOUT", 0, {}, {10}, {11, 12}, false, {}, {}, true},
    {L"TOLERANCE", 0, {}, {10}, {11}, false, {}, {}, false},
    {L"MLINE", 0, {}, {10, 11}, {12, 13}, true, {40, 41, 42}, {}, false},
    {L"ATTDEF", 0, {}, {10, 11}, {}, false, {40}, {50}, false},
};

// Null unless the first pair has code 0 and its value matches a table row exactly; callers then
// refuse the map or return no points.
const KindCodes* codesOf(const CarriedRecord& record)
{
    if (record.pairs.empty() || record.pairs.front().code != 0)
        return nullptr;
    for (const KindCodes& kind : Kinds)
        if (record.pairs.front().value == kind.kind)
            return &kind;
    return nullptr;
}

bool listed(std::initializer_list<std::int16_t> codes, std::int16_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

std::optional<double> readNumber(const std::wstring& text)
{
    std::string narrow;
    narrow.reserve(text.size());
    for (wchar_t ch : text) {
        if (ch == L' ' || ch == L'\t')
            continue;
        // Narrowing would turn such a character into a different one, so the text counts as no
        // number.
        if (ch > 0x7f)
            return std::nullopt;
        narrow += static_cast<char>(ch);
    }
    // from_chars accepts a leading minus but no plus, so "+2.5" would fail without this.
    if (!narrow.empty() && narrow.front() == '+')
        narrow.erase(0, 1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    // The whole text must be used up, so "12x" is no number; from_chars also reads "inf" and
    // "nan", which are refused here.
    if (error != std::errc() || end != narrow.data() + narrow.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The shortest text that reads back as the same double.
std::wstring numberText(double value)
{
    // The longest such text, for example -2.2250738585072014e-308, takes 24 characters, so 32 are
    // enough.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::wstring(buffer, end) : std::wstring(L"0");
}

// The pairs of the record's own data: up to an embedded object (101) or
// its extended data (1001), whose numbers belong to others.
std::size_t ownEnd(const CarriedRecord& record)
{
    for (std::size_t i = 1; i < record.pairs.size(); ++i)
        if (record.pairs[i].code == 101 || record.pairs[i].code == 1001)
            return i;
    return record.pairs.size();
}

// The index of the y value that belongs to the x value at i; none when the
// record breaks off.
std::optional<std::size_t> yOf(const std::vector<CarriedPair>& pairs, std::size_t i, std::size_t end)
{
    const std::int16_t wanted = static_cast<std::int16_t>(pairs[i].code + 10);
    // For an x under 10 this looks for 20, for one under 211 it looks for 221. At most one other
    // pair may stand between the two.
    for (std::size_t j = i + 1; j < end && j <= i + 2; ++j)
        if (pairs[j].code == wanted)
            return j;
    return std::nullopt;
}

std::optional<std::size_t> zOf(const std::vector<CarriedPair>& pairs, std::size_t y, std::size_t end)
{
    // The z must follow the y directly: after a 20 the next pair has to be a 30.
    const std::int16_t wanted = static_cast<std::int16_t>(pairs[y].code + 10);
    return y + 1 < end && pairs[y + 1].code == wanted ? std::optional<std::size_t>(y + 1) : std::nullopt;
}

} // namespace

std::wstring carriedKind(const CarriedRecord& record)
{
    return record.pairs.empty() ? std::wstring() : record.pairs.front().value;
}

bool carriedRecordTakes(const CarriedRecord& record, bool reflects)
{
    const KindCodes* codes = codesOf(record);
    return codes && (!reflects || codes->reflects);
}

bool transformCarriedRecord(CarriedRecord& record, const PlaneMap& map)
{
    const KindCodes* codes = codesOf(record);
    if (!codes || (map.reflects() && !codes->reflects))
        return false;
    // Square root of the area change: a uniform scale by 2 has determinant 4 and gives 2. An
    // uneven scale of 4 by 1 gives 2 as well, the geometric mean.
    const double lengthFactor = std::sqrt(std::fabs(map.a * map.d - map.b * map.c));
    std::vector<CarriedPair> pairs = record.pairs;
    std::size_t end = ownEnd(record);
    // A direction left out for its default is written out before the map
    // turns it.
    const bool turns = map.a != 1.0 || map.b != 0.0 || map.c != 0.0 || map.d != 1.0;
    // A pure move leaves the default (1, 0, 0) valid, so nothing is written out for it.
    if (codes->impliedDirection != 0 && turns &&
        std::none_of(pairs.begin() + 1, pairs.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](const CarriedPair& p) { return p.code == codes->impliedDirection; })) {
        // A LEADER gets 211, 221 and 231 before its first 212 or 213, or at the end of its own
        // data when it has neither.
        std::size_t at = 1;
        while (at < end && !listed(codes->impliedBefore, pairs[at].code))
            ++at;
        const std::int16_t x = codes->impliedDirection;
        pairs.insert(pairs.begin() + static_cast<std::ptrdiff_t>(at),
                     {{x, L"1"}, {static_cast<std::int16_t>(x + 10), L"0"}, {static_cast<std::int16_t>(x + 20), L"0"}});
        // The three new pairs count as own data; without this the last three own pairs would drop
        // out of the loop below.
        end += 3;
    }
    for (std::size_t i = 1; i < end; ++i) {
        CarriedPair& pair = pairs[i];
        const bool point = listed(codes->points, pair.code);
        if (point || listed(codes->directions, pair.code)) {
            const std::optional<std::size_t> yAt = yOf(pairs, i, end);
            if (!yAt)
                return false;
            const std::optional<double> x = readNumber(pair.value);
            const std::optional<double> y = readNumber(pairs[*yAt].value);
            if (!x || !y)
                return false;
            // Both results are taken from the old x and y. A quarter turn (a 0, b -1, c 1, d 0)
            // makes (1, 0) into (0, 1).
            double nx = map.a * *x + map.b * *y;
            double ny = map.c * *x + map.d * *y;
            if (point) {
                nx += map.e;
                ny += map.f;
            } else if (codes->unitDirections) {
                const double length = std::hypot(nx, ny);
                // A vector that the map flattens to zero stays zero instead of being divided by
                // its length.
                if (length > 0.0) {
                    nx /= length;
                    ny /= length;
                }
            }
            pair.value = numberText(nx);
            pairs[*yAt].value = numberText(ny);
            // Only points are lifted, since a direction has no position. A point without a z gets
            // none.
            if (point && map.dz != 0.0) {
                if (const std::optional<std::size_t> zAt = zOf(pairs, *yAt, end)) {
                    const std::optional<double> z = readNumber(pairs[*zAt].value);
                    if (!z)
                        return false;
                    pairs[*zAt].value = numberText(*z + map.dz);
                }
            }
            i = *yAt;
        } else if (listed(codes->lengths, pair.code)) {
            const std::optional<double> length = readNumber(pair.value);
            if (!length)
                return false;
            pair.value = numberText(*length * lengthFactor);
        } else if (listed(codes->angles, pair.code)) {
            const std::optional<double> degrees = readNumber(pair.value);
            if (!degrees)
                return false;
            // The map is a turn (and a uniform scale): its angle adds on.
            double out = std::fmod(*degrees + std::atan2(map.c, map.a) * 180.0 / std::numbers::pi, 360.0);
            // fmod keeps the sign of its first operand, so -30 has to become 330. A quarter turn
            // takes 350 to 440, which fmod brings to 80.
            if (out < 0.0)
                out += 360.0;
            pair.value = numberText(out);
        }
    }
    record.pairs = std::move(pairs);
    return true;
}

// Where the transform gives up on a point it cannot read, this skips it and still lists the
// others.
std::vector<std::pair<double, double>> carriedRecordPoints(const CarriedRecord& record)
{
    std::vector<std::pair<double, double>> points;
    const KindCodes* codes = codesOf(record);
    if (!codes)
        return points;
    const std::size_t end = ownEnd(record);
    for (std::size_t i = 1; i < end; ++i) {
        if (!listed(codes->points, record.pairs[i].code))
            continue;
        const std::optional<std::size_t> yAt = yOf(record.pairs, i, end);
        if (!yAt)
            continue;
        const std::optional<double> x = readNumber(record.pairs[i].value);
        const std::optional<double> y = readNumber(record.pairs[*yAt].value);
        if (x && y)
            points.emplace_back(*x, *y);
        i = *yAt;
    }
    return points;
}
