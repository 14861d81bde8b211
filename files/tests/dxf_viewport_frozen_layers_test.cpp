// Layout viewports of other programs' drawings through a save: each keeps
// the layers frozen in it (group 331, read back by ezdxf) and its frame and
// view to the last bit, so a save of the save is the same file.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// Per viewport but the sheet's own: frame, view and frozen layers.
const char* const kViewports = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for layout in doc.layouts:
    for v in layout.query('VIEWPORT'):
        if v.dxf.id != 1:
            print(layout.name, v.dxf.center, v.dxf.width, v.dxf.height, v.dxf.view_center_point,
                  v.dxf.view_height, sorted(v.frozen_layers))
)PY";

} // namespace

TEST(DxfViewportFrozenLayers, FramesViewsAndFrozenLayersComeBackAsReadAndTheSecondSaveIsTheSame)
{
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    for (const char* name : {"ezdxf/viewport_frozen_layers.dxf", "ezdxf/viewports.dxf", "ezdxf/VP4.dxf",
                             "dxf-parser/blocks.dxf", "debian/z88-data/b16_n.dxf"}) {
        const fs::path path = kTestData / name;
        if (!fs::exists(path))
            GTEST_SKIP() << path;
        const fs::path once = env.file("once.dxf");
        const fs::path twice = env.file("twice.dxf");
        ASSERT_NO_FATAL_FAILURE(saveTwice(path, once, twice));
        EXPECT_EQ(savedText(once), savedText(twice)) << name;

        // ezdxf cannot read the one original and takes the other's R12
        // view (in its extended data only) for none.
        if (!ezdxfAvailable() || std::string(name) == "dxf-parser/blocks.dxf" ||
            std::string(name) == "debian/z88-data/b16_n.dxf")
            continue;
        int exitCode = 0;
        const std::vector<std::string> read = runEzdxfScript(env.path(), kViewports, path, exitCode);
        const std::vector<std::string> saved = runEzdxfScript(env.path(), kViewports, once, exitCode);
        EXPECT_EQ(exitCode, 0) << name;
        EXPECT_EQ(saved, read) << name;
    }
}

TEST(DxfViewportFrozenLayers, AFrozenLayerIsHeldByIdAndFollowsTheLayerIntoTheSave)
{
    SavedLineTypes lineTypes;
    const fs::path path = kTestData / "ezdxf/viewport_frozen_layers.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << path;
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    std::vector<std::wstring> frozen;
    for (const EntityPtr& entity : opened.drawing.layout(0)->entities)
        if (entity && entity->typeCode == EntityTypeViewport)
            for (const int32_t id : static_cast<const mmViewport&>(*entity).frozenLayerIds)
                frozen.push_back(opened.drawing.layers.at(id).name);
    EXPECT_EQ(frozen, (std::vector<std::wstring>{L"Layer1", L"Layer2"}));
}
