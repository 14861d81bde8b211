// OFFSET (7101): the distance or Through, the object, the side or through point.
#include "command_registry.h"
#include "edit_command_support.h"
#include "my_view.h"
#include "object.h"
#include "number_reader.h"
#include "offset.h"
#include "undo_steps.h"

#include <cwctype>

namespace {

void offsetStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    switch (view.commandStep) {
    case 1: {
        const bool through = picked || text.empty() || std::towupper(text[0]) == L'T';
        view.commandParams.number = through ? -1.0 : readNumber(text).value;
        view.commandStep = 2;
        view.inputMode = 2;
        view.singlePick = true;
        view.showGrips = false;
        ctx.setPrompt(L"Specify object to offset: ");
        text.clear();
        break;
    }
    case 2:
        view.commandStep = 3;
        view.inputMode = 1;
        ctx.setPrompt(view.commandParams.number < 0.0 ? L"Specify through point: "
                                                       : L"Specify point on side to offset: ");
        text.clear();
        break;
    case 3: {
        mmPoint side;
        if (!stepPoint(ctx, text, picked, view.commandParams.pointA, side))
            return;
        if (mmObject* entity = firstSelectedEntity(view)) {
            EditOutcome outcome;
            offsetEntity(view, *entity, view.commandParams.number, side, &outcome);
            pushCreationStep(view, outcome.createdIds);
            if (!outcome.message.empty())
                ctx.message(outcome.message);
        }
        endEditCommand(ctx, text);
        break;
    }
    default:
        break;
    }
}

} // namespace

void registerOffsetCommand(CommandRegistry& registry)
{
    registry.setSteps(7101, offsetStep);
}
