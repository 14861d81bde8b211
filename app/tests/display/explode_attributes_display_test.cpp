// EXPLODE of a reference that holds attributes, in the running program: a
// drawing ezdxf made is opened, EXPLODE typed, the reference clicked and the
// drawing saved with Ctrl+S; ezdxf reads a TEXT for each attribute that
// showed, where it showed, and no ATTRIB or ATTDEF left.
#include "../../../command/tests/explode_attribute_scripts.h"

#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

TEST(ExplodeAttributesOnScreen, ClickedReferenceLeavesItsAttributesAsTextsInTheSavedFile)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string made = run.files.file("made.dxf");
    const std::string contents = dxfMadeByScript(run, made,
                                                 std::string(MakeAttributedBlocks) +
                                                     "msp.add_blockref('DOOR', (20, 10)).add_auto_attribs(values)\n"
                                                     "doc.saveas(sys.argv[1])\n");
    ASSERT_FALSE(HasFailure());

    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "edited.dxf", contents));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    shown.zoomTo(10.0, 0.0, 35.0, 20.0);
    mouse.enter(QStringLiteral("EXPLODE"));
    ASSERT_EQ(shown.view->commandId, 7151);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(22.0, 10.0))); // on the block's line
    EXPECT_EQ(shown.view->commandId, 0);
    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());

    const std::string checkPath = run.files.file("check.py");
    std::ofstream(checkPath) << CheckExplodedAttributes;
    EXPECT_EQ(pythonScriptPrints(checkPath, "'" + made + "' '" + run.files.file("edited.dxf") + "'"), "ok");
}
