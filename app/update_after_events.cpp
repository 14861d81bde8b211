#include "update_after_events.h"

#include <QCoreApplication>
#include <QEvent>

UpdateAfterEvents::UpdateAfterEvents(std::function<void()> update, QObject* parent)
    : QObject(parent), update_(std::move(update))
{
    timer_.setSingleShot(true);
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, [this] { update_(); });
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

UpdateAfterEvents::~UpdateAfterEvents()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

bool UpdateAfterEvents::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
        break;
    default:
        // What the update changes posts events of its own; a pass that
        // changes nothing posts none, so the passes end.
        if (watched != &timer_ && !timer_.isActive())
            timer_.start();
    }
    return false;
}
