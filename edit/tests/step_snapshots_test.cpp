#include "circle.h"
#include "drawing_data.h"
#include "entity_factory.h"
#include "line.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "selected_entities.h"
#include "same_entity_state.h"
#include "selection_transform.h"
#include "undo_ring.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// ERASE takes its copies through the step snapshots (a move keeps the
// points of its lines alone, which the transform undo tests cover).
struct StepCase {
    const char* name;
    int lines; // below or above the count that gives a step its arena
};

void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name;
}

// A drawing with every entity selected, lines with odd state among them: a
// hot and a hovered grip, a point beyond the count, extended data, open for
// a module, made by a module (left alone), and a circle between the lines.
struct StepRun {
    DrawingData drawing;
    CMyView view;

    explicit StepRun(int lines)
    {
        drawing.reset();
        view.drawing = &drawing;
        view.commandParams.pointA = mmPoint(1, 1, 0);
        view.commandParams.pointB = mmPoint(11.25, -4.5, 0);
        EntitySpace& space = drawing.model;
        for (int i = 0; i < lines; ++i) {
            EntityPtr entity;
            if (i == 8) {
                auto circle = makePooledEntity<mmCircle>();
                circle->addPoint(mmPoint(3, 4, 0));
                circle->radius = 2.5;
                entity = circle;
            } else {
                auto line = makePooledEntity<mmLine>();
                line->addPoint(mmPoint(i * 0.5, i, 0.25));
                line->addPoint(mmPoint(i * 0.5 + 3, i + 7, 0));
                entity = line;
            }
            entity->shown = true;
            entity->updateGrips();
            entity->updateExtent();
            entity->layerId = i % 5;
            entity->colorSetting = i % 3 == 0 ? 256 : 3;
            entity->color = 0x00FF00 + i;
            entity->lineTypeSetting = i % 4;
            switch (i) {
            case 2:
                entity->grips[1].selected = true;
                entity->grips[2].hover = true;
                break;
            case 3: entity->vertices.points.push_back(mmPoint(7, 7, 7)); break;
            case 4: {
                ObjectExtData data;
                data.name = L"note";
                data.intValue = 42;
                entity->extData.push_back(data);
                break;
            }
            case 5: entity->openMode = 1; break;
            case 6: entity->extensionCreated = true; break;
            default: break;
            }
            entity->id = space.nextEntityId();
            entity->selected = true;
            AddEntity(space, entity);
            space.selection.add(entity->id, false);
        }
    }

    // The step as the plain factory path takes it: a clone of each entity,
    // then the change.
    void referenceStep()
    {
        EntitySpace& space = drawing.model;
        UndoRecord record = makeUndoRecord();
        for (int32_t id : std::vector<int32_t>(space.selection.ids().begin(), space.selection.ids().end())) {
            mmObject* entity = FindEntity(space, id);
            if (!entity || entity->extensionCreated)
                continue;
            EntityPtr snapshot;
            cloneEntity(*entity, snapshot, view.glyphTable, view.greyLevel);
            entity->erased = true;
            snapshot->erased = false;
            record->push_back(std::move(snapshot));
        }
        drawing.undo.PushUndoRecord(std::move(record));
        space.selection.clear();
    }

    void step() { eraseSelection(view); }

    // The step's slot: before the position, or at it once undone.
    const UndoRecord& stepSlot() const
    {
        const UndoRing& ring = drawing.undo;
        return ring.slot(ring.redoCount() > 0 ? ring.position() : (ring.position() + UndoRing::kSlots - 1) % UndoRing::kSlots);
    }
};

void expectSameDrawings(const StepRun& expected, const StepRun& actual, const std::string& when)
{
    SCOPED_TRACE(when);
    const EntityList& a = expected.drawing.model.entities;
    const EntityList& b = actual.drawing.model.entities;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE("entity " + std::to_string(i));
        expectSameState(*a[i], *b[i]);
    }
    const UndoRecord& ra = expected.stepSlot();
    const UndoRecord& rb = actual.stepSlot();
    ASSERT_TRUE(ra && rb);
    ASSERT_EQ(ra->size(), rb->size());
    for (std::size_t i = 0; i < ra->size(); ++i) {
        SCOPED_TRACE("snapshot " + std::to_string(i));
        expectSameState(*ra->at(i), *rb->at(i));
    }
}

class StepSnapshotsTable : public ::testing::TestWithParam<StepCase> {};

// The step's snapshots, the changed entities and what UNDO and REDO bring
// back match the plain path field by field, with and without the arena.
TEST_P(StepSnapshotsTable, MatchTheFactoryClonePath)
{
    const StepCase& c = GetParam();
    StepRun expected(c.lines);
    StepRun actual(c.lines);

    expected.referenceStep();
    actual.step();
    expectSameDrawings(expected, actual, "after the step");
    EXPECT_EQ(actual.stepSlot()->size(), static_cast<std::size_t>(c.lines - 1)); // the module's line stays out

    ASSERT_TRUE(expected.drawing.undo.undo(expected.drawing.model, nullptr, 1.0f));
    ASSERT_TRUE(actual.drawing.undo.undo(actual.drawing.model, nullptr, 1.0f));
    expectSameDrawings(expected, actual, "after UNDO");

    ASSERT_TRUE(expected.drawing.undo.redo(expected.drawing.model, nullptr, 1.0f));
    ASSERT_TRUE(actual.drawing.undo.redo(actual.drawing.model, nullptr, 1.0f));
    expectSameDrawings(expected, actual, "after REDO");
}

INSTANTIATE_TEST_SUITE_P(Cases, StepSnapshotsTable,
                         ::testing::Values(StepCase{"erase_small", 12}, StepCase{"erase_large", 5000}),
                         [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

} // namespace
