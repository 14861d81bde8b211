#pragma once

#include "point.h"
#include "point_input.h"

#include <string>
#include <string_view>

class CMyView;
class mmObject;
struct CommandContext;

// Shared pieces of the drawing commands' steps.

// The option letter of a line: its first character upper-cased (0 for an
// empty line).
wchar_t optionLetter(const std::wstring& text);
// The option a line names in a prompt's "[Word/wOrd ...]" list: the capital
// of the option whose whole word the line is (any case), else the line's
// option letter. "Length" is leNgth's N, not the L of Line.
wchar_t optionKey(const std::wstring& text, std::wstring_view prompt);

// The view's coordinate offset as the commands add it: none in a layout
// showing paper space.
mmPoint drawingOffset(const CMyView& view);
// The cursor in drawing coordinates: the pick point plus the offset.
mmPoint cursorInDrawing(const CMyView& view);

// A typed point in the form given, relative to lastPoint and towards the
// cursor; false for a text the form cannot use.
bool readTypedPoint(const CMyView& view, const std::wstring& text, PointForm form, mmPoint& point);
// A typed number: false for text that is no number or beyond the drawing's
// reach.
bool readTypedNumber(const std::wstring& text, double& value);

// The same two with the reason for a refusal in the history: a word, or a
// value beyond the drawing's reach. The step keeps its prompt.
bool takeTypedPoint(CommandContext& ctx, const std::wstring& text, PointForm form, mmPoint& point);
bool takeTypedNumber(CommandContext& ctx, const std::wstring& text, double& value);
// The messages themselves, for steps that read their text in their own way.
void refusePoint(CommandContext& ctx, const std::wstring& text);
void refuseNumber(CommandContext& ctx, const std::wstring& text);
// What refuseNumber says.
std::wstring notANumberMessage(const std::wstring& text);
// For a point a step computes that would lie beyond the drawing's reach.
void refuseOutOfReach(CommandContext& ctx);

// A corner of the view's rubber rectangle, picked or typed in the form
// given (put on z = 0 when flat). The first corner asks for the second with
// secondPrompt; true once the second corner is in.
bool rubberRectCorner(CommandContext& ctx, std::wstring& text, bool picked, PointForm form, bool flat,
                      const wchar_t* secondPrompt);

// Repaints the view without regenerating it.
void repaintView(CMyView& view);
// Records an undo step that erases the entity again.
void pushCreationUndo(CommandContext& ctx, const mmObject& entity);
// Grips, extent and undo step of the temporary entity, the input line
// emptied, the command ended and the view regenerated.
void finishTemporary(CommandContext& ctx, std::wstring& text);
// The temporary entity erased without an undo step, the command ended.
void abandonTemporary(CommandContext& ctx, std::wstring& text);
