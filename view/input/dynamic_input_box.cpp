// One dynamic-input box: its colours, its place beside the rubber band and
// the editing of its text.
#include "input_boxes.h"

#include "drawing_reach.h"

#include <cmath>
#include <cstdio>
#include <cwctype>
#include <numbers>
#include <string>

namespace {

constexpr double MinimumLength = 50.0; // pixels: a shorter segment shows no box
constexpr double MinimumArc = 35.0;    // pixels of arc an angle box needs
constexpr double BoxDistance = 50.0;   // pixels between the segment and a distance box
constexpr int PadlockWidth = 16;

std::wstring widen(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

// The extra width a value of this size needs.
int valueWidth(double value)
{
    // The limits are strict: 100 adds nothing, 101 adds 10 and 1500 adds 20.
    if (value / 10000.0 > 1.0)
        return 30;
    if (value / 1000.0 > 1.0)
        return 20;
    if (value / 100.0 > 1.0)
        return 10;
    return 0;
}

// A box's text taken as a value typed on the command line is.
NumberRead typedValue(std::wstring_view text)
{
    const NumberRead read = readNumber(text);
    return read.ok && withinReach(read.value) ? read : NumberRead{};
}

} // namespace

void CDynEdit::setColors(std::uint32_t background, std::uint32_t text, bool isFramed)
{
    backgroundColour = background;
    textColour = text;
    framed = isFramed;
}

// edited follows active, so the place functions stop rewriting an active box's text.
// setActiveSelectAll clears edited instead, and an unlocked value keeps following the cursor until
// a key is typed.
void CDynEdit::setActive(bool on)
{
    framed = true;
    textColour = BoxBlack;
    backgroundColour = on ? BoxWhite : BoxGrey;
    if (!on)
        textSelected = false;
    active = on;
    edited = on;
}

void CDynEdit::setActiveSelectAll(bool on)
{
    framed = true;
    textColour = BoxBlack;
    backgroundColour = on ? BoxWhite : BoxGrey;
    textSelected = on;
    active = on;
    edited = false;
}

// For a lock that changes between placements: left and top stay, and the padlock's width comes or
// goes at the right.
void CDynEdit::fitWidth()
{
    rect.right = rect.left + framedWidth + (locked ? PadlockWidth : 0);
    rect.bottom = rect.top + height;
}

// Keeps the box 3 pixels inside the client area: width 60 at left 770 in 800 goes to 737. A box
// wider than the area ends with a negative left, since the right-hand test comes last.
void CDynEdit::moveClamped(double left, double top, int width, int clientWidth, int clientHeight)
{
    if (left < 0.0)
        left = 3.0;
    if (left > clientWidth - width)
        left = clientWidth - width - 3;
    if (top < 0.0)
        top = 3.0;
    if (top > clientHeight - height)
        top = clientHeight - height - 3;
    rect.left = static_cast<int>(left);
    rect.top = static_cast<int>(top);
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
}

void CDynEdit::placeDistance(int x1, int y1, int x2, int y2, double value, int clientWidth, int clientHeight)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double length = std::hypot(dx, dy);
    if (length < MinimumLength) {
        shown = false;
    } else if (!shown) {
        // A box that comes back while active drops its edited state, so the live value replaces
        // the old text unless it is locked.
        shown = true;
        if (active) {
            framed = true;
            backgroundColour = BoxWhite;
            textColour = BoxBlack;
            textSelected = true;
            edited = false;
        }
    }

    double nx = -dy;
    double ny = dx;
    if (length > 0.0) {
        nx /= length;
        ny /= length;
    }
    // Framed, the box goes on the side away from the angle box: with the cursor 100 pixels right
    // of the base and 100 further down, the centre lies about 35 left of the midpoint and 35 below
    // it. Unframed, the side set by updateGripDynamicInput decides.
    const double s = framed ? (dy > 0.0 ? -1.0 : 1.0) : side;
    const double centreX = (x1 + x2) / 2.0 - BoxDistance * s * nx;
    const double centreY = (y1 + y2) / 2.0 - BoxDistance * s * ny;

    int width = (framed ? framedWidth : gripWidth) + valueWidth(value);
    // Taken before the padlock is added, so that formatRect keeps the text clear of it.
    const int textWidth = width;
    if (locked)
        width += PadlockWidth;

    // A value being typed stays as typed; a shown value is replaced whole
    // by the first key.
    if (!locked && !edited) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.3f", value);
        text = widen(buffer);
        if (active)
            textSelected = true;
    }

    moveClamped(centreX - width / 2, centreY - height / 2, width, clientWidth, clientHeight);
    formatRect = {3, 2, textWidth - 3, height - 2};
}

void CDynEdit::placeAngle(int x1, int y1, int x2, int y2, int clientWidth, int clientHeight)
{
    const double dx = x1 - x2;
    const double dy = y1 - y2;
    const double length = std::hypot(dx, dy);
    const double a = std::atan2(dy, dx);
    // The sign is dropped: both sides of the x axis show 0 to 180, and applyDynamicInputLock finds
    // the side again from the cursor.
    const double degrees = std::fabs(a) * 180.0 / std::numbers::pi;

    // At 100 pixels, 10 degrees is an arc of about 17 and hides the box; 30 degrees is about 52
    // and shows it.
    if (length < MinimumLength || std::fabs(a) * length < MinimumArc) {
        shown = false;
    } else if (!shown) {
        shown = true;
        if (active)
            setActiveSelectAll(true);
    }

    int width = framedWidth + (degrees >= 100.0 ? 7 : 0);
    const int textWidth = width;
    if (locked)
        width += PadlockWidth;
    // Half the angle puts the box on the arc, midway between the x axis and the segment.
    const double centreX = x2 + length * std::cos(a / 2.0);
    const double centreY = y2 + length * std::sin(a / 2.0);

    if (!locked && !edited) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(degrees));
        text = widen(buffer) + L"\u00B0";
        if (active)
            textSelected = true;
    }

    moveClamped(centreX - width / 2, centreY - height / 2, width, clientWidth, clientHeight);
    formatRect = {3, 2, textWidth - 2, height - 2};
}

NumberRead CDynEdit::number() const
{
    return typedValue(text);
}

NumberRead CDynEdit::degrees() const
{
    std::wstring_view value = text;
    // Trailing blanks go first, then one degree sign as placeAngle writes it, so "45° " reads as
    // 45.
    while (!value.empty() && std::iswspace(static_cast<wint_t>(value.back())))
        value.remove_suffix(1);
    if (!value.empty() && value.back() == L'\u00B0')
        value.remove_suffix(1);
    return typedValue(value);
}

void CDynEdit::typeChar(wchar_t ch)
{
    if (ch == 8) {
        if (textSelected)
            text.clear();
        else if (!text.empty())
            text.pop_back();
    } else if (ch >= 32) {
        if (textSelected)
            text.assign(1, ch);
        else
            text.push_back(ch);
    } else {
        // Other control codes leave both the text and its selection as they are.
        return;
    }
    textSelected = false;
}

void CDynEdit::deleteKey()
{
    // Edits work at the end of the text, so without a selection nothing lies ahead to delete.
    if (textSelected) {
        text.clear();
        textSelected = false;
    }
}
