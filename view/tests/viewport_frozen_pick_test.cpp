// A layout with two viewports onto the same model, the left one freezing
// layer "L": working in model space through the left one, the hover, a
// click, windows, object snap and tracking find nothing on "L" (nor a block
// child on it, a layer "0" child of a reference on it or a reference whose
// block is all on it); through the right one they find it all. At the origin and at site coordinates.
#include "snap_view_fixture.h"

#include "block_ref.h"
#include "pooled_entity.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

constexpr int32_t LayerL = 3;
constexpr int32_t LayerK = 5;

class FrozenViewportPick : public SnapViewTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override
    {
        SnapViewTest::SetUp();
        site_ = GetParam();
        view_.coordOffset = {site_, site_};
        drawing_.layers.emplace(LayerL, Layer::makeDefault(LayerL, L"L"));
        drawing_.layers.emplace(LayerK, Layer::makeDefault(LayerK, L"K"));
        zero_ = drawing_.layers.begin()->first;
        ASSERT_EQ(drawing_.layers.begin()->second.name, L"0");

        // Model, in units from the site's corner: a line on L at y 30 and
        // one on K at y 50; a reference on K at y 70 whose block has a line
        // on L there and a layer "0" line at y 85; a reference on L at y 95
        // whose block has a layer "0" line; a reference on K at y 10 whose
        // block's only line is on L. Each runs x 10..90.
        lineL_ = addOn(LayerL, addLine(site_ + 10, site_ + 30, site_ + 90, site_ + 30));
        lineK_ = addOn(LayerK, addLine(site_ + 10, site_ + 50, site_ + 90, site_ + 50));
        refK_ = addReference(LayerK, 70, {{LayerL, 0.0}, {zero_, 15.0}});
        refL_ = addReference(LayerL, 95, {{zero_, 0.0}});
        refAllL_ = addReference(LayerK, 10, {{LayerL, 0.0}});

        // An 800 x 600 pixel sheet at 2 pixels per millimetre; two frames
        // of 160 x 200 mm, each showing the model square 0..100.
        layout_ = &makeSheetView(view_, 800, 600, 2.0);
        left_ = addViewport(20, 50);
        right_ = addViewport(220, 50);
        left_->frozenLayerIds = {LayerL};
        view_.updateTransforms();
    }

    EntityHandle<mmLine> addOn(int32_t layerId, EntityHandle<mmLine> line)
    {
        line->layerId = layerId;
        return line;
    }

    struct Child {
        int32_t layerId;
        double y; // above the insertion point
    };

    EntityHandle<mmBlockRef> addReference(int32_t layerId, double y, std::initializer_list<Child> children)
    {
        auto reference = makePooledEntity<mmBlockRef>();
        reference->shown = true;
        reference->layerId = layerId;
        reference->setInsertionPoint(site_ + 10, site_ + y, 0.0);
        for (const Child& c : children) {
            auto line = makeShownLine(0, c.y, 80, c.y);
            line->layerId = c.layerId;
            reference->children.push_back(line);
        }
        reference->updateGrips();
        reference->updateExtent();
        reference->id = drawing_.model.nextEntityId();
        AddEntity(drawing_.model, reference);
        return reference;
    }

    mmViewport* addViewport(double x, double y)
    {
        auto viewport = makePooledEntity<mmViewport>();
        viewport->id = layout_->nextEntityId();
        viewport->viewportIndex = layout_->appendViewport(viewport->id);
        viewport->shown = true;
        for (const mmPoint& p : {mmPoint(x, y, 0), mmPoint(x + 160, y, 0), mmPoint(x + 160, y + 200, 0),
                                 mmPoint(x, y + 200, 0)})
            viewport->addPoint(p);
        viewport->updateGrips();
        viewport->updateExtent();
        // The window in view coordinates: the site less the view's offset.
        viewport->viewWindow = {0, 0, 100, 100};
        AddEntity(*layout_, viewport);
        EXPECT_TRUE(showViewWindow(*layout_, *viewport));
        return viewport.get();
    }

    // Model space through the viewport, as a double click into it leaves it.
    void workThrough(const mmViewport* viewport)
    {
        view_.deselectAll();
        view_.selectionWindowOpen = false;
        view_.paperSpaceActive = false;
        view_.currentViewportId = viewport->id;
        view_.currentViewportIndex = viewport->viewportIndex;
        view_.updateTransforms();
    }

    // The window pixel of a point given from the site's corner.
    PixelPoint at(double x, double y) { return pixelOf(site_ + x, site_ + y); }

    void clickAt(PixelPoint p)
    {
        moveTo(p);
        view_.onLButtonDown();
        view_.onLButtonUp();
    }

    std::set<int32_t> selected() const
    {
        const IdSet& ids = drawing_.model.selection.ids();
        return {ids.begin(), ids.end()};
    }

    struct Through {
        const char* name;
        const mmViewport* viewport;
        bool freezes;
    };
    std::vector<Through> both() const { return {{"the freezing viewport", left_, true}, {"the other", right_, false}}; }

    double site_ = 0.0;
    int32_t zero_ = 0;
    EntityHandle<mmLine> lineL_, lineK_;
    EntityHandle<mmBlockRef> refK_, refL_, refAllL_;
    LayoutSpace* layout_ = nullptr;
    mmViewport* left_ = nullptr;
    mmViewport* right_ = nullptr;
};

// The hover and a click two pixels off each line: what the viewport shows.
TEST_P(FrozenViewportPick, HoverAndClickFindOnlyWhatTheViewportShows)
{
    struct Row {
        const char* what;
        double x, y;
        int32_t shown;  // found through the other viewport
        bool frozen;    // hidden through the freezing one
    };
    const Row rows[] = {
        {"the line on L", 50, 30, lineL_->id, true},
        {"the line on K", 50, 50, lineK_->id, false},
        {"the block's line on L", 50, 70, refK_->id, true},
        {"the block's layer 0 line", 50, 85, refK_->id, false},
        {"the layer 0 line of the reference on L", 50, 95, refL_->id, true},
        {"the reference whose block is all on L", 50, 10, refAllL_->id, true},
    };
    for (const Through& through : both()) {
        for (const Row& row : rows) {
            workThrough(through.viewport);
            const int32_t expected = through.freezes && row.frozen ? -1 : row.shown;
            const PixelPoint exact = at(row.x, row.y);
            const PixelPoint near{exact.x + 2, exact.y - 1};
            moveTo(near);
            view_.findEntityUnderCursor();
            EXPECT_EQ(view_.hoverId, expected) << through.name << ", " << row.what << ": hover";
            clickAt(near);
            const std::set<int32_t> expectedSelection =
                expected < 0 ? std::set<int32_t>{} : std::set<int32_t>{expected};
            EXPECT_EQ(selected(), expectedSelection) << through.name << ", " << row.what << ": click";
        }
    }
}

// Windows drawn with two clicks, corners from the site's corner: left to
// right takes what lies inside, right to left what it crosses too.
TEST_P(FrozenViewportPick, WindowsTakeOnlyWhatTheViewportShows)
{
    struct Row {
        const char* what;
        double x0, y0, x1, y1;
        std::set<int32_t> freezing, other; // taken through each viewport
    };
    const int32_t l = lineL_->id, k = lineK_->id, rk = refK_->id, rl = refL_->id, ra = refAllL_->id;
    const Row rows[] = {
        {"a window around everything", 2, 4, 98, 105, {k, rk}, {l, k, rk, rl, ra}},
        {"crossing the reference whose block is all on L", 60, 16, 40, 4, {}, {ra}},
        {"crossing the line on L only", 60, 38, 40, 22, {}, {l}},
        {"crossing the block's line on L only", 60, 78, 40, 62, {}, {rk}},
        {"crossing the reference on L only", 60, 101, 40, 90, {}, {rl}},
        {"crossing the lines on L and K", 60, 58, 40, 22, {k}, {l, k}},
    };
    for (const Through& through : both()) {
        for (const Row& row : rows) {
            workThrough(through.viewport);
            clickAt(at(row.x0, row.y0));
            ASSERT_TRUE(view_.selectionWindowOpen) << through.name << ", " << row.what;
            clickAt(at(row.x1, row.y1));
            EXPECT_FALSE(view_.selectionWindowOpen) << through.name << ", " << row.what;
            EXPECT_EQ(selected(), through.freezes ? row.freezing : row.other) << through.name << ", " << row.what;
        }
    }
}

// LINE with OSNAP on: the mouse three pixels off an end or the middle of
// what lies on L snaps through the other viewport only; the line on K
// snaps through both.
TEST_P(FrozenViewportPick, ObjectSnapFindsOnlyWhatTheViewportShows)
{
    appState().osnapOn = true;
    struct Row {
        const char* what;
        double x, y;
        int kind;
        bool frozen;
    };
    const Row rows[] = {
        {"the end of the line on L", 10, 30, SnapKindEndPointTaken, true},
        {"the middle of the line on L", 35, 30, SnapKindNearest, true},
        {"the end of the block's line on L", 90, 70, SnapKindEndPointTaken, true},
        {"the end of the layer 0 line of the reference on L", 90, 95, SnapKindEndPointTaken, true},
        {"the insertion point of the reference whose block is all on L", 10, 10, SnapKindEndPointTaken, true},
        {"the end of the line on K", 90, 50, SnapKindEndPointTaken, false},
    };
    for (const Through& through : both()) {
        workThrough(through.viewport);
        startLine();
        for (const Row& row : rows) {
            const PixelPoint exact = at(row.x, row.y);
            moveTo(PixelPoint{exact.x + 3, exact.y});
            const bool hidden = through.freezes && row.frozen;
            EXPECT_EQ(view_.snapInfo.kind, hidden ? SnapKindNone : row.kind) << through.name << ", " << row.what;
            if (!hidden && row.kind == SnapKindEndPointTaken) {
                EXPECT_NEAR(view_.savedSnapPoint.x + site_, site_ + row.x, 1e-6) << through.name << ", " << row.what;
                EXPECT_NEAR(view_.savedSnapPoint.y + site_, site_ + row.y, 1e-6) << through.name << ", " << row.what;
            }
        }
        view_.endCommand();
    }
}

// OTRACK: resting on the end of the line on L acquires it through the other
// viewport only.
TEST_P(FrozenViewportPick, TrackingAcquiresOnlyWhatTheViewportShows)
{
    appState().osnapOn = true;
    appState().otrackOn = true;
    for (const Through& through : both()) {
        workThrough(through.viewport);
        startLine();
        moveTo(at(10 + 1, 30));
        clock_.advance(CMyView::TrackingIntervalMs);
        moveTo(at(50, 40));
        ASSERT_EQ(view_.snapInfo.kind, SnapKindNone) << through.name;
        if (through.freezes) {
            EXPECT_TRUE(view_.tracking.acquired.empty()) << through.name;
        } else {
            ASSERT_EQ(view_.tracking.acquired.size(), 1u) << through.name;
            EXPECT_NEAR(view_.tracking.acquired[0].point.x + site_, site_ + 10, 1e-6);
            EXPECT_NEAR(view_.tracking.acquired[0].point.y + site_, site_ + 30, 1e-6);
        }
        view_.endCommand();
    }
}

// The Model tab freezes nothing in a viewport: everything is found there.
TEST_P(FrozenViewportPick, TheModelTabFindsWhatTheViewportFreezes)
{
    view_.isLayout = false;
    view_.layout = nullptr;
    view_.updateTransforms();
    moveTo(at(30, 30 + 0.05));
    view_.findEntityUnderCursor();
    EXPECT_EQ(view_.hoverId, lineL_->id);
}

INSTANTIATE_TEST_SUITE_P(Sites, FrozenViewportPick, ::testing::Values(0.0, 1e6),
                         [](const ::testing::TestParamInfo<double>& info) {
                             return info.param == 0.0 ? std::string("AtTheOrigin") : std::string("AtSiteCoordinates");
                         });

} // namespace
