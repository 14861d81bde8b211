// The grid shows every name and value whole: in its column where there is
// room, else as the tooltip of its cell; a combo's list is as wide as its
// longest option.
#include "property_grid.h"
#include "property_grid_editors.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Creates the one QApplication that Qt allows per process; when an earlier test has already made
// it, the call does nothing.
void ensureApp()
{
    if (QApplication::instance())
        return;
    // QApplication keeps a reference to argc and the argv pointer for its whole life, so these are
    // static and outlive the call.
    static int argc = 1;
    static char name[] = "property_grid_whole_text_test";
    static char* argv[] = {name, nullptr};
    // Not deleted here: it serves the later tests until the process ends.
    new QApplication(argc, argv);
}

// A grid of a chosen width with one section, not yet on screen. Tests add their rows first, then
// call show(), and only then measure or send input.
struct ShownGrid {
    explicit ShownGrid(int width)
    {
        ensureApp();
        grid = std::make_unique<PropertyGrid>();
        grid->resize(width, 300);
        grid->FitNameColumnToLabels(90);
        section = grid->model().AddSection(L"Geometry");
    }

    // Waits for the window to be exposed and paints at once, so the checks that follow do not
    // depend on when the event loop would paint.
    void show()
    {
        grid->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
        grid->repaint();
    }

    // The tooltip at the point, empty when none shows.
    QString tooltipAt(QPoint p)
    {
        QToolTip::hideText(); // goes after a short delay
        // A tooltip left from the previous cell would be read as the answer for this one, so wait
        // until it is gone.
        EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        // The event carries the point in grid and in screen coordinates; sending it directly skips
        // the hover delay.
        QHelpEvent help(QEvent::ToolTip, p, grid->mapToGlobal(p));
        QApplication::sendEvent(grid.get(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // The text the grid paints in a rectangle of that width.
    QString painted(const std::wstring& text, int width) const
    {
        // elidedText gives the text back unchanged when it fits, so comparing the result with the
        // full text tells whether a cell has room.
        return grid->fontMetrics().elidedText(QString::fromStdWString(text), Qt::ElideRight, width);
    }

    std::unique_ptr<PropertyGrid> grid;
    int section = 0;
};

QPoint middle(const GridRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST(PropertyGridWholeText, NamesAndValuesShowWholeInTheirCellOrAsItsTooltip)
{
    struct Case {
        int gridWidth;
        const wchar_t* name;
        const wchar_t* value;
        bool nameWhole; // in the column, no tooltip needed
    };
    // The first and third cases differ only in the grid's width, so the width alone decides
    // whether that name is cut.
    const Case cases[] = {
        {360, L"Polynomial order", L"4", true},
        {360, L"Start X", L"xref-Site plan|A-ANNO-DIMS-ANNOTATION-LONG", true},
        {150, L"Polynomial order", L"4", false},
        {150, L"Def.point1 X", L"123456789.1234", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.name).toStdString() + " at " + std::to_string(c.gridWidth));
        ShownGrid shown(c.gridWidth);
        const int id = shown.grid->model().AddStringItem(shown.section, c.name, c.value, true);
        shown.grid->model().AddStringItem(shown.section, L"Length", L"1", false);
        shown.show();
        const PropertyGridItem& item = *shown.grid->model().FindItem(id);

        const QString fullName = QString::fromWCharArray(c.name);
        // The name has the column less 19 pixels: a column of 119 leaves 100 for text.
        const int nameRoom = shown.grid->nameColumnWidth() - 19;
        const bool nameWhole = shown.painted(c.name, nameRoom) == fullName;
        // Holds the table to the measured fit, so that both a whole and a cut name are really
        // tested.
        EXPECT_EQ(nameWhole, c.nameWhole);
        EXPECT_EQ(shown.tooltipAt(middle(item.nameRect)), nameWhole ? QString() : fullName);

        const QString fullValue = QString::fromWCharArray(c.value);
        // The value has its cell less 4 pixels. The table sets no expectation for it; the tooltip
        // only has to agree with the measurement.
        const int valueRoom = item.valueRect.right - item.valueRect.left - 4;
        const bool valueWhole = shown.painted(c.value, valueRoom) == fullValue;
        EXPECT_EQ(shown.tooltipAt(middle(item.valueRect)), valueWhole ? QString() : fullValue);
    }
}

TEST(PropertyGridWholeText, TheDividerDraggedByTheUserStays)
{
    ShownGrid shown(360);
    shown.grid->model().AddStringItem(shown.section, L"Polynomial order", L"4", true);
    shown.show();
    const int fitted = shown.grid->nameColumnWidth();
    // The column must have grown past the 90 given to the fit, or there would be no fitted width
    // for the drag to replace.
    ASSERT_GT(fitted, 90);

    // Middle of the second display row, under the section header: 30 for rows of 20 pixels.
    const int y = shown.grid->rowHeight() + shown.grid->rowHeight() / 2;
    QTest::mousePress(shown.grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(fitted, y));
    QTest::mouseMove(shown.grid.get(), QPoint(fitted - 30, y));
    QTest::mouseRelease(shown.grid.get(), Qt::LeftButton, Qt::NoModifier, QPoint(fitted - 30, y));
    const int dragged = shown.grid->nameColumnWidth();
    EXPECT_LT(dragged, fitted);

    // A new build of the rows, as every refresh of the palette makes.
    shown.grid->model().ResetContents();
    shown.section = shown.grid->model().AddSection(L"Geometry");
    shown.grid->model().AddStringItem(shown.section, L"Polynomial order", L"4", true);
    // The resize gives the grid one more occasion to fit the column again; the dragged width must
    // survive it exactly.
    shown.grid->resize(380, 300);
    EXPECT_EQ(shown.grid->nameColumnWidth(), dragged);
}

TEST(PropertyGridWholeText, AComboListIsAsWideAsItsLongestOption)
{
    ShownGrid shown(250);
    const std::wstring longest = L"xref-Site plan|A-ANNO-DIMS-ANNOTATION-LONG";
    // Option 0 is current and short, so the list's width has to come from the option at index 1.
    const int id = shown.grid->model().AddComboItem(shown.section, L"Layer", {L"0", longest, L"Walls"}, 0, true);
    shown.show();
    const PropertyGridItem& item = *shown.grid->model().FindItem(id);

    QTest::mouseClick(shown.grid.get(), Qt::LeftButton, Qt::NoModifier, middle(item.valueRect));
    QApplication::processEvents();
    GridComboCompletion* combo = shown.grid->openCombo();
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    const QRect longestRow = list->visualRect(list->model()->index(1, 0));
    EXPECT_GE(longestRow.width(), list->fontMetrics().horizontalAdvance(QString::fromStdWString(longest)));
    EXPECT_GE(list->width(), combo->width());
    combo->hidePopup();
}

} // namespace
