/*
 * Renders a view holding one line into an off-screen framebuffer, plots the same view to a PNG
 * file and compares where the dark pixels lie in the two pictures. SetUp binds the framebuffer
 * before asking OpenGL for its id, which the host needs, and only then sizes the view and adds the
 * line. The viewport lists must hold the same values after the plot as before it.
 */
#include "fake_view_services.h"

#include "framebuffer_host.h"
#include "headless_gl.h"
#include "image_writer.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_host.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QRect>
#include <QTemporaryDir>

namespace {

// Uniting a null QRect with another gives that other, so the box starts at the first dark pixel
// and stays empty when there is none.
QRect darkBox(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// An opened drawing's model view of 1001 x 701 pixels on the headless context.
class PlotViewTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.bindFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host_.framebuffer = static_cast<unsigned int>(bound);
        renderState().viewsActivated = true;
        view_.host = &host_;
        view_.glReady = true;
        view_.greyLevel = 1.0f;
        view_.OnSize(1001, 701);
        view_.prepareView(OpenedDrawingPreparation, false);
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(10, 20, 0));
        line->addPoint(mmPoint(60, 45, 0));
        line->updateExtent();
        line->shown = true;
        line->lineWeight = 1;
        line->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, line);
    }

    // The size must match OnSize and the test's QImage, since the pixels are copied across as one
    // raw block.
    HeadlessGLContext gl_{1001, 701};
    FramebufferHost host_;
};

TEST_F(PlotViewTest, PlotIsTheWindowFourTimesOverAndTheViewEndsAsBefore)
{
    view_.renderForOutput(true);
    QImage window(1001, 701, QImage::Format_RGBA8888);
    const std::vector<std::uint8_t> pixels = gl_.readPixels();
    std::memcpy(window.bits(), pixels.data(), pixels.size());
    // OpenGL returns rows bottom first and QImage counts from the top, so edges compare only after
    // the flip.
    window = window.mirrored();
    const QRect shown = darkBox(window);
    ASSERT_FALSE(shown.isEmpty());

    const ViewportLists before{view_.modelViewports};
    QTemporaryDir dir;
    const std::wstring file = dir.filePath("plot.png").toStdWString();
    ASSERT_TRUE(view_.plotView(1001, 701, file, imageMimeType(file)));
    view_.renderForOutput(false);
    EXPECT_EQ(view_.modelViewports.viewportZoom, before.viewportZoom);
    EXPECT_EQ(view_.modelViewports.viewportPanX, before.viewportPanX);
    EXPECT_EQ(view_.modelViewports.viewportPanY, before.viewportPanY);
    EXPECT_EQ(view_.modelViewports.viewportShiftX, before.viewportShiftX);
    EXPECT_EQ(view_.modelViewports.viewportShiftY, before.viewportShiftY);

    const QImage plot = QImageReader(dir.filePath("plot.png")).read();
    // Four times 1000 x 700, one pixel less each way than the window.
    ASSERT_EQ(plot.size(), QSize(4000, 2800));
    const QRect plotted = darkBox(plot);
    // The slack of 8 plot pixels equals two window pixels.
    EXPECT_NEAR(plotted.left(), 4 * shown.left(), 8);
    EXPECT_NEAR(plotted.right(), 4 * shown.right(), 8);
    EXPECT_NEAR(plotted.top(), 4 * shown.top(), 8);
    EXPECT_NEAR(plotted.bottom(), 4 * shown.bottom(), 8);
}

} // namespace
