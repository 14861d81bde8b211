/*
 * A command counts as running while either id is non-zero.
 */
#include "command_states.h"

#include "my_view.h"

bool commandRuns(const CMyView& view)
{
    return view.commandId != 0 || view.extensionCommandId != 0;
}
