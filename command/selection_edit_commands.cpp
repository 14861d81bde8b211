// ERASE, MOVE, ROTATE, SCALE, MIRROR and ARRAY: the steps that collect
// points and values and call the selection edits; ARRAYPOLAR refuses.
#include "app_state.h"
#include "command_registry.h"
#include "drawing_reach.h"
#include "drawing_steps.h"
#include "edit_command_support.h"
#include "left_out_kinds.h"
#include "mirror_array.h"
#include "my_view.h"
#include "number_reader.h"
#include "point_input.h"
#include "selected_entities.h"
#include "selection_transform.h"

#include <cmath>
#include <string>

namespace {

constexpr const wchar_t* NothingSelectedMessage = L"No objects selected! Command ended.";
constexpr const wchar_t* ResultOutOfReach = L"Error: The objects would lie beyond 1e15, out of range. Nothing changed.";

bool anySelected(CMyView& view)
{
    return view.getSelectedCount() > 0;
}

// Names what the edit of these ids left where it was.
void warnLeftOut(CommandContext& ctx, const std::vector<int32_t>& ids, LeftOutEdit edit)
{
    const std::wstring warning = leftOutWarning(ctx.view, ids, edit);
    if (!warning.empty())
        ctx.message(warning);
}

// Step 1 of the selection commands: the objects are chosen, the base point
// comes next. With nothing chosen the command says so and ends: its points
// would move nothing.
void askBasePoint(CommandContext& ctx, std::wstring& text)
{
    if (!anySelected(ctx.view)) {
        ctx.message(NothingSelectedMessage);
        endEditCommand(ctx, text);
        return;
    }
    text.clear();
    ctx.view.inputMode = 1;
    repaintView(ctx.view);
    ctx.view.commandStep = 2;
    ctx.setPrompt(L"Specify base point: ");
}

// A typed text that is no point leaves the step as it is.
bool takeBasePoint(CommandContext& ctx, std::wstring& text, bool picked)
{
    // For a pick nothing is read here: pointA is taken as already set. Typed text must yield a
    // point, or the caller stays at its step.
    if (!picked && !typedPoint(ctx, text, ctx.view.commandParams.pointA))
        return false;
    text.clear();
    return true;
}

void erase(CommandContext& ctx, std::wstring& text, bool)
{
    if (ctx.view.commandStep != 1)
        return;
    // An empty selection is no error here; the command simply ends.
    if (anySelected(ctx.view))
        eraseSelection(ctx.view);
    endEditCommand(ctx, text);
}

void eraseAtOnce(CommandContext& ctx)
{
    eraseSelection(ctx.view);
}

// Step 1 checks the selection, step 2 takes the base into pointA and step 3 the target into
// pointB. moveSelection gets only the view, so both points must be in commandParams before it is
// called.
void move(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    switch (view.commandStep) {
    case 1:
        askBasePoint(ctx, text);
        return;
    case 2:
        if (!takeBasePoint(ctx, text, picked))
            return;
        view.commandStep = 3;
        ctx.setPrompt(L"Move to point: ");
        return;
    case 3:
        if (!picked && !typedPoint(ctx, text, view.commandParams.pointB))
            return;
        // A refused move stays at step 3 with the base point kept, so that a nearer target can be
        // given.
        if (anySelected(view) && !moveSelection(view)) {
            ctx.message(ResultOutOfReach);
            text.clear();
            return;
        }
        // The ids are read from the selection, so this comes before endEditCommand.
        warnLeftOut(ctx, selectedIds(view), LeftOutEdit::Move);
        endEditCommand(ctx, text);
        return;
    default:
        return;
    }
}

// ROTATE and SCALE share their steps; they differ in the value at step 3.
struct TurnOrScale {
    const wchar_t* valuePrompt;
    const wchar_t* refusal;
    // Refuses a typed 0, and also a typed second point that coincides with the base. Set for
    // SCALE, where a factor of 0 would collapse the objects; a rotation by 0 is accepted.
    bool zeroRefused;
    // False means the result would lie out of reach. typed tells whether value was entered as a
    // number or the second point in pointB decides.
    bool (*apply)(CMyView& view, double value, bool typed);
    // What apply receives as value when a point was given: 0 for an angle, 1 for a factor, both of
    // which would change nothing by themselves.
    double pickedValue;
    LeftOutEdit edit;
};

const TurnOrScale Rotate{L"Specify rotation angle or [Copy]: ", L"Error: The rotation angle must be a number!", false,
                         rotateSelection, 0.0, LeftOutEdit::Rotate};
const TurnOrScale Scale{L"Specify scale factor or [Copy]: ", L"Error: The scale factor must be a number other than 0!",
                        true, scaleSelection, 1.0, LeftOutEdit::Scale};

// Steps 1 and 2 collect the objects and the base point. Step 3 accepts a second point (picked or
// typed after "@"), a word starting with C, or a number, tested in that order. Refused input
// leaves the command at step 3, and each successful path ends with the left-out warning and
// endEditCommand.
void turnOrScale(const TurnOrScale& kind, CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    switch (view.commandStep) {
    case 1:
        askBasePoint(ctx, text);
        return;
    case 2:
        if (!picked && !typedPoint(ctx, text, view.commandParams.pointA))
            return;
        text.clear();
        view.commandStep = 3;
        view.valueRequestKind = 5;
        ctx.setPrompt(kind.valuePrompt);
        return;
    case 3:
        break;
    default:
        return;
    }
    // "@dx,dy" or "@d<a" is the second point from the base, as a pick is;
    // one that is no point has been refused with its reason.
    const bool relative = !picked && isRelativePointText(text);
    // The relative test comes before the number reading, because "@5,0" is a point and would
    // otherwise be refused as no number.
    if (relative && !typedPoint(ctx, text, view.commandParams.pointB)) {
        text.clear();
        ctx.setPrompt(kind.valuePrompt);
        return;
    }
    if (picked || relative) {
        const mmPoint& base = view.commandParams.pointA;
        const mmPoint& second = view.commandParams.pointB;
        // "@0,0" gives no distance to scale by. Only x and y are compared, so a difference in z
        // alone does not help.
        if (!picked && kind.zeroRefused && second.x == base.x && second.y == base.y) {
            ctx.message(kind.refusal);
            text.clear();
            ctx.setPrompt(kind.valuePrompt);
            return;
        }
        if (anySelected(view) && !kind.apply(view, kind.pickedValue, false)) {
            ctx.message(ResultOutOfReach);
            text.clear();
            return;
        }
        warnLeftOut(ctx, selectedIds(view), kind.edit);
        endEditCommand(ctx, text);
        return;
    }
    // Only the first letter counts, so "c" and "Copy" do the same. The step stays at 3 and asks
    // for the value again; every further C makes another copy.
    if (!text.empty() && (text[0] == L'c' || text[0] == L'C')) {
        copySelectionInPlace(view);
        text.clear();
        ctx.setPrompt(kind.valuePrompt);
        return;
    }
    const NumberRead value = readNumber(text);
    // A value of 0 passes for ROTATE and is refused for SCALE, with the same message as a word.
    if (!value.ok || (kind.zeroRefused && value.value == 0.0)) {
        ctx.message(kind.refusal);
        text.clear();
        ctx.setPrompt(kind.valuePrompt);
        return;
    }
    // A number may be well formed and still too large for the drawing; that gets its own refusal.
    if (!withinReach(value.value)) {
        refuseNumber(ctx, text);
        text.clear();
        return;
    }
    if (anySelected(view) && !kind.apply(view, value.value, true)) {
        ctx.message(ResultOutOfReach);
        text.clear();
        return;
    }
    warnLeftOut(ctx, selectedIds(view), kind.edit);
    endEditCommand(ctx, text);
}

void rotate(CommandContext& ctx, std::wstring& text, bool picked)
{
    turnOrScale(Rotate, ctx, text, picked);
}

void scale(CommandContext& ctx, std::wstring& text, bool picked)
{
    turnOrScale(Scale, ctx, text, picked);
}

// MIRROR and ARRAY: the work list, then two pairs of values.
struct CopyPattern {
    int inputMode;
    const wchar_t* firstPrompt;
    const wchar_t* secondPrompt;
    // Takes the view alone: the ids, pointA and pointB must be in commandParams by then. False
    // means out of reach.
    bool (*apply)(CMyView& view);
    // The first pair is a number of rows and columns rather than a point, and has to pass the
    // count checks in step 2.
    bool countsCopies;
    LeftOutEdit edit;
};

// Gives mirrorSelection the signature that CopyPattern needs. It returns true in every case, so
// the out-of-reach branch of copyPattern is never taken for MIRROR.
bool mirrorAndRegenerate(CMyView& view)
{
    mirrorSelection(view);
    view.regenDisplayLists = true;
    return true;
}

const CopyPattern Mirror{1, L"Specify first point of mirror axis: ", L"Specify second point of mirror axis: ",
                         mirrorAndRegenerate, false, LeftOutEdit::Mirror};
const CopyPattern Array{0, L"Specify number of rows,columns [ex. 5,4]: ",
                        L"Specify array steps in x,y directions [ex. 5.5,1.0]: ", arraySelection, true,
                        LeftOutEdit::Array};

// A typed pair in the full form (relative to lastPoint after "@"), z 0;
// a text that is none is refused with a message.
bool typedPair(CommandContext& ctx, const std::wstring& text, mmPoint& point)
{
    CMyView& view = ctx.view;
    double x = 0.0, y = 0.0, z = 0.0;
    int count = 0;
    parsePointText(text, view.lastPoint, x, y, z, count);
    // A lone number (count 1), a refused pair (0) and four or more parts all end here, with point
    // unchanged.
    if (count != 2 && count != 3) {
        refusePoint(ctx, text);
        return false;
    }
    point = mmPoint(x, y, 0.0);
    // The next "@" counts from this pair: an axis from "10,5" to "@0,20" ends at (10,25).
    view.lastPoint = point;
    return true;
}

// A count of rows or columns: 2.5 is not taken as 2.
bool wholeCount(double value)
{
    // 0, 0.5 and negative values fail the first test, and NaN does too; 2.5 fails the second, as
    // its floor is 2.
    return value >= 1.0 && value == std::floor(value);
}

// Step 1 stores the objects, step 2 reads the first pair into pointA and step 3 the second into
// pointB, then applies the edit. A refused pair leaves the step open for another try.
void copyPattern(const CopyPattern& kind, CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    switch (view.commandStep) {
    case 1:
        if (!anySelected(view)) {
            ctx.message(NothingSelectedMessage);
            endEditCommand(ctx, text);
            return;
        }
        // The ids are saved before the next line clears the selection; from here on the edit works
        // from this list.
        view.commandParams.ids = takeWorkList(view);
        view.clearSelectionAndInput(true);
        text.clear();
        view.commandStep = 2;
        view.inputMode = kind.inputMode;
        ctx.setPrompt(kind.firstPrompt);
        return;
    case 2: {
        if (!picked && !typedPair(ctx, text, view.commandParams.pointA))
            return;
        const mmPoint& cells = view.commandParams.pointA;
        // pointA holds the counts here: "5,4" is x 5 for the rows and y 4 for the columns.
        if (kind.countsCopies && !(wholeCount(cells.x) && wholeCount(cells.y))) {
            ctx.message(L"Error: Rows and columns must be whole numbers of 1 or more.");
            text.clear();
            return;
        }
        // Checked after the whole-number test, so that only proper counts reach arrayCopyCount,
        // and before any copy is made.
        if (kind.countsCopies && arrayCopyCount(view, cells) > MaxArrayCopies) {
            ctx.message(L"Error: An array makes at most 100000 copies.");
            text.clear();
            return;
        }
        text.clear();
        ++appState().tempPointIndex;
        view.commandStep = 3;
        view.inputMode = kind.inputMode;
        ctx.setPrompt(kind.secondPrompt);
        return;
    }
    case 3:
        if (!picked && !typedPair(ctx, text, view.commandParams.pointB))
            return;
        // On refusal the ids and the first pair remain, so only the second pair has to be given
        // again.
        if (!kind.apply(view)) {
            ctx.message(ResultOutOfReach);
            text.clear();
            return;
        }
        // Uses the stored ids, because the selection was cleared in step 1; move and turnOrScale
        // still have theirs and ask for it.
        warnLeftOut(ctx, view.commandParams.ids, kind.edit);
        endEditCommand(ctx, text);
        return;
    default:
        return;
    }
}

void mirror(CommandContext& ctx, std::wstring& text, bool picked)
{
    copyPattern(Mirror, ctx, text, picked);
}

void array(CommandContext& ctx, std::wstring& text, bool picked)
{
    copyPattern(Array, ctx, text, picked);
}

// Copies round a centre are not made yet: the command says so and ends
// rather than asking for objects it would not use.
bool polarArrayStart(CommandContext& ctx, const BuiltinCommand&)
{
    ctx.message(L"Warning: ARRAYPOLAR is not available in this version. Use ARRAY or ROTATE with Copy.");
    ctx.view.endCommand();
    repaintView(ctx.view);
    return true;
}

} // namespace

// ROTATE and SCALE are thin wrappers that pass their own table to turnOrScale, as MIRROR and ARRAY
// do with copyPattern; a change in either shared routine affects both of its commands. ERASE is
// registered twice, as steps and as an immediate action.
void registerSelectionEditCommands(CommandRegistry& registry)
{
    registry.setSteps(6111, erase);
    registry.setAction(L"ERASE", eraseAtOnce);
    registry.setSteps(7211, move);
    registry.setSteps(7221, rotate);
    registry.setSteps(7231, scale);
    registry.setSteps(7131, mirror);
    registry.setSteps(7141, array);
    registry.setStart(L"ARRAYPOLAR", polarArrayStart);
}
