// The palette's Layer and Color rows over a selection of every kind: the
// drawing ezdxf makes with one entity of each kind is opened, everything is
// selected, another layer and red are chosen, and the saved file holds every
// entity on that layer in red, as ezdxf reads it.
#include "../../command/tests/edit_kind_scripts.h"
#include "../../files/tests/ezdxf_runner.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "palette_fixture.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(PaletteEveryKind, LayerAndColourReachEveryKindInTheSavedFile)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    // A fatal assertion inside a helper returns only from that helper, so this wrapper is what
    // stops the test when no drawing was made.
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeEveryKindScript, made));

    PaletteFixture f;
    ASSERT_TRUE(readDxfDrawing(made, f.drawing, defaultDxfHost(), nullptr, &f.drawing.imageDefs,
                               &f.drawing.imageHandles)
                    .opened());
    // The last key is the greatest, so one more is a free id: with layers up to 4 the new one gets
    // 5. It needs at least one layer in the drawing.
    const int32_t wallsId = f.drawing.layers.rbegin()->first + 1;
    f.drawing.layers[wallsId] = Layer::makeDefault(wallsId, L"Walls");
    for (const auto& e : f.drawing.model.entities)
        f.drawing.model.selection.add(e->id, false);
    // The layer and the selection were put in directly, so the palette must be refreshed before
    // its Layer row can offer Walls.
    f.palette.refreshValues();
    ASSERT_EQ(f.drawing.model.selection.count(), static_cast<int32_t>(f.drawing.model.entities.size()));

    const PropertyGridItem* layer = f.grid.FindItem(f.row(RowLayer));
    ASSERT_NE(layer, nullptr);
    const auto walls = std::find(layer->options.begin(), layer->options.end(), L"Walls");
    ASSERT_NE(walls, layer->options.end());
    // The row holds a position in its options, not the layer's id.
    f.editInt(RowLayer, static_cast<int>(walls - layer->options.begin()));
    // The 2 is a position in the colour list, while the script below compares with 1, red's number
    // in DXF.
    f.editInt(RowColor, 2); // red
    EXPECT_TRUE(f.host.messages.empty()) << testing::PrintToString(f.host.messages);

    const std::filesystem::path saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, f.drawing, &f.drawing.imageDefs, error)) << testing::PrintToString(error);
    // The script prints a line for each entity with the wrong layer or colour, then the count, so
    // a good run gives the count alone and a bad one names the culprits. The shell takes it in
    // single quotes, so its Python strings use double ones.
    const std::string command = std::string("'") + TARVEX_PYTHON +
                                "' -c 'import sys, ezdxf\n"
                                "saved = list(ezdxf.readfile(sys.argv[1]).modelspace())\n"
                                "for e in saved:\n"
                                "    if (e.dxf.layer, e.dxf.color) != (\"Walls\", 1):\n"
                                "        print(e.dxftype(), e.dxf.layer, e.dxf.color)\n"
                                "print(len(saved), \"entities\")' '" +
                                saved.string() + "'";
    int exitCode = -1;
    EXPECT_EQ(runCommandText(command, exitCode),
              std::to_string(f.drawing.model.entities.size()) + " entities\n");
    EXPECT_EQ(exitCode, 0);
}

} // namespace
