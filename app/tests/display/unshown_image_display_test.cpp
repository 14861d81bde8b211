// Images whose files cannot be shown, opened in the running program: each
// is named with its reason once in the history, through the open, REGEN and
// a redraw, and no message box comes on top of it.
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "first_view.h"
#include "main_frame.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include "wait_for.h"

#include <QBuffer>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One IMAGE per file, side by side, each with its IMAGEDEF.
std::string imagesDxf(const std::vector<std::string>& files)
{
    std::string entities;
    std::string objects;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // std::to_string writes decimal, so the handles run "160", "161", "162". IMAGE carries the
        // string in group 340 and IMAGEDEF in group 5; the two must match for the image to find
        // its file name.
        const std::string handle = std::to_string(0xA0 + i);
        const std::string x = std::to_string(10 * i);
        // One unit per pixel along both axes and a size of 8 by 8 pixels, so each image covers 8
        // units and leaves a gap of 2 before the next.
        entities += "  0\nIMAGE\n  8\n0\n 10\n" + x + "\n 20\n0\n 30\n0\n 11\n1\n 21\n0\n 31\n0\n 12\n0\n 22\n1\n 32\n0\n"
                    " 13\n8\n 23\n8\n340\n" + handle + "\n 70\n7\n";
        objects += "  0\nIMAGEDEF\n  5\n" + handle + "\n  1\n" + files[i] + "\n 10\n8\n 20\n8\n";
    }
    std::string dxf = emptyDxfWith(entities);
    const std::string end = "  0\nEOF\n";
    // OBJECTS has to stand before the end marker. Were the marker missing, find would give npos
    // and insert would throw std::out_of_range.
    dxf.insert(dxf.find(end), "  0\nSECTION\n  2\nOBJECTS\n" + objects + "  0\nENDSEC\n");
    return dxf;
}

// The picture in the format, its bytes cut to the first two thirds.
QByteArray cutPicture(const char* format)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(qRgb(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    // Multiplied before dividing, so 100 bytes leave 66: the start of the file stays intact and
    // its tail is gone.
    return bytes.left(bytes.size() * 2 / 3);
}

std::size_t countOf(const std::wstring& text, const std::wstring& line)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::wstring::npos; at = text.find(line, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(UnshownImageOnScreen, EachImageThatCannotBeShownIsNamedOnceWithoutABox)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    // A palette bitmap is a BMP the reader refuses; the others are damaged.
    QImage palette(8, 8, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    // With an indexed format fill takes an index, not a colour: 1 is the white entry of the table
    // above.
    palette.fill(1);
    ASSERT_TRUE(palette.save(QString::fromStdString(run.files.file("palette.bmp")), "BMP"));
    const struct {
        const char* file;
        QByteArray bytes; // empty: written above
        const wchar_t* line;
    } cases[] = {
        {"palette.bmp", {}, L"Image \"palette.bmp\" is not shown: only uncompressed 24-bit BMP files are read."},
        {"cut.jpg", cutPicture("JPEG"), L"Image \"cut.jpg\" is not shown: the file cannot be decoded as JPEG."},
        {"cut.png", cutPicture("PNG"), L"Image \"cut.png\" is not shown: the file cannot be decoded as PNG."},
    };
    std::vector<std::string> files;
    for (const auto& c : cases) {
        files.push_back(c.file);
        if (c.bytes.isEmpty())
            continue;
        QFile out(QString::fromStdString(run.files.file(c.file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
    }

    FirstView first;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "images.dxf", imagesDxf(files), first, widget));
    CMainFrame* frame = run.app->mainFrame();
    // Held by reference, so the wait and the counts below see lines added after this point.
    const std::wstring& history = frame->commandDialog->model().history;
    // Asks for at least one of each line; the exact count waits until after the redraws, so that a
    // repeat they cause is caught too.
    const auto allNamed = [&] {
        for (const auto& c : cases)
            if (countOf(history, c.line) == 0)
                return false;
        return true;
    };
    EXPECT_TRUE(waitFor(allNamed, 15000)) << QString::fromStdWString(history).toStdString();

    enterLine(frame, widget, QStringLiteral("REGEN"));
    // The window spans x -10 to 40 and y -10 to 20, which takes in all three images (x 0 to 28, y
    // 0 to 8), so none falls outside the redraw.
    first.view->zoomWindow(-10.0, -10.0, 40.0, 20.0, 0);
    first.view->requestRegen();
    waitFor([&] { return !first.view->sceneDirty; }, 5000);
    widget->update();
    // Runs the event loop a little longer, so that a late repeat of a line can reach the history
    // before it is counted.
    QTest::qWait(300);

    for (const auto& c : cases)
        EXPECT_EQ(countOf(history, c.line), 1u) << QString::fromWCharArray(c.line).toStdString() << "\n"
                                                << QString::fromStdWString(history).toStdString();
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join(QStringLiteral("\n")).toStdString();
}
