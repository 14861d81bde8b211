/*
 * Runs the commands that open dialogs from the command line of a running application, then reads
 * the outcome from the active drawing, the view's commandId and the command history.
 * CommandDialogsQt starts the application and keeps the frame, drawing window and input line for
 * the tests. A test that expects a dialog registers its work with whenModal before it types the
 * line that opens the dialog, because the typed Return comes back only after the dialog has
 * closed. Results can therefore be checked straight after type().
 */
#include "app_fixture.h"
#include "block.h"
#include "block_ref.h"
#include "child_frame.h"
#include "command_dialogs_qt.h"
#include "display/first_view.h"
#include "hatch_dialogs.h"
#include "insert_block_dialog.h"
#include "line.h"
#include "layers_dialog.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"
#include "panes_command_window.h"
#include "pooled_entity.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPageSize>
#include <QPrinterInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(FileDialogFilter, PairsBecomeDoubleSemicolonEntries)
{
    struct Row {
        const wchar_t* pairs;
        const char* expected;
    };
    // Names and patterns alternate between bars, and semicolons inside a pattern turn into spaces:
    // Images with *.bmp;*.jpg becomes "Images (*.bmp *.jpg)". A name that already shows its
    // pattern is not given it twice, and a name without a pattern yields no entry.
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
        // value(0) gives null when there is no subwindow and the cast passes null on, so the
        // assertion below ends the set-up instead of a crash.
        child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
        ASSERT_NE(child, nullptr);
        input = frame->commandDialog->inputLine();
        // Start-up goes on in the event loop after start(), so wait until it is done before a test
        // types or counts layers.
        ASSERT_TRUE(waitFor([&] { return startUpDone(*child); }));
    }

    // An empty text sends Return alone, the answer that makes INSERT open its dialog.
    void type(const QString& text)
    {
        QTest::keyClicks(input, text);
        QTest::keyClick(input, Qt::Key_Return);
    }

    // Runs work on the modal dialog that opens next, from its own loop.
    // Runs work on the next modal dialog once it is up: a command may spin
    // the event loop before its dialog opens, so the timer looks again
    // until one is there (for at most five seconds).
    static void whenModal(std::function<void(QWidget*)> work)
    {
        auto* poll = new QTimer;
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        QObject::connect(poll, &QTimer::timeout, [poll, started, work = std::move(work)] {
            QWidget* modal = QApplication::activeModalWidget();
            // Generous: the hatch dialog draws its pattern pictures first, slow on a loaded machine.
            if (!modal && started->elapsed() < 30000)
                return;
            // Stop before running the work: the work may process events itself, and a further tick
            // would run it a second time. deleteLater() is used because the timer is still
            // emitting the signal that called this lambda.
            poll->stop();
            poll->deleteLater();
            ASSERT_NE(modal, nullptr);
            work(modal);
        });
        poll->start(5);
    }

    CMainFrame* frame = nullptr;
    CChildFrame* child = nullptr;
    QLineEdit* input = nullptr;
};

TEST_F(CommandDialogsQt, TheFrameInstallsItsDialogsUntilItGoes)
{
    EXPECT_NE(dynamic_cast<QtCommandDialogs*>(&commandDialogs()), nullptr);
    app.reset();
    // commandDialogs() has to return an object even without a frame, since the reference is cast
    // here; only its type has changed.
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
        // Qt's item delegates commit an edit ended by Return through a queued call, so the name
        // must be delivered before accept() closes the dialog.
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
    // commandId 0 means no command is running, so LAYER has ended with its dialog.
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
        // The inner block closes the file, so its text is written out before IMPTXT opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("P1;3;4\n");
    }
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(path);
        // QFileDialog declares accept() protected; the call through QDialog is allowed and still
        // reaches the override.
        static_cast<QDialog*>(dialog)->accept();
    });
    type(QStringLiteral("IMPTXT"));
    // The single line P1;3;4 makes two entities, the first with its vertex at x 3 and y 4.
    ASSERT_EQ(child->drawing.model.entities.size(), 2u);
    EXPECT_EQ(child->drawing.model.entities[0]->vertices[0].x, 3.0);
    EXPECT_EQ(child->drawing.model.entities[0]->vertices[0].y, 4.0);
}

// Block "B1" of one line in the active drawing.
void addBlockB1(CChildFrame& child)
{
    auto block = std::make_shared<mmBlock>(L"B1", child.drawing.nextBlockId++, 0.0, 0.0, 0.0);
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(1, 0, 0));
    block->addObject(line);
    addBlock(child.drawing.model, block);
}

// Picks the block references out of the model in entity order. The pointers are borrowed: the
// model keeps its entities, so fetch them again after a command that may change it.
std::vector<mmBlockRef*> referencesOf(CChildFrame& child)
{
    std::vector<mmBlockRef*> out;
    for (auto& e : child.drawing.model.entities)
        if (auto* r = dynamic_cast<mmBlockRef*>(e.get()))
            out.push_back(r);
    return out;
}

TEST_F(CommandDialogsQt, InsertWithEnterOpensTheInsertBlockDialog)
{
    addBlockB1(*child);
    QStringList offered;
    whenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<CInsertBlkDlg*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->blockList()->count(); ++i)
            offered.append(dialog->blockList()->itemText(i));
        dialog->coordinate(0)->setText(QStringLiteral("30"));
        dialog->coordinate(1)->setText(QStringLiteral("30"));
        dialog->accept();
    });
    type(QStringLiteral("INSERT"));
    type(QString());
    EXPECT_TRUE(offered.contains(QStringLiteral("B1")));
    std::vector<mmBlockRef*> refs = referencesOf(*child);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->blockName, L"B1");
    EXPECT_EQ(refs[0]->vertices[0].x, 30.0);
    EXPECT_EQ(refs[0]->vertices[0].y, 30.0);
    EXPECT_EQ(child->activeView->commandId, 0);

    // Cancelling is not silent: the history gets the missing block error, and the reference from
    // the first run stays the only one.
    whenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    type(QStringLiteral("INSERT"));
    type(QString());
    EXPECT_NE(frame->commandDialog->model().history.find(L"Error: Block definition for given name does not exist!"),
              std::wstring::npos);
    EXPECT_EQ(referencesOf(*child).size(), 1u);
}

TEST_F(CommandDialogsQt, HatchWithEnterOpensThePatternDialog)
{
    // Four sides of a square of 10 by 10, each starting where the last one ended, so the outline
    // is closed. The first element spells out std::pair because no type can be deduced from the
    // bare braces after it.
    for (const auto& [a, b] : {std::pair{mmPoint(0, 0, 0), mmPoint(10, 0, 0)}, {mmPoint(10, 0, 0), mmPoint(10, 10, 0)},
                               {mmPoint(10, 10, 0), mmPoint(0, 10, 0)}, {mmPoint(0, 10, 0), mmPoint(0, 0, 0)}}) {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(a);
        line->addPoint(b);
        line->shown = true;
        line->updateGrips();
        line->updateExtent();
        line->id = child->drawing.model.nextEntityId();
        AddEntity(child->drawing.model, line);
    }
    type(QStringLiteral("HATCH"));
    for (auto& e : child->drawing.model.entities)
        child->activeView->addToSelection(e->id, false);
    bool shown = false;
    whenModal([&](QWidget* modal) {
        shown = qobject_cast<CInsertHatchDlg*>(modal) != nullptr;
        static_cast<QDialog*>(modal)->reject();
    });
    // Two bare Returns follow the selection; the poll set up above catches the dialog whichever of
    // them opens it.
    type(QString());
    type(QString());
    EXPECT_TRUE(shown);
    EXPECT_NE(frame->commandDialog->model().history.find(L"Warning: Pattern not choosen. Solid assigned as default!"),
              std::wstring::npos);
    EXPECT_EQ(child->activeView->commandId, 0);
}

TEST_F(CommandDialogsQt, TheExplorersDoubleClickInsertsThroughTheCommandLine)
{
    addBlockB1(*child);
    ExplorerCommandLineOfFrame explorerLine(*frame);
    explorerLine.executeLine(QStringLiteral("INSERT"));
    explorerLine.sendLiteralText(QStringLiteral("B1"));
    // The name sent as text has answered the block question, so INSERT already waits for the point
    // and no dialog opens.
    EXPECT_EQ(child->activeView->commandId, 5131);
    EXPECT_EQ(frame->commandDialog->model().prompt, L"Specify point to insert block reference: ");
    type(QStringLiteral("5,6"));
    std::vector<mmBlockRef*> refs = referencesOf(*child);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->vertices[0].x, 5.0);
}

// PLOTSCALE without a system printer has nothing to choose: it asks for the
// scale at once, on the page Ctrl+P prints on (a metric drawing's A4), and
// no window comes up.
TEST_F(CommandDialogsQt, PlotScaleWithoutAPrinterAsksForTheScaleOnThePdfPage)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "a system printer is installed";
    QString modalSeen;
    QTimer watch;
    // whenModal would fail without a dialog, so this watch only records the class of a window that
    // appears and closes it, which keeps type() from blocking.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalSeen = QString::fromLatin1(modal->metaObject()->className());
            modal->close();
        }
    });
    watch.start(5);
    type(QStringLiteral("PLOTSCALE"));
    QTest::qWait(100);
    watch.stop();
    EXPECT_TRUE(modalSeen.isEmpty()) << modalSeen.toStdString();
    CMyView* view = child->activeView;
    EXPECT_EQ(view->commandId, 6331);
    EXPECT_TRUE(input->text().startsWith(QStringLiteral("Specify plot scale, 1[mm] = <"))) << input->text().toStdString();
    ASSERT_GT(view->printerDpi, 0);
    // The page is measured in pixels at the printer resolution: at 72 dpi A4 would be 595 by 842.
    const QSize a4 = QPageSize(QPageSize::A4).sizePixels(view->printerDpi);
    EXPECT_EQ(view->physicalWidth, a4.width());
    EXPECT_EQ(view->physicalHeight, a4.height());

    type(QStringLiteral("1:1"));
    EXPECT_EQ(view->commandId, 0);
    // commandId is 0 after a cancel too, so the history is needed to tell the two endings apart.
    EXPECT_FALSE(frame->commandDialog->historyText().contains(QStringLiteral("*Cancel*")))
        << frame->commandDialog->historyText().toStdString();
}

} // namespace
