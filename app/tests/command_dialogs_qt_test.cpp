#include "app_fixture.h"
#include "child_frame.h"
#include "command_dialogs_qt.h"
#include "layers_dialog.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"
#include "panes_command_window.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(FileDialogFilter, PairsBecomeDoubleSemicolonEntries)
{
    struct Row {
        const wchar_t* pairs;
        const char* expected;
    };
    const Row rows[] = {
        {CoordinateListFilter, "Coordinate list files (*.txt);;Any files (*.*)"},
        {L"Images|*.bmp;*.jpg||", "Images (*.bmp *.jpg)"},
        {L"Text (*.txt)|*.txt", "Text (*.txt)"},
        {L"", ""},
        {L"Lonely name", ""},
    };
    for (const Row& row : rows)
        EXPECT_EQ(fileDialogFilter(row.pairs), QString::fromLatin1(row.expected)) << QString::fromWCharArray(row.pairs).toStdString();
}

class CommandDialogsQt : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start());
        frame = app->mainFrame();
        child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
        ASSERT_NE(child, nullptr);
        input = frame->commandDialog->inputLine();
    }

    void type(const QString& text)
    {
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    }

    // Runs work on the modal dialog that opens next, from its own loop.
    static void whenModal(std::function<void(QWidget*)> work)
    {
        QTimer::singleShot(0, [work = std::move(work)] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            work(modal);
        });
    }

    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    QLineEdit* input = nullptr;
};

TEST_F(CommandDialogsQt, TheFrameInstallsItsDialogsUntilItGoes)
{
    EXPECT_NE(dynamic_cast<QtCommandDialogs*>(&commandDialogs()), nullptr);
    app.reset();
    EXPECT_EQ(dynamic_cast<QtCommandDialogs*>(&commandDialogs()), nullptr);
}

TEST_F(CommandDialogsQt, LayerOpensTheLayersDialogOfTheActiveDrawing)
{
    bool shown = false;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<CLayersDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        shown = true;
        dialog->newLayer();
        auto* editor = dialog->list()->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        QTest::keyClicks(editor, "Site");
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        dialog->accept();
    });
    const std::size_t layersBefore = child->drawing.layers.size();
    type(QStringLiteral("LAYER"));
    EXPECT_TRUE(shown);
    ASSERT_EQ(child->drawing.layers.size(), layersBefore + 1);
    bool found = false;
    for (const auto& [id, layer] : child->drawing.layers)
        found = found || layer.name == L"Site";
    EXPECT_TRUE(found);
    EXPECT_EQ(child->activeView->commandId, 0);
}

TEST_F(CommandDialogsQt, LayerCancelledChangesNothing)
{
    bool shown = false;
    whenModal([&](QWidget* modal) {
        shown = qobject_cast<CLayersDlg*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->reject();
    });
    const std::size_t layersBefore = child->drawing.layers.size();
    type(QStringLiteral("LAYER"));
    EXPECT_TRUE(shown);
    EXPECT_EQ(child->drawing.layers.size(), layersBefore);
}

TEST_F(CommandDialogsQt, ImptxtReadsTheChosenFileAndNothingWhenCancelled)
{
    QString offered;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        offered = dialog->nameFilters().join(QStringLiteral(";;"));
        dialog->reject();
    });
    type(QStringLiteral("IMPTXT"));
    EXPECT_EQ(offered, QStringLiteral("Coordinate list files (*.txt);;Any files (*.*)"));
    EXPECT_TRUE(child->drawing.model.entities.empty());
    EXPECT_TRUE(messages.isEmpty());

    const QString path = QString::fromStdString(files.path()) + QStringLiteral("/points.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("P1;3;4\n");
    }
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        static_cast<QDialog*>(dialog)->accept();
    });
    type(QStringLiteral("IMPTXT"));
    ASSERT_EQ(child->drawing.model.entities.size(), 2u);
    EXPECT_EQ(child->drawing.model.entities[0]->vertices[0].x, 3.0);
    EXPECT_EQ(child->drawing.model.entities[0]->vertices[0].y, 4.0);
}

} // namespace
