/*
 * Selects three lines in the running program, checks that the pane counts them, and applies one
 * Start X to all of them through the grid's model and signal. Clearing the selection must then
 * bring the pane back to "No selection".
 */
#include "app_fixture.h"

#include "child_frame.h"
#include "document.h"
#include "line.h"
#include "main_frame.h"
#include "my_view.h"
#include "pooled_entity.h"
#include "properties_pane.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

TEST(ProgramPalette, FillsThePropertiesPaneAndEditsTheActiveSelection)
{
    AppFixture f;
    ASSERT_TRUE(f.start());
    CMainFrame* main = f.app->mainFrame();
    auto* pane = qobject_cast<PropertiesPane*>(main->propertiesPalette);
    ASSERT_NE(pane, nullptr);
    auto* frame = qobject_cast<CChildFrame*>(main->mdiArea()->subWindowList().value(0));
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->activeView, nullptr);

    std::vector<mmLine*> lines;
    // The lines start at x = 0, 1 and 2, so the shared value 5 has to change each one.
    for (int i = 0; i < 3; ++i) {
        auto line = makePooledEntity<mmLine>();
        line->addPoint(mmPoint(i, 0, 0));
        line->addPoint(mmPoint(i, 5, 0));
        line->id = frame->activeView->nextEntityId();
        lines.push_back(line.get());
        AddEntity(frame->drawing.model, line);
    }
    SelectionSet* selection = frame->activeView->activeSelection();
    ASSERT_NE(selection, nullptr);
    for (const mmLine* line : lines)
        selection->add(line->id); // each change refreshes the palette
    EXPECT_EQ(pane->typeCombo().currentText(), QStringLiteral("Line (3)"));

    const int row = pane->propertiesPalette().rowId(RowStartX);
    // A model setter does not count as a user's edit, so itemChanged is emitted by hand; that
    // signal is what carries the 5 to the entities.
    pane->grid().model().SetItemDouble(row, 5);
    emit pane->grid().itemChanged(row);
    for (const mmLine* line : lines)
        EXPECT_EQ(line->vertices[0].x, 5.0);
    EXPECT_TRUE(frame->document()->isModified());

    selection->clear();
    EXPECT_EQ(pane->typeCombo().currentText(), QStringLiteral("No selection"));
}

} // namespace
