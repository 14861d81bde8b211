/*
 * Gives selection tests a model view on an empty drawing, with helpers that add lines and circles,
 * select them and step through undo. The view points at the fixture's own drawing, and entities go
 * into whichever space the view has active. Module notifications land in a log that tests clear
 * just before the action they check. Process-wide state is reset on both sides of a test, so one
 * test cannot leak into the next.
 */
#pragma once

#include "app_state.h"
#include "circle.h"
#include "drawing_data.h"
#include "line.h"
#include "module_events.h"
#include "my_view.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace selection_edit {

// The module notifications in the order they came: 'C'reated,
// 'M'odified, 'D'eleted with the id.
class EventLog : public ModuleEventSink {
public:
    std::vector<std::pair<char, int32_t>> events;
    void onObjectCreated(int32_t id) override { events.emplace_back('C', id); }
    void onObjectModified(int32_t id) override { events.emplace_back('M', id); }
    void onObjectDeleted(int32_t id) override { events.emplace_back('D', id); }
    int countOf(char kind) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.first == kind ? 1 : 0;
        return n;
    }
};

// A model view on a fresh drawing with the process-wide state reset and the
// event log installed.
class SelectionEditTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appState() = AppState{};
        drawing_.reset();
        view_.drawing = &drawing_;
        // The sink that was installed before is kept, so that TearDown can put it back before log_
        // is destroyed.
        previousSink_ = installModuleEventSink(&log_);
    }

    void TearDown() override
    {
        installModuleEventSink(previousSink_);
        appState() = AppState{};
    }

    EntitySpace& space() { return *view_.activeSpace(); }

    EntityHandle<mmLine> addLine(double x0, double y0, double x1, double y1)
    {
        return addLineTo(space(), x0, y0, x1, y1);
    }

    static EntityHandle<mmLine> addLineTo(EntitySpace& space, double x0, double y0, double x1, double y1)
    {
        // The points go in before the grips and extent are updated, as both depend on them. The id
        // comes from the same space the line is added to.
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(x0, y0, 0.0));
        line->addPoint(mmPoint(x1, y1, 0.0));
        line->shown = true;
        line->updateGrips();
        line->updateExtent();
        line->id = space.nextEntityId();
        AddEntity(space, line);
        return line;
    }

    EntityHandle<mmCircle> addCircle(double cx, double cy, double r)
    {
        auto circle = makePooledEntity<mmCircle>();
        circle->addPoint(mmPoint(cx, cy, 0.0));
        circle->radius = r;
        circle->shown = true;
        circle->updateGrips();
        circle->updateExtent();
        circle->id = space().nextEntityId();
        AddEntity(space(), circle);
        return circle;
    }

    void select(const mmObject& entity)
    {
        // An entity's own flag and the space's id set both record the selection, so the two are
        // set together here.
        const_cast<mmObject&>(entity).selected = true;
        space().selection.add(entity.id, false);
    }

    // The live entity of the id, as the index names it.
    mmObject* live(int32_t id) { return FindEntity(space(), id); }

    // Goes straight to the undo ring with the active space, without passing through the view as
    // undoLastStep does.
    bool undo() { return drawing_.undo.undo(space(), nullptr, 1.0f); }
    bool redo() { return drawing_.undo.redo(space(), nullptr, 1.0f); }

    DrawingData drawing_;
    CMyView view_;
    EventLog log_;

private:
    ModuleEventSink* previousSink_ = nullptr;
};

// Both ends of a line, for comparing with a table row.
inline void expectLine(const mmObject* line, double x0, double y0, double x1, double y1)
{
    // A failed ASSERT returns from this helper only. It guards the vertex reads below, while the
    // calling test carries on.
    ASSERT_NE(line, nullptr);
    ASSERT_GE(line->vertices.count, 2);
    EXPECT_NEAR(line->vertices[0].x, x0, 1e-9);
    EXPECT_NEAR(line->vertices[0].y, y0, 1e-9);
    EXPECT_NEAR(line->vertices[1].x, x1, 1e-9);
    EXPECT_NEAR(line->vertices[1].y, y1, 1e-9);
}

} // namespace selection_edit
