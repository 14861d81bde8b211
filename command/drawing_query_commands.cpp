// Immediate commands over the selection and the drawing: LIST, SPLINENORM,
// SPLINEI, SPLINELEN, LAYER, UNDO, REDO and IMPTXT.
#include "command_dialogs.h"
#include "command_line.h"
#include "command_registry.h"
#include "coordinate_list_import.h"
#include "entity_kind_name.h"
#include "frame_services.h"
#include "my_view.h"
#include "object.h"
#include "spline_queries.h"
#include "undo_steps.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

void repaint(CMyView& view)
{
    if (view.host)
        view.host->requestRepaint();
}

void list(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    EntitySpace* space = view.activeSpace();
    if (!space || view.getSelectedCount() == 0)
        return;
    const mmObject* entity = FindEntity(*space, view.getSelectedId(0));
    if (!entity)
        return;
    ctx.line.echoMessage(std::wstring(L"Object type: ") + objectTypeName(entity->typeCode));
    ctx.line.echoMessage(L"Object Id: " + std::to_wstring(entity->id));
}

void splineNormal(CommandContext& ctx)
{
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
        if (const std::optional<double> length = selectedSplineLength(view)) {
            wchar_t buffer[64];
            std::swprintf(buffer, 64, L"Spline approx. length: %.4f:", *length);
            ctx.message(buffer);
        }
        view.clearSelectionAndInput(true);
    }
    view.endCommand();
    repaint(view);
}

void undo(CommandContext& ctx)
{
    undoLastStep(ctx.view);
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

void redo(CommandContext& ctx)
{
    redoNextStep(ctx.view);
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

void importText(CommandContext& ctx)
{
    CMyView& view = ctx.view;
    view.clearSelectionAndInput(true);
    const std::wstring path = commandDialogs().chooseCoordinateListFile();
    if (!path.empty()) {
        std::ifstream in{std::filesystem::path(path)};
        const int32_t firstNewId = nextIdOfSpace(view);
        const bool readError = in && importCoordinateList(view, in).readError;
        pushCreationStepSince(view, firstNewId);
        if (readError)
            frameServices().messageBox(L"ERROR: An unspecified error occurred.");
    }
    view.endCommand();
    view.requestRegen();
}

} // namespace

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
