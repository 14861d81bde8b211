#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

// Gives the keyboard back when a modal dialog or a popup closes. Without a
// window manager nobody re-activates the window the dialog came from (and
// some window managers leave it too), so its shortcuts stayed dead until a
// click. Watches the whole application, so no call site has to remember it.
class FocusReturn : public QObject {
    Q_OBJECT
public:
    explicit FocusReturn(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Owner {
        QPointer<QWidget> dialog;
        QPointer<QWidget> window; // the window that had the keyboard
        QPointer<QWidget> focus;  // its focus widget then
    };

    void remember(QWidget* dialog);
    void giveBack(QWidget* dialog);
    void restore(const Owner& owner);

    std::vector<Owner> owners_;
};
