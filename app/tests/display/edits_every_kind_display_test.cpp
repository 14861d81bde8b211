// Each selection edit once through the running program: a drawing ezdxf
// made with every kind is opened, Ctrl+A selects everything, the edit is
// typed and Ctrl+S saves; ezdxf finds every entity where the edit puts it.
// At site coordinates a mirror keeps every point within 1e-9 of its image.
#include "../../../command/tests/edit_kind_scripts.h"

#include "settings_store.h"
#include "typed_edit_saved.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void expectRowOnScreen(const std::string& makeScript, const EditRow& row)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    // The image file is missing: its box is answered and the image kept.
    run.answer = MessageAnswer::Yes;
    expectTypedEditSaved(run, makeScript.c_str(), row, CheckEditedKindsScript);
}

class EditsEveryKindOnScreen : public ::testing::TestWithParam<EditRow> {};

TEST_P(EditsEveryKindOnScreen, SavedEntitiesLieWhereTheTypedEditPutsThem)
{
    expectRowOnScreen(MakeEveryKindScript, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Edits, EditsEveryKindOnScreen, ::testing::ValuesIn(everyKindEdits()),
                         [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

std::vector<EditRow> mirrorsAtSite()
{
    std::vector<EditRow> rows;
    for (const EditRow& row : exactEdits()) {
        const std::string name = row.name;
        if (name == "mirror_vertical_at_site" || name == "mirror_slanted_at_site")
            rows.push_back(row);
    }
    return rows;
}

class ExactEditsOnScreen : public ::testing::TestWithParam<EditRow> {};

TEST_P(ExactEditsOnScreen, SavedPointsLieOnTheirMirrorImages)
{
    const EditRow& row = GetParam();
    expectRowOnScreen(makeKindsAtSiteScript(row.siteX, row.siteY), row);
}

INSTANTIATE_TEST_SUITE_P(Mirrors, ExactEditsOnScreen, ::testing::ValuesIn(mirrorsAtSite()),
                         [](const ::testing::TestParamInfo<EditRow>& info) { return std::string(info.param.name); });

} // namespace
