// A lineweight read from a file is drawn at one pixel width on screen,
// whether the entity, its layer or a block reference gives it, in a model
// view and in a layout viewport alike.
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "frame_services.h"
#include "framebuffer_host.h"
#include "headless_gl.h"
#include "opengl_view.h"
#include "render_flags.h"
#include "render_state.h"
#include "viewport.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Size = 256;

// Where a weight comes from; each line has its own colour and height.
struct Source {
    const char* what;
    std::uint32_t rgb; // as read back, 0xRRGGBB
    double y;
};
const Source Sources[] = {
    {"its layer", 0xFF0000, 12.0},
    {"the entity", 0xFFFF00, 21.0},
    {"a block child's layer", 0x00FF00, 30.0},
    {"a block child", 0x00FFFF, 39.0},
    {"a block reference to a child by block", 0x0000FF, 48.0},
};

std::string pairs(std::initializer_list<std::pair<int, std::string>> list)
{
    std::string text;
    for (const auto& [code, value] : list)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

std::string line(const std::string& layer, int colour, double y, const std::string& weight)
{
    std::string text = pairs({{0, "LINE"}, {8, layer}, {62, std::to_string(colour)}});
    if (!weight.empty())
        text += pairs({{370, weight}});
    return text + pairs({{10, "-1000"}, {20, std::to_string(y)}, {11, "1000"}, {21, std::to_string(y)}});
}

// Layer WT and every source of one weight, the lines running along x.
std::string drawingOfWeight(int weight)
{
    const std::string w = std::to_string(weight);
    return pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}}) +
           pairs({{0, "SECTION"}, {2, "TABLES"}, {0, "TABLE"}, {2, "LAYER"}, {70, "2"}}) +
           pairs({{0, "LAYER"}, {2, "0"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}, {370, "-3"}}) +
           pairs({{0, "LAYER"}, {2, "WT"}, {70, "0"}, {62, "7"}, {6, "CONTINUOUS"}, {370, w}}) +
           pairs({{0, "ENDTAB"}, {0, "ENDSEC"}}) +
           pairs({{0, "SECTION"}, {2, "BLOCKS"}, {0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"},
                  {30, "0"}, {3, "B"}}) +
           line("WT", 3, Sources[2].y, "") + line("0", 4, Sources[3].y, w) + line("0", 5, Sources[4].y, "-2") +
           pairs({{0, "ENDBLK"}, {8, "0"}, {0, "ENDSEC"}}) + pairs({{0, "SECTION"}, {2, "ENTITIES"}}) +
           line("WT", 1, Sources[0].y, "") + line("0", 2, Sources[1].y, w) +
           pairs({{0, "INSERT"}, {8, "0"}, {370, w}, {2, "B"}, {10, "0"}, {20, "0"}, {30, "0"}}) +
           pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

// Pixels of a colour in one column of the picture.
int pixelsInColumn(const std::vector<std::uint8_t>& rgba, int x, std::uint32_t rgb)
{
    int count = 0;
    for (int row = 0; row < Size; ++row) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(row) * Size + static_cast<std::size_t>(x)) * 4];
        if (((std::uint32_t(p[0]) << 16) | (std::uint32_t(p[1]) << 8) | p[2]) == rgb)
            ++count;
    }
    return count;
}

class LineweightOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!gl_.valid())
            GTEST_SKIP() << "no headless GL: " << gl_.error();
        gl_.bindFramebuffer();
        GLint bound = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        host_.framebuffer = static_cast<unsigned int>(bound);
        renderState() = RenderState{};
        renderState().viewsActivated = true;
        renderState().backgroundGrey = 1.0f;
        displaySettings() = DisplaySettings{};
        displaySettings().lineWeightDisplay = false;
        renderFlags() = RenderFlags{};
    }

    // The picture of the drawing in a model view or in a layout viewport
    // that shows model y 6..54 on a sheet at a pixel per millimetre.
    std::vector<std::uint8_t> draw(DrawingData& drawing, LayoutSpace& layout, bool inLayout)
    {
        COpenGLView view;
        view.host = &host_;
        view.drawing = &drawing;
        view.greyLevel = 1.0f;
        view.glReady = true;
        view.OnSize(Size, Size);
        if (inLayout) {
            auto viewport = createDefaultViewport(layout, 100.0, 60.0);
            view.isLayout = true;
            view.layout = &layout;
            view.paperSpaceActive = false;
            view.currentViewportId = viewport->id;
            view.currentViewportIndex = viewport->viewportIndex;
            view.paperFrameWidth = 100;
            view.paperFrameHeight = 60;
            view.pixelsPerMm = 1.0;
            view.paperZoom = 1.0;
            view.physicalWidth = 1200;
            view.printableWidth = 1000;
            view.physicalHeight = 720;
            view.printableHeight = 600;
            view.printerDpi = 254;
        }
        view.bindHostFramebuffer();
        view.clearBackground();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        view.renderScene();
        glPopMatrix();
        return gl_.readPixels();
    }

    HeadlessGLContext gl_{Size, Size};
    FramebufferHost host_;
};

TEST_F(LineweightOnScreen, EverySourceOfAWeightDrawsItAtOneWidthInModelAndLayout)
{
    struct Row {
        int weight; // hundredths of a millimetre as the file gives it
        int pixels;
    };
    // Thin weights stay thin: up to 0.29 mm one pixel, then one more per
    // 0.30 mm.
    const Row rows[] = {{-3, 1}, {0, 1}, {25, 1}, {29, 1}, {30, 2}, {50, 2}, {100, 4}, {158, 6}, {211, 8}};
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "lineweight_on_screen";
    std::filesystem::create_directories(folder);
    for (const Row& row : rows) {
        const std::filesystem::path path = folder / ("weight" + std::to_string(row.weight) + ".dxf");
        std::ofstream(path) << drawingOfWeight(row.weight);
        for (const bool inLayout : {false, true}) {
            SCOPED_TRACE(std::to_string(row.weight) + (inLayout ? " in a layout viewport" : " in model space"));
            DrawingData drawing;
            LayoutSpace& layout = drawing.addLayout();
            ASSERT_TRUE(readDxfDrawing(path, drawing, defaultDxfHost(), &layout).opened());
            const std::vector<std::uint8_t> picture = draw(drawing, layout, inLayout);
            for (const Source& source : Sources)
                EXPECT_EQ(pixelsInColumn(picture, 128, source.rgb), row.pixels) << "given by " << source.what;
        }
    }
}

} // namespace
