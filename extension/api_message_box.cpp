/*
 * Shows a module's text on the UI thread, null as empty.
 */
#include "message_box.h"
#include "tarvex_extension.h"
#include "ui_thread.h"

void TvMessageBox(const wchar_t* text)
{
    const QString shown = QString::fromWCharArray(text ? text : L"");
    onUiThread([&] { showMessageBox(shown); });
}
