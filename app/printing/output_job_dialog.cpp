#include "output_job_dialog.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>

OutputJobDialog::OutputJobDialog(QWidget* window, const QString& title)
{
    // The busy arrow: the pointer still clicks Cancel.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    auto* dialog = new QProgressDialog(title + QStringLiteral("..."), QStringLiteral("Cancel"), 0, 100, window);
    dialog->setWindowTitle(title);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    // Shown by advance once the job has run a moment, not by its own timer.
    dialog->setMinimumDuration(24 * 60 * 60 * 1000);
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, [this] { cancelled_ = true; });
    dialog_ = dialog;
    started_.start();
    // The dialog that asked for the file has just closed over the window.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

OutputJobDialog::~OutputJobDialog()
{
    delete dialog_.data();
    QApplication::restoreOverrideCursor();
}

bool OutputJobDialog::advance(int done, int total)
{
    if (dialog_) {
        if (total > 0) {
            dialog_->setMaximum(total);
            dialog_->setValue(std::min(done, total));
        }
        if (!dialog_->isVisible() && started_.elapsed() >= ShowAfterMs)
            dialog_->show();
    }
    // Until the modal dialog shows, keys and clicks wait: they would reach
    // the drawing in the middle of the job.
    const bool modal = dialog_ && dialog_->isVisible();
    QCoreApplication::processEvents(modal ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    // A repaint asked for while those events ran (a timer's) paints in this
    // step, not a whole step later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return !cancelled_;
}

void installOutputJobDialogs(QWidget* window)
{
    QPointer<QWidget> owner(window);
    setOutputJobStarter([owner](const std::wstring& title) -> std::unique_ptr<OutputJob> {
        return std::make_unique<OutputJobDialog>(owner.data(), QString::fromStdWString(title));
    });
}
