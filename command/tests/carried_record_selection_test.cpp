// Records carried but not drawn are selected with the drawing: Ctrl+A takes
// and counts them (not on a locked layer nor on one turned off), a window takes one whose stored
// points all lie inside, a crossing window one with a point inside, and a
// window with Shift held lets it go again.
#include "command_session.h"
#include "layer.h"
#include "line.h"
#include "pooled_entity.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

class CarriedRecordSelection : public ::testing::Test {
protected:
    // Sets up the fixture all tests share: one drawn line and five carried records, at indexes 0
    // to 4 in the order they are added. The tests address the records by these indexes, so a new
    // record belongs at the end.
    void SetUp() override
    {
        Layer locked = Layer::makeDefault(1, L"Locked");
        locked.locked = true;
        s.drawing.layers[1] = locked;
        Layer off = Layer::makeDefault(2, L"Off");
        off.shown = false;
        s.drawing.layers[2] = off;
        auto l = makePooledEntity<mmLine>();
        l->addPoint(mmPoint(0, 0, 0));
        l->addPoint(mmPoint(100, 0, 0));
        line = &s.add(l);
        // The 10/20 pairs are the stored points, here (10,10) and (20,12). The windows below are
        // cut to hold one or both of them.
        carry({{0, L"LEADER"}, {10, L"10"}, {20, L"10"}, {10, L"20"}, {20, L"12"}}, 0);
        carry({{0, L"RAY"}, {10, L"60"}, {20, L"60"}, {11, L"1"}, {21, L"0"}}, 0);
        // Has no coordinate pairs at all, so Ctrl+A can take it but a window has nothing to test.
        carry({{0, L"3DSOLID"}, {1, L"modeler data"}}, 0);
        // Its points (11,11) and (12,12) lie inside every window that takes the first leader
        // whole, so only the locked layer can keep it out. The XLINE after it starts at (12,12)
        // for the same reason, with a layer turned off.
        carry({{0, L"LEADER"}, {10, L"11"}, {20, L"11"}, {10, L"12"}, {20, L"12"}}, 1);
        carry({{0, L"XLINE"}, {10, L"12"}, {20, L"12"}, {11, L"1"}, {21, L"0"}}, 2);
    }

    // Needs the drawn line to exist already, because the record is placed after that line's id.
    void carry(std::vector<CarriedPair> pairs, int32_t layerId)
    {
        CarriedRecord record;
        record.pairs = std::move(pairs);
        record.layerId = layerId;
        record.afterId = line->id;
        s.drawing.carried.add(&s.drawing.model, CarriedRecords::kSpaceItself, std::move(record));
    }

    // The id the selection knows the record by (-1: never selected).
    int32_t idOf(std::size_t index)
    {
        return (*s.drawing.carried.at(&s.drawing.model, CarriedRecords::kSpaceItself))[index].id;
    }

    // Copies the ids into an ordered set, so that comparisons do not depend on the order in which
    // objects were selected.
    std::set<int32_t> selected()
    {
        const IdSet& ids = s.view.activeSelection()->ids();
        return std::set<int32_t>(ids.begin(), ids.end());
    }

    // Opens the window with the first click, drags it and closes it with the second. The direction
    // matters: x0 < x1 gives a window that must hold all points, x0 > x1 a crossing one that needs
    // a single point.
    void window(double x0, double y0, double x1, double y1)
    {
        s.pointAt(x0, y0);
        s.view.selectionWindowClick();
        s.pointAt(x1, y1);
        s.view.stretchRubberRect(x1, y1);
        s.view.selectionWindowClick();
    }

    CommandSession s;
    mmLine* line = nullptr;
};

TEST_F(CarriedRecordSelection, CtrlATakesAndCountsThemButOnALockedLayer)
{
    s.pointAt(300, 300);
    s.key(keys::A, L'a', true);
    EXPECT_EQ(selected(), (std::set<int32_t>{line->id, idOf(0), idOf(1), idOf(2)}));
    EXPECT_EQ(idOf(3), -1);
    EXPECT_EQ(idOf(4), -1) << "on a layer turned off";
    // Four are the line and records 0 to 2. The locked record is reported as left out, while the
    // one on the layer turned off is not mentioned.
    EXPECT_EQ(s.line.pendingMessage, L"\n_select_all_ > 4 objects selected. 1 object on a locked layer left out.");
    // Their ids are no entity's.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(FindEntity(s.drawing.model, idOf(i)), nullptr);
    // Equal ids would collapse in the set comparison above and still pass, so the size proves that
    // the four ids differ.
    std::set<int32_t> distinct{line->id, idOf(0), idOf(1), idOf(2)};
    EXPECT_EQ(distinct.size(), 4u);
}

TEST_F(CarriedRecordSelection, WindowsTakeThemByTheirStoredPoints)
{
    struct Row {
        const char* name;
        double x0, y0, x1, y1;
        bool leader, ray;
    };
    // The half windows end at x = 15, between the leader's points at x = 10 and x = 20. Drawn left
    // to right they miss it, drawn right to left they take it.
    const Row rows[] = {
        {"window round the leader", 5, 5, 25, 15, true, false},
        {"window over half the leader", 5, 5, 15, 15, false, false},
        {"crossing over half the leader", 15, 15, 5, 5, true, false},
        {"crossing round the ray's start", 65, 65, 55, 55, false, true},
        {"window round everything", -10, -10, 110, 110, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        s.view.activeSelection()->clear();
        window(row.x0, row.y0, row.x1, row.y1);
        const std::set<int32_t> ids = selected();
        // The id must also be non-negative, because a record that was never selected reports -1
        // and that must not count as taken.
        EXPECT_EQ(ids.count(idOf(0)) == 1 && idOf(0) >= 0, row.leader);
        EXPECT_EQ(ids.count(idOf(1)) == 1 && idOf(1) >= 0, row.ray);
        EXPECT_EQ(idOf(3), -1) << "on a locked layer";
        EXPECT_EQ(idOf(4), -1) << "on a layer turned off";
        EXPECT_EQ(idOf(2), -1) << "a record without points is taken by no window";
    }
}

TEST_F(CarriedRecordSelection, AShiftWindowLetsThemGo)
{
    s.view.selectAll();
    s.view.lastModifierKey = 0;
    s.pointAt(300, 300);
    s.key(keys::Shift);
    s.view.OnKeyDown(keys::Shift, 0, false); // held while the window closes
    // A crossing window over y 5 to 15. It reaches the first leader but not the line at y = 0 nor
    // the ray's start at (60,60), and the solid has no point it could reach, so those three stay
    // selected.
    window(25, 15, 5, 5);
    EXPECT_EQ(selected(), (std::set<int32_t>{line->id, idOf(1), idOf(2)}));
}

TEST_F(CarriedRecordSelection, AMoveThatWouldTakeThemBeyondReachChangesNothing)
{
    window(5, 5, 25, 15); // the first leader alone
    // A copy, not a reference: the list is read again after the move, and a reference would
    // compare it with itself.
    const std::vector<CarriedRecord> before = *s.drawing.carried.at(&s.drawing.model, CarriedRecords::kSpaceItself);
    // With a selection MOVE starts at the base point, so 0,0 answers that and the relative point
    // gives the displacement.
    for (const wchar_t* text : {L"MOVE", L"0,0", L"@999999999999990,0"})
        s.type(text);
    // The message may already be in the history or still be pending, so both are searched.
    EXPECT_NE((s.line.history + s.line.pendingMessage).find(L"Error: The objects would lie beyond"),
              std::wstring::npos);
    const std::vector<CarriedRecord>& after = *s.drawing.carried.at(&s.drawing.model, CarriedRecords::kSpaceItself);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
        ASSERT_EQ(after[i].pairs.size(), before[i].pairs.size());
        for (std::size_t j = 0; j < after[i].pairs.size(); ++j)
            EXPECT_EQ(after[i].pairs[j].value, before[i].pairs[j].value) << i << " " << j;
    }
}

} // namespace
