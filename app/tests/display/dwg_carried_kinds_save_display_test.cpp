// A DWG drawing with a multiline, wipeouts, regions, a solid and a light
// opened in the running program and saved with Ctrl+S: the open names none
// of them as not read, and the DXF file the save writes holds each of them
// on its layer with its geometry.
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "ctrl_s_save.h"
#include "document.h"
#include "first_view.h"
#include "main_frame.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include "wait_for.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kExample =
    std::filesystem::path(TARVEX_TESTDATA_DIR) / "libredwg" / "example_2000.dwg";

} // namespace

TEST(DwgCarriedKindsOnSave, CtrlSWritesMultilineWipeoutsModelerDataAndLight)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!std::filesystem::exists(kExample))
        GTEST_SKIP() << "no " << kExample;
    settings::writeInt("dynInput", 0);
    // A copy: the save writes its DXF beside it.
    const std::string path = run.files.file("plan.dwg");
    std::filesystem::copy_file(kExample, path);
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    waitForFirstView(frame, first);
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QWidget* viewWidget = first.widget;
    const std::wstring& history = frame->commandDialog->model().history;
    for (const wchar_t* kind : {L"MLINE", L"WIPEOUT", L"REGION", L"3DSOLID", L"LIGHT"})
        EXPECT_EQ(history.find(kind), std::wstring::npos) << QString::fromStdWString(history).toStdString();

    // A line drawn since, so that there is something to save.
    for (const char* text : {"LINE", "20,20", "30,20", ""})
        enterLine(frame, viewWidget, QString::fromLatin1(text));
    CTarvexDoc* document = first.child->document();
    ASSERT_TRUE(waitFor([&] { return document->isModified(); }));

    // The first Ctrl+S names the DXF file the drawing will be saved to, the second saves.
    const std::string saved = run.files.file("plan.dxf");
    saveWithCtrlS(run, frame, viewWidget, document);
    saveWithCtrlS(run, frame, viewWidget, document);
    ASSERT_FALSE(document->isModified());
    ASSERT_TRUE(std::filesystem::exists(saved));

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "out=[]\n"
        "for e in d.modelspace():\n"
        "    t=e.dxftype()\n"
        "    if t=='MLINE': out.append('%s %s %d %s'%(t,e.dxf.layer,len(e.vertices),e.vertices[0].location.round(3)))\n"
        "    if t=='WIPEOUT': out.append('%s %s %s %d'%(t,e.dxf.layer,e.dxf.insert.round(3),len(e.boundary_path)))\n"
        "    if t in ('REGION','3DSOLID'): out.append('%s %s %s %d'%(t,e.dxf.layer,e.sat[0],len(e.sat)))\n"
        "    if t=='LIGHT': out.append('%s %s %s %s'%(t,e.dxf.layer,e.dxf.name,e.dxf.location.round(3)))\n"
        "print(' | '.join(out), len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, saved),
              "REGION Tavolo 3 400 26 1 0 29 | WIPEOUT Tavolo 3 (2788.212, -762.094, 0.0) 13 | "
              "3DSOLID Tavolo 3 400 133 1 0 136 | REGION Tavolo 3 400 31 1 0 34 | "
              "WIPEOUT Tavolo 3 (-1605.334, -1632.224, 0.0) 5 | MLINE Tavolo 3 4 (3467.903, 1494.545, 0.0) | "
              "LIGHT ADSK_SYSTEM_LIGHTS Spotlight1 (1861.378, 2318.49, 0.0) 0");
}
