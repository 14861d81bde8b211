// Relative points typed in the running program: MOVE's destination "@0,8"
// after a far base point moves by (0, 8), and "@" typed in the view while
// dynamic input shows its boxes still starts a relative point.
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "object.h"
#include "settings_store.h"

#include <QImage>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gathers the entities that are not erased and have exactly two vertices. The pointers are
// borrowed from the drawing's model, so a list can be relied on only until the model changes; the
// checks ask for a new one.
std::vector<const mmObject*> liveLines(const ShownDrawing& shown)
{
    std::vector<const mmObject*> lines;
    for (const auto& entity : shown.child->drawing.model.entities)
        if (!entity->erased && entity->vertices.count == 2)
            lines.push_back(entity.get());
    return lines;
}

TEST(RelativeInputOnScreen, MoveToAtOffsetMovesByTheOffset)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "move.dxf"));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);

    // The closing empty line ends LINE after one segment, which leaves a single line to pick.
    for (const char* line : {"LINE", "0,0", "10,0", ""})
        mouse.enter(QString::fromLatin1(line));
    ASSERT_EQ(liveLines(shown).size(), 1u);
    // The window takes in both y = 0 and y = 8, so the line can be clicked at its old place and
    // looked for at both.
    shown.zoomTo(-2.0, -3.0, 12.0, 11.0);

    mouse.enter(QStringLiteral("MOVE"));
    ASSERT_EQ(shown.view->commandId, 7211);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(5.0, 0.0)));
    ASSERT_EQ(shown.view->getSelectedCount(), 1);
    mouse.enter(QString());
    // The base point lies far from the line, so a wrong reference shows: "@0,8" from (1000, 0) is
    // (1000, 8), a shift of (0, 8), while (0, 8) read as an absolute point would shift the line by
    // (-1000, 8).
    mouse.enter(QStringLiteral("1000,0"));
    mouse.enter(QStringLiteral("@0,8"));
    EXPECT_EQ(shown.view->commandId, 0);

    const std::vector<const mmObject*> lines = liveLines(shown);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->vertices[0].x, 0.0, 1e-9);
    EXPECT_NEAR(lines[0]->vertices[0].y, 8.0, 1e-9);
    EXPECT_NEAR(lines[0]->vertices[1].x, 10.0, 1e-9);
    EXPECT_NEAR(lines[0]->vertices[1].y, 8.0, 1e-9);

    // The view shows the line at y = 8 and nothing left at y = 0.
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(-1.0, 4.0)));
    QImage picture;
    // pixelOf counts in widget pixels but the framebuffer in device pixels: at a ratio of 2, (100,
    // 50) becomes (200, 100).
    const qreal ratio = shown.widget->devicePixelRatioF();
    EXPECT_TRUE(waitFor(
        [&] {
            picture = shown.widget->grabFramebuffer();
            return brightAround(picture, mouse.pixelOf(5.0, 8.0) * ratio, 2) > 0 &&
                   brightAround(picture, mouse.pixelOf(5.0, 0.0) * ratio, 2) == 0;
        },
        5000));
}

TEST(RelativeInputOnScreen, AtTypedWhileDynamicInputShowsItsBoxes)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 1);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "line.dxf"));
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    shown.zoomTo(-2.0, -3.0, 12.0, 11.0);

    mouse.enter(QStringLiteral("LINE"));
    mouse.enter(QStringLiteral("2,0"));
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(6.0, 4.0)));
    ASSERT_TRUE(mouse.moveTo(mouse.pixelOf(7.0, 5.0)));
    ASSERT_TRUE(waitFor([&] { return shown.view->distanceBox.framed; }));
    // Counted from (2, 0) this is (2, 8). Read as absolute it would be (0, 8), and from the
    // pointer at (7, 5) it would be (7, 13), so the end point tells the three apart.
    mouse.enter(QStringLiteral("@0,8"));
    mouse.enter(QString());
    EXPECT_EQ(shown.view->commandId, 0);

    const std::vector<const mmObject*> lines = liveLines(shown);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0]->vertices[0].x, 2.0, 1e-9);
    EXPECT_NEAR(lines[0]->vertices[0].y, 0.0, 1e-9);
    EXPECT_NEAR(lines[0]->vertices[1].x, 2.0, 1e-9);
    EXPECT_NEAR(lines[0]->vertices[1].y, 8.0, 1e-9);
}

} // namespace
