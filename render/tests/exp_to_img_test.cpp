/*
 * Draws small sets of lines to images through ExpToImg and checks the size, scale, place and
 * colours of what comes back. The fixture keeps one headless context as the window, cleared to
 * red, and registers a provider that gives the renderer a second context; the tests then check
 * that the first is current again and still red. Options go in through a string, which comes back
 * empty on success and holds the error text on failure. An image needs a successful initFBO first,
 * whose size also bounds it. The last test covers the options parser alone, without a GL context.
 */
#include "exp_to_img.h"
#include "line.h"
#include "output_fixture.h"
#include "shown_line.h"

#include <EGL/egl.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A context of the renderer's own from the headless EGL helper; the context
// that was current before it is made current again when it goes.
class EglOffscreenContext : public OffscreenContext {
public:
    // What is current is read before own_ is built. Members are initialised in the order of their
    // declaration, so the four EGL handles must stay declared ahead of own_, or the destructor
    // could bring back the wrong context.
    EglOffscreenContext()
        : display_(eglGetCurrentDisplay()), draw_(eglGetCurrentSurface(EGL_DRAW)),
          read_(eglGetCurrentSurface(EGL_READ)), previous_(eglGetCurrentContext()),
          own_(std::make_unique<HeadlessGLContext>(16, 16))
    {
        if (own_->valid())
            own_->makeCurrent();
    }
    ~EglOffscreenContext() override
    {
        // Reset by hand, because members are destroyed only after this body has run: the
        // renderer's context has to be gone before the earlier one is made current, not after.
        own_.reset();
        // With no context current at construction there is nothing to go back to, and the call is
        // left out.
        if (previous_ != EGL_NO_CONTEXT)
            eglMakeCurrent(display_, draw_, read_, previous_);
    }
    void makeCurrent() override { own_->makeCurrent(); }
    bool valid() const { return own_->valid(); }

private:
    EGLDisplay display_;
    EGLSurface draw_;
    EGLSurface read_;
    EGLContext previous_;
    std::unique_ptr<HeadlessGLContext> own_;
};

class EglProvider : public OffscreenContextProvider {
public:
    std::unique_ptr<OffscreenContext> makeContext() override
    {
        // Counted before the context is checked, so a failed attempt counts too, and a count of 0
        // means that no context was even asked for.
        ++made;
        auto context = std::make_unique<EglOffscreenContext>();
        // A null pointer tells the caller that there is no context; the unusable one is destroyed
        // on return and makes the earlier context current again.
        if (!context->valid())
            return nullptr;
        return context;
    }
    int made = 0;
};


// The four sides of a w x h rectangle from the origin.
EntityList rectangleBlock(double w, double h)
{
    return {makeShownLine(0, 0, w, 0), makeShownLine(w, 0, w, h), makeShownLine(w, h, 0, h), makeShownLine(0, h, 0, 0)};
}

// The outer context stands for the window; the renderer must leave it alone.
class ExpToImgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The skip leaves SetUp here, before anything is registered. TearDown still runs, and then
        // only sets pointers that are already null.
        if (!outer_.valid())
            GTEST_SKIP() << "no headless GL: " << outer_.error();
        // The whole framebuffer becomes red, a colour that a stray clear to white or black would
        // replace, so one pixel read back later is enough to show it.
        outer_.bindFramebuffer();
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        setOffscreenContextProvider(&provider_);
        setFrameServices(&services_);
    }
    void TearDown() override
    {
        // Both registered objects are members of this fixture and die right after TearDown, so the
        // global pointers to them are cleared first.
        setOffscreenContextProvider(nullptr);
        setFrameServices(nullptr);
    }
    void expectOuterUntouched()
    {
        EXPECT_EQ(eglGetCurrentContext(), outerContext_);
        EXPECT_EQ(outer_.pixel(5, 5), 0xFF0000FFu); // RGBA of the red clear, read as bytes
    }

    HeadlessGLContext outer_{32, 32};
    EGLContext outerContext_ = eglGetCurrentContext();
    EglProvider provider_;
    RecordingFrameServices services_;
};

TEST_F(ExpToImgTest, BlockTileFillsTheWidthAndIsCentredVertically)
{
    for (const bool multisample : {false, true}) {
        {
            // The inner block ends the renderer's life before the outer context is checked, so the
            // check also covers what its destruction leaves current.
            ExpToImg renderer;
            renderer.multisample = multisample;
            ASSERT_TRUE(renderer.initFBO(70, 70));
            EntityList block = rectangleBlock(10, 5);
            std::string options = "w=70;h=70;prop=0;blackbg=0;margini=0.1;";
            const QImage image = renderer.imageFromBlock(block, options);
            ASSERT_EQ(image.size(), QSize(70, 70));
            // The call empties the options and the entity list alike, which is why both are built
            // anew in each round.
            EXPECT_TRUE(options.empty());
            EXPECT_TRUE(block.empty());
            // Margin 1 makes the box 12 x 7: about 5.83 pixels per unit.
            EXPECT_NEAR(renderer.imageScale, 70.0 / 12.0, 0.05);
            const QRect box = darkBox(image);
            // One unit of margin puts the left side at 5.83 and the right one at 11 x 5.83 = 64.2.
            // Half the height, 2.5 units, is 14.6 pixels, so the sides lie near rows 20.4 and 49.6
            // about the middle.
            EXPECT_NEAR(box.left(), 5.83, 1.5) << multisample;
            EXPECT_NEAR(box.right(), 64.2, 1.5) << multisample;
            EXPECT_NEAR(box.top(), 35 - 2.5 * 5.83, 1.5) << multisample;
            EXPECT_NEAR(box.bottom(), 35 + 2.5 * 5.83, 1.5) << multisample;
            EXPECT_NEAR(box.top() + box.bottom(), 69, 2) << multisample; // centred vertically
        }
        expectOuterUntouched();
    }
}

struct SizeCase {
    const char* options;
    int width;
    int height;
};

// A side left out follows from the box's ratio: w=200 gives 200 x 0.5 = 100, and h=100 gives 100 /
// 0.5 = 200. With marginw=2 the ratio is 9 / 14, and 1460 x 9 / 14 = 938.6 has to come out as 938,
// cut and not rounded.
TEST_F(ExpToImgTest, ImageSizeFollowsTheOptions)
{
    // A diagonal of a 10 x 5 box: a = 0.5.
    const SizeCase cases[] = {
        {"w=200;", 200, 100},
        {"h=100;", 200, 100},
        {"", 1460, 730},
        {"w=100;h=300;prop=0;", 100, 300},
        {"w=100;h=300;prop=1;", 100, 50},
        {"w=70;h=70;prop=0;blackbg=0;margini=0.1;xxxxxxxxxxx", 1460, 730}, // 50 characters: defaults
        {"w=5000;h=5000;", 2000, 2000},                                   // cut to the framebuffer
        {"marginw=2;", 1460, 938}, // 14 x 9; "w=" counts only as a key of its own
    };
    // One renderer makes all the images, so a size or margin kept from one case would show up in
    // the next.
    ExpToImg renderer;
    ASSERT_TRUE(renderer.initFBO(2000, 2000));
    for (const SizeCase& c : cases) {
        std::string options = c.options;
        const QImage image = renderer.imageFromObject(makeShownLine(0, 0, 10, 5), options);
        EXPECT_EQ(image.size(), QSize(c.width, c.height)) << c.options;
        EXPECT_TRUE(options.empty()) << c.options;
    }
}

// The ratio is 10 / 5 = 2. A width of 200 would need a height of 400, more than the 200 asked for,
// so the height stays and the width becomes 200 / 2 = 100.
TEST_F(ExpToImgTest, TallBoxWithProportionsShrinksTheWidth)
{
    ExpToImg renderer;
    ASSERT_TRUE(renderer.initFBO(200, 200));
    std::string options = "w=200;h=200;prop=1;";
    const QImage image = renderer.imageFromObject(makeShownLine(0, 0, 5, 10), options);
    EXPECT_EQ(image.size(), QSize(100, 200));
}

TEST_F(ExpToImgTest, DegenerateExtentsGiveAFiniteImage)
{
    ExpToImg renderer;
    ASSERT_TRUE(renderer.initFBO(200, 200));
    // A point, a level line and an upright one: the box has no size in both directions, in height
    // or in width, where a plain division would give an infinite scale or ratio.
    for (auto entity : {makeShownLine(3, 3, 3, 3), makeShownLine(0, 2, 10, 2), makeShownLine(4, 0, 4, 10)}) {
        std::string options = "w=100;";
        const QImage image = renderer.imageFromObject(entity, options);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), 100);
        EXPECT_GE(image.height(), 1);
        EXPECT_LE(image.height(), 200);
        EXPECT_TRUE(std::isfinite(renderer.imageScale));
    }
}

TEST_F(ExpToImgTest, NegativeMarginShowsTheMiddle)
{
    // The margin takes 2 units off each side, which leaves 6 x 1 of the 10 x 5 box. The width sets
    // the scale, since 100 / 6 is less than 100 / 1.
    ExpToImg renderer;
    ASSERT_TRUE(renderer.initFBO(100, 100));
    std::string options = "w=100;h=100;marginw=-2;";
    renderer.imageFromObject(makeShownLine(0, 0, 10, 5), options);
    EXPECT_NEAR(renderer.imageScale, 100.0 / 6.0, 0.5); // box (2,2)-(8,3)
}

TEST_F(ExpToImgTest, WhiteDrawsBlackAndNothingVisibleIsWhite)
{
    ExpToImg renderer;
    ASSERT_TRUE(renderer.initFBO(70, 70));
    // These colours keep red in the low byte, so 0x0000FF is red. The white line at y 0 ends up at
    // the bottom of the image, the red one at y 5 at the top.
    EntityList white{makeShownLine(0, 0, 10, 0, 0xFFFFFF), makeShownLine(0, 5, 10, 5, 0x0000FF)};
    std::string options = "w=70;h=70;margini=0.1;";
    const QImage image = renderer.imageFromBlock(white, options);
    const QRect box = darkBox(image);
    ASSERT_FALSE(box.isEmpty());
    const QColor bottom = image.pixelColor(35, box.bottom());
    EXPECT_EQ(bottom, QColor(0, 0, 0));
    const QColor top = image.pixelColor(35, box.top());
    EXPECT_EQ(top, QColor(255, 0, 0)); // red keeps its colour

    // An entity that is not shown gives no error: the image still has the size asked for and is
    // white all over.
    auto hidden = makeShownLine(0, 0, 10, 5);
    hidden->shown = false;
    EntityList none{hidden};
    options = "w=70;h=70;";
    const QImage blank = renderer.imageFromBlock(none, options);
    ASSERT_EQ(blank.size(), QSize(70, 70));
    EXPECT_TRUE(darkBox(blank).isEmpty());
    EXPECT_EQ(blank.pixelColor(35, 35), QColor(255, 255, 255));
}

TEST_F(ExpToImgTest, ImageBeforeInitFailsWithTheTextAndDrawsNowhere)
{
    {
        ExpToImg renderer;
        EntityList block = rectangleBlock(10, 5);
        std::string options = "w=70;h=70;";
        EXPECT_TRUE(renderer.imageFromBlock(block, options).isNull());
        EXPECT_EQ(options, "Error generating image from Block!");
        options = "w=70;";
        EXPECT_TRUE(renderer.imageFromObject(makeShownLine(0, 0, 1, 1), options).isNull());
        EXPECT_EQ(options, "Error generating image from Object!");
        expectOuterUntouched();
    }
    // Still 0 after both calls, so asking for an image does not make a context by itself; only
    // initFBO leads to one.
    EXPECT_EQ(provider_.made, 0);
    expectOuterUntouched();
}

TEST_F(ExpToImgTest, InitFailsWithoutAContextOrAboveTheLimits)
{
    {
        ExpToImg renderer;
        EXPECT_FALSE(renderer.initFBO(1000000, 70));
        std::string options;
        // After a failed initFBO the renderer has to behave as if it had never been called, and
        // return a null image.
        EXPECT_TRUE(renderer.imageFromObject(makeShownLine(0, 0, 1, 1), options).isNull());
    }
    expectOuterUntouched();
    // With the provider withdrawn, a size that works elsewhere fails too, for want of a context.
    setOffscreenContextProvider(nullptr);
    ExpToImg renderer;
    EXPECT_FALSE(renderer.initFBO(70, 70));
}

TEST(ImageOptionsParse, KeysValuesAndLimits)
{
    const ImageOptions a = ImageOptions::parse("w=70;h=30;prop=1;blackbg=0;marginw=-4.5;");
    EXPECT_EQ(a.width, 70);
    EXPECT_EQ(a.height, 30);
    EXPECT_TRUE(a.keepProportions);
    EXPECT_DOUBLE_EQ(a.margin, -4.5);
    EXPECT_FALSE(a.marginIsFraction);
    const ImageOptions b = ImageOptions::parse("marginw=2;margini=0.1");
    EXPECT_DOUBLE_EQ(b.margin, 0.1); // read after marginw=, so it wins
    EXPECT_TRUE(b.marginIsFraction);
    EXPECT_EQ(b.width, 0);
    // An empty value and one that is no number both give 0, the same as a key that is absent.
    const ImageOptions c = ImageOptions::parse("w=;h=x;");
    EXPECT_EQ(c.width, 0);
    EXPECT_EQ(c.height, 0);
}

} // namespace
