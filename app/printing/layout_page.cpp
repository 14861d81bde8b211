/*
 * Converts between a layout's stored sheet and Qt's page layout, in millimetres, and lends that
 * sheet to a printer for the life of a scope object.
 */
#include "layout_page.h"

#include "layout_plot_settings.h"
#include "my_view.h"
#include "printer_metrics.h"

#include <QPageSize>
#include <QPrinter>

#include <algorithm>

std::optional<QPageLayout> layoutPageLayout(const LayoutPlotSettings& plot)
{
    LayoutPaper paper;
    if (!layoutPaper(plot, paper))
        return std::nullopt;
    // QPageSize takes the upright size and the orientation turns it: a 420 by 297 sheet becomes
    // 297 by 420 with Landscape. A square sheet counts as portrait. ExactMatch stops Qt from
    // snapping to a standard size close by.
    const bool landscape = paper.width > paper.height;
    const QSizeF portrait(std::min(paper.width, paper.height), std::max(paper.width, paper.height));
    // Margins are those of the page as it is turned.
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(paper.marginLeft, paper.marginTop, paper.marginRight, paper.marginBottom),
                       QPageLayout::Millimeter);
}

void takePageIntoLayout(const QPageLayout& page, LayoutPlotSettings& plot)
{
    // Read before the size is overwritten, since it decides at the end whether the units are set.
    const bool hadSheet = plot.paperWidth > 0.0 && plot.paperHeight > 0.0;
    // The page size ignores orientation, so A4 landscape is stored as 210 by 297 with rotation 1.
    const QSizeF size = page.pageSize().size(QPageSize::Millimeter);
    const QMarginsF m = page.margins(QPageLayout::Millimeter);
    plot.paperWidth = size.width();
    plot.paperHeight = size.height();
    plot.paperName = page.pageSize().name().toStdWString();
    if (page.orientation() == QPageLayout::Landscape) {
        // A quarter turn: the shown left edge is the sheet's top.
        plot.rotation = 1;
        // Shown margins of left 5, top 10, right 15 and bottom 20 are stored as top 5, right 10,
        // bottom 15 and left 20.
        plot.marginLeft = m.bottom();
        plot.marginBottom = m.right();
        plot.marginRight = m.top();
        plot.marginTop = m.left();
    } else {
        plot.rotation = 0;
        plot.marginLeft = m.left();
        plot.marginBottom = m.bottom();
        plot.marginRight = m.right();
        plot.marginTop = m.top();
    }
    if (!hadSheet)
        plot.paperUnits = 1;
}

LayoutPageScope::LayoutPageScope(const CMyView& view, QPrinter& printer)
    : printer_(printer), saved_(printer.pageLayout())
{
    if (!view.isLayout || !view.layout)
        return;
    // The flag stays false when the layout has no sheet or the printer refuses the page, and the
    // destructor then leaves the printer alone.
    if (const std::optional<QPageLayout> page = layoutPageLayout(view.layout->plotSettings))
        changed_ = printer_.setPageLayout(*page);
}

LayoutPageScope::~LayoutPageScope()
{
    if (changed_)
        printer_.setPageLayout(saved_);
}
