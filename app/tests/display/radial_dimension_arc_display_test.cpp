// DIMRADIUS and DIMDIAMETER picked on an arc in the running program: the
// arc stays on screen while the dimension is placed and after it, without
// a REGEN; the measured text shows beside the leader and is saved.
#include "ctrl_s_save.h"
#include "dimstyle_dialogs.h"
#include "main_frame.h"
#include "mouse_on_screen.h"
#include "pattern_picture_pixels.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "light_pixels.h"
#include "settings_store.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

struct RadialCase {
    const char* command;
    double cx; // the arc's centre; radius 10, 0 to 180 degrees
};

TEST(RadialDimensionOnScreen, PickedArcStaysDrawn)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "radial.dxf"));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    for (const RadialCase& c : {RadialCase{"DIMRADIUS", 0.0}, RadialCase{"DIMDIAMETER", 30.0}}) {
        SCOPED_TRACE(c.command);
        const std::string centre = std::to_string(c.cx) + ",0";
        for (const std::string& text : {std::string("ARC"), std::string("C"), centre, std::string("10"),
                                        std::string("0"), std::string("180")})
            mouse.enter(QString::fromStdString(text));
        ASSERT_EQ(shown.view->commandId, 0);
        shown.zoomTo(-15, -20, 45, 20);
        // Points of the arc away from where the dimension is drawn.
        const auto arcShown = [&](const char* when) {
            waitFor([&] { return !shown.view->sceneDirty; });
            const QImage shot = shown.widget->grabFramebuffer();
            for (double degrees : {110.0, 135.0, 160.0}) {
                const double a = degrees * M_PI / 180.0;
                EXPECT_TRUE(lightNear(shot, mouse.pixelOf(c.cx + 10 * std::cos(a), 10 * std::sin(a))))
                    << when << ", arc at " << degrees << " degrees";
            }
        };
        arcShown("before");
        mouse.enter(QString::fromLatin1(c.command));
        ASSERT_TRUE(mouse.click(mouse.pixelOf(c.cx + 10 * std::cos(M_PI / 4), 10 * std::sin(M_PI / 4))));
        ASSERT_NE(shown.view->commandId, 0);
        ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(c.cx + 12, 14)));
        arcShown("while the dimension is placed");
        ASSERT_TRUE(mouse.click(mouse.pixelOf(c.cx + 12, 14)));
        EXPECT_EQ(shown.view->commandId, 0);
        arcShown("after");
        // The text stands on the leader's side away from the arc, at the
        // placed point; the file had no dimension styles.
        const double along = std::hypot(12.0, 14.0);
        const double textX = c.cx + 12 - 2.0 * 14 / along, textY = 14 + 2.0 * 12 / along;
        EXPECT_GT(brightAround(shown.widget->grabFramebuffer(), mouse.pixelOf(textX, textY), 12), 20)
            << "no text beside the leader";
    }
    saveWithCtrlS(run, shown.frame, shown.widget, shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "print(' '.join('%s:%g:%g' % (t.dxf.text, round(e.get_measurement(), 6), t.dxf.height)"
        " for e in d.modelspace().query('DIMENSION') for t in e.get_geometry_block() if t.dxftype()=='TEXT'))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("radial.dxf")), "R10:10:2.5 \\U+00D820:20:2.5");
}

// A radius dimension on an arc drawn in a new drawing with no dimension
// styles; a point beside its leader, farther from it than a text of the
// first height reaches, and how bright the view is there.
struct RadiusOnArc {
    explicit RadiusOnArc(AppFixture& fixture) : run(fixture) {}

    AppFixture& run;
    ShownDrawing shown;
    std::unique_ptr<MouseOnScreen> mouse;
    QPoint high;

    bool draw(const char* file)
    {
        settings::writeInt("dynInput", 0);
        if (!shown.open(run, file))
            return false;
        mouse = std::make_unique<MouseOnScreen>(shown.frame, shown.widget, shown.view);
        for (const char* text : {"ARC", "C", "0,0", "10", "0", "180"})
            mouse->enter(QString::fromLatin1(text));
        shown.zoomTo(-15, -20, 45, 20);
        mouse->enter(QStringLiteral("DIMRADIUS"));
        if (!mouse->click(mouse->pixelOf(10 * std::cos(M_PI / 4), 10 * std::sin(M_PI / 4))) ||
            !mouse->click(mouse->pixelOf(12, 14)))
            return false;
        const double along = std::hypot(12.0, 14.0);
        high = mouse->pixelOf(12 - 4.5 * 14 / along - 2 * 12 / along, 14 + 4.5 * 12 / along - 2 * 14 / along);
        return shown.view->commandId == 0;
    }

    int brightHigh()
    {
        waitFor([&] { return !shown.view->sceneDirty; });
        return brightAround(shown.widget->grabFramebuffer(), high, 12);
    }
};

// A larger text height set with Modify in the dimension style dialog shows
// on the dimension already drawn as soon as the dialog closes, no REGEN.
TEST(RadialDimensionOnScreen, ModifiedStyleShowsAtOnce)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    RadiusOnArc dimension(run);
    ASSERT_TRUE(dimension.draw("restyled.dxf"));
    EXPECT_EQ(dimension.brightHigh(), 0) << "the first text already reaches there";

    pattern_pixels::whenShown<CDimStylesDlg>([](CDimStylesDlg& styles) {
        pattern_pixels::whenShown<CDimStyleModifyDlg>([](CDimStyleModifyDlg& modify) {
            modify.edit(CDimStyleModifyDlg::TextHeight)->setText(QStringLiteral("5"));
            modify.accept();
        });
        styles.styles()->setCurrentRow(0);
        styles.modifyStyle();
        styles.accept();
    });
    dimension.shown.frame->OnCommand(32865);
    EXPECT_GT(dimension.brightHigh(), 20) << "the taller text is not shown";
}

// To All Dims gives the dimension a new style of taller text: shown as soon
// as the dialog closes, and saved with that style.
TEST(RadialDimensionOnScreen, ToAllDimsShowsAtOnce)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    RadiusOnArc dimension(run);
    ASSERT_TRUE(dimension.draw("to_all.dxf"));
    EXPECT_EQ(dimension.brightHigh(), 0) << "the first text already reaches there";

    // New... opens Modify on the new style, which no dimension uses yet.
    pattern_pixels::whenShown<CDimStylesDlg>([](CDimStylesDlg& styles) {
        pattern_pixels::whenShown<CDimStyleNewDlg>([](CDimStyleNewDlg& created) {
            pattern_pixels::whenShown<CDimStyleModifyDlg>([](CDimStyleModifyDlg& modify) {
                modify.edit(CDimStyleModifyDlg::TextHeight)->setText(QStringLiteral("5"));
                modify.accept();
            });
            created.nameEdit()->setText(QStringLiteral("Tall"));
            created.accept();
        });
        styles.button(QStringLiteral("New..."))->click();
        styles.button(QStringLiteral("To All Dims"))->click();
        styles.accept();
    });
    dimension.shown.frame->OnCommand(32865);
    EXPECT_GT(dimension.brightHigh(), 20) << "the taller text is not shown";

    saveWithCtrlS(run, dimension.shown.frame, dimension.shown.widget, dimension.shown.child->document());
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "print(' '.join('%s:%g' % (e.dxf.dimstyle, t.dxf.height)"
        " for e in d.modelspace().query('DIMENSION') for t in e.get_geometry_block() if t.dxftype()=='TEXT'))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("to_all.dxf")), "Tall:5");
}
} // namespace
