/*
 * Tests sending selected entities to the back or front of the draw order, which is their order in
 * the space's list. A moved entity is not shifted within the list: a copy with the same id goes to
 * one end, and the old object stays in its place marked as erased, so id lookups must then lead to
 * the copy. On a layout, the parallel viewport lists, each viewport's index and the view's current
 * index have to follow the new order.
 */
#include "selection_edit_fixture.h"

#include "draw_order.h"
#include "pooled_entity.h"
#include "viewport.h"

#include <ostream>
#include <string>

namespace {

using selection_edit::SelectionEditTest;

class DrawOrderTest : public SelectionEditTest {
protected:
    // Five lines, ids 0..4.
    void addFive()
    {
        for (int i = 0; i < 5; ++i)
            lines_.push_back(addLine(0, i, 10, i));
    }

    // The list as "id" or "id*" (erased) in draw order.
    std::vector<std::string> listing()
    {
        std::vector<std::string> out;
        for (const EntityPtr& e : space().entities)
            out.push_back(std::to_string(e->id) + (e->erased ? "*" : ""));
        return out;
    }

    // Keeps the original objects, so a test can tell them from the copies that later answer to the
    // same ids.
    std::vector<EntityHandle<mmLine>> lines_;
};

TEST_F(DrawOrderTest, SendBackOfTwoMovesTheSelectedOnesAndRepairsTheIndex)
{
    addFive();
    select(*lines_[3]);
    select(*lines_[1]);
    log_.events.clear();

    sendToBack(view_);

    EXPECT_EQ(listing(), (std::vector<std::string>{"1", "3", "0", "1*", "2", "3*", "4"}));
    EXPECT_EQ(space().indexOfEntity(1), 0);
    EXPECT_EQ(space().indexOfEntity(3), 1);
    EXPECT_EQ(space().indexOfEntity(0), 2);
    EXPECT_EQ(space().indexOfEntity(2), 4);
    EXPECT_EQ(space().indexOfEntity(4), 6);
    EXPECT_FALSE(live(1)->erased);
    // The live entity is a new object, so pointers taken before the call no longer lead to it.
    EXPECT_NE(live(1), lines_[1].get());
    EXPECT_TRUE(space().selection.empty());
    EXPECT_FALSE(live(1)->selected);
    EXPECT_TRUE(log_.events.empty());
    EXPECT_EQ(drawing_.undo.depth(), 0);
}

TEST_F(DrawOrderTest, BringFrontAppendsCopiesInIdOrder)
{
    addFive();
    select(*lines_[2]);
    select(*lines_[0]);

    bringToFront(view_);

    EXPECT_EQ(listing(), (std::vector<std::string>{"0*", "1", "2*", "3", "4", "0", "2"}));
    EXPECT_EQ(space().indexOfEntity(0), 5);
    EXPECT_EQ(space().indexOfEntity(2), 6);
}

TEST_F(DrawOrderTest, EmptySelectionTouchesNothing)
{
    addFive();
    sendToBack(view_);
    bringToFront(view_);
    EXPECT_EQ(listing(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
}

// ---- Viewports: their list entries follow them --------------------------

class ViewportOrderTest : public DrawOrderTest {
protected:
    void SetUp() override
    {
        DrawOrderTest::SetUp();
        layout_ = &drawing_.addLayout();
        view_.isLayout = true;
        view_.layout = layout_;
        view_.paperSpaceActive = true;
        for (int i = 0; i < 3; ++i) {
            auto viewport = makePooledEntity<mmViewport>();
            viewport->id = layout_->nextEntityId();
            viewport->viewportIndex = layout_->appendViewport(viewport->id);
            // appendViewport has also added a zoom entry. The values 10, 11 and 12 tag the
            // viewports, so the zoom list shows whether each entry moved with its owner.
            layout_->viewportZoom.back() = 10.0f + static_cast<float>(i);
            viewport->addPoint(mmPoint(0, 0, 0));
            viewport->addPoint(mmPoint(1, 1, 0));
            AddEntity(*layout_, viewport);
        }
    }

    // Goes through the id each time, since reordering replaces the viewport object.
    int indexOf(int32_t id) { return static_cast<mmViewport*>(live(id))->viewportIndex; }

    LayoutSpace* layout_ = nullptr;
};

// moved and current hold ids; ids and zooms are the layout's lists as expected after the command.
struct ViewportOrderCase {
    const char* name;
    bool toFront; // BRINGFRONT
    std::vector<int32_t> moved;
    int32_t current;
    std::vector<int32_t> ids;
    std::vector<float> zooms;
};

void PrintTo(const ViewportOrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ViewportOrderTable : public ViewportOrderTest, public ::testing::WithParamInterface<ViewportOrderCase> {};

TEST_P(ViewportOrderTable, EntriesAndIndexesFollowTheViewports)
{
    const ViewportOrderCase& c = GetParam();
    for (int32_t id : c.moved)
        select(*live(id));
    view_.currentViewportId = c.current;
    view_.currentViewportIndex = c.current; // ids 0..2 stand at their index

    if (c.toFront)
        bringToFront(view_);
    else
        sendToBack(view_);

    EXPECT_EQ(layout_->viewportIds, c.ids);
    EXPECT_EQ(layout_->viewportZoom, c.zooms);
    for (std::size_t i = 0; i < c.ids.size(); ++i)
        EXPECT_EQ(indexOf(c.ids[i]), static_cast<int>(i));
    // Range checks come first, because the index is used to read viewportIds below.
    ASSERT_GE(view_.currentViewportIndex, 0);
    ASSERT_LT(view_.currentViewportIndex, static_cast<int>(c.ids.size()));
    // The current viewport must stay the same one, even if its index changes. In
    // back_current_after_moved, viewport 2 goes to the start, the list becomes 2, 0, 1, and
    // current id 1 moves from index 1 to 2.
    EXPECT_EQ(layout_->viewportIds[static_cast<std::size_t>(view_.currentViewportIndex)], c.current);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewportOrderTable,
    ::testing::Values(
        ViewportOrderCase{"front_current_follows", true, {0}, 0, {1, 2, 0}, {11, 12, 10}},
        ViewportOrderCase{"front_other_current_stays_named", true, {0}, 1, {1, 2, 0}, {11, 12, 10}},
        ViewportOrderCase{"back_current_after_moved", false, {2}, 1, {2, 0, 1}, {12, 10, 11}},
        ViewportOrderCase{"back_current_before_moved", false, {1}, 2, {1, 0, 2}, {11, 10, 12}},
        ViewportOrderCase{"back_two_keep_id_order", false, {2, 1}, 2, {1, 2, 0}, {11, 12, 10}}),
    [](const ::testing::TestParamInfo<ViewportOrderCase>& info) { return std::string(info.param.name); });

} // namespace
