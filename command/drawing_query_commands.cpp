// Immediate commands over the selection and the drawing: LIST, SPLINENORM,
// SPLINEI, SPLINELEN, LAYER, UNDO, REDO and IMPTXT.
#include "command_dialogs.h"
#include "command_line.h"
#include "command_registry.h"
#include "coordinate_list_import.h"
#include "drawing_steps.h"
#include "entity_kind_name.h"
#include "frame_services.h"
#include "my_view.h"
#include "object.h"
#include "spline_queries.h"
#include "text_convert.h"
#include "undo_steps.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace {

// Echoes its two lines straight away, unlike the commands below that leave a pending message
// through ctx.message. With several objects selected it describes the first one only.
void list(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    EntitySpace* space = view.activeSpace();
    if (!space || view.getSelectedCount() == 0)
        return;
    // The selection holds ids, not pointers, so the entity is looked up again and may be missing.
    const mmObject* entity = FindEntity(*space, view.getSelectedId(0));
    if (!entity)
        return;
    ctx.line.echoMessage(std::wstring(L"Object type: ") + objectTypeName(*entity));
    ctx.line.echoMessage(L"Object Id: " + std::to_wstring(entity->id));
}

void splineNormal(CommandContext& ctx)
{
    // The next free id is read before anything is added: the creation step then covers what was
    // created from that id on. Reading it afterwards would leave the new entities out of the undo
    // step.
    const int32_t firstNewId = nextIdOfSpace(ctx.view);
    addSplineNormal(ctx.view);
    pushCreationStepSince(ctx.view, firstNewId);
}

void layerDialog(CommandContext&)
{
    commandDialogs().showLayerDialog();
}

void splineIntersections(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    // An intersection needs two objects. With fewer, nothing is marked and the selection stays as
    // it was, but the command still ends below.
    if (view.getSelectedCount() >= 2) {
        const int32_t firstNewId = nextIdOfSpace(view);
        markSplineIntersections(view);
        pushCreationStepSince(view, firstNewId);
        view.clearSelectionAndInput(true);
    }
    view.endCommand();
    view.requestRegen();
}

void splineLength(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    if (view.getSelectedCount() > 0) {
        // No value means no length could be given for the selection; then no message is set, yet
        // the selection is still dropped.
        if (const std::optional<double> length = selectedSplineLength(view)) {
            wchar_t buffer[64];
            std::swprintf(buffer, 64, L"Spline approx. length: %.4f:", *length);
            ctx.message(buffer);
        }
        view.clearSelectionAndInput(true);
    }
    view.endCommand();
    // A repaint is enough here, since measuring adds nothing to the drawing.
    repaintView(view);
}

void undo(CommandContext& ctx)
{
    if (!undoLastStep(ctx.view)) {
        // Tells an empty history from one whose oldest steps were dropped. The 100 in the message
        // is plain text and does not follow the undo ring's own limit.
        const bool limitReached = ctx.view.drawing && ctx.view.drawing->undo.droppedOldest();
        ctx.message(limitReached ? L"Nothing more to undo: only the last 100 steps are kept." : L"Nothing to undo.");
    }
    // Reached whether or not a step was undone, so the command ends in both cases.
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

void redo(CommandContext& ctx)
{
    if (!redoNextStep(ctx.view))
        ctx.message(L"Nothing to redo.");
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

void importText(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    view.clearSelectionAndInput(true);
    // An empty path means no file to import; the command then just ends.
    const std::wstring path = commandDialogs().chooseCoordinateListFile();
    if (!path.empty()) {
        // Made a path from its UTF-8 bytes: from wide text the conversion
        // throws on letters beyond ASCII. A FIFO or device is not opened.
        std::string narrow(path.size() * 4 + 1, '\0');
        // Four bytes for each wide character plus a terminator is room enough for UTF-8: a path of
        // 10 characters gets 41 bytes. The returned count includes the terminator, so 11 leaves a
        // name of 10. The max with 1 turns a failed conversion's 0 into an empty name instead of a
        // negative length.
        narrow.resize(std::max(wideToNarrow(path.c_str(), narrow.data(), static_cast<int>(narrow.size())), 1) - 1);
        std::error_code regularError;
        std::ifstream in;
        // With the error_code overload a missing or unreadable path gives false instead of
        // throwing.
        if (std::filesystem::is_regular_file(narrow, regularError))
            in.open(narrow);
        const int32_t firstNewId = nextIdOfSpace(view);
        const bool readError = in && importCoordinateList(view, in).readError;
        // Pushed before the error is shown and also after a read error, so that lines imported up
        // to the failure can still be undone.
        pushCreationStepSince(view, firstNewId);
        if (readError)
            frameServices().messageBox(L"ERROR: An unspecified error occurred.");
    }
    view.endCommand();
    view.requestRegen();
}

} // namespace

// The keys must equal the table's upper-case names, not the aliases. All eight rows have state id
// 0, so they need an action here but no step.
void registerDrawingQueryCommands(CommandRegistry& registry)
{
    registry.setAction(L"LIST", list);
    registry.setAction(L"SPLINENORM", splineNormal);
    registry.setAction(L"LAYER", layerDialog);
    registry.setAction(L"SPLINEI", splineIntersections);
    registry.setAction(L"SPLINELEN", splineLength);
    registry.setAction(L"UNDO", undo);
    registry.setAction(L"REDO", redo);
    registry.setAction(L"IMPTXT", importText);
}
