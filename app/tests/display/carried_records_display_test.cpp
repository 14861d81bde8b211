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

// A SOLID among the lines, an INSERT with its ATTRIB, and a MULTILEADER that
// names a style object a save does not write.
const char* const kDrawing =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nTAG\n70\n2\n10\n0\n20\n0\n30\n0\n"
    "0\nATTDEF\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n1\n?\n3\nName?\n2\nNAME\n70\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "0\nSOLID\n8\n0\n10\n0\n20\n0\n30\n0\n11\n2\n21\n0\n31\n0\n12\n0\n22\n2\n32\n0\n13\n2\n23\n2\n33\n0\n"
    "0\nINSERT\n8\n0\n66\n1\n2\nTAG\n10\n3\n20\n4\n30\n0\n"
    "0\nATTRIB\n8\n0\n10\n3\n20\n4\n30\n0\n40\n1\n1\nDoor 7\n2\nNAME\n70\n0\n0\nSEQEND\n8\n0\n"
    "0\nMULTILEADER\n8\n0\n340\n12E\n"
    "0\nENDSEC\n0\nEOF\n";

// A damaged group code before the first LINE of ENTITIES (a number no group
// code has), and a block that inserts itself.
const char* const kDamagedDrawing =
    "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nSELF\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
    "0\nINSERT\n8\n0\n2\nSELF\n10\n5\n20\n0\n30\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "99999999999999999999\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "0\nCIRCLE\n8\n0\n10\n5\n20\n5\n30\n0\n40\n2\n"
    "0\nINSERT\n8\n0\n2\nSELF\n10\n-10\n20\n0\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Opens the drawing in the program and checks the history names what it
// did not read; draws a line and saves with Ctrl+S, where the loss asks
// first (answered Yes) and the question names it too. ezdxf then prints
// what the script finds in the saved file ("skip: ..." where it cannot run).
std::string openDrawAndSave(const char* drawing, const char* notRead, const std::string& script)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        return "skip: no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    const std::string path = run.files.file("drawing.dxf");
    std::ofstream(path) << drawing;
    EXPECT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    waitForFirstView(frame, first);
    if (::testing::Test::HasFatalFailure())
        return {};
    QWidget* viewWidget = first.widget;
    CCustomEdit2& line = frame->commandDialog->model();
    EXPECT_NE(line.history.find(QString::fromUtf8(notRead).toStdWString()), std::wstring::npos)
        << QString::fromStdWString(line.history).toStdString();

    for (const char* text : {"LINE", "20,20", "30,20", ""})
        enterLine(frame, viewWidget, QString::fromLatin1(text));
    run.replaceAfterLosses = false;
    run.answer = MessageAnswer::Yes;
    EXPECT_TRUE(waitFor(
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
    EXPECT_FALSE(run.messages.isEmpty());
    if (!run.messages.isEmpty()) {
        EXPECT_TRUE(run.messages.front().contains(QString::fromUtf8(notRead))) << run.messages.front().toStdString();
    }
    if (!TARVEX_HAVE_EZDXF)
        return "skip: ezdxf is not installed for Debian's python3";
    return ezdxfPrints(script, path);
}

} // namespace

// Opened in the program, the drawing says in the history what it did not
// read; Ctrl+S writes back the SOLID and the ATTRIB after its INSERT beside
// a line drawn since.
TEST(CarriedRecordsOnScreen, OpenTellsWhatWasNotReadAndSaveKeepsWhatWasCarried)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "out=[e.dxftype() for e in d.modelspace()]\n"
        "out+=[a.dxf.text for i in d.modelspace().query('INSERT') for a in i.attribs]\n"
        "print(' '.join(out), len(d.audit().errors))\n";
    const std::string printed = openDrawAndSave(kDrawing, "Not read: 1 MULTILEADER", script);
    if (printed.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << printed;
    EXPECT_EQ(printed, "LINE SOLID INSERT LINE Door 7 0");
}

// The damaged code line costs nothing, the looping reference is named and
// not read; the save holds the LINE, the CIRCLE, the INSERT and the line
// drawn since, and audits clean.
TEST(CarriedRecordsOnScreen, ADamagedFirstRecordIsKeptAndABlockLoopIsNamedAndCut)
{
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "out=[e.dxftype() for e in d.modelspace()]\n"
        "out+=[e.dxftype() for e in d.blocks.get('SELF')]\n"
        "print(' '.join(out), len(d.audit().errors))\n";
    const std::string printed = openDrawAndSave(
        kDamagedDrawing, "Not read: 1 INSERT looping back into a block that holds it (first: SELF)", script);
    if (printed.rfind("skip: ", 0) == 0)
        GTEST_SKIP() << printed;
    EXPECT_EQ(printed, "LINE CIRCLE INSERT LINE LINE 0");
}
