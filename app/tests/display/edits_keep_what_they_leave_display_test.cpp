// Edits typed into the running program after Ctrl+A, saved with Ctrl+S and
// read by ezdxf: CUT and PASTE give back layers, colours and the drawing's
// own block, in model space and on a layout; records carried but not drawn
// move with the rest at survey coordinates; a layout viewport moved on its
// sheet keeps its view of the plan exactly.
#include "../../../command/tests/carried_record_scripts.h"

#include "ctrl_s_save.h"
#include "ezdxf_drawing_on_screen.h"
#include "mouse_on_screen.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace {

// Layers WORK (green) and RED, block B1; in model space and on Layout1 a
// line and a circle on WORK and a reference to B1 on RED.
const char* const LayeredScript = "import ezdxf,sys\n"
                                  "d=ezdxf.new('R2000')\n"
                                  "d.layers.add('WORK', color=3)\n"
                                  "d.layers.add('RED', color=1)\n"
                                  "d.blocks.new('B1').add_line((0,0),(2,0))\n"
                                  "for l in (d.modelspace(), d.layouts.get('Layout1')):\n"
                                  "  l.add_line((0,0),(10,5),dxfattribs={'layer':'WORK'})\n"
                                  "  l.add_circle((5,5),2,dxfattribs={'layer':'WORK','color':5})\n"
                                  "  l.add_blockref('B1',(20,0),dxfattribs={'layer':'RED'})\n"
                                  "d.saveas(sys.argv[1])\n";

// The space's entities as "kind layer colour [block]", then the blocks.
const char* const LayeredPrintScript =
    "import ezdxf,sys\n"
    "d=ezdxf.readfile(sys.argv[1])\n"
    "l=d.modelspace() if sys.argv[2]=='Model' else d.layouts.get(sys.argv[2])\n"
    "out=[]\n"
    "for e in l:\n"
    "  if e.dxftype()=='VIEWPORT': continue\n"
    "  out.append(' '.join([e.dxftype(),e.dxf.layer,str(e.dxf.color)]+([e.dxf.name] if e.dxftype()=='INSERT' else [])))\n"
    "print(';'.join(out))\n"
    "print(' '.join(sorted(b.name for b in d.blocks if not b.name.startswith('*'))))\n";

struct ClipboardRow {
    const char* name;
    int tab;
    const char* take; // CUT or COPY
    const char* space;
    const char* printed;
};

void PrintTo(const ClipboardRow& row, std::ostream* os)
{
    *os << row.name;
}

const ClipboardRow ClipboardRows[] = {
    {"cut_in_model", 0, "CUT", "Model", "LINE WORK 256;CIRCLE WORK 5;INSERT RED 256 B1\nB1"},
    {"cut_on_layout", 1, "CUT", "Layout1", "LINE WORK 256;CIRCLE WORK 5;INSERT RED 256 B1\nB1"},
    {"copy_on_layout", 1, "COPY", "Layout1",
     "LINE WORK 256;CIRCLE WORK 5;INSERT RED 256 B1;LINE WORK 256;CIRCLE WORK 5;INSERT RED 256 B1\nB1"},
};

// A drawing an ezdxf script makes, opened in the running program.
class MadeDrawingOnScreen : public EzdxfDrawingOnScreen {
protected:
    // Opens the drawing the script writes at path; run it under
    // ASSERT_NO_FATAL_FAILURE.
    void openMade(const std::string& name, const std::string& script)
    {
        settings::writeInt("dynInput", 0);
        path = run.files.file(name);
        dxfMadeByScript(run, path, script);
        ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    }

    // Shows the drawing window's tab (0 model, 1.. its layouts; clicked
    // unless the model's) and selects everything on it with Ctrl+A; run it
    // under ASSERT_NO_FATAL_FAILURE.
    void selectAllOnTab(int tab)
    {
        if (tab != 0)
            clickDrawingTab(frame, first.child, tab);
        view = first.child->getViewOfTab(tab);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(waitFor([&] { return first.child->activeView == view; }));
        widget = qobject_cast<DrawingViewWidget*>(first.child->widgetOfView(view));
        ASSERT_NE(widget, nullptr);
        widget->setFocus(Qt::OtherFocusReason);
        pressKey(frame, Qt::Key_A, Qt::ControlModifier);
    }

    CMyView* view = nullptr; // of the tab selected on
};

class ClipboardOnScreen : public MadeDrawingOnScreen, public ::testing::WithParamInterface<ClipboardRow> {};

TEST_P(ClipboardOnScreen, PastedObjectsKeepTheirLayersColoursAndBlock)
{
    const ClipboardRow& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(openMade("layered.dxf", LayeredScript));
    ASSERT_NO_FATAL_FAILURE(selectAllOnTab(row.tab));
    MouseOnScreen keys(frame, widget, view);
    for (const char* line : {row.take, "0,0", "PASTE", "100,0"})
        keys.enter(QString::fromLatin1(line));
    ASSERT_EQ(view->commandId, 0);
    saveWithCtrlS(run, frame, widget, first.child->document());
    EXPECT_EQ(commandPrints(std::string("'") + TARVEX_PYTHON + "' -c \"" + LayeredPrintScript + "\" '" + path +
                            "' " + row.space),
              row.printed);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClipboardOnScreen, ::testing::ValuesIn(ClipboardRows),
                         [](const ::testing::TestParamInfo<ClipboardRow>& info) { return std::string(info.param.name); });

class CarriedRecordsEditOnScreen : public MadeDrawingOnScreen {};

TEST_F(CarriedRecordsEditOnScreen, CtrlAAndMoveTakeTheRecordsAlong)
{
    const double x = 641310.5, y = 5820432.25;
    ASSERT_NO_FATAL_FAILURE(openMade("plan.dxf", makeCarriedRecordsScript(x, y)));
    const std::string made = run.files.file("made.dxf");
    std::filesystem::copy_file(path, made);
    ASSERT_NO_FATAL_FAILURE(selectAllOnTab(0));
    EXPECT_EQ(first.view->getSelectedCount(), 8) << "the line, six records and the solid";
    for (const char* line : {"MOVE", "641311.5,5820434.25", "@7.5,-3.25"})
        enterLine(frame, first.widget, QString::fromLatin1(line));
    ASSERT_EQ(first.view->commandId, 0);
    const std::wstring& history = frame->commandDialog->model().history;
    EXPECT_NE(history.find(L"1 3DSOLID is not moved"), std::wstring::npos);
    saveWithCtrlS(run, frame, first.widget, first.child->document());

    const std::string script = run.files.file("compare.py");
    std::ofstream(script) << CompareCarriedRecordsScript;
    EXPECT_EQ(pythonScriptPrints(script, "'" + made + "' '" + path + "' 1 " +
                                             carriedMapArgument(CarriedMap{1, 0, 0, 1, 7.5, -3.25, 0})),
              "ok");
}

// Layout1 holds a viewport 240 x 180 mm about (150, 110) of the sheet that
// shows 700 units of height about (641310.5, 5820432.25).
const char* const SheetScript = "import ezdxf,sys\n"
                                "d=ezdxf.new('R2000')\n"
                                "d.modelspace().add_line((641000,5820000),(641600,5820800))\n"
                                "d.layouts.get('Layout1').add_viewport(center=(150,110),size=(240,180),"
                                "view_center_point=(641310.5,5820432.25),view_height=700)\n"
                                "d.saveas(sys.argv[1])\n";

const char* const SheetPrintScript = "import ezdxf,sys\n"
                                     "d=ezdxf.readfile(sys.argv[1])\n"
                                     "for v in d.layouts.get('Layout1').query('VIEWPORT'):\n"
                                     "  if v.dxf.id==1: continue\n"
                                     "  print('%.17g %.17g %.17g %.17g %.17g' % (v.dxf.center[0],v.dxf.center[1],"
                                     "v.dxf.view_center_point[0],v.dxf.view_center_point[1],v.dxf.view_height))\n";

class LayoutViewportMoveOnScreen : public MadeDrawingOnScreen {};

TEST_F(LayoutViewportMoveOnScreen, TheFrameMovesAndItsViewStaysExact)
{
    ASSERT_NO_FATAL_FAILURE(openMade("sheet.dxf", SheetScript));
    ASSERT_NO_FATAL_FAILURE(selectAllOnTab(1));
    MouseOnScreen keys(frame, widget, view);
    for (const char* line : {"MOVE", "0,0", "@10,0"})
        keys.enter(QString::fromLatin1(line));
    ASSERT_EQ(view->commandId, 0);
    // Drawn again before the save, as the user sees it.
    drawingTabPicture(first.child, 1);
    saveWithCtrlS(run, frame, widget, first.child->document());
    EXPECT_EQ(ezdxfPrints(SheetPrintScript, path), "160 110 641310.5 5820432.25 700");
}

} // namespace
