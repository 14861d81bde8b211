/*
 * Gives the drawing commands their common way of reading input, refusing it and ending. Typed text
 * goes through a read function that leaves a bad value to the caller, or through a take function
 * that also sets the message giving the reason. A step shows acceptance by emptying its text, so
 * the helpers that refuse leave the text alone. Entities under construction sit in the application
 * state's tempEntity until finishTemporary records them or abandonTemporary marks them erased.
 */
#include "drawing_steps.h"

#include "app_state.h"
#include "command_line.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "drawing_reach.h"
#include "my_view.h"
#include "number_reader.h"
#include "object.h"
#include "undo_ring.h"

#include <algorithm>
#include <cwctype>

wchar_t optionLetter(const std::wstring& text)
{
    if (text.empty())
        return 0;
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[0])));
}

// In a prompt with "[Top/Bottom/Front/bAck/Left]", the line "back" equals the whole word bAck in
// any case and gives A, where its first letter would give B for Bottom. "ba" equals no option and
// falls back to B. A prompt without brackets also falls back to the first letter.
wchar_t optionKey(const std::wstring& text, std::wstring_view prompt)
{
    const std::size_t open = prompt.find(L'[');
    // When there is no opening bracket this search starts at npos and finds nothing, so the test
    // below covers both.
    const std::size_t close = prompt.find(L']', open);
    if (text.empty() || open == std::wstring_view::npos || close == std::wstring_view::npos)
        return optionLetter(text);
    std::wstring_view options = prompt.substr(open + 1, close - open - 1);
    while (!options.empty()) {
        const std::size_t slash = options.find(L'/');
        const std::wstring_view option = options.substr(0, slash);
        const bool same = option.size() == text.size() &&
                          std::equal(option.begin(), option.end(), text.begin(), [](wchar_t a, wchar_t b) {
                              return std::towupper(static_cast<wint_t>(a)) == std::towupper(static_cast<wint_t>(b));
                          });
        const auto key = std::find_if(option.begin(), option.end(),
                                      [](wchar_t c) { return std::iswupper(static_cast<wint_t>(c)) != 0; });
        // A matching word without a capital names no key, so the search goes on and ends at the
        // first letter.
        if (same && key != option.end())
            return *key;
        // Steps past the slash; after the last option the rest becomes empty, which ends the loop.
        options = slash == std::wstring_view::npos ? std::wstring_view() : options.substr(slash + 1);
    }
    return optionLetter(text);
}

mmPoint drawingOffset(const CMyView& view)
{
    if (view.isLayout && view.paperSpaceActive)
        return mmPoint(0.0, 0.0, 0.0);
    return mmPoint(view.coordOffset.x, view.coordOffset.y, 0.0);
}

// Only x and y are shifted: a pick at (5, 2, 1) with an offset of (100, 50) gives (105, 52, 1).
mmPoint cursorInDrawing(const CMyView& view)
{
    const mmPoint offset = drawingOffset(view);
    return mmPoint(view.pickPoint.x + offset.x, view.pickPoint.y + offset.y, view.pickPoint.z);
}

bool readTypedPoint(const CMyView& view, const std::wstring& text, PointForm form, mmPoint& point)
{
    return readPoint(text, form, view.lastPoint, cursorInDrawing(view), point,
                     form == PointForm::FullDirectDistance);
}

bool readTypedNumber(const std::wstring& text, double& value)
{
    const NumberRead read = readNumber(text);
    // On refusal value keeps what it held, so a caller's earlier number is not overwritten.
    if (!read.ok || !withinReach(read.value))
        return false;
    value = read.value;
    return true;
}

namespace {

const wchar_t* const OutOfReach = L"Error: Values beyond 1e15 are out of range.";

// Looks for a part that is a proper number but too large, so that refusePoint can blame the range
// instead of the form. Parts that are no numbers are passed over, and no more than three are
// examined.
bool anyPartBeyondReach(const std::wstring& text)
{
    const PointText parsed = splitPointText(text);
    for (int i = 0; i < std::min(parsed.count, 3); ++i) {
        const NumberRead read = readNumber(parsed.parts[i]);
        if (read.ok && !withinReach(read.value))
            return true;
    }
    return false;
}

} // namespace

void refuseOutOfReach(CommandContext& ctx)
{
    ctx.message(OutOfReach);
}

void refusePoint(CommandContext& ctx, const std::wstring& text)
{
    // The range is tested first, because such a text may look like a perfectly good point and "is
    // not a point" would mislead.
    if (anyPartBeyondReach(text))
        ctx.message(OutOfReach);
    else if (text.empty())
        ctx.message(L"Error: Pick a point or type x,y.");
    else
        ctx.message(L"Error: \"" + text + L"\" is not a point. Pick one or type x,y.");
}

void refuseNumber(CommandContext& ctx, const std::wstring& text)
{
    ctx.message(notANumberMessage(text));
}

std::wstring notANumberMessage(const std::wstring& text)
{
    const NumberRead read = readNumber(text);
    if (read.ok && !withinReach(read.value))
        return OutOfReach;
    // A comma suggests a decimal comma: "3,5" gets the hint about the decimal point, "abc" the
    // plain message.
    if (text.find(L',') != std::wstring::npos)
        return L"Error: \"" + text + L"\" is not a number. The decimal point is \".\".";
    return L"Error: \"" + text + L"\" is not a number.";
}

bool takeTypedPoint(CommandContext& ctx, const std::wstring& text, PointForm form, mmPoint& point)
{
    if (readTypedPoint(ctx.view, text, form, point))
        return true;
    refusePoint(ctx, text);
    return false;
}

bool takeTypedNumber(CommandContext& ctx, const std::wstring& text, double& value)
{
    if (readTypedNumber(text, value))
        return true;
    refuseNumber(ctx, text);
    return false;
}

// Runs twice for one rectangle. At step 1 it sets the first corner, moves to step 2, empties the
// text and returns false; at step 2 it stretches the rectangle and returns true, leaving the text
// for the caller to empty. False therefore means "not finished", not "refused".
bool rubberRectCorner(CommandContext& ctx, std::wstring& text, bool picked, PointForm form, bool flat,
                      const wchar_t* secondPrompt)
{
    CMyView& view = ctx.view;
    if (view.commandStep != 1 && view.commandStep != 2)
        return false;
    // A picked corner has already been applied by the view, so only a typed one sets lastPoint and
    // the rectangle.
    if (!picked) {
        mmPoint point;
        if (text.empty() || !takeTypedPoint(ctx, text, form, point))
            return false;
        view.lastPoint = flat ? mmPoint(point.x, point.y, 0.0) : point;
        if (view.commandStep == 1)
            view.resetRubberRect(point.x, point.y);
        else
            view.stretchRubberRect(point.x, point.y);
    }
    if (view.commandStep == 1) {
        view.commandStep = 2;
        repaintView(view);
        ctx.setPrompt(secondPrompt);
        text.clear();
        return false;
    }
    return true;
}

void repaintView(CMyView& view)
{
    if (view.host)
        view.host->requestRepaint();
}

void pushCreationUndo(CommandContext& ctx, const mmObject& entity)
{
    if (ctx.view.drawing)
        pushEntityUndo(ctx.view.drawing->undo, entity, true, ctx.view.glyphTable, ctx.view.greyLevel);
}

void finishTemporary(CommandContext& ctx, std::wstring& text)
{
    if (mmObject* entity = appState().tempEntity) {
        // Grips and extent are brought up to date first, so the undo step is given the finished
        // entity.
        entity->updateGrips();
        entity->updateExtent();
        pushCreationUndo(ctx, *entity);
    }
    text.clear();
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

void abandonTemporary(CommandContext& ctx, std::wstring& text)
{
    // The entity is only marked erased and not deleted here, so pointers to it stay valid.
    if (mmObject* entity = appState().tempEntity)
        entity->erased = true;
    text.clear();
    ctx.view.endCommand();
    ctx.view.requestRegen();
}
