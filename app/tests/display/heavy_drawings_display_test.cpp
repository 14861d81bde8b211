// Drawings built to hold the program, opened in the running program one
// after the other: each is shown or refused within seconds, in bounded
// memory, and the program goes on to the next.
#include "../app_fixture.h"
#include "first_view.h"
#include "main_frame.h"
#include "panes_command_window.h"
#include "process_memory.h"
#include "running_program.h"
#include "wait_for.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <sys/stat.h>

namespace {

std::string insertOf(const std::string& block, double x)
{
    return "  0\nINSERT\n  8\n0\n  2\n" + block + "\n 10\n" + std::to_string(x) + "\n 20\n0.0\n";
}

const char* const ShortLine = "  0\nLINE\n  8\n0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n";

// Blocks "B0", "B1" ...: block i holds what inner(i) gives; model space an
// INSERT of B0 and a line.
std::string drawingOfBlocks(int count, const std::function<std::string(int)>& inner)
{
    std::string blocks = "  0\nSECTION\n  2\nBLOCKS\n";
    for (int i = 0; i < count; ++i)
        blocks += "  0\nBLOCK\n  8\n0\n  2\nB" + std::to_string(i) + "\n 70\n0\n 10\n0.0\n 20\n0.0\n 30\n0.0\n" +
                  inner(i) + "  0\nENDBLK\n";
    blocks += "  0\nENDSEC\n";
    std::string dxf = emptyDxfWith(insertOf("B0", 0.0) + ShortLine);
    dxf.insert(dxf.find("  0\nSECTION\n  2\nENTITIES"), blocks);
    return dxf;
}

std::string tenMegabytesOfText()
{
    static const std::string words = "The quick brown fox jumps over the lazy dog near the river bank. ";
    std::string text;
    text.reserve(10'000'000);
    while (text.size() < 10'000'000)
        text += words;
    text.resize(10'000'000);
    return emptyDxfWith("  0\nTEXT\n  8\n0\n 10\n0.0\n 20\n0.0\n 40\n2.5\n  1\n" + text + "\n" + ShortLine);
}

// An IMAGE of a file that is a FIFO: reading it would wait for a writer.
std::string imageOfAFifo()
{
    std::string dxf = emptyDxfWith("  0\nIMAGE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n"
                                   " 32\n0\n 13\n8\n 23\n8\n340\nA0\n 70\n7\n" +
                                   std::string(ShortLine));
    dxf.insert(dxf.find("  0\nEOF\n"), "  0\nSECTION\n  2\nOBJECTS\n  0\nIMAGEDEF\n  5\nA0\n  1\npipe.png\n 10\n8\n 20\n8\n"
                                       "  0\nENDSEC\n");
    return dxf;
}

struct Heavy {
    const char* name;
    std::function<std::string()> dxf; // empty: the drawing is a FIFO itself
    const char* named;                // a part of what the history or a message names
    std::size_t entities;             // of model space, once shown
};

TEST(HeavyDrawings, EachIsShownOrRefusedWithinSecondsInBoundedMemory)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const Heavy drawings[] = {
        {"text.dxf", tenMegabytesOfText, "", 2},
        {"deep.dxf",
         [] {
             return drawingOfBlocks(10000, [](int i) { return i + 1 < 10000 ? insertOf("B" + std::to_string(i + 1), 1.0)
                                                                              : std::string(ShortLine); });
         },
         "INSERT nested more than 64 deep", 2},
        {"doubling.dxf",
         [] {
             return drawingOfBlocks(24, [](int i) {
                 const std::string next = "B" + std::to_string(i + 1);
                 return i + 1 < 24 ? insertOf(next, 0.0) + insertOf(next, 10.0) : std::string(ShortLine);
             });
         },
         "INSERT making a block of more than", 2},
        {"image.dxf", imageOfAFifo, "\"pipe.png\" is not shown", 2},
        {"fifo.dxf", nullptr, "is not a regular file", 0},
    };
    ASSERT_EQ(::mkfifo(run.files.file("pipe.png").c_str(), 0600), 0);
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    const std::wstring& history = frame->commandDialog->model().history;
    const auto named = [&](const char* part) {
        return QString::fromStdWString(history).contains(QString::fromUtf8(part)) ||
               run.messages.join('\n').contains(QString::fromUtf8(part));
    };
    for (const Heavy& heavy : drawings) {
        SCOPED_TRACE(heavy.name);
        const std::string path = run.files.file(heavy.name);
        if (heavy.dxf) {
            std::ofstream(path) << heavy.dxf();
        } else {
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        }
        // Whatever the new drawing window or the start left behind goes first.
        for (QMdiSubWindow* window : frame->mdiArea()->subWindowList())
            window->close();
        AppFixture::flushDeletes();
        ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().isEmpty(); }));
        const bool peakCleared = startNewResidentPeak();
        const double before = processStatusMegabytes("VmRSS");
        QElapsedTimer clock;
        clock.start();
        CTarvexDoc* document = run.app->OpenDocumentFile(QString::fromStdString(path));
        if (!heavy.dxf) {
            EXPECT_EQ(document, nullptr);
        } else {
            ASSERT_NE(document, nullptr) << run.messages.join('|').toStdString();
            FirstView first;
            ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
            first.view->requestRegen();
            ASSERT_TRUE(waitFor([&] { return !first.view->sceneDirty; }, 25000));
            EXPECT_EQ(first.child->drawing.model.entities.size(), heavy.entities);
        }
        EXPECT_TRUE(waitFor([&] { return named(heavy.named); }, 15000))
            << QString::fromStdWString(history).toStdString() << run.messages.join('|').toStdString();
        // Some 1 to 6 s each alone; the doubling tree took 19 s beside three
        // other display tests on a loaded machine.
        EXPECT_LT(clock.elapsed(), 25000);
        if (peakCleared) {
            EXPECT_LT(processStatusMegabytes("VmHWM") - before, 1024.0);
        }
        run.messages.clear();
    }
}

} // namespace
