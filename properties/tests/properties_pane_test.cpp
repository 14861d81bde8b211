/*
 * Drives the pane with real mouse and key events and checks what reaches the drawing and where the
 * focus goes. The fixture selects three lines in a drawing, shows a pane on them and refreshes it,
 * so that a click at a computed row position opens that row's editor. Edits are then read from the
 * lines and from the recording host.
 */
#include "palette_fixture.h"
#include "pooled_entity.h"
#include "properties_pane.h"

#include "line.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Widgets need one application object per process, so it is made once and never deleted.
// QApplication keeps referring to argc and argv for its whole life, which is why they are static.
void ensureApp()
{
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "properties_pane_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

struct PaneFixture {
    DrawingData drawing;
    RecordingHost host;
    // Made in the constructor's body, because the application must exist before any widget does.
    std::unique_ptr<PropertiesPane> pane;
    std::vector<mmLine*> lines;

    PaneFixture()
    {
        ensureApp();
        drawing.reset();
        host.bound = &drawing;
        for (int i = 0; i < 3; ++i) {
            auto l = makePooledEntity<mmLine>();
            // The starts are (1, 1), (2, 1) and (3, 1) and the ends are all (9, 9), so only the
            // start's x varies.
            l->addPoint(mmPoint(i + 1, 1, 0));
            l->addPoint(mmPoint(9, 9, 0));
            l->id = drawing.model.nextEntityId();
            lines.push_back(l.get());
            AddEntity(drawing.model, l);
            drawing.model.selection.add(l->id, false);
        }
        pane = std::make_unique<PropertiesPane>(host);
        pane->resize(260, 500);
        pane->show();
        // Key focus goes only to widgets of an active window, which the focus test depends on.
        QApplication::setActiveWindow(pane.get());
        EXPECT_TRUE(QTest::qWaitForWindowExposed(pane.get()));
        pane->refreshValues();
        pane->grid().repaint();
    }

    // The value cell of display row n of the grid.
    QPoint value(int n) const { return {150, n * pane->grid().rowHeight() + pane->grid().rowHeight() / 2}; }
};

TEST(PropertiesPane, TypedStartPointMovesEverySelectedLine)
{
    PaneFixture f;
    EXPECT_EQ(f.pane->typeCombo().currentText(), QStringLiteral("Line (3)"));
    PropertyGrid& grid = f.pane->grid();
    // Counted from 0: General is 0, its rows 1 to 4, Geometry 5, and the start's x 6.
    const QPoint startX = f.value(6); // General and its four rows, then Geometry

    // A click into the row and away again leaves every line where it was.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, startX);
    ASSERT_NE(grid.openEditor(), nullptr);
    // The three lines start at different x: the row offers none of them.
    EXPECT_EQ(grid.openEditor()->text(), QString());
    // A point in display row 0, the General heading, so the click takes the focus away from the
    // editor.
    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, QPoint(30, 2));
    QApplication::processEvents();
    EXPECT_EQ(f.lines[0]->vertices[0].x, 1.0);
    EXPECT_EQ(f.lines[2]->vertices[0].x, 3.0);
    // Leaving the empty editor must not be taken as typing an empty value or zero.
    EXPECT_TRUE(f.host.modified.empty());

    QTest::mouseClick(&grid, Qt::LeftButton, Qt::NoModifier, startX);
    ASSERT_NE(grid.openEditor(), nullptr);
    grid.openEditor()->selectAll();
    QTest::keyClicks(grid.openEditor(), "5");
    QTest::keyClick(grid.openEditor(), Qt::Key_Return);
    QApplication::processEvents();
    for (const mmLine* l : f.lines)
        EXPECT_EQ(l->vertices[0].x, 5.0);
    EXPECT_EQ(f.host.modified.size(), 3u);
    // Each line is reported as modified, but the drawing is marked once for the whole edit.
    EXPECT_EQ(f.host.modifiedMarks, 1);
}

TEST(PropertiesPane, EnterAndEscapeMoveTheFocusOn)
{
    PaneFixture f;
    f.pane->typeCombo().setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(f.pane->typeCombo().hasFocus());
    QTest::keyClick(&f.pane->typeCombo(), Qt::Key_Return);
    EXPECT_TRUE(f.pane->grid().hasFocus());
    QTest::keyClick(&f.pane->grid(), Qt::Key_Escape);
    EXPECT_TRUE(f.pane->typeCombo().hasFocus());
    EXPECT_TRUE(f.pane->isVisible());
}

} // namespace
