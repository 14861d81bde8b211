/*
 * Holds a table of what each command name should do when typed into an empty drawing, and runs
 * every row in upper and lower case. A row gives the command id, step, input mode and prompt
 * expected after the name alone; further tests cover refusals, recorded names and commands started
 * with a selection. Each spelling gets a fresh session, because the recent commands and the
 * running command would otherwise carry over. The number of table names is compared with the
 * built-in count, so a new command needs a row here as well.
 */
#include "app_state.h"
#include "command_session.h"
#include "command_table.h"
#include "frame_services.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <cwctype>

namespace {

// One expected start. Step and mode are compared only for rows whose id is not 0, so the zeros in
// the other rows are mere fillers.
struct StartRow {
    const wchar_t* typed;
    int id;   // 0: acts at once, nothing runs
    int step;
    int mode;
    const wchar_t* prompt;
};

// Every name and alias on a model view without a selection.
const StartRow startRows[] = {
    {L"LIST", 0, 0, 0, L"> "},
    {L"SPLINENORM", 0, 0, 0, L"> "},
    {L"LAYER", 0, 0, 0, L"> "},
    {L"LAYERMCUR", 7821, 1, 2, L"Select object whose layer becomes current: "},
    {L"SPLINEI", 0, 0, 0, L"> "},
    {L"SPLINELEN", 0, 0, 0, L"> "},
    {L"ERASE", 6111, 1, 2, L"Select objects to erase: "},
    {L"CURSYCORR", 7901, 1, 1, L"Enter cursor Y correction value [0.0-1.0] <0.000>:"},
    {L"POINTSIZE", 7911, 1, 0, L"Enter new point size <4>: "},
    {L"EXTEND", 7121, 1, 2, L"Select edge objects: <select all>"},
    {L"TRIM", 7111, 1, 2, L"Select edge objects: <select all>"},
    {L"MIRROR", 7131, 1, 2, L"Select object(s): "},
    {L"ARRAY", 7141, 1, 2, L"Select object(s): "},
    {L"ARRAYPOLAR", 0, 0, 0, L"> "}, // not available: says so and ends
    {L"BREAK", 7161, 1, 2, L"Select object: "},
    {L"PVERTEXADD", 7171, 1, 2, L"Select polyline: "},
    {L"PVERTEXDEL", 7181, 1, 2, L"Select polyline: "},
    {L"PLINEJOIN", 7191, 1, 2, L"Select polyline: "},
    {L"EXPLODE", 7151, 1, 2, L"Select Block Reference object: "},
    {L"OFFSET", 7101, 1, 1, L"Specify offset distance or [Through]: "},
    {L"AREASPLIT", 8001, 1, 0, L"Input the number of area divisions: "},
    {L"ASPLIT", 8001, 1, 0, L"Input the number of area divisions: "},
    {L"UNDO", 0, 0, 0, L"> "},
    {L"REDO", 0, 0, 0, L"> "},
    {L"TESTDIM", 0, 0, 0, L"> "},
    {L"PLOTSCALE", 6331, 1, 0, L"Specify plot scale, 1[mm] = <1.0000> [units]: "},
    {L"PLOTVIEW", 0, 0, 0, L"> "},
    {L"EXPTOIMG", 0, 0, 0, L"> "},
    {L"IMPTXT", 0, 0, 0, L"> "},
    {L"MOVE", 7211, 1, 2, L"Select object(s) to move: "},
    {L"ROTATE", 7221, 1, 2, L"Select object(s) to rotate: "},
    {L"SCALE", 7231, 1, 2, L"Select object(s) to scale: "},
    {L"CUT", 6261, 1, 2, L"Select object(s) to cut: "},
    {L"COPY", 6271, 1, 2, L"Select object(s) to copy: "},
    {L"PASTE", 6281, 1, 1, L"Specify insert point: "},
    {L"SENDBACK", 6241, 1, 2, L"Select object(s) to send to back: "},
    {L"BRINGFRONT", 6251, 1, 2, L"Select object(s) to bring to front: "},
    {L"CONVTO3DPOLY", 9211, 1, 2, L"Select 2D polyline(s) or line(s) to convert to 3D polyline(s): "},
    {L"CTO3DP", 9211, 1, 2, L"Select 2D polyline(s) or line(s) to convert to 3D polyline(s): "},
    {L"DIMLINEAR", 5152, 1, 1, L"Specify first origin for dimension: "},
    {L"DIMALIGNED", 5153, 1, 1, L"Specify first origin for dimension: "},
    {L"DIMRADIUS", 5154, 1, 2, L"Select circle or arc: "},
    {L"DIMDIAMETER", 5155, 1, 2, L"Select circle or arc: "},
    {L"DIMANGULAR", 5156, 1, 2, L"Select circle, arc, line or <specify vertex>: "},
    {L"POINT", 4511, 1, 1, L"Specify point coordinates (pick point or type coordinates): "},
    {L"RECTANGLE", 4581, 1, 1, L"Specify first corner (pick point or type coordinates): "},
    {L"RECTANG", 4581, 1, 1, L"Specify first corner (pick point or type coordinates): "},
    {L"VIEWPORT", 0, 0, 0, L"> "},
    {L"LINE", 4541, 1, 1, L"Specify first point (pick point or type coordinates): "},
    {L"PLINE", 4531, 1, 1, L"Specify first point: "},
    {L"3DPOLY", 4551, 1, 1, L"Specify first point: "},
    {L"SPLINE", 5171, 1, 1, L"Specify first point: "},
    {L"HELIX", 5174, 1, 1, L"Specify helix center point: "},
    {L"CIRCLE", 4561, 1, 1, L"Specify center point: "},
    {L"ELLIPSE", 4566, 1, 1, L"Specify endpoint of the first axis or [Arc/Center]: "},
    {L"ARC", 4571, 1, 1, L"Specify start point or [Center]: "},
    {L"BLOCK", 5121, 1, 2, L"Select objects to make block: "},
    {L"HATCH", 5141, 1, 2, L"Select objects to make hatch: "},
    {L"INSERT", 5131, 1, 1, L"Type block name or [Display 'Block Insert Dialog' (hit enter)]: "},
    {L"PURGE", 7831, 1, 0, L"Type block name to remove it permanently: "},
    {L"RASTER", 0, 0, 0, L"> "},
    {L"TEXT", 5151, 1, 1, L"Type the text: "},
    {L"ZOOM", 6221, 1, 1, L"Specify corner of window or [All/Extents/Real time/Window/Center/Scale]: <real time> "},
    {L"Z", 6221, 1, 1, L"Specify corner of window or [All/Extents/Real time/Window/Center/Scale]: <real time> "},
    {L"PAN", 6231, 1, 3, L"Hold left mouse button and move arround. Hit <Enter> or <Esc> to exit."},
    {L"3DORBIT", 9001, 1, 3, L"Hold left mouse button and move to rotate 3D view. Hit <Enter> or <Esc> to exit."},
    {L"3DO", 9001, 1, 3, L"Hold left mouse button and move to rotate 3D view. Hit <Enter> or <Esc> to exit."},
    {L"VIEW", 6211, 1, 0, L"Specify view [Top/Bottom/Front/bAck/Left/Right/Isometric]: <I> "},
    {L"V", 6211, 1, 0, L"Specify view [Top/Bottom/Front/bAck/Left/Right/Isometric]: <I> "},
    {L"REGEN", 0, 0, 0, L"> "},
    {L"RE", 0, 0, 0, L"> "},
    {L"WINVERXP", 0, 0, 0, L"> "},
    {L"XP", 0, 0, 0, L"> "},
    {L"RENDERMODE", 0, 0, 0, L"> "},
};

// Goes through wint_t because towlower takes that type, and casts the result back to a character.
std::wstring lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return text;
}

TEST(CommandTable, EveryNameStartsItsStateInEitherCase)
{
    std::size_t names = 0;
    for (const StartRow& row : startRows) {
        for (const std::wstring& typed : {std::wstring(row.typed), lower(row.typed)}) {
            CommandSession s;
            // PLOTSCALE gives up without a printer and is then not recorded, which would break its
            // row.
            s.dialogs.printerReady = true;
            s.type(typed);
            // Made printable first, since the label is streamed into a narrow test message.
            const std::string label = testing::PrintToString(typed);
            EXPECT_EQ(s.view.commandId, row.id) << label;
            if (row.id != 0) {
                EXPECT_EQ(s.view.commandStep, row.step) << label;
                EXPECT_EQ(s.view.inputMode, row.mode) << label;
            }
            EXPECT_EQ(s.line.line, row.prompt) << label;
            // The caret stands right behind the prompt, with no rest of the typed name.
            EXPECT_EQ(s.line.caretColumn, static_cast<int>(s.line.prompt.size())) << label;
            EXPECT_EQ(s.line.history.find(L"Wrong command"), std::wstring::npos) << label;
            // Commands that act at once are recorded too, not only those that stay running.
            EXPECT_EQ(appState().recentCommands.size(), 1u) << label;
        }
        // Counts a row only if the lookup returns an entry of exactly that name. A spelling that
        // leads to an entry with another name is tested above but not counted. It stands outside
        // the inner loop, so the two cases of one name count once.
        if (findBuiltinCommand(row.typed) && std::wstring(findBuiltinCommand(row.typed)->name) == row.typed)
            ++names;
    }
    EXPECT_EQ(names, BuiltinCommandCount) << "every name of the table has a row";
}

TEST(CommandTable, ListedOnlyInTheCommandBoxIsAWrongCommand)
{
    for (const wchar_t* word : {L"SETVAR", L"PLOTCONF"}) {
        CommandSession s;
        s.type(word);
        EXPECT_EQ(s.line.lastMessage, L"Wrong command \"" + std::wstring(word) + L"\"");
        EXPECT_EQ(s.view.commandId, 0);
    }
    // Pins the size of the box's list, so adding or removing a name there means changing this
    // number too.
    EXPECT_EQ(commandBoxNames().size(), 60u);
}

TEST(CommandTable, ViewportInModelSpaceWarnsAndStartsNothing)
{
    CommandSession s;
    s.type(L"VIEWPORT");
    EXPECT_EQ(s.line.lastMessage, L"Warning: Viewport command is not supported in Model Space for this version!");
    EXPECT_EQ(s.view.commandId, 0);
    // The refusal comes before any entity is made, so nothing has to be cleaned up.
    EXPECT_EQ(appState().tempEntity, nullptr);
}

TEST(CommandTable, PlotScaleWithoutAPrinterLeavesThePromptAlone)
{
    CommandSession s;
    s.type(L"PLOTSCALE");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.line, L"> ");
    // The command is given up before it is recorded, so it cannot be repeated as the last command.
    EXPECT_TRUE(appState().recentCommands.empty());
    EXPECT_EQ(s.line.lastMessage, L"*Cancel*");
}

TEST(CommandTable, AliasesAreRecordedAsTyped)
{
    CommandSession s;
    s.type(L"RECTANG");
    s.key(keys::Esc);
    s.type(L"re");
    // RECTANG is kept as it is rather than turned into RECTANGLE, while re is stored as REGEN.
    // What counts is the name recorded, not the letters typed.
    EXPECT_EQ(appState().recentCommands, (std::vector<std::wstring>{L"RECTANG", L"REGEN"}));
}

// Starts each test with two parallel lines, both selected. In a new drawing they get the ids 0 and
// 1, which the mirror test relies on.
class SelectedCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (double y : {0.0, 10.0}) {
            auto l = makePooledEntity<mmLine>();
            l->addPoint(mmPoint(0, y, 0));
            l->addPoint(mmPoint(50, y, 0));
            s.add(l);
        }
        s.view.selectAll();
    }
    CommandSession s;
};

TEST_F(SelectedCommandTest, MoveAsksForTheBasePointAtOnce)
{
    s.type(L"MOVE");
    // The selection answers step 1, so the command goes straight to the point and keeps the
    // objects selected.
    EXPECT_EQ(s.view.commandStep, 2);
    EXPECT_EQ(s.view.inputMode, 1);
    EXPECT_EQ(s.line.line, L"Specify base point: ");
    EXPECT_EQ(s.view.getSelectedCount(), 2);
}

TEST_F(SelectedCommandTest, LineDropsTheSelectionFirst)
{
    s.type(L"LINE");
    EXPECT_EQ(s.view.getSelectedCount(), 0);
    // The entity's own flag has to be cleared along with the selection's count, as the two are
    // kept apart.
    EXPECT_FALSE(s.drawing.model.entities[0]->selected);
}

TEST_F(SelectedCommandTest, MirrorTakesTheSelectionAsItsObjects)
{
    s.type(L"MIRROR");
    EXPECT_EQ(s.view.commandStep, 2);
    EXPECT_EQ(s.view.inputMode, 1);
    // The ids move into the command's parameters and the selection is emptied, so later steps must
    // read the objects from there.
    EXPECT_EQ(s.view.commandParams.ids, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(s.view.getSelectedCount(), 0);
    EXPECT_EQ(s.line.line, L"Specify first point of mirror axis: ");
}

TEST_F(SelectedCommandTest, ArrayOfErasedObjectsEndsAtOnce)
{
    // Erased directly while the selection still holds their ids. The command has to notice that no
    // usable object is left instead of asking for the next value.
    for (auto& entity : s.drawing.model.entities)
        entity->erased = true;
    s.type(L"ARRAY");
    EXPECT_EQ(s.view.commandId, 0);
    EXPECT_EQ(s.line.lastMessage, L"No objects selected! Command ended.");
}

} // namespace
