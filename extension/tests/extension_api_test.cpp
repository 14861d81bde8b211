/*
 * Exercises the functions that extension modules call, against a test session that stands for the
 * open drawing, its view and its command line. The calls act on whatever session the host has
 * active, so each test makes its calls and then inspects the session, the host's selection sets or
 * the values handed back. Many checks fill the out values with a marker first, to show that a
 * refused call leaves them alone. Calls from another thread are carried out on the UI thread, so
 * those tests either pump events for them or close the host to release them.
 */
#include "module_test_support.h"

#include "app_state.h"
#include "command_line.h"
#include "drawing_data.h"
#include "line.h"
#include "my_view.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "system_variables.h"
#include "ui_thread.h"
#include "working_attributes.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using ExtensionApiTest = ModuleHostTest;

// The line belongs to no drawing and has no id in one until the caller adds it to the session or
// to the pending graphics.
EntityHandle<mmLine> makeLine(double x0, double y0, double x1, double y1)
{
    auto l = makePooledEntity<mmLine>();
    l->addPoint(mmPoint(x0, y0, 0));
    l->addPoint(mmPoint(x1, y1, 0));
    return l;
}

// The number of lines the command line echoed ("> " at a line's start).
int echoedLines(const std::wstring& history)
{
    // The tests compare a count from before a call with one from after it, so lines already in the
    // history do not matter.
    int n = 0;
    for (std::size_t at = history.find(L"> "); at != std::wstring::npos; at = history.find(L"> ", at + 2))
        ++n;
    return n;
}

TEST_F(ExtensionApiTest, CommandLineTextIsSplitAtEveryBlank)
{
    const std::size_t before = liveEntities(session);
    const int echoed = echoedLines(session.line.history);
    DoCommandLine(L"LINE 0,0 10,10 ");
    // Three blanks make four lines: LINE, the two points and an empty line after the last blank,
    // which acts as Enter and ends the command.
    EXPECT_EQ(echoedLines(session.line.history) - echoed, 4);
    ASSERT_EQ(liveEntities(session), before + 1);
    const auto& line = *session.drawing.model.entities.front();
    EXPECT_FALSE(line.erased);
    EXPECT_EQ(line.typeCode, EntityTypeLine);
    EXPECT_DOUBLE_EQ(line.vertices[1].x, 10.0);
    EXPECT_DOUBLE_EQ(line.vertices[1].y, 10.0);
    EXPECT_EQ(session.view.commandId, 0);

    struct Row {
        const wchar_t* text;
        int lines;
    };
    // An empty text is still one line. The two blanks in "A  B" enclose an empty line, giving A,
    // empty and B, and a single blank separates two empty lines.
    for (const Row& row : {Row{L"", 1}, Row{L"A  B", 3}, Row{L" ", 2}}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(row.text)));
        const int start = echoedLines(session.line.history);
        DoCommandLine(row.text);
        EXPECT_EQ(echoedLines(session.line.history) - start, row.lines);
    }
}

TEST_F(ExtensionApiTest, PromptMessageAndInput)
{
    DisplayPromptMsg(nullptr);
    EXPECT_EQ(session.line.prompt, L"");
    EXPECT_EQ(session.line.caretColumn, 0);
    DisplayPromptMsg(L"Radius: ");
    // The caret stands behind the prompt: seven characters of "Radius:" and the blank make column
    // 8.
    EXPECT_EQ(session.line.caretColumn, 8);
    DisplayMsg(L"first");
    DisplayMsg(L"second");
    // Only one message is held at a time, so the second replaces the first.
    EXPECT_EQ(session.line.pendingMessage, L"second");

    session.view.inputText = std::wstring(5000, L'x');
    // The buffer is ten characters longer than the size modules are told to provide and filled
    // with a marker, so that a write past that size shows. The 5000 characters are cut to one less
    // than the size, which leaves room for the terminator.
    std::vector<wchar_t> buffer(TvInputTextSize + 10, L'#');
    GetInputString(buffer.data());
    EXPECT_EQ(std::wstring(buffer.data()).size(), TvInputTextSize - 1);
    EXPECT_EQ(buffer[TvInputTextSize], L'#'); // nothing beyond the documented size

    SetUserInputMode(5, false, 0, 0, 0);
    EXPECT_TRUE(session.line.textMode);
    SetUserInputMode(2, false, 0, 0, 0); // not a mode: the text mode stays
    EXPECT_TRUE(session.line.textMode);
    EXPECT_EQ(session.view.inputMode, 0);
    SetUserInputMode(4, false, 0, 0, 0);
    EXPECT_FALSE(session.line.textMode);
    EXPECT_EQ(session.view.inputMode, 2);
    EXPECT_TRUE(session.view.singlePick);
}

TEST_F(ExtensionApiTest, SavedCommandContinuesAfterAnotherCommand)
{
    // Any id and step would do here, as long as they differ from those of an idle view. Saving has
    // to leave the view idle, or LINE would be taken as input to the saved command; restoring must
    // bring back the step as well as the id.
    session.view.commandId = 100003;
    session.view.commandStep = 4;
    SaveCurrentCommand();
    EXPECT_EQ(session.view.commandId, 0);
    DoCommandLine(L"LINE 0,0 1,1 ");
    RestoreCurrentCommand();
    EXPECT_EQ(session.view.commandId, 100003);
    EXPECT_EQ(session.view.commandStep, 4);
}

TEST_F(ExtensionApiTest, Variables)
{
    // Values come back as text, and a string variable is wrapped in quotation marks. Names are
    // compared with case, so "cmdecho" is not found, and the buffer then keeps its old content.
    wchar_t value[TvVarValueSize] = L"untouched";
    bool found = false;
    GetVar(L"CMDECHO", value, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(std::wstring(value), L"1");
    GetVar(L"CLAYER", value, found);
    EXPECT_EQ(std::wstring(value), L"\"0\"");
    std::wcscpy(value, L"untouched");
    GetVar(L"cmdecho", value, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(std::wstring(value), L"untouched");

    bool ok = true;
    // An integer variable refuses a fraction instead of rounding it, and its value stays at 1.
    SetVarDbl(L"CMDECHO", 0.5, ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetSysVar(L"CMDECHO").intValue, 1);
    SetVarInt(L"CMDECHO", 0, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(GetSysVar(L"CMDECHO").intValue, 0);
}

TEST_F(ExtensionApiTest, SelectionSetsKeepTheirNumbers)
{
    int first = -1, second = -1, third = -1;
    addSelectionSet(first);
    addSelectionSet(second);
    // A released number is not given out again: the next set gets 2 and not 0, so a module still
    // holding 0 cannot reach another module's set by it.
    releaseSelectionSet(first);
    addSelectionSet(third);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);

    // A set may hold the same id twice, and a removal takes out one entry, so the length goes from
    // 2 to 1.
    addObjToSelectionSet(7, second);
    addObjToSelectionSet(7, second);
    int length = -1;
    getSelectionSetLength(length, second);
    EXPECT_EQ(length, 2);
    removeObjFromSelectionSet(7, second);
    getSelectionSetLength(length, second);
    EXPECT_EQ(length, 1);

    int32_t id = -5;
    // One entry is left, at index 0, so 1 is just past the end and -1 before the start; neither
    // may touch the id.
    for (int index : {1, -1}) {
        getObjFromSelectionSet(id, index, second);
        EXPECT_EQ(id, -5);
    }
    length = -5;
    // Sets 0 to 2 were made, which makes 3 the first number without a set.
    getSelectionSetLength(length, 3); // the number of sets: no set
    addObjToSelectionSet(1, 3);
    EXPECT_EQ(length, -5);
    EXPECT_EQ(host.selectionSet(3), nullptr);
}

TEST_F(ExtensionApiTest, SelectionSetsCollectAndShowEntities)
{
    const int32_t a = session.add(makeLine(0, 0, 1, 0)).id;
    const int32_t b = session.add(makeLine(0, 1, 1, 1)).id;
    // An erased entity is in the drawing as well, to show that collecting everything passes over
    // it.
    auto erased = makeLine(0, 2, 1, 2);
    erased->erased = true;
    session.add(erased);
    auto closed = makePooledEntity<mmPolyline>();
    closed->addPoint(mmPoint(0, 0, 0));
    closed->addPoint(mmPoint(1, 1, 0));
    const int32_t poly = session.add(closed).id;

    int all = -1, lines = -1, picked = -1;
    addSelectionSet(all);
    addSelectionSet(lines);
    addSelectionSet(picked);
    addAllToSelectionSet(all);
    // Lines are found and circles are not there, so the polyline is the entity that the type
    // filter must leave out.
    unsigned int codes[] = {EntityTypeLine, EntityTypeCircle};
    addObjectsToSelectionSet(lines, codes, 2);
    EXPECT_EQ(*host.selectionSet(all), (std::vector<int32_t>{a, b, poly}));
    EXPECT_EQ(*host.selectionSet(lines), (std::vector<int32_t>{a, b}));

    // Makes the set's entities the current selection. Turning deselectAtCommandEnd off keeps that
    // selection when the module's command ends.
    setSelectionSetVisible(lines);
    int count = 0;
    GetNumSelected(count);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(appState().deselectAtCommandEnd);
    // Takes the selection over into the set and clears it, which is why the count afterwards is 0.
    addSelectedToSelectionSet(picked);
    EXPECT_EQ(*host.selectionSet(picked), (std::vector<int32_t>{a, b}));
    GetNumSelected(count);
    EXPECT_EQ(count, 0);
}

TEST_F(ExtensionApiTest, LinesInsideASquareBoundary)
{
    const int32_t layer = session.drawing.currentLayer;
    // The square's vertices, without a closing vertex: its last edge (from
    // (0, 10) back to the start) must count as well.
    auto square = makePooledEntity<mmPolyline>();
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        square->addPoint(mmPoint(x, y, 0));
    square->layerId = layer + 1; // not summed
    const int32_t boundary = session.add(square).id;

    struct Row {
        double x0, y0, x1, y1;
        double inside;
    };
    // At y = 5 the square spans x = 0 to 10, so a line from -5 to 15 has 10 units inside and one
    // that starts at 5 has 5. The diagonal from (2, 2) to (8, 8) is 6 times the square root of 2.
    const Row rows[] = {
        {-5, 5, 15, 5, 10.0},  // outside to outside
        {15, 5, -5, 5, 10.0},  // the same backwards: crossings in order along the line
        {5, 5, 15, 5, 5.0},    // inside to outside
        {-5, 5, 5, 5, 5.0},    // outside to inside, across the closing edge
        {2, 2, 8, 8, 8.485281374238570}, // wholly inside
        {-5, 20, 15, 20, 0.0}, // outside, no crossing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x0 * 1000 + row.x1);
        auto l = makeLine(row.x0, row.y0, row.x1, row.y1);
        l->layerId = layer;
        const int32_t id = session.add(l).id;
        // The layer is named twice to see that a length is not counted for both places.
        const int32_t layers[] = {layer, layer};
        double values[2] = {-1.0, -1.0};
        double* sums = values;
        LineLengthSum(layers, sums, 2, boundary);
        EXPECT_NEAR(values[0], row.inside, 1e-9);
        EXPECT_EQ(values[1], 0.0); // a repeated layer sums in its first place
        // Erased again, so that the line does not add to the sum of the next row.
        session.drawing.model.eraseEntity(id);
    }

    // A U-shaped boundary whose edges meet the line out of their order
    // along it: only the two arms count.
    auto u = makePooledEntity<mmPolyline>();
    // At y = 5 the edges in vertex order meet the line at x = 120, 110, 100 and 130. Only when
    // sorted do they pair up as 100 to 110 and 120 to 130, the two arms, for 10 + 10 = 20. The
    // notch between 110 and 120 is open above y = 3 and must not count.
    for (auto [x, y] : {std::pair{20.0, 10.0}, {20.0, 3.0}, {10.0, 3.0}, {10.0, 10.0}, {0.0, 10.0}, {0.0, 0.0},
                        {30.0, 0.0}, {30.0, 10.0}})
        u->addPoint(mmPoint(x + 100, y, 0));
    u->layerId = layer + 1;
    const int32_t uBoundary = session.add(u).id;
    auto across = makeLine(95, 5, 135, 5);
    across->layerId = layer;
    const int32_t acrossId = session.add(across).id;
    {
        const int32_t layers[] = {layer};
        double value = -1.0;
        double* sums = &value;
        LineLengthSum(layers, sums, 1, uBoundary);
        EXPECT_NEAR(value, 20.0, 1e-9);
    }
    session.drawing.model.eraseEntity(acrossId);

    // Without a boundary: the whole plane length of the visible linework.
    auto l = makeLine(0, 0, 3, 4);
    l->layerId = layer;
    session.add(l);
    const int32_t layers[] = {layer};
    double value = -1.0;
    double* sums = &value;
    // No entity has the id -99, so no boundary limits the sum. The earlier lines are erased and
    // both boundaries lie on another layer, which leaves the line of length 5.
    LineLengthSum(layers, sums, 1, -99);
    EXPECT_NEAR(value, 5.0, 1e-12);
}

TEST_F(ExtensionApiTest, LayerFunctions)
{
    DrawingData& d = session.drawing;
    d.layers.emplace(1, Layer::makeDefault(1, L"Walls"));
    d.layers.emplace(2, Layer::makeDefault(2, L"Unused"));
    auto l = makeLine(0, 0, 1, 1);
    l->layerId = 1;
    session.add(l);

    int32_t id = -1;
    getLayerIdFromLayerName(L"walls", id);
    // A name that is not found gives 0 and not an unchanged value, so a module cannot tell it from
    // layer 0 by the id alone.
    EXPECT_EQ(id, 0); // compared with case
    getLayerIdFromLayerName(L"Walls", id);
    EXPECT_EQ(id, 1);

    ResetLayerIterator();
    std::vector<int> seen;
    for (;;) {
        int layerId = -1, colour = 0, width = 0;
        bool shown = false;
        wchar_t name[TvLayerNameSize] = {};
        GetNextLayer(layerId, name, colour, width, shown);
        // The iterator reports its end through the id -1. The variables are made anew in each
        // round, so a call that wrote nothing would end the loop too.
        if (layerId == -1)
            break;
        seen.push_back(layerId);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));

    SetCurrentLayer(2);
    // No layer has the number 42, so the request is ignored and layer 2 stays current.
    SetCurrentLayer(42);
    EXPECT_EQ(d.currentLayer, 2);
    wchar_t name[TvLayerNameSize] = {};
    GetCurrentLayerName(name);
    EXPECT_EQ(std::wstring(name), L"Unused");

    // Layer 0, the current layer and a layer in use stay.
    for (int32_t keep : {0, 1, 2})
        DeleteLayer(keep);
    EXPECT_EQ(d.layers.size(), 3u);
    // Layer 2 was kept only because it was current; nothing is drawn on it, so it can go once
    // another layer is.
    SetCurrentLayer(0);
    DeleteLayer(2);
    EXPECT_EQ(d.layers.count(2), 0u);

    UpdateLayer(1, L"Doors", 3, 2, false);
    EXPECT_EQ(d.layers.at(1).name, L"Doors");
    EXPECT_EQ(d.layers.at(1).colorIndex, 3);
    EXPECT_FALSE(d.layers.at(1).shown);
}

TEST_F(ExtensionApiTest, WorkingLayerComesFromTheLayerNamedOrTheCurrentOne)
{
    DrawingData& d = session.drawing;
    Layer walls = Layer::makeDefault(1, L"Walls");
    walls.color = 0x0000ff;
    walls.lineWidth = 3;
    d.layers.emplace(1, walls);
    struct Row {
        const wchar_t* name;
        int32_t current;
        int32_t layer;
    };
    // Here "walls" does find "Walls", unlike in getLayerIdFromLayerName. An empty or unknown name
    // falls back to the current layer: 1 in the third row, 0 in the last.
    for (const Row& row : {Row{L"walls", 0, 1}, Row{L"0", 1, 0}, Row{L"", 1, 1}, Row{L"Missing", 0, 0}}) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(row.name)));
        d.currentLayer = row.current;
        setWorkingLayer(row.name);
        const WorkingAttributes& w = workingAttributes();
        EXPECT_EQ(w.layerId, row.layer);
        // The layer's colour and width are copied into the working attributes, while the two
        // settings are 256 and -1 whichever layer was chosen.
        EXPECT_EQ(w.color, d.layers.at(row.layer).color);
        EXPECT_EQ(w.lineWeight, d.layers.at(row.layer).lineWidth);
        EXPECT_EQ(w.colorSetting, 256);
        EXPECT_EQ(w.lineWeightSetting, -1);
    }
}

TEST_F(ExtensionApiTest, NearestObjectOfTheTypesAsked)
{
    const int32_t line = session.add(makeLine(-100, 0, 100, 0)).id;
    struct Row {
        std::vector<int> codes;
        double y;
        int32_t id;
    };
    // An empty list of types means every type. The line lies on y = 0, so a point at y = 2 is near
    // enough and one at y = 60 is not.
    const Row rows[] = {
        {{}, 2.0, line},                                  // every type
        {{EntityTypeLine}, 2.0, line},                    // lines only
        {{EntityTypeCircle}, 2.0, -1},                    // no circle there
        {{}, 60.0, -1},                                   // beyond the pick aperture
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.y * 100 + static_cast<double>(row.codes.size()));
        int32_t id = -7;
        mmPoint near(-5, -5, -5);
        getObjectNearPoint(mmPoint(30, row.y, 0), id, near, row.codes.data(), static_cast<int>(row.codes.size()));
        EXPECT_EQ(id, row.id);
        if (row.id == -1) {
            EXPECT_EQ(near.x, -5.0); // unchanged
        } else {
            EXPECT_NEAR(near.x, 30.0, 1.0);
            EXPECT_NEAR(near.y, 0.0, 1e-9);
            EXPECT_EQ(near.z, -5.0); // not written
        }
    }
}

TEST_F(ExtensionApiTest, WithoutAViewNothingChangesAndOutValuesStay)
{
    // With no view open the calls have nothing to act on. The out values start at -7, which no
    // call would give, so any write to them would show.
    context.viewOpen = false;
    const std::wstring history = session.line.history;
    DoCommandLine(L"LINE 0,0 10,10 ");
    DisplayMsg(L"lost");
    int type = -7;
    GetInputType(type);
    int32_t layer = -7;
    GetCurrentLayerId(layer);
    int selected = -7;
    GetNumSelected(selected);
    double x = -7, y = -7, z = -7;
    GetInputPoint(x, y, z);
    EXPECT_EQ(type, -7);
    EXPECT_EQ(layer, -7);
    EXPECT_EQ(selected, -7);
    EXPECT_EQ(x, -7);
    EXPECT_EQ(liveEntities(session), 0u);
    EXPECT_EQ(session.line.history, history);
    EXPECT_EQ(session.line.pendingMessage, L"");
}

TEST_F(ExtensionApiTest, ThreadCallsRunOnTheUiThreadAndFlushedGraphicsGetConsecutiveIds)
{
    const int32_t firstId = session.drawing.model.nextId;
    // The stage hands control back and forth: 1 when the module's graphics are started, 2 when the
    // test has filled in the pending lines, 3 when they are flushed. The pending list is filled
    // only between 1 and 2, while the thread just spins, so the two threads do not touch it
    // together.
    std::atomic<int> stage{0};
    std::thread module([&] {
        initGraphics();
        stage = 1;
        while (stage != 2)
            std::this_thread::yield();
        flushGraphics();
        Regen();
        stage = 3;
    });
    // The UI thread keeps walking the entities (as drawing and picking do)
    // while it carries out the module's calls.
    ASSERT_TRUE(pumpUntil([&] {
        session.view.findEntityUnderCursor();
        return stage == 1;
    }));
    for (int i = 0; i < 3; ++i)
        session.drawing.pendingModuleGraphics.push_back(makeLine(i, 0, i, 1));
    stage = 2;
    ASSERT_TRUE(pumpUntil([&] {
        session.view.findEntityUnderCursor();
        return stage == 3;
    }));
    module.join();

    EXPECT_TRUE(session.drawing.pendingModuleGraphics.empty());
    for (int32_t i = 0; i < 3; ++i) {
        // The lines start at x = 0, 1 and 2, so matching x to the id shows that they were added in
        // order without a gap in the numbers.
        const mmObject* entity = FindEntity(session.drawing.model, firstId + i);
        ASSERT_NE(entity, nullptr);
        EXPECT_DOUBLE_EQ(entity->vertices[0].x, i);
    }
}

TEST_F(ExtensionApiTest, InPaperSpaceGraphicsAndCollectedIdsAreThoseOfTheLayoutShown)
{
    session.add(makeLine(0, 0, 1, 1)); // model space
    LayoutSpace& layout = session.drawing.addLayout();
    // Starting at 40 keeps the layout's ids apart from the model's: the line added by hand takes
    // 40 and the flushed one 41.
    layout.nextId = 40;
    auto inLayout = makeLine(0, 0, 2, 2);
    inLayout->id = layout.nextEntityId();
    AddEntity(layout, inLayout);
    session.view.isLayout = true;
    session.view.layout = &layout;
    session.view.paperSpaceActive = true;

    initGraphics();
    session.drawing.pendingModuleGraphics.push_back(makeLine(5, 5, 6, 6));
    const std::size_t modelCount = session.drawing.model.entities.size();
    flushGraphics();
    // The flushed line must go to the layout shown and leave the model's list as it was.
    EXPECT_EQ(session.drawing.model.entities.size(), modelCount);
    ASSERT_NE(FindEntity(layout, 41), nullptr);
    EXPECT_DOUBLE_EQ(FindEntity(layout, 41)->vertices[0].x, 5.0);

    int set = -1;
    addSelectionSet(set);
    addAllToSelectionSet(set);
    EXPECT_EQ(*host.selectionSet(set), (std::vector<int32_t>{40, 41}));
}

TEST_F(ExtensionApiTest, ClosingReleasesAThreadWaitingForTheUiThread)
{
    std::atomic<bool> started{false}, done{false};
    int type = -3;
    std::thread module([&] {
        started = true;
        GetInputType(type); // queued; the UI thread does not get to it
        done = true;
    });
    while (!started)
        std::this_thread::yield();
    // Give the call time to be queued, then close without running it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Still waiting after the pause, which shows that the call blocks until it is carried out or
    // released.
    EXPECT_FALSE(done);
    // Has to come before the join: no events are processed here, so nothing else would let the
    // thread's call return. The call is dropped and not run late, which is why the type keeps its
    // value.
    host.applicationExit();
    module.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(type, -3);
}

TEST_F(ExtensionApiTest, ThreadCallsReturnAtOnceOnceClosingHasBegun)
{
    // Closing begins before the thread exists, so its calls must be turned away on arrival instead
    // of being queued; a queued one would hang the join below.
    host.applicationExit();
    std::atomic<bool> done{false};
    int type = -3;
    std::thread module([&] {
        GetInputType(type);
        DoCommandLine(L"LINE");
        done = true;
    });
    module.join(); // no event is processed meanwhile
    EXPECT_TRUE(done);
    EXPECT_EQ(type, -3);
    // LINE was dropped and not kept for later, so no command has started.
    EXPECT_EQ(session.view.commandId, 0);
}

} // namespace
