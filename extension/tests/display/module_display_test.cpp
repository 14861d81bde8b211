/*
 * Runs the whole program on a real display with the sample module loaded, and drives it by key
 * presses and mouse clicks. One test goes from loading through the module's toolbar, a typed
 * command, a button command and the threaded line command to closing the program. It reads the
 * results from the module's own record, from the command window and from the drawing. The steps
 * build on each other, so their order has to stay.
 */
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "main_frame.h"
#include "message_box.h"
#include "my_view.h"
#include "object.h"
#include "panes_command_window.h"
#include "program_modules.h"
#include "render_state.h"
#include "ribbon.h"
#include "visual_style.h"
#include "sample_record.h"
#include "screen_conversion.h"
#include "tarvex_app.h"
#include "temp_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QPainter>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

#include <dlfcn.h>

namespace {

// Keeps the event loop running while it waits, because what it waits for happens in that loop. The
// condition is tested once more at the end, so a change made by the last round still counts.
template <typename Condition>
bool waitFor(Condition condition, int ms = 5000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

// Types a line where the keyboard is, as a user does, and ends it with Enter.
void enter(CMainFrame* frame, QWidget* viewWidget, const QString& text)
{
    viewWidget->setFocus(Qt::OtherFocusReason);
    for (QChar c : text) {
        // Asked again for each character, because a key press may move the focus to another
        // widget.
        QWidget* target = frame->focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, c.toLatin1());
        QCoreApplication::processEvents();
    }
    QTest::keyClick(frame->focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The panel's caption strip, found by its fill, holds exactly what the
// ribbon's look draws for the caption, whole: nothing else is drawn over it.
bool captionShownOnce(RibbonPanelWidget& panel, bool highlighted)
{
    const QImage shown = panel.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb fill = highlighted ? qRgb(128, 64, 0) : qRgb(55, 55, 55);
    // The lowest row mostly of the fill is the strip's last; the strip goes
    // up as far as both its ends are of the fill.
    int bottom = shown.height() - 1;
    const auto filled = [&](int x, int y) { return shown.pixel(x, y) == fill; };
    const auto mostlyFilled = [&](int y) {
        int n = 0;
        for (int x = 0; x < shown.width(); ++x)
            n += filled(x, y);
        // More than half the row must have the fill colour, so the caption's letters do not hide
        // the strip.
        return 2 * n > shown.width();
    };
    while (bottom >= 0 && !mostlyFilled(bottom))
        --bottom;
    if (bottom < 0)
        return false;
    // The search from either side is sure to stop, since more than half of this row is of the
    // fill.
    int left = 0;
    while (!filled(left, bottom))
        ++left;
    int right = shown.width() - 1;
    while (!filled(right, bottom))
        --right;
    int top = bottom;
    while (top > 0 && filled(left, top - 1) && filled(right, top - 1))
        --top;
    const QRect strip(QPoint(left, top), QPoint(right, bottom));
    // A strip narrower than the caption's text or lower than 8 rows cannot show the caption whole.
    if (strip.width() < panel.fontMetrics().horizontalAdvance(panel.caption()) || strip.height() < 8)
        return false;
    // One pixel larger each way than the strip; the comparison below uses only the part of the
    // strip's size.
    QImage drawn(strip.width() + 1, strip.height() + 1, QImage::Format_RGB32);
    drawn.fill(Qt::black);
    QPainter painter(&drawn);
    painter.setFont(panel.font());
    CMyVisualStyle().drawPanelCaption(painter, drawn.rect(), panel.caption(), highlighted);
    painter.end();
    return shown.copy(strip) == drawn.copy(0, 0, strip.width(), strip.height());
}

TEST(ModuleOnScreen, SampleModuleCommandsRunInTheProgram)
{
    ScopedTempDir folder;
    const QString modules = QString::fromStdString(folder.path()) + QStringLiteral("/ExtensionModules");
    ASSERT_TRUE(QDir().mkpath(modules));
    const QString module = modules + QStringLiteral("/SampleModule.tvx");
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_MODULE_DIR "/SampleModule.tvx"), module));
    // Set before the program starts, so that it loads the module from this folder.
    setExtensionModuleFolder(modules);
    QStringList messages;
    // Collects message boxes and answers No, so none waits for a user and any shown at startup
    // fails the check below.
    setMessageBoxHandler([&](const QString& text, MessageQuestion) {
        messages.append(text);
        return MessageAnswer::No;
    });

    int argc = 1;
    char name[] = "extension_display_tests";
    char* argv[] = {name, nullptr};
    {
        CTarvexApp app(argc, argv);
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        ASSERT_TRUE(app.InitInstance());
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        // With RTLD_NOLOAD this succeeds only if the program has already loaded the module, so it
        // also proves the loading.
        void* handle = dlopen(QFile::encodeName(module).constData(), RTLD_NOW | RTLD_NOLOAD);
        ASSERT_NE(handle, nullptr);
        auto* record = reinterpret_cast<SampleRecord* (*)()>(dlsym(handle, "SampleModuleRecord"))();
        // Gives back only the reference taken by dlopen. The program still holds the module, so
        // the record stays valid.
        dlclose(handle);

        CMainFrame* frame = app.mainFrame();
        // The module's toolbar is a ribbon category after the program's own,
        // with one panel of its name holding a button per command.
        RibbonCategories* categories = frame->ribbonBar->categories();
        ASSERT_EQ(categories->tabText(categories->count() - 1), QStringLiteral("Sample"));
        RibbonPanelWidget* panel = frame->ribbonBar->panel(QStringLiteral("Sample"), QStringLiteral("Sample"));
        ASSERT_NE(panel, nullptr);
        QList<QToolButton*> buttons;
        for (QToolButton* button : panel->toolBar()->findChildren<QToolButton*>()) {
            // Other tool buttons in the panel have no command id and are left out.
            if (button->property("commandId").isValid())
                buttons.append(button);
        }
        ASSERT_EQ(buttons.size(), 2);
        EXPECT_EQ(buttons[0]->toolTip(), QStringLiteral("Says hello"));
        EXPECT_EQ(buttons[1]->toolTip(), QStringLiteral("Takes a point"));
        categories->setCurrentIndex(categories->count() - 1);
        ASSERT_TRUE(waitFor([&] { return buttons[1]->isVisible(); }));
        // Either look will do, since the panel may or may not be highlighted at this moment.
        EXPECT_TRUE(captionShownOnce(*panel, false) || captionShownOnce(*panel, true))
            << "the Sample panel's caption strip is not the caption drawn once";

        auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
        ASSERT_NE(child, nullptr);
        CMyView* view = child->views[0];
        ASSERT_TRUE(waitFor([&] { return renderState().viewsActivated && view->glReady; }));
        QWidget* viewWidget = child->widgetOfView(view);
        ASSERT_NE(viewWidget, nullptr);
        viewWidget->activateWindow();
        viewWidget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return frame->focusWidget() == viewWidget; }));
        const std::wstring& history = frame->commandDialog->model().history;

        // A typed module command.
        enter(frame, viewWidget, QStringLiteral("samplehello"));
        EXPECT_EQ(record->helloCalls, 1);
        EXPECT_NE(history.find(L"Hello from the sample module"), std::wstring::npos);

        // The toolbar's button runs the other command, which asks for a point.
        QTest::mouseClick(buttons[1], Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->commandDialog->model().prompt, L"Sample point: ");
        enter(frame, viewWidget, QStringLiteral("3,4"));
        EXPECT_DOUBLE_EQ(record->pointX, 3.0);

        // The prefix command asks for a point from its own thread; the
        // answer draws a line from the origin to it.
        enter(frame, viewWidget, QStringLiteral("#"));
        ASSERT_TRUE(waitFor([&] { return view->moduleInputPending; }));
        EXPECT_EQ(frame->commandDialog->model().line, L"Sample line to point: ");
        // Answered by a real click on the view where (6,8) is.
        view->zoomWindow(-2.0, -2.0, 12.0, 12.0, 0);
        view->requestRegen();
        ASSERT_TRUE(waitFor([&] { return !view->sceneDirty; }));
        int px = 0, py = 0;
        // The transform works on coordinates with the view's offset taken off, so the offset is
        // subtracted first.
        worldToScreen(6.0 - view->coordOffset.x, 8.0 - view->coordOffset.y, px, py, view->modelTransform);
        const qreal ratio = viewWidget->devicePixelRatioF();
        // worldToScreen counts device pixels while mouse events use logical ones, hence the
        // division by the ratio.
        const QPoint at(static_cast<int>(px / ratio), static_cast<int>(py / ratio));
        int spanX = 0, spanY = 0;
        worldToScreen(20.0 - view->coordOffset.x, 8.0 - view->coordOffset.y, spanX, spanY, view->modelTransform);
        // The two points are 20 - 6 = 14 units apart. At least 100 pixels between them keeps the
        // tolerance below small.
        ASSERT_GT(spanX - px, 100);
        // A click lands on a pixel: within a pixel or two of the point.
        const double slack = 2.0 * 14.0 / (spanX - px) * ratio;
        // The move is repeated until the view itself reports the cursor near the target, so the
        // click is not sent too early.
        ASSERT_TRUE(waitFor([&] {
            viewWidget->window()->raise();
            QTest::mouseMove(viewWidget, at);
            return std::abs(view->cursorPixel.x - at.x()) + std::abs(view->cursorPixel.y - at.y()) <= 4;
        }));
        QTest::mousePress(viewWidget, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewWidget, Qt::LeftButton, Qt::NoModifier, at);
        QCoreApplication::processEvents();
        // Stage 2 comes after the thread's last request, so the line can be looked up now.
        ASSERT_TRUE(waitFor([&] { return record->threadStage == 2; }))
            << QString::fromStdWString(history).toStdString();
        const mmObject* drawn = nullptr;
        // Keeps the last entity that is not erased, which is the line just drawn. Its second
        // vertex is the clicked point.
        for (const auto& entity : child->drawing.model.entities) {
            if (!entity->erased)
                drawn = entity.get();
        }
        ASSERT_NE(drawn, nullptr);
        EXPECT_NEAR(drawn->vertices[1].x, 6.0, slack);
        EXPECT_NEAR(drawn->vertices[1].y, 8.0, slack);
        EXPECT_EQ(view->extensionCommandId, 0);

        // Closing must tell the module of the exit exactly once.
        frame->close();
        EXPECT_EQ(record->exiting, 1);
        // Clears the marks that the new line may have left, before the program object is destroyed
        // at the end of this block.
        for (QMdiSubWindow* window : frame->mdiArea()->subWindowList())
            window->setWindowModified(false);
    }
    // Both settings outlive the program object, and the handler refers to a local list, so they
    // are reset here.
    setMessageBoxHandler({});
    setExtensionModuleFolder(QString());
}

} // namespace
