#pragma once

#include <QColor>
#include <QDockWidget>
#include <QRect>
#include <QString>
#include <QWidget>

// The background every dialog and pane of the program paints.
inline QColor paneBackground()
{
    return QColor(70, 70, 70);
}

// A docking pane that hosts one dialog filling its client area. The dialog
// is not owned by the pane's record (the dock widget parents it, so it goes
// with the pane).
class CCustomPane : public QDockWidget {
    Q_OBJECT
public:
    CCustomPane(const QString& caption, int paneId, QWidget* parent = nullptr);

    int paneId() const { return paneId_; }
    QWidget* hostedDialog() const { return dialog_; }
    unsigned int dialogTemplateId() const { return templateId_; }

    // Hosts the dialog (null leaves the pane empty) and gives the pane the
    // size of its initial rectangle.
    void create(QWidget* dialog, unsigned int templateId, const QRect& initialRect);

    QSize sizeHint() const override;

signals:
    // The pane's own close button hid it.
    void closedByUser(int paneId);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int paneId_;
    QWidget* dialog_ = nullptr;
    unsigned int templateId_ = 0;
    QSize initialSize_;
};

// The dark-grey client of a pane whose real content comes later (the
// Properties palette, the block explorer).
class PaneShell : public QWidget {
    Q_OBJECT
public:
    explicit PaneShell(QWidget* parent = nullptr);
};
