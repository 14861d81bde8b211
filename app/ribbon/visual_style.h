#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>
#include <QString>

#include <optional>

class QApplication;
class QPainter;

// What the ribbon asks of the visual style while it paints: the tab row, the
// category area, each tab, each panel and each panel caption. The ribbon
// calls these; the default draws nothing and keeps the given colours.
class RibbonPaintHooks {
public:
    virtual ~RibbonPaintHooks() = default;
    // Returns the colour of the tab row's text.
    virtual QColor drawTabsFrame(QPainter& painter, const QRect& tabs);
    // activeTab: the active tab's rectangle, so the category opens into it.
    virtual void drawCategory(QPainter& painter, const QRect& category, const QRect& activeTab);
    struct TabState {
        bool active = false;
        bool highlighted = false;
        bool focused = false;
        double truncationRatio = 0.0;    // how far the tabs are shortened, 0..100+
        std::optional<QColor> context;   // the colour of a context category
    };
    // Returns the tab's text colour.
    virtual QColor drawCategoryTab(QPainter& painter, const QRect& tab, const TabState& state);
    // Returns the panel's text colour.
    virtual QColor drawPanel(QPainter& painter, const QRect& panel, bool collapsed, bool highlighted);
    virtual void drawPanelCaption(QPainter& painter, const QRect& caption, const QString& name, bool highlighted);
};

// The program's dark grey look: the Fusion style with a palette of the
// look's colours, dark tooltips, and the ribbon's paint hooks. The window
// caption is the window manager's here, and there is no low-colour or
// high-contrast branch: Qt draws the same on every screen depth.
class CMyVisualStyle : public RibbonPaintHooks {
public:
    // The global colours.
    static constexpr QRgb BtnText = qRgb(240, 240, 240);
    static constexpr QRgb GrayedText = qRgb(110, 110, 110);
    static constexpr QRgb TextHilite = qRgb(255, 255, 255);
    static constexpr QRgb BarFace = qRgb(80, 80, 80);
    static constexpr QRgb BarShadow = qRgb(90, 90, 90);
    static constexpr QRgb BarDkShadow = qRgb(40, 40, 40);
    static constexpr QRgb BarLight = qRgb(120, 120, 120);
    static constexpr QRgb BarText = qRgb(250, 250, 250);
    static constexpr QRgb CaptionText = qRgb(255, 255, 255);
    static constexpr QRgb InactiveCaptionText = qRgb(230, 230, 230);
    static constexpr QRgb HighlightStart = qRgb(64, 32, 0);
    static constexpr QRgb HighlightEnd = qRgb(192, 90, 0);

    // The palette for a drawing background level (0 dark, else light): the
    // window (list and edit) colours follow the drawing's background.
    static QPalette palette(int backgroundLevel);
    // Fusion and the palette for the whole application; run again after the
    // background changes.
    static void apply(QApplication& application, int backgroundLevel);

    QColor drawTabsFrame(QPainter& painter, const QRect& tabs) override;
    void drawCategory(QPainter& painter, const QRect& category, const QRect& activeTab) override;
    QColor drawCategoryTab(QPainter& painter, const QRect& tab, const TabState& state) override;
    QColor drawPanel(QPainter& painter, const QRect& panel, bool collapsed, bool highlighted) override;
    void drawPanelCaption(QPainter& painter, const QRect& caption, const QString& name, bool highlighted) override;
};

// Each channel times percent / 100 (integer), at most 255.
QColor colourPercent(const QColor& colour, int percent);
