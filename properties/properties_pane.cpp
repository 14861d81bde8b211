#include "properties_pane.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

PropertiesPane::PropertiesPane(PaletteHost& host, QWidget* parent)
    : QWidget(parent),
      host_(host),
      grid_(new PropertyGrid(this)),
      typeCombo_(new QComboBox(this)),
      palette_(grid_->model(), host)
{
    setAutoFillBackground(true);
    QPalette pal = QWidget::palette();
    pal.setColor(QPalette::Window, QColor(0x46, 0x46, 0x46));
    setPalette(pal);

    grid_->SetShadeColor(QColor(0x46, 0x46, 0x46));
    grid_->SetBackColor(QColor(0x6E, 0x6E, 0x6E));
    grid_->SetLineColor(QColor(0, 0, 0));
    grid_->SetTextColor(QColor(0xFF, 0xFF, 0xFF));
    grid_->SetDisabledColor(QColor(0xC8, 0xC8, 0xC8));
    grid_->SetEditableColor(QColor(0xFF, 0xFF, 0xFF));
    grid_->FitNameColumnToLabels(90);

    typeCombo_->addItem(QStringLiteral("No selection"));
    palette_.typeTextChanged = [this](const std::wstring& text) {
        typeCombo_->clear();
        typeCombo_->addItem(QString::fromStdWString(text));
        typeCombo_->setCurrentIndex(0);
    };
    connect(grid_, &PropertyGrid::itemChanged, this, [this](int id) { palette_.onGridItemChanged(id); });

    // Enter and Esc anywhere in the pane act as Tab.
    qApp->installEventFilter(this);
}

bool PropertiesPane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !holds(widget))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape && !escapePending_) {
        // After the key has done its own work (an edit dropped, a list
        // closed): the rows may be rebuilt under the widget it went to. A
        // key passed on to the parent widgets is one Esc.
        escapePending_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                escapePending_ = false;
                host_.escape();
            },
            Qt::QueuedConnection);
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter && key->key() != Qt::Key_Escape)
        return false;
    if (widget->window() != window())
        return false; // a drop-down's own window closes on its keys
    // The grid's own editors end their edit on these keys themselves.
    if (widget != this && widget != typeCombo_ && widget != grid_ && !typeCombo_->isAncestorOf(widget))
        return false;
    focusNextChild();
    return true;
}

bool PropertiesPane::holds(const QWidget* widget) const
{
    for (; widget; widget = widget->parentWidget()) {
        if (widget == this)
            return true;
    }
    return false;
}

void PropertiesPane::resizeEvent(QResizeEvent*)
{
    typeCombo_->setGeometry(10, 10, width() - 20, 20);
    if (grid_->GetContentHeight() < height())
        grid_->RecalcLayout();
    grid_->setGeometry(10, 40, width() - 20, height() - 50);
    palette_.refreshValues();
}

void PropertiesPane::moveEvent(QMoveEvent*)
{
    palette_.refreshValues();
}
