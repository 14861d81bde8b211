// A middle centre multi-line text without a width, made by ezdxf at site
// coordinates and opened in the running program, is drawn centred on its
// insertion point: lit to its left, right, above and below.
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "mtext.h"
#include "shown_drawing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr double X = 1e6;
constexpr double Y = 2e6;

// Two lines 5 high, attachment 5, no group 41.
const char* const MakeScript = R"PY(
import sys, ezdxf
doc = ezdxf.new()
doc.modelspace().add_mtext("HHHHHHHH\\PHHHH", dxfattribs={"insert": (1e6, 2e6), "char_height": 5, "attachment_point": 5})
doc.saveas(sys.argv[1])
)PY";

struct Lit {
    int left = 1 << 30;
    int right = -1;
    int top = 1 << 30;
    int bottom = -1;
};

} // namespace

TEST(MTextMiddleCentreOnScreen, TextWithoutWidthIsCentredOnItsInsertionPoint)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string contents = dxfMadeByScript(run, run.files.file("made.dxf"), MakeScript);
    ASSERT_FALSE(HasFailure());

    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "centred.dxf", contents));
    const mmMText* text = nullptr;
    for (const EntityPtr& entity : shown.child->drawing.model.entities)
        if (const auto* t = dynamic_cast<const mmMText*>(entity.get()))
            text = t;
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->attachment, 5);
    ASSERT_EQ(text->referenceWidth, 0.0);

    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    // A zoom window is in view coordinates, less the site's offset.
    const double vx = X - shown.view->coordOffset.x;
    const double vy = Y - shown.view->coordOffset.y;
    shown.zoomTo(vx - 60.0, vy - 40.0, vx + 60.0, vy + 40.0);
    // The crosshair goes to a corner, away from the text.
    ASSERT_TRUE(mouse.moveTo(QPoint(shown.widget->width() - 4, shown.widget->height() - 4)));
    ASSERT_TRUE(waitFor([&] { return !shown.view->sceneDirty; }));
    const QImage shot = shown.widget->grabFramebuffer();
    const qreal ratio = shown.widget->devicePixelRatioF();

    Lit lit;
    const QPoint from = mouse.pixelOf(X - 55.0, Y + 35.0);
    const QPoint to = mouse.pixelOf(X + 55.0, Y - 35.0);
    for (int y = from.y(); y <= to.y(); ++y)
        for (int x = from.x(); x <= to.x(); ++x)
            if (isLight(shot.pixel(static_cast<int>(x * ratio), static_cast<int>(y * ratio)))) {
                lit = {std::min(lit.left, x), std::max(lit.right, x), std::min(lit.top, y), std::max(lit.bottom, y)};
            }
    const QPoint at = mouse.pixelOf(X, Y);
    ASSERT_GE(lit.right, 0) << "nothing drawn";
    // Well to both sides and above and below, and about as far each way.
    const int wide = lit.right - lit.left;
    const int tall = lit.bottom - lit.top;
    EXPECT_LT(lit.left, at.x() - wide / 3);
    EXPECT_GT(lit.right, at.x() + wide / 3);
    EXPECT_LT(lit.top, at.y() - tall / 3);
    EXPECT_GT(lit.bottom, at.y() + tall / 3);
    // Within a pixel and the capitals' side bearings (a line's ink starts
    // where its advance does and ends short of it).
    const double slack = 3 + 0.15 * 5.0 * (mouse.pixelOf(X + 10.0, Y).x() - at.x()) / 10.0;
    EXPECT_NEAR(0.5 * (lit.left + lit.right), at.x(), slack);
    EXPECT_NEAR(0.5 * (lit.top + lit.bottom), at.y(), slack);
}
