#include "pending_print_file.h"

#include <QFile>
#include <QPrinter>

#include <cstdio>

#include <sys/stat.h>

PendingPrintFile::PendingPrintFile(QPrinter& printer) : printer_(printer), target_(printer.outputFileName())
{
    if (target_.isEmpty())
        return;
    // Beside the target, so the move into place is a rename on one disk.
    temporary_.setFileTemplate(target_ + QStringLiteral(".XXXXXX"));
    if (!temporary_.open()) {
        // The printer then reports the folder it can't write to itself.
        target_.clear();
        return;
    }
    temporary_.close();
    // A temporary file is private; the print gets what a new file gets.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(QFile::encodeName(temporary_.fileName()).constData(), 0666 & ~mask);
    printer_.setOutputFileName(temporary_.fileName());
}

PendingPrintFile::~PendingPrintFile()
{
    if (!target_.isEmpty())
        printer_.setOutputFileName(target_);
}

bool PendingPrintFile::commit(QString& error)
{
    if (target_.isEmpty())
        return true;
    // rename replaces an older file in one step.
    const QByteArray from = QFile::encodeName(temporary_.fileName());
    const QByteArray to = QFile::encodeName(target_);
    if (std::rename(from.constData(), to.constData()) != 0) {
        error = QStringLiteral("Error: can't print to \"%1\"!").arg(target_);
        return false;
    }
    temporary_.setAutoRemove(false);
    return true;
}
