// Each selection edit once through the running program: a drawing ezdxf
// made with every kind is opened, Ctrl+A selects everything, the edit is
// typed and Ctrl+S saves; ezdxf finds every entity where the edit puts it.
#include "../../../command/tests/edit_kind_scripts.h"

#include "settings_store.h"
#include "typed_edit_saved.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class EditsEveryKindOnScreen : public ::testing::TestWithParam<EditRow> {};

TEST_P(EditsEveryKindOnScreen, SavedEntitiesLieWhereTheTypedEditPutsThem)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const EditRow& row = GetParam();
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    // The image file is missing: its box is answered and the image kept.
    run.answer = MessageAnswer::Yes;
    expectTypedEditSaved(run, MakeEveryKindScript, row, CheckEditedKindsScript);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditsEveryKindOnScreen, ::testing::ValuesIn(everyKindEdits()),
                         [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

} // namespace
