/*
 * Tests how hatch patterns read from a file become preview pictures, ticking the builder by hand.
 * The fixture writes a pattern file into a temporary folder, waits for the table to load it, then
 * ticks until the builder reports that it is done. A recording frame and recording renderers stand
 * in for the real ones, so progress, messages and render options can be compared exactly. Patterns
 * must be loaded before the ticks can get anywhere.
 */
#include "dialog_fixture.h"
#include "frame_services.h"
#include "hatch.h"
#include "pattern_previews.h"
#include "temp_environment.h"

#include <fstream>

namespace {

class RecordingFrame : public FrameServices {
public:
    void setProgressPos(int position) override { progress.push_back(position); }
    void hideProgress() override { hidden = true; }
    void messageBox(const std::wstring& text) override { messages.push_back(text); }
    std::vector<int> progress;
    std::vector<std::wstring> messages;
    bool hidden = false;
};

class RecordingRenderer : public PreviewRenderer {
public:
    // The log is held by reference, so it must outlive the renderer; entries from successive
    // renderers then land in one list, in call order.
    RecordingRenderer(std::vector<std::string>& log, bool initOk) : log_(log), initOk_(initOk) {}
    bool init(int w, int h) override
    {
        w_ = w;
        h_ = h;
        log_.push_back("init " + std::to_string(w) + "x" + std::to_string(h));
        return initOk_;
    }
    QImage renderObject(const EntityPtr&, const std::string& options) override
    {
        log_.push_back(options);
        QImage image(w_, h_, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }

private:
    std::vector<std::string>& log_;
    bool initOk_;
    int w_ = 0;
    int h_ = 0;
};

class PatternPreviews : public DialogTest {
protected:
    void load(const std::string& text)
    {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // loading starts.
        std::ofstream(folder.file("tarv.pat")) << text;
        ASSERT_TRUE(table.startLoading(folder.path()));
        table.waitUntilLoaded();
    }

    // Ticks until the builder says stop; at most limit ticks.
    void runTicks(int limit = 100)
    {
        // Reads initOk when a renderer is made, so a test may change it after load().
        auto renderers = [this] { return std::make_unique<RecordingRenderer>(log, initOk); };
        for (int i = 0; i < limit; ++i) {
            if (builder.tick(table, frame, renderers))
                return;
        }
        // FAIL returns from this helper only; the calling test carries on with its own checks.
        FAIL() << "the builder never finished";
    }

    ScopedTempDir folder;
    HatchPatternTable table;
    PatternPreviewBuilder builder;
    RecordingFrame frame;
    std::vector<std::string> log;
    bool initOk = true;
};

const char* const ThreePatterns =
    "*A, first\n0, 0,0, 0,1\n"
    "*B, second\n45, 0,0, 0,2, 1,-1\n"
    "*C, third\n90, 0,0, 0,0.5\n";

} // namespace

TEST_F(PatternPreviews, ProgressRunsThroughPreparingAndBothRenderingPasses)
{
    load(ThreePatterns);
    runTicks();
    // Preparing three patterns takes the first half (16, 33, 50); the six pictures share the rest,
    // 50 + 50/6 giving 58, up to 100.
    EXPECT_EQ(frame.progress, (std::vector<int>{16, 33, 50, 58, 66, 75, 83, 91, 100}));
    EXPECT_TRUE(frame.hidden);
    ASSERT_EQ(builder.previewPatterns().size(), 3u);
    EXPECT_EQ(builder.strip(1).size(), QSize(140, 30));
    EXPECT_EQ(builder.tile(2).size(), QSize(70, 70));
    ASSERT_EQ(log.size(), 8u);
    EXPECT_EQ(log[0], "init 140x30");
    // Pattern A's largest offset is 1, taken 0.7 times.
    EXPECT_EQ(log[1], "w=140;h=30;prop=0;blackbg=0;marginw=-0.7000;");
    EXPECT_EQ(log[4], "init 70x70");
    // Entry 7 is the last tile, pattern C: its offset 0.5 times 0.7 is 0.35.
    EXPECT_EQ(log[7], "w=70;h=70;prop=0;blackbg=0;marginw=-0.3500;");
}

TEST_F(PatternPreviews, SamplesAreSizedByTheOffsetOrFourWhenThereIsNone)
{
    HatchPattern flat;
    flat.name = L"Flat";
    // A line with no offset falls back to 4: the strip is 14 x 4 = 56 by 3 x 4 = 12, the tile 7 x
    // 4 = 28 square.
    flat.lines.push_back({});
    const auto strip = makeStripPreviewHatch(flat);
    ASSERT_NE(strip, nullptr);
    const auto tile = makeTilePreviewHatch(*strip);
    EXPECT_NEAR(strip->extent.maxX - strip->extent.minX, 56.0, 1e-9);
    EXPECT_NEAR(strip->extent.maxY - strip->extent.minY, 12.0, 1e-9);
    EXPECT_NEAR(tile->extent.maxX - tile->extent.minX, 28.0, 1e-9);
    EXPECT_NEAR(tile->extent.maxY - tile->extent.minY, 28.0, 1e-9);
    EXPECT_EQ(tile->loops.size(), 1u);
    EXPECT_FALSE(strip->solid);

    HatchPattern solid = flat;
    // Only the name differs from the flat pattern, so the name alone makes it solid.
    solid.name = L"Solid";
    EXPECT_TRUE(makeStripPreviewHatch(solid)->solid);
    HatchPattern none;
    EXPECT_EQ(makeStripPreviewHatch(none), nullptr);
}

TEST_F(PatternPreviews, RendererThatCannotStartLeavesNoPicturesAndTheProgress)
{
    load(ThreePatterns);
    initOk = false;
    runTicks();
    EXPECT_EQ(frame.messages, std::vector<std::wstring>{L"Error: ExpToImg failed initFBO!"});
    EXPECT_FALSE(frame.hidden);
    EXPECT_TRUE(builder.strip(0).isNull());
    // Preparing had finished, so progress stays at its half-way mark.
    EXPECT_EQ(frame.progress.back(), 50);
}

TEST_F(PatternPreviews, NothingHappensUntilTheReaderIsDone)
{
    RecordingFrame idle;
    // The table was never loaded, so the tick returns before it needs the empty renderer factory.
    EXPECT_FALSE(builder.tick(table, idle, {}));
    EXPECT_TRUE(idle.progress.empty());
}
