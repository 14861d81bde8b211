// Ctrl+Shift+S in the running program saves the drawing under the name the
// Save As dialog is given, from the view and from the command line, and the
// drawing goes on under that name.
#include "document.h"
#include "keyboard_typing.h"
#include "panes_command_window.h"
#include "running_program.h"
#include "save_as_answer.h"
#include "shown_drawing.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

const char* const LinesScript =
    "import ezdxf,sys; print(' '.join('%g,%g>%g,%g' % (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y) "
    "for e in ezdxf.readfile(sys.argv[1]).modelspace().query('LINE')))";

TEST(SaveAsKeys, CtrlShiftSSavesUnderTheChosenNameFromAnyFocus)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "first.dxf"));
    for (const char* line : {"LINE", "1,2", "3,4", ""})
        enterTyped(shown.frame, shown.widget, QString::fromLatin1(line));
    CTarvexDoc* document = shown.child->document();
    ASSERT_TRUE(document->isModified());

    struct Row {
        const char* keyboard;
        const char* name;   // given to the dialog
        const char* saved;  // the file written
        const char* before; // the name the dialog proposes
    };
    const Row rows[] = {
        {"view", "second.dxf", "second.dxf", "first.dxf"},
        {"command line", "third.dxf", "third.dxf", "second.dxf"},
        // Only DXF is written: a name typed without ".dxf" gets it.
        {"view", "step1", "step1.dxf", "third.dxf"},
        {"view", "plan.v2", "plan.v2.dxf", "step1.dxf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keyboard);
        QWidget* keyboard = QByteArray(row.keyboard) == "view" ? static_cast<QWidget*>(shown.widget)
                                                               : shown.frame->commandDialog->inputLine();
        const QString path = QString::fromStdString(run.files.file(row.saved));
        SaveAsAnswer answer(QString::fromStdString(run.files.file(row.name)));
        shown.frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.frame, 5000));
        keyboard->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        pressKey(shown.frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        ASSERT_TRUE(waitFor([&] { return document->pathName() == path; })) << "not saved as " << row.saved;
        ASSERT_EQ(answer.proposed.size(), 1) << "one dialog for one key press";
        EXPECT_EQ(QFileInfo(answer.proposed.value(0)).fileName(), QString::fromLatin1(row.before));
        EXPECT_FALSE(document->isModified());
        EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(run.files.file(row.name))) && QByteArray(row.name) != row.saved);
        if (!TARVEX_HAVE_EZDXF)
            continue;
        EXPECT_EQ(ezdxfPrints(LinesScript, path.toStdString()), "1,2>3,4");
    }
    // The file opened first was never written.
    if (TARVEX_HAVE_EZDXF) {
        EXPECT_EQ(ezdxfPrints(LinesScript, run.files.file("first.dxf")), "");
    }
}

} // namespace
