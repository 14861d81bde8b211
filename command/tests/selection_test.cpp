#include "app_state.h"
#include "command_session.h"
#include "layer.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

namespace {

// Lines a, b and c on layer 0 and d on a hidden layer.
class SelectionTest : public ::testing::Test {
protected:
    // The hidden state is set twice, on the layer and on line d itself, because the line is added
    // as visible and put on layer 1 only afterwards. The layer's key in the drawing matches its
    // id.
    void SetUp() override
    {
        Layer hidden = Layer::makeDefault(1, L"Hidden");
        hidden.shown = false;
        s.drawing.layers[1] = hidden;
        a = &addLine(0, 0, 100, 0);
        b = &addLine(0, 20, 100, 20);
        c = &addLine(0, 40, 100, 40);
        d = &addLine(0, 60, 100, 60);
        d->layerId = 1;
        d->shown = false;
    }

    mmLine& addLine(double x0, double y0, double x1, double y1)
    {
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(x0, y0, 0));
        l->addPoint(mmPoint(x1, y1, 0));
        return s.add(l);
    }

    // A selection window from one drawing point to another.
    void window(double x0, double y0, double x1, double y1)
    {
        s.pointAt(x0, y0);
        s.view.selectionWindowClick();
        s.pointAt(x1, y1);
        s.view.stretchRubberRect(x1, y1);
        s.view.selectionWindowClick();
    }

    CommandSession s;
    // Plain pointers into the drawing. The drawing holds its entities by handle, so they stay
    // valid when a test adds more lines.
    mmLine* a = nullptr;
    mmLine* b = nullptr;
    mmLine* c = nullptr;
    mmLine* d = nullptr;
};

TEST_F(SelectionTest, CtrlASelectsTheVisibleEntities)
{
    s.pointAt(300, 300);
    s.key(keys::A, L'a', true);
    EXPECT_EQ(s.view.activeSelection()->ids(), (std::set<int32_t>{a->id, b->id, c->id}));
    EXPECT_TRUE(a->selected);
    EXPECT_FALSE(d->selected);
    EXPECT_EQ(s.line.pendingMessage, L"\n_select_all_ > 3 objects selected.");
    EXPECT_EQ(s.line.line, L"> ") << "Ctrl+A types nothing";

    // Selecting all again must report 3 and not 6, and must replace the pending message instead of
    // adding to it.
    s.key(keys::A, L'a', true);
    EXPECT_EQ(s.line.pendingMessage, L"\n_select_all_ > 3 objects selected.");
}

TEST_F(SelectionTest, CtrlAOnTheCommandLineSelectsToo)
{
    s.key(keys::A, L'a', true);
    EXPECT_EQ(s.view.getSelectedCount(), 3);
    EXPECT_EQ(s.line.line, L"> ");
}

TEST_F(SelectionTest, ACommandEndClearsTheSelectionButViewKeepsIt)
{
    s.view.selectAll();
    s.type(L"MOVE");
    EXPECT_EQ(s.line.line, L"Specify base point: ");
    s.key(keys::Esc);
    EXPECT_EQ(s.view.getSelectedCount(), 0);
    EXPECT_FALSE(a->selected);

    // Same steps with VIEW, whose end spares the selection. The flag checked last must be back on,
    // or the next command would keep its selection too.
    s.view.selectAll();
    s.type(L"VIEW");
    s.key(keys::Esc);
    EXPECT_EQ(s.view.getSelectedCount(), 3);
    EXPECT_TRUE(appState().deselectAtCommandEnd) << "kept for one command end only";
}

TEST_F(SelectionTest, WindowDirectionDecidesCrossing)
{
    // Line a runs to x = 100 but the window stops at 50. Left to right takes only objects wholly
    // inside, so nothing is selected.
    window(-10, -10, 50, 10); // left to right over half of a
    EXPECT_EQ(s.view.getSelectedCount(), 0);
    EXPECT_FALSE(s.view.selectionWindowOpen);

    // The same rectangle drawn the other way also takes what it merely touches, so a is selected.
    window(50, 10, -10, -10); // right to left
    EXPECT_EQ(s.view.activeSelection()->ids(), (std::set<int32_t>{a->id}));
    EXPECT_EQ(s.view.inputType, 3);

    // Line d lies inside this window as well, but it is hidden and must stay out.
    window(-10, -10, 110, 70); // left to right over all four
    EXPECT_EQ(s.view.activeSelection()->ids(), (std::set<int32_t>{a->id, b->id, c->id}));
}

TEST_F(SelectionTest, ShiftWindowRemoves)
{
    s.view.selectAll();
    // Clears the modifier state first, so that only the Shift pressed below can turn the window
    // into a removing one.
    s.view.lastModifierKey = 0;
    s.pointAt(300, 300);
    s.key(keys::Shift);
    s.view.OnKeyDown(keys::Shift, 0, false); // held while the window closes
    // Drawn right to left from y = 30 down to -10, it reaches a at 0 and b at 20 but not c at 40.
    window(110, 30, -10, -10);
    EXPECT_EQ(s.view.activeSelection()->ids(), (std::set<int32_t>{c->id}));
    EXPECT_FALSE(a->selected);
}

TEST_F(SelectionTest, HoverFindsTheTopmostVisibleEntity)
{
    // e lies over a; f over b but on the hidden layer.
    mmLine& e = addLine(0, 0, 100, 0);
    mmLine& f = addLine(0, 20, 100, 20);
    f.shown = false;

    // Lines a and e coincide here, and the one added later wins.
    s.pointAt(50, 0);
    s.view.findEntityUnderCursor();
    EXPECT_EQ(s.view.hoverId, e.id);

    // Line f was added after b but is not shown, so the search has to pass over it to b.
    s.pointAt(50, 20);
    s.view.findEntityUnderCursor();
    EXPECT_EQ(s.view.hoverId, b->id);

    s.pointAt(50, 60);
    s.view.findEntityUnderCursor();
    EXPECT_EQ(s.view.hoverId, -1) << "d is hidden";

    s.pointAt(50, 30);
    s.view.findEntityUnderCursor();
    EXPECT_EQ(s.view.hoverId, -1) << "nothing within reach";

    // With b erased and f hidden, nothing at this height may be found.
    b->erased = true;
    s.pointAt(50, 20);
    s.view.findEntityUnderCursor();
    EXPECT_EQ(s.view.hoverId, -1);
}

} // namespace
