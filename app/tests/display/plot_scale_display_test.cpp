// PLOTSCALE as a user runs it on an A3 layout without a system printer: no
// printer window, the typed scale gives the viewport exactly its paper
// height times the scale as view height, and Ctrl+S saves that VIEWPORT as
// ezdxf reads it.
#include "a3_sheet_drawing.h"
#include "ctrl_s_save.h"
#include "running_program.h"
#include "shown_drawing.h"

#include "panes_command_window.h"

#include <QPrinterInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace {

// The view height of the saved drawing's 380 mm wide viewport on the A3
// sheet, as Python prints the number.
const char* const SavedViewHeightScript =
    "import ezdxf, sys\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "print([repr(v.dxf.view_height) for v in doc.layouts.get('A3 sheet').query('VIEWPORT') if v.dxf.width == 380])";

// Notes and closes any modal window that comes up while it watches.
struct ModalWatch {
    QTimer timer;
    QString seen;
    ModalWatch()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
        });
        timer.start(10);
    }
};

TEST(PlotScaleOnScreen, TypedScalesGiveTheSavedViewportExactlyItsPaperHeightTimesTheScale)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is missing";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a system printer is installed";
    const std::string path = run.files.file("sheet.dxf");
    CMainFrame* frame = nullptr;
    FirstView first;
    CMyView* sheet = nullptr;
    ASSERT_NO_FATAL_FAILURE(startOnA3Sheet(run, path, frame, first, sheet));
    QWidget* widget = first.child->widgetOfView(sheet);

    struct Row {
        const char* typed;
        const char* savedHeight;
    };
    const Row rows[] = {{"1:50", "['13000.0']"}, {"1:1", "['260.0']"}};
    for (const Row& row : rows) {
        ModalWatch watch;
        enterLine(frame, widget, QStringLiteral("PLOTSCALE"));
        EXPECT_EQ(sheet->commandId, 6331) << row.typed;
        EXPECT_TRUE(frame->commandDialog->inputLine()->text().startsWith(QStringLiteral("Specify plot scale")))
            << frame->commandDialog->inputLine()->text().toStdString();
        enterLine(frame, widget, QString::fromLatin1(row.typed));
        EXPECT_TRUE(waitFor([&] { return sheet->commandId == 0; })) << row.typed;
        EXPECT_TRUE(watch.seen.isEmpty()) << watch.seen.toStdString();
        saveWithCtrlS(run, frame, widget, first.child->document());
        EXPECT_FALSE(first.child->document()->isModified()) << row.typed;
        EXPECT_EQ(ezdxfPrints(SavedViewHeightScript, path), row.savedHeight) << row.typed;
    }
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
}

} // namespace
