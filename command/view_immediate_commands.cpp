// Immediate commands that only touch the view: TESTDIM, REGEN, WINVERXP and
// RENDERMODE.
#include "command_registry.h"
#include "drawing_steps.h"
#include "my_view.h"

namespace {

void testDimension(CommandContext& ctx)
{
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

void regenerate(CommandContext& ctx)
{
    ctx.view.endCommand();
    // Rebuild the cached geometry of splines, texts and block references
    // and apply the drawing offset to the splines again.
    ctx.view.regenDisplayLists = true;
    ctx.view.refitSplines = true;
    ctx.view.requestRegen();
}

void compatibilityDrawing(CommandContext& ctx)
{
    ctx.view.endCommand();
    repaintView(ctx.view);
}

void renderMode(CommandContext& ctx)
{
    ctx.view.textureCaching = !ctx.view.textureCaching;
    ctx.view.endCommand();
    // Neither path may start from the other's picture: the cache holds an
    // old scene and the window the other overlay's figures.
    ctx.view.requestRegen();
}

} // namespace

void registerViewImmediateCommands(CommandRegistry& registry)
{
    registry.setAction(L"TESTDIM", testDimension);
    registry.setAction(L"REGEN", regenerate);
    registry.setAction(L"WINVERXP", compatibilityDrawing);
    registry.setAction(L"RENDERMODE", renderMode);
}
