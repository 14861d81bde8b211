/*
 * Prints a small paper-space layout to a PDF without a display and checks where the ink lands. The
 * layout is first drawn in an off-screen GL window, then printed through a PDF printer, and the
 * page is turned back into a grey image by the poppler tools. The helpers run those tools, load
 * the image and find the box around its dark pixels. The test converts these boxes from pixels to
 * millimetres and compares them with the drawing's coordinates.
 */
#include "app_fixture.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "framebuffer_host.h"
#include "glyph_table.h"
#include "headless_gl.h"
#include "line.h"
#include "opengl_view.h"
#include "pooled_entity.h"
#include "render_state.h"
#include "text.h"
#include "view_host.h"
#include "view_printing.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A binary PGM (P5, 8 bits) as rows of grey bytes.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;
    // Rows are stored from the top without padding. The index is not checked, so callers keep x
    // and y inside the image.
    unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

bool readPgm(const QString& path, GreyImage& image)
{
    std::ifstream in(QFile::encodeName(path).constData(), std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    // Exactly one whitespace byte separates the header from the pixels. Skipping with >> instead
    // could swallow grey bytes that happen to equal a space or newline.
    in.get();
    if (magic != "P5" || maxValue != 255 || image.width < 1 || image.height < 1)
        return false;
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    in.read(reinterpret_cast<char*>(image.pixels.data()), static_cast<std::streamsize>(image.pixels.size()));
    // A file with too few pixel bytes sets the stream's fail state and so returns false.
    return static_cast<bool>(in);
}

// Uniting a null rectangle with another gives the other one, so the box starts at the first dark
// pixel. It stays empty when no pixel is below 128.
QRect darkBox(const GreyImage& image, const QRect& within)
{
    QRect box;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (image.at(x, y) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A program that cannot start, runs longer than 60 seconds or exits with an error gives an
    // empty string, which then fails the caller's checks.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A layout with the paper-space line (10,10)-(110,10) and the text "PLAN A"
// of height 5 at (10,20), printed to PDF headless: the view draws on an EGL
// context, the page goes to a PDF printer.
TEST(PrintToPdf, LayoutLandsOnThePaperWhereItsMillimetresSay)
{
    if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftoppm")}) != 0)
        GTEST_SKIP() << "poppler-utils are missing";
    AppFixture app;
    ASSERT_TRUE(app.start());
    HeadlessGLContext gl(800, 700);
    if (!gl.valid())
        GTEST_SKIP() << "no headless GL: " << gl.error();
    gl.bindFramebuffer();
    GLint bound = 0;
    // The id of the framebuffer just bound is read back from GL, so that the host names the same
    // one.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    FramebufferHost host;
    host.framebuffer = static_cast<unsigned int>(bound);
    renderState().viewsActivated = true;

    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    COpenGLView view;
    view.host = &host;
    view.drawing = &drawing;
    view.layout = &layout;
    view.isLayout = true;
    view.paperSpaceActive = true;
    view.greyLevel = 1.0f;
    view.glReady = true;
    view.buildGlyphTable();
    view.OnSize(800, 700);
    // The paper metrics without a printer in a 800 x 700 window.
    view.printableWidth = 4864;
    view.printableHeight = 6408;
    view.printerDpi = 600;
    view.paperFrameWidth = 455;
    view.paperFrameHeight = 600;
    // The printable height is 6408 / 600 * 25.4 = 271.272 mm, shown 600 pixels high. The frame's
    // width keeps the paper's proportions: 600 * 4864 / 6408 is about 455.
    view.pixelsPerMm = 600 / 271.272;

    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(10, 10, 0));
    line->addPoint(mmPoint(110, 10, 0));
    line->updateGrips();
    line->updateExtent();
    line->shown = true;
    line->lineWeight = 1;
    line->id = layout.nextEntityId();
    AddEntity(layout, line);
    auto text = makePooledEntity<mmText>(L"PLAN A", view.glyphTable, 1.0f);
    text->setPosition(10, 20);
    text->height = 5;
    text->setText(L"PLAN A", view.glyphTable, 1.0f);
    text->updateGrips();
    text->updateExtent();
    text->shown = true;
    text->id = layout.nextEntityId();
    AddEntity(layout, text);

    // Set before printing so that the check afterwards can tell whether printing left the setting
    // on.
    displaySettings().lineWeightDisplay = true;
    view.clearBackground();
    glPushMatrix();
    view.renderScene();
    glPopMatrix();
    const std::vector<std::uint8_t> windowBefore = gl.readPixels();

    QPrinter printer;
    setupPdfPrinter(printer);
    const QString pdf = QDir(QString::fromStdString(app.files.path())).filePath(QStringLiteral("plan.pdf"));
    printer.setOutputFileName(pdf);
    // A letter page is 612 x 792 points. Less 12 points at top and bottom, 768 points remain,
    // which is 6400 pixels at 600 dpi.
    EXPECT_EQ(printer.pageLayout().paintRectPixels(600).size(), QSize(4866, 6400));
    QString error;
    ASSERT_EQ(printViewToPrinter(view, printer, false, error), PrintOutcome::Printed) << error.toStdString();
    EXPECT_FALSE(view.printing);
    EXPECT_TRUE(displaySettings().lineWeightDisplay);
    EXPECT_EQ(gl.readPixels(), windowBefore); // the window draws as before

    const QString info = run(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QStringLiteral("612 x 792 pts (letter)"))) << info.toStdString();

    const QString base = QDir(QString::fromStdString(app.files.path())).filePath(QStringLiteral("page"));
    // The result is not looked at here: if the conversion fails, page.pgm is missing and readPgm
    // returns false.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"),
                                     QStringLiteral("-singlefile"), pdf, base});
    GreyImage page;
    ASSERT_TRUE(readPgm(base + QStringLiteral(".pgm"), page));
    // At 300 dpi the letter page measures 612 / 72 * 300 = 2550 by 792 / 72 * 300 = 3300 pixels.
    ASSERT_EQ(page.width, 2550);
    ASSERT_EQ(page.height, 3300);

    // The printable area: 14 points in from the left, 12 up from the bottom.
    const double perMm = 300 / 25.4;
    const double left = 14.0 / 72 * 300;
    const double bottom = 3300 - 12.0 / 72 * 300;
    // Image rows count down while paper millimetres count up: 3250 - 10 * 11.81 gives row 3131.
    // The band searched spans 30 rows to each side, about 2.5 mm, which keeps the text at 20 mm
    // out of it.
    const int lineRow = static_cast<int>(bottom - 10 * perMm);
    const QRect lineBox = darkBox(page, QRect(0, lineRow - 30, page.width, 61));
    ASSERT_FALSE(lineBox.isEmpty());
    EXPECT_NEAR((lineBox.left() - left) / perMm, 10.0, 0.5);
    EXPECT_NEAR((lineBox.right() + 1 - lineBox.left()) / perMm, 100.0, 0.5);
    EXPECT_NEAR((bottom - (lineBox.top() + lineBox.bottom() + 1) / 2.0) / perMm, 10.0, 1.0);

    // Everything above the line is the text, inside its 5 mm box.
    const QRect textBox = darkBox(page, QRect(0, 0, page.width, lineRow - 30));
    ASSERT_FALSE(textBox.isEmpty());
    EXPECT_GE((textBox.left() - left) / perMm, 9.5);
    EXPECT_LE((textBox.right() - left) / perMm, 40.0);
    EXPECT_GE((bottom - (textBox.bottom() + 1)) / perMm, 19.0);
    EXPECT_LE((bottom - textBox.top()) / perMm, 26.0);
}

} // namespace
