/*
 * Paints the parts of the ribbon (tab row, category body, tabs, panel separators and captions) and
 * supplies the palette for the rest of the application. RibbonPaintHooks holds versions that paint
 * nothing; CMyVisualStyle has the same five calls with real painting. The methods for the tab row,
 * a tab and a panel draw no text but return a colour to the caller, while the caption method draws
 * its own text. Gradients are mostly built from one base colour through colourPercent, and methods
 * that change the painter's pen or clip save and restore it.
 */
#include "visual_style.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStyleFactory>
#include <QToolTip>

namespace {

void fillVerticalGradient(QPainter& painter, const QRect& rect, const QColor& from, const QColor& to)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(rect, gradient);
}

} // namespace

// Scales each channel in whole numbers, rounding down and stopping at 255. (100, 200, 240) at 120
// percent gives (120, 240, 255), so a bright colour can shift in hue. The alpha is not carried
// over; the result is opaque.
QColor colourPercent(const QColor& colour, int percent)
{
    auto channel = [percent](int v) { return std::min(255, v * percent / 100); };
    return QColor(channel(colour.red()), channel(colour.green()), channel(colour.blue()));
}

QColor RibbonPaintHooks::drawTabsFrame(QPainter&, const QRect&)
{
    return QColor(CMyVisualStyle::BarText);
}

void RibbonPaintHooks::drawCategory(QPainter&, const QRect&, const QRect&) {}

QColor RibbonPaintHooks::drawCategoryTab(QPainter&, const QRect&, const TabState&)
{
    return QColor(CMyVisualStyle::BarText);
}

QColor RibbonPaintHooks::drawPanel(QPainter&, const QRect&, bool, bool)
{
    return QColor(CMyVisualStyle::BarText);
}

void RibbonPaintHooks::drawPanelCaption(QPainter&, const QRect&, const QString&, bool) {}

QPalette CMyVisualStyle::palette(int backgroundLevel)
{
    // Only level 0 counts as dark. Any other level gets the light entry fields, while the bar
    // colours are the same for both.
    const bool dark = backgroundLevel == 0;
    QPalette p;
    p.setColor(QPalette::Window, BarFace);
    p.setColor(QPalette::WindowText, BarText);
    p.setColor(QPalette::Button, BarFace);
    p.setColor(QPalette::ButtonText, BtnText);
    p.setColor(QPalette::Base, dark ? QColor(32, 41, 49) : QColor(255, 255, 255));
    p.setColor(QPalette::AlternateBase, dark ? QColor(40, 50, 60) : QColor(240, 240, 240));
    p.setColor(QPalette::Text, dark ? QColor(250, 250, 250) : QColor(30, 30, 30));
    p.setColor(QPalette::Light, BarLight);
    p.setColor(QPalette::Midlight, BarShadow);
    p.setColor(QPalette::Mid, BarShadow);
    p.setColor(QPalette::Dark, BarDkShadow);
    p.setColor(QPalette::Shadow, BarDkShadow);
    p.setColor(QPalette::BrightText, TextHilite);
    p.setColor(QPalette::Highlight, QColor(128, 64, 0));
    p.setColor(QPalette::HighlightedText, TextHilite);
    p.setColor(QPalette::ToolTipBase, QColor(90, 90, 90));
    p.setColor(QPalette::ToolTipText, BarText);
    p.setColor(QPalette::PlaceholderText, GrayedText);
    // Has to follow the calls above: setColor without a group sets the role for all groups and
    // would overwrite these disabled colours.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        p.setColor(QPalette::Disabled, role, GrayedText);
    return p;
}

void CMyVisualStyle::apply(QApplication& application, int backgroundLevel)
{
    // The factory returns null if it has no such style; the current one then stays and the palette
    // is still applied. The style goes first because Qt may reset the palette when the style
    // changes.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        application.setStyle(fusion);
    const QPalette p = palette(backgroundLevel);
    application.setPalette(p);
    // Tooltips keep a palette of their own.
    QToolTip::setPalette(p);
}

QColor CMyVisualStyle::drawTabsFrame(QPainter& painter, const QRect& tabs)
{
    painter.fillRect(tabs, QColor(50, 50, 50));
    return QColor(255, 50, 50);
}

void CMyVisualStyle::drawCategory(QPainter& painter, const QRect& category, const QRect& activeTab)
{
    // The two pixels left free at the right are where the shadow goes.
    const QRect r = category.adjusted(0, 0, -2, -2);
    // The fill runs from 75 percent of BarShadow to 150 percent of that: a channel of 100 goes
    // from 75 to 112.
    const QColor start = colourPercent(QColor(BarShadow), 75);
    fillVerticalGradient(painter, r, start, colourPercent(start, 150));
    painter.save();
    painter.setPen(QPen(QColor(BarShadow), 1));
    // The top edge leaves a gap under the active tab, which opens into the
    // category.
    painter.drawLine(r.left(), r.top(), activeTab.left() + 1, r.top());
    // The gap matches the feet of the outline in drawCategoryTab, which stand at the tab's left()
    // and right() - 2. Change both together.
    painter.drawLine(activeTab.right() - 2, r.top(), r.right(), r.top());
    painter.drawLine(r.right(), r.top(), r.right(), r.bottom());
    painter.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    painter.drawLine(r.left(), r.bottom(), r.left(), r.top());
    // A two-pixel shadow at the right.
    painter.fillRect(QRect(r.right() + 1, r.top() + 2, 2, r.height()), QColor(0, 0, 0, 64));
    painter.restore();
}

QColor CMyVisualStyle::drawCategoryTab(QPainter& painter, const QRect& tab, const TabState& state)
{
    const double ratio = state.truncationRatio;
    if (ratio > 0.0) {
        // A larger ratio gives a darker backdrop: 40 gives 80 percent, and from 180 upwards it
        // stays at 10. This is painted for inactive tabs too, before the early return below.
        const int p = ratio / 2 > 90 ? 10 : static_cast<int>(100 - ratio / 2);
        const QColor from = colourPercent(QColor(BarShadow), p);
        fillVerticalGradient(painter, tab.adjusted(0, 0, 0, -1), from, colourPercent(from, 120));
    }
    if (!state.active && !state.highlighted)
        return QColor(BarText);
    const int l = tab.left();
    const int t = tab.top();
    const int r = tab.right();
    const int b = tab.bottom();
    // Runs from the lower left foot over the top to the lower right and is drawn as an open line,
    // so no edge separates the tab from its category. For a 60 x 24 tab at (0, 0) it starts at (0,
    // 23), has its top at y = 3 and ends at (57, 23).
    const QPolygon outline({QPoint(l, b), QPoint(l + 1, b - 1), QPoint(l + 1, t + 5), QPoint(l + 3, t + 3),
                            QPoint(r - 5, t + 3), QPoint(r - 3, t + 5), QPoint(r - 3, b - 1), QPoint(r - 2, b)});
    QColor a;
    QColor bColour;
    // A tab that is not highlighted must be active here, as the early return took the rest. The
    // context colour is read only in the last branch, where it is known to be set.
    if (!state.highlighted) {
        a = QColor(100, 100, 100);
        bColour = QColor(120, 120, 120);
    } else if (state.active) {
        a = QColor(100, 100, 100);
        bColour = QColor(HighlightEnd);
    } else if (state.focused || !state.context) {
        a = QColor(HighlightStart);
        bColour = QColor(HighlightEnd);
    } else {
        a = *state.context;
        bColour = colourPercent(a, 120);
    }
    painter.save();
    QPainterPath clip;
    clip.addPolygon(outline);
    painter.setClipPath(clip);
    fillVerticalGradient(painter, tab, a, bColour);
    // The clip shaped the gradient; left on, it would also cut into the outline. restore() brings
    // back the caller's own clip.
    painter.setClipping(false);
    painter.setPen(QPen(QColor(BarShadow), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(outline);
    if (state.highlighted && state.active && !state.focused) {
        const QPoint centre = tab.center();
        QPolygon inner;
        for (const QPoint& point : outline) {
            // Moves each corner one pixel towards the centre: with the centre at (29, 11), (54, 3)
            // becomes (53, 4).
            const int dx = point.x() < centre.x() ? 1 : (point.x() > centre.x() ? -1 : 0);
            const int dy = point.y() < centre.y() ? 1 : (point.y() > centre.y() ? -1 : 0);
            inner << point + QPoint(dx, dy);
        }
        painter.setPen(QPen(QColor(HighlightStart), 1));
        painter.drawPolyline(inner);
    }
    painter.restore();
    return QColor(BarText);
}

QColor CMyVisualStyle::drawPanel(QPainter& painter, const QRect& panel, bool collapsed, bool highlighted)
{
    // The separator between panels: a one-pixel column at the right edge.
    painter.save();
    const int x = panel.right();
    painter.setPen(QColor(55, 55, 55));
    painter.drawPoint(x, panel.top());
    painter.setPen(QColor(50, 50, 50));
    painter.drawLine(x, panel.top() + 1, x, panel.bottom());
    painter.restore();
    // The highlight affects the returned colour only, and only for a collapsed panel.
    return (collapsed && highlighted) ? QColor(TextHilite) : QColor(BarText);
}

void CMyVisualStyle::drawPanelCaption(QPainter& painter, const QRect& caption, const QString& name, bool highlighted)
{
    painter.save();
    // Leaves the last column and row of the caption unpainted.
    const QRect r = caption.adjusted(0, 0, -1, -1);
    painter.fillRect(r, highlighted ? QColor(128, 64, 0) : QColor(55, 55, 55));
    painter.setPen(highlighted ? QColor(CaptionText) : QColor(InactiveCaptionText));
    // The width is measured with the painter's current font, so the caller has to set the font
    // first. A name that is too long ends in an ellipsis.
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(name, Qt::ElideRight, r.width()));
    painter.restore();
}
