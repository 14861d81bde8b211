#pragma once

#include "output_job.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

// What the user sees of a long print or plot: the busy cursor at once (and
// the windows painted again, so a closed file dialog leaves no hole), then a
// progress dialog with Cancel once the job runs longer than a moment. Each
// step paints what waits and takes the Cancel click; the dialog is modal, so
// the drawing takes no input meanwhile. UI thread only.
class OutputJobDialog : public OutputJob {
public:
    OutputJobDialog(QWidget* window, const QString& title);
    ~OutputJobDialog() override;
    OutputJobDialog(const OutputJobDialog&) = delete;
    OutputJobDialog& operator=(const OutputJobDialog&) = delete;

    bool advance(int done, int total) override;

    // How long the job runs before the dialog shows.
    static constexpr int ShowAfterMs = 400;

private:
    QPointer<QProgressDialog> dialog_;
    QElapsedTimer started_;
    bool cancelled_ = false;
};

// Installs OutputJobDialog over the window as the application's output jobs.
void installOutputJobDialogs(QWidget* window);
