// A selected viewport shows what it sees of model space, the centre and
// height of its view and its plot scale, and takes typed ones: the layout's
// zoom and pan of it follow, one undo step each, and a save writes them.
#include "../../files/tests/ezdxf_runner.h"
#include "dxf_writer.h"
#include "palette_fixture.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// The palette working on a layout's paper space.
class LayoutHost : public RecordingHost {
public:
    // Replaces the bound drawing's model as the active space; null until the fixture sets it.
    EntitySpace* space = nullptr;
    EntitySpace* activeSpace() override { return space; }
};

// A layout with its first viewport, 168 x 240 sheet millimetres, selected
// and showing 12000 units about (320, 6050) at scale 50.
struct ViewportPalette {
    DrawingData drawing;
    LayoutHost host;
    PropertyGridModel grid;
    PropertiesPalette palette{grid, host};
    LayoutSpace* layout = nullptr;
    EntityHandle<mmViewport> viewport;

    ViewportPalette()
    {
        drawing.reset();
        host.bound = &drawing;
        layout = &drawing.addLayout();
        host.space = layout;
        // The default frame takes four fifths of the sheet: 168 of 210 and 240 of 300 millimetres.
        viewport = createDefaultViewport(*layout, 210.0, 300.0);
        // The centre is ((-100 + 740) / 2, (50 + 12050) / 2) = (320, 6050), and 12000 units on 240
        // millimetres give the scale of 50. The width, 840, is deliberately not in the frame's
        // proportions, which would need 8400, so an edit that restores them can be told from one
        // that changed nothing.
        viewport->viewWindow = DrawingRect{-100.0, 50.0, 740.0, 12050.0};
        layout->viewportScale[static_cast<std::size_t>(viewport->viewportIndex)] = 50.0;
        // The selection belongs to the layout, the space the host reports as active, and not to
        // the model.
        layout->selection.add(viewport->id, false);
        palette.refreshValues();
    }

    void type(PaletteRow row, double value)
    {
        // The grid must hold the value before the palette hears of the change, as the call passes
        // only the row's id.
        grid.SetItemDouble(palette.rowIds[row], value);
        palette.onGridItemChanged(palette.rowIds[row]);
    }

    double scale() const { return layout->viewportScale[static_cast<std::size_t>(viewport->viewportIndex)]; }

    // The model point the layout's zoom and pan put at the frame's centre.
    mmPoint shownCentre() const
    {
        const auto i = static_cast<std::size_t>(viewport->viewportIndex);
        const DrawingRect& frame = viewport->extent;
        const double zoom = layout->viewportZoom[i];
        // Undoes the layout's mapping, in which a sheet x is the model x times zoom plus the pan,
        // and a sheet y is the model y times zoom minus the pan. The two pans therefore enter with
        // opposite signs.
        return mmPoint(((frame.minX + frame.maxX) / 2.0 - layout->viewportPanX[i]) / zoom,
                       ((frame.minY + frame.maxY) / 2.0 + layout->viewportPanY[i]) / zoom, 0.0);
    }
};

TEST(PaletteViewportRows, ASelectedViewportShowsItsViewAndScale)
{
    ViewportPalette f;
    ASSERT_NE(f.viewport, nullptr);
    EXPECT_EQ(f.palette.typeText, L"Viewport");
    struct Row {
        PaletteRow row;
        double value;
    };
    for (const Row& row : {Row{RowViewCenterX, 320.0}, Row{RowViewCenterY, 6050.0}, Row{RowViewHeight, 12000.0},
                           Row{RowPlotScale, 50.0}}) {
        // Row ids start at 0, so a negative one means the row is not in the grid.
        ASSERT_GE(f.palette.rowIds[row.row], 0) << row.row;
        double shown = 0.0;
        ASSERT_TRUE(f.grid.GetItemDouble(f.palette.rowIds[row.row], shown)) << row.row;
        EXPECT_EQ(shown, row.value) << row.row;
        const PropertyGridItem* item = f.grid.FindItem(f.palette.rowIds[row.row]);
        ASSERT_NE(item, nullptr);
        EXPECT_TRUE(item->editable) << row.row;
    }
}

TEST(PaletteViewportRows, ATypedValueSetsTheViewportsViewAsOneUndoStep)
{
    // The centre, height and scale are those expected after the edit; a refused case repeats the
    // starting values. Typing a height of 2400 gives the scale 2400 / 240 = 10, and typing a scale
    // of 0.25 gives the height 0.25 * 240 = 60. The centre stays put in both.
    struct Case {
        PaletteRow row;
        double value;
        double centreX, centreY, height, scale;
        bool refused;
    };
    // The frame is 168 x 240 millimetres: a view keeps its proportions, and
    // a scale of units per millimetre makes the height 240 times it.
    const Case cases[] = {
        {RowViewCenterX, 500.0, 500.0, 6050.0, 12000.0, 50.0, false},
        {RowViewCenterY, -75.5, 320.0, -75.5, 12000.0, 50.0, false},
        {RowViewHeight, 2400.0, 320.0, 6050.0, 2400.0, 10.0, false},
        {RowPlotScale, 2.0, 320.0, 6050.0, 480.0, 2.0, false},
        {RowPlotScale, 0.25, 320.0, 6050.0, 60.0, 0.25, false},
        {RowViewHeight, 0.0, 320.0, 6050.0, 12000.0, 50.0, true},
        {RowViewHeight, -10.0, 320.0, 6050.0, 12000.0, 50.0, true},
        {RowPlotScale, 0.0, 320.0, 6050.0, 12000.0, 50.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " value " << c.value);
        // A new fixture for each case, so that each edit starts from the same view and undo depth.
        ViewportPalette f;
        // A copy, because the edit changes the viewport's own window and the undo is checked
        // against the old one.
        const DrawingRect before = f.viewport->viewWindow;
        const int32_t steps = f.drawing.undo.depth();
        f.type(c.row, c.value);

        const DrawingRect& window = f.viewport->viewWindow;
        EXPECT_DOUBLE_EQ((window.minX + window.maxX) / 2.0, c.centreX);
        EXPECT_DOUBLE_EQ((window.minY + window.maxY) / 2.0, c.centreY);
        EXPECT_DOUBLE_EQ(window.maxY - window.minY, c.height);
        EXPECT_DOUBLE_EQ(f.scale(), c.scale);
        if (c.refused) {
            EXPECT_EQ(f.host.messages, std::vector<std::wstring>{L"The value must be greater than 0."});
            EXPECT_EQ(f.drawing.undo.depth(), steps);
            // A refused value must not even correct the proportions: the width is still 840.
            EXPECT_EQ(window.maxX - window.minX, before.maxX - before.minX);
            continue;
        }
        EXPECT_TRUE(f.host.messages.empty());
        EXPECT_DOUBLE_EQ((window.maxX - window.minX) / (window.maxY - window.minY), 168.0 / 240.0);
        // The layout's zoom and pan show the typed view in the frame.
        const auto i = static_cast<std::size_t>(f.viewport->viewportIndex);
        // Zoom is sheet millimetres per model unit, 240 / 2400 = 0.1 for the third case. It is
        // compared in float precision.
        EXPECT_FLOAT_EQ(f.layout->viewportZoom[i], static_cast<float>(240.0 / c.height));
        const mmPoint centre = f.shownCentre();
        // The tolerance grows with the view, since a rounding error on the sheet is divided by the
        // zoom: 0.012 units at a height of 12000, 0.00006 at 60.
        EXPECT_NEAR(centre.x, c.centreX, c.height * 1e-6);
        EXPECT_NEAR(centre.y, c.centreY, c.height * 1e-6);
        // The row shows the value the view has now.
        double shown = 0.0;
        ASSERT_TRUE(f.grid.GetItemDouble(f.palette.rowIds[c.row], shown));
        EXPECT_DOUBLE_EQ(shown, c.value);

        // One typed value is one step, although it changes the window, the scale, the zoom and the
        // pan together.
        ASSERT_EQ(f.drawing.undo.depth(), steps + 1);
        ASSERT_TRUE(f.drawing.undo.undo(*f.layout, nullptr, 1.0f));
        // One edge from each axis is enough to show that both the centre and the size came back.
        EXPECT_EQ(f.viewport->viewWindow.minX, before.minX);
        EXPECT_EQ(f.viewport->viewWindow.maxY, before.maxY);
    }
}

// Returns one line, "x y height", for each viewport in the layouts. Id 1 is left out because DXF
// uses it for the view of the paper sheet itself. The exit code is not passed on; a failed run
// shows as text that doesn't match.
std::string viewportsByEzdxf(const std::filesystem::path& dxf)
{
    const std::string command = std::string("'") + TARVEX_PYTHON +
                                "' -c 'import sys, ezdxf\n"
                                "doc = ezdxf.readfile(sys.argv[1])\n"
                                "for layout in doc.layouts:\n"
                                "    for e in layout.query(\"VIEWPORT\"):\n"
                                "        if e.dxf.id > 1:\n"
                                "            c = e.dxf.view_center_point\n"
                                "            print(\"%g %g %g\" % (c.x, c.y, e.dxf.view_height))' '" +
                                dxf.string() + "'";
    int exitCode = 0;
    return runCommandText(command, exitCode);
}

TEST(PaletteViewportRows, TheTypedViewIsSaved)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    ViewportPalette f;
    // Three edits in a row on one viewport: each must keep what the earlier ones set, so the new
    // height may not move the centre.
    f.type(RowViewCenterX, 12.5);
    f.type(RowViewCenterY, -40.0);
    f.type(RowViewHeight, 600.0);

    // The process id keeps test runs at the same time from writing the same file.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("palette_viewport_view_" + std::to_string(::getpid()) + ".dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(path, f.drawing, nullptr, error));
    EXPECT_EQ(viewportsByEzdxf(path), "12.5 -40 600\n");
    std::filesystem::remove(path);
}

} // namespace
