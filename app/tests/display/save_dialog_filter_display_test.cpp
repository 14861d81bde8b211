// The program's own Save As dialog, as Ctrl+Shift+S opens it in the window:
// it offers DXF only, proposes the drawing's name, and Esc leaves it with
// nothing saved.
#include "document.h"
#include "running_program.h"
#include "shown_drawing.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Looks for the user's modal window until a file dialog is up, reads it and
// presses Esc on it; a modal window of another kind is closed and named.
struct FileDialogWatch {
    QTimer timer;
    QElapsedTimer waited;
    QStringList filters;
    QString proposedName;
    bool acceptsSave = false;
    QString otherWindow;
    bool done = false;

    FileDialogWatch()
    {
        waited.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                done = waited.elapsed() > 30000;
                return;
            }
            if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
                filters = dialog->nameFilters();
                acceptsSave = dialog->acceptMode() == QFileDialog::AcceptSave;
                const QStringList chosen = dialog->selectedFiles();
                proposedName = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
                QTest::keyClick(dialog, Qt::Key_Escape);
            } else {
                otherWindow = QString::fromLatin1(modal->metaObject()->className());
                modal->close();
            }
            done = true;
            timer.stop();
        });
        timer.start(20);
    }
};

TEST(SaveDialog, CtrlShiftSOffersDxfOnlyAndEscSavesNothing)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ShownDrawing shown;
    ASSERT_TRUE(shown.open(run, "plan.dxf"));
    CTarvexDoc* document = shown.child->document();
    const QString before = document->pathName();

    shown.frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown.frame, 5000));
    shown.widget->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
    FileDialogWatch watch;
    pressKey(shown.frame, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return watch.done; }, 40000));

    EXPECT_TRUE(watch.otherWindow.isEmpty()) << watch.otherWindow.toStdString();
    EXPECT_EQ(watch.filters, QStringList{QStringLiteral("DXF Drawing (*.dxf)")});
    EXPECT_TRUE(watch.acceptsSave);
    EXPECT_EQ(watch.proposedName, QStringLiteral("plan.dxf"));
    EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_EQ(document->pathName(), before);
    EXPECT_EQ(QFileInfo(before).dir().entryList({QStringLiteral("*.dxf")}, QDir::Files),
              QStringList{QStringLiteral("plan.dxf")});
}

} // namespace
