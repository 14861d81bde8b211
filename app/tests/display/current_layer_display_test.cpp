// The current layer in the running program: typed CLAYER, the ribbon's
// current-layer button on a picked object, and the layer box picked with the
// mouse at the window widths users work at.
#include "mouse_on_screen.h"
#include "../app_fixture.h"
#include "running_program.h"
#include "child_frame.h"
#include "drawing_view_widget.h"
#include "layer_combo.h"
#include "main_frame.h"
#include "my_view.h"
#include "object.h"
#include "panes_command_window.h"
#include "render_state.h"
#include "ribbon.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Layers 0, WALLS and DOORS; one line on DOORS from (0, 0) to (100, 0).
const char* const LayeredDxf =
    "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n3\n"
    "  0\nLAYER\n  2\n0\n 70\n0\n 62\n7\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nWALLS\n 70\n0\n 62\n1\n  6\nCONTINUOUS\n"
    "  0\nLAYER\n  2\nDOORS\n 70\n0\n 62\n3\n  6\nCONTINUOUS\n  0\nENDTAB\n  0\nENDSEC\n"
    "  0\nSECTION\n  2\nENTITIES\n"
    "  0\nLINE\n  8\nDOORS\n 10\n0\n 20\n0\n 30\n0\n 11\n100\n 21\n0\n 31\n0\n"
    "  0\nENDSEC\n  0\nEOF\n";

// Fixture that opens the three-layer drawing in the running program before each test. SetUp leaves
// layer 0 current, so a test that ends on WALLS or DOORS has really changed something. The checks
// compare three things kept apart in the program: the drawing's current layer, the text in the
// layer box and the layer id stored on a new entity.
class CurrentLayerOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip here also keeps the test body from running, so the bodies may use frame and
        // drawing without a null check.
        if (!drawingViewsUseGL())
            GTEST_SKIP() << "no GL windows on this platform";
        const std::string path = run.files.file("layered.dxf");
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before the program opens it.
        std::ofstream(path) << LayeredDxf;
        ASSERT_TRUE(run.start({QString::fromStdString(path)}));
        frame = run.app->mainFrame();
        ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, shown));
        drawing = &shown.child->drawing;
        ASSERT_EQ(drawing->currentLayer, layerNamed(L"0"));
    }

    // Looks the id up by name each time, as the ids are given out when the file is read and the
    // tests can't know them beforehand. Gives -1 for a name the drawing lacks.
    int32_t layerNamed(const std::wstring& name) const
    {
        for (const auto& [id, layer] : drawing->layers)
            if (layer.name == name)
                return id;
        return -1;
    }

    // The newest entity that was not erased (a command's preview may follow it).
    const mmObject* newestEntity() const
    {
        // Walks back from the end of the list, passing over empty slots as well as erased
        // entities. Null means that nothing is left.
        for (auto it = drawing->model.entities.crbegin(); it != drawing->model.entities.crend(); ++it)
            if (*it && !(*it)->erased)
                return it->get();
        return nullptr;
    }

    // Trimmed, so that blanks round the name in the box don't count in the comparisons.
    QString comboText() const { return frame->layerCombo->currentText().trimmed(); }

    // Gives the main window this width and waits for the ribbon to lay out.
    bool showAtWidth(int width)
    {
        frame->resize(width, 900);
        RibbonCategoryPage* page = frame->ribbonBar->page(QStringLiteral("Home"));
        // A resize may take effect only later, so both sizes are polled: the window must have
        // exactly the width asked for and the Home page nearly all of it, more than 1180 for a
        // width of 1280. False if that never comes about.
        return waitFor([&] { return frame->width() == width && page->width() > width - 100; });
    }

    // Declared first and so destroyed last, after the members that point into the program it runs.
    AppFixture run;
    CMainFrame* frame = nullptr;
    FirstView shown;
    DrawingData* drawing = nullptr;
};

TEST_F(CurrentLayerOnScreen, TypedClayerPutsTheNextLineOnThatLayerAndTheBoxShowsIt)
{
    enterLine(frame, shown.widget, QStringLiteral("CLAYER"));
    enterLine(frame, shown.widget, QStringLiteral("WALLS"));
    EXPECT_EQ(drawing->currentLayer, layerNamed(L"WALLS"));
    EXPECT_EQ(comboText(), QStringLiteral("WALLS"));

    // The empty entry ends LINE, which would otherwise go on asking for points; commandId is back
    // at 0 once it has ended.
    for (const char* line : {"LINE", "0,50", "100,50", ""})
        enterLine(frame, shown.widget, QString::fromLatin1(line));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; }));
    const mmObject* drawn = newestEntity();
    ASSERT_NE(drawn, nullptr);
    // y = 50 tells the typed line from the one in the file, which lies at y = 0 on DOORS.
    EXPECT_DOUBLE_EQ(drawn->vertices[0].y, 50.0);
    EXPECT_EQ(drawn->layerId, layerNamed(L"WALLS"));

    // A name the drawing lacks says so and changes nothing.
    enterLine(frame, shown.widget, QStringLiteral("CLAYER"));
    enterLine(frame, shown.widget, QStringLiteral("ROOF"));
    EXPECT_EQ(drawing->currentLayer, layerNamed(L"WALLS"));
    EXPECT_EQ(comboText(), QStringLiteral("WALLS"));
    EXPECT_NE(frame->commandDialog->model().history.find(L"Layer \"ROOF\" not found!"), std::wstring::npos);
}

TEST_F(CurrentLayerOnScreen, TheLayerButtonMakesThePickedObjectsLayerCurrent)
{
    auto* widget = qobject_cast<DrawingViewWidget*>(shown.widget);
    ASSERT_NE(widget, nullptr);
    shown.view->zoomWindow(-20, -60, 120, 60, 0);
    shown.view->requestRegen();
    // The click has to meet the scene as drawn for the new zoom, so the redraw must be over first.
    ASSERT_TRUE(waitFor([&] { return !shown.view->sceneDirty; }));
    MouseOnScreen mouse(frame, widget, shown.view);
    // (50, 0) is the middle of the DOORS line, away from both its ends. No command is running, so
    // the click selects the line, and the button then works on that selection.
    ASSERT_TRUE(mouse.click(mouse.pixelOf(50, 0)));
    ASSERT_EQ(shown.view->getSelectedCount(), 1);

    auto* button = qobject_cast<QToolButton*>(frame->ribbonBar->button(QStringLiteral("Home"), 32781));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    // The length of the history before the press: the search below starts there and sees only what
    // the press itself added.
    const std::size_t mark = frame->commandDialog->model().history.size();
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    QCoreApplication::processEvents();
    EXPECT_EQ(drawing->currentLayer, layerNamed(L"DOORS"));
    EXPECT_EQ(comboText(), QStringLiteral("DOORS"));
    EXPECT_EQ(frame->commandDialog->model().history.find(L"Wrong command", mark), std::wstring::npos);
}

// The widths are tried from wide to narrow, which leaves the window 1280 wide for the pick that
// follows.
TEST_F(CurrentLayerOnScreen, TheLayerBoxIsOpenAtCommonWidthsAndAPickSetsTheLayer)
{
    // The panel is found by what it holds, not by its title, so the check follows the box wherever
    // it sits on the Home page.
    RibbonPanelWidget* panel = nullptr;
    for (RibbonPanelWidget* candidate : frame->ribbonBar->page(QStringLiteral("Home"))->panels())
        if (candidate->isAncestorOf(frame->layerCombo))
            panel = candidate;
    ASSERT_NE(panel, nullptr);
    RibbonPanelWidget* layers = frame->ribbonBar->panel(QStringLiteral("Home"), QStringLiteral("Layers"));
    ASSERT_NE(layers, nullptr);

    for (int width : {1600, 1280}) {
        SCOPED_TRACE(width);
        ASSERT_TRUE(showAtWidth(width));
        EXPECT_FALSE(panel->isCollapsed());
        EXPECT_FALSE(layers->isCollapsed());
        EXPECT_TRUE(frame->layerCombo->isVisible());
        // The box's rectangle in the window's own coordinates; contains() is true only if all of
        // it lies inside, so a box cut off at the right edge fails.
        const QRect box(frame->layerCombo->mapTo(frame, QPoint(0, 0)), frame->layerCombo->size());
        EXPECT_TRUE(frame->rect().contains(box)) << box.x() << "," << box.y();
    }

    // At 1280 the whole window is on the screen: open the box and pick WALLS.
    QComboBox* combo = frame->layerCombo;
    QTest::mouseClick(combo, Qt::LeftButton, Qt::NoModifier, combo->rect().center());
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(waitFor([&] { return list->isVisible(); }));
    // The list takes no release that comes within a double-click time of
    // its opening, as a user's quick press-drag-release would.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const int row = combo->findText(QStringLiteral("WALLS"));
    // findText gives -1 for a missing name, which would make the rectangle below an empty one.
    ASSERT_GE(row, 0);
    // visualRect is in the viewport's coordinates, which is why the click goes to the viewport and
    // not to the list itself.
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, item.center());
    // The list closing is the sign that the click was taken as a pick.
    ASSERT_TRUE(waitFor([&] { return !list->isVisible(); }));
    EXPECT_EQ(drawing->currentLayer, layerNamed(L"WALLS"));
    EXPECT_EQ(comboText(), QStringLiteral("WALLS"));

    // The keyboard is the command line's again: the next line, typed at
    // once, goes there and never to the box.
    EXPECT_EQ(frame->focusWidget(), frame->commandDialog->inputLine());
    typeKeys(frame, QStringLiteral("LINE"));
    pressKey(frame, Qt::Key_Return);
    // LINE is now running and waits for its first point, so the entries below give only points and
    // the empty line that ends it.
    EXPECT_EQ(shown.view->commandId, 4541);
    EXPECT_EQ(drawing->currentLayer, layerNamed(L"WALLS"));
    for (const char* line : {"0,-50", "100,-50", ""})
        enterLine(frame, shown.widget, QString::fromLatin1(line));
    ASSERT_TRUE(waitFor([&] { return shown.view->commandId == 0; }));
    const mmObject* drawn = newestEntity();
    ASSERT_NE(drawn, nullptr);
    // y = -50 again sets this line apart from the file's line at y = 0.
    EXPECT_DOUBLE_EQ(drawn->vertices[0].y, -50.0);
    EXPECT_EQ(drawn->layerId, layerNamed(L"WALLS"));
}

} // namespace
