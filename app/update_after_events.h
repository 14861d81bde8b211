#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs an update once after the program has handled events, as the
// framework's idle update does, and never while nothing happens: an idle
// program wakes for nothing. Repaints and the update's own timer do not
// count as events.
class UpdateAfterEvents : public QObject {
public:
    explicit UpdateAfterEvents(std::function<void()> update, QObject* parent = nullptr);
    ~UpdateAfterEvents() override;

    bool pending() const { return timer_.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> update_;
    QTimer timer_;
};
