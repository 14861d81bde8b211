// A hatch made by typing HATCH in the running program over a large circle in
// millimetres: the pattern fills the whole circle, its warning is not
// repeated by repaints, and a click where the hover pick finds the hatch
// selects it, at the prompt and in a selection step.
#include "mouse_on_screen.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "hatch.h"
#include "hatch_pattern.h"
#include "light_pixels.h"
#include "panes_command_window.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

int occurrences(const std::wstring& text, const std::wstring& part)
{
    int n = 0;
    for (std::size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

TEST(HatchOnScreen, TypedHatchIsWholeQuietAndPickedWhereHoverFindsIt)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    // The table is read once per process: from the sources, before the
    // program looks beside its binary.
    hatchPatternTable().startLoading(TARVEX_SOURCE_SUPPORT_DIR);
    hatchPatternTable().waitUntilLoaded();
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "hatched.dxf"));
    CMainFrame* frame = shown.frame;
    CMyView* view = shown.view;
    MouseOnScreen mouse(frame, shown.widget, view);
    CCustomEdit2& line = frame->commandDialog->model();

    mouse.enter(QStringLiteral("CIRCLE"));
    mouse.enter(QStringLiteral("500,500"));
    mouse.enter(QStringLiteral("450"));
    shown.zoomTo(-50, -50, 1050, 1050);

    const auto hatchCircle = [&] {
        mouse.enter(QStringLiteral("HATCH"));
        EXPECT_TRUE(mouse.click(mouse.pixelOf(950, 500)));
        mouse.enter(QString());
        mouse.enter(QStringLiteral("ANSI31"));
        return lastHatch(shown.child);
    };
    mmHatch* hatch = hatchCircle();
    ASSERT_NE(hatch, nullptr) << QString::fromStdWString(line.history).toStdString();
    ASSERT_FALSE(hatch->solid) << "the pattern table was not loaded";

    // Repaints, regenerations and zooms do not repeat anything.
    for (int i = 0; i < 3; ++i) {
        mouse.enter(QStringLiteral("REGEN"));
        shown.zoomTo(-50 - 100 * i, -50, 1050 + 100 * i, 1050);
    }
    shown.zoomTo(-50, -50, 1050, 1050);
    EXPECT_LE(occurrences(line.history, L"Hatch render stopped"), 1)
        << QString::fromStdWString(line.history).toStdString();

    // Pattern lines in all four quarters of the circle.
    const QImage shot = shown.widget->grabFramebuffer();
    for (const auto& [x, y] : {std::pair{300.0, 300.0}, {700.0, 300.0}, {300.0, 700.0}, {700.0, 700.0}}) {
        const QPoint at = mouse.pixelOf(x, y);
        EXPECT_TRUE(lightNear(shot, at)) << "quarter at " << x << "," << y;
    }

    // Hover inside the hatch finds it; a click there selects it.
    const QPoint inside = mouse.pixelOf(420, 610);
    ASSERT_TRUE(mouse.moveTo(inside));
    view->findEntityUnderCursor();
    EXPECT_EQ(view->hoverId, hatch->id);
    ASSERT_TRUE(mouse.click(inside));
    EXPECT_TRUE(hatch->selected);
    EXPECT_EQ(view->getSelectedCount(), 1);
    pressKey(frame, Qt::Key_Escape);
    pressKey(frame, Qt::Key_Escape);

    // In ERASE's selection step as well.
    mouse.enter(QStringLiteral("ERASE"));
    ASSERT_TRUE(mouse.click(inside));
    mouse.enter(QString());
    EXPECT_TRUE(hatch->erased) << QString::fromStdWString(line.history).toStdString();

    // A pattern made too fine for the budget (as the Properties pane sets a
    // scale) is reported once, not on every repaint.
    mmHatch* fine = hatchCircle();
    ASSERT_NE(fine, nullptr);
    ASSERT_NE(fine, hatch);
    const int before = occurrences(line.history, L"Hatch render stopped");
    ASSERT_TRUE(fine->setPatternScale(1e-5));
    view->requestRegen();
    for (int i = 0; i < 3; ++i) {
        mouse.enter(QStringLiteral("REGEN"));
        shown.zoomTo(-50 - 100 * i, -50, 1050 + 100 * i, 1050);
    }
    EXPECT_EQ(occurrences(line.history, L"Hatch render stopped"), before + 1)
        << QString::fromStdWString(line.history).toStdString();
}

} // namespace
