/*
 * Ends the open box's focus, hides it, then tells the display.
 */
#include "command_box_close.h"

#include "my_view.h"

void closeCommandBox(CMyView& view)
{
    if (!view.commandBoxShown)
        return;
    view.commandBox.onKillFocus();
    view.commandBoxShown = false;
    view.dynamicDisplay->boxesChanged();
}
