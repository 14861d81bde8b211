// Every built-in command file registers its steps, starts and actions here;
// a new command adds one declaration and one call.
#include "command_registry.h"

void registerSystemVariableStep(CommandRegistry& registry);
void registerTableStarts(CommandRegistry& registry);
void registerViewImmediateCommands(CommandRegistry& registry);
void registerViewCommand(CommandRegistry& registry);
void registerZoomCommands(CommandRegistry& registry);
void registerPlotScaleCommand(CommandRegistry& registry);
void registerPurgeCommand(CommandRegistry& registry);
void registerSettingCommands(CommandRegistry& registry);

void registerBuiltinCommands(CommandRegistry& registry)
{
    registerSystemVariableStep(registry);
    registerTableStarts(registry);
    registerViewImmediateCommands(registry);
    registerViewCommand(registry);
    registerZoomCommands(registry);
    registerPlotScaleCommand(registry);
    registerPurgeCommand(registry);
    registerSettingCommands(registry);
}
