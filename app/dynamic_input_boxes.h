#pragma once

#include "dynamic_input.h"

#include <QLineEdit>
#include <QObject>
#include <QPixmap>

class CMyView;
struct CDynEdit;

// One dynamic-input box on screen: a line edit in the view's box colours,
// framed black while it takes command input, with an orange padlock at its
// right end while its value is locked. Its text and selection follow the
// view's record; the keys typed into it go to the view.
class DynamicInputBox : public QLineEdit {
    Q_OBJECT
public:
    DynamicInputBox(int controlId, QWidget* parent);

    int controlId() const { return controlId_; }
    // Takes the record's rectangle (device pixels), text, selection,
    // colours, frame and lock.
    void follow(const CDynEdit& box, qreal devicePixelRatio);
    bool padlockShown() const { return locked_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int controlId_;
    bool locked_ = false;
    QColor frameColour_;
    QPixmap padlock_;
};

// The two boxes of a drawing view's widget, children of it. They follow the
// view's records whenever the view changes them and whenever the view
// repaints; an event filter on the view's widget and on the boxes hands
// their key presses and left clicks to the view.
class DynamicInputBoxes : public QObject, public DynamicInputDisplay {
    Q_OBJECT
public:
    // Makes the boxes for the view shown in the widget and hooks them to it.
    static DynamicInputBoxes* install(QWidget& viewWidget, CMyView& view);
    // The view lets go of the boxes (it is being detached from the widget).
    void detach();

    DynamicInputBox* distanceBox() const { return distance_; }
    DynamicInputBox* angleBox() const { return angle_; }

    // DynamicInputDisplay.
    void focusBox(int controlId) override;
    void boxesChanged() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DynamicInputBoxes(QWidget& viewWidget, CMyView& view);
    // The two boxes take the view's records.
    void followBoxes();
    QWidget& viewWidget_;
    CMyView* view_;
    DynamicInputBox* distance_;
    DynamicInputBox* angle_;
};

// The boxes of a drawing view widget; null when it has none.
DynamicInputBoxes* dynamicInputBoxesOf(const QWidget& viewWidget);
