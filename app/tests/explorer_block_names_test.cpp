/*
 * Runs the whole program to check that a block name handed to INSERT from a list arrives
 * unchanged, even when it begins with underscores or dots. The test first fills the open drawing
 * with blocks, then sends the command and each name through the frame's explorer line, and answers
 * the resulting preview with a typed point. It reads the result from the view, the model's
 * entities and the command history.
 */
#include "app_fixture.h"
#include "block.h"
#include "block_ref.h"
#include "child_frame.h"
#include "command_dialogs_qt.h"
#include "line.h"
#include "main_frame.h"
#include "my_view.h"
#include "panes_command_window.h"
#include "pooled_entity.h"

#include <QMdiArea>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The id is taken from the child drawing's own counter, so each block added here gets a different
// one.
void addOneLineBlock(CChildFrame& child, const std::wstring& name)
{
    auto block = std::make_shared<mmBlock>(name, child.drawing.nextBlockId++, 0.0, 0.0, 0.0);
    auto line = makePooledEntity<mmLine>();
    line->addPoint(mmPoint(0, 0, 0));
    line->addPoint(mmPoint(1, 0, 0));
    block->addObject(line);
    addBlock(child.drawing.model, block);
}

// The explorer's double click as the main frame carries it out: INSERT, then
// the listed name. Beside each block lies one named as a typed word would be
// cut, so a name that lost its prefix would insert the wrong block.
TEST(ExplorerBlockNames, TheInsertedBlockIsTheOneNamedAsListed)
{
    AppFixture run;
    ASSERT_TRUE(run.start());
    CMainFrame* frame = run.app->mainFrame();
    auto* child = qobject_cast<CChildFrame*>(frame->mdiArea()->subWindowList().value(0));
    ASSERT_NE(child, nullptr);
    struct Row {
        const wchar_t* listed;
        const wchar_t* typedWordCut;
    };
    // "__Twice" loses just one underscore in its shortened twin, so that twin still starts with
    // one. "Plain" has no prefix to lose and therefore no twin.
    const Row rows[] = {
        {L"_ArchTick", L"ArchTick"}, {L"_.Lead", L"Lead"}, {L"._Both", L"Both"},
        {L".Dot", L"Dot"},           {L"__Twice", L"_Twice"}, {L"Plain", nullptr},
    };
    for (const Row& row : rows) {
        addOneLineBlock(*child, row.listed);
        if (row.typedWordCut)
            addOneLineBlock(*child, row.typedWordCut);
    }
    ExplorerCommandLineOfFrame explorerLine(*frame);
    for (const Row& row : rows) {
        const std::string name = QString::fromWCharArray(row.listed).toStdString();
        explorerLine.executeLine(QStringLiteral("INSERT"));
        explorerLine.sendLiteralText(QString::fromWCharArray(row.listed));
        CMyView* view = child->activeView;
        ASSERT_EQ(view->commandId, 5131) << name;
        ASSERT_NE(view->insertPreview, nullptr) << name;
        EXPECT_EQ(view->insertPreview->blockName, row.listed) << name;
        // The typed point completes the insertion and brings commandId back to 0, so the next row
        // starts with no command running.
        frame->commandDialog->model().executeLine(L"5,6");
        EXPECT_EQ(view->commandId, 0) << name;
    }
    int references = 0;
    for (const auto& entity : child->drawing.model.entities)
        references += dynamic_cast<mmBlockRef*>(entity.get()) ? 1 : 0;
    // Eleven blocks exist, six listed and five shortened, but each row places one reference.
    EXPECT_EQ(references, 6);
    EXPECT_EQ(frame->commandDialog->model().history.find(L"does not exist"), std::wstring::npos);
}

} // namespace
