// In the running program: a drawing with a block based off the origin and a
// dimension whose line runs through its second origin, a DXF file brought in
// with the ribbon's Xref button, then Ctrl+S. The saved file has the block at
// its base point with its entities where they were, the inserted file's
// SOLID and XLINE in its block, and the dimension along the file's angle,
// measuring what it measures.
#include "first_view.h"
#include "running_program.h"
#include "document.h"
#include "ribbon.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include <fstream>
#include <string>

namespace {

std::string drawingWithBlockAndDimension()
{
    const std::string blocks =
        "  0\nSECTION\n  2\nBLOCKS\n"
        "  0\nBLOCK\n  8\n0\n  2\nFrame\n 70\n0\n 10\n10\n 20\n5\n 30\n2\n"
        "  0\nLINE\n  8\n0\n 10\n10\n 20\n5\n 30\n2\n 11\n20\n 21\n5\n 31\n2\n"
        "  0\nCIRCLE\n  8\n0\n 10\n15\n 20\n10\n 30\n2\n 40\n3\n"
        "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n";
    const std::string entities =
        "  0\nINSERT\n  8\n0\n  2\nFrame\n 10\n40\n 20\n0\n 30\n0\n"
        "  0\nDIMENSION\n  8\n0\n 10\n10\n 20\n5\n 30\n0\n 11\n12\n 21\n6\n 31\n0\n 70\n32\n"
        " 13\n10\n 23\n7.5\n 33\n0\n 14\n10\n 24\n5\n 34\n0\n 50\n90\n";
    std::string dxf = EmptyDxf;
    dxf.insert(dxf.find("  0\nSECTION\n  2\nENTITIES\n"), blocks);
    const std::string marker = "ENTITIES\n";
    dxf.insert(dxf.find(marker) + marker.size(), entities);
    return dxf;
}

const char* const kPart = "  0\nSECTION\n  2\nENTITIES\n"
                          "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n"
                          "  0\nSOLID\n  8\n0\n 10\n0\n 20\n0\n 11\n2\n 21\n0\n 12\n0\n 22\n2\n 13\n2\n 23\n2\n"
                          "  0\nXLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
                          "  0\nENDSEC\n  0\nEOF\n";

} // namespace

TEST(BlocksKeptOnSaveOnScreen, BasedBlockInsertedFileAndDimensionComeBackAsRead)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    FirstView shown;
    DrawingViewWidget* widget = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnShownDrawing(run, "blocks.dxf", drawingWithBlockAndDimension(), shown, widget));
    CMainFrame* frame = run.app->mainFrame();

    const QString part = QString::fromStdString(run.files.file("part.dxf"));
    std::ofstream(part.toStdString()) << kPart;
    const CMainFrame::XrefFileChooser before =
        CMainFrame::setXrefFileChooser([part](QWidget*) { return QStringList{part}; });
    frame->ribbonBar->button("Insert", 32867)->click();
    CMainFrame::setXrefFileChooser(before);
    ASSERT_NE(shown.child->drawing.findBlockByName(L"part"), nullptr);
    // The Xref goes on to INSERT the block; the definition is what counts.
    shown.widget->setFocus(Qt::OtherFocusReason);
    pressKey(frame, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; }));

    shown.child->document()->setModified(true);
    pressKey(frame, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([&] { return !shown.child->document()->isModified(); }));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys\n"
        "doc=ezdxf.readfile(sys.argv[1])\n"
        "p=lambda v: '%g,%g,%g' % tuple(v)\n"
        "f=doc.blocks.get('Frame')\n"
        "print(p(f.block.dxf.base_point), [p(e.dxf.start) if e.dxftype()=='LINE' else p(e.dxf.center) for e in f])\n"
        "print([e.dxftype() for e in doc.blocks.get('part')])\n"
        "d=doc.modelspace().query('DIMENSION')[0]\n"
        "print(d.dxf.angle, [e.dxf.text for e in doc.blocks.get(d.dxf.geometry) if e.dxftype() in ('TEXT','MTEXT')])\n"
        "print(len(doc.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, run.files.file("blocks.dxf")),
              "10,5,2 ['10,5,2', '15,10,2']\n['LINE', 'SOLID', 'XLINE']\n90.0 ['2.50']\n0");
}
