// A letter typed into the view opens the floating command box; a ribbon
// button clicked then starts its own command: the box closes and what is
// typed next goes to that command's prompts.
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "circle.h"
#include "entity_types.h"
#include "first_view.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "ribbon.h"
#include "settings_store.h"
#include "wait_for.h"

#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

constexpr int CircleButton = 32817;

const mmCircle* onlyCircle(const CChildFrame& child)
{
    const mmCircle* found = nullptr;
    for (const auto& entity : child.drawing.model.entities)
        if (entity && !entity->erased && entity->typeCode == EntityTypeCircle)
            found = static_cast<const mmCircle*>(entity.get());
    return found;
}

TEST(CommandBoxAndRibbon, ARibbonButtonClosesTheBoxAndTheNextKeysReachItsCommand)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 1);
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
    CMyView* view = shown.view;

    typeKeys(frame, QStringLiteral("l"));
    ASSERT_TRUE(view->commandBoxShown);
    auto* box = qobject_cast<QLineEdit*>(frame->focusWidget());
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());

    auto* circle = qobject_cast<QToolButton*>(frame->ribbonBar->button("Home", CircleButton));
    ASSERT_NE(circle, nullptr);
    QTest::mouseClick(circle, Qt::LeftButton, Qt::NoModifier, QPoint(circle->width() / 3, circle->height() / 2));
    QCoreApplication::processEvents();
    ASSERT_NE(view->commandId, 0);
    EXPECT_FALSE(view->commandBoxShown);
    EXPECT_FALSE(box->isVisible()) << "the box stays on screen after its command word was dropped";
    EXPECT_NE(frame->focusWidget(), box);

    // The centre and the radius typed as a user types them, into whatever
    // has the keyboard.
    typeKeys(frame, QStringLiteral("3,4"));
    pressKey(frame, Qt::Key_Return);
    typeKeys(frame, QStringLiteral("5"));
    pressKey(frame, Qt::Key_Return);
    const mmCircle* drawn = onlyCircle(*shown.child);
    ASSERT_NE(drawn, nullptr) << QString::fromStdWString(frame->commandDialog->model().history).toStdString();
    EXPECT_DOUBLE_EQ(drawn->radius, 5.0);
    EXPECT_DOUBLE_EQ(drawn->vertices[0].x, 3.0);
    EXPECT_DOUBLE_EQ(drawn->vertices[0].y, 4.0);
}

} // namespace
