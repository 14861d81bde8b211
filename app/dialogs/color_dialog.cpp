/*
 * Lets the user pick one of 256 palette colours from a grid of swatches. A click is turned into an
 * index by indexAt, the inverse of swatchRect, and the grid keeps that index; only accept converts
 * it to an RGB value, so cancelling leaves chosen_ as it was.
 */
#include "color_dialog.h"

#include "color_palette.h"
#include "dialog_look.h"

#include <QDialogButtonBox>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QColor paletteColor(int index)
{
    return QColor(colorPalette[index][0], colorPalette[index][1], colorPalette[index][2]);
}

} // namespace

ColorGrid::ColorGrid(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(16 * 16, 16 * 14);
}

void ColorGrid::setSelectedIndex(int index)
{
    if (index < 0 || index > 255)
        return;
    selected_ = index;
    update();
}

QRect ColorGrid::swatchRect(int index) const
{
    const int w = width() / Columns;
    // The height is divided by Columns too, as the grid has as many rows as columns.
    const int h = height() / Columns;
    return QRect((index % Columns) * w, (index / Columns) * h, w, h);
}

int ColorGrid::indexAt(const QPoint& point) const
{
    const int w = width() / Columns;
    const int h = height() / Columns;
    // Negative points are refused before dividing, since -5 / 18 is 0 and would hit the first
    // column.
    if (w <= 0 || h <= 0 || point.x() < 0 || point.y() < 0)
        return -1;
    const int column = point.x() / w;
    const int row = point.y() / h;
    // Integer division leaves a strip at the right and bottom: with 16 columns in a width of 300,
    // each is 18 wide, and x = 290 gives column 16, which is no swatch.
    if (column >= Columns || row >= Columns)
        return -1;
    return row * Columns + column;
}

void ColorGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (int i = 0; i < 256; ++i) {
        const QRect r = swatchRect(i).adjusted(1, 1, -1, -1);
        painter.fillRect(r, paletteColor(i));
    }
    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so it is shrunk
    // to stay inside the swatch.
    painter.drawRect(swatchRect(selected_).adjusted(0, 0, -1, -1));
}

void ColorGrid::mousePressEvent(QMouseEvent* event)
{
    const int index = indexAt(event->position().toPoint());
    if (index >= 0)
        setSelectedIndex(index);
}

CColorDlg::CColorDlg(QWidget* parent) : QDialog(parent), grid_(new ColorGrid(this))
{
    setWindowTitle(QStringLiteral("Dialog"));
    setDialogBackground(this, QColor(80, 80, 80));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buttons);
    grid_->setSelectedIndex(0);
}

void CColorDlg::accept()
{
    chosen_ = colorIndexToRgb(grid_->selectedIndex());
    QDialog::accept();
}
