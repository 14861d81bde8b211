#pragma once

#include <QPageLayout>

#include <optional>

class CMyView;
class QPrinter;
struct LayoutPlotSettings;

// The printer page of a layout that has its own sheet: its paper size,
// orientation and margins; none for a layout whose page is the tab's set-up.
std::optional<QPageLayout> layoutPageLayout(const LayoutPlotSettings& plot);

// A page set-up made on a layout's tab becomes the layout's sheet, so the
// tab, the print and the saved file agree. Its units stay those of the
// layout's sheet (millimetres for a layout that had none).
void takePageIntoLayout(const QPageLayout& page, LayoutPlotSettings& plot);

// While it lives the printer prints on the view's layout sheet, when the
// layout has one; the printer's page comes back afterwards.
class LayoutPageScope {
public:
    LayoutPageScope(const CMyView& view, QPrinter& printer);
    ~LayoutPageScope();
    LayoutPageScope(const LayoutPageScope&) = delete;
    LayoutPageScope& operator=(const LayoutPageScope&) = delete;

private:
    QPrinter& printer_;
    QPageLayout saved_;
    bool changed_ = false;
};
