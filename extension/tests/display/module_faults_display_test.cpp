// Module commands typed in the running program that run lines from inside
// themselves or throw: the program goes on and the next command works.
#include "command_line.h"
#include "light_pixels.h"
#include "mouse_on_screen.h"
#include "object.h"
#include "panes_command_window.h"
#include "program_modules.h"
#include "running_program.h"
#include "shown_drawing.h"

#include <QDir>
#include <QFile>

#include <array>
#include <vector>

namespace {

// Gives the end points of the unerased lines as x0, y0, x1, y1, in the model's own order, so a
// comparison with a full list also fails on an extra, a missing or a reordered line.
std::vector<std::array<double, 4>> liveLines(const CChildFrame& child)
{
    std::vector<std::array<double, 4>> found;
    for (const auto& entity : child.drawing.model.entities) {
        if (!entity->erased && entity->typeCode == EntityTypeLine)
            found.push_back({entity->vertices[0].x, entity->vertices[0].y, entity->vertices[1].x,
                             entity->vertices[1].y});
    }
    return found;
}

TEST(ModuleFaultsOnScreen, CommandsRunningLinesOrThrowingLeaveTheProgramWorking)
{
    ScopedTempDir folder;
    const QString modules = QString::fromStdString(folder.path()) + QStringLiteral("/ExtensionModules");
    ASSERT_TRUE(QDir().mkpath(modules));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TARVEX_FIXTURE_MODULE_DIR "/FaultModule.tvx"),
                            modules + QStringLiteral("/FaultModule.tvx")));
    setExtensionModuleFolder(modules);
    {
        AppFixture run;
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        ShownDrawing shown;
        ASSERT_TRUE(shown.open(run, "module_faults.dxf"));
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
        // A reference and not a copy: the search further down must see the text that the commands
        // add after this point.
        const std::wstring& history = shown.frame->commandDialog->model().history;

        enterLine(shown.frame, shown.widget, QStringLiteral("linebare"));
        enterLine(shown.frame, shown.widget, QStringLiteral("throws"));
        // The warning has to follow the echoed command directly, which shows that the exception
        // became a message and did not leave the command line.
        EXPECT_NE(history.find(L"> THROWS\r\nWarning: Extension module FAULTMODULE.TVX command [Throws] failed!"),
                  std::wstring::npos)
            << QString::fromStdWString(history).toStdString();
        // The bare prompt is back, so the command that threw is no longer waiting for input.
        EXPECT_EQ(shown.frame->commandDialog->model().line, L"> ");
        enterLine(shown.frame, shown.widget, QStringLiteral("sendloop"));
        for (const char* typed : {"LINE", "40,40", "50,45", ""})
            enterLine(shown.frame, shown.widget, QString::fromLatin1(typed));

        // linebare accounts for the first line, from (5, 5) to (25, 5). sendloop follows with a
        // chain of 100 unit lines, from (0, 0)-(1, 0) for x = 0 to (99, 0)-(100, 0) for x = 99,
        // and the typed line comes last: 102 in all. Whole numbers are exact in a double, so the
        // vectors can be compared for equality.
        std::vector<std::array<double, 4>> expected{{5, 5, 25, 5}};
        for (int x = 0; x < 100; ++x)
            expected.push_back({double(x), 0, double(x + 1), 0});
        expected.push_back({40, 40, 50, 45});
        EXPECT_EQ(liveLines(*shown.child), expected);
        EXPECT_EQ(shown.view->commandId, 0);

        // All three are drawn where they are.
        shown.zoomTo(-5.0, -20.0, 105.0, 60.0);
        const MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
        const QImage shot = shown.widget->grabFramebuffer();
        // One point on the linebare line, two on the chain along y = 0, and (45, 42.5), the middle
        // of the typed line from (40, 40) to (50, 45).
        for (const auto& [x, y] : {std::pair{15.0, 5.0}, {50.0, 0.0}, {90.0, 0.0}, {45.0, 42.5}})
            EXPECT_TRUE(lightNear(shot, mouse.pixelOf(x, y))) << "at " << x << "," << y;
        shown.frame->close();
        for (QMdiSubWindow* window : shown.frame->mdiArea()->subWindowList())
            window->setWindowModified(false);
    }
    setExtensionModuleFolder(QString());
}

} // namespace
