// Drawings printed and saved from the running program: white, by-layer
// white and coloured texts and multi-line texts, and a dimension's figure,
// print filled on the page; a dimension whose file gives it no block and
// whose style no sizes is drawn, printed and saved at millimetre sizes in a
// millimetre drawing.
#include "ctrl_p_print.h"
#include "ctrl_s_save.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"

#include "dimension.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Capital "I"s 20 high standing on y = 0, from the left: a white text, a
// white multi-line text, one by layer on a white layer, a red one, and a
// dimension's figure ("I" for its measurement) centred at (140, 10) with
// its line at y = -20.
const char* const kMakeTexts = R"PY(
import sys, ezdxf
from ezdxf.enums import MTextEntityAlignment
doc = ezdxf.new('R2010', setup=True)
doc.layers.add('Notes', color=7)
msp = doc.modelspace()
msp.add_text('I', height=20, dxfattribs={'color': 7, 'insert': (0, 0)})
def note(x, attribs):
    m = msp.add_mtext('I', dxfattribs=dict(attribs, char_height=20))
    m.set_location((x, 0), attachment_point=MTextEntityAlignment.BOTTOM_LEFT)
note(30, {'color': 7})
note(60, {'layer': 'Notes'})
note(90, {'color': 1})
msp.add_linear_dim(base=(140, -20), p1=(120, -40), p2=(160, -40), location=(140, 10), text='I',
                   override={'dimtxt': 20, 'dimasz': 3, 'dimtad': 0}).render()
doc.saveas(sys.argv[1])
)PY";

// The first page of the PDF in colour at dpi; null when poppler failed.
QImage colourPage(const QString& pdf, int dpi)
{
    const QString base = pdf.chopped(4);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                                   QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

// Any channel below near-white: the page's picture may be compressed.
bool isInk(const QImage& page, int x, int y)
{
    const QRgb p = page.pixel(x, y);
    return std::min({qRed(p), qGreen(p), qBlue(p)}) < 235;
}

bool rowHasInk(const QImage& page, int y)
{
    for (int x = 0; x < page.width(); ++x)
        if (isInk(page, x, y))
            return true;
    return false;
}

// Runs of ink along a row: first and last column each.
std::vector<std::pair<int, int>> inkRuns(const QImage& page, int y)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < page.width(); ++x) {
        if (!isInk(page, x, y))
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

} // namespace

TEST(PrintedTexts, EveryTextKindAndADimensionFigurePrintFilled)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftoppm")}) != 0)
        GTEST_SKIP() << "poppler-utils are missing";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string made = run.files.file("made.dxf");
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "texts.dxf", dxfMadeByScript(run, made, kMakeTexts)));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    shown.zoomTo(-10, -50, 170, 40);
    shown.view->requestRegen();
    waitFor([&] { return !shown.view->sceneDirty; }, 5000);
    // On the window's dark background the white letters show light.
    const QImage shot = shown.widget->grabFramebuffer();
    for (const double x : {1.5, 31.5, 61.5})
        EXPECT_TRUE(lightNear(shot, mouse.pixelOf(x, 10.0))) << x;

    const QString pdf = QString::fromStdString(run.files.file("texts.pdf"));
    ASSERT_TRUE(printWithCtrlP(shown.frame, shown.widget, pdf));
    const QImage page = colourPage(pdf, 150);
    ASSERT_FALSE(page.isNull());

    // The letters are the highest ink; below them a gap before the
    // dimension's line. Their middle row crosses each letter's stem once.
    int top = 0;
    while (top < page.height() && !rowHasInk(page, top))
        ++top;
    int bottom = top;
    while (bottom < page.height() && rowHasInk(page, bottom))
        ++bottom;
    ASSERT_GT(bottom - top, 40) << "letters 20 high";
    const std::vector<std::pair<int, int>> stems = inkRuns(page, (top + bottom) / 2);
    const char* const kinds[] = {"white text", "white multi-line text", "by-layer white multi-line text",
                                 "red multi-line text", "dimension figure"};
    ASSERT_EQ(stems.size(), std::size(kinds)) << "a hollow letter has two edges";
    for (std::size_t i = 0; i < stems.size(); ++i) {
        SCOPED_TRACE(kinds[i]);
        const auto [first, last] = stems[i];
        EXPECT_GT(last - first, 6) << "wider than an outline";
        const QColor middle = page.pixelColor((first + last) / 2, (top + bottom) / 2);
        if (i == 3) {
            EXPECT_GT(middle.red(), 200);
            EXPECT_LT(middle.green(), 60);
            // Its edges are red or lighter, never darker.
            for (const int x : {first, last})
                EXPECT_GT(page.pixelColor(x, (top + bottom) / 2).red(), 200) << x;
        } else {
            EXPECT_LT(middle.lightness(), 60);
        }
    }
}

TEST(UnitDimensions, ADimensionWithoutBlockInAMillimetreDrawingShowsPrintsAndSavesItsFigure25High)
{
    const std::filesystem::path original =
        std::filesystem::path(TARVEX_TESTDATA_DIR) / "dxfjs" / "linear_dimension_mm.dxf";
    if (!std::filesystem::exists(original))
        GTEST_SKIP() << original;
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftoppm")}) != 0)
        GTEST_SKIP() << "poppler-utils are missing";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    std::stringstream text;
    text << std::ifstream(original, std::ios::binary).rdbuf();
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "dimension.dxf", text.str()));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    // The line (0, 0) - (100, 0), its dimension line at y = 10 and the
    // figure "100" above it, 2.5 high about x = 50.
    shown.zoomTo(-10, -20, 110, 40);
    shown.view->requestRegen();
    waitFor([&] { return !shown.view->sceneDirty; }, 5000);
    const QImage shot = shown.widget->grabFramebuffer();
    int figure = 0;
    for (double x = 46.0; x <= 54.0; x += 0.25)
        for (double y = 11.2; y <= 13.4; y += 0.25)
            figure += isLight(shot.pixel(mouse.pixelOf(x, y))) ? 1 : 0;
    EXPECT_GT(figure, 20) << "the figure is drawn 2.5 high";

    const QString pdf = QString::fromStdString(run.files.file("dimension.pdf"));
    ASSERT_TRUE(printWithCtrlP(shown.frame, shown.widget, pdf));
    const QImage page = colourPage(pdf, 150);
    ASSERT_FALSE(page.isNull());
    // The ink spans the drawing from x = 0 to 100 and from y = 0 up: the
    // figure's box above the dimension line holds ink, not a speck.
    QRect ink;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (isInk(page, x, y))
                ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isEmpty());
    const double perUnit = ink.width() / 100.0;
    const auto pageOf = [&](double x, double y) {
        return QPoint(ink.left() + static_cast<int>(x * perUnit), ink.bottom() - static_cast<int>(y * perUnit));
    };
    int printed = 0;
    const QRect box(pageOf(46.0, 13.4), pageOf(54.0, 11.0));
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            printed += isInk(page, x, y) ? 1 : 0;
    EXPECT_GT(printed, 20) << "the figure prints 2.5 high";

    // An edit makes the drawing one to save.
    ASSERT_NO_FATAL_FAILURE(typePointAndSaveWithCtrlS(run, shown.frame, {shown.child, shown.view, shown.widget}));
    const char* const blockTexts = "import ezdxf,sys\n"
                                   "d=ezdxf.readfile(sys.argv[1])\n"
                                   "for e in d.modelspace().query('DIMENSION'):\n"
                                   "  for t in d.blocks.get(e.dxf.geometry).query('TEXT'):\n"
                                   "    print(t.dxf.text, round(t.dxf.height, 4))\n";
    EXPECT_EQ(ezdxfPrints(blockTexts, run.files.file("dimension.dxf")), "100.0000 2.5");
}
