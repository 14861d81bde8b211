/*
 * Drives a real PropertyGrid with synthetic mouse, key and wheel events and checks what can be
 * seen from outside: the open editor, the selection, the scroll position, the pixels and the
 * values in the model. The tests share a fixture that sets a fixed size, a fixed name column and
 * one section; they add rows and show the grid before sending input. Clicks are mostly aimed by
 * display row, counting section headers, so the order in which rows are added matters. Dialogs go
 * to a fake that answers at once, so no test waits for a user.
 */
#include "grid_dialogs.h"
#include "property_grid.h"
#include "property_grid_editors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

void ensureApp()
{
    if (QApplication::instance())
        return;
    // These must outlive the call, because QApplication keeps a reference to argc and the argv
    // pointer.
    static int argc = 1;
    static char name[] = "property_grid_widget_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// Answers the grid's dialogs from preset fields and records the calls. Choosing a file is always
// cancelled; choosing a colour is cancelled until a test sets colorOk.
class FakeDialogs : public GridDialogs {
public:
    bool colorOk = false;
    std::uint32_t color = 0;
    int colorDialogs = 0;
    std::vector<std::wstring> messages;

    bool chooseColor(QWidget*, std::uint32_t& chosen) override
    {
        ++colorDialogs;
        // A cancelled choice leaves the caller's colour as it was.
        if (colorOk)
            chosen = color;
        return colorOk;
    }
    bool chooseFile(QWidget*, const std::wstring&, const std::wstring&, std::wstring&) override { return false; }
    void showMessage(QWidget*, const std::wstring& text) override { messages.push_back(text); }
};

// A grid of 300 by 400 pixels whose divider stands at 150. The pixel positions used in the tests
// rest on these numbers, so change them together.
struct GridFixture {
    GridFixture()
    {
        ensureApp();
        grid = std::make_unique<PropertyGrid>();
        grid->setDialogs(&dialogs);
        grid->resize(300, 400);
        grid->SetNameColumnWidth(150);
        section = grid->model().AddSection(L"General");
    }

    void show()
    {
        grid->show();
        // Qt gives keyboard focus only inside the active window, and the in-place editors need it.
        QApplication::setActiveWindow(grid.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->repaint();
    }

    // Centre of the value cell of display row n (0 = the first header).
    QPoint value(int n) const { return {220, n * grid->rowHeight() + grid->rowHeight() / 2}; }
    // x 60 lies in the name column, as 220 in value() lies right of the divider. Neither allows
    // for scrolling, so both fit only scroll position 0. With rows of 20 pixels, row 2 gives y 50.
    QPoint name(int n) const { return {60, n * grid->rowHeight() + grid->rowHeight() / 2}; }

    void click(QPoint p)
    {
        QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::NoModifier, p);
        // Lets events queued by the click run before the test looks at the result.
        QApplication::processEvents();
    }

    // Declared before grid and so destroyed after it, since the grid is given its address.
    FakeDialogs dialogs;
    std::unique_ptr<PropertyGrid> grid;
    int section = 0;
};

TEST(PropertyGridWidget, InPlaceEditStartsWithFourDecimalsAndReportsOnlyChanges)
{
    GridFixture f;
    const int id = f.grid->model().AddDoubleItem(f.section, L"X", 2.5, L"", true);
    f.show();
    // Set up after the rows are added, so it counts only what the edits report.
    QSignalSpy changed(f.grid.get(), &PropertyGrid::itemChanged);

    f.click(f.value(1));
    ASSERT_NE(f.grid->openEditor(), nullptr);
    EXPECT_EQ(f.grid->openEditor()->text(), QStringLiteral("2.5000"));
    // Clicking away with the text unchanged reports nothing.
    f.click(f.name(0));
    EXPECT_EQ(f.grid->openEditor(), nullptr);
    EXPECT_EQ(changed.count(), 0);

    struct Case {
        const char* typed;
        int reports;
        double stored;
        int messages;
    };
    // The cases build on each other. "12abc" stores its leading number 12; the empty text and
    // "abc" then leave that 12 in place, and only "abc" brings a message.
    const Case cases[] = {{"7.25", 1, 7.25, 0}, {"12abc", 1, 12, 0}, {"", 0, 12, 0}, {"abc", 0, 12, 1}};
    int reports = 0;
    int messages = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f.click(f.value(1));
        ASSERT_NE(f.grid->openEditor(), nullptr);
        // Clears the field first: the empty case types nothing and would otherwise keep the old
        // text.
        QTest::keyClick(f.grid->openEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.grid->openEditor(), Qt::Key_Delete);
        QTest::keyClicks(f.grid->openEditor(), c.typed);
        QTest::keyClick(f.grid->openEditor(), Qt::Key_Return);
        QApplication::processEvents();
        // The spy and the message list are not emptied between cases, so the expectations are
        // running totals: reports go 1, 2, 2, 2 and messages 0, 0, 0, 1.
        reports += c.reports;
        messages += c.messages;
        EXPECT_EQ(changed.count(), reports);
        EXPECT_EQ(static_cast<int>(f.dialogs.messages.size()), messages);
        double v = 0;
        f.grid->model().GetItemDouble(id, v);
        EXPECT_EQ(v, c.stored);
        // Return closes the editor even when the text was refused.
        EXPECT_EQ(f.grid->openEditor(), nullptr);
    }

    // Esc puts the start text back and reports nothing.
    f.click(f.value(1));
    QTest::keyClicks(f.grid->openEditor(), "99");
    QTest::keyClick(f.grid->openEditor(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(changed.count(), reports);
    double v = 0;
    f.grid->model().GetItemDouble(id, v);
    EXPECT_EQ(v, 12);
}

TEST(PropertyGridWidget, ReadOnlyValuesSelectButOpenNothing)
{
    GridFixture f;
    const int id = f.grid->model().AddDoubleItem(f.section, L"Length", 3, L"%.4f", false);
    f.show();
    f.click(f.value(1));
    EXPECT_EQ(f.grid->selectedItem(), id);
    EXPECT_EQ(f.grid->openEditor(), nullptr);
}

TEST(PropertyGridWidget, ComboCompletesAndEnterSearchesAfterTheFirstOption)
{
    GridFixture f;
    const int id = f.grid->model().AddComboItem(f.section, L"Name", {L"Abc", L"Abcd"}, 0, true);
    const int layer = f.grid->model().AddComboItem(f.section, L"Layer", {L"ByLayer", L"ByBlock"}, 0, true);
    f.show();
    QSignalSpy changed(f.grid.get(), &PropertyGrid::itemChanged);

    f.click(f.value(1));
    GridComboCompletion* combo = f.grid->openCombo();
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->clear();
    // Both options begin with "Abc" and option 0 is current. Enter settles on index 1, "Abcd", not
    // on the exact match at 0, and so one change is reported.
    QTest::keyClicks(combo->lineEdit(), "Abc");
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toInt(), id);
    int index = -1;
    f.grid->model().GetItemInt(id, index);
    EXPECT_EQ(index, 1);

    f.click(f.value(2));
    combo = f.grid->openCombo();
    ASSERT_NE(combo, nullptr);
    combo->lineEdit()->clear();
    // "B" begins both options; the first one wins. The completed part is left selected, so further
    // typing would replace it.
    QTest::keyClicks(combo->lineEdit(), "B");
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("ByLayer"));
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("yLayer"));
    // Backspace removes only the selected completion, and the text must not be completed again at
    // once.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Backspace);
    EXPECT_EQ(combo->lineEdit()->text(), QStringLiteral("B"));
    (void)layer;
}

TEST(PropertyGridWidget, ColourListAsksForAColourOnItsLastEntry)
{
    GridFixture f;
    const int id = f.grid->model().AddColorListItem(
        f.section, L"Color", {{256, L"ByLayer"}, {0, L"ByBlock"}, {0x0000FF, L"Red"}, {0, L"Select..."}});
    f.show();
    QSignalSpy changed(f.grid.get(), &PropertyGrid::itemChanged);

    f.click(f.value(1));
    GridColorPopup* popup = f.grid->openColorPopup();
    ASSERT_NE(popup, nullptr);
    // The list opens on the current entry 0, so two steps down reach index 2, "Red", which needs
    // no dialog.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return);
    QApplication::processEvents();
    int index = -1;
    f.grid->model().GetItemInt(id, index);
    EXPECT_EQ(index, 2);
    EXPECT_EQ(f.dialogs.colorDialogs, 0);

    f.click(f.value(1));
    popup = f.grid->openColorPopup();
    ASSERT_NE(popup, nullptr);
    // The list now opens on index 2, so one step reaches the last entry.
    QTest::keyClick(popup, Qt::Key_Down);
    QTest::keyClick(popup, Qt::Key_Return); // "Select...", cancelled
    QApplication::processEvents();
    EXPECT_EQ(f.dialogs.colorDialogs, 1);
    // The cancelled choice is reported too: one change for "Red" and one for "Select...", which
    // stays the current entry.
    EXPECT_EQ(changed.count(), 2);
    f.grid->model().GetItemInt(id, index);
    EXPECT_EQ(index, 3);

    f.dialogs.colorOk = true;
    f.dialogs.color = 0x345678;
    f.click(f.value(1));
    // The last entry is already current, so Return alone asks for the colour again.
    QTest::keyClick(f.grid->openColorPopup(), Qt::Key_Return);
    QApplication::processEvents();
    f.grid->model().GetItemInt(id, index);
    // A colour taken from the dialog has no list index; it is read with GetItemColor instead.
    EXPECT_EQ(index, -1);
    std::uint32_t rgb = 0;
    f.grid->model().GetItemColor(id, rgb);
    EXPECT_EQ(rgb, 0x345678u);
}

TEST(PropertyGridWidget, DividerDragStopsAtAFifthOfTheWidth)
{
    GridFixture f;
    f.grid->model().AddIntegerItem(f.section, L"N", 1, L"", true);
    f.show();
    const int y = f.grid->rowHeight() + 3;
    // One pixel beside the divider at 150 still grabs it. The point is also inside the first
    // item's row, yet the press must not select that row.
    QTest::mousePress(f.grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(151, y));
    EXPECT_EQ(f.grid->selectedItem(), -1);
    QTest::mouseMove(f.grid.get(), QPoint(2, y));
    // x 2 lies below the lower limit of 60, and x 299 further down lies above the upper limit of
    // 240, so both moves are held at a limit.
    EXPECT_EQ(f.grid->nameColumnWidth(), 300 / 5);
    QTest::mouseMove(f.grid.get(), QPoint(299, y));
    EXPECT_EQ(f.grid->nameColumnWidth(), 300 * 4 / 5);
    QTest::mouseRelease(f.grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(299, y));
}

TEST(PropertyGridWidget, ExpandBoxTogglesAndTitleOnlyFocuses)
{
    GridFixture f;
    f.grid->model().AddIntegerItem(f.section, L"N", 1, L"", true);
    f.show();
    const int before = f.grid->GetContentHeight();
    // x 30 in the header hits the title, which takes the focus but hides no rows; the point (6, 8)
    // below hits the expand box.
    f.click(QPoint(30, f.grid->rowHeight() / 2));
    EXPECT_EQ(f.grid->focusedSection(), f.section);
    EXPECT_EQ(f.grid->GetContentHeight(), before);
    f.click(QPoint(6, 8));
    EXPECT_TRUE(f.grid->model().sections[0].collapsed);
    EXPECT_EQ(f.grid->GetContentHeight(), before - f.grid->rowHeight());
}

TEST(PropertyGridWidget, FocusWrapsAroundTheRows)
{
    GridFixture f;
    f.grid->model().AddIntegerItem(f.section, L"A", 1, L"", true);
    const int misc = f.grid->model().AddSection(L"Misc");
    const int last = f.grid->model().AddIntegerItem(misc, L"B", 1, L"", true);
    f.show();
    // Display rows are General 0, A 1, Misc 2 and B 3, so this clicks the last one. Down then
    // wraps to the first header, where no item is selected, and Up wraps back.
    f.click(f.name(3));
    EXPECT_EQ(f.grid->selectedItem(), last);
    QTest::keyClick(f.grid.get(), Qt::Key_Down);
    EXPECT_EQ(f.grid->focusedSection(), f.section);
    EXPECT_EQ(f.grid->selectedItem(), -1);
    QTest::keyClick(f.grid.get(), Qt::Key_Up);
    EXPECT_EQ(f.grid->selectedItem(), last);
    // The keys act on the section of the selected row, here Misc at index 1: '/' collapses it and
    // '*' expands it.
    QTest::keyClick(f.grid.get(), '/');
    EXPECT_TRUE(f.grid->model().sections[1].collapsed);
    QTest::keyClick(f.grid.get(), '*');
    EXPECT_FALSE(f.grid->model().sections[1].collapsed);
}

TEST(PropertyGridWidget, WheelScrollsThreeRowsPerNotch)
{
    GridFixture f;
    for (int i = 0; i < 60; ++i)
        f.grid->model().AddIntegerItem(f.section, L"Row " + std::to_wstring(i), i, L"", true);
    f.show();
    ASSERT_TRUE(f.grid->scrollBarShown());
    // A wheel notch is a delta of 120, negative towards the end of the rows. Half a notch must not
    // scroll; the two notches back at the end stop at 0.
    auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(100, 100), f.grid->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f.grid.get(), &event);
    };
    wheel(-60);
    EXPECT_EQ(f.grid->scrollPosition(), 0);
    wheel(-120);
    EXPECT_EQ(f.grid->scrollPosition(), 3 * f.grid->rowHeight());
    wheel(240);
    EXPECT_EQ(f.grid->scrollPosition(), 0);
}

TEST(PropertyGridWidget, ScrollBarAppearsWhenRowsFillTheWindow)
{
    GridFixture f;
    f.show();
    const int rows = 400 / f.grid->rowHeight();
    // With the header this makes one line fewer than fit. For rows of 20 pixels, rows is 20 and 18
    // items are added, giving 19 lines.
    for (int i = 1; i < rows - 1; ++i)
        f.grid->model().AddIntegerItem(f.section, L"Row " + std::to_wstring(i), i, L"", true);
    EXPECT_FALSE(f.grid->scrollBarShown());
    // Now the window is exactly rows lines high, and the last item makes the content equal to it:
    // the bar shows at equality, not only beyond it.
    f.grid->resize(300, rows * f.grid->rowHeight());
    f.grid->model().AddIntegerItem(f.section, L"Last", 0, L"", true);
    EXPECT_TRUE(f.grid->scrollBarShown());
}

TEST(PropertyGridWidget, EmptyGridIsShadedBelowItsFirstLine)
{
    GridFixture f;
    // Also removes the section that the fixture added, so there are no rows at all.
    f.grid->model().ResetContents();
    f.grid->SetBackColor(QColor(0x6E, 0x6E, 0x6E));
    f.grid->SetShadeColor(QColor(0x46, 0x46, 0x46));
    f.show();
    const QImage image = f.grid->grab().toImage();
    EXPECT_EQ(image.pixelColor(10, 0), QColor(0x6E, 0x6E, 0x6E));
    EXPECT_EQ(image.pixelColor(10, 5), QColor(0x46, 0x46, 0x46));
}

} // namespace

namespace {

TEST(PropertyGridWidget, FocusMovedPartlyOutOfViewScrollsItToTheTop)
{
    GridFixture f;
    for (int i = 0; i < 120; ++i)
        f.grid->model().AddIntegerItem(f.section, L"Row " + std::to_wstring(i), i, L"", true);
    f.show();
    ASSERT_TRUE(f.grid->scrollBarShown());
    f.grid->scrollBar()->setValue(400);
    f.grid->repaint();
    const int h = f.grid->rowHeight();
    // The last display row that is whole in the view; the next one is cut.
    int r = 0;
    // Steps on while the following row still ends inside the 400 pixel view. With rows of 18
    // pixels it stops at r = 43, which ends at 392; row 44 would end at 410.
    while ((r + 2) * h - 400 <= 400)
        ++r;
    const int top = r * h - 400;
    f.click(QPoint(60, top + h / 2));
    ASSERT_NE(f.grid->selectedItem(), -1);
    QTest::keyClick(f.grid.get(), Qt::Key_Down);
    // The new position is the top of the row moved to: 400 + 374 + 18 = 792, which is 44 rows of
    // 18.
    EXPECT_EQ(f.grid->scrollPosition(), 400 + top + h);
}

} // namespace
