// Every name the file system allows, 1 to 255 bytes in several scripts,
// opens, autosaves and saves in the running program; an autosave that fails
// says so once, in a box that fits the screen.
#include "../app_fixture.h"
#include "autosave.h"
#include "ctrl_s_save.h"
#include "document.h"
#include "first_view.h"
#include "keyboard_typing.h"
#include "modal_dialog_watch.h"
#include "running_program.h"
#include "shown_drawing.h"
#include "wait_for.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// A name of exactly `bytes` bytes: the script's character repeated, "x" to
// fill, then the extension.
std::string nameOfBytes(const std::string& character, std::size_t bytes, const std::string& extension)
{
    // Only whole characters are added, so a multi-byte one is never cut. For "ж" (2 bytes), 255
    // and ".dxf", 125 copies make 250 bytes, one "x" makes 251, and the extension brings it to
    // 255; "图" (3 bytes) fits 83 times and needs two.
    std::string name;
    while (name.size() + character.size() + extension.size() <= bytes)
        name += character;
    // The count is unsigned, so `bytes` must be at least the extension's length or the subtraction
    // wraps round to a huge number.
    name.append(bytes - extension.size() - name.size(), 'x');
    return name + extension;
}

TEST(LongNames, OpenAutosaveAndSaveUpToTheLimit)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    // The position matters: the failing autosave at the end takes names[2] again.
    const std::vector<std::string> names = {
        "p",
        nameOfBytes("a", 241, ".dxf"),
        nameOfBytes("a", 255, ".dxf"),
        nameOfBytes("ж", 255, ".dxf"),
        nameOfBytes("图", 255, ".DXF"),
    };
    CMainFrame* frame = nullptr;
    int row = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(std::to_string(name.size()) + " bytes");
        const std::string path = run.files.file(name);
        // Measures the name as the file system gets it: the encoded path less the folder and one
        // separator. An encoding that changed the non-Latin characters' length would show here.
        ASSERT_EQ(name.size(), QFile::encodeName(QString::fromStdString(path)).size() - run.files.path().size() - 1);
        std::ofstream(path) << EmptyDxf;
        ASSERT_TRUE(std::ifstream(path).good());
        FirstView first;
        // The first name is opened by starting the program on it, the later ones by the program
        // already running.
        if (!frame) {
            ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
        } else {
            ASSERT_NE(run.app->OpenDocumentFile(QString::fromStdString(path)), nullptr);
            ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
        }
        CTarvexDoc* document = first.child->document();
        // Each drawing gets a line at its own height, 0, 5, 10 and so on, so a file holding
        // another drawing's line is noticed. The increment here means `row` already counts this
        // drawing further down.
        const std::string y = std::to_string(5 * row++);
        // The empty last entry is a bare Enter, which ends LINE.
        for (const std::string& typed : {std::string("LINE"), "0," + y, "30," + y, std::string()})
            enterTyped(frame, first.widget, QString::fromStdString(typed));
        ASSERT_TRUE(waitFor([&] { return document->isModified(); }));

        // Calls the timer's handler directly instead of waiting for the autosave interval.
        first.child->timerFired(CChildFrame::AutosaveTimer);
        const QString autosave = autosavePathFor(QString::fromStdString(path));
        EXPECT_TRUE(QFileInfo(autosave).isFile()) << autosave.toStdString();
        saveWithCtrlS(run, frame, first.widget, document);
        EXPECT_FALSE(document->isModified());
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
        if (TARVEX_HAVE_EZDXF) {
            const std::string line = "0," + y + "-30," + y + " 0";
            EXPECT_EQ(ezdxfPrints(LinesAndAuditScript, path), line);
            EXPECT_EQ(ezdxfPrints(LinesAndAuditScript, autosave.toStdString()), line);
        }
        // False for the fifth name, when `row` is 5: that drawing stays open for the failing
        // autosave below.
        if (row < int(names.size())) {
            first.child->close();
            AppFixture::flushDeletes();
            ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().isEmpty(); }));
        }
    }

    // The last drawing's folder goes: its autosave fails. A real box tells,
    // once, within the screen, though the path is longer than the screen is
    // wide.
    CChildFrame* child = frame->activeMdiChild();
    ASSERT_NE(child, nullptr);
    const QString folder = QString::fromStdString(run.files.file("gone"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Saving into the folder moves the document's path there, so removing the folder afterwards
    // leaves the autosave nowhere to write.
    ASSERT_TRUE(child->document()->doSave(folder + "/" + QString::fromStdString(names[2])));
    ASSERT_TRUE(QDir(folder).removeRecursively());
    // The empty handler lets a real box appear; the previous one is kept to be put back
    // afterwards.
    const MessageBoxHandler captured = setMessageBoxHandler({});
    int boxes = 0;
    QString told;
    int width = 0;
    int textWidth = 0;
    int labelWidth = 0;
    // Must exist before the timer is fired: the box holds up that call until it is closed, and the
    // watch's poll runs inside the box's own event loop.
    ModalDialogWatch<QMessageBox> watch([&](QMessageBox* box) {
        ++boxes;
        told = box->text();
        width = box->frameGeometry().width();
        // The text is wrapped into its label, not cut off at its edge.
        if (const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            textWidth = label->minimumSizeHint().width();
            labelWidth = label->width();
        }
        box->accept();
    });
    child->timerFired(CChildFrame::AutosaveTimer);
    child->timerFired(CChildFrame::AutosaveTimer);
    setMessageBoxHandler(captured);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(told.startsWith("The folder of ")) << told.toStdString();
    EXPECT_TRUE(told.contains("No such file or directory")) << told.toStdString();
    EXPECT_LE(width, frame->screen()->availableGeometry().width());
    // The widths start at 0 and would pass the upper limits if no box or label had been measured,
    // so they must also be positive.
    EXPECT_GT(width, 0);
    EXPECT_GT(labelWidth, 0);
    EXPECT_LE(textWidth, labelWidth);
}

} // namespace
