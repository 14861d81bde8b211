#pragma once
// Runs a test's steps in a modal dialog of type T once it is up and the
// active window, as a user's clicks can come only then; the dialog is
// opened after the watch is made.
#include <QApplication>
#include <QTimer>

#include <functional>
#include <utility>

template <class T>
class ModalDialogWatch {
public:
    explicit ModalDialogWatch(std::function<void(T*)> steps) : steps_(std::move(steps))
    {
        poll_.setInterval(20);
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget());
            if (!dialog || QApplication::activeWindow() != dialog)
                return;
            poll_.stop();
            seen_ = true;
            steps_(dialog);
        });
        poll_.start();
    }

    // Whether the steps have run.
    bool seen() const { return seen_; }

private:
    std::function<void(T*)> steps_;
    QTimer poll_;
    bool seen_ = false;
};
