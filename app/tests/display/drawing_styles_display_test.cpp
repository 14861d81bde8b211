// Drawings ezdxf writes the way other programs write them, opened in the
// running program: linetypes drawn at the drawing's $LTSCALE times each
// entity's own scale (on screen and on the printed sheet, and again after
// LTSCALE is typed), block parts on layer "0" drawn in their reference's
// layer colour, a layer's true colour drawn for what lies on it, and Ctrl+S
// writing the scales and the true colour back.
#include "a3_sheet_drawing.h"
#include "ctrl_p_print.h"
#include "ctrl_s_save.h"
#include "ezdxf_drawing_on_screen.h"
#include "keyboard_typing.h"
#include "light_pixels.h"
#include "panes_command_window.h"
#include "printed_page.h"

#include "screen_conversion.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include <functional>
#include <string>

namespace {

class DrawingStyles : public EzdxfDrawingOnScreen {
protected:
    // Of samples points spread along y = row from x0 to x1, how many have a
    // lit pixel within one pixel.
    int litAlong(const std::function<bool(QPoint)>& litNear, double x0, double x1, double row, int samples) const
    {
        int lit = 0;
        for (int i = 0; i < samples; ++i)
            lit += litNear(mouse->pixelOf(x0 + (x1 - x0) * i / (samples - 1), row)) ? 1 : 0;
        return lit;
    }
};

// A colour page of the printed PDF (PPM), its pixel at a point of the page.
struct ColourPage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    QRgb at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return qRgb(255, 255, 255);
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
        return qRgb(rgb[i], rgb[i + 1], rgb[i + 2]);
    }
};

bool rasteriseInColour(const QString& pdf, int dpi, const QString& base, ColourPage& page)
{
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi),
                                                   QStringLiteral("-singlefile"), pdf, base});
    std::ifstream in(QFile::encodeName(base + QStringLiteral(".ppm")).constData(), std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || page.width < 1 || page.height < 1)
        return false;
    page.rgb.resize(static_cast<std::size_t>(page.width) * page.height * 3);
    in.read(reinterpret_cast<char*>(page.rgb.data()), static_cast<std::streamsize>(page.rgb.size()));
    return static_cast<bool>(in);
}

bool isRed(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80;
}

bool isOrange(QRgb p)
{
    return qRed(p) > 180 && qGreen(p) > 80 && qGreen(p) < 180 && qBlue(p) < 80;
}

// Any pixel of the colour within `half` pixels of the point.
bool colourNear(const std::function<QRgb(int, int)>& pixel, QPoint at, int half, bool (*colour)(QRgb))
{
    for (int y = at.y() - half; y <= at.y() + half; ++y)
        for (int x = at.x() - half; x <= at.x() + half; ++x)
            if (colour(pixel(x, y)))
                return true;
    return false;
}

} // namespace

TEST_F(DrawingStyles, LinetypesTakeTheDrawingAndEntityScalesOnScreenOnPaperAndWhenLtscaleIsTyped)
{
    // DASHED is 0.5 dash, 0.25 gap: at $LTSCALE 300 a repeat is 225 units,
    // some 18 pixels at zoom extents of lines 10,000 long.
    ASSERT_NO_FATAL_FAILURE(open("scales.dxf",
                                 "d.header['$LTSCALE'] = 300\n"
                                 "d.header['$CELTSCALE'] = 0.5\n"
                                 "m.add_line((0, 0), (10000, 0), dxfattribs={'linetype': 'DASHED'})\n"
                                 "m.add_line((0, 1500), (10000, 1500), "
                                 "dxfattribs={'linetype': 'DASHED', 'ltscale': 0.005})\n"
                                 "m.add_line((0, 3000), (10000, 3000), "
                                 "dxfattribs={'linetype': 'HIDDEN', 'ltscale': 3})\n"
                                 "m.add_line((0, 4500), (10000, 4500))\n"));
    const ViewPicture picture = quietPicture(first, widget, *mouse, -500.0, -1000.0, 10500.0, 5500.0);
    const auto litOnScreen = [&](QPoint p) { return picture.litIn(QRect(p.x() - 1, p.y() - 1, 3, 3)) > 0; };
    const int samples = 300;
    const struct {
        const char* what;
        double row;
        bool dashed;
    } rows[] = {
        {"DASHED at $LTSCALE 300", 0.0, true},
        {"DASHED at $LTSCALE 300 and its own 0.005: too fine, solid", 1500.0, false},
        {"HIDDEN at $LTSCALE 300 and its own 3", 3000.0, true},
        {"continuous", 4500.0, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const int lit = litAlong(litOnScreen, 50.0, 9950.0, row.row, samples);
        if (row.dashed) {
            EXPECT_LT(lit, samples * 9 / 10);
            EXPECT_GT(lit, samples / 4);
        } else {
            EXPECT_EQ(lit, samples);
        }
    }

    // Printed: the window's view on white paper, dark where the lines are.
    const QString pdf = QString::fromStdString(run.files.file("scales.pdf"));
    ASSERT_TRUE(printWithCtrlP(frame, widget, pdf));
    GreyPage page;
    ASSERT_TRUE(rasterisePage(pdf, 150, QString::fromStdString(run.files.file("scales-page")), page));
    // The lines are bands of ink rows, the continuous line (y 4500) on top
    // and DASHED (y 0) at the bottom; a band's columns with ink over the
    // span from its first to its last.
    struct Band {
        int top = 0;
        int bottom = 0;
    };
    std::vector<Band> bands;
    for (int y = 0; y < page.height; ++y) {
        bool ink = false;
        for (int x = 0; x < page.width && !ink; ++x)
            ink = page.inkAt(x, y);
        if (!ink)
            continue;
        if (bands.empty() || bands.back().bottom + 1 < y)
            bands.push_back({y, y});
        else
            bands.back().bottom = y;
    }
    ASSERT_EQ(bands.size(), 4u);
    const auto coverage = [&](const Band& band) {
        int left = page.width;
        int right = -1;
        int ink = 0;
        for (int x = 0; x < page.width; ++x) {
            bool any = false;
            for (int y = band.top; y <= band.bottom; ++y)
                any = any || page.inkAt(x, y);
            if (any) {
                left = std::min(left, x);
                right = std::max(right, x);
                ++ink;
            }
        }
        return std::make_pair(right - left + 1, ink);
    };
    const auto [solidSpan, solidInk] = coverage(bands.front());
    const auto [fineSpan, fineInk] = coverage(bands[2]);
    const auto [dashedSpan, dashedInk] = coverage(bands.back());
    EXPECT_GT(solidSpan, page.width / 3);
    EXPECT_EQ(solidInk, solidSpan) << "the continuous line prints solid";
    EXPECT_EQ(fineInk, fineSpan) << "a pattern too fine for the dots prints solid";
    EXPECT_GT(dashedSpan, solidSpan * 9 / 10);
    EXPECT_LT(dashedInk, dashedSpan * 9 / 10) << "DASHED at $LTSCALE 300 prints dashed";
    EXPECT_GT(dashedInk, dashedSpan / 2);

    // LTSCALE typed back to 1: the same line is a solid one at this zoom.
    enterTyped(frame, widget, QStringLiteral("LTSCALE"));
    enterTyped(frame, widget, QStringLiteral("1"));
    const ViewPicture after = quietPicture(first, widget, *mouse, -500.0, -1000.0, 10500.0, 5500.0);
    const auto litAfter = [&](QPoint p) { return after.litIn(QRect(p.x() - 1, p.y() - 1, 3, 3)) > 0; };
    EXPECT_EQ(litAlong(litAfter, 50.0, 9950.0, 0.0, samples), samples);
    enterTyped(frame, widget, QStringLiteral("LTSCALE"));
    enterTyped(frame, widget, QStringLiteral("300"));

    // A new line takes $CELTSCALE.
    enterTyped(frame, widget, QStringLiteral("LINE"));
    enterTyped(frame, widget, QStringLiteral("0,6000"));
    enterTyped(frame, widget, QStringLiteral("100,6000"));
    enterTyped(frame, widget, QString());

    ASSERT_TRUE(first.child->document()->isModified());
    saveWithCtrlS(run, frame, first.widget, first.child->document());
    ASSERT_FALSE(first.child->document()->isModified());
    const std::string saved = ezdxfPrints("import ezdxf,sys\n"
                                          "d=ezdxf.readfile(sys.argv[1])\n"
                                          "h=d.header\n"
                                          "print(h[chr(36) + 'LTSCALE'], h[chr(36) + 'CELTSCALE'])\n"
                                          "for e in d.modelspace().query('LINE'):\n"
                                          "    print(e.dxf.linetype, e.dxf.ltscale)\n",
                                          path);
    EXPECT_EQ(saved, "300.0 0.5\n"
                     "DASHED 1.0\n"
                     "DASHED 0.005\n"
                     "HIDDEN 3.0\n"
                     "ByLayer 1.0\n"
                     "ByLayer 0.5");
}

TEST_F(DrawingStyles, BlockPartsOnLayerZeroAndTrueColourLayersDrawInTheirLayersColour)
{
    ASSERT_NO_FATAL_FAILURE(open("colours.dxf",
                                 "d.layers.add('RED', color=1)\n"
                                 "tc = d.layers.add('TC', color=6)\n"
                                 "tc.rgb = (255, 128, 0)\n"
                                 "b = d.blocks.new('B')\n"
                                 "b.add_circle((0, 0), 5)\n"
                                 "b.add_line((-5, -7), (5, -7), dxfattribs={'color': 0})\n"
                                 "n = d.blocks.new('N')\n"
                                 "n.add_blockref('B', (0, 0))\n"
                                 "m.add_blockref('B', (0, 0), dxfattribs={'layer': 'RED'})\n"
                                 "m.add_blockref('B', (20, 0), dxfattribs={'layer': 'TC'})\n"
                                 "m.add_blockref('N', (40, 0), dxfattribs={'layer': 'RED'})\n"
                                 "m.add_line((-5, 12), (45, 12), dxfattribs={'layer': 'TC'})\n",
                                 "R2010"));
    const ViewPicture picture = quietPicture(first, widget, *mouse, -10.0, -15.0, 50.0, 20.0);
    const auto onScreen = [&](int x, int y) {
        const int px = static_cast<int>(x * picture.ratio);
        const int py = static_cast<int>(y * picture.ratio);
        return picture.shot.valid(px, py) ? picture.shot.pixel(px, py) : qRgb(0, 0, 0);
    };
    const struct {
        const char* what;
        double x, y;
        bool (*colour)(QRgb);
    } rows[] = {
        {"layer-0 circle of a reference on a red layer", 0.0, 5.0, isRed},
        {"ByBlock line of a reference on a red layer", 0.0, -7.0, isRed},
        {"layer-0 circle of a reference on a true-colour layer", 20.0, 5.0, isOrange},
        {"ByBlock line of a reference on a true-colour layer", 20.0, -7.0, isOrange},
        {"layer-0 circle of a nested reference on layer 0, outer on red", 40.0, 5.0, isRed},
        {"line on a true-colour layer", 10.0, 12.0, isOrange},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(colourNear(onScreen, mouse->pixelOf(row.x, row.y), 2, row.colour));
    }

    // Printed in colour, the same parts in the same colours.
    const QString pdf = QString::fromStdString(run.files.file("colours.pdf"));
    ASSERT_TRUE(printWithCtrlP(frame, widget, pdf));
    ColourPage page;
    ASSERT_TRUE(rasteriseInColour(pdf, 100, QString::fromStdString(run.files.file("colours-page")), page));
    const auto onPaper = [&](int x, int y) { return page.at(x, y); };
    int red = 0;
    int orange = 0;
    for (int y = 0; y < page.height; y += 1)
        for (int x = 0; x < page.width; x += 1) {
            red += isRed(onPaper(x, y)) ? 1 : 0;
            orange += isOrange(onPaper(x, y)) ? 1 : 0;
        }
    // Two red circles and a red line, one orange circle and two orange lines.
    EXPECT_GT(red, 100);
    EXPECT_GT(orange, 100);

    // An edit away from the parts, then Ctrl+S.
    for (const QString& text : {QStringLiteral("LINE"), QStringLiteral("100,100"), QStringLiteral("110,100"), QString()})
        enterTyped(frame, widget, text);
    ASSERT_TRUE(first.child->document()->isModified());
    saveWithCtrlS(run, frame, first.widget, first.child->document());
    ASSERT_FALSE(first.child->document()->isModified());
    const std::string saved = ezdxfPrints("import ezdxf,sys\n"
                                          "d=ezdxf.readfile(sys.argv[1])\n"
                                          "l=d.layers.get('TC')\n"
                                          "print(l.dxf.color, l.rgb)\n",
                                          path);
    EXPECT_EQ(saved, "6 (255, 128, 0)");
}

// A red DASHED line 10,000 long seen through a 1:100 layout viewport at
// $LTSCALE 10: a repeat is 7.5 mm on the sheet with $PSLTSCALE on, some 25
// pixels; with it typed off the repeat is 7.5 model units, 0.075 mm on the
// sheet, and the line is drawn solid. The sheet shows some 1.4 pixels a
// millimetre.
TEST_F(DrawingStyles, PatternsThroughALayoutViewportKeepTheirSheetLengthWhilePsltscaleIsOn)
{
    ASSERT_NO_FATAL_FAILURE(open("sheet.dxf",
                                 "d.header['$LTSCALE'] = 10\n"
                                 "d.header['$PSLTSCALE'] = 1\n"
                                 "m.add_line((0, 0), (10000, 0), dxfattribs={'linetype': 'DASHED', 'color': 1})\n"
                                 "d.layouts.get('Layout1').add_viewport(center=(100, 100), size=(180, 60), "
                                 "view_center_point=(5000, 0), view_height=6000)\n"));
    const int tab = tabNamed(first.child, QStringLiteral("Layout1"));
    ASSERT_GT(tab, 0);
    ASSERT_FALSE(clickDrawingTab(frame, first.child, tab).isNull());
    CMyView* sheet = first.child->getViewOfTab(tab);
    auto* sheetWidget = qobject_cast<DrawingViewWidget*>(first.child->widgetOfView(sheet));
    ASSERT_NE(sheetWidget, nullptr);
    MouseOnScreen sheetMouse(frame, sheetWidget, sheet);
    // Red pixels near sample points of the line from sheet x 55 to 145 at y 100.
    const int samples = 200;
    const auto redAlongTheLine = [&] {
        sheet->requestRegen();
        EXPECT_TRUE(waitFor([&] { return !sheet->sceneDirty; }));
        sheetMouse.moveTo(QPoint(sheetWidget->width() - 4, sheetWidget->height() - 4));
        EXPECT_TRUE(waitFor([&] { return !sheet->sceneDirty; }));
        const QImage picture = sheetWidget->grabFramebuffer();
        int red = 0;
        for (int i = 0; i < samples; ++i) {
            int px = 0, py = 0;
            worldToScreen(55.0 + 90.0 * i / (samples - 1), 100.0, px, py, sheet->paperTransform);
            // A pixel off the line's row either way, none along it: a gap
            // is some 3 pixels.
            bool onLine = false;
            for (int y = py - 1; y <= py + 1; ++y)
                onLine = onLine || (picture.valid(px, y) && isRed(picture.pixel(px, y)));
            red += onLine ? 1 : 0;
        }
        return red;
    };
    const int dashed = redAlongTheLine();
    EXPECT_LT(dashed, samples * 9 / 10) << "DASHED keeps its 7.5 mm repeat on the sheet";
    EXPECT_GT(dashed, samples / 4);

    sheetWidget->setFocus(Qt::OtherFocusReason);
    enterTyped(frame, sheetWidget, QStringLiteral("PSLTSCALE"));
    enterTyped(frame, sheetWidget, QStringLiteral("0"));
    EXPECT_EQ(redAlongTheLine(), samples) << "a 0.075 mm repeat is drawn solid";
}
