// UNDO and REDO of what a click picked, in the running program: after each,
// the entity is drawn where it must be and nowhere else, a click there
// picks it, nothing stays selected, and the file Ctrl+S writes (read by
// ezdxf) holds it where the screen shows it.
#include "../../../command/tests/edit_kind_scripts.h"

#include "app_state.h"
#include "ctrl_s_save.h"
#include "light_pixels.h"
#include "pointer_pick_rows.h"
#include "typed_drawing.h"

#include <QImage>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct WorldPoint {
    double x, y;
};

// Shows the drawing 300 units round the point (a zoom window is in view
// coordinates, less the offset of site coordinates).
void zoomAround(ShownDrawing& shown, WorldPoint p)
{
    const double x = p.x - shown.view->coordOffset.x;
    const double y = p.y - shown.view->coordOffset.y;
    shown.zoomTo(x - 150, y - 150, x + 150, y + 150);
}

// The drawing shown round a point with the crosshair parked in a corner:
// bright pixels near the point's pixel.
int brightNear(ShownDrawing& shown, MouseOnScreen& mouse, WorldPoint p)
{
    zoomAround(shown, p);
    mouse.moveTo(QPoint(shown.widget->width() - 4, shown.widget->height() - 4));
    waitFor([&] { return !shown.view->sceneDirty; });
    return brightAround(shown.widget->grabFramebuffer(), mouse.pixelOf(p.x, p.y), 8);
}

// Whether the entity is drawn at the point, waiting for the redraw that
// shows it so.
void expectDrawnAt(ShownDrawing& shown, MouseOnScreen& mouse, WorldPoint p, bool drawn, const char* when)
{
    int bright = 0;
    const bool seen = waitFor([&] {
        bright = brightNear(shown, mouse, p);
        return (bright > 0) == drawn;
    });
    EXPECT_TRUE(seen) << when << ": " << bright << " bright pixels at " << p.x << "," << p.y
                      << (drawn ? ", the entity must be drawn there" : ", nothing may be drawn there");
}

// A click at the point with no command running picks the entity (or, for
// -1, nothing); then Escape drops the pick.
void expectPickedAt(ShownDrawing& shown, MouseOnScreen& mouse, WorldPoint p, int32_t id, const char* when)
{
    EntitySpace* space = &shown.child->drawing.model;
    zoomAround(shown, p);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(p.x, p.y)));
    if (id < 0) {
        EXPECT_EQ(shown.view->getSelectedCount(), 0) << when << ": a click where nothing is drawn picked something";
        // The click opened a selection window: the next one closes it.
        if (shown.view->selectionWindowOpen) {
            ASSERT_TRUE(mouse.click(mouse.pixelOf(p.x + 1, p.y + 1)));
        }
    } else {
        EXPECT_EQ(shown.view->getSelectedCount(), 1) << when;
        EXPECT_EQ(shown.view->getSelectedId(0), id) << when << ": the click picked another entity";
    }
    ASSERT_NO_FATAL_FAILURE(dropPick(shown, space));
}

// Nothing selected, no grips shown, and MOVE asks for objects.
void expectNothingSelected(ShownDrawing& shown, MouseOnScreen& mouse, const char* when)
{
    EXPECT_EQ(shown.view->getSelectedCount(), 0) << when;
    for (const auto& entity : shown.child->drawing.model.entities)
        EXPECT_TRUE(entity->erased || !entity->selected) << when << ": entity " << entity->id << " is shown selected";
    mouse.enter(QStringLiteral("MOVE"));
    EXPECT_EQ(shown.view->commandStep, 1) << when << ": MOVE went on without asking for objects";
    pressKey(shown.frame, Qt::Key_Escape);
    EXPECT_EQ(shown.view->commandId, 0);
}

// The drawing the ezdxf script writes to made.dxf, opened as a copy under
// the name (Ctrl+S writes the copy); run it under ASSERT_NO_FATAL_FAILURE.
void openMadeDrawing(AppFixture& run, const char* script, const std::string& name, ShownDrawing& shown)
{
    const std::string made = run.files.file("made.dxf");
    const std::string makePath = run.files.file("make.py");
    std::ofstream(makePath) << script;
    ASSERT_EQ(pythonScriptPrints(makePath, "'" + made + "'"), "");
    std::stringstream dxf;
    dxf << std::ifstream(made).rdbuf();
    ASSERT_TRUE(shown.open(run, name, dxf.str()));
}

// What the check script says of the saved copy against made.dxf under the
// map (x' = a x + b y + tx, y' = c x + d y + ty): "ok" when every entity
// made lies where the map puts it and nothing else is there.
std::string savedCheck(AppFixture& run, const std::string& name, double a, double b, double c, double d, double tx,
                       double ty)
{
    const std::string checkPath = run.files.file("check.py");
    std::ofstream(checkPath) << CheckEditedKindsScript;
    return pythonScriptPrints(checkPath, "'" + run.files.file("made.dxf") + "' '" + run.files.file(name) + "'" +
                                             editRowArguments({"map", {}, a, b, c, d, tx, ty, 1, false}));
}

// Tests on a drawing ezdxf makes, shown with dynamic input off.
class MadeDrawingOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TARVEX_HAVE_EZDXF)
            GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        settings::writeInt("dynInput", 0);
    }

    AppFixture run;
};

void pressUndo(ShownDrawing& shown)
{
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, Qt::Key_Z, Qt::ControlModifier);
}

void pressRedo(ShownDrawing& shown)
{
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(shown.frame, Qt::Key_Y, Qt::ControlModifier);
}

class UndoPickedOnScreen : public TypedDrawing {};

// A user's session: a rectangle hatched by a click on its edge, the hatch
// moved by a click on the same edge, and Ctrl+Z.
TEST_F(UndoPickedOnScreen, HatchMovedByAClickOnItsEdgeComesBackDrawnPickedAndSavedOnce)
{
    MouseOnScreen& mouse = this->mouse();
    const auto enter = [&](const char* text) { mouse.enter(QString::fromLatin1(text)); };
    for (const char* text : {"RECTANGLE", "0,0", "1000,1000"})
        enter(text);
    shown.zoomTo(-200, -200, 1200, 1200);
    enter("HATCH");
    ASSERT_TRUE(mouse.click(mouse.pixelOf(0, 500)));
    enter("");
    enter("ANSI31");
    ASSERT_EQ(shown.view->commandId, 0);
    const mmHatch* hatch = lastHatch(shown.child);
    ASSERT_NE(hatch, nullptr);
    const int32_t id = hatch->id;

    enter("MOVE");
    shown.zoomTo(-200, -200, 1200, 1200);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(0, 500)));
    ASSERT_EQ(shown.view->getSelectedCount(), 1);
    ASSERT_EQ(shown.view->getSelectedId(0), id) << "the click on the edge picks the hatch";
    for (const char* text : {"", "0,0", "500,0"})
        enter(text);
    ASSERT_EQ(shown.view->commandId, 0);
    // The pattern only the first place has, and only the moved one.
    const WorldPoint home{250, 500};
    const WorldPoint moved{1250, 500};
    expectDrawnAt(shown, mouse, home, false, "after MOVE");
    expectDrawnAt(shown, mouse, moved, true, "after MOVE");

    pressUndo(shown);
    expectDrawnAt(shown, mouse, home, true, "after Ctrl+Z");
    expectDrawnAt(shown, mouse, moved, false, "after Ctrl+Z");
    expectNothingSelected(shown, mouse, "after Ctrl+Z");
    ASSERT_NO_FATAL_FAILURE(expectPickedAt(shown, mouse, {0, 500}, id, "after Ctrl+Z"));
    ASSERT_NO_FATAL_FAILURE(expectPickedAt(shown, mouse, home, id, "after Ctrl+Z, inside"));

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "from ezdxf import bbox\n"
        "m=ezdxf.readfile(sys.argv[1]).modelspace()\n"
        "for h in m.query('HATCH'):\n"
        "  xs=[p[0] for q in h.paths for e in q.edges for p in (e.start,e.end)]\n"
        "  print('HATCH %g..%g'%(min(xs),max(xs)))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("plate.dxf")), "HATCH 0..1000");
}

// A grip drag leaves its line selected with its grips, and with CMDECHO 0
// no command's end clears them; Ctrl+Z and Ctrl+Y must not leave them so,
// or the next MOVE takes the line without asking.
TEST_F(UndoPickedOnScreen, GripDragUndoneAndRedoneLeavesNothingSelected)
{
    MouseOnScreen& mouse = this->mouse();
    for (const char* text : {"CMDECHO", "0", "LINE", "0,0", "100,0", ""})
        mouse.enter(QString::fromLatin1(text));
    const mmObject& line = *shown.child->drawing.model.entities.front();
    shown.zoomTo(-50, -100, 150, 100);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(50, 0)));
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(100, 0)));
    ASSERT_TRUE(appState().gripHot);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(100, 0)));
    ASSERT_EQ(shown.view->commandId, CommandStateGripEdit);
    mouse.enter(QStringLiteral("100,80"));
    ASSERT_EQ(shown.view->commandId, 0);
    ASSERT_EQ(line.vertices[1].y, 80);
    ASSERT_TRUE(line.selected) << "a grip drag leaves the line selected";

    pressUndo(shown);
    EXPECT_EQ(line.vertices[1].y, 0);
    EXPECT_EQ(line.grips.count, 0) << "the line keeps its grips";
    expectDrawnAt(shown, mouse, {100, 40}, false, "after Ctrl+Z");
    expectDrawnAt(shown, mouse, {75, 0}, true, "after Ctrl+Z");
    expectNothingSelected(shown, mouse, "after Ctrl+Z");

    pressRedo(shown);
    EXPECT_EQ(line.vertices[1].y, 80);
    EXPECT_EQ(line.grips.count, 0) << "the line keeps its grips";
    expectNothingSelected(shown, mouse, "after Ctrl+Y");
}

// Site coordinates: a spline a million units out, moved by a click, then
// ZOOM E takes another offset for the view. Ctrl+Z and Ctrl+Y bring the
// spline back drawn and picked where the file has it.
const char* const MakeSiteSplineScript = R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
msp.add_open_spline([(1e6, 1e6), (1e6, 1e6 + 100), (1e6 + 100, 1e6 + 100), (1e6 + 100, 1e6)], degree=3)
msp.add_line((1e6 + 500, 1e6), (1e6 + 600, 1e6 + 50))
doc.saveas(sys.argv[1])
)";

using UndoPickedAtSiteOnScreen = MadeDrawingOnScreen;

TEST_F(UndoPickedAtSiteOnScreen, SplineComesBackWhereTheFileHasItAfterTheOffsetChanged)
{
    ShownDrawing site;
    ASSERT_NO_FATAL_FAILURE(openMadeDrawing(run, MakeSiteSplineScript, "site.dxf", site));
    MouseOnScreen mouse(site.frame, site.widget, site.view);
    const auto zoomExtents = [&] {
        mouse.enter(QStringLiteral("ZOOM"));
        mouse.enter(QStringLiteral("E"));
        return site.view->coordOffset.x;
    };
    ASSERT_EQ(zoomExtents(), 1e6);
    const int32_t id = site.child->drawing.model.entities.front()->id;
    // The middle of the curve, and where the move takes it.
    const WorldPoint home{1e6 + 50, 1e6 + 75};
    const WorldPoint moved{1e6 - 950, 1e6 + 75};

    mouse.enter(QStringLiteral("MOVE"));
    zoomAround(site, home);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(home.x, home.y)));
    ASSERT_EQ(site.view->getSelectedCount(), 1);
    for (const char* text : {"", "0,0", "-1000,0"})
        mouse.enter(QString::fromLatin1(text));
    ASSERT_NE(zoomExtents(), 1e6) << "the view must take another offset for the fault to show";
    expectDrawnAt(site, mouse, moved, true, "after MOVE");

    pressUndo(site);
    expectDrawnAt(site, mouse, home, true, "after Ctrl+Z");
    expectDrawnAt(site, mouse, moved, false, "after Ctrl+Z");
    ASSERT_NO_FATAL_FAILURE(expectPickedAt(site, mouse, home, id, "after Ctrl+Z"));
    pressRedo(site);
    expectDrawnAt(site, mouse, moved, true, "after Ctrl+Y");
    expectDrawnAt(site, mouse, home, false, "after Ctrl+Y");
    ASSERT_NO_FATAL_FAILURE(expectPickedAt(site, mouse, moved, id, "after Ctrl+Y"));
    pressUndo(site);

    saveWithCtrlS(run, site.frame, site.widget, site.child->document());
    EXPECT_EQ(savedCheck(run, "site.dxf", 1, 0, 0, 1, 0, 0), "ok");
}

// One entity of each kind in a row of its own, 200 apart, made by ezdxf,
// in file order: the point a user clicks on it, where it is drawn too.
struct KindRow {
    const char* kind;
    WorldPoint at;
};

const char* const MakeKindRowsScript = R"(import sys
import ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
door = doc.blocks.new('DOOR')
door.add_line((0, 0), (100, 0))
door.add_attdef('NAME', (10, 10), dxfattribs={'height': 10})
msp.add_line((0, 0), (100, 50))
msp.add_arc((50, 200), 50, 0, 180)
msp.add_circle((50, 450), 50)
msp.add_lwpolyline([(0, 600), (100, 600), (100, 700)])
msp.add_open_spline([(0, 800), (0, 900), (100, 900), (100, 800)], degree=3)
msp.add_text('Undo', dxfattribs={'height': 20, 'halign': 4, 'valign': 0, 'insert': (50, 1000),
                                 'align_point': (50, 1000)})
msp.add_mtext('Undo', dxfattribs={'insert': (0, 1200), 'attachment_point': 7, 'char_height': 20})
msp.add_linear_dim(base=(50, 1440), p1=(0, 1400), p2=(100, 1400)).render()
msp.add_blockref('DOOR', (0, 1600)).add_auto_attribs({'NAME': 'Door 7'})
hatch = msp.add_hatch()
hatch.set_pattern_fill('ANSI31', scale=1)
edges = hatch.paths.add_edge_path(flags=1)
for a, b in [((0, 1800), (100, 1800)), ((100, 1800), (100, 1900)), ((100, 1900), (0, 1900)), ((0, 1900), (0, 1800))]:
    edges.add_line(a, b)
image = doc.add_image_def(filename='pic.png', size_in_pixel=(10, 10))
msp.add_image(image, insert=(0, 2000), size_in_units=(100, 100))
doc.saveas(sys.argv[1])
)";

const std::vector<KindRow>& kindRows()
{
    static const std::vector<KindRow> rows = {
        {"line", {50, 25}},         {"arc", {50, 250}},        {"circle", {100, 450}},   {"polyline", {50, 600}},
        {"spline", {50, 875}},      {"text", {50, 1000}},      {"mtext", {34, 1210}},    {"dimension", {25, 1440}},
        {"insert", {50, 1600}},     {"hatch", {0, 1850}},      {"image", {0, 2050}},
    };
    return rows;
}

// An edit typed around the click that picks the entity, and where it puts
// a point (x' = a x + b y + tx, y' = c x + d y + ty); erased when it erases.
struct PickedEdit {
    const char* name;
    std::vector<const char*> before; // typed before the click
    std::vector<const char*> after;  // typed after it
    double a, b, c, d, tx, ty;
    bool erases;

    WorldPoint map(WorldPoint p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
};

void PrintTo(const PickedEdit& edit, std::ostream* os)
{
    *os << edit.name;
}

class UndoPickedKinds : public MadeDrawingOnScreen, public ::testing::WithParamInterface<PickedEdit> {};

// Each kind picked by a click and edited alone; Ctrl+Z and Ctrl+Y in turn,
// with the screen and a click checked after each. Saved once every edit is
// redone (each kind moved by the edit's map, or none left) and once all
// are undone again (the drawing as made).
TEST_P(UndoPickedKinds, EachKindIsDrawnPickedAndSavedWhereUndoAndRedoLeaveIt)
{
    const PickedEdit& edit = GetParam();
    QImage white(10, 10, QImage::Format_RGB32);
    white.fill(Qt::white);
    ASSERT_TRUE(white.save(QString::fromStdString(run.files.file("pic.png"))));
    ShownDrawing shown;
    ASSERT_NO_FATAL_FAILURE(openMadeDrawing(run, MakeKindRowsScript, "kinds.dxf", shown));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    const EntitySpace& model = shown.child->drawing.model;
    ASSERT_EQ(model.entities.size(), kindRows().size());

    for (std::size_t k = 0; k < kindRows().size(); ++k) {
        const KindRow& row = kindRows()[k];
        SCOPED_TRACE(row.kind);
        const int32_t id = model.entities[k]->id;
        const WorldPoint to = edit.map(row.at);
        expectDrawnAt(shown, mouse, row.at, true, "as read");

        for (const char* text : edit.before)
            mouse.enter(QString::fromLatin1(text));
        zoomAround(shown, row.at);
        ASSERT_TRUE(mouse.click(mouse.pixelOf(row.at.x, row.at.y)));
        ASSERT_EQ(shown.view->getSelectedCount(), 1) << "the click picks nothing";
        ASSERT_EQ(shown.view->getSelectedId(0), id) << "the click picks another entity";
        for (const char* text : edit.after)
            mouse.enter(QString::fromLatin1(text));
        ASSERT_EQ(shown.view->commandId, 0);
        const auto expectEdited = [&](const char* when) {
            expectDrawnAt(shown, mouse, row.at, false, when);
            if (!edit.erases)
                expectDrawnAt(shown, mouse, to, true, when);
            expectNothingSelected(shown, mouse, when);
            ASSERT_NO_FATAL_FAILURE(expectPickedAt(shown, mouse, row.at, -1, when));
            if (!edit.erases) {
                ASSERT_NO_FATAL_FAILURE(expectPickedAt(shown, mouse, to, id, when));
            }
        };
        ASSERT_NO_FATAL_FAILURE(expectEdited("after the edit"));

        pressUndo(shown);
        expectDrawnAt(shown, mouse, row.at, true, "after Ctrl+Z");
        if (!edit.erases)
            expectDrawnAt(shown, mouse, to, false, "after Ctrl+Z");
        expectNothingSelected(shown, mouse, "after Ctrl+Z");
        ASSERT_NO_FATAL_FAILURE(expectPickedAt(shown, mouse, row.at, id, "after Ctrl+Z"));

        pressRedo(shown);
        ASSERT_NO_FATAL_FAILURE(expectEdited("after Ctrl+Y"));
    }

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (edit.erases) {
        EXPECT_EQ(ezdxfPrints("import ezdxf,sys\nprint(len(ezdxf.readfile(sys.argv[1]).modelspace()))",
                              run.files.file("kinds.dxf")),
                  "0");
    } else {
        EXPECT_EQ(savedCheck(run, "kinds.dxf", edit.a, edit.b, edit.c, edit.d, edit.tx, edit.ty), "ok");
    }

    for (std::size_t k = 0; k < kindRows().size(); ++k)
        pressUndo(shown);
    for (const KindRow& row : kindRows())
        expectDrawnAt(shown, mouse, row.at, true, "after every edit is undone");
    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    EXPECT_EQ(savedCheck(run, "kinds.dxf", 1, 0, 0, 1, 0, 0), "ok");
}

INSTANTIATE_TEST_SUITE_P(
    Edits, UndoPickedKinds,
    ::testing::Values(PickedEdit{"move", {"MOVE"}, {"", "0,0", "1000,0"}, 1, 0, 0, 1, 1000, 0, false},
                      PickedEdit{"rotate", {"ROTATE"}, {"", "-1000,0", "180"}, -1, 0, 0, -1, -2000, 0, false},
                      PickedEdit{"erase", {"ERASE"}, {""}, 1, 0, 0, 1, 0, 0, true}),
    [](const ::testing::TestParamInfo<PickedEdit>& info) { return std::string(info.param.name); });

} // namespace
