/*
 * Starts the running program on a drawing whose autosave has a later time, answers Yes to the
 * question, and checks that the autosave's content is on screen. The two files hold different
 * lines, so the picture tells which was loaded. File times are set after both files are written,
 * because writing would change them. The lines are then counted by probing the picture of the
 * view.
 */
#include "document.h"
#include "first_view.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"

#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <string>

namespace {

// Ten white lines one above the other, 40 units long, 5 apart.
std::string tenLines()
{
    std::string lines;
    // Line i lies at y = 5 * i, so the last, i = 9, runs from (0, 45) to (40, 45).
    for (int i = 0; i < 10; ++i)
        lines += "  0\nLINE\n  8\n0\n 62\n7\n 10\n0.0\n 20\n" + std::to_string(5 * i) + ".0\n 11\n40.0\n 21\n" +
                 std::to_string(5 * i) + ".0\n";
    return lines;
}

void stamp(const std::string& path, const QDateTime& time)
{
    // setFileTime needs an open file, and ReadWrite opens it without emptying it.
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

// The program started on a drawing whose autosave is newer, as a file
// manager starts it: Yes brings the ten lines the autosave holds on screen,
// under the drawing's own name, marked as changed.
TEST(AutosaveRecoveryOnScreen, StartedOnTheFileTheNewerAutosaveIsRecovered)
{
    AppFixture run;
    const std::string plan = run.files.file("plan.dxf");
    const std::string backup = run.files.file("plan.dxf.bak");
    std::ofstream(plan) << emptyDxfWith("  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n40.0\n 21\n45.0\n");
    std::ofstream(backup) << emptyDxfWith(tenLines());
    // The drawing is dated an hour ago and its autosave 600 seconds later, 50 minutes ago: newer
    // than the drawing, yet not in the future.
    const QDateTime saved = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_NO_FATAL_FAILURE(stamp(plan, saved));
    ASSERT_NO_FATAL_FAILURE(stamp(backup, saved.addSecs(600)));

    // Set before the start, since the question comes up while the program opens the drawing.
    run.answer = MessageAnswer::Yes;
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, plan, frame, first));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.front().startsWith("plan.dxf has an autosave of ")) << run.messages.front().toStdString();

    auto* widget = qobject_cast<DrawingViewWidget*>(first.widget);
    ASSERT_NE(widget, nullptr);
    first.view->zoomWindow(-10, -10, 50, 55, 0);
    first.view->requestRegen();
    ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }));
    const MouseOnScreen screen(frame, widget, first.view);
    QImage picture;
    int linesShown = 0;
    waitFor([&] {
        picture = widget->grabFramebuffer();
        // Reset on each pass, so that the ten must show in one picture rather than add up over
        // several.
        linesShown = 0;
        // The probes stand at x = 30, within the lines' 0 to 40. The picture is in device pixels,
        // hence the ratio.
        for (int i = 0; i < 10; ++i)
            linesShown += lightNear(picture, screen.pixelOf(30.0, 5.0 * i) * widget->devicePixelRatioF()) ? 1 : 0;
        return linesShown == 10;
    });
    EXPECT_EQ(linesShown, 10);
    EXPECT_EQ(first.child->document()->pathName(), QString::fromStdString(plan));
    EXPECT_TRUE(first.child->document()->isModified());
}

} // namespace
