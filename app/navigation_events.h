#pragma once

#include <QObject>
#include <QPoint>

class CMyView;

class QWidget;

// Hands the wheel, the middle button, the navigation drags and the right
// button's context menu of a drawing view widget to its view. Installed on the widget, which owns it.
class NavigationEvents : public QObject {
    Q_OBJECT
public:
    static void install(QWidget& widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NavigationEvents(QWidget& widget);
    void showContextMenu(CMyView& view, QPoint at);
    QWidget& widget_;
};
