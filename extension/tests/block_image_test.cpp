/*
 * Tests exporting a block to a PNG file with no window open. The fixture puts a block holding one
 * diagonal line into the session's drawing, and a provider hands the exporter a headless GL
 * context. One test examines the picture's size and dark pixels, the other checks that no file
 * appears when no context can be had.
 */
#include "module_test_support.h"

#include "block.h"
#include "drawing_data.h"
#include "headless_gl.h"
#include "line.h"
#include "offscreen_context.h"
#include "pooled_entity.h"

#include <QFile>
#include <QImage>

#include <memory>

namespace {

class EglContext : public OffscreenContext {
public:
    EglContext() : own_(std::make_unique<HeadlessGLContext>(16, 16))
    {
        if (own_->valid())
            own_->makeCurrent();
    }
    void makeCurrent() override { own_->makeCurrent(); }
    bool valid() const { return own_->valid(); }

private:
    std::unique_ptr<HeadlessGLContext> own_;
};

// Gives out a context only if it is valid; null tells the caller that there is none.
class EglProvider : public OffscreenContextProvider {
public:
    std::unique_ptr<OffscreenContext> makeContext() override
    {
        auto context = std::make_unique<EglContext>();
        return context->valid() ? std::move(context) : nullptr;
    }
};

class BlockImageTest : public ModuleHostTest {
protected:
    void SetUp() override
    {
        auto block = std::make_shared<mmBlock>(L"Door", 1, 0.0, 0.0, 0.0);
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, 0, 0));
        line->addPoint(mmPoint(10, 10, 0));
        line->shown = true;
        line->updateGrips();
        line->updateExtent();
        block->addObject(line);
        session.drawing.model.blocks.emplace(1, block);
    }
    QString file(const char* name) const { return dir.path() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(BlockImageTest, BlockIsDrawnIntoAPngFile)
{
    EglProvider provider;
    if (!EglContext().valid())
        GTEST_SKIP() << "no headless GL context";
    setOffscreenContextProvider(&provider);
    // The block is named "Door", so this also checks that case is ignored. No block is called
    // "window", so the next call must leave no file.
    ExportBlockToImage(L"door", file("door.png").toStdWString().c_str(), 64, 48);
    ExportBlockToImage(L"window", file("window.png").toStdWString().c_str(), 64, 48);
    // The provider is a local object, so it is unset before the checks, which may leave the test
    // early.
    setOffscreenContextProvider(nullptr);

    const QImage image(file("door.png"));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(64, 48));
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 20); // the diagonal, black on white
    EXPECT_FALSE(QFile::exists(file("window.png")));
}

TEST_F(BlockImageTest, NoFileWhenNoPictureCanBeMade)
{
    setOffscreenContextProvider(nullptr); // initFBO fails
    ExportBlockToImage(L"Door", file("door.png").toStdWString().c_str(), 64, 48);
    EXPECT_FALSE(QFile::exists(file("door.png")));
}

} // namespace
