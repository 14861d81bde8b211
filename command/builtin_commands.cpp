// Every built-in command file registers its steps, starts and actions here;
// a new command adds one declaration and one call.
#include "command_registry.h"

// These functions are declared here and not through a shared header, so the compiler cannot
// compare them with their definitions. If a command file changes its function's parameter list,
// both files still compile and the mismatch shows only at link time.
void registerSystemVariableStep(CommandRegistry& registry);
void registerTableStarts(CommandRegistry& registry);
void registerViewImmediateCommands(CommandRegistry& registry);
void registerGeometryEditCommands(CommandRegistry& registry);
void registerSelectionEditCommands(CommandRegistry& registry);
void registerClipboardCommands(CommandRegistry& registry);
void registerReorderConvertCommands(CommandRegistry& registry);
void registerDrawingQueryCommands(CommandRegistry& registry);

void registerPointLineCommands(CommandRegistry& registry);
void registerPolylineCommands(CommandRegistry& registry);
void registerRectangleCommand(CommandRegistry& registry);
void registerCircleArcCommands(CommandRegistry& registry);
void registerEllipseCommand(CommandRegistry& registry);
void registerSplineHelixCommands(CommandRegistry& registry);
void registerViewCommand(CommandRegistry& registry);
void registerZoomCommands(CommandRegistry& registry);
void registerPlotScaleCommand(CommandRegistry& registry);
void registerPurgeCommand(CommandRegistry& registry);
void registerSettingCommands(CommandRegistry& registry);
void registerLayerCurrentCommand(CommandRegistry& registry);
void registerTextDimensionCommands(CommandRegistry& registry);
void registerBlockInsertCommands(CommandRegistry& registry);
void registerHatchCommand(CommandRegistry& registry);
void registerRasterCommand(CommandRegistry& registry);
void registerViewportCommand(CommandRegistry& registry);
void registerImageExportCommands(CommandRegistry& registry);
void registerGripDropStep(CommandRegistry& registry);

// Fills the registry that processInput and startBuiltin read. Steps are found by state id, starts
// and actions by command name, so this must run before the first command is typed. A call left out
// gives no error: without a registered start, plainStart still enters the state and shows the
// prompt, but without a step processInput passes over what is typed next.
void registerBuiltinCommands(CommandRegistry& registry)
{
    registerSystemVariableStep(registry);
    registerTableStarts(registry);
    registerViewImmediateCommands(registry);
    registerGeometryEditCommands(registry);
    registerSelectionEditCommands(registry);
    // One call may cover several commands: this one sets the steps for 6261, 6271 and 6281, as the
    // circle and arc call does for 4561 and 4571.
    registerClipboardCommands(registry);
    registerReorderConvertCommands(registry);
    registerDrawingQueryCommands(registry);
    registerPointLineCommands(registry);
    registerPolylineCommands(registry);
    registerRectangleCommand(registry);
    registerCircleArcCommands(registry);
    registerEllipseCommand(registry);
    registerSplineHelixCommands(registry);
    registerViewCommand(registry);
    registerZoomCommands(registry);
    registerPlotScaleCommand(registry);
    registerPurgeCommand(registry);
    registerSettingCommands(registry);
    registerLayerCurrentCommand(registry);
    registerTextDimensionCommands(registry);
    registerBlockInsertCommands(registry);
    registerHatchCommand(registry);
    registerRasterCommand(registry);
    registerViewportCommand(registry);
    registerImageExportCommands(registry);
    registerGripDropStep(registry);
}
