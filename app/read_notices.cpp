/*
 * Echoes each notice to the command window, but returns only those that mean lost data.
 */
#include "read_notices.h"

#include "command_output.h"

#include <string>

QString echoReadNotices(const SkippedKinds& notRead, const SkippedKinds& notKeptOnSave)
{
    QString lost;
    for (const std::wstring& line : importNoticeLines(notRead, notKeptOnSave)) {
        commandOutput().echoMessage(line);
        // The separator goes before each line but the first, so no trailing newline is left.
        lost += (lost.isEmpty() ? QString() : QStringLiteral("\n")) + QString::fromStdWString(line);
    }
    // Kept on save: told, not counted as lost.
    if (const std::wstring line = notDrawnNotice(notRead); !line.empty())
        commandOutput().echoMessage(line);
    return lost;
}
