// An INSERT's attributes moved through the running program: a drawing ezdxf
// made with an INSERT holding two ATTRIBs is opened, Ctrl+A selects it, MOVE
// is typed and Ctrl+S saves; ezdxf finds the ATTRIBs moved with the INSERT.
#include "../../../command/tests/insert_attribute_scripts.h"

#include "settings_store.h"
#include "typed_edit_saved.h"

#include <gtest/gtest.h>

TEST(InsertAttributesOnScreen, MovedInsertTakesItsAttributesIntoTheSavedFile)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    expectTypedEditSaved(run, MakeInsertWithAttributes, everyKindEdits().front(), CheckAttributes);
}
