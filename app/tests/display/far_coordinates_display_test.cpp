// Drawings far from the origin in the running program: lines at 1e6 and 1e9
// drawn, picked and snapped after ZOOM W as near the origin; a layout whose
// 1:200 viewports show one shape at the origin, at survey coordinates and
// at 1e9 prints it alike and smooth; a small arc seen through a viewport is
// a round curve on screen.
#include "a3_sheet_drawing.h"
#include "ctrl_p_print.h"
#include "light_pixels.h"
#include "printed_page.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include "app_state.h"
#include "screen_conversion.h"
#include "snap_info.h"
#include "view_transforms.h"


#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double Pi = 3.141592653589793;

// A red pixel (colour 1) near p: the grid and the crosshair are grey or white.
int redAround(const QImage& picture, QPoint at, int half)
{
    int count = 0;
    for (int y = at.y() - half; y <= at.y() + half; ++y)
        for (int x = at.x() - half; x <= at.x() + half; ++x)
            if (picture.rect().contains(x, y)) {
                const QRgb p = picture.pixel(x, y);
                if (qRed(p) > 150 && qGreen(p) < 90 && qBlue(p) < 90)
                    ++count;
            }
    return count;
}

struct FarLine {
    double base;
    double x0, y0, x1, y1;
};

FarLine lineAt(double base)
{
    return {base, base + 0.1, base + 1.0 / 3.0, base + 10.1, base + 5.0 + 1.0 / 3.0};
}

std::string number(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

std::string redLinesDxf(const std::vector<FarLine>& lines)
{
    std::string dxf = "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
                      "  0\nSECTION\n  2\nENTITIES\n";
    for (const FarLine& l : lines)
        dxf += "  0\nLINE\n  8\n0\n 62\n1\n 10\n" + number(l.x0) + "\n 20\n" + number(l.y0) + "\n 30\n0.0\n 11\n" +
               number(l.x1) + "\n 21\n" + number(l.y1) + "\n 31\n0.0\n";
    return dxf + "  0\nENDSEC\n  0\nEOF\n";
}

QString pointText(double x, double y)
{
    return QString::fromStdString(number(x) + "," + number(y));
}

// Lines at 1e6 and at 1e9, each shown by a typed ZOOM W as a user does:
// red along the line where the view's transform puts it and none a unit
// beside it, a click on it selects it, and LINE's pointer beside its end
// snaps to the exact end.
TEST(FarCoordinatesOnScreen, LinesAt1e6And1e9AreDrawnPickedAndSnappedAfterZoomWindow)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::vector<FarLine> lines{lineAt(1e6), lineAt(1e9)};
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "far.dxf", redLinesDxf(lines)));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    CMyView* view = shown.view;
    const auto& entities = shown.child->drawing.model.entities;
    ASSERT_EQ(entities.size(), 2u);

    // The 1e9 line first: the view opened about both.
    for (int k : {1, 0}) {
        const FarLine& l = lines[static_cast<std::size_t>(k)];
        const int32_t id = entities[static_cast<std::size_t>(k)]->id;
        const std::string at = "line at " + number(l.base);
        for (const QString& text : {QStringLiteral("ZOOM"), QStringLiteral("W"), pointText(l.base - 1, l.base - 2),
                                    pointText(l.base + 12, l.base + 8)})
            mouse.enter(text);
        ASSERT_EQ(view->commandId, 0) << at;
        mouse.moveTo(QPoint(shown.widget->width() - 4, shown.widget->height() - 4));
        view->requestRegen();
        ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
        const QImage picture = shown.widget->grabFramebuffer();
        // The window shows 13 units across: the line is long on screen.
        const QPoint start = mouse.pixelOf(l.x0, l.y0);
        const QPoint end = mouse.pixelOf(l.x1, l.y1);
        ASSERT_GT(std::abs(end.x() - start.x()), 200) << at;
        for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
            const double x = l.x0 + (l.x1 - l.x0) * t;
            const double y = l.y0 + (l.y1 - l.y0) * t;
            EXPECT_GT(redAround(picture, mouse.pixelOf(x, y), 2), 0) << at << ": not drawn at " << t;
            EXPECT_EQ(redAround(picture, mouse.pixelOf(x, y + 1.0), 2), 0) << at << ": drawn a unit off at " << t;
        }

        const double midX = (l.x0 + l.x1) / 2.0;
        const double midY = (l.y0 + l.y1) / 2.0;
        ASSERT_TRUE(mouse.click(mouse.pixelOf(midX, midY))) << at;
        EXPECT_EQ(view->getSelectedCount(), 1) << at;
        EXPECT_EQ(view->getSelectedId(0), id) << at;
        pressKey(shown.frame, Qt::Key_Escape);
        pressKey(shown.frame, Qt::Key_Escape);

        mouse.enter(QStringLiteral("LINE"));
        ASSERT_NE(view->commandId, 0) << at;
        const QPoint near(end.x() + 3, end.y());
        EXPECT_TRUE(waitFor([&] {
            shown.widget->window()->raise();
            QTest::mouseMove(shown.widget, near);
            return view->snapInfo.kind == SnapKindEndPointTaken;
        })) << at;
        EXPECT_NEAR(view->pickPoint.x + view->coordOffset.x, l.x1, 1e-6) << at;
        EXPECT_NEAR(view->pickPoint.y + view->coordOffset.y, l.y1, 1e-6) << at;
        pressKey(shown.frame, Qt::Key_Escape);
        pressKey(shown.frame, Qt::Key_Escape);
        ASSERT_EQ(view->commandId, 0) << at;
    }
}

// Model space in metres: at the origin, at E 512350 / N 5432060 and at 1e9
// the same 20 x 10 rectangle with a half circle of radius 4.5 on the middle
// of its lower edge, and near the origin an arc of radius 1/3. The A3
// layout "Sheet" shows each rectangle through a 1:200 viewport of 120 x 80
// mm (1 m is 5 mm), the three side by side about the sheet's middle.
const char* const SurveyLayoutScript =
    "import ezdxf, sys\n"
    "doc = ezdxf.new('R2000', setup=True, units=6)\n"
    "doc.header[chr(36) + 'MEASUREMENT'] = 1\n"
    "msp = doc.modelspace()\n"
    "sheet = doc.layouts.new('Sheet')\n"
    "sheet.page_setup(size=(420, 297), margins=(10, 10, 10, 10), units='mm')\n"
    "for k, (x, y) in enumerate([(0, 0), (512350, 5432060), (1e9, 1e9)]):\n"
    "    msp.add_lwpolyline([(x, y), (x + 20, y), (x + 20, y + 10), (x, y + 10)], close=True)\n"
    "    msp.add_arc((x + 10, y), 4.5, 0, 180)\n"
    "    sheet.add_viewport(center=(65 + 135 * k, 138.5), size=(120, 80), view_center_point=(x + 10, y + 5),"
    " view_height=16)\n"
    "msp.add_arc((4, 6), 1 / 3, 0, 270)\n"
    "doc.saveas(sys.argv[1])\n"
    "print('written')";

// Ink pixels' box within a rectangle of the page (pixels).
struct InkBox {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

InkBox inkBox(const GreyPage& page, int x0, int y0, int x1, int y1)
{
    InkBox box;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (page.inkAt(x, y)) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The mean distance from (cx, cy) of the ink along the ray at the angle,
// between the two distances (all in pixels); -1 without ink.
double inkDistanceAlong(const GreyPage& page, double cx, double cy, double angle, double from, double to)
{
    double sum = 0.0;
    int n = 0;
    for (double d = from; d <= to; d += 0.25) {
        const int x = static_cast<int>(std::lround(cx + d * std::cos(angle)));
        const int y = static_cast<int>(std::lround(cy - d * std::sin(angle)));
        if (page.darkAt(x, y)) {
            sum += d;
            ++n;
        }
    }
    return n > 0 ? sum / n : -1.0;
}

TEST(FarCoordinatesPrint, ViewportsAtTheOriginAtSurveyCoordinatesAndAt1e9PrintAlikeAndSmooth)
{
    if (const std::string missing = printedPdfToolsMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    AppFixture run;
    if (const std::string missing = pdfPrintingMissing(); !missing.empty())
        GTEST_SKIP() << missing;
    CMainFrame* frame = nullptr;
    FirstView first;
    CMyView* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        startOnLayoutTab(run, run.files.file("survey.dxf"), SurveyLayoutScript, QStringLiteral("Sheet"), frame, first, sheet));
    QWidget* widget = first.child->widgetOfView(sheet);

    const QString pdf = QString::fromStdString(run.files.file("survey.pdf"));
    ASSERT_TRUE(printWithCtrlP(frame, widget, pdf));

    GreyPage page;
    const int dpi = 300;
    ASSERT_TRUE(rasterisePage(pdf, dpi, QString::fromStdString(run.files.file("survey")), page));
    const double perMm = dpi / 25.4;
    const double middleX = page.width / 2.0;
    const double middleY = page.height / 2.0;
    const char* const places[3] = {"origin", "survey coordinates", "1e9"};
    double widths[3] = {0, 0, 0};
    double heights[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        // The viewport's middle on the page; its frame lies 60 x 40 mm about it.
        const double cx = middleX + (135.0 * (k - 1)) * perMm;
        const double cy = middleY;
        const InkBox box = inkBox(page, static_cast<int>(cx - 57 * perMm), static_cast<int>(cy - 37 * perMm),
                                  static_cast<int>(cx + 57 * perMm), static_cast<int>(cy + 37 * perMm));
        ASSERT_GE(box.right, 0) << places[k] << ": nothing printed";
        widths[k] = (box.right - box.left + 1) / perMm;
        heights[k] = (box.bottom - box.top + 1) / perMm;
        // 20 x 10 m at 1:200, and the printed line's width.
        EXPECT_NEAR(widths[k], 100.25, 0.2) << places[k];
        EXPECT_NEAR(heights[k], 50.25, 0.2) << places[k];
        // The half circle: 22.5 mm about the middle of the rectangle's lower
        // edge, whose line is a quarter millimetre wide.
        const double arcX = (box.left + box.right + 1) / 2.0;
        const double arcY = box.bottom + 0.5 - 0.125 * perMm;
        for (int degrees = 10; degrees <= 170; degrees += 8) {
            const double d = inkDistanceAlong(page, arcX, arcY, degrees * Pi / 180.0, 20.0 * perMm, 25.0 * perMm);
            EXPECT_NEAR(d / perMm, 22.5, 0.2) << places[k] << " at " << degrees << " degrees";
        }
    }
    for (int k = 1; k < 3; ++k) {
        EXPECT_NEAR(widths[k], widths[0], 0.1) << places[k];
        EXPECT_NEAR(heights[k], heights[0], 0.1) << places[k];
    }
}

// The arc of radius 1/3 seen through the 1:200 viewport, the sheet zoomed in
// on it by a typed ZOOM W: its pixels lie on the circle, not on chords.
TEST(FarCoordinatesOnScreen, SmallArcThroughAViewportIsRound)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is missing";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    CMainFrame* frame = nullptr;
    FirstView first;
    CMyView* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(
        startOnLayoutTab(run, run.files.file("arc.dxf"), SurveyLayoutScript, QStringLiteral("Sheet"), frame, first, sheet));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.child->widgetOfView(sheet));
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(sheet->paperSpaceActive);
    MouseOnScreen mouse(frame, widget, sheet);

    // The arc's centre (4, 6) lies 6 m left of and 1 m above the first
    // viewport's view centre: on the sheet (35, 143.5), radius 5/3 mm.
    const double centreX = 35.0, centreY = 143.5, radius = 5.0 / 3.0;
    for (const QString& text : {QStringLiteral("ZOOM"), QStringLiteral("W"), QStringLiteral("32.5,141"),
                                QStringLiteral("37.5,146")})
        mouse.enter(text);
    ASSERT_EQ(sheet->commandId, 0);
    mouse.moveTo(QPoint(widget->width() - 4, widget->height() - 4));
    sheet->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !sheet->sceneDirty; }));
    const QImage picture = widget->grabFramebuffer();
    double cx = 0.0, cy = 0.0, ex = 0.0, ey = 0.0;
    ASSERT_TRUE(projectToWindow(centreX, centreY, cx, cy, sheet->paperTransform));
    ASSERT_TRUE(projectToWindow(centreX + radius, centreY, ex, ey, sheet->paperTransform));
    const double pixels = ex - cx;
    ASSERT_GT(pixels, 100.0) << "the zoom must show the arc large";

    GreyPage grey;
    grey.width = picture.width();
    grey.height = picture.height();
    grey.pixels.resize(static_cast<std::size_t>(grey.width) * grey.height);
    for (int y = 0; y < grey.height; ++y)
        for (int x = 0; x < grey.width; ++x)
            grey.pixels[static_cast<std::size_t>(y) * grey.width + x] = static_cast<unsigned char>(qGray(picture.pixel(x, y)));
    for (int degrees = 5; degrees <= 265; degrees += 6) {
        const double d = inkDistanceAlong(grey, cx, cy, degrees * Pi / 180.0, pixels * 0.8, pixels * 1.2);
        EXPECT_NEAR(d, pixels, 1.5) << "at " << degrees << " degrees";
    }
}

} // namespace
