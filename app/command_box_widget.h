#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>

class CMyView;

// The floating command box of a drawing view: a line edit over the view's
// box model, with its drop list beside it as a plain child that never takes
// the focus. The view decides when it shows (commandBoxShown); sync makes
// the widgets follow.
class CommandBoxWidget : public QLineEdit {
    Q_OBJECT
public:
    CommandBoxWidget(CMyView* view, QWidget* viewWidget);
    ~CommandBoxWidget() override;

    void setView(CMyView* view) { view_ = view; }
    // Shows, places and fills the edit and the list from the model, or hides
    // both.
    void sync();
    QListWidget* dropList() const { return list_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

private:
    CMyView* view_;
    QPointer<QListWidget> list_;
};
