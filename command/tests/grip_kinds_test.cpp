// The grip that stands for where an entity is, dragged with the mouse, moves
// the whole entity, for every kind that has one: the drawing ezdxf makes
// with one entity of each kind is opened, each entity is taken by a window
// around it, its grip grabbed and dropped 3 right and 2 up; its extents move
// by as much and UNDO puts them back.
#include "../../files/tests/ezdxf_runner.h"

#include "app_state.h"
#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "edit_kind_scripts.h"
#include "view_keys.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The nth entity of the kind (from 0), in the drawing's order.
mmObject* nthOfKind(CommandSession& s, int type, int nth)
{
    for (const auto& e : s.drawing.model.entities)
        if (e->typeCode == type && nth-- == 0)
            return e.get();
    return nullptr;
}

void click(CommandSession& s, double x, double y)
{
    s.pointAt(x, y);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
}

TEST(GripKinds, ThePositionGripMovesTheWholeEntity)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeEveryKindScript, made));

    struct Row {
        const char* name;
        int type;
        int nth;  // of the kind, in the drawing's order
        int grip; // the one that stands for where it is
    };
    const Row rows[] = {
        {"line, its middle", EntityTypeLine, 0, 1},
        {"circle, its centre", EntityTypeCircle, 0, 0},
        {"arc, its centre", EntityTypeArc, 0, 0},
        {"elliptical arc, its centre", EntityTypeEllipse, 0, 0},
        {"middle-aligned text, its insertion point", EntityTypeText, 0, 0},
        {"multi-line text, its point", EntityTypeMText, 0, 0},
        {"block reference, its point", EntityTypeBlockRef, 0, 0},
        {"block array, its point", EntityTypeBlockRef, 1, 0},
        {"point", EntityTypePoint, 0, 0},
        {"hatch, its origin", EntityTypeHatch, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CommandSession s;
        ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr, &s.drawing.imageDefs,
                                   &s.drawing.imageHandles)
                        .opened());
        mmObject* entity = nthOfKind(s, row.type, row.nth);
        ASSERT_NE(entity, nullptr);
        entity->updateGrips();
        ASSERT_LT(row.grip, entity->grips.count);
        const double x = entity->grips[row.grip].x;
        const double y = entity->grips[row.grip].y;
        const DrawingRect before = entity->extent;
        ASSERT_TRUE(s.view.zoomWindow(before.minX - 3, before.minY - 3, before.maxX + 3, before.maxY + 3, 0));
        s.refreshTransforms();

        // A window from left to right just around it takes it alone.
        s.pointAt(before.minX - 0.01, before.minY - 0.01);
        s.view.selectionWindowClick();
        s.pointAt(before.maxX + 0.01, before.maxY + 0.01);
        s.view.stretchRubberRect(before.maxX + 0.01, before.maxY + 0.01);
        s.view.selectionWindowClick();
        ASSERT_EQ(s.view.getSelectedCount(), 1);
        ASSERT_EQ(s.view.getSelectedId(0), entity->id);

        s.pointAt(x, y);
        ASSERT_TRUE(appState().gripHot);
        ASSERT_EQ(appState().tempPointIndex, row.grip);
        s.view.onLButtonDown();
        s.view.onLButtonUp();
        ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
        click(s, x + 3, y + 2);
        EXPECT_EQ(s.view.commandId, 0);
        const DrawingRect after = entity->extent;
        EXPECT_NEAR(after.minX, before.minX + 3, 1e-6);
        EXPECT_NEAR(after.minY, before.minY + 2, 1e-6);
        EXPECT_NEAR(after.maxX, before.maxX + 3, 1e-6);
        EXPECT_NEAR(after.maxY, before.maxY + 2, 1e-6);

        s.key(keys::Esc);
        s.type(L"UNDO");
        const mmObject* back = FindEntity(s.drawing.model, entity->id);
        ASSERT_NE(back, nullptr);
        EXPECT_NEAR(back->extent.minX, before.minX, 1e-6);
        EXPECT_NEAR(back->extent.maxY, before.maxY, 1e-6);
    }
}

} // namespace
