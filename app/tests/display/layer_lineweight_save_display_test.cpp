// A drawing whose layers carry lineweights, frozen and locked flags and a
// true colour, opened in the running program: a width typed in the layer
// dialog sets that layer's lineweight exactly, Ctrl+S saves every other
// layer as it was read, and Ctrl+Z takes the change back.
#include "../app_fixture.h"
#include "../layer_dialog_cells.h"
#include "modal_dialog_watch.h"
#include "running_program.h"
#include "child_frame.h"
#include "document.h"
#include "layers_dialog.h"
#include "main_frame.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Builds a drawing of four layers, types widths for two of them in the layer dialog, and compares
// the saved file with what was read. The dialog takes millimetres while the file and the drawing
// hold hundredths, so 0.18 becomes 18. The order matters: the dialog has to close before the frame
// can take Ctrl+S, and the undo comes last, on the drawing still open.
std::string layer(const std::string& name, int flags, int color, int lineWeight, const std::string& trueColor = "")
{
    std::string text = "  0\nLAYER\n  2\n" + name + "\n 70\n" + std::to_string(flags) + "\n 62\n" +
                       std::to_string(color) + "\n";
    if (!trueColor.empty())
        text += "420\n" + trueColor + "\n";
    return text + "  6\nCONTINUOUS\n370\n" + std::to_string(lineWeight) + "\n";
}

// Doors has flags 5, which is 1 for frozen and 4 for locked, and is the one layer with a true
// colour. The 4 in the table's head is the number of records and goes with them.
std::string drawingWithLayers()
{
    return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n4\n" +
           layer("0", 0, 7, -3) + layer("Walls", 0, 1, 25) + layer("Doors", 5, 3, 35, "1193046") +
           layer("Notes", 1, 5, 18) +
           "  0\nENDTAB\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nENDSEC\n  0\nEOF\n";
}

// Gives the index in the dialog's rows, which also serves as the row of its list, or -1 when no
// layer has the name.
int rowOf(CLayersDlg& dialog, const std::wstring& name)
{
    for (std::size_t i = 0; i < dialog.rows().size(); ++i)
        if (dialog.rows()[i].name == name)
            return static_cast<int>(i);
    return -1;
}

} // namespace

TEST(LayerLineweightOnScreen, ATypedWidthSetsItsLayerAndTheOthersSaveAsRead)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string path = run.files.file("layers.dxf");
    std::ofstream(path) << drawingWithLayers();
    ASSERT_TRUE(run.start({QString::fromStdString(path)}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView shown;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));

    ModalDialogWatch<CLayersDlg> watch([&](CLayersDlg* dialog) {
        const int walls = rowOf(*dialog, L"Walls");
        const int doors = rowOf(*dialog, L"Doors");
        // The dialog is closed before returning, since one left open would hold up the LAYER
        // command.
        if (walls < 0 || doors < 0) {
            ADD_FAILURE() << "the dialog lists Walls and Doors";
            dialog->reject();
            return;
        }
        // Walls gets its own width again, Doors a new one of the standard
        // list that is not a whole tenth.
        typeIntoLayerCell(*dialog, walls, CExtListCtrl::ColLineWidth, QStringLiteral("0.25"));
        typeIntoLayerCell(*dialog, doors, CExtListCtrl::ColLineWidth, QStringLiteral("0.18"));
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton, Qt::NoModifier, ok->rect().center());
    });
    enterLine(frame, shown.widget, QStringLiteral("LAYER"));
    ASSERT_TRUE(waitFor([&] { return watch.seen() && !QApplication::activeModalWidget(); }));

    frame->raise();
    frame->activateWindow();
    // Ctrl+S is meant for the frame, so it has to be the active window again after the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, 30000));
    // Set by hand so that the flag turning false can be taken as the sign of the save.
    shown.child->document()->setModified(true);
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // The mask 5 keeps the frozen and locked bits and drops the others.
    const std::string script =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "print(';'.join('%s %d %d %s %d' % (l.dxf.name, l.dxf.flags & 5, l.dxf.color, l.dxf.get('true_color'),\n"
        "               l.dxf.lineweight) for l in d.layers if l.dxf.name != 'Defpoints'))\n";
    // Only the width of Doors differs from what was read, 18 for 35; Walls keeps exactly 25 after
    // 0.25 was typed.
    EXPECT_EQ(ezdxfPrints(script, path), "0 0 7 None -3;Walls 0 1 None 25;Doors 5 3 1193046 18;Notes 1 5 None 18");

    // Ctrl+Z takes the layer change back as one step.
    const auto doors = [&] {
        for (const auto& [id, layer] : shown.child->drawing.layers)
            if (layer.name == L"Doors")
                return layer.lineWeight;
        return -100;
    };
    EXPECT_EQ(doors(), 18);
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return doors() == 35; }));
}
