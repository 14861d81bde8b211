// The geometry-edit commands, each in its own file.
#include "command_registry.h"

void registerOffsetCommand(CommandRegistry& registry);
void registerTrimExtendCommands(CommandRegistry& registry);
void registerBreakCommand(CommandRegistry& registry);
void registerPolylineVertexCommands(CommandRegistry& registry);
void registerPolylineJoinCommand(CommandRegistry& registry);
void registerAreaSplitCommand(CommandRegistry& registry);

// Hands the same registry to one register function per command file. A further geometry-edit
// command needs both a declaration above and a call here, since this function reaches only the
// commands it calls by name.
void registerGeometryEditCommands(CommandRegistry& registry)
{
    registerOffsetCommand(registry);
    registerTrimExtendCommands(registry);
    registerBreakCommand(registry);
    registerPolylineVertexCommands(registry);
    registerPolylineJoinCommand(registry);
    registerAreaSplitCommand(registry);
}
