/*
 * Gives geometry edit tests a drawing attached to a view, short builders for entities and a sink
 * that writes down the events an edit fires. SetUp resets the drawing and installs the sink;
 * TearDown puts the earlier sink back. Each builder fills in an entity's geometry and hands it to
 * add, which numbers it, refreshes its derived data and stores it in model space. The comparison
 * helpers look at x and y only, so a test that cares about z checks it itself.
 */
#pragma once

#include "arc.h"
#include "circle.h"
#include "drawing_data.h"
#include "ellipse.h"
#include "line.h"
#include "module_events.h"
#include "my_view.h"
#include "polyline.h"
#include "polyline3d.h"
#include "pooled_entity.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

// The module events an edit fires, in order ("+id" created, "-id" deleted,
// "~id" modified).
class RecordingSink : public ModuleEventSink {
public:
    std::vector<std::string> events;
    void onObjectCreated(int32_t id) override { events.push_back("+" + std::to_string(id)); }
    void onObjectModified(int32_t id) override { events.push_back("~" + std::to_string(id)); }
    void onObjectDeleted(int32_t id) override { events.push_back("-" + std::to_string(id)); }
};

// A model-space drawing shown by a view, with builders that add entities
// the way the drawing commands do (next id, grips, extents).
class GeometryEditTest : public ::testing::Test {
protected:
    DrawingData drawing;
    CMyView view;
    RecordingSink sink;
    // Held from SetUp to TearDown. The sink is a member of the fixture and dies with it, so it
    // must not stay installed after the test.
    ModuleEventSink* previousSink = nullptr;

    void SetUp() override
    {
        drawing.reset();
        view.drawing = &drawing;
        previousSink = installModuleEventSink(&sink);
    }
    void TearDown() override { installModuleEventSink(previousSink); }

    EntitySpace& space() { return drawing.model; }

    template <class T>
    T& add(EntityHandle<T> entity)
    {
        // Ids rise in the order of the add calls, starting at 0 in the tests that check them, such
        // as "~0" for the first entity.
        entity->id = space().nextEntityId();
        entity->shown = true;
        // Needs the geometry to be complete, which is why builders call add last. A test that
        // changes geometry afterwards has to refresh grips and extent itself.
        entity->updateGrips();
        entity->updateExtent();
        AddEntity(space(), entity);
        // The reference outlives the local handle because the space keeps the entity.
        return *entity;
    }

    mmLine& line(double x1, double y1, double x2, double y2)
    {
        auto e = makePooledEntity<mmLine>();
        e->addPoint(mmPoint(x1, y1, 0));
        e->addPoint(mmPoint(x2, y2, 0));
        return add(e);
    }

    // A bulge belongs to the segment that starts at the vertex of the same index, and 0 means
    // straight: {1.0, 0.0} on two points is one half circle.
    mmPolyline& polyline(const std::vector<mmPoint>& points, bool closed = false,
                         const std::vector<double>& bulges = {})
    {
        auto e = makePooledEntity<mmPolyline>();
        for (const mmPoint& p : points)
            e->addPoint(p);
        e->closed = closed;
        e->bulges = bulges;
        return add(e);
    }

    mm3DPolyline& polyline3D(const std::vector<mmPoint>& points, bool closed = false)
    {
        auto e = makePooledEntity<mm3DPolyline>();
        for (const mmPoint& p : points)
            e->addPoint(p);
        e->closed = closed;
        return add(e);
    }

    mmCircle& circle(double cx, double cy, double r)
    {
        auto e = makePooledEntity<mmCircle>();
        e->addPoint(mmPoint(cx, cy, 0));
        e->radius = r;
        return add(e);
    }

    // Angles are in degrees. With 90 to 270 the arc is the left half of its circle.
    mmArc& arc(double cx, double cy, double r, double start, double end)
    {
        auto e = makePooledEntity<mmArc>(mmPoint(cx, cy, 0));
        e->radius = r;
        e->startAngle = start;
        e->endAngle = end;
        return add(e);
    }

    // Always a full ellipse with its major axis along x; for an elliptical arc the caller sets the
    // angles and refreshes the entity.
    mmEllipse& ellipse(double cx, double cy, double a, double b)
    {
        auto e = makePooledEntity<mmEllipse>();
        e->addPoint(mmPoint(cx, cy, 0));
        e->majorAxis = mmPoint(1, 0, 0);
        e->majorRadius = a;
        e->minorRadius = b;
        e->startAngle = 0.0;
        e->endAngle = 360.0;
        return add(e);
    }

    mmSpline& spline(const std::vector<mmPoint>& fit)
    {
        auto e = makePooledEntity<mmSpline>();
        for (const mmPoint& p : fit)
            e->addPoint(p);
        const int n = static_cast<int>(fit.size());
        // The order is the number of points up to 4, so the degree stays below the number of
        // points: 3 points give degree 2, while 4 or more give degree 3.
        e->order = n < 5 ? n : 4;
        // Fills the knots and control points, with n + order knots, for instance 8 for four
        // points. It has to succeed before the curve is tessellated.
        EXPECT_TRUE(e->interpolate(n, e->order - 1, n + e->order, e->vertices, e->knots, e->controlPoints));
        e->tessellate();
        return add(e);
    }

    // The live entities added after the first `before` of the list.
    std::vector<mmObject*> addedSince(std::size_t before)
    {
        // Relies on new entities being appended at the end, so the caller takes the list size
        // before the edit. The pointers do not own the entities.
        std::vector<mmObject*> out;
        for (std::size_t i = before; i < space().entities.size(); ++i)
            out.push_back(space().entities[i].get());
        return out;
    }

    static std::vector<std::pair<double, double>> xy(const mmObject& e)
    {
        // Returns copies, so a result taken before an edit can be compared with the state after
        // it.
        std::vector<std::pair<double, double>> out;
        for (int i = 0; i < e.vertices.count; ++i)
            out.emplace_back(e.vertices[i].x, e.vertices[i].y);
        return out;
    }
};

// Compares vertex lists to a tolerance.
inline void expectPoints(const mmObject& e, const std::vector<std::pair<double, double>>& expected,
                         double tolerance = 1e-9)
{
    // Guards the indexing below. A mismatch leaves only this helper, so the calling test goes on
    // after the failure.
    ASSERT_EQ(e.vertices.count, static_cast<int>(expected.size()));
    for (int i = 0; i < e.vertices.count; ++i) {
        EXPECT_NEAR(e.vertices[i].x, expected[static_cast<std::size_t>(i)].first, tolerance) << "vertex " << i;
        EXPECT_NEAR(e.vertices[i].y, expected[static_cast<std::size_t>(i)].second, tolerance) << "vertex " << i;
    }
}
