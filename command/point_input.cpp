/*
 * Reads typed points in two stages. splitPointText cuts the text at its separators into up to
 * three stored parts and notes whether "@" or an angle was used; it does not check that the parts
 * are numbers. evaluatePoint then reads the numbers, applies the last point or the cursor's
 * direction and refuses what lies out of reach. readPoint chains the two, and parsePointText does
 * the same in the full form for callers that want a part count. No state is kept between calls:
 * the last point and the cursor come in as arguments.
 */
#include "point_input.h"

#include "drawing_reach.h"
#include "number_reader.h"

#include <cmath>
#include <cwctype>

PointText splitPointText(const std::wstring& text, bool stopAfterAngle)
{
    PointText out;
    std::wstring body = text;
    if (const std::size_t at = body.find(L'@'); at != std::wstring::npos) {
        // Only blanks may stand before the "@": "5@10,0" is no point.
        for (std::size_t i = 0; i < at; ++i) {
            if (!std::iswspace(static_cast<wint_t>(body[i])))
                return out;
        }
        body.erase(0, at + 1);
        out.relative = true;
    }
    int made = 0;
    auto addPart = [&](std::wstring part) {
        // Further parts raise the count without being stored, so "1,2,3,4" ends with count 4,
        // which evaluatePoint refuses.
        if (made < 3)
            out.parts[made] = std::move(part);
        ++made;
    };
    std::size_t p = 0;
    for (;;) {
        std::size_t q = body.find(L',', p);
        bool angle = false;
        // A "<" is looked for only when no comma is left after p. "@5<30" loses its "@", is cut at
        // the "<" and ends as "5" and "30" with count 2, relative and polar.
        if (q == std::wstring::npos) {
            q = body.find(L'<', p);
            angle = q != std::wstring::npos;
        }
        if (q == std::wstring::npos)
            break;
        // This can hold on the first pass alone, since p is at least 1 afterwards. "5,,2" is
        // therefore accepted, with an empty middle part.
        if (q == 0) {
            // A separator first never starts a point.
            out.count = 0;
            return out;
        }
        if (angle)
            out.polar = true;
        addPart(body.substr(p, q - p));
        p = q + 1;
        // With stopAfterAngle, "5<30<2" gives "5" and "30<2"; without it, "5", "30" and "2".
        if (angle && stopAfterAngle)
            break;
    }
    // The remainder is added even when empty, so an empty text has count 1 and "5," has count 2. A
    // third part that was not typed keeps its default "0.0".
    addPart(body.substr(p));
    out.count = made;
    return out;
}

namespace {

bool blank(const std::wstring& part)
{
    for (wchar_t c : part) {
        if (!std::iswspace(static_cast<wint_t>(c)))
            return false;
    }
    return true;
}

// A part's number; an empty part reads as 0, a word is no number at all.
bool partValue(const std::wstring& part, double& value)
{
    const NumberRead read = readNumber(part);
    value = read.value;
    return read.ok || blank(part);
}



} // namespace

bool evaluatePoint(const PointText& parsed, PointForm form, const mmPoint& lastPoint, const mmPoint& cursor,
                   mmPoint& result)
{
    mmPoint point;
    if (parsed.count == 1 && !parsed.polar && form == PointForm::FullDirectDistance) {
        const double dx = cursor.x - lastPoint.x;
        const double dy = cursor.y - lastPoint.y;
        const double length = std::hypot(dx, dy);
        // No direction: the step stays where it is.
        if (!(length > 0.0) || !std::isfinite(length))
            return false;
        // A lone "@" is the last point itself; a blank without it is nothing.
        double d = 0.0;
        if (!partValue(parsed.parts[0], d) || (blank(parsed.parts[0]) && !parsed.relative))
            return false;
        // The unit direction to the cursor times d: from (0,0) with the cursor at (3,4), length is
        // 5 and "10" gives (6,8). A negative d steps away from the cursor, and z is 0 whatever the
        // last point's z.
        point = mmPoint(lastPoint.x + d * dx / length, lastPoint.y + d * dy / length, 0.0);
    } else if (parsed.count == 2 || parsed.count == 3) {
        double p1 = 0.0, p2 = 0.0, p3 = 0.0;
        if (!partValue(parsed.parts[0], p1) || !partValue(parsed.parts[1], p2) || !partValue(parsed.parts[2], p3))
            return false;
        // The angle before it turns: a huge one would overflow in radians.
        if (parsed.polar && !withinReach(p2))
            return false;
        // Relative input is an offset from the last point in all three axes.
        const mmPoint base = parsed.relative ? lastPoint : mmPoint(0.0, 0.0, 0.0);
        if (parsed.polar) {
            // Degrees to radians: "@10<90" from (1,2,3) gives about (1,12,3).
            const double a = p2 * 3.141592653589793 / 180.0;
            point = mmPoint(p1 * std::cos(a) + base.x, p1 * std::sin(a) + base.y, p3 + base.z);
        } else {
            point = mmPoint(p1 + base.x, p2 + base.y, p3 + base.z);
        }
    } else {
        return false;
    }
    // Parts within reach can still add up to a point beyond it once the base is added, so the sum
    // is tested before result is written.
    if (!withinReach(point))
        return false;
    result = point;
    return true;
}

bool isRelativePointText(const std::wstring& text)
{
    return text.find(L'@') != std::wstring::npos;
}

bool readPoint(const std::wstring& text, PointForm form, const mmPoint& lastPoint, const mmPoint& cursor,
               mmPoint& result, bool stopAfterAngle)
{
    return evaluatePoint(splitPointText(text, stopAfterAngle), form, lastPoint, cursor, result);
}

void parsePointText(const std::wstring& text, const mmPoint& lastPoint, double& x, double& y, double& z,
                    int& count)
{
    const PointText parsed = splitPointText(text);
    mmPoint point;
    if ((parsed.count != 2 && parsed.count != 3) || !evaluatePoint(parsed, PointForm::Full, lastPoint, lastPoint, point)) {
        // Two or three refused parts report 0, so a count of 2 or 3 tells the caller that x, y and
        // z were written. Other counts pass through: a lone "7" reports 1.
        count = parsed.count == 2 || parsed.count == 3 ? 0 : parsed.count;
        return;
    }
    count = parsed.count;
    x = point.x;
    y = point.y;
    z = point.z;
}
