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
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a system printer is installed";
    ApplicationPrinter& printer = applicationPrinter();
    EXPECT_TRUE(printer.pdfOnly());
    EXPECT_EQ(printer.printer().outputFormat(), QPrinter::PdfFormat);
    EXPECT_EQ(printer.printer().resolution(), 600);
    EXPECT_EQ(printer.printer().pageLayout().pageSize().id(), QPageSize::Letter);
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
    landscape.pageLayout.setOrientation(QPageLayout::Landscape);
    layout = landscape;
    printer.exchange(layout);
    EXPECT_EQ(printer.printer().pageLayout().orientation(), QPageLayout::Landscape);

    printer.exchange(model); // back to the model view: portrait again
    EXPECT_EQ(printer.printer().pageLayout().orientation(), QPageLayout::Portrait);
}

} // namespace
