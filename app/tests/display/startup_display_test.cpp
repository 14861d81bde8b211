/*
 * Starts the whole program inside the test process and watches its first window come up.
 * AppFixture is built first, because the GL check needs an existing application, and only then is
 * the program started. The first test pumps events until the model view is active, then closes the
 * drawing. The second gets no chance to pump, since the reading happens within the start call, so
 * it listens through an application-wide event filter instead.
 */
#include "../app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "my_view.h"
#include "render_state.h"
#include "status_bar.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QProgressBar>
#include <QWindow>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Runs the event loop until the condition holds or the time is up.
template <typename Condition>
bool waitFor(Condition condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    // The condition runs at least twice if it is false at first, so it must bear repeating. One
    // already true returns without handling any event.
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met during the last round of events still counts after the
    // time is up.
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
    // Qt may leave a closed window's deletion to the event loop, which is not running here, so
    // pending deletes are flushed before the list is read.
    AppFixture::flushDeletes();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

// Records which status-bar texts the progress bar was painted under.
class ProgressPaints : public QObject {
public:
    explicit ProgressPaints(const CTarvexApp& app) : app_(app) {}
    QStringList texts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        CMainFrame* frame = app_.mainFrame();
        // Paints can arrive before the main frame or its status bar exists, hence the null checks
        // ahead of reading the text.
        if (event->type() == QEvent::Paint && qobject_cast<QProgressBar*>(watched) && frame && frame->statusBar)
            texts.append(frame->statusBar->extendedText() +
                         (frame->windowHandle() && frame->windowHandle()->isExposed() ? "" : " (not on screen)"));
        // False passes the event on; true would swallow it and the bar would never be painted.
        return false;
    }

private:
    const CTarvexApp& app_;
};

// The drawing named at start is read while the event loop is not running
// yet: its progress must still reach the screen.
TEST(StartUpOnScreen, ADrawingNamedAtStartShowsItsReadingProgress)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    QByteArray dxf = "  0\nSECTION\n  2\nENTITIES\n";
    // Upright lines one unit apart: i = 7 gives (7, 0) to (7, 50).
    for (int i = 0; i < 200; ++i)
        dxf += QByteArray("  0\nLINE\n  8\n0\n 10\n") + QByteArray::number(i) + "\n 20\n0\n 11\n" +
               QByteArray::number(i) + "\n 21\n50\n";
    dxf += "  0\nENDSEC\n  0\nEOF\n";
    const QString path = QString::fromStdString(run.files.path()) + QStringLiteral("/start.dxf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(dxf);
    file.close();

    ProgressPaints paints(*run.app);
    // A filter on the application object sees the events of every widget, including ones created
    // later during the start.
    qApp->installEventFilter(&paints);
    const bool started = run.start({path});
    qApp->removeEventFilter(&paints);
    ASSERT_TRUE(started);
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
    // One paint under a "Reading" text with the window exposed is enough; those marked as not on
    // screen do not count.
    EXPECT_TRUE(std::any_of(paints.texts.begin(), paints.texts.end(),
                            [](const QString& text) { return text.startsWith(QStringLiteral("Reading")) && !text.endsWith(QStringLiteral("(not on screen)")); }))
        << paints.texts.join('|').toStdString();
}

} // namespace
