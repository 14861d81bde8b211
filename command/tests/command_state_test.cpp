/*
 * Checks the state that commands set up when they start and what they leave when they end.
 * Starting a drawing command creates a temporary entity with the current layer's properties and an
 * id from the active space, while the rectangle uses a preview owned by the view. Ending one
 * restores the pick mode and the grips, and the CMDECHO variable decides how much else is reset.
 * The values are read from the view, the drawing and the global application state.
 */
#include "app_state.h"
#include "command_session.h"
#include "drawing_data.h"
#include "layer.h"
#include "line.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "system_variables.h"
#include "view_keys.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandState, NewEntitiesCarryTheCurrentSettings)
{
    CommandSession s;
    Layer walls = Layer::makeDefault(3, L"Walls");
    walls.color = 0x0000FF;
    walls.lineWidth = 3;
    walls.lineType = 7;
    s.drawing.layers[3] = walls;
    s.drawing.currentLayer = 3;
    s.drawing.model.nextId = 12;
    s.type(L"LINE");
    const mmObject* temp = appState().tempEntity;
    ASSERT_NE(temp, nullptr);
    // The entity takes the counter's value, 12, and moves the counter on to 13 as soon as the
    // command starts, before any point is given.
    EXPECT_EQ(temp->id, 12);
    EXPECT_EQ(s.drawing.model.nextId, 13);
    EXPECT_EQ(temp->layerId, 3);
    EXPECT_EQ(temp->color, 0x0000FF);
    // The effective color comes from the layer, while the setting keeps its own value 256. The
    // line weight works alike with 3 and -1.
    EXPECT_EQ(temp->colorSetting, 256);
    EXPECT_EQ(temp->lineWeight, 3);
    EXPECT_EQ(temp->lineWeightSetting, -1);
    EXPECT_EQ(temp->lineType, 7);
    EXPECT_EQ(appState().tempPointIndex, 0);
}

TEST(CommandState, PaperSpaceCommandsTakeTheLayoutsIds)
{
    CommandSession s;
    LayoutSpace& layout = s.drawing.addLayout();
    layout.nextId = 40;
    // The layout is used only through these three fields together: the view shows a layout, knows
    // which one, and has its paper space active.
    s.view.isLayout = true;
    s.view.layout = &layout;
    s.view.paperSpaceActive = true;
    s.type(L"CIRCLE");
    ASSERT_EQ(layout.entities.size(), 1u);
    // The id comes from the layout's own counter, not the model's, so ids are counted apart in
    // each space.
    EXPECT_EQ(layout.entities[0]->id, 40);
    EXPECT_TRUE(s.drawing.model.entities.empty());
}

TEST(CommandState, TheRectanglePreviewNeverEntersTheDrawing)
{
    CommandSession s;
    s.pointAt(5, 6);
    s.type(L"RECTANGLE");
    // The temporary entity is the view's own rectangle, not a new one in the model. So Esc must
    // let go of it without marking it erased, as the next rectangle needs it again.
    EXPECT_EQ(appState().tempEntity, s.view.rubberRect.get());
    EXPECT_EQ(s.view.rubberRect->vertices[3].x, 5);
    s.key(keys::Esc);
    EXPECT_TRUE(s.drawing.model.entities.empty());
    EXPECT_FALSE(s.view.rubberRect->erased);
}

TEST(CommandState, PickModesOfTheSelectionCommands)
{
    struct Row {
        const wchar_t* name;
        bool singlePick;
    } rows[] = {{L"EXTEND", false}, {L"EXPLODE", true}, {L"BREAK", true}, {L"TRIM", false}, {L"MIRROR", false}};
    for (const Row& row : rows) {
        CommandSession s;
        // Starts from the opposite value, so the check passes only if the command sets the mode
        // itself.
        s.view.singlePick = !row.singlePick;
        s.type(row.name);
        EXPECT_EQ(s.view.singlePick, row.singlePick) << testing::PrintToString(std::wstring(row.name));
        EXPECT_FALSE(s.view.showGrips);
        s.key(keys::Esc);
        EXPECT_TRUE(s.view.showGrips);
        EXPECT_FALSE(s.view.singlePick);
    }
}

TEST(CommandState, ACommandEndKeepsTheSelectionWithEchoOff)
{
    CommandSession s;
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(0, 0, 0));
    l->addPoint(mmPoint(1, 0, 0));
    s.add(l);
    s.view.selectAll();
    s.type(L"MOVE");
    // Switched off after MOVE has started, so that only the end of the command runs without echo.
    SetSysVarInt(L"CMDECHO", 0);
    s.key(keys::Esc);
    EXPECT_EQ(s.view.getSelectedCount(), 1);
    // MOVE began at step 2 because of the selection. Code that reads the step must look at the
    // command id first to know whether a command runs.
    EXPECT_EQ(s.view.commandStep, 2) << "the step outlives the command";
    EXPECT_TRUE(appState().regenPending);
}

TEST(CommandState, SendBackWithASelectionLeavesNoCommandRunning)
{
    CommandSession s;
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(0, 0, 0));
    l->addPoint(mmPoint(1, 0, 0));
    s.add(l);
    s.view.selectAll();
    s.type(L"SENDBACK");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.prompt, L"> ");
}

TEST(CommandState, ModuleCommandsRepaintOnlyWithEcho)
{
    CommandSession s;
    s.focus = SessionFocus::InputLine;
    SetSysVarInt(L"CMDECHO", 0);
    s.view.startCommand(100000);
    // With echo off, starting a module command does not pull the focus over to the view, and no
    // command id stays behind.
    EXPECT_EQ(s.focus, SessionFocus::InputLine);
    EXPECT_EQ(s.view.commandId, 0);
}

} // namespace
