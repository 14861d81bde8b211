// What a frozen or locked layer does to the view: frozen entities are not
// measured, picked or selected; locked ones are drawn and snapped but no
// selection takes them.
#include "fake_view_services.h"

#include "app_state.h"
#include "command_output.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "object.h"
#include "screen_conversion.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Three lines 100 units long, 20 apart, on a normal, a locked and a frozen
// layer; a frozen line far off; a block reference whose frozen child lies
// far off too and whose child on layer "0" lies above the others.
const char* const LayerStatesDxf = R"(0
SECTION
2
TABLES
0
TABLE
2
LAYER
0
LAYER
2
0
70
0
62
7
6
CONTINUOUS
0
LAYER
2
normal
70
0
62
7
6
CONTINUOUS
0
LAYER
2
locked
70
4
62
7
6
CONTINUOUS
0
LAYER
2
frozen
70
1
62
7
6
CONTINUOUS
0
ENDTAB
0
ENDSEC
0
SECTION
2
BLOCKS
0
BLOCK
8
0
2
B
70
0
10
0
20
0
0
LINE
8
frozen
10
0
20
0
11
500
21
500
0
LINE
8
0
10
0
20
60
11
100
21
60
0
ENDBLK
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
8
normal
10
0
20
0
11
100
21
0
0
LINE
8
locked
10
0
20
20
11
100
21
20
0
LINE
8
frozen
10
0
20
40
11
100
21
40
0
LINE
8
frozen
10
0
20
0
11
1000
21
1000
0
INSERT
8
normal
2
B
10
0
20
0
0
ENDSEC
0
EOF
)";

class RecordingLines : public CommandOutput {
public:
    std::vector<std::wstring> lines;
    void echoMessage(const std::wstring& text) override { lines.push_back(text); }
};

class RecordingCommandLine : public CommandLineLink {
public:
    std::wstring pending;
    void setPendingMessage(const std::wstring& text) override { pending = text; }
};

class LayerStates : public ViewTest {
protected:
    enum Line { Normal = 0, Locked = 1, Frozen = 2 };

    void SetUp() override
    {
        ViewTest::SetUp();
        std::ofstream(dir_.file("states.dxf")) << LayerStatesDxf;
        ASSERT_TRUE(readDxfDrawing(dir_.file("states.dxf"), drawing_, defaultDxfHost(), nullptr).opened());
        ASSERT_EQ(drawing_.model.entities.size(), 5u);
        for (int i = 0; i < 3; ++i)
            ids_[i] = drawing_.model.entities[static_cast<std::size_t>(i)]->id;
        renderState().viewsActivated = true;
        view_.glReady = true;
        view_.viewHasFocus = true;
        view_.clientWidth = 1000;
        view_.clientHeight = 800;
        view_.commandWindow = &commandLine_;
        view_.prepareView(OpenedDrawingPreparation, false);
        view_.updateTransforms();
        setCommandOutput(&output_);
    }

    void TearDown() override
    {
        setCommandOutput(nullptr);
        ViewTest::TearDown();
    }

    PixelPoint pixelOf(double x, double y) const
    {
        PixelPoint p;
        worldToScreen(x - view_.coordOffset.x, y - view_.coordOffset.y, p.x, p.y, view_.modelTransform);
        return p;
    }

    void clickAt(PixelPoint p)
    {
        view_.onMouseMove(p.x, p.y);
        view_.onLButtonDown();
        view_.onLButtonUp();
    }

    std::set<int32_t> selected() const
    {
        const IdSet& ids = drawing_.model.selection.ids();
        return {ids.begin(), ids.end()};
    }

    ScopedTempDir dir_;
    RecordingLines output_;
    RecordingCommandLine commandLine_;
    int32_t ids_[3] = {};
};

TEST_F(LayerStates, ZoomExtentsMeasuresNeitherFrozenEntitiesNorFrozenBlockContents)
{
    std::wstring message;
    ASSERT_TRUE(view_.zoomExtents(message));
    // What is seen spans 100 by 60 units: the width fills 1000 pixels less
    // the margins, as if nothing frozen were there.
    const PixelPoint left = pixelOf(0.0, 0.0);
    const PixelPoint right = pixelOf(100.0, 60.0);
    EXPECT_NEAR(left.x, 20, 1);
    EXPECT_NEAR(right.x, 980, 1);
    EXPECT_NEAR((left.y + right.y) / 2.0, 400.0, 1.5);
}

// Each line picked by a click, a window around it alone and Ctrl+A; and the
// grip its end offers after Ctrl+A.
TEST_F(LayerStates, OnlyTheNormalLayersEntitiesAreSelected)
{
    std::wstring message;
    ASSERT_TRUE(view_.zoomExtents(message));
    struct Row {
        Line line;
        const char* state;
        bool selected;
        const wchar_t* leftOut; // the command line's word for the rest
        const wchar_t* clicked; // and for a click on it
    };
    const Row rows[] = {
        {Normal, "normal", true, nullptr, nullptr},
        {Locked, "locked", false, L"1 object on a locked layer left out.", L"The object is on a locked layer."},
        {Frozen, "frozen", false, nullptr, nullptr},
    };
    for (const Row& row : rows) {
        const double y = 20.0 * static_cast<int>(row.line);
        const std::set<int32_t> expected = row.selected ? std::set<int32_t>{ids_[row.line]} : std::set<int32_t>{};

        output_.lines.clear();
        view_.deselectAll();
        clickAt(pixelOf(50.0, y));
        EXPECT_EQ(selected(), expected) << row.state << ": click";
        EXPECT_EQ(!output_.lines.empty() && output_.lines.back() == (row.clicked ? row.clicked : L""),
                  row.clicked != nullptr)
            << row.state << ": click";
        if (view_.selectionWindowOpen)
            clickAt(pixelOf(50.0, y)); // the click on nothing opened a window

        output_.lines.clear();
        view_.deselectAll();
        clickAt(pixelOf(-5.0, y - 5.0));
        clickAt(pixelOf(105.0, y + 5.0));
        EXPECT_EQ(selected(), expected) << row.state << ": window";
        EXPECT_EQ(!output_.lines.empty() && output_.lines.back() == (row.leftOut ? row.leftOut : L""),
                  row.leftOut != nullptr)
            << row.state << ": window";

        view_.deselectAll();
        view_.selectAll();
        EXPECT_EQ(selected().count(ids_[row.line]), row.selected ? 1u : 0u) << row.state << ": Ctrl+A";
        const PixelPoint end = pixelOf(100.0, y);
        view_.onMouseMove(end.x, end.y);
        EXPECT_EQ(appState().gripHot, row.selected) << row.state << ": grip";
    }
    // Ctrl+A takes the normal line and the reference, and names the locked one.
    view_.deselectAll();
    view_.selectAll();
    EXPECT_EQ(selected().size(), 2u);
    EXPECT_NE(commandLine_.pending.find(L"2 objects selected. 1 object on a locked layer left out."),
              std::wstring::npos)
        << std::string(commandLine_.pending.begin(), commandLine_.pending.end());
}

TEST_F(LayerStates, ALockedLineStillSnapsAndAFrozenOneDoesNot)
{
    std::wstring message;
    ASSERT_TRUE(view_.zoomExtents(message));
    appState().osnapOn = true;
    view_.commandId = 1; // a command asks for a point
    for (const Line line : {Locked, Frozen}) {
        const PixelPoint end = pixelOf(100.0, 20.0 * static_cast<int>(line));
        view_.onMouseMove(end.x + 2, end.y + 1);
        EXPECT_EQ(view_.snapInfo.kind != SnapKindNone, line == Locked) << line;
    }
    view_.commandId = 0;
}

} // namespace
