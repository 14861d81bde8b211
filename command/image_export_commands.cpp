// PLOTVIEW and EXPTOIMG: the view saved as an image file, as plot tiles or
// as the picture on screen.
#include "command_dialogs.h"
#include "command_registry.h"
#include "frame_services.h"
#include "image_export.h"
#include "image_writer.h"
#include "my_view.h"

namespace {

void exportView(CommandContext& ctx, bool plot)
{
    CMyView& view = ctx.view;
    const std::wstring path = commandDialogs().chooseExportImageFile();
    if (!path.empty()) {
        const std::wstring mimeType = imageMimeType(path);
        const int width = view.clientWidth;
        const int height = view.clientHeight;
        ContextGuard gl(*view.window);
        if (!gl.current()) {
            // Nothing can be rendered without the view's context.
            frameServices().messageBox(imageFileError(path));
        } else {
            view.renderForOutput(true);
            if (plot)
                view.plotView(width, height, path, mimeType);
            else
                exportViewToImage(view, width, height, path, mimeType);
            view.renderForOutput(false);
        }
    }
    view.endCommand();
    view.requestRegen();
}

void plotViewCommand(CommandContext& ctx)
{
    exportView(ctx, true);
}

void exportImageCommand(CommandContext& ctx)
{
    exportView(ctx, false);
}

} // namespace

void registerImageExportCommands(CommandRegistry& registry)
{
    registry.setAction(L"PLOTVIEW", plotViewCommand);
    registry.setAction(L"EXPTOIMG", exportImageCommand);
}
