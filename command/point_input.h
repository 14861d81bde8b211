#pragma once

#include "point.h"

#include <string>

// The text grammar of typed points: "x,y" or "x,y,z", "d<angle" (polar), each
// optionally after "@" (relative to the last point), or a lone distance
// along the cursor's direction. "@" means the same in every step; the forms
// differ only in whether a lone number is a point.
enum class PointForm {
    Full,               // two or three parts
    FullDirectDistance, // and a lone number is a distance towards the cursor
};

struct PointText {
    std::wstring parts[3]{L"", L"", L"0.0"};
    int count = 0;   // parts read; 0 when the text is not a point at all
    bool relative = false;
    bool polar = false;
};

// Splits a point text into its parts. stopAfterAngle keeps a second "<" in
// the last part (the LINE steps read it so). A separator right at the start
// ("," or "<" first, after an optional "@") gives count 0. More than three
// parts are counted but not stored.
PointText splitPointText(const std::wstring& text, bool stopAfterAngle = false);

// Evaluates a point text in a form. lastPoint is the base of relative input
// and the start of a direct distance, cursor its direction. False, with
// result untouched, when the form cannot use the text: a count other than 2
// or 3 (a lone number outside the direct-distance form), a part that is a
// word rather than a number (an empty part reads as 0), a direct distance
// with the cursor on lastPoint, or a coordinate beyond the drawing's reach.
bool evaluatePoint(const PointText& parsed, PointForm form, const mmPoint& lastPoint, const mmPoint& cursor,
                   mmPoint& result);

// Whether a text is meant relative to the last point ("@" in it): a value
// step that a pick answers with a point reads such a text as that point.
bool isRelativePointText(const std::wstring& text);

// Split and evaluate in one step.
bool readPoint(const std::wstring& text, PointForm form, const mmPoint& lastPoint, const mmPoint& cursor,
               mmPoint& result, bool stopAfterAngle = false);

// The shared routine of the steps that read a point in the full form
// themselves: count receives the number of parts (0 for a text that is not a
// point, two or three parts that evaluatePoint refuses included); x, y and z
// are written only when the count is 2 or 3.
void parsePointText(const std::wstring& text, const mmPoint& lastPoint, double& x, double& y, double& z,
                    int& count);
