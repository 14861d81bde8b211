// A value asked with "!" is evaluated on the UI thread, inside the command
// that asked for it. However long that takes, the window stays alive: now
// and then the evaluation lets the program paint and run its timers
// (autosave among them). Esc stops it; other keys, clicks and closing are
// refused meanwhile, as a modal window does, since they would act on the
// command that waits for the value.
#include "lisp_module.h"

#include "lisp_eval.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QObject>

#include <atomic>
#include <chrono>

namespace {

using Clock = std::chrono::steady_clock;
// Often enough for Esc and painting to feel immediate.
constexpr auto eventsEvery = std::chrono::milliseconds(20);

class InputHold : public QObject {
public:
    explicit InputHold(std::atomic<bool>& escPressed) : escPressed_(escPressed) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                escPressed_ = true;
            return true;
        case QEvent::ShortcutOverride:
            // Taken as the focus widget's own key, so no shortcut fires.
            event->accept();
            return true;
        case QEvent::Close:
            event->ignore();
            return true;
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::atomic<bool>& escPressed_;
};

} // namespace

bool evaluateEscapably(const std::function<void()>& work)
{
    QCoreApplication* app = QCoreApplication::instance();
    std::atomic<bool> escPressed{false};
    InputHold hold(escPressed);
    Clock::time_point lastEvents = Clock::now();
    const std::function<void()> poll = [&] {
        const Clock::time_point now = Clock::now();
        if (!app || now - lastEvents < eventsEvery)
            return;
        app->installEventFilter(&hold);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        app->removeEventFilter(&hold);
        lastEvents = Clock::now();
    };
    LispCancelWatch watch(escPressed);
    LispStepPoll stepPoll(poll);
    work();
    return !escPressed;
}
