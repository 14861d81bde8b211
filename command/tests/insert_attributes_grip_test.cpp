// An INSERT's attributes go with its insertion grip: the reference of a
// drawing ezdxf made is clicked, its grip grabbed and dropped at a typed
// point, and the saved ATTRIBs lie moved by the same step.
#include "../../files/tests/ezdxf_runner.h"

#include "app_state.h"
#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"
#include "edit_row_check.h"
#include "insert_attribute_scripts.h"
#include "object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(InsertAttributesGrip, DroppedInsertionGripTakesTheAttributesAlong)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    ScopedTempDir dir;
    const std::filesystem::path made = dir.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeInsertWithAttributes, made));
    CommandSession s;
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr).opened());
    s.view.modelViewports.viewportZoom[0] = 10.0f;
    s.refreshTransforms();

    // DOOR's line runs from its insertion point (20, 10) to (24, 10).
    const mmObject& reference = *s.drawing.model.entities.front();
    s.pointAt(22, 10);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    ASSERT_TRUE(reference.selected);
    s.pointAt(20, 10);
    ASSERT_TRUE(appState().gripHot);
    s.view.onLButtonDown();
    s.view.onLButtonUp();
    ASSERT_EQ(s.view.commandId, CommandStateGripEdit);
    s.pointAt(23, 14);
    s.type(L"30,15");
    ASSERT_EQ(s.view.commandId, 0) << testing::PrintToString(s.historyTail(300));

    const std::filesystem::path saved = dir.file("saved.dxf");
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, nullptr, error)) << testing::PrintToString(error);
    expectEditRowCheckSaysOk(dir.path(), CheckAttributes, made, saved,
                             EditRow{"grip", {}, 1, 0, 0, 1, 10, 5, 1, false});
}
