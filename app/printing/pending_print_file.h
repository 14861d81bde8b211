#pragma once

#include <QString>
#include <QTemporaryFile>

class QPrinter;

// While it lives, a printer that writes a file writes a temporary one beside
// it, so a print stopped half way leaves neither a half-written file nor a
// damaged older one. commit moves the finished file into place; without it
// the temporary file goes and the printer gets its file name back.
class PendingPrintFile {
public:
    explicit PendingPrintFile(QPrinter& printer);
    ~PendingPrintFile();
    PendingPrintFile(const PendingPrintFile&) = delete;
    PendingPrintFile& operator=(const PendingPrintFile&) = delete;

    // False, with an "Error: " text, when the file can't be put in place.
    // Does nothing for a printer without a file.
    bool commit(QString& error);

private:
    QPrinter& printer_;
    QString target_;
    QTemporaryFile temporary_;
};
