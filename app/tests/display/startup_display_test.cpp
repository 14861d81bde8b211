#include "../app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"

#include <QElapsedTimer>
#include <QMdiArea>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the condition holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

TEST(StartUpOnScreen, NewDrawingShowsGLViewsThatActivateAndClose)
{
    AppFixture run;
    // The platform is known once the application exists.
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(child, nullptr);
    CMyView* model = child->views[0];
    EXPECT_NE(qobject_cast<DrawingViewWidget*>(child->widgetOfView(model)), nullptr);

    // The deferred activation makes the model view current and drawable.
    ASSERT_TRUE(waitFor([&] { return renderState().viewsActivated && model->glReady; }));
    EXPECT_EQ(frame->currentView, model);
    EXPECT_GT(model->clientWidth, 0);
    EXPECT_TRUE(frame->windowTitle().endsWith("Tarvex 2017"));

    child->close();
    AppFixture::flushDeletes();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

} // namespace
