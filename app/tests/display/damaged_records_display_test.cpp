/*
 * Takes a DXF text with two faults through a whole round: open, report, edit, save, read back. The
 * program's command history and entity count are checked after opening, one more line is drawn,
 * and Ctrl+S writes over the same file. The fixture's answers must be set before that save. ezdxf
 * then lists what the file holds.
 */
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "first_view.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "settings_store.h"
#include "wait_for.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The "0" before the first LINE of ENTITIES replaced by a number no group
// code has, and a block that inserts itself.
const char* const kDrawing =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nSELF\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
    "0\nINSERT\n8\n0\n2\nSELF\n10\n5\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "99999999999999999999\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n"
    "0\nINSERT\n8\n0\n2\nSELF\n10\n-10\n20\n0\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

} // namespace

// Opened in the program, the damaged line costs nothing and the looping
// reference is named; Ctrl+S asks first, and the file it writes holds the
// LINE, the CIRCLE, the INSERT and the line drawn since, and audits clean.
TEST(DamagedRecordsOnScreen, OpenKeepsTheFirstRecordNamesTheLoopAndTheSaveAuditsClean)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("damaged.dxf");
    std::ofstream(path) << kDrawing;
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    waitForFirstView(frame, first);
    // A fatal failure inside the helper ends only the helper, so the test has to look for it
    // before using first.
    ASSERT_FALSE(::testing::Test::HasFatalFailure());
    QWidget* viewWidget = first.widget;
    CCustomEdit2& line = frame->commandDialog->model();
    // Only the INSERT inside SELF is counted; the one in model space is a plain reference to the
    // block. The save's message is checked for the same text below.
    const char* named = "Not read: 1 INSERT looping back into a block that holds it (first: SELF)";
    EXPECT_NE(line.history.find(QString::fromLatin1(named).toStdWString()), std::wstring::npos)
        << QString::fromStdWString(line.history).toStdString();
    // LINE, CIRCLE and INSERT of model space. A LINE lost with its damaged code would leave 2.
    EXPECT_EQ(first.child->drawing.model.entities.size(), 3u);

    // This edit also marks the document as modified; without it the wait below would end whether
    // or not anything was saved.
    for (const char* text : {"LINE", "20,20", "30,20", ""})
        enterLine(frame, viewWidget, QString::fromLatin1(text));
    run.replaceAfterLosses = false;
    run.answer = MessageAnswer::Yes;
    // The keys are pressed only while the window is active, and pressed again on each pass until
    // the save has cleared the modified mark.
    ASSERT_TRUE(waitFor(
        [&] {
            frame->activateWindow();
            if (QTest::qWaitForWindowActive(frame, 1000)) {
                viewWidget->setFocus(Qt::OtherFocusReason);
                pressKey(frame, Qt::Key_S, Qt::ControlModifier);
                QTest::qWait(100);
            }
            return !first.child->document()->isModified();
        },
        30000));
    ASSERT_FALSE(run.messages.isEmpty());
    EXPECT_TRUE(run.messages.front().contains(QString::fromLatin1(named))) << run.messages.front().toStdString();
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "out=[e.dxftype() for e in d.modelspace()]\n"
        "out+=[e.dxftype() for e in d.blocks.get('SELF')]\n"
        "print(' '.join(out), len(d.audit().errors))\n";
    // The first four are model space with the new line last, the fifth is what remains in SELF
    // without its looping INSERT, and 0 is the number of audit errors.
    EXPECT_EQ(ezdxfPrints(script, path), "LINE CIRCLE INSERT LINE LINE 0");
}
