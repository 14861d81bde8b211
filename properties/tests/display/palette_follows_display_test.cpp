// The "Properties" pane in the running program: rows named apart, values
// that follow a typed edit, and the selection of the tab and drawing shown.
#include "grid_row.h"
#include "layer.h"
#include "object.h"
#include "mouse_on_screen.h"
#include "shown_drawing.h"
#include "panes.h"
#include "properties_pane.h"
#include "property_grid.h"
#include "settings_store.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A drawing with a second layer "Walls" and the line (0,0)-(6,8) drawn and
// clicked, so the pane shows it.
struct ClickedLine {
    // The drawing, its windows and the pane pointer are kept together for the tests. The pane
    // belongs to the main frame, and the pointer is null until open() has found it.
    ShownDrawing shown;
    PropertiesPane* pane = nullptr;

    // The ASSERTs only leave this function, so each test calls it under ASSERT_NO_FATAL_FAILURE
    // and stops if the setup failed.
    void open(AppFixture& run)
    {
        settings::writeInt("dynInput", 0);
        ASSERT_TRUE(shown.open(run, "palette_follows.dxf"));
        // The layer is written straight into the drawing's table under id 5, before the line is
        // selected, so that the pane finds it when it fills the Layer row.
        shown.child->drawing.layers[5] = Layer::makeDefault(5, L"Walls");
        pane = qobject_cast<PropertiesPane*>(shown.frame->propertiesPalette);
        ASSERT_NE(pane, nullptr);
        ASSERT_TRUE(shown.frame->propertiesPane->isVisible());
        MouseOnScreen mouse(shown.frame, shown.widget, shown.view);
        for (const char* line : {"LINE", "0,0", "6,8", ""})
            mouse.enter(QString::fromLatin1(line));
        shown.zoomTo(-2.0, -2.0, 12.0, 10.0);
        // (3, 4) is the middle of the line from (0, 0) to (6, 8).
        ASSERT_TRUE(mouse.click(mouse.pixelOf(3.0, 4.0)));
        const PropertyGridModel& model = pane->grid().model();
        // The Length row is there only while the line is selected, so its arrival shows that the
        // click has reached the pane.
        ASSERT_TRUE(waitFor([&] { return row(model, L"Length") != nullptr; }));
        // Rows get their place on the screen when painted.
        ASSERT_TRUE(waitFor([&] {
            const PropertyGridItem* length = row(model, L"Length");
            return length && length->valueRect.bottom > length->valueRect.top;
        }));
    }
};

QString shownName(const PropertyGrid& grid, const PropertyGridItem& item)
{
    // As the grid paints a name: cut to its column.
    const QFontMetrics metrics(grid.font());
    // elidedText returns a name unchanged if it fits and otherwise ends it with an ellipsis, so
    // comparing the result with the full name reveals a cut.
    return metrics.elidedText(QString::fromStdWString(item.name), Qt::ElideRight,
                              item.nameRect.right - item.nameRect.left - 19);
}

TEST(PaletteFollowsOnScreen, EveryRowOfALineShowsItsWholeDistinctName)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ClickedLine clicked;
    ASSERT_NO_FATAL_FAILURE(clicked.open(run));
    const PropertyGrid& grid = clicked.pane->grid();

    // The set spans all sections, so a name used in two different sections also counts as shown
    // twice.
    std::set<std::string> seen;
    for (const PropertyGridSection& section : grid.model().sections)
        for (const PropertyGridItem& item : section.items) {
            const std::string name = shownName(grid, item).toStdString();
            EXPECT_EQ(name, QString::fromStdWString(item.name).toStdString()) << "cut in the name column";
            // insert reports false in second when the name is already in the set.
            EXPECT_TRUE(seen.insert(name).second) << name << " shown twice";
        }
    for (const wchar_t* name : {L"Start X", L"Start Y", L"Start Z", L"End X", L"End Y", L"End Z"})
        EXPECT_NE(row(grid.model(), name), nullptr) << QString::fromWCharArray(name).toStdString();
}

TEST(PaletteFollowsOnScreen, LengthFollowsAStartXTypedIntoThePane)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ClickedLine clicked;
    ASSERT_NO_FATAL_FAILURE(clicked.open(run));
    PropertyGrid& grid = clicked.pane->grid();
    const PropertyGridItem* startX = row(grid.model(), L"Start X");
    ASSERT_NE(startX, nullptr);
    // The line runs from (0, 0) to (6, 8), and the square root of 36 + 64 is 10.
    ASSERT_EQ(formatItemValue(*row(grid.model(), L"Length")), L"10.0000");

    // The cell is worked out before the edit; afterwards the rows are looked up again, as the
    // refresh may have replaced the items behind startX.
    const QPoint cell((startX->valueRect.left + startX->valueRect.right) / 2,
                      (startX->valueRect.top + startX->valueRect.bottom) / 2);
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, cell);
    ASSERT_TRUE(waitFor([&] { return grid.openEditor() != nullptr; }));
    grid.openEditor()->selectAll();
    QTest::keyClicks(grid.openEditor(), "3");
    QTest::keyClick(grid.openEditor(), Qt::Key_Return);
    QCoreApplication::processEvents();

    const mmObject* line = nullptr;
    // The drawn line is the only entity expected here. Erased ones are passed over because they
    // stay in the list with a flag set.
    for (const auto& entity : clicked.shown.child->drawing.model.entities)
        if (!entity->erased)
            line = entity.get();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->vertices[0].x, 3.0);
    const PropertyGridItem* length = row(grid.model(), L"Length");
    ASSERT_NE(length, nullptr);
    // The sides are now 6 - 3 = 3 and 8, and the square root of 9 + 64 is 8.5440 to four places.
    EXPECT_EQ(formatItemValue(*length), L"8.5440"); // (3,0)-(6,8)
    EXPECT_EQ(formatItemValue(*row(grid.model(), L"Start X")), L"3.0000");
}

// The line stays selected on the model tab, so the pane must switch to the layout's own selection
// and not merely keep the last one.
TEST(PaletteFollowsOnScreen, ALayoutTabShowsItsOwnEmptySelection)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ClickedLine clicked;
    ASSERT_NO_FATAL_FAILURE(clicked.open(run));
    ASSERT_EQ(clicked.pane->typeCombo().currentText(), QStringLiteral("Line"));

    QTabBar* bar = clicked.shown.child->tabView()->tabBar();
    ASSERT_GE(bar->count(), 2);
    // The tab's text is checked first, so that the click on index 1 is known to go to a layout.
    ASSERT_EQ(bar->tabText(1), QStringLiteral("Layout1"));
    clicked.shown.frame->raise();
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(1).center());
    ASSERT_TRUE(waitFor([&] { return clicked.pane->typeCombo().currentText() == QStringLiteral("No selection"); }));
    EXPECT_EQ(row(clicked.pane->grid().model(), L"Length"), nullptr);
}

// The first drawing stays open with its line selected and its extra layer; neither may show once
// the new drawing is active.
TEST(PaletteFollowsOnScreen, CtrlNShowsTheNewDrawingsLayer)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ClickedLine clicked;
    ASSERT_NO_FATAL_FAILURE(clicked.open(run));
    CMainFrame* frame = clicked.shown.frame;
    const PropertyGridModel& model = clicked.pane->grid().model();
    ASSERT_EQ(row(model, L"Layer")->options, (std::vector<std::wstring>{L"0", L"Walls"}));

    QTest::keyClick(frame, Qt::Key_N, Qt::ControlModifier);
    // Two windows mean that the new drawing was added beside the old one and did not replace it.
    ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().size() == 2; }));
    ASSERT_TRUE(waitFor([&] { return clicked.pane->typeCombo().currentText() == QStringLiteral("No selection"); },
                        20000));
    const PropertyGridItem* layer = row(model, L"Layer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(formatItemValue(*layer), L"0");
    // Walls exists only in the first drawing, so its absence shows that the options were filled
    // again from the new one.
    EXPECT_EQ(layer->options, std::vector<std::wstring>{L"0"});
    EXPECT_EQ(row(model, L"Length"), nullptr);
}

} // namespace
