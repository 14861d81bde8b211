/*
 * Appends message lines to the command window's history, and drops them when CMDECHO is 0 or the
 * window is gone.
 */
#include "command_output_impl.h"

#include "panes_command_window.h"
#include "system_variables.h"

#include <QMetaObject>
#include <QThread>

void CommandWindowOutput::echoMessage(const std::wstring& text)
{
    if (GetSysVar(L"CMDECHO").intValue == 0)
        return;
    CommandWindowShell* window = window_.data();
    if (!window)
        return;
    // Captured by value, since a queued call runs after this function has returned.
    const QString line = QString::fromStdWString(text);
    if (QThread::currentThread() == window->thread())
        window->appendHistory(line);
    else
        QMetaObject::invokeMethod(window, [window, line] { window->appendHistory(line); }, Qt::QueuedConnection);
}
