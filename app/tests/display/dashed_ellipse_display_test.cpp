// A drawing ezdxf writes with dashed ellipses at site coordinates, opened
// in the running program: seen close, the middle of every dash is drawn and
// the middle of every gap is background along a full ellipse of its own
// linetype and an elliptical arc taking its layer's; a continuous copy of
// the ellipse stays whole; zoomed out until the pattern is a couple of
// pixels, the dashed ellipse lights as many pixels as its continuous copy.
#include "../app_fixture.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "running_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr double Site = 1.0e6;

// Points of the ellipse (cx + a cos t, cy + b sin t) at lengths along it
// from parameter t0, found on a fine grid.
class EllipseWalk {
public:
    EllipseWalk(double cx, double cy, double a, double b, double t0, double t1) : cx_(cx), cy_(cy), a_(a), b_(b)
    {
        constexpr int N = 100000;
        double length = 0.0;
        for (int i = 0; i <= N; ++i) {
            const double t = t0 + (t1 - t0) * i / N;
            if (i > 0) {
                const double m = t - (t1 - t0) / N / 2;
                length += (t1 - t0) / N * std::hypot(a * std::sin(m), b * std::cos(m));
            }
            table_.emplace_back(length, t);
        }
    }
    double total() const { return table_.back().first; }
    std::pair<double, double> at(double s) const
    {
        std::size_t i = 0;
        while (i + 1 < table_.size() && table_[i].first < s)
            ++i;
        const double t = table_[i].second;
        return {cx_ + a_ * std::cos(t), cy_ + b_ * std::sin(t)};
    }

private:
    double cx_, cy_, a_, b_;
    std::vector<std::pair<double, double>> table_; // length, parameter
};

} // namespace

TEST(DashedEllipseOnScreen, DashesAlongEllipsesAndSolidWhenTooFine)
{
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    const std::string path = run.files.file("ellipses.dxf");
    const std::string script = run.files.file("make.py");
    std::ofstream(script) << "import sys, math, ezdxf\n"
                             "d = ezdxf.new('R2000')\n"
                             "d.linetypes.add('DASHED20', pattern='A,10,-10', description='Dashed', length=20)\n"
                             "d.layers.add('HIDDEN', linetype='DASHED20')\n"
                             "m = d.modelspace()\n"
                             "S = 1e6\n"
                             "m.add_ellipse((S, S), (100, 0), 0.5, 0, 2 * math.pi, "
                             "dxfattribs={'linetype': 'DASHED20'})\n"
                             "m.add_ellipse((S, S - 200), (100, 0), 0.5, 0, 2 * math.pi)\n"
                             "m.add_ellipse((S + 250, S), (100, 0), 0.5, 0.5, 4.0, "
                             "dxfattribs={'layer': 'HIDDEN'})\n"
                             "d.saveas(sys.argv[1])\nprint('ok')\n";
    ASSERT_EQ(pythonScriptPrints(script, "'" + path + "'"), "ok");
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    MouseOnScreen mouse(frame, widget, first.view);

    // Windows are given in view coordinates: the drawing's less the offset
    // its site coordinates set.
    const auto picture = [&](double x0, double y0, double x1, double y1) {
        const double ox = first.view->coordOffset.x;
        const double oy = first.view->coordOffset.y;
        return quietPicture(first, widget, mouse, x0 - ox, y0 - oy, x1 - ox, y1 - oy);
    };
    const ViewPicture close = picture(Site - 110, Site - 260, Site + 360, Site + 60);
    ASSERT_GE(mouse.pixelOf(Site + 5, Site).x() - mouse.pixelOf(Site, Site).x(), 7); // a gap's half
    const auto litNear = [&](const ViewPicture& picture, const std::pair<double, double>& p) {
        const QPoint at = mouse.pixelOf(p.first, p.second);
        return picture.litIn(QRect(at.x() - 1, at.y() - 1, 3, 3)) > 0;
    };
    const auto lit = [&](const ViewPicture& picture, const std::pair<double, double>& p) {
        const QPoint at = mouse.pixelOf(p.first, p.second);
        return picture.lit(at.x(), at.y());
    };

    const EllipseWalk full(Site, Site, 100, 50, 0, 2 * M_PI);
    const EllipseWalk arc(Site + 250, Site, 100, 50, 0.5, 4.0);
    const EllipseWalk continuous(Site, Site - 200, 100, 50, 0, 2 * M_PI);
    for (const EllipseWalk* walk : {&full, &arc}) {
        int dashes = 0;
        for (double s = 0.0; s + 20.0 < walk->total(); s += 20.0) {
            EXPECT_TRUE(litNear(close, walk->at(s + 5.0))) << "dash at " << s + 5.0;
            EXPECT_FALSE(lit(close, walk->at(s + 15.0))) << "gap at " << s + 15.0;
            ++dashes;
        }
        EXPECT_GT(dashes, 10);
    }
    for (double s = 2.5; s < continuous.total(); s += 5.0)
        EXPECT_TRUE(litNear(close, continuous.at(s))) << "continuous at " << s;

    // A repeat of 20 units in some 2.4 pixels: too fine to dash.
    const double perUnit = (mouse.pixelOf(Site + 400, Site).x() - mouse.pixelOf(Site, Site).x()) / 400.0;
    const double k = 20.0 * perUnit / 2.4;
    const ViewPicture far =
        picture(Site + 125 - 235 * k, Site - 100 - 160 * k, Site + 125 + 235 * k, Site - 100 + 160 * k);
    ASSERT_LT(mouse.pixelOf(Site + 20, Site).x() - mouse.pixelOf(Site, Site).x(), 3);
    const auto litAround = [&](double cx, double cy) {
        const QPoint low = mouse.pixelOf(cx - 104, cy - 54);
        const QPoint high = mouse.pixelOf(cx + 104, cy + 54);
        return far.litIn(QRect(QPoint(low.x(), high.y()), QPoint(high.x(), low.y())));
    };
    const int dashed = litAround(Site, Site);
    const int solid = litAround(Site, Site - 200);
    EXPECT_GT(solid, 40);
    EXPECT_GT(dashed, solid * 9 / 10);
    EXPECT_LT(dashed, solid * 11 / 10);
}
