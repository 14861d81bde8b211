#include "drawing_data.h"
#include "entity_factory.h"
#include "line.h"
#include "pooled_entity.h"
#include "undo_ring.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// An open step: a created line that is then moved, and a moved line that
// existed before, all in one step.
class OpenStepTest : public ::testing::Test {
protected:
    DrawingData drawing;
    EntityHandle<mmLine> old;

    void SetUp() override
    {
        drawing.reset();
        old = addLine(0, 0, 10, 0);
    }

    EntityHandle<mmLine> addLine(double x0, double y0, double x1, double y1)
    {
        auto line = makePooledEntity<mmLine>();
        line->id = drawing.model.nextEntityId();
        line->addPoint(mmPoint(x0, y0, 0.0));
        line->addPoint(mmPoint(x1, y1, 0.0));
        line->updateExtent();
        AddEntity(drawing.model, line);
        return line;
    }

    void moveUp(mmLine& line, double dy)
    {
        pushEntityUndo(drawing.undo, line, false, nullptr, 0.0f);
        for (int i = 0; i < line.vertices.count; ++i)
            line.vertices[i].y += dy;
    }

    bool undo() { return drawing.undo.undo(drawing.model, nullptr, 0.0f); }
    bool redo() { return drawing.undo.redo(drawing.model, nullptr, 0.0f); }
};

TEST_F(OpenStepTest, EverythingStoredWhileOpenIsOneStepBackToTheFirstState)
{
    drawing.undo.openStep();
    auto added = addLine(0, 5, 10, 5);
    pushEntityUndo(drawing.undo, *added, true, nullptr, 0.0f);
    moveUp(*added, 1);
    moveUp(*added, 1);
    moveUp(*old, 3);
    // A module's step inside the command's.
    drawing.undo.openStep();
    moveUp(*old, 3);
    drawing.undo.closeStep();
    EXPECT_EQ(drawing.undo.depth(), 0);
    EXPECT_TRUE(drawing.undo.canUndo());
    drawing.undo.closeStep();
    EXPECT_EQ(drawing.undo.depth(), 1);

    ASSERT_TRUE(undo());
    EXPECT_TRUE(added->erased);
    EXPECT_EQ(old->vertices[0].y, 0.0);
    ASSERT_TRUE(redo());
    EXPECT_FALSE(added->erased);
    EXPECT_EQ(added->vertices[0].y, 7.0);
    EXPECT_EQ(old->vertices[0].y, 6.0);
    EXPECT_FALSE(drawing.undo.canRedo());
}

TEST_F(OpenStepTest, UndoInsideAnOpenStepTakesBackWhatItHoldsSoFar)
{
    moveUp(*old, 1); // an earlier step
    ASSERT_TRUE(undo());
    EXPECT_TRUE(drawing.undo.canRedo());
    drawing.undo.openStep();
    moveUp(*old, 5);
    // Changes in the open step drop what was undone.
    EXPECT_FALSE(drawing.undo.canRedo());
    EXPECT_FALSE(redo());
    EXPECT_EQ(old->vertices[0].y, 5.0);
    ASSERT_TRUE(undo());
    EXPECT_EQ(old->vertices[0].y, 0.0);
    // Nothing left in the step: closing stores no empty step.
    drawing.undo.closeStep();
    EXPECT_EQ(drawing.undo.depth(), 1);
    EXPECT_FALSE(undo());
    // A close without an open is ignored.
    drawing.undo.closeStep();
    moveUp(*old, 2);
    EXPECT_EQ(drawing.undo.depth(), 1);
    ASSERT_TRUE(undo());
    EXPECT_EQ(old->vertices[0].y, 0.0);
}

} // namespace
