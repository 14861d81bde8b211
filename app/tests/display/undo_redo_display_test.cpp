// UNDO and the redo keys typed in the running program take back exactly
// the last command.
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "drawing_data.h"
#include "entity_types.h"
#include "object.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace {

// The type codes of the entities not erased, in list order.
std::vector<int> liveTypes(const CChildFrame& child)
{
    std::vector<int> types;
    // Erased entities stay in the list with a flag set, so the size of the list alone would not
    // show what an undo took away.
    for (const auto& entity : child.drawing.model.entities)
        if (!entity->erased)
            types.push_back(entity->typeCode);
    return types;
}

// Each string is entered as one line; an empty one is a bare Enter, which ends a selection or a
// polyline.
void enterAll(MouseOnScreen& mouse, std::initializer_list<const char*> lines)
{
    for (const char* line : lines)
        mouse.enter(QString::fromLatin1(line));
}

// Ctrl+Y and Ctrl+Shift+Z as the main window gets them with the drawing
// focused.
void pressRedo(ShownDrawing& shown, bool shiftZ)
{
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, shiftZ ? Qt::Key_Z : Qt::Key_Y,
             shiftZ ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
}

TEST(UndoRedoOnScreen, HatchInACircleIsUndoneAloneAndCtrlYRedoesIt)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "hatch_undo.dxf"));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    enterAll(mouse, {"CIRCLE", "0,0", "5"});
    // The zoom brings the whole circle into view, so that the edge point 5,0 (centre 0,0, radius
    // 5) has a pixel to click.
    shown.zoomTo(-10.0, -10.0, 10.0, 10.0);
    mouse.enter(QStringLiteral("HATCH"));
    // The circle picked on its edge at the selection prompt.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 0.0)));
    // The pick must have registered before the empty line below ends the selection, or HATCH would
    // go on without the circle.
    ASSERT_TRUE(waitFor([&] { return shown.view->getSelectedCount() == 1; }));
    enterAll(mouse, {"", "SOLID"});
    ASSERT_EQ(shown.view->commandId, 0);
    // The comparison is by order too: the circle was drawn first, so its code comes before the
    // hatch's.
    const std::vector<int> hatched{EntityTypeCircle, EntityTypeHatch};
    ASSERT_EQ(liveTypes(*shown.child), hatched);

    mouse.enter(QStringLiteral("UNDO"));
    EXPECT_EQ(liveTypes(*shown.child), std::vector<int>{EntityTypeCircle});
    pressRedo(shown, false);
    EXPECT_EQ(liveTypes(*shown.child), hatched);
    // Undone again so that the second key combination has a hatch to bring back.
    mouse.enter(QStringLiteral("UNDO"));
    pressRedo(shown, true);
    EXPECT_EQ(liveTypes(*shown.child), hatched);
}

TEST(UndoRedoOnScreen, OffsetIsUndoneAloneAndCtrlYRedoesIt)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "offset_undo.dxf"));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    enterAll(mouse, {"PLINE", "0,0", "10,0", "10,10", ""});
    shown.zoomTo(-5.0, -5.0, 20.0, 20.0);
    enterAll(mouse, {"OFFSET", "2"});
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 0.0)));
    // The side to offset to: 5,5 lies above the clicked segment (y 0) and left of the upright one
    // (x 10), so the copy goes inside the corner.
    mouse.enter(QStringLiteral("5,5"));
    ASSERT_EQ(shown.view->commandId, 0);
    const std::vector<int> two{EntityTypePolyline, EntityTypePolyline};
    ASSERT_EQ(liveTypes(*shown.child), two);
    // Both entities have the same type code, so the type list cannot tell which one UNDO took; the
    // id of the first, drawn by PLINE, can.
    const int32_t sourceId = shown.child->drawing.model.entities.front()->id;

    mouse.enter(QStringLiteral("UNDO"));
    ASSERT_EQ(liveTypes(*shown.child), std::vector<int>{EntityTypePolyline});
    const mmObject* source = FindEntity(shown.child->drawing.model, sourceId);
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->erased) << "the polyline offset from went instead of the copy";
    pressRedo(shown, false);
    EXPECT_EQ(liveTypes(*shown.child), two);
}

} // namespace
