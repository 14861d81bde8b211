// The save dialog of PLOTVIEW and EXPTOIMG.
#include "command_dialogs_qt.h"
#include "main_frame.h"

#include <QFileDialog>
#include <QStringList>

QString exportImageDialogFilter()
{
    // The dialog lists a filter's patterns apart by spaces.
    QStringList filters = fileDialogFilter(ExportImageFilter).split(QStringLiteral(";;"));
    for (QString& filter : filters)
        filter.replace(QLatin1Char(';'), QLatin1Char(' '));
    return filters.join(QStringLiteral(";;"));
}

std::wstring QtCommandDialogs::chooseExportImageFile()
{
    return QFileDialog::getSaveFileName(&frame_, QString::fromWCharArray(ExportImageTitle), QString(),
                                        exportImageDialogFilter(), nullptr, QFileDialog::DontConfirmOverwrite)
        .toStdWString();
}
