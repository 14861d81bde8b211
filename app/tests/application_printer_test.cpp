/*
 * Checks the application's printer: its PDF fallback and the page set-up that each view keeps for
 * itself. A view holds its set-up in a std::any, and exchange either fills an empty one from the
 * application's current set-up or puts the held one into force on the printer. The printer is
 * reached by reference and keeps its state between exchanges, so the order of calls within a test
 * matters.
 */
#include "app_fixture.h"
#include "application_printer.h"

#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

namespace {

TEST(ApplicationPrinter, WithoutSystemPrinterPrintsLetterPdfAt600Dpi)
{
    AppFixture app;
    // The expected values hold only for the PDF fallback, so a machine with a default printer
    // skips the test.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a system printer is installed";
    ApplicationPrinter& printer = applicationPrinter();
    EXPECT_TRUE(printer.pdfOnly());
    EXPECT_EQ(printer.printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.printer().resolution(), 600);
    EXPECT_EQ(printer.printer().pageLayout().pageSize().id(), QPageSize::Letter);
    // Letter is 5100 by 6600 pixels at 600 dpi; the margins take 234 from the width and 200 from
    // the height.
    EXPECT_EQ(printer.printer().pageLayout().paintRectPixels(600).size(), QSize(4866, 6400));
}

TEST(ApplicationPrinter, EachViewKeepsTheSetUpMadeWhileItWasActive)
{
    AppFixture app;
    ApplicationPrinter& printer = applicationPrinter();
    std::any model;
    std::any layout;
    printer.exchange(model); // an empty view takes the application's
    ASSERT_NE(std::any_cast<PrinterSetup>(&model), nullptr);
    EXPECT_EQ(std::any_cast<PrinterSetup>(model).pageLayout.orientation(), QPageLayout::Portrait);

    // The layout view's own set-up: landscape.
    PrinterSetup landscape = printer.setup();
    // This changes a copy; the printer stays portrait until the exchange below.
    landscape.pageLayout.setOrientation(QPageLayout::Landscape);
    layout = landscape;
    printer.exchange(layout);
    EXPECT_EQ(printer.printer().pageLayout().orientation(), QPageLayout::Landscape);

    // The model view's set-up was filled before the landscape one came into force and must not
    // have picked up its orientation.
    printer.exchange(model); // back to the model view: portrait again
    EXPECT_EQ(printer.printer().pageLayout().orientation(), QPageLayout::Portrait);
}

// A view's first set-up: a metric drawing takes A4 where the application's
// page is Letter; another page, or a drawing in inches, keeps the page.
TEST(ApplicationPrinter, AMetricDrawingsFirstPageIsA4)
{
    AppFixture app;
    ApplicationPrinter& printer = applicationPrinter();
    struct Case {
        const char* name;
        QPageSize::PageSizeId application;
        QPageLayout::Orientation orientation;
        bool metric;
        QPageSize::PageSizeId view;
    };
    const Case cases[] = {
        {"metric on Letter", QPageSize::Letter, QPageLayout::Portrait, true, QPageSize::A4},
        {"metric on Letter, landscape", QPageSize::Letter, QPageLayout::Landscape, true, QPageSize::A4},
        {"inches on Letter", QPageSize::Letter, QPageLayout::Portrait, false, QPageSize::Letter},
        {"metric on A3", QPageSize::A3, QPageLayout::Portrait, true, QPageSize::A3},
    };
    // Each case applies its own starting page first, because the exchange in the case before may
    // have left the printer on A4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrinterSetup start = printer.setup();
        start.pageLayout.setPageSize(QPageSize(c.application));
        start.pageLayout.setOrientation(c.orientation);
        printer.apply(start);
        std::any view;
        printer.exchange(view, c.metric);
        // The pointer form of any_cast gives null instead of throwing when the view was left
        // empty.
        const auto* taken = std::any_cast<PrinterSetup>(&view);
        ASSERT_NE(taken, nullptr);
        EXPECT_EQ(taken->pageLayout.pageSize().id(), c.view);
        // Only the paper size is swapped: landscape Letter becomes landscape A4.
        EXPECT_EQ(taken->pageLayout.orientation(), c.orientation);
        // What prints while the view is active is its page.
        EXPECT_EQ(printer.printer().pageLayout().pageSize().id(), c.view);
    }
}


} // namespace
