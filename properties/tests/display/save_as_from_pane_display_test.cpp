// Ctrl+Shift+S while a "Properties" row's editor has the keyboard saves the
// drawing under the name the Save As dialog is given, as from the view.
#include "grid_row.h"
#include "running_program.h"
#include "mouse_on_screen.h"
#include "save_as_answer.h"
#include "shown_drawing.h"
#include "document.h"
#include "properties_pane.h"
#include "settings_store.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// The shortcut is sent to the row's open editor, and success is judged by the document's new path,
// its cleared modified state and the line read back from the renamed file.
TEST(SaveAsFromThePane, CtrlShiftSInARowEditorReachesTheSaveAsDialog)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    settings::writeInt("dynInput", 0);
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "pane.dxf"));
    auto* pane = qobject_cast<PropertiesPane*>(shown.frame->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
    // The empty entry ends LINE, leaving one segment whose middle, (3, 4), is clicked below to
    // fill the pane.
    for (const char* line : {"LINE", "0,0", "6,8", ""})
        mouse.enter(QString::fromLatin1(line));
    shown.zoomTo(-2.0, -2.0, 12.0, 10.0);
    ASSERT_TRUE(mouse.click(mouse.pixelOf(3.0, 4.0)));
    PropertyGrid& grid = pane->grid();
    ASSERT_NO_FATAL_FAILURE(openRowEditor(grid, L"LineWidth"));
    QLineEdit* editor = grid.openEditor();
    editor->setFocus(Qt::OtherFocusReason);
    // The test is about a shortcut that starts in the editor, so the key is held back until the
    // application reports the editor as its focus widget.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == editor; }));

    const QString path = QString::fromStdString(run.files.file("renamed.dxf"));
    // The answer is set up before the key press, because the dialog comes up in response to that
    // key.
    SaveAsAnswer answer(path);
    QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    CTarvexDoc* document = shown.child->document();
    ASSERT_TRUE(waitFor([&] { return document->pathName() == path; })) << "Save As never asked for a name";
    // One proposed name means the dialog asked once, so the shortcut was not handled twice on its
    // way from the editor.
    EXPECT_EQ(answer.proposed.size(), 1);
    EXPECT_FALSE(document->isModified());
    // Only reading the file back needs ezdxf, so the path and modified checks have already run by
    // this point.
    ASSERT_TRUE(TARVEX_HAVE_EZDXF) << "ezdxf is not installed for Debian's python3";
    // The end point comes from the file at the new path, which shows that the drawing itself was
    // written there and not just the document renamed.
    EXPECT_EQ(ezdxfPrints("import sys, ezdxf; l = ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')[0]; "
                          "print(round(l.dxf.end.x, 6), round(l.dxf.end.y, 6))",
                          path.toStdString()),
              "6.0 8.0");
}

} // namespace
