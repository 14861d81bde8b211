// Clicks in a layout working in a viewport's model space: only the current
// viewport takes them.
#include "fake_view_services.h"
#include "pooled_entity.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ViewportClickCase {
    const char* name;
    double paperX;
    double paperY;
    bool taken;
};

class ViewportClickTable : public ViewTest, public ::testing::WithParamInterface<ViewportClickCase> {};

// The viewport is set up by hand, with its id from the layout and its index from appendViewport,
// then made current with paper space off. The press is judged by paperCursor, in sheet units,
// against the frame's rectangle.
TEST_P(ViewportClickTable, OnlyTheCurrentViewportTakesAPress)
{
    const ViewportClickCase& c = GetParam();
    LayoutSpace& layout = makeLayoutView(view_);
    auto viewport = makePooledEntity<mmViewport>();
    viewport->id = layout.nextEntityId();
    viewport->viewportIndex = layout.appendViewport(viewport->id);
    viewport->shown = true;
    for (const mmPoint& p : {mmPoint(10, 10, 0), mmPoint(100, 10, 0), mmPoint(100, 80, 0), mmPoint(10, 80, 0)})
        viewport->addPoint(p);
    // The extent has to follow the points, since it is worked out from them.
    viewport->updateExtent();
    AddEntity(layout, viewport);
    view_.currentViewportId = viewport->id;
    view_.currentViewportIndex = viewport->viewportIndex;
    view_.paperSpaceActive = false;
    view_.paperCursor = {c.paperX, c.paperY};

    view_.onLButtonDown();

    // With no command a press that is taken opens a selection window.
    EXPECT_EQ(view_.leftButtonDown, c.taken) << c.name;
    EXPECT_EQ(view_.selectionWindowOpen, c.taken) << c.name;
}

// The frame covers 10 to 100 by 10 to 80, so x = 5 falls left of it and y = 90 above. The edge
// counts as inside: 10, 40 is taken.
INSTANTIATE_TEST_SUITE_P(Layout, ViewportClickTable,
                         ::testing::Values(ViewportClickCase{"inside", 50, 40, true},
                                           ViewportClickCase{"left of it", 5, 40, false},
                                           ViewportClickCase{"above it", 50, 90, false},
                                           ViewportClickCase{"on its edge", 10, 40, true}),
                         [](const testing::TestParamInfo<ViewportClickCase>& info) {
                             // GoogleTest allows letters, digits and underscores in these names,
                             // so "left of it" becomes left_of_it.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ')
                                     ch = '_';
                             return name;
                         });

} // namespace
