// RASTER (4991): image files chosen in a file dialog; one is placed by its
// world file or by an insertion point and a scale, several go to the queue
// that the view's timer inserts one by one.
#include "app_state.h"
#include "command_dialogs.h"
#include "command_registry.h"
#include "command_table.h"
#include "drawing_steps.h"
#include "frame_services.h"
#include "my_view.h"
#include "raster_image.h"
#include "raster_load.h"
#include "view_frame.h"

namespace {

// Drawing units per pixel at scale 1: a point at 72 pixels per inch.
constexpr double PixelSizeAtScaleOne = 0.35277777777777775;

bool rasterStart(CommandContext& ctx, const BuiltinCommand&)
{
    CMyView& view = ctx.view;
    view.clearSelectionAndInput(true);
    const std::vector<std::wstring> files = commandDialogs().chooseRasterFiles();
    view.clearSelectionAndInput(true);
    if (files.empty())
        return true; // cancelled: no command runs
    if (view.frame)
        view.frame->queueRasterFiles(files);
    if (files.size() >= 2) {
        view.rasterQueueIndex = 0;
        view.timers->startTimer(CMyView::RasterQueueTimer, CMyView::RasterQueueIntervalMs);
        view.endCommand();
        view.requestRegen();
        return true;
    }
    const std::wstring& path = files.front();
    frameServices().showProgress(L"Loading..." + path);
    view.startCommand(4991, path);
    frameServices().hideProgress();
    if (!appState().tempEntity) {
        ctx.message(rasterReadFailedMessage(path, view.rasterFailure));
        view.endCommand();
        view.requestRegen();
        return true;
    }
    if (view.commandStep == 0) { // placed by its world file
        view.endCommand();
        view.requestRegen();
        return true;
    }
    ctx.setPrompt(L"Specify raster image insertion point: ");
    return true;
}

void rasterStep(CommandContext& ctx, std::wstring& text, bool picked)
{
    CMyView& view = ctx.view;
    auto* image = dynamic_cast<GLTexture*>(appState().tempEntity);
    if (!image)
        return;
    if (view.commandStep == 1) {
        mmPoint point;
        if (!picked && !text.empty()) {
            if (!takeTypedPoint(ctx, text, PointForm::Full, point))
                return;
            view.lastPoint = mmPoint(point.x, point.y, 0.0);
            image->originX = point.x;
            image->originY = point.y;
        }
        view.commandStep = 2;
        repaintView(view);
        ctx.setPrompt(L"Type raster image scale factor <1.0>: ");
        text.clear();
        return;
    }
    if (view.commandStep != 2)
        return;
    if (!picked) {
        double factor = 1.0;
        // A scale that is no number, or not above 0, is refused.
        if (!text.empty() && (!takeTypedNumber(ctx, text, factor) || !(factor > 0.0)))
            return;
        const double size = factor * PixelSizeAtScaleOne;
        image->pixelSizeX = size;
        image->pixelSizeY = size;
        image->setOutlineFromGeoreference();
    }
    view.commandStep = 3;
    finishTemporary(ctx, text);
}

} // namespace

void registerRasterCommand(CommandRegistry& registry)
{
    registry.setStart(L"RASTER", rasterStart);
    registry.setSteps(4991, rasterStep);
}
