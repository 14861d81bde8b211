#include "app_fixture.h"
#include "application_printer.h"
#include "printer_metrics_qt.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

// A tab's page set-up is the page its paper metrics come from; without a
// printer a Letter sheet keeps the page assumed then, in its orientation.
TEST(PrintPageSetUp, TheTabsSetUpGivesItsPage)
{
    AppFixture app;
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a system printer is installed";
    QtPrinterMetrics source;
    PrinterSetup setup = applicationPrinter().setup();
    struct Case {
        const char* name;
        QPageSize::PageSizeId size;
        QPageLayout::Orientation orientation;
        PrinterMetrics expected;
    };
    const Case cases[] = {
        {"Letter portrait", QPageSize::Letter, QPageLayout::Portrait, {4864, 6408, 5100, 6600, 600}},
        {"Letter landscape", QPageSize::Letter, QPageLayout::Landscape, {6408, 4864, 6600, 5100, 600}},
        // A4 as Qt keeps it, 842 x 595 points, less 14 and 12 points each
        // side, at 600 dpi.
        {"A4 landscape", QPageSize::A4, QPageLayout::Landscape, {6783, 4758, 7017, 4958, 600}},
    };
    for (const Case& c : cases) {
        setup.pageLayout.setPageSize(QPageSize(c.size));
        setup.pageLayout.setOrientation(c.orientation);
        PrinterMetrics m;
        ASSERT_EQ(source.pageOf(setup, m), PrinterMetricsSource::Answer::Read) << c.name;
        EXPECT_EQ(m.printableWidth, c.expected.printableWidth) << c.name;
        EXPECT_EQ(m.printableHeight, c.expected.printableHeight) << c.name;
        EXPECT_EQ(m.physicalWidth, c.expected.physicalWidth) << c.name;
        EXPECT_EQ(m.physicalHeight, c.expected.physicalHeight) << c.name;
        EXPECT_EQ(m.dpi, c.expected.dpi) << c.name;
    }
    PrinterMetrics none;
    EXPECT_EQ(source.pageOf(std::any(), none), PrinterMetricsSource::Answer::NoPrinter);
}

} // namespace
