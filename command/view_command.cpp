// VIEW: the preset directions of the view.
#include "app_state.h"
#include "command_line.h"
#include "command_registry.h"
#include "command_table.h"
#include "drawing_steps.h"
#include "edit_command_support.h"
#include "my_view.h"

#include <cwctype>

namespace {

// One row per option letter. The axes are copied to the view only when setsAxes is true; otherwise
// they are left empty here and the view keeps its own.
struct ViewPreset {
    wchar_t letter;
    float angles[3];
    bool setsAxes;
    Vector3D axes[3];
    int preset;
};

const ViewPreset Presets[] = {
    {L'T', {0, 0, 0}, true, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 0},
    {L'B', {180, 0, 0}, false, {}, 1},
    {L'F', {-90, 0, 0}, true, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}}, 2},
    {L'A', {-90, 0, 0}, false, {}, 3},
    {L'L', {-90, 0, 90}, true, {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}}, 4},
    {L'R', {-90, 0, -90}, false, {}, 5},
    {L'I', {-60, 0, 25}, false, {}, 6},
};

void viewStep(CommandContext& ctx, std::wstring& text, bool)
{
    CMyView& view = ctx.view;
    if (text.empty() && view.commandStep > 1) {
        endEditCommand(ctx, text);
        return;
    }
    view.commandStep = 2;
    const wchar_t letter = text.empty() ? L'I' : optionKey(text, findBuiltinCommand(L"VIEW")->prompt);
    for (const ViewPreset& row : Presets) {
        if (row.letter != letter)
            continue;
        for (int i = 0; i < 3; ++i)
            view.orbitAngles[i] = row.angles[i];
        if (row.setsAxes) {
            for (int i = 0; i < 3; ++i)
                view.viewAxes[i] = row.axes[i];
        }
        view.viewPreset = row.preset;
        break;
    }
    // Taken after the loop, since a row may just have replaced the axes: F makes the normal (0,
    // -1, 0).
    appState().viewPlaneNormal = view.viewAxes[2];
    view.resetOrbit(true);
    ctx.line.pendingMessage.clear();
    endEditCommand(ctx, text);
}

} // namespace

void registerViewCommand(CommandRegistry& registry)
{
    registry.setSteps(6211, viewStep);
}
