// INSERT typed, the Insert Block dialog and the Block Explorer's double click
// on a layout tab of a drawing ezdxf wrote: the drawing's blocks land in that
// layout's paper space of the saved file; its dimension blocks are never
// offered.
#include "block_explorer.h"
#include "ctrl_s_save.h"
#include "insert_block_dialog.h"
#include "modal_dialog_watch.h"
#include "mouse_on_screen.h"
#include "panes_command_window.h"
#include "shown_drawing.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Block SHED of two lines, a dimension (its block *D...) in model space and
// the layout Layout1.
const char* const ShedScript = "import ezdxf,sys\n"
                               "d=ezdxf.new('R2000')\n"
                               "b=d.blocks.new('SHED')\n"
                               "b.add_line((0,0),(4,0))\n"
                               "b.add_line((0,0),(0,3))\n"
                               "m=d.modelspace()\n"
                               "m.add_line((0,0),(50,0))\n"
                               "m.add_linear_dim(base=(0,5),p1=(0,0),p2=(50,0)).render()\n"
                               "d.saveas(sys.argv[1])\n";

// The saved file's SHED references as "space x,y", sorted.
const char* const ShedInsertsScript =
    "import ezdxf,sys\n"
    "d=ezdxf.readfile(sys.argv[1])\n"
    "out=[]\n"
    "for l in d.layouts:\n"
    "  for e in l.query('INSERT'):\n"
    "    if e.dxf.name=='SHED': out.append('%s %g,%g' % (l.name, e.dxf.insert.x, e.dxf.insert.y))\n"
    "print(';'.join(sorted(out)))\n";

TEST(LayoutInsertOnScreen, TypedDialogAndExplorerInsertsLandInTheLayoutsPaperSpace)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string path = run.files.file("shed.dxf");
    dxfMadeByScript(run, path, ShedScript);
    CMainFrame* frame = nullptr;
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
    CChildFrame* child = first.child;
    clickDrawingTab(frame, child, 1);
    CMyView* layout = child->getViewOfTab(1);
    ASSERT_NE(layout, nullptr);
    ASSERT_TRUE(waitFor([&] { return child->activeView == layout; }));
    auto* widget = qobject_cast<DrawingViewWidget*>(child->widgetOfView(layout));
    ASSERT_NE(widget, nullptr);
    MouseOnScreen keys(frame, widget, layout);
    const std::wstring& history = frame->commandDialog->model().history;

    // By name.
    for (const char* line : {"INSERT", "shed", "10,10"})
        keys.enter(QString::fromLatin1(line));
    EXPECT_EQ(layout->commandId, 0);

    // By the dialog: SHED is offered, the dimension's block is not.
    QStringList offered;
    ModalDialogWatch<CInsertBlkDlg> watch([&](CInsertBlkDlg* dialog) {
        for (int row = 0; row < dialog->blockList()->count(); ++row)
            offered.append(dialog->blockList()->itemText(row));
        dialog->coordinate(0)->setText(QStringLiteral("20"));
        dialog->coordinate(1)->setText(QStringLiteral("10"));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    keys.enter(QStringLiteral("INSERT"));
    keys.enter(QString());
    ASSERT_TRUE(waitFor([&] { return watch.seen() && layout->commandId == 0; }));
    EXPECT_TRUE(offered.contains(QStringLiteral("SHED"))) << offered.join(' ').toStdString();
    for (const QString& name : offered)
        EXPECT_FALSE(name.startsWith('*')) << name.toStdString();

    // By the explorer's double click on the SHED picture.
    auto* explorer = qobject_cast<CBlockExplorerDlg*>(frame->blockExplorer);
    ASSERT_NE(explorer, nullptr);
    ASSERT_TRUE(waitFor([&] { return explorer->grid()->placeCount() > 0 && !explorer->filling(); }));
    const std::vector<QString>& listed = explorer->grid()->names();
    const auto shed = std::find(listed.begin(), listed.end(), QStringLiteral("SHED"));
    ASSERT_NE(shed, listed.end());
    for (const QString& name : listed)
        EXPECT_FALSE(name.startsWith('*')) << name.toStdString();
    const int place = static_cast<int>(shed - listed.begin());
    QTest::mouseDClick(explorer->grid(), Qt::LeftButton, {}, explorer->grid()->placeRect(place).center());
    ASSERT_EQ(layout->commandId, 5131);
    keys.enter(QStringLiteral("30,10"));
    EXPECT_EQ(layout->commandId, 0);
    EXPECT_EQ(history.find(L"does not exist"), std::wstring::npos) << QString::fromStdWString(history).toStdString();

    saveWithCtrlS(run, frame, widget, child->document());
    EXPECT_EQ(ezdxfPrints(ShedInsertsScript, path), "Layout1 10,10;Layout1 20,10;Layout1 30,10");
}

} // namespace
