// The current layer as a user sets it by typing: CLAYER with a layer name,
// and LAYERMCUR with an object (selected before, or picked when asked).
#include "app_state.h"
#include "command_session.h"
#include "drawing_data.h"
#include "frame_services.h"
#include "layer.h"
#include "line.h"
#include "pooled_entity.h"
#include "system_variables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t Walls = 3;
constexpr int32_t Doors = 7;

// Counts the frame's calls to show the current layer.
class ShownLayers : public FrameServices {
public:
    void showCurrentLayer(const DrawingData& drawing) override { shown.push_back(drawing.currentLayer); }
    std::vector<int32_t> shown;
};

class CurrentLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.drawing.layers[Walls] = Layer::makeDefault(Walls, L"WALLS");
        s.drawing.layers[Doors] = Layer::makeDefault(Doors, L"Doors");
        setFrameServices(&frame);
    }
    void TearDown() override { setFrameServices(nullptr); }

    mmLine& lineOn(int32_t layer, double y)
    {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(0, y, 0));
        line->addPoint(mmPoint(50, y, 0));
        line->layerId = layer;
        return s.add(line);
    }

    CommandSession s;
    ShownLayers frame;
};

TEST_F(CurrentLayerTest, ClayerTakesOnlyALayerOfTheDrawing)
{
    struct Row {
        const wchar_t* typed;
        int32_t current; // the current layer afterwards, from layer 0
        const wchar_t* message;
    };
    const Row rows[] = {
        {L"WALLS", Walls, L""},
        {L"Doors", Doors, L""},
        {L"walls", Walls, L""}, // layer names ignore case, as in drawing files
        {L"DOORS", Doors, L""},
        {L"Roof", 0, L"Layer \"Roof\" not found! Current layer not changed."},
        {L"", 0, L""}, // Enter keeps the value
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(row.typed)));
        s.drawing.currentLayer = 0;
        SetSysVarString(L"CLAYER", L"0");
        frame.shown.clear();
        s.line.lastMessage.clear();
        s.type(L"CLAYER");
        s.type(row.typed);
        EXPECT_EQ(s.view.commandId, 0);
        EXPECT_EQ(s.drawing.currentLayer, row.current);
        EXPECT_EQ(GetSysVar(L"CLAYER").text, s.drawing.layers[row.current].name);
        EXPECT_EQ(s.line.lastMessage, row.message);
        EXPECT_EQ(frame.shown.size(), row.current != 0 ? 1u : 0u);
    }
}

TEST_F(CurrentLayerTest, TheNextLineGoesOnTheLayerClayerNamed)
{
    s.typeAll({L"CLAYER", L"WALLS", L"LINE", L"0,0", L"10,0", L""});
    int lines = 0;
    for (const auto& entity : s.drawing.model.entities) {
        if (entity->erased)
            continue;
        ++lines;
        EXPECT_EQ(entity->layerId, Walls);
    }
    EXPECT_EQ(lines, 1);
}

TEST_F(CurrentLayerTest, ClayerOffersTheDrawingsCurrentLayer)
{
    // Picked in the layer box or read from a file: the drawing holds it, the
    // variable has not been told.
    s.drawing.currentLayer = Doors;
    s.type(L"CLAYER");
    EXPECT_EQ(s.line.line, L"Enter new value <\"Doors\">: ");
}

TEST_F(CurrentLayerTest, LayermcurWithASelectionActsAtOnce)
{
    lineOn(Doors, 0);
    lineOn(Walls, 10);
    s.view.selectAll();
    s.type(L"LAYERMCUR");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.drawing.currentLayer, Doors);
    EXPECT_EQ(GetSysVar(L"CLAYER").text, L"Doors");
    EXPECT_EQ(s.line.lastMessage, L"Current layer is \"Doors\".");
    EXPECT_EQ(frame.shown, std::vector<int32_t>{Doors});
    EXPECT_EQ(s.line.history.find(L"Wrong command"), std::wstring::npos);
}

TEST_F(CurrentLayerTest, LayermcurWithoutASelectionAsksForAnObject)
{
    lineOn(Walls, 0);
    s.type(L"LAYERMCUR");
    EXPECT_EQ(s.line.line, L"Select object whose layer becomes current: ");
    EXPECT_EQ(s.view.inputMode, 2);
    s.pointAt(25, 0);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    EXPECT_EQ(s.drawing.currentLayer, Walls);
    EXPECT_EQ(s.view.commandId, 0);

    // Enter without an object ends it; nothing changes.
    s.type(L"LAYERMCUR");
    s.type(L"");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.drawing.currentLayer, Walls);
}

TEST_F(CurrentLayerTest, LayermcurOnAnObjectWhoseLayerIsGoneChangesNothing)
{
    lineOn(42, 0);
    s.view.selectAll();
    s.type(L"LAYERMCUR");
    EXPECT_EQ(s.drawing.currentLayer, 0);
    EXPECT_EQ(s.line.lastMessage, L"The object's layer no longer exists! Current layer not changed.");
}

} // namespace
