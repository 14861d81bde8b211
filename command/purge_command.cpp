// PURGE: removes a block definition by name. References keep their own
// copies of the block's entities, so they are left as they are.
#include "command_line.h"
#include "command_registry.h"
#include "block.h"
#include "command_text.h"
#include "drawing_data.h"
#include "my_view.h"

namespace {

void purgeStep(CommandContext& ctx, std::wstring& text, bool)
{
    const std::wstring name = upperCased(text);
    bool removed = false;
    if (ctx.drawing) {
        EntitySpace& space = ctx.drawing->model;
        for (const auto& [id, block] : space.blocks) {
            if (block && upperCased(block->name) == name) {
                removeBlock(space, id);
                removed = true;
                break;
            }
        }
    }
    ctx.line.pendingMessage = removed ? L"Block definition successfuly removed."
                                      : L"Block definition with specified name have not found! Block is not removed.";
    text.clear();
    ctx.view.endCommand();
    ctx.view.requestRegen();
}

} // namespace

void registerPurgeCommand(CommandRegistry& registry)
{
    registry.setSteps(7831, purgeStep);
}
