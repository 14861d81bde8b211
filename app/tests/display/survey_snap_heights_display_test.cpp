// Every object snap kind at survey coordinates round z 120, with the real
// pointer during LINE: only that kind is switched on from the status bar's
// snap menu, the click lands a few pixels off the spot, and the line saved
// with Ctrl+S starts (or, for a foot, ends) at the spot with the height of
// the geometry found there.
#include "app_state.h"
#include "ctrl_s_save.h"
#include "mouse_on_screen.h"
#include "running_program.h"
#include "settings_store.h"
#include "shown_drawing.h"
#include "status_bar.h"

#include <QAction>
#include <QMenu>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr double X = 500000.0, Y = 5500000.0;

// The drawing, relative to (X, Y): at z 120 unless named.
const char* const SiteScript =
    "import ezdxf,sys\n"
    "X,Y,Z=500000.0,5500000.0,120.0\n"
    "p=lambda x,y,z=Z:(X+x,Y+y,z)\n"
    "d=ezdxf.new('R2010'); m=d.modelspace()\n"
    "b=d.blocks.new('MARK'); b.add_line((-3,0),(3,0))\n"
    "m.add_line(p(0,0),p(100,40))\n"                     // A: ends, middle, foot, nearest
    "m.add_circle(p(200,0),20)\n"                        // centre and quadrants
    "m.add_line(p(300,-60),p(420,60))\n"                 // P and Q cross at (400, 40),
    "m.add_line(p(380,100),p(410,10))\n"                 // far from their ends and middles
    "m.add_line(p(170,-30),p(230,30))\n"                 // crosses the circle at 200 + 10 sqrt 2
    "m.add_point(p(500,0))\n"
    "m.add_blockref('MARK',p(600,0))\n"
    "m.add_text('Well',dxfattribs={'insert':p(700,0),'height':4})\n"
    "m.add_lwpolyline([(X+800,Y-10),(X+850,Y+20),(X+900,Y-10)],dxfattribs={'elevation':124})\n"
    "m.add_polyline3d([p(1000,0),p(1050,30,130),p(1100,0,140)])\n"
    "m.add_arc(p(1200,0),20,0,180)\n"
    "m.add_ellipse(p(1300,0),major_axis=(30,0,0),ratio=0.5)\n"
    "m.add_line(p(1280,-40),p(1280,40))\n"               // crosses the ellipse at y = 5 sqrt 5
    "m.add_mtext('Note',dxfattribs={'insert':p(1400,0),'char_height':3})\n"
    "m.add_3dface([p(1500,0),p(1520,0,122),p(1520,20,124),p(1500,20,126)])\n"
    "m.add_spline([p(1600,0),p(1620,15,125),p(1640,0,130)])\n"
    "m.add_linear_dim(base=p(1720,20),p1=p(1700,0),p2=p(1740,0)).render()\n"
    "d.saveas(sys.argv[1])\n";
constexpr int LinesInTheDrawing = 5;

struct SnapRow {
    const char* name;
    int modeId; // the status bar's snap menu item
    double x, y; // the spot, relative to (X, Y)
    double z;
    bool foot; // the spot ends a line begun at (x, y + 30, 120) instead of starting one
    double alongTolerance; // how far along the geometry a nearest point may lie
    double zPerX;          // the geometry's rise along x there
};

const SnapRow Rows[] = {
    {"line end", TarvexStatusBar::SnapEndPointId, 100, 40, 120, false, 0, 0},
    {"line middle", TarvexStatusBar::SnapEndPointId, 50, 20, 120, false, 0, 0},
    {"circle centre", TarvexStatusBar::SnapEndPointId, 200, 0, 120, false, 0, 0},
    {"circle quadrant", TarvexStatusBar::SnapEndPointId, 200, -20, 120, false, 0, 0},
    {"crossing of two lines", TarvexStatusBar::SnapIntersectionId, 400, 40, 120, false, 0, 0},
    {"crossing of a line and a circle", TarvexStatusBar::SnapIntersectionId, 200 + 10 * std::sqrt(2.0),
     10 * std::sqrt(2.0), 120, false, 0, 0},
    {"foot on a line", TarvexStatusBar::SnapPerpendicularId, 75, 30, 120, true, 0, 0},
    {"nearest on a line", TarvexStatusBar::SnapNearestId, 25, 10, 120, false, 1.0, 0.0},
    {"node", TarvexStatusBar::SnapEndPointId, 500, 0, 120, false, 0, 0},
    {"block insertion", TarvexStatusBar::SnapEndPointId, 600, 0, 120, false, 0, 0},
    {"text insertion", TarvexStatusBar::SnapEndPointId, 700, 0, 120, false, 0, 0},
    {"polyline vertex at elevation 124", TarvexStatusBar::SnapEndPointId, 850, 20, 124, false, 0, 0},
    {"3D polyline vertex", TarvexStatusBar::SnapEndPointId, 1050, 30, 130, false, 0, 0},
    {"nearest on a rising 3D polyline", TarvexStatusBar::SnapNearestId, 1025, 15, 125, false, 1.0, 0.2},
    {"arc end", TarvexStatusBar::SnapEndPointId, 1220, 0, 120, false, 0, 0},
    {"ellipse quadrant", TarvexStatusBar::SnapEndPointId, 1300, 15, 120, false, 0, 0},
    {"arc centre", TarvexStatusBar::SnapEndPointId, 1200, 0, 120, false, 0, 0},
    {"ellipse centre", TarvexStatusBar::SnapEndPointId, 1300, 0, 120, false, 0, 0},
    {"crossing of a line and an ellipse", TarvexStatusBar::SnapIntersectionId, 1280, 5 * std::sqrt(5.0), 120, false, 0,
     0},
    {"multi-line text insertion", TarvexStatusBar::SnapEndPointId, 1400, 0, 120, false, 0, 0},
    {"3D face corner", TarvexStatusBar::SnapEndPointId, 1520, 20, 124, false, 0, 0},
    {"spline fit point", TarvexStatusBar::SnapEndPointId, 1620, 15, 125, false, 0, 0},
    {"dimension's measured point", TarvexStatusBar::SnapEndPointId, 1740, 0, 120, false, 0, 0},
};

// What the pass reports once the kind has found the spot.
int foundKind(int modeId)
{
    switch (modeId) {
    case TarvexStatusBar::SnapEndPointId: return SnapKindEndPointTaken;
    case TarvexStatusBar::SnapIntersectionId: return SnapKindIntersection;
    case TarvexStatusBar::SnapPerpendicularId: return SnapKindPerpendicular;
    default: return SnapKindNearest;
    }
}

// Leaves only the given kind checked in the status bar's snap menu, as a
// user clicks its items.
void onlySnapKind(CMainFrame* frame, int modeId)
{
    for (QAction* action : frame->statusBar->snapMenu()->actions()) {
        const int id = action->data().toInt();
        if (frame->commandChecked(id) != (id == modeId))
            action->trigger();
    }
}

TEST(SurveySnapHeightsOnScreen, EveryKindTakesTheHeightOfWhatItFinds)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("site.dxf");
    const std::string dxf = dxfMadeByScript(run, path, SiteScript);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "site.dxf", dxf));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    CMyView* view = shown.view;
    ASSERT_TRUE(appState().osnapOn);

    for (const SnapRow& row : Rows) {
        SCOPED_TRACE(row.name);
        onlySnapKind(shown.frame, row.modeId);
        ASSERT_TRUE(waitFor([&] { return shown.frame->commandChecked(row.modeId) && appState().snapModes != 0; }));
        // 80 units round the spot, given as the view takes them (less its
        // offset); the view's own numbers after the zoom aim the pointer.
        const double left = X + row.x - view->coordOffset.x, bottom = Y + row.y - view->coordOffset.y;
        ASSERT_TRUE(zoomViewTo(view, left - 40, bottom - 30, left + 40, bottom + 30));
        mouse.enter(QStringLiteral("LINE"));
        if (row.foot) {
            char start[96];
            std::snprintf(start, sizeof start, "%.6f,%.6f,120", X + row.x - 12, Y + row.y + 30);
            mouse.enter(QString::fromLatin1(start));
        }
        // Every row's spot lies mid-view: the pointer leaves it first, or no move would come.
        const QPoint at = mouse.pixelOf(X + row.x, Y + row.y) + QPoint(2, -2);
        ASSERT_TRUE(mouse.moveTo(at + QPoint(60, 60)));
        ASSERT_TRUE(waitFor([&] {
            shown.widget->window()->raise();
            QTest::mouseMove(shown.widget, at);
            return view->snapInfo.kind == foundKind(row.modeId);
        })) << "found kind " << view->snapInfo.kind;
        ASSERT_TRUE(mouse.click(at));
        if (!row.foot)
            mouse.enter(QStringLiteral("@5,0"));
        mouse.enter(QString());
        ASSERT_TRUE(waitFor([&] { return view->commandId == 0; }));
    }

    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    const std::string script =
        "import ezdxf,sys\n"
        "for e in list(ezdxf.readfile(sys.argv[1]).modelspace().query('LINE'))[" +
        std::to_string(LinesInTheDrawing) +
        ":]:\n"
        "    s,t=e.dxf.start,e.dxf.end\n"
        "    print('%.9f %.9f %.9f %.9f %.9f %.9f' % (s.x-500000,s.y-5500000,s.z,t.x-500000,t.y-5500000,t.z))\n";
    const std::string printed = ezdxfPrints(script, path);
    std::vector<std::vector<double>> lines;
    for (const char* at = printed.c_str(); *at;) {
        std::vector<double> line(6);
        int used = 0;
        if (std::sscanf(at, "%lf %lf %lf %lf %lf %lf%n", &line[0], &line[1], &line[2], &line[3], &line[4], &line[5],
                        &used) != 6)
            break;
        lines.push_back(line);
        at += used;
        while (*at == '\n' || *at == ' ')
            ++at;
    }
    ASSERT_EQ(lines.size(), std::size(Rows)) << printed;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const SnapRow& row = Rows[i];
        SCOPED_TRACE(row.name);
        const std::vector<double>& line = lines[i];
        const double* spot = row.foot ? &line[3] : &line[0];
        EXPECT_NEAR(spot[0], row.x, row.alongTolerance + 1e-6);
        EXPECT_NEAR(spot[1], row.y, row.alongTolerance + 1e-6);
        const double z = row.z + row.zPerX * (spot[0] - row.x);
        EXPECT_NEAR(spot[2], z, 1e-9 * z);
        // The other end: typed at z 120, or 5 along x from the spot at its height.
        const double* other = row.foot ? &line[0] : &line[3];
        EXPECT_NEAR(other[2], row.foot ? 120.0 : z, 1e-9 * z);
    }
}

} // namespace
