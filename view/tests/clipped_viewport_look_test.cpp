// The hover and selected looks of a layout viewport clipped by a notched
// polyline follow the polyline, not the frame's rectangle: painted through
// the view's own paint entry, the frame's edge across the notch stays blank.
#include "notched_sheet_fixture.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

namespace {

// A 125 x 125 mm sheet at 2 pixels per millimetre; a 100 x 60 mm viewport
// around the window's centre, clipped by a polyline that lacks a notch x
// 30..70 above y 30 (frame millimetres): the notch's floor runs at window
// y 128 from x 88 to 168, the frame's edge across it at y 68.
class ClippedViewportLook : public NotchedSheetTest {
protected:
    void SetUp() override
    {
        NotchedSheetTest::SetUp();
        if (IsSkipped())
            return;
        const EntityHandle<mmViewport> viewport = notchedViewport();
        viewport_ = viewport->id;
        ASSERT_NE(viewportClipBoundary(*layout_, *viewport), nullptr);
        ASSERT_EQ(viewportClipBoundary(*layout_, *viewport)->id, viewport->clipBoundaryId);
        view_.sceneDirty = true;
    }

    void moveTo(double x, double y)
    {
        int px = 0, py = 0;
        worldToScreen(x0_ + x, y0_ + y, px, py, view_.paperTransform);
        view_.onMouseMove(px, py);
        view_.findEntityUnderCursor(); // what the hover timer runs
    }

    int32_t viewport_ = -1;
};

TEST_F(ClippedViewportLook, HoverAndSelectionShowTheBoundary)
{
    const auto floorDark = [](const Frame& frame) { return frame.count(100, 124, 156, 132, isDark); };
    const auto acrossNotchDark = [](const Frame& frame) { return frame.count(96, 64, 160, 72, isDark); };
    const Frame plain = paint();
    ASSERT_GT(floorDark(plain), 10) << "the boundary is drawn";
    ASSERT_EQ(acrossNotchDark(plain), 0) << "the frame is not";

    struct Row {
        const char* name;
        std::function<void()> act;
    };
    const Row rows[] = {
        {"hovered on the frame's bottom edge", [&] { moveTo(15, 0); }},
        {"selected by a click on the frame's bottom edge",
         [&] {
             moveTo(85, 0);
             view_.onLButtonDown();
             view_.onLButtonUp();
             EXPECT_EQ(layout_->selection.ids(), std::set<int32_t>{viewport_});
             moveTo(-12, -20); // off the frame: no hover
         }},
        {"selected with 120 lines, highlighted in the scene",
         [&] {
             for (int i = 0; i < 120; ++i) {
                 auto line = makePooledEntity<mmLine>();
                 line->addPoint(mmPoint(x0_ - 10, y0_ - 20 + i * 0.5, 0));
                 line->addPoint(mmPoint(x0_ - 5, y0_ - 20 + i * 0.5, 0));
                 add(line);
             }
             view_.selectAll();
             ASSERT_GT(view_.highlightCount, 99);
         }},
    };
    for (const Row& row : rows) {
        row.act();
        const Frame frame = paint();
        EXPECT_GT(floorDark(frame), 10) << row.name;
        EXPECT_EQ(acrossNotchDark(frame), 0) << row.name;
    }
}

} // namespace
