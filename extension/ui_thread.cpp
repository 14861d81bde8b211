/*
 * Hands work from other threads to the one owning the QCoreApplication. Callers wait for the
 * result, and a shared atomic flag turns them away once closing starts.
 */
#include "ui_thread.h"

#include "extension_host.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <atomic>

namespace {

std::atomic<bool> closing{false};

} // namespace

bool onUiThreadNow()
{
    QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

bool onUiThread(const std::function<void()>& work)
{
    if (onUiThreadNow()) {
        work();
        return true;
    }
    // Tested after the direct path, so the UI thread's own calls still run during closing.
    if (closing.load())
        return false;
    ExtensionHost* host = currentExtensionHost();
    if (!host)
        return false;
    // Destroying the window on closing drops a call still queued, which
    // releases the waiting thread.
    return QMetaObject::invokeMethod(&host->window(), work, Qt::BlockingQueuedConnection);
}

void beginClosing()
{
    closing.store(true);
}

bool closingStarted()
{
    return closing.load();
}

void resetClosing()
{
    closing.store(false);
}
