// A layout viewport clipped by a boundary entity is picked, hovered and
// window-selected by that boundary, as it is shown; an unclipped one by its
// frame. The mouse goes through the view's own handlers in paper space.
#include "snap_view_fixture.h"

#include "circle.h"
#include "ellipse.h"
#include "polyline.h"
#include "pooled_entity.h"
#include "spline.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

namespace {

// Every viewport's frame is 100 x 60 mm from its cell's corner.
constexpr double FrameWidth = 100.0;
constexpr double FrameHeight = 60.0;

enum class Boundary { NotchedPolyline, Circle, Ellipse, Spline, None };

struct Cell {
    Boundary boundary;
    double x, y; // the frame's lower left corner on the sheet
};

const Cell cells[] = {
    {Boundary::NotchedPolyline, 10, 10}, {Boundary::Circle, 130, 10}, {Boundary::Ellipse, 250, 10},
    {Boundary::Spline, 10, 110},         {Boundary::None, 130, 110},
};

const char* nameOf(Boundary b)
{
    switch (b) {
    case Boundary::NotchedPolyline: return "notched polyline";
    case Boundary::Circle: return "circle";
    case Boundary::Ellipse: return "ellipse";
    case Boundary::Spline: return "spline";
    case Boundary::None: return "no boundary";
    }
    return "";
}

// The boundary shapes, frame coordinates: the polyline lacks a notch x
// 30..70 above y 30; the circle and the ellipse are centred in the frame
// (radius 30; semi-axes 50 and 30); the spline runs through four points
// 30 mm either side of the centre and 25 mm above and below it.
EntityPtr makeBoundary(Boundary kind, double x, double y)
{
    switch (kind) {
    case Boundary::NotchedPolyline: {
        auto polyline = makePooledEntity<mmPolyline>();
        const double corners[][2] = {{0, 0}, {100, 0}, {100, 60}, {70, 60}, {70, 30}, {30, 30}, {30, 60}, {0, 60}};
        for (const auto& c : corners)
            polyline->addPoint(mmPoint(x + c[0], y + c[1], 0));
        polyline->closed = true;
        return polyline;
    }
    case Boundary::Circle: {
        auto circle = makePooledEntity<mmCircle>();
        circle->addPoint(mmPoint(x + 50, y + 30, 0));
        circle->radius = 30;
        return circle;
    }
    case Boundary::Ellipse: {
        auto ellipse = makePooledEntity<mmEllipse>();
        ellipse->addPoint(mmPoint(x + 50, y + 30, 0));
        ellipse->setMajorAxis(50, 0);
        ellipse->setMinorRadius(30);
        ellipse->startAngle = 0;
        ellipse->endAngle = 360;
        return ellipse;
    }
    case Boundary::Spline: {
        auto spline = makePooledEntity<mmSpline>();
        const double fit[][2] = {{20, 30}, {50, 5}, {80, 30}, {50, 55}, {20, 30}};
        for (const auto& f : fit)
            spline->addPoint(mmPoint(x + f[0], y + f[1], 0));
        spline->order = 4;
        EXPECT_TRUE(spline->interpolate(5, 3, 9, spline->vertices, spline->knots, spline->controlPoints));
        spline->closed = true;
        spline->tessellate();
        return spline;
    }
    case Boundary::None: return nullptr;
    }
    return nullptr;
}

class ClippedViewportPick : public SnapViewTest {
protected:
    void SetUp() override
    {
        SnapViewTest::SetUp();
        // An 800 x 600 pixel sheet at 2 pixels per millimetre: 400 x 300 mm.
        layout_ = &makeSheetView(view_, 800, 600, 2.0);
        view_.updateTransforms();
        // Each boundary comes before its viewport, as files hold them.
        for (const Cell& cell : cells) {
            int32_t boundaryId = -1;
            if (EntityPtr boundary = makeBoundary(cell.boundary, cell.x, cell.y))
                boundaryId = add(boundary);
            auto viewport = makePooledEntity<mmViewport>();
            for (const mmPoint& p : {mmPoint(0, 0, 0), mmPoint(FrameWidth, 0, 0), mmPoint(FrameWidth, FrameHeight, 0),
                                     mmPoint(0, FrameHeight, 0)})
                viewport->addPoint(mmPoint(cell.x + p.x, cell.y + p.y, 0));
            viewport->clipBoundaryId = boundaryId;
            const int32_t id = add(viewport);
            viewport->viewportIndex = layout_->appendViewport(id);
            viewports_[static_cast<int>(cell.boundary)] = id;
            boundaries_[static_cast<int>(cell.boundary)] = boundaryId;
        }
    }

    int32_t add(const EntityPtr& entity)
    {
        entity->id = layout_->nextEntityId();
        entity->shown = true;
        entity->updateGrips();
        entity->updateExtent();
        AddEntity(*layout_, entity);
        return entity->id;
    }

    static const Cell& cellOf(Boundary b)
    {
        for (const Cell& cell : cells)
            if (cell.boundary == b)
                return cell;
        return cells[0];
    }

    // The window pixel of a point given in a cell's frame coordinates.
    PixelPoint pixelIn(Boundary b, double x, double y) const
    {
        const Cell& cell = cellOf(b);
        PixelPoint p;
        worldToScreen(cell.x + x, cell.y + y, p.x, p.y, view_.paperTransform);
        return p;
    }

    void clickAt(PixelPoint p)
    {
        moveTo(p);
        view_.onLButtonDown();
        view_.onLButtonUp();
    }

    std::set<int32_t> selected() const
    {
        const IdSet& ids = layout_->selection.ids();
        return {ids.begin(), ids.end()};
    }

    LayoutSpace* layout_ = nullptr;
    int32_t viewports_[5] = {};
    int32_t boundaries_[5] = {};
};

// A click and the hover two pixels off a point: the viewport, or nothing.
TEST_F(ClippedViewportPick, AClickFindsAClippedViewportOnItsBoundaryOnly)
{
    struct Row {
        Boundary boundary;
        const char* where;
        double x, y; // frame coordinates
        bool picked;
    };
    const double d = std::sqrt(0.5);
    const Row rows[] = {
        {Boundary::NotchedPolyline, "on the notch's edge inside the frame", 50, 30, true},
        {Boundary::NotchedPolyline, "on the frame's edge across the notch", 50, 60, false},
        {Boundary::NotchedPolyline, "far below", 50, -15, false},
        {Boundary::Circle, "on the circle", 50 + 30 * d, 30 + 30 * d, true},
        {Boundary::Circle, "in the frame's corner", 100, 60, false},
        {Boundary::Circle, "on the frame's side", 0, 30, false},
        {Boundary::Circle, "far below", 50, -15, false},
        {Boundary::Ellipse, "on the ellipse", 50 + 50 * d, 30 + 30 * d, true},
        {Boundary::Ellipse, "in the frame's corner", 100, 0, false},
        {Boundary::Ellipse, "far below", 50, -15, false},
        {Boundary::Spline, "on the spline", 50, 55, true},
        {Boundary::Spline, "in the frame's corner", 0, 60, false},
        {Boundary::Spline, "far below", 50, -15, false},
        {Boundary::None, "in the frame's corner", 100, 60, true},
        {Boundary::None, "inside the frame", 50, 30, false},
    };
    for (const Row& row : rows) {
        const int32_t expected = row.picked ? viewports_[static_cast<int>(row.boundary)] : -1;
        const PixelPoint exact = pixelIn(row.boundary, row.x, row.y);
        ASSERT_TRUE(exact.x > 10 && exact.x < 990 && exact.y > 10 && exact.y < 790) << "off the window";
        const PixelPoint near{exact.x + 2, exact.y - 1};
        view_.deselectAll();
        moveTo(near);
        view_.findEntityUnderCursor();
        EXPECT_EQ(view_.hoverId, expected) << nameOf(row.boundary) << ", " << row.where << ": hover";
        clickAt(near);
        const std::set<int32_t> expectedSelection =
            row.picked ? std::set<int32_t>{expected} : std::set<int32_t>{};
        EXPECT_EQ(selected(), expectedSelection) << nameOf(row.boundary) << ", " << row.where << ": click";
        view_.selectionWindowOpen = false; // a click on nothing opened a window
    }
}

// Windows from one corner to another, frame coordinates of the cell:
// left to right takes what lies inside, right to left what it crosses too.
TEST_F(ClippedViewportPick, AWindowTakesAClippedViewportByItsBoundary)
{
    struct Row {
        Boundary boundary;
        const char* what;
        double x0, y0, x1, y1;
        bool viewportTaken;
        bool boundaryTaken;
    };
    const Row rows[] = {
        {Boundary::Circle, "around the circle, not the frame", 18, -5, 82, 65, true, true},
        {Boundary::Circle, "crossing the frame's corner only", 108, 68, 92, 52, false, false},
        {Boundary::Circle, "crossing the circle", 90, 40, 70, 20, true, true},
        {Boundary::NotchedPolyline, "crossing the frame across the notch", 55, 65, 45, 55, false, false},
        {Boundary::NotchedPolyline, "crossing the notch's edge", 58, 40, 42, 22, true, true},
        {Boundary::None, "crossing the frame's corner", 108, 68, 92, 52, true, false},
    };
    for (const Row& row : rows) {
        view_.deselectAll();
        clickAt(pixelIn(row.boundary, row.x0, row.y0));
        ASSERT_TRUE(view_.selectionWindowOpen) << row.what;
        clickAt(pixelIn(row.boundary, row.x1, row.y1));
        EXPECT_FALSE(view_.selectionWindowOpen) << row.what;
        std::set<int32_t> expected;
        if (row.viewportTaken)
            expected.insert(viewports_[static_cast<int>(row.boundary)]);
        if (row.boundaryTaken)
            expected.insert(boundaries_[static_cast<int>(row.boundary)]);
        EXPECT_EQ(selected(), expected) << nameOf(row.boundary) << ", " << row.what;
    }
}

} // namespace
