// Printing from the running program as a user does: lines typed or a drawing
// opened, ZOOM E, Ctrl+P (or the preview's Print button) to the PDF printer,
// the page read back through poppler.
#include "modal_dialog_watch.h"
#include "printed_page.h"
#include "running_program.h"
#include "shown_drawing.h"

#include "application_printer.h"
#include "print_commands.h"
#include "screen_conversion.h"

#include <QAction>
#include <QCursor>
#include <QLineF>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

// A drawing of the two diagonals of a 100 x 100 square (by layer), the
// horizontal middle line of 0.50 mm and a line at y = 40 of the default
// lineweight.
const char* const LinesDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\n0\n 10\n-50\n 20\n-50\n 30\n0\n 11\n50\n 21\n50\n 31\n0\n"
    "  0\nLINE\n  8\n0\n 10\n-50\n 20\n50\n 30\n0\n 11\n50\n 21\n-50\n 31\n0\n"
    "  0\nLINE\n  8\n0\n370\n50\n 10\n-50\n 20\n0\n 30\n0\n 11\n50\n 21\n0\n 31\n0\n"
    "  0\nLINE\n  8\n0\n370\n-3\n 10\n-20\n 20\n40\n 30\n0\n 11\n20\n 21\n40\n 31\n0\n"
    "  0\nENDSEC\n  0\nEOF\n";

class PrintedPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!havePoppler())
            GTEST_SKIP() << "poppler-utils are missing";
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no display with GL";
        pdf_ = QString::fromStdString(run_.files.file("page.pdf"));
        previous_ = setPdfFileChooser([this](const QString&) { return pdf_; });
    }
    void TearDown() override { setPdfFileChooser(previous_); }

    // Starts the program on a file and waits for its model view.
    void start(const std::string& path)
    {
        ASSERT_TRUE(run_.start({QString::fromStdString(path)}));
        frame_ = run_.app->mainFrame();
        frame_->showNormal();
        frame_->resize(1000, 700);
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame_, shown_));
        ASSERT_TRUE(waitFor([&] { return shown_.widget->width() > 500 && shown_.widget->height() > 300; }));
    }
    void startEmpty()
    {
        const std::string path = run_.files.file("empty.dxf");
        std::ofstream(path) << EmptyDxf;
        start(path);
    }
    void enter(const char* line) { enterLine(frame_, shown_.widget, QString::fromLatin1(line)); }
    // Typed lines, with the mouse resting outside the drawing: a point
    // step's boxes follow the cursor, and a late move would take a
    // half-typed coordinate from it.
    void drawLines(std::initializer_list<QLineF> lines)
    {
        QCursor::setPos(frame_->mapToGlobal(QPoint(2, 2)));
        ASSERT_TRUE(waitFor([&] { return !shown_.widget->underMouse(); }));
        for (const QLineF& l : lines) {
            enter("LINE");
            enter(qPrintable(QStringLiteral("%1,%2").arg(l.x1()).arg(l.y1())));
            enter(qPrintable(QStringLiteral("%1,%2").arg(l.x2()).arg(l.y2())));
            enter("");
        }
        ASSERT_TRUE(waitFor([&] { return shown_.view->commandId == 0; }));
    }
    void zoomExtents()
    {
        enter("ZOOM");
        enter("E");
        ASSERT_TRUE(waitFor([&] { return shown_.view->commandId == 0 && !shown_.view->sceneDirty; }));
    }
    // The print shortcuts, typed where the keyboard is.
    void keys(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        frame_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame_, 30000));
        shown_.widget->setFocus(Qt::OtherFocusReason);
        pressKey(frame_, key, modifiers);
    }
    void printWithCtrlP()
    {
        ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_P, Qt::ControlModifier));
        // Drawn on the software renderer: allow a loaded machine.
        ASSERT_TRUE(waitFor([&] { return QFile::exists(pdf_) && QFile(pdf_).size() > 0; }, 120000));
        EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();
    }

    // Where a drawing point lands on the page, in pixels at dpi: the window
    // is centred on the printable area and scaled until it fills it in one
    // direction.
    QPointF onPage(double x, double y, int dpi) const
    {
        const CMyView& view = *shown_.view;
        int px = 0, py = 0;
        worldToScreen(x - view.coordOffset.x, y - view.coordOffset.y, px, py, view.modelTransform);
        const QRect area = applicationPrinter().printer().pageLayout().paintRectPixels(dpi);
        const double scale =
            std::min(static_cast<double>(area.width()) / view.clientWidth, static_cast<double>(area.height()) / view.clientHeight);
        return {area.center().x() + 0.5 + (px - view.clientWidth / 2.0) * scale,
                area.center().y() + 0.5 + (py - view.clientHeight / 2.0) * scale};
    }

    QString base(const char* name) const { return QString::fromStdString(run_.files.file(name)); }

    AppFixture run_;
    CMainFrame* frame_ = nullptr;
    FirstView shown_;
    QString pdf_;
    PdfFileChooser previous_;
};

// The first page's size in points as pdfinfo gives it; empty when unknown.
QSizeF pdfPageSize(const QString& pdf)
{
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
    return size.hasMatch() ? QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()) : QSizeF();
}

// The name of the first page's paper as pdfinfo gives it.
QString pdfPaperName(const QString& pdf)
{
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {pdf});
    const QRegularExpressionMatch name = QRegularExpression(QStringLiteral("Page size:.*pts \\((\\w+)\\)")).match(info);
    return name.hasMatch() ? name.captured(1) : QString();
}

int inkAround(const GreyPage& page, QPointF at, int half)
{
    int n = 0;
    for (int y = static_cast<int>(at.y()) - half; y <= static_cast<int>(at.y()) + half; ++y)
        for (int x = static_cast<int>(at.x()) - half; x <= static_cast<int>(at.x()) + half; ++x)
            n += page.inkAt(x, y) ? 1 : 0;
    return n;
}

double whiteShare(const GreyPage& page)
{
    const auto white = std::count_if(page.pixels.begin(), page.pixels.end(), [](unsigned char p) { return p > 200; });
    return static_cast<double>(white) / static_cast<double>(page.pixels.size());
}

// The cross typed in model space prints on white paper, end to end.
TEST_F(PrintedPage, TypedCrossPrintsOnWhitePaperEndToEnd)
{
    ASSERT_NO_FATAL_FAILURE(startEmpty());
    ASSERT_NO_FATAL_FAILURE(drawLines({{-50, -50, 50, 50}, {-50, 50, 50, -50}}));
    ASSERT_NO_FATAL_FAILURE(zoomExtents());
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());

    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf_, 50, base("cross"), page));
    EXPECT_GE(whiteShare(page), 0.85);

    // Both diagonals end to end, and nothing else: no grid, no axis icon.
    ASSERT_TRUE(rasterisePage(pdf_, 150, base("cross150"), page));
    const struct {
        double x, y;
    } ends[] = {{-50, -50}, {50, 50}, {-50, 50}, {50, -50}, {0, 0}};
    for (const auto& end : ends) {
        const QPointF at = onPage(end.x, end.y, 150);
        EXPECT_GT(inkAround(page, at, 4), 0) << end.x << "," << end.y << " at " << at.x() << "," << at.y();
    }
    const QPointF corner = onPage(-50, 50, 150);
    EXPECT_EQ(inkAround(page, QPointF(corner.x() - 40, corner.y() - 40), 25), 0);
}

// A line of 0.50 mm prints 0.5 mm wide, one of the default lineweight
// 0.25 mm, within one dot at 600 dpi.
TEST_F(PrintedPage, LineweightPrintsItsMillimetres)
{
    const std::string path = run_.files.file("lines.dxf");
    std::ofstream(path) << LinesDxf;
    ASSERT_NO_FATAL_FAILURE(start(path));
    ASSERT_NO_FATAL_FAILURE(zoomExtents());
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    // A drawing without $MEASUREMENT is metric: its first page is A4.
    EXPECT_EQ(pdfPaperName(pdf_), QStringLiteral("A4"));

    const struct {
        const char* name;
        double x, y, mm;
    } lines[] = {{"0.50 mm", 25, 0, 0.50}, {"default", 0, 40, 0.25}};
    for (const auto& line : lines) {
        const QPointF at = onPage(line.x, line.y, 600);
        const QRect crop(static_cast<int>(at.x()) - 20, static_cast<int>(at.y()) - 60, 41, 121);
        GreyPage page;
        ASSERT_TRUE(rasterisePage(pdf_, 600, base("width"), page, crop));
        int longest = 0;
        for (int x = 0; x < page.width; ++x) {
            int run = 0;
            for (int y = 0; y < page.height; ++y) {
                run = page.darkAt(x, y) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        EXPECT_NEAR(longest, line.mm * 600 / 25.4, 1.0) << line.name;
    }
}

// Landscape in the page set-up: the page turns, the drawing fills its long
// side, and the layout's sheet turns too.
TEST_F(PrintedPage, LandscapePageSetUpTurnsThePageAndTheLayoutSheet)
{
    ASSERT_NO_FATAL_FAILURE(startEmpty());
    ASSERT_NO_FATAL_FAILURE(drawLines({{-150, -50, 150, 50}, {-150, 50, 150, -50}}));
    ASSERT_NO_FATAL_FAILURE(zoomExtents());

    bool turned = false;
    ModalDialogWatch<QPageSetupDialog> watch([&](QPageSetupDialog* dialog) {
        for (QRadioButton* button : dialog->findChildren<QRadioButton*>())
            if (button->text().remove('&') == QStringLiteral("Landscape")) {
                button->click();
                turned = true;
            }
        dialog->accept();
    });
    ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_F2, Qt::ControlModifier | Qt::ShiftModifier));
    ASSERT_TRUE(turned);
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());

    // The page the program chose for the drawing, turned: wider than high.
    const QSizeF chosen = applicationPrinter().printer().pageLayout().fullRect(QPageLayout::Point).size();
    EXPECT_GT(chosen.width(), chosen.height());
    const QSizeF printed = pdfPageSize(pdf_);
    EXPECT_NEAR(printed.width(), chosen.width(), 0.5);
    EXPECT_NEAR(printed.height(), chosen.height(), 0.5);
    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf_, 150, base("landscape"), page));
    ASSERT_GT(page.width, page.height);
    int left = page.width, right = -1;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.inkAt(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    EXPECT_GE(right - left, 0.8 * page.width);
    for (double x : {-150.0, 150.0})
        for (double y : {-50.0, 50.0})
            EXPECT_GT(inkAround(page, onPage(x, y, 150), 4), 0) << x << "," << y;

    CMyView* layout = shown_.child->getViewOfTab(1);
    ASSERT_NE(layout, nullptr);
    shown_.child->tabView()->setCurrentIndex(1);
    ASSERT_TRUE(waitFor([&] {
        return frame_->currentView == layout && layout->glReady && !activationPending(*shown_.child, layout) &&
               !layout->sceneDirty;
    }));
    EXPECT_GT(layout->paperFrameWidth, layout->paperFrameHeight);
    // On screen the sheet is white inside the grey mask: wider than high.
    const QImage shot = shown_.child->widgetOfView(layout)->grab().toImage();
    auto sheetRun = [&](bool across) {
        const int n = across ? shot.width() : shot.height();
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            const QRgb p = across ? shot.pixel(i, shot.height() / 2) : shot.pixel(shot.width() / 2, i);
            if (qGray(p) > 200) {
                first = first < 0 ? i : first;
                last = i;
            }
        }
        return last - first;
    };
    EXPECT_GT(sheetRun(true), sheetRun(false) * 1.2);
}

// The preview's Print button writes the page at the printer's resolution.
TEST_F(PrintedPage, PreviewPrintButtonPrintsAtThePrinterResolution)
{
    ASSERT_NO_FATAL_FAILURE(startEmpty());
    ASSERT_NO_FATAL_FAILURE(drawLines({{-50, -50, 50, 50}}));
    ASSERT_NO_FATAL_FAILURE(zoomExtents());
    bool pressed = false;
    ModalDialogWatch<QPrintPreviewDialog> watch([&](QPrintPreviewDialog* dialog) {
        for (QAction* action : dialog->findChildren<QAction*>())
            if (action->text() == QStringLiteral("Print") && !pressed) {
                pressed = true;
                action->trigger();
            }
        if (dialog->isVisible())
            dialog->reject();
    });
    ASSERT_NO_FATAL_FAILURE(keys(Qt::Key_F2, Qt::ControlModifier));
    ASSERT_TRUE(pressed);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(pdf_) && QFile(pdf_).size() > 0; }, 120000));
    const QString images = popplerOutput(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf_});
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi ...
    const QStringList rows = images.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 3) << images.toStdString();
    const QStringList columns = rows[2].split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    ASSERT_GE(columns.size(), 14) << images.toStdString();
    EXPECT_NEAR(columns[12].toDouble(), 600, 10) << images.toStdString();
    EXPECT_NEAR(columns[13].toDouble(), 600, 10) << images.toStdString();
    EXPECT_TRUE(run_.messages.isEmpty()) << run_.messages.join('\n').toStdString();
}

// A real floor plan after ZOOM E keeps its title on the page.
TEST_F(PrintedPage, FloorPlanKeepsItsTitleOnThePage)
{
    const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / "skymakerolof-dxf/floorplan.dxf";
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    ASSERT_NO_FATAL_FAILURE(start(path.string()));
    ASSERT_NO_FATAL_FAILURE(zoomExtents());
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());

    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf_, 100, base("floorplan"), page));
    EXPECT_GE(whiteShare(page), 0.7);
    // "FLOOR PLAN": text of height 91.6 at (-627.1, -495.1), its first
    // letters well inside the first 300 units.
    const QPointF a = onPage(-627.1, -495.1 + 91.6, 100);
    const QPointF b = onPage(-627.1 + 300, -495.1, 100);
    const QRect title = QRectF(a, b).toAlignedRect();
    ASSERT_TRUE(QRect(0, 0, page.width, page.height).contains(title)) << title.x() << "," << title.y();
    int dark = 0;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            dark += page.inkAt(x, y) ? 1 : 0;
    EXPECT_GT(dark, title.width() * title.height() / 10);
}

} // namespace

namespace {

// An inch drawing of circles of radius 1, 10, 100, 1000 and 10000 on the
// CENTER linetype of the support file, their east points 20 apart on y = 0.
struct CenterCircle {
    double r;
    double eastX;
};
const CenterCircle CenterCircles[] = {{1, -45}, {10, -20}, {100, 0}, {1000, 20}, {10000, 40}};

std::string centerCirclesDxf()
{
    std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$MEASUREMENT\n 70\n0\n"
                      "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                      "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCENTER\n  0\nENDTAB\n  0\nENDSEC\n"
                      "  0\nSECTION\n  2\nENTITIES\n";
    for (const CenterCircle& c : CenterCircles)
        dxf += "  0\nCIRCLE\n  8\n0\n 10\n" + std::to_string(c.eastX - c.r) + "\n 20\n0\n 30\n0\n 40\n" +
               std::to_string(c.r) + "\n";
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

} // namespace

// Every circle prints its dashes: along each, near its east point, ink with
// gaps between, whatever its radius.
TEST_F(PrintedPage, CenterLineCirclesPrintDashedAtEveryRadius)
{
    const std::string path = run_.files.file("circles.dxf");
    std::ofstream(path) << centerCirclesDxf();
    ASSERT_NO_FATAL_FAILURE(start(path));
    shown_.view->zoomWindow(-50, -30, 50, 30, 0);
    shown_.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !shown_.view->sceneDirty; }));
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());
    // An inch drawing keeps Letter.
    EXPECT_EQ(pdfPaperName(pdf_), QStringLiteral("letter"));

    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf_, 300, base("circles"), page));
    for (const CenterCircle& c : CenterCircles) {
        int inked = 0;
        int blank = 0;
        const double reach = std::min(8.0, M_PI * c.r);
        for (double s = -reach; s <= reach; s += 0.02) {
            const double t = s / c.r;
            const QPointF at = onPage(c.eastX - c.r + c.r * std::cos(t), c.r * std::sin(t), 300);
            (inkAround(page, at, 1) > 0 ? inked : blank) += 1;
        }
        EXPECT_GT(inked, blank) << "radius " << c.r; // dashes of 1.5 in every 2 units
        EXPECT_GT(blank, 10) << "radius " << c.r;
    }
}

namespace {

// The same sizes as ellipses of ratio 0.5, each full ellipse's east point
// (where its pattern starts) on y = 0.
std::string centerEllipsesDxf()
{
    std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  9\n$MEASUREMENT\n 70\n0\n"
                      "  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1\n"
                      "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCENTER\n  0\nENDTAB\n  0\nENDSEC\n"
                      "  0\nSECTION\n  2\nENTITIES\n";
    for (const CenterCircle& c : CenterCircles)
        dxf += "  0\nELLIPSE\n  8\n0\n 10\n" + std::to_string(c.eastX - c.r) + "\n 20\n0\n 30\n0\n 11\n" +
               std::to_string(c.r) + "\n 21\n0\n 31\n0\n 40\n0.5\n 41\n0\n 42\n6.283185307179586\n";
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

} // namespace

// Ellipses print their dashes as circles do: ink with gaps between along
// each, either side of its east point.
TEST_F(PrintedPage, CenterLineEllipsesPrintDashedAtEverySize)
{
    const std::string path = run_.files.file("ellipses.dxf");
    std::ofstream(path) << centerEllipsesDxf();
    ASSERT_NO_FATAL_FAILURE(start(path));
    shown_.view->zoomWindow(-50, -30, 50, 30, 0);
    shown_.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !shown_.view->sceneDirty; }));
    ASSERT_NO_FATAL_FAILURE(printWithCtrlP());

    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf_, 300, base("ellipses"), page));
    for (const CenterCircle& c : CenterCircles) {
        const double a = c.r;
        const double b = c.r / 2;
        int inked = 0;
        int blank = 0;
        // Near the east point the outline runs b units a radian.
        const double reach = std::min(8.0 / b, M_PI);
        for (double t = -reach; t <= reach; t += 0.02 / b) {
            const QPointF at = onPage(c.eastX - a + a * std::cos(t), b * std::sin(t), 300);
            (inkAround(page, at, 1) > 0 ? inked : blank) += 1;
        }
        EXPECT_GT(inked, blank) << "major radius " << a; // dashes of 1.5 in every 2 units
        EXPECT_GT(blank, 10) << "major radius " << a;
    }
}
