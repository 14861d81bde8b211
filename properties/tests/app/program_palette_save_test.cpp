/*
 * Follows a value from the Properties pane to the DXF file on disk. A line from (1, 2) to (8, 9)
 * is added and selected, its Start X is edited through mouse and key events, and the document is
 * saved. A separate Python process then reads the file back with ezdxf, so the check does not lean
 * on the program's own reader. The line needs its id before the selection can refer to it.
 */
#include "app_fixture.h"

#include "child_frame.h"
#include "document.h"
#include "line.h"
#include "main_frame.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "properties_pane.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// The start points of the model-space lines as ezdxf reads them, one "x y" a line.
std::string lineStartsByEzdxf(const QString& dxf)
{
    // The shell holds the script in single quotes, so the Python text uses only double ones.
    // Python's error text is merged into the output and so shows up in a failed comparison.
    const std::string command = std::string("'") + TARVEX_PYTHON +
                                "' -c 'import sys, ezdxf\n"
                                "for e in ezdxf.readfile(sys.argv[1]).modelspace().query(\"LINE\"):\n"
                                "    print(\"%g %g\" % (e.dxf.start.x, e.dxf.start.y))' '" +
                                dxf.toStdString() + "' 2>&1";
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return output;
    char buffer[1024];
    std::size_t n = 0;
    // The buffer is not null-terminated, so exactly the n bytes read are appended.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    ::pclose(pipe);
    return output;
}

TEST(ProgramPaletteSave, ValueTypedIntoThePaneIsSavedToTheDrawingFile)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    AppFixture f;
    ASSERT_TRUE(f.start());
    CMainFrame* main = f.app->mainFrame();
    auto* pane = qobject_cast<PropertiesPane*>(main->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    auto* frame = qobject_cast<CChildFrame*>(main->mdiArea()->subWindowList().value(0));
    ASSERT_NE(frame, nullptr);
    main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));

    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(1, 2, 0));
    line->addPoint(mmPoint(8, 9, 0));
    line->id = frame->activeView->nextEntityId();
    line->layerId = 0;
    AddEntity(frame->drawing.model, line);
    frame->activeView->activeSelection()->add(line->id);
    ASSERT_EQ(pane->typeCombo().currentText(), QStringLiteral("Line"));

    PropertyGrid& grid = pane->grid();
    grid.repaint();
    // General and its four rows, then the Geometry header: Start X is row 6.
    const int h = grid.rowHeight();
    const QPoint startX(grid.nameColumnWidth() + 20, 6 * h + h / 2);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, startX);
    ASSERT_NE(grid.openEditor(), nullptr);
    ASSERT_EQ(grid.openEditor()->text(), QStringLiteral("1.0000"));
    // Without this the typed 5 would be added to the "1.0000" already there.
    grid.openEditor()->selectAll();
    QTest::keyClicks(grid.openEditor(), "5");
    QTest::keyClick(grid.openEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(line->vertices[0].x, 5.0);
    EXPECT_TRUE(frame->document()->isModified());

    const QString path = QString::fromStdString(f.files.file("moved.dxf"));
    ASSERT_TRUE(frame->document()->OnSaveDocument(path));
    // Only x has changed: the start was (1, 2), and %g prints 5.0 and 2.0 without decimals.
    EXPECT_EQ(lineStartsByEzdxf(path), "5 2\n");
}

} // namespace
