#include "../app_fixture.h"
#include "app_settings.h"
#include "autosave.h"
#include "ctrl_s_save.h"
#include "document.h"
#include "drawing_data.h"
#include "dxf_save_file.h"
#include "dxf_writer.h"
#include "first_view.h"
#include "line.h"
#include "main_frame.h"
#include "pooled_entity.h"
#include "running_program.h"
#include "temp_environment.h"
#include "wait_for.h"

#include <QFileInfo>
#include <QMdiArea>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Saves a drawing of many lines to path, over and over, until killed.
[[noreturn]] void saveForever(const fs::path& path)
{
    DrawingData drawing;
    drawing.reset();
    for (int i = 0; i < 200000; ++i) {
        auto line = makePooledEntity<mmLine>();
        line->addPoint({double(i), 0.0, 0.0});
        line->addPoint({double(i), 10.0, 0.0});
        line->id = drawing.model.nextEntityId();
        AddEntity(drawing.model, line);
    }
    for (;;) {
        std::wstring error;
        writeDxfDrawing(path, drawing, nullptr, error);
    }
}

// The new file the save of process pid makes beside path, once it holds
// something; empty when none shows within the time.
fs::path newFileOf(const fs::path& path, pid_t pid)
{
    std::string prefix = "." + path.filename().string() + saveFileMarks(pid, 0);
    prefix.pop_back(); // any serial
    for (int attempt = 0; attempt < 600; ++attempt) {
        for (const auto& entry : fs::directory_iterator(path.parent_path())) {
            std::error_code ec;
            if (entry.path().filename().string().rfind(prefix, 0) == 0 && fs::file_size(entry.path(), ec) > 100000)
                return entry.path();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

} // namespace

// A save killed with SIGKILL leaves its new file and the autosave. The next
// start recovers the drawing from the autosave and says so, the half-written
// file is gone, and Ctrl+S writes the drawing's own file.
TEST(InterruptedSave, TheNextStartRecoversAndLeavesNothingHalfWritten)
{
    ScopedTempDir folder;
    const fs::path big = fs::path(folder.path()) / "big.dxf";
    std::ofstream(big) << "the drawing as saved before";
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0)
        saveForever(big);
    const fs::path leftover = newFileOf(big, saver);
    ::kill(saver, SIGKILL);
    int status = 0;
    ::waitpid(saver, &status, 0);
    ASSERT_FALSE(leftover.empty()) << "the save never started";
    ASSERT_TRUE(fs::exists(leftover));

    // Another program's hidden file, numbered as no running process is.
    const fs::path stranger = fs::path(folder.path()) / (".notes.txt.tmp" + std::to_string(saver) + "-1");
    std::ofstream(stranger) << "another program's";

    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    // What the killed run's autosave left: one line, and where it came from.
    const fs::path backup = fs::path(folder.path()) / "big.dxf.bak";
    std::ofstream(backup) << emptyDxfWith("  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n50\n 21\n50\n");
    writeRecoverDocument(QString::fromStdString(big.string()));
    writeRegistryString(L"recoverFile", backup.wstring());

    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    ASSERT_FALSE(run.messages.isEmpty());
    EXPECT_TRUE(run.messages.front().startsWith(QString::fromStdString("Recovered " + big.string() + " from its autosave of ")))
        << run.messages.front().toStdString();
    EXPECT_FALSE(fs::exists(leftover));
    CTarvexDoc* document = first.child->document();
    EXPECT_EQ(document->title(), "big.dxf");

    EXPECT_TRUE(fs::exists(stranger)) << "after the open";

    saveWithCtrlS(run, frame, first.widget, document);
    EXPECT_FALSE(document->isModified());
    EXPECT_TRUE(fs::exists(stranger)) << "after the save";
    document->setModified(true);
    first.child->timerFired(CChildFrame::AutosaveTimer);
    EXPECT_TRUE(fs::exists(stranger)) << "after the autosave";
    document->setModified(false);
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    EXPECT_EQ(ezdxfPrints("import ezdxf,sys; print(len(ezdxf.readfile(sys.argv[1]).modelspace()))", big.string()),
              "1");
    for (const auto& entry : fs::directory_iterator(folder.path()))
        EXPECT_TRUE(entry.path().filename().string().front() != '.' || entry.path() == stranger) << entry.path();
}

// The running program's new drawing, never touched, closes without asking
// whether to save it, and leaves no autosave file behind.
TEST(UntouchedNewDrawing, ClosesWithoutAQuestion)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    CTarvexDoc* document = first.child->document();
    EXPECT_FALSE(document->isModified());
    first.child->timerFired(CChildFrame::AutosaveTimer);
    const QString backup = document->untitledAutosavePath();
    EXPECT_TRUE(QFileInfo::exists(backup));
    run.messages.clear();
    run.answer = MessageAnswer::Cancel;
    first.child->close();
    AppFixture::flushDeletes();
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    EXPECT_TRUE(frame->mdiArea()->subWindowList().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backup));
}
