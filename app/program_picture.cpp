/*
 * Paints a fixed design, laid out on a 64 x 64 grid, into a transparent pixmap that is scaled to
 * the size asked for.
 */
#include "program_picture.h"

#include <QPainter>
#include <QPainterPath>

QPixmap programPicture(int size)
{
    QPixmap picture(size, size);
    // A new pixmap's content is undefined; this keeps the area outside the rounded corners clear.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // At size 32 the factor is 0.5, so the 2-unit outline becomes one pixel wide.
    p.scale(size / 64.0, size / 64.0);

    // The sheet.
    p.setPen(QPen(QColor(20, 60, 110), 2.0));
    p.setBrush(QColor(40, 110, 190));
    p.drawRoundedRect(QRectF(3, 3, 58, 58), 8, 8);

    // A drafted part: a plate with a bore and its centre lines.
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath plate;
    plate.moveTo(14, 48);
    plate.lineTo(14, 22);
    plate.lineTo(26, 14);
    plate.lineTo(50, 14);
    plate.lineTo(50, 48);
    plate.closeSubpath();
    p.drawPath(plate);
    p.drawEllipse(QPointF(34, 31), 8, 8);
    p.setPen(QPen(QColor(255, 200, 60), 1.5, Qt::DashDotLine));
    p.drawLine(QPointF(22, 31), QPointF(46, 31));
    p.drawLine(QPointF(34, 19), QPointF(34, 43));
    return picture;
}
