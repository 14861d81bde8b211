/*
 * Finds or draws the pictures for ribbon commands, collapsed panels and the application button.
 * ribbonIcon turns a command id into a theme icon name through one shared table and asks the icon
 * theme for it; without a name or such an icon, ribbonPictogram paints the command at 16 and 32
 * pixels. ribbonPanelIcon takes the same two steps with a position in place of a command id, while
 * applicationButtonIcon is drawn without asking the theme. The drawing uses QPixmap, so a
 * QGuiApplication must exist first.
 */
#include "ribbon_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>


namespace {

// Built on the first call and shared from then on. The reference matters: ribbonThemeIconName
// compares an iterator from one call with the end from another, which is valid only within one and
// the same hash.
const QHash<int, const char*>& themeNames()
{
    static const QHash<int, const char*> names = {
        {32813, "draw-line"},          {32812, "draw-point"},
        {32815, "draw-polyline"},      {32816, "draw-polyline"},
        {32828, "draw-bezier-curves"}, {32817, "draw-circle"},
        {32819, "draw-ellipse-arc"},   {32824, "draw-rectangle"},
        {32818, "draw-ellipse"},       {32822, "fill-color"},
        {32877, "transform-move"},     {32878, "transform-rotate"},
        {32879, "transform-scale"},    {32889, "edit-delete"},
        {32890, "edit-copy"},          {32891, "object-flip-horizontal"},
        {32882, "distribute-horizontal-equal"},
        {32880, "edit-cut"},           {32834, "format-add-node"},
        {32835, "format-remove-node"}, {32827, "draw-text"},
        {32922, "document-properties"},
        {57635, "edit-cut"},           {57634, "edit-copy"},
        {57637, "edit-paste"},         {57643, "edit-undo"},
        {57644, "edit-redo"},          {32851, "zoom-fit-best"},
        {32920, "transform-browse"},   {32921, "zoom-in"},
        {32855, "zoom-select"},        {32823, "insert-image"},
        {32867, "insert-link"},        {32838, "object-order-front"},
        {32837, "object-order-back"},  {32780, "view-list-tree"},
        {32839, "measure"},            {32840, "measure"},
        {57600, "document-new"},       {57601, "document-open"},
        {57603, "document-save"},      {57604, "document-save-as"},
        {57607, "document-print"},     {57608, "document-print"},
        {57609, "document-print-preview"}, {57664, "help-about"},
        {57665, "application-exit"},   {32779, "configure"},
    };
    return names;
}

QPen pictogramPen(int size)
{
    return QPen(QColor(230, 230, 230), size >= 32 ? 2.0 : 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// One command's pictogram on a transparent square of the size.
QPixmap drawPictogram(int id, const QString& text, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pictogramPen(size));
    const double s = size;
    // Leaves 15% free on each side, which gives the pen's width room: at size 32 the box runs from
    // 4.8 to 27.2.
    const QRectF box(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    switch (id) {
    case 32813: // line
        p.drawLine(QPointF(s * 0.15, s * 0.85), QPointF(s * 0.85, s * 0.15));
        break;
    case 32812: // point
        // Only the point is filled; the other shapes keep the painter's default empty brush and
        // show as outlines.
        p.setBrush(QColor(230, 230, 230));
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.1, s * 0.1);
        break;
    case 32815:
    case 32816: { // polyline
        const QPointF pts[] = {{s * 0.1, s * 0.8}, {s * 0.35, s * 0.3}, {s * 0.6, s * 0.7}, {s * 0.9, s * 0.2}};
        p.drawPolyline(pts, 4);
        break;
    }
    case 32828: { // spline
        QPainterPath path(QPointF(s * 0.1, s * 0.8));
        path.cubicTo(QPointF(s * 0.3, s * 0.0), QPointF(s * 0.7, s * 1.0), QPointF(s * 0.9, s * 0.2));
        p.drawPath(path);
        break;
    }
    case 32817: // circle
        p.drawEllipse(box);
        break;
    case 32819: // arc
        // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this is the upper half of the box.
        p.drawArc(box, 0, 180 * 16);
        break;
    case 32824: // rectangle
        p.drawRect(QRectF(s * 0.12, s * 0.25, s * 0.76, s * 0.5));
        break;
    case 32818: // ellipse
        p.drawEllipse(QRectF(s * 0.08, s * 0.28, s * 0.84, s * 0.44));
        break;
    case 32822: // hatch
        p.drawRect(box);
        // t takes 0.3, 0.55, 0.8, 1.05 and 1.3. Both ends shift by the same amount, which keeps
        // the strokes parallel: at size 32 the first joins (4.8, 11.52) and (11.52, 4.8).
        for (double t = 0.3; t < 1.4; t += 0.25)
            p.drawLine(QPointF(s * 0.15, s * (0.15 + t * 0.7 - 0.0)), QPointF(s * (0.15 + t * 0.7), s * 0.15));
        break;
    default: {
        // The command's initials in a rounded frame.
        p.drawRoundedRect(QRectF(1, 1, s - 2, s - 2), s * 0.15, s * 0.15);
        // SkipEmptyParts drops the empty pieces between doubled spaces, so at(0) has a character
        // to read. "zoom to fit" gives "ZT" and "Move" gives "M".
        QString initials;
        for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (initials.size() < 2)
                initials += word.at(0).toUpper();
        if (initials.isEmpty())
            initials = QStringLiteral("L"); // the text-less layer button
        QFont font(QStringLiteral("Arial"));
        font.setPixelSize(size >= 32 ? 14 : 8);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, initials);
        break;
    }
    }
    return pixmap;
}

} // namespace

QString ribbonThemeIconName(int id)
{
    const auto found = themeNames().constFind(id);
    return found == themeNames().constEnd() ? QString() : QString::fromLatin1(found.value());
}

QIcon ribbonPictogram(int id, const QString& text)
{
    QIcon icon;
    icon.addPixmap(drawPictogram(id, text, 16));
    icon.addPixmap(drawPictogram(id, text, 32));
    return icon;
}

QIcon ribbonIcon(int id, const QString& text)
{
    const QString name = ribbonThemeIconName(id);
    // fromTheme gives an empty icon for a name the theme lacks, which would leave the button
    // blank, so the theme is asked first.
    if (!name.isEmpty() && QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return ribbonPictogram(id, text);
}

QIcon ribbonPanelIcon(int index)
{
    static const char* const names[] = {"insert-object", "draw-freehand", "transform-move", "document-properties",
                                        "configure"};
    // The range test must stay first, as it guards names[index]; its 5 has to follow the array's
    // length. Other indexes fall through to the pictogram, where id 0 has no case and takes the
    // initials branch.
    if (index >= 0 && index < 5 && QIcon::hasThemeIcon(QString::fromLatin1(names[index])))
        return QIcon::fromTheme(QString::fromLatin1(names[index]));
    return ribbonPictogram(0, QStringLiteral("P%1").arg(index));
}

QIcon applicationButtonIcon()
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 90, 0));
    p.drawRoundedRect(QRectF(1, 1, 22, 22), 4, 4);
    // The square was filled with no pen to avoid an outline; lines need one again.
    p.setPen(QPen(Qt::white, 2.5));
    p.drawLine(QPointF(6, 7), QPointF(18, 7));   // T
    p.drawLine(QPointF(12, 7), QPointF(12, 19));
    return QIcon(pixmap);
}
