#include "drawing_steps.h"

#include "app_state.h"
#include "command_line.h"
#include "command_registry.h"
#include "drawing_data.h"
#include "my_view.h"
#include "number_reader.h"
#include "object.h"
#include "undo_ring.h"

#include <cmath>
#include <cwctype>

wchar_t optionLetter(const std::wstring& text)
{
    if (text.empty())
        return 0;
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(text[0])));
}

mmPoint drawingOffset(const CMyView& view)
{
    if (view.isLayout && view.paperSpaceActive)
        return mmPoint(0.0, 0.0, 0.0);
    return mmPoint(view.coordOffset.x, view.coordOffset.y, 0.0);
}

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
    if (!read.ok || !std::isfinite(read.value))
        return false;
    value = read.value;
    return true;
}

bool rubberRectCorner(CommandContext& ctx, std::wstring& text, bool picked, PointForm form, bool flat,
                      const wchar_t* secondPrompt)
{
    CMyView& view = ctx.view;
    if (view.commandStep != 1 && view.commandStep != 2)
        return false;
    if (!picked) {
        mmPoint point;
        if (text.empty() || !readTypedPoint(view, text, form, point))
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
    if (mmObject* entity = appState().tempEntity)
        entity->erased = true;
    text.clear();
    ctx.view.endCommand();
    ctx.view.requestRegen();
}
