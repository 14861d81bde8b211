#include "image_export.h"
#include "command_output.h"
#include "image_writer.h"
#include "output_job.h"
#include "output_fixture.h"
#include "offscreen_framebuffer.h"
#include "print_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

QImage readImage(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

// ---- Export of the view's picture ------------------------------------------

class ExportTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        setFrameServices(&services_);
        addLine(drawing_.model, -100.0, 100.0, 100.0, 100.0, rgbOf(0, 0, 0), 3); // 28 rows from the top
        view_.outputMode = true; // as the export command renders
        renderDirect(view_);
    }
    void TearDown() override
    {
        setFrameServices(nullptr);
        RenderTest::TearDown();
    }
    std::wstring path(const char* name) const { return dir_.filePath(name).toStdWString(); }

    RecordingFrameServices services_;
    QTemporaryDir dir_;
};

TEST_F(ExportTest, EveryFormatHoldsTheViewTheRightWayUp)
{
    for (const char* name : {"v.bmp", "v.jpg", "v.tif", "v.png", "v.gif", "V.PNG"}) {
        const std::wstring file = path(name);
        ASSERT_TRUE(exportViewToImage(view_, 256, 256, file, imageMimeType(file))) << name;
        const QImage image = readImage(QString::fromStdWString(file));
        ASSERT_EQ(image.size(), QSize(256, 256)) << name;
        EXPECT_GT(darkPixels(image, 40, 24, 216, 33), 150) << name;
        EXPECT_EQ(darkPixels(image, 0, 40, 256, 256), 0) << name;
        EXPECT_GT(qGray(image.pixel(5, 250)), 240) << name;
    }
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(ExportTest, UnknownTypeOrFolderShowsTheErrorAndWritesNothing)
{
    const std::wstring files[] = {path("plan.xyz"), path("plan"), path("missing/plan.png")};
    for (const std::wstring& file : files) {
        EXPECT_FALSE(exportViewToImage(view_, 256, 256, file, imageMimeType(file)));
        EXPECT_FALSE(QFile::exists(QString::fromStdWString(file)));
    }
    ASSERT_EQ(services_.messages.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(services_.messages[i].rfind(L"Error: ", 0), 0u);
        EXPECT_NE(services_.messages[i].find(files[i]), std::wstring::npos);
    }
}

// ---- The page picture of a print -------------------------------------------

struct FitCase {
    int pw, ph, pageW, pageH;
    PageRect expected;
};

TEST(PagePlacement, PictureFitsInsideThePageCentredWithItsProportions)
{
    const FitCase cases[] = {
        {4800, 6400, 4866, 6400, {33, 0, 4800, 6400}}, // the frame fitted to the page
        {75, 100, 4866, 6400, {33, 0, 4800, 6400}},    // a preview-sized picture stretched
        {200, 100, 100, 400, {0, 175, 100, 50}},       // wide picture, tall page: no overflow
        {100, 400, 200, 100, {87, 0, 25, 100}},        // tall picture, wide page
        {100, 100, 100, 100, {0, 0, 100, 100}},
        {0, 100, 100, 100, {0, 0, 0, 0}},
    };
    for (const FitCase& c : cases) {
        const PageRect r = fitPictureOnPage(c.pw, c.ph, c.pageW, c.pageH);
        EXPECT_EQ(r.left, c.expected.left) << c.pw << "x" << c.ph;
        EXPECT_EQ(r.top, c.expected.top) << c.pw << "x" << c.ph;
        EXPECT_EQ(r.width, c.expected.width) << c.pw << "x" << c.ph;
        EXPECT_EQ(r.height, c.expected.height) << c.pw << "x" << c.ph;
        EXPECT_LE(r.left + r.width, c.pageW);
        EXPECT_LE(r.top + r.height, c.pageH);
    }
}

// A layout of the default printable area (4864 x 6408 at 600 dpi) in a
// 75 x 100 frame, with the paper-space line (10,10)-(110,10) mm.
class PrintPictureTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        LayoutSpace& layout = drawing_.addLayout();
        view_.isLayout = true;
        view_.layout = &layout;
        view_.paperSpaceActive = true;
        view_.paperFrameWidth = 75;
        view_.paperFrameHeight = 100;
        view_.printableWidth = 4864;
        view_.printableHeight = 6408;
        view_.printerDpi = 600;
        view_.pixelsPerMm = 100.0 / 271.272;
        addLine(layout, 10.0, 10.0, 110.0, 10.0, rgbOf(0, 0, 0), 1);
    }
};

TEST_F(PrintPictureTest, RealPrintRendersTheFrameAtPageResolution)
{
    PrintedPage page;
    std::wstring error;
    ASSERT_TRUE(renderToPrinter(view_, 4866, 6400, false, page, error)) << std::string(error.begin(), error.end());
    ASSERT_EQ(page.picture.size(), QSize(4800, 6400)); // 64 picture pixels per frame pixel
    EXPECT_EQ(page.target.left, 33);
    EXPECT_EQ(page.target.width, 4800);
    EXPECT_EQ(page.target.height, 6400);
    // 6400 / 271.272 = 23.59 picture pixels per paper mm from the frame's
    // bottom-left corner: the line spans columns 236..2595 at row 6164,
    // within the half frame pixel (32 picture pixels) of the frame's
    // integer centre and the half-pixel lift.
    const double perMm = 6400.0 / 271.272;
    const QRect box = darkBox(page.picture);
    EXPECT_NEAR(box.top(), 6400 - 10 * perMm, 40);
    // By layer on a layer of the default lineweight it prints 0.25 mm wide:
    // 5.9 picture pixels, 6 rows.
    EXPECT_EQ(box.bottom() - box.top(), 5);
    EXPECT_NEAR(box.left(), 10 * perMm, 40);
    EXPECT_NEAR(box.right() - box.left(), 100 * perMm, 2);
    EXPECT_GT(darkPixels(page.picture, box.left(), box.top(), box.right() + 1, box.top() + 1), 2300);
}

TEST_F(PrintPictureTest, PreviewRendersAtTheFrameSize)
{
    PrintedPage page;
    std::wstring error;
    ASSERT_TRUE(renderToPrinter(view_, 4866, 6400, true, page, error));
    ASSERT_EQ(page.picture.size(), QSize(75, 100));
    const int row = 100 - static_cast<int>(10 * 100 / 271.272);
    EXPECT_GT(darkPixels(page.picture, 5, row - 2, 39, row + 2), 25);
    EXPECT_EQ(page.target.width, 4800);
}

TEST_F(PrintPictureTest, WindowDrawsAsBeforeAfterPrinting)
{
    renderDirect(view_);
    const std::vector<std::uint8_t> before = gl_.readPixels();
    GLint viewportBefore[4];
    glGetIntegerv(GL_VIEWPORT, viewportBefore);
    const ViewTransform transformBefore = view_.modelTransform;

    PrintedPage page;
    std::wstring error;
    ASSERT_TRUE(renderToPrinter(view_, 1200, 1600, false, page, error));
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), host_.framebuffer);
    GLint viewportAfter[4];
    glGetIntegerv(GL_VIEWPORT, viewportAfter);
    EXPECT_TRUE(std::equal(viewportBefore, viewportBefore + 4, viewportAfter));
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(view_.modelTransform.modelView[k], transformBefore.modelView[k]);
        EXPECT_EQ(view_.modelTransform.projection[k], transformBefore.projection[k]);
    }
    EXPECT_EQ(gl_.readPixels(), before);
    renderDirect(view_);
    EXPECT_EQ(gl_.readPixels(), before);
}

TEST_F(PrintPictureTest, PictureThatCannotBeMadeIsReportedAndNothingPrinted)
{
    view_.paperFrameWidth = 0;
    view_.paperFrameHeight = 0;
    PrintedPage page;
    std::wstring error;
    EXPECT_FALSE(renderToPrinter(view_, 4866, 6400, false, page, error));
    EXPECT_TRUE(page.picture.isNull());
    EXPECT_EQ(error.rfind(L"Error: ", 0), 0u);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), host_.framebuffer);
}

// A page beyond the GL's largest framebuffer gets the largest picture of
// the sheet's proportions, which fills the page.
TEST_F(PrintPictureTest, PictureAboveTheGlLimitIsDrawnAtTheLargestSize)
{
    view_.paperFrameWidth = 75;
    view_.paperFrameHeight = 100;
    PrintedPage page;
    std::wstring error;
    ASSERT_TRUE(renderToPrinter(view_, 300000, 400000, false, page, error));
    EXPECT_TRUE(error.empty());
    const int side = OffscreenFramebuffer::largestSide();
    EXPECT_EQ(page.picture.height(), side);
    EXPECT_NEAR(page.picture.width(), side * 0.75, 1.0);
    EXPECT_EQ(page.target.height, 400000);
    EXPECT_NEAR(page.target.width, 300000, 2.0);
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), host_.framebuffer);
}

// ---- Plot tiles --------------------------------------------------------------

class PlotTest : public RenderTest {
protected:
    PlotTest() : RenderTest(1001, 701) {}
    void SetUp() override
    {
        RenderTest::SetUp();
        if (IsSkipped())
            return;
        setFrameServices(&services_);
        addLine(drawing_.model, -400.0, 0.0, 400.0, 0.0, rgbOf(0, 0, 0), 1);
        addLine(drawing_.model, 0.0, -300.0, 0.0, 300.0, rgbOf(0, 0, 0), 1);
        ViewportListsRef vp = view_.viewports();
        vp.viewportShiftX[0] = 0.75f;
        vp.viewportShiftY[0] = -0.25f;
        vp.viewportPanX[0] = 0.5;
        vp.viewportPanY[0] = 0.5;
        vp.viewportZoom[0] = 1.0f;
    }
    void TearDown() override
    {
        setFrameServices(nullptr);
        RenderTest::TearDown();
    }

    RecordingFrameServices services_;
};

TEST_F(PlotTest, SixteenTilesMakeFourTimesTheCutWindowAndTheViewEndsAsBefore)
{
    ModelZoom zoom(view_);
    const ViewportLists before{view_.modelViewports};
    const QImage plot = plotTiles(view_, zoom, 1001, 701, PlotTilesPerSide);
    ASSERT_EQ(plot.size(), QSize(4000, 2800));
    EXPECT_EQ(zoom.zooms, 16);
    const ViewportLists& after = view_.modelViewports;
    EXPECT_EQ(after.viewportShiftX, before.viewportShiftX);
    EXPECT_EQ(after.viewportShiftY, before.viewportShiftY);
    EXPECT_EQ(after.viewportPanX, before.viewportPanX);
    EXPECT_EQ(after.viewportPanY, before.viewportPanY);
    EXPECT_EQ(after.viewportZoom, before.viewportZoom);

    // The cross through the window centre, four times larger: the
    // horizontal arm runs through every tile column near row 1400.
    // horizontal arm runs from column 400 to 3600 near row 1400, the
    // vertical one from row 200 to 2600 near column 2000.
    EXPECT_GT(darkPixels(plot, 500, 1392, 3500, 1412), 2900);
    EXPECT_GT(darkPixels(plot, 1992, 300, 2012, 2500), 2100);
    EXPECT_EQ(darkPixels(plot, 100, 100, 1900, 1300), 0);
    EXPECT_EQ(darkPixels(plot, 2100, 1500, 3900, 2700), 0);
}

// A window that paints from its scene cache is not drawn again after every
// tile: the plot is the same picture, and the window's own picture is back
// in its framebuffer at the end.
TEST_F(PlotTest, AWindowPaintingFromItsCacheGetsTheSamePlot)
{
    ModelZoom zoom(view_);
    const QImage uncached = plotTiles(view_, zoom, 1001, 701, PlotTilesPerSide);
    renderDirect(view_);
    const std::vector<std::uint8_t> window = gl_.readPixels();

    view_.textureCaching = true;
    view_.singleTexture = true;
    view_.OnSize(1001, 701);
    ASSERT_GT(view_.tileCount, 0);
    renderDirect(view_);
    const int zoomsBefore = zoom.zooms;
    int steps = 0;
    const QImage cached = plotTiles(view_, zoom, 1001, 701, PlotTilesPerSide, [&](int, int) {
        ++steps;
        return true;
    });
    EXPECT_EQ(zoom.zooms - zoomsBefore, 16);
    EXPECT_EQ(steps, 16);
    ASSERT_FALSE(cached.isNull());
    EXPECT_EQ(cached, uncached);
    EXPECT_EQ(gl_.readPixels(), window);
}

TEST_F(PlotTest, PlotToFileWritesThePictureOrTheError)
{
    ModelZoom zoom(view_);
    QTemporaryDir dir;
    const std::wstring good = dir.filePath("plot.PNG").toStdWString();
    ASSERT_TRUE(plotViewToFile(view_, zoom, 1001, 701, good, imageMimeType(good)));
    EXPECT_EQ(zoom.regens, 1);
    EXPECT_EQ(readImage(QString::fromStdWString(good)).size(), QSize(4000, 2800));

    const std::wstring bad = dir.filePath("plot.xyz").toStdWString();
    EXPECT_FALSE(plotViewToFile(view_, zoom, 1001, 701, bad, imageMimeType(bad)));
    EXPECT_FALSE(QFile::exists(QString::fromStdWString(bad)));
    ASSERT_EQ(services_.messages.size(), 1u);
    EXPECT_NE(services_.messages[0].find(bad), std::wstring::npos);
}

// A plot follows 17 steps, its 16 tiles and the encoding of its picture,
// which the job keeps following while it runs. A plot the user cancels stops
// there: after the third tile no more tiles are drawn, during the encoding
// the picture is dropped. The view ends as before, no file is written, and
// the history says so.
TEST_F(PlotTest, ACancelledPlotStopsAtItsStepAndWritesNothing)
{
    struct RecordingOutput : CommandOutput {
        std::vector<std::wstring> lines;
        void echoMessage(const std::wstring& text) override { lines.push_back(text); }
    };
    // Cancels on its given call: the third comes after the third tile, the
    // seventeenth while the picture is encoded.
    struct CancelOnCall : OutputJob {
        int cancelOn;
        int calls = 0;
        int* totals;
        CancelOnCall(int call, int* lastTotal) : cancelOn(call), totals(lastTotal) {}
        bool advance(int, int total) override
        {
            *totals = total;
            return ++calls < cancelOn;
        }
    };
    struct Row {
        int cancelAt;
        int tilesDrawn;
    };
    for (const Row row : {Row{3, 3}, Row{17, 16}}) {
        RecordingOutput output;
        setCommandOutput(&output);
        int total = 0;
        std::wstring title;
        setOutputJobStarter([&](const std::wstring& name) -> std::unique_ptr<OutputJob> {
            title = name;
            return std::make_unique<CancelOnCall>(row.cancelAt, &total);
        });
        ModelZoom zoom(view_);
        const ViewportLists before{view_.modelViewports};
        QTemporaryDir dir;
        const std::wstring path = dir.filePath("plot.png").toStdWString();
        EXPECT_FALSE(plotViewToFile(view_, zoom, 1001, 701, path, imageMimeType(path))) << row.cancelAt;
        setOutputJobStarter({});
        setCommandOutput(nullptr);

        EXPECT_EQ(title, L"Plotting");
        EXPECT_EQ(total, 17);
        EXPECT_EQ(zoom.zooms, row.tilesDrawn) << row.cancelAt;
        EXPECT_EQ(view_.modelViewports.viewportZoom, before.viewportZoom);
        EXPECT_EQ(view_.modelViewports.viewportPanX, before.viewportPanX);
        EXPECT_TRUE(QDir(dir.path()).isEmpty()) << row.cancelAt;
        ASSERT_EQ(output.lines.size(), 1u) << row.cancelAt;
        EXPECT_EQ(output.lines[0].rfind(L"*Cancel*", 0), 0u);
        EXPECT_TRUE(services_.messages.empty());
    }
}

// A plot left to run reaches its last step only once its picture is
// encoded, and the file holds it.
TEST_F(PlotTest, APlotLeftToRunEndsItsStepsWithTheEncodedPicture)
{
    struct Steps : OutputJob {
        std::vector<int>* seen;
        explicit Steps(std::vector<int>* list) : seen(list) {}
        bool advance(int done, int) override
        {
            if (seen->empty() || seen->back() != done)
                seen->push_back(done);
            return true;
        }
    };
    std::vector<int> seen;
    setOutputJobStarter([&](const std::wstring&) -> std::unique_ptr<OutputJob> { return std::make_unique<Steps>(&seen); });
    ModelZoom zoom(view_);
    QTemporaryDir dir;
    const std::wstring path = dir.filePath("plot.png").toStdWString();
    EXPECT_TRUE(plotViewToFile(view_, zoom, 1001, 701, path, imageMimeType(path)));
    setOutputJobStarter({});
    std::vector<int> expected;
    for (int step = 1; step <= 17; ++step)
        expected.push_back(step);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(readImage(QString::fromStdWString(path)).size(), QSize(4000, 2800));
}

} // namespace
