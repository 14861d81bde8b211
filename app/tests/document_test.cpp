/*
 * Starts the program with one new drawing and drives its document through saves, opens and closes,
 * checking the drawing data, the windows, the files on disk and the messages shown. The fixture
 * joins the application helper to the test, so a test sets the answer before the step that asks
 * and reads the messages afterwards. A module link that counts its calls is installed before the
 * start and taken out again before its object goes. The test of the file formats needs no running
 * program.
 */
#include "app_fixture.h"
#include "child_frame.h"
#include "document.h"
#include "drawing_data.h"
#include "dxf_writer.h"
#include "main_frame.h"
#include "my_view.h"
#include "screen_conversion.h"

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Counts what the modules would hear.
class CountingModules : public DrawingModuleLink {
public:
    void drawingOpened() override { ++opened; }
    void drawingClose() override { ++closed; }
    // One name more than the built-in ones, so the tests can tell that a command box also took in
    // the modules' commands: 60 + 1 = 61 items.
    std::vector<std::wstring> commandNames() override { return {L"MODCMD"}; }
    int opened = 0;
    int closed = 0;
};

// frame and doc belong to the drawing the start makes. A file opened by a test comes as a further
// window, so a window count of 1 means that nothing was added and 2 that one file was opened.
class Document : public ::testing::Test, public AppFixture {
protected:
    void SetUp() override
    {
        // Before start(), because the first drawing's command box already has to list MODCMD.
        installDrawingModuleLink(&modules);
        ASSERT_TRUE(start());
        // There may be no active child yet, and then the first window is taken. value(0) of an
        // empty list is null, which the assertion below catches.
        frame = app->mainFrame()->activeMdiChild();
        if (!frame)
            frame = qobject_cast<CChildFrame*>(app->mainFrame()->mdiArea()->subWindowList().value(0));
        ASSERT_NE(frame, nullptr);
        doc = frame->document();
    }
    // The modules member is destroyed before the AppFixture base, so a link left in place would
    // point to a dead object while the application shuts down.
    void TearDown() override { installDrawingModuleLink(nullptr); }

    int windowCount() const
    {
        // Pending deletes run first, so that a window just closed no longer counts.
        flushDeletes();
        return int(app->mainFrame()->mdiArea()->subWindowList().size());
    }

    QString path(const char* name) const { return QString::fromStdString(files.file(name)); }

    CountingModules modules;
    CChildFrame* frame = nullptr;
    CTarvexDoc* doc = nullptr;
};

TEST(DrawingFormat, ChosenByTheFileNamesOwnExtension)
{
    struct Case {
        const char* path;
        DrawingFormat format;
    };
    // Case does not matter and only the last extension counts: "drawing.dwg.dxf" is DXF. A dot in
    // a folder's name is not an extension, so "/d/old.dwg/drawing" has none and falls to DXF, as
    // an unknown one such as ".bak" does.
    for (const Case& c : {Case{"/d/drawing.DwG", DrawingFormat::Dwg}, Case{"/d/drawing.dwg", DrawingFormat::Dwg},
                          Case{"/d/drawing.dwg.dxf", DrawingFormat::Dxf}, Case{"/d/drawing", DrawingFormat::Dxf},
                          Case{"/d/old.dwg/drawing", DrawingFormat::Dxf}, Case{"/d/drawing.bak", DrawingFormat::Dxf}})
        EXPECT_EQ(drawingFormatOf(c.path), c.format) << c.path;
}

TEST_F(Document, NewDrawingHasLayerZeroAndStandardStyleAndTheModelTabLast)
{
    const DrawingData& drawing = frame->drawing;
    ASSERT_EQ(drawing.layers.size(), 1u);
    EXPECT_EQ(drawing.layers.begin()->first, 0);
    EXPECT_EQ(drawing.layers.begin()->second.name, L"0");
    ASSERT_EQ(drawing.dimStyles.size(), 1u);
    EXPECT_EQ(drawing.dimStyles.begin()->first, 0);
    EXPECT_EQ(drawing.dimStyles.begin()->second.name, L"Standard");
    // Id 0 is taken by the default layer and the default style, so the next ones handed out are 1.
    EXPECT_EQ(drawing.nextLayerId, 1);
    EXPECT_EQ(drawing.nextDimStyleId, 1);

    ASSERT_EQ(frame->views.size(), 2u);
    EXPECT_EQ(doc->modelView, frame->views[0]);
    EXPECT_EQ(frame->currentTab, 0);
    EXPECT_TRUE(doc->modelView->hoverEnabled);
    EXPECT_EQ(doc->title(), "Drawing1");
    EXPECT_FALSE(doc->isModified());

    // The command box: the 60 built-in names, then the modules' commands.
    const std::vector<std::wstring>& items = doc->modelView->commandBox.items;
    ASSERT_EQ(items.size(), 61u);
    EXPECT_EQ(items.front(), L"3DORBIT");
    EXPECT_EQ(items[59], L"ZOOM");
    EXPECT_EQ(items.back(), L"MODCMD");

    // The layout view is set up once, 100 ms later.
    EXPECT_EQ(frame->frameTimerInterval(CChildFrame::ViewSetupTimer), 100);
    // The handler is called directly instead of waiting for the timer. It has to stop the timer
    // itself, or the setup would run again.
    frame->timerFired(CChildFrame::ViewSetupTimer);
    EXPECT_FALSE(frame->isFrameTimerActive(CChildFrame::ViewSetupTimer));
    CMyView* layoutView = frame->views[1];
    EXPECT_TRUE(layoutView->isLayout);
    EXPECT_TRUE(layoutView->paperSpaceActive);
    EXPECT_FLOAT_EQ(layoutView->greyLevel, 1.0f);
    EXPECT_EQ(layoutView->commandBox.items.size(), 61u);
    // Setting up the layout view must not switch to it: the Model tab and its view stay the
    // current ones.
    EXPECT_EQ(frame->currentTab, 0);
    EXPECT_EQ(frame->activeView, frame->views[0]);
}

TEST_F(Document, SavingUnderADwgNameRenamesAndWritesNothing)
{
    const QString dwg = path("plan.dwg");
    const QString dxf = path("plan.dxf");
    doc->setModified(true);
    // False although the path changes: the document takes the .dxf name, but nothing is on disk
    // yet, so the drawing has to stay modified.
    EXPECT_FALSE(doc->doSave(dwg));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.front(), "Saving to *.DWG is not yet supported. File will be renamed to " + dxf +
                                    "\nPlease save again.");
    EXPECT_FALSE(QFileInfo::exists(dwg));
    EXPECT_FALSE(QFileInfo::exists(dxf));
    EXPECT_EQ(doc->pathName(), dxf);
    EXPECT_EQ(doc->title(), "plan.dxf");
    EXPECT_TRUE(doc->isModified());

    // The second save takes the name left by the first and needs no dialog.
    EXPECT_TRUE(doc->doFileSave());
    EXPECT_TRUE(QFileInfo::exists(dxf));
    EXPECT_FALSE(doc->isModified());
}

TEST_F(Document, OnlyABakSaveLeavesTheModifiedFlag)
{
    struct Case {
        const char* name;
        bool modifiedAfter;
    };
    for (const Case& c : {Case{"plan.bak", true}, Case{"plan.BAK", true}, Case{"plan.dxf", false},
                          Case{"plan.bak.dxf", false}}) {
        // Set anew in each round, since a DXF save clears the flag and the next row would then
        // prove nothing.
        doc->setModified(true);
        EXPECT_TRUE(doc->OnSaveDocument(path(c.name))) << c.name;
        EXPECT_TRUE(QFileInfo::exists(path(c.name))) << c.name;
        EXPECT_EQ(doc->isModified(), c.modifiedAfter) << c.name;
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Document, FailedWriteIsReportedAndTheDrawingStaysChanged)
{
    doc->setModified(true);
    // The save does not create the missing folder, so the write fails, and the flag must survive
    // so that closing still asks.
    EXPECT_FALSE(doc->OnSaveDocument(path("no-such-folder/plan.dxf")));
    ASSERT_EQ(messages.size(), 1);
    // The reason follows: here the folder that is not there.
    EXPECT_TRUE(messages.front().startsWith("Error saving DXF file!\n")) << messages.front().toStdString();
    EXPECT_TRUE(messages.front().contains("No such file or directory")) << messages.front().toStdString();
    EXPECT_TRUE(doc->isModified());
}

TEST_F(Document, OpeningReadsTheFileAndTellsTheModules)
{
    DrawingData saved;
    saved.reset();
    // The post-increment gives the layer the next free id and moves the counter on, which keeps
    // layer ids unique.
    Layer walls = Layer::makeDefault(saved.nextLayerId++, L"Walls");
    saved.layers.emplace(walls.id, walls);
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(path("walls.dxf").toStdString(), saved, nullptr, error));

    CTarvexDoc* opened = app->OpenDocumentFile(path("walls.dxf"));
    ASSERT_NE(opened, nullptr);
    // Only the opened file is counted; the new drawing made at the start does not call
    // drawingOpened().
    EXPECT_EQ(modules.opened, 1);
    EXPECT_EQ(opened->pathName(), path("walls.dxf"));
    EXPECT_EQ(opened->title(), "walls.dxf");
    CChildFrame* openedFrame = opened->childFrame;
    ASSERT_NE(openedFrame, nullptr);
    bool hasWalls = false;
    for (const auto& [id, layer] : openedFrame->drawing.layers)
        hasWalls = hasWalls || layer.name == L"Walls";
    EXPECT_TRUE(hasWalls);
    EXPECT_TRUE(openedFrame->views[0]->hoverEnabled);
    EXPECT_TRUE(openedFrame->views[1]->isLayout);
    EXPECT_EQ(windowCount(), 2);

    // The same file again brings its window to the front.
    EXPECT_EQ(app->OpenDocumentFile(path("walls.dxf")), opened);
    // Still the first drawing and walls.dxf: the second open returned the same document and added
    // no window.
    EXPECT_EQ(windowCount(), 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Document, TheLayoutTabShowsTheNameTheFileGivesIt)
{
    DrawingData saved;
    saved.reset();
    saved.addLayout().name = L"Sheet A";
    std::wstring error;
    ASSERT_TRUE(writeDxfDrawing(path("sheet.dxf").toStdString(), saved, nullptr, error));

    CTarvexDoc* opened = app->OpenDocumentFile(path("sheet.dxf"));
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->childFrame, nullptr);
    QTabWidget* tabs = opened->childFrame->tabView();
    // Every layout of a file has its tab, and a file of one layout has one.
    ASSERT_EQ(tabs->count(), 2);
    EXPECT_EQ(tabs->tabText(0), "Model");
    EXPECT_EQ(tabs->tabText(1), "Sheet A");
    // A drawing whose layout has no name keeps the default label.
    EXPECT_EQ(frame->tabView()->tabText(1), "Layout1");
}

TEST_F(Document, AnOpenedDrawingIsFittedToTheWindowAndItsLayoutHasAPaperFrame)
{
    // Two lines far from the origin, in x only.
    std::ofstream(files.file("far.dxf")) << "  0\nSECTION\n  2\nENTITIES\n"
                                            "  0\nLINE\n  8\n0\n 10\n20000.0\n 20\n0.0\n 11\n20100.0\n 21\n50.0\n"
                                            "  0\nLINE\n  8\n0\n 10\n20000.0\n 20\n50.0\n 11\n20100.0\n 21\n0.0\n"
                                            "  0\nENDSEC\n  0\nEOF\n";
    // The unnamed stream above ends with its statement, so the file is flushed and closed before
    // it is read here.
    CTarvexDoc* opened = app->OpenDocumentFile(path("far.dxf"));
    ASSERT_NE(opened, nullptr);
    CMyView* model = opened->childFrame->views[0];
    CMyView* layout = opened->childFrame->views[1];
    ASSERT_GT(model->clientWidth, 100);
    EXPECT_TRUE(model->coordOffsetActive);
    EXPECT_EQ(model->coordOffset.x, 20000.0);
    EXPECT_EQ(model->coordOffset.y, 0.0);
    // The crossing point of the two lines sits at the window's centre.
    int px = 0, py = 0;
    // Points are given relative to the offset. The lines cross at (20050, 25), which less (20000,
    // 0) is (50, 25).
    worldToScreen(50.0, 25.0, px, py, model->modelTransform);
    // One pixel of play for rounding and for the integer division of an odd size.
    EXPECT_NEAR(px, model->clientWidth / 2, 1);
    EXPECT_NEAR(py, model->clientHeight / 2, 1);

    // The layout knows the tab's size before it is shown: a paper frame
    // with the default page's proportions, and no viewport the file did not
    // have.
    EXPECT_EQ(layout->clientWidth, model->clientWidth);
    EXPECT_GT(layout->paperFrameHeight, 0);
    EXPECT_NEAR(double(layout->paperFrameWidth) / layout->paperFrameHeight, 4864.0 / 6408.0, 0.01);
    EXPECT_TRUE(layout->viewports().viewportIds.empty());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(Document, DamagedDwgFilesAreRefusedWithTheReadersMessageAndWhy)
{
    const struct {
        const char* bytes;
        const char* message;
    } rows[] = {
        {"AC1018", "Error reading DWG file!\nThe file ends at byte 6, before its "},
        {"XY1015 and then nothing a drawing holds", "Error reading DWG file!\nIt is not a DWG drawing."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bytes);
        messages.clear();
        // The mixed-case extension still has to lead to the DWG reader. Each row overwrites the
        // same file.
        QFile file(path("site.DwG"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(row.bytes);
        // Closed before the open, so that the buffered bytes are on disk.
        file.close();

        EXPECT_EQ(app->OpenDocumentFile(file.fileName()), nullptr);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.front().startsWith(QString::fromUtf8(row.message))) << messages.front().toStdString();
        EXPECT_EQ(modules.opened, 0);
        // The refused file leaves no empty window behind; only the drawing from the start remains.
        EXPECT_EQ(windowCount(), 1);
    }
}

TEST_F(Document, OpensDwgDrawings)
{
    const QString dwg = QStringLiteral(TARVEX_TESTDATA_DIR "/libredwg/example_2000.dwg");
    if (!QFileInfo::exists(dwg))
        GTEST_SKIP() << "test data not found";

    CTarvexDoc* opened = app->OpenDocumentFile(dwg);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(messages.isEmpty());
    ASSERT_NE(opened->drawing, nullptr);
    EXPECT_FALSE(opened->drawing->model.entities.empty());
    EXPECT_EQ(modules.opened, 1);
}

TEST_F(Document, ClosingTellsTheModulesTwice)
{
    frame->close();
    // One closed window makes two drawingClose() calls, so a module has to bear the second.
    EXPECT_EQ(modules.closed, 2);
    EXPECT_EQ(windowCount(), 0);
}

TEST_F(Document, ClosingAChangedDrawingAsksFirst)
{
    doc->setModified(true);
    answer = MessageAnswer::Cancel;
    frame->close();
    EXPECT_EQ(messages, QStringList{"Save changes to Drawing1?"});
    EXPECT_EQ(windowCount(), 1);
    // A cancelled close must not reach the modules, which would otherwise drop a drawing that is
    // still open.
    EXPECT_EQ(modules.closed, 0);

    answer = MessageAnswer::No;
    frame->close();
    EXPECT_EQ(windowCount(), 0);
    // Both calls come from this second close, the same two as for an unchanged drawing.
    EXPECT_EQ(modules.closed, 2);
}

} // namespace
