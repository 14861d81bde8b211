/*
 * Drives the image export commands from the command line through to the file dialog and checks
 * what the user is offered and told. The fixture starts the program and types a command, while a
 * queued callback records the dialog's properties in the fixture and then answers it. The tests
 * read those recorded values after the dialog has closed.
 */
#include "app_fixture.h"
#include "child_frame.h"
#include "command_dialogs_qt.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ExportImageDialog : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start());
        frame = app->mainFrame();
        child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
        ASSERT_NE(child, nullptr);
        input = frame->commandDialog->inputLine();
    }

    // Types the command; the save dialog that opens is read, then answered
    // with the path (cancelled when empty).
    void exportWith(const char* command, const QString& path)
    {
        // Queued before the keys are sent, because the Return key does not come back until the
        // modal dialog is closed. The callback runs inside the dialog's own event loop, and it
        // holds its own copy of the path.
        QTimer::singleShot(0, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            saving = dialog->acceptMode() == QFileDialog::AcceptSave;
            if (path.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path);
            // QFileDialog declares accept() as protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        QTest::keyClicks(input, QString::fromLatin1(command));
        QTest::keyClick(input, Qt::Key_Return);
    }

    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    QLineEdit* input = nullptr;
    QString title;
    QStringList filters;
    bool saving = false;
};

TEST_F(ExportImageDialog, OffersTheImageTypesAndACancelWritesNothing)
{
    // Both commands must lead to the same dialog, and cancelling must leave no message and no
    // running command.
    for (const char* command : {"EXPTOIMG", "PLOTVIEW"}) {
        exportWith(command, QString());
        EXPECT_EQ(title, QStringLiteral("Export viewport to image file...")) << command;
        EXPECT_EQ(filters, QStringList{QStringLiteral("Image files (*.bmp *.jpg *.tif *.png *.gif)")}) << command;
        EXPECT_TRUE(saving);
        EXPECT_TRUE(messages.isEmpty());
        EXPECT_EQ(child->activeView->commandId, 0);
    }
}

TEST_F(ExportImageDialog, AViewWithoutPictureReportsTheFile)
{
    // The offscreen platform shows no GL view: nothing can be rendered.
    const QString path = QString::fromStdString(files.path()) + QStringLiteral("/plan.png");
    exportWith("EXPTOIMG", path);
    EXPECT_FALSE(QFileInfo::exists(path));
    // This has to stop the test on failure, since the next lines index the first message.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Error: "))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("plan.png"))) << messages[0].toStdString();
}

} // namespace
