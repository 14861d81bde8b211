// Layouts read from a file: their tab order, and each viewport set to show
// the view the file stored.

#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "line.h"
#include "linetype_table.h"
#include "pooled_entity.h"
#include "temp_environment.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <QString>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds small DXF texts, opens them through readDxfDrawing and checks what lands in the drawing:
// the order of its layouts and the mapping from model to sheet of each viewport. The text helpers
// nest, from the code and value lines of pairs up to the whole file of fileWithLayouts, and the
// fixture's read() puts such a text on disk and opens it into a layout it has just added. The
// tests then look through the drawing and through active, the record handed to the reader. The
// last test gets its file from writeDxfDrawing instead, so there the writer and the reader are
// checked against each other.
std::string pairs(std::initializer_list<std::pair<int, std::string>> list)
{
    std::string text;
    for (const auto& [code, value] : list)
        text += std::to_string(code) + "\n" + value + "\n";
    return text;
}

// A paper-space line at x, telling which layout it came from.
std::string markerLine(double x, bool paperSpace)
{
    return pairs({{0, "LINE"}, {8, "0"}}) + (paperSpace ? pairs({{67, "1"}}) : std::string()) +
           pairs({{10, std::to_string(x)}, {20, "0"}, {11, std::to_string(x)}, {21, "5"}});
}

// The record handle ties the object to its space: group 330 here repeats the 330 of the BLOCK it
// belongs to. The object's own handle is that handle with an A in front, so record 101 is named by
// LAYOUT A101 and the two cannot collide.
std::string layoutObject(const std::string& name, int tab, const std::string& record)
{
    return pairs({{0, "LAYOUT"}, {5, "A" + record}, {100, "AcDbPlotSettings"}, {100, "AcDbLayout"}, {1, name},
                  {71, std::to_string(tab)}, {330, record}});
}

struct LayoutInFile {
    std::string name;
    int tab = 0; // 0: the file has no LAYOUT for it
};

// The active layout's paper space in ENTITIES, the others' in their blocks
// *Paper_Space0, *Paper_Space1 ...; layout n holds a line at x = n.
std::string fileWithLayouts(const std::vector<LayoutInFile>& layouts)
{
    std::string text = pairs({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {0, "ENDSEC"}});
    text += pairs({{0, "SECTION"}, {2, "BLOCKS"}});
    text += pairs({{0, "BLOCK"}, {2, "*Paper_Space"}, {330, "100"}, {10, "0"}, {20, "0"}, {0, "ENDBLK"}});
    // Starts at 1 because layout 0 is the active one: its block above stays empty and its line
    // goes into ENTITIES. Layout 2, for example, becomes block *Paper_Space1 with record 102 and a
    // line at x = 2.
    for (std::size_t i = 1; i < layouts.size(); ++i) {
        text += pairs({{0, "BLOCK"}, {2, "*Paper_Space" + std::to_string(i - 1)}, {330, std::to_string(100 + i)},
                       {10, "0"}, {20, "0"}});
        text += markerLine(static_cast<double>(i), false);
        text += pairs({{0, "ENDBLK"}});
    }
    text += pairs({{0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}});
    text += markerLine(0.0, true);
    text += pairs({{0, "ENDSEC"}, {0, "SECTION"}, {2, "OBJECTS"}});
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        // A layout with tab 0 still has its block and line in the file; just the object that would
        // give it a name and a place is left out.
        if (layouts[i].tab > 0)
            text += layoutObject(layouts[i].name, layouts[i].tab, std::to_string(100 + i));
    }
    return text + pairs({{0, "ENDSEC"}, {0, "EOF"}});
}

// The x of the first line of each layout, in the drawing's order.
std::vector<double> markersInOrder(const DrawingData& drawing)
{
    std::vector<double> found;
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        const LayoutSpace& layout = *drawing.layout(i);
        // A layout without entities gives -1, which no marker uses since they start at 0. The
        // comparison then fails with a readable list instead of front() being called on an empty
        // vector.
        found.push_back(layout.entities.empty() ? -1.0 : layout.entities.front()->vertices[0].x);
    }
    return found;
}

// Where the model point falls on the sheet through the viewport's entries.
mmPoint onSheet(const LayoutSpace& layout, const mmViewport& viewport, double x, double y)
{
    // The zoom, pan and shift of a viewport stand in parallel arrays of the layout, all reached by
    // the index the viewport carries.
    const auto i = static_cast<std::size_t>(viewport.viewportIndex);
    const double zoom = layout.viewportZoom[i];
    // Pan is added in x but subtracted in y, while the shift is subtracted in both. For a view 100
    // high in a frame 80 high the zoom has to be 0.8: model x 5000 becomes 4000, and pan less
    // shift must bring it to the frame's centre at 100.
    return mmPoint(zoom * x + layout.viewportPanX[i] - layout.viewportShiftX[i],
                   zoom * y - layout.viewportPanY[i] - layout.viewportShiftY[i], 0.0);
}

class DxfLayoutViews : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The linetype list belongs to the process, so what stood in it is kept here before it is
        // replaced, and TearDown puts it back for the tests that follow.
        savedLineTypes = masterLineTypes();
        masterLineTypes() = {{L"ByLayer", L"", {}, 0.0}, {L"ByBlock", L"", {}, 0.0}, {L"Continuous", L"", {}, 0.0}};
        // Publishing comes after the list is filled, here and in TearDown, so that what is
        // published matches the list as it now stands.
        publishLineTypes();
    }
    void TearDown() override
    {
        masterLineTypes() = savedLineTypes;
        publishLineTypes();
    }

    // Reads the text as a file into a fresh drawing with one layout.
    bool read(const std::string& text)
    {
        const std::string path = folder.file("layouts.dxf");
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the reader opens it. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << text;
        // The layout is added to whatever drawing the fixture holds now. A test with several cases
        // must therefore replace drawing before it calls read(), or the layouts of the case before
        // would still be there.
        active = &drawing->addLayout();
        return readDxfDrawing(path, *drawing, defaultDxfHost(), active).opened();
    }

    std::vector<LineType> savedLineTypes;
    ScopedTempDir folder;
    std::unique_ptr<DrawingData> drawing = std::make_unique<DrawingData>();
    LayoutSpace* active = nullptr;
};

TEST_F(DxfLayoutViews, LayoutsStandInTheFilesTabOrder)
{
    struct Case {
        const char* what;
        std::vector<LayoutInFile> layouts; // the active one first
        std::vector<std::wstring> names;
        std::vector<double> markers;
    };
    const Case cases[] = {
        {"active first", {{"A", 1}, {"B", 2}, {"C", 3}}, {L"A", L"B", L"C"}, {0, 1, 2}},
        {"active last", {{"A", 3}, {"B", 1}, {"C", 2}}, {L"B", L"C", L"A"}, {1, 2, 0}},
        {"active between, blocks out of order", {{"A", 2}, {"B", 3}, {"C", 1}}, {L"C", L"A", L"B"}, {2, 0, 1}},
        {"active without a LAYOUT stays in front", {{"A", 0}, {"B", 2}, {"C", 1}}, {L"", L"C", L"B"}, {0, 2, 1}},
        {"active alone", {{"A", 4}}, {L"A"}, {0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        drawing = std::make_unique<DrawingData>();
        ASSERT_TRUE(read(fileWithLayouts(k.layouts)));
        ASSERT_EQ(drawing->layoutCount(), static_cast<int32_t>(k.names.size()));
        std::vector<std::wstring> names;
        for (int32_t i = 0; i < drawing->layoutCount(); ++i)
            names.push_back(drawing->layout(i)->name);
        EXPECT_EQ(names, k.names);
        EXPECT_EQ(markersInOrder(*drawing), k.markers);
        // The record handed in still holds the active layout's paper space.
        ASSERT_FALSE(active->entities.empty());
        EXPECT_EQ(active->entities.front()->vertices[0].x, 0.0);
    }
}

std::string mviewData(const std::string& twist, const std::string& height, const std::string& x, const std::string& y)
{
    // Twist, height and the centre's x and y all use group 1040, so their place in the sequence is
    // the one thing that tells them apart. Keep the order when changing the list.
    return pairs({{1001, "ACAD"}, {1000, "MVIEW"}, {1002, "{"}, {1070, "16"}, {1010, "0"}, {1020, "0"}, {1030, "0"},
                  {1010, "0"}, {1020, "0"}, {1030, "1"}, {1040, twist}, {1040, height}, {1040, x}, {1040, y},
                  {1040, "50"}, {1040, "0"}, {1040, "0"}, {1070, "0"}, {1002, "}"}});
}

TEST_F(DxfLayoutViews, EachViewportShowsTheViewTheFileStored)
{
    struct Case {
        const char* what;
        std::string view;           // the record's view groups and extended data
        double centreX, centreY, height; // the view expected
    };
    // The third case gives both sources different views, so it shows which one wins. The last
    // gives none and expects the origin at the frame's centre with a height of 80, the frame's
    // own, which is a zoom of 1.
    const Case cases[] = {
        {"record groups", pairs({{12, "5000"}, {22, "3000"}, {45, "100"}}), 5000, 3000, 100},
        {"extended data only", mviewData("0", "40", "-700.5", "250"), -700.5, 250, 40},
        {"record groups over extended data",
         pairs({{12, "10"}, {22, "20"}, {45, "8"}}) + mviewData("0", "40", "-700", "250"), 10, 20, 8},
        {"no view: the sheet's own scale", "", 0, 0, 80},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        drawing = std::make_unique<DrawingData>();
        // A 120 x 80 frame about (100, 70) on the sheet, after the sheet's own.
        const std::string entities =
            pairs({{0, "VIEWPORT"}, {67, "1"}, {10, "148"}, {20, "105"}, {40, "300"}, {41, "200"}, {69, "1"}}) +
            pairs({{0, "VIEWPORT"}, {67, "1"}, {10, "100"}, {20, "70"}, {40, "120"}, {41, "80"}, {69, "2"}}) + k.view;
        ASSERT_TRUE(read(pairs({{0, "SECTION"}, {2, "ENTITIES"}}) + entities + pairs({{0, "ENDSEC"}, {0, "EOF"}})));
        // Two VIEWPORTs are in the text but one is expected here: the sheet's own, with 69 set to
        // 1, gets no entry.
        ASSERT_EQ(active->viewportIds.size(), 1u);
        const auto* viewport = dynamic_cast<const mmViewport*>(FindEntity(*active, active->viewportIds[0]));
        ASSERT_NE(viewport, nullptr);
        const double half = k.height / 2;
        // The stored view gives a height; its width follows from the frame's shape. For a height
        // of 100, half is 50 and halfWidth 75, and at a zoom of 0.8 these are the 40 and 60 from
        // the frame's centre to its corner at (160, 110).
        const double halfWidth = half * 120.0 / 80.0;
        // The view's centre at the frame's centre, its corners at the frame's.
        const mmPoint centre = onSheet(*active, *viewport, k.centreX, k.centreY);
        EXPECT_NEAR(centre.x, 100.0, 1e-3);
        EXPECT_NEAR(centre.y, 70.0, 1e-3);
        const mmPoint corner = onSheet(*active, *viewport, k.centreX + halfWidth, k.centreY + half);
        EXPECT_NEAR(corner.x, 160.0, 1e-3);
        EXPECT_NEAR(corner.y, 110.0, 1e-3);
    }
}

TEST_F(DxfLayoutViews, ASavedViewportShowsItsWindowWhenReadBack)
{
    DrawingData saved;
    saved.reset();
    LayoutSpace& layout = saved.addLayout();
    auto viewport = makePooledEntity<mmViewport>();
    for (const mmPoint& p : {mmPoint(20, 10, 0), mmPoint(120, 10, 0), mmPoint(120, 60, 0), mmPoint(20, 60, 0)})
        viewport->addPoint(p);
    viewport->updateExtent();
    // The window is 400 x 200 and the frame 100 x 50, both two to one, so at a zoom of 0.25 corner
    // falls on corner. With another shape the corner checks below could not all hold.
    viewport->viewWindow = {4000.0, 2000.0, 4400.0, 2200.0};
    // The id is taken before the entity goes into the layout, because appendViewport below
    // registers the viewport by it.
    viewport->id = layout.nextEntityId();
    viewport->colorSetting = 7;
    AddEntity(layout, viewport);
    viewport->viewportIndex = layout.appendViewport(viewport->id);
    const std::string path = folder.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(path, saved, nullptr, error)) << QString::fromStdWString(error).toStdString();

    // Reads into the fixture's drawing, not into saved, so the values checked can only have come
    // through the file.
    active = &drawing->addLayout();
    ASSERT_TRUE(readDxfDrawing(path, *drawing, defaultDxfHost(), active).opened());
    ASSERT_EQ(active->viewportIds.size(), 1u);
    const auto* back = dynamic_cast<const mmViewport*>(FindEntity(*active, active->viewportIds[0]));
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->viewWindow.minX, 4000.0, 1e-6);
    EXPECT_NEAR(back->viewWindow.maxY, 2200.0, 1e-6);
    const mmPoint low = onSheet(*active, *back, 4000.0, 2000.0);
    const mmPoint high = onSheet(*active, *back, 4400.0, 2200.0);
    EXPECT_NEAR(low.x, 20.0, 1e-3);
    EXPECT_NEAR(low.y, 10.0, 1e-3);
    EXPECT_NEAR(high.x, 120.0, 1e-3);
    EXPECT_NEAR(high.y, 60.0, 1e-3);
}

} // namespace
