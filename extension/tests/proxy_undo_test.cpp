/*
 * Checks how proxy changes are grouped into undo steps. A lone close that changes an entity makes
 * a step, an added line and its close share one, and everything between openUndoStep and
 * endCommand becomes one. Each test compares the depth of the undo stack, then undoes and looks at
 * the entities.
 */
#include "proxy_fixture.h"

#include "tarvex_extension.h"

namespace {

// What a module changes through its proxies comes back with UNDO.
class ProxyUndoTest : public ProxyTest {
protected:
    bool undo() { return drawing.undo.undo(drawing.model, nullptr, 0.0f); }
    bool redo() { return drawing.undo.redo(drawing.model, nullptr, 0.0f); }
};

TEST_F(ProxyUndoTest, AWriteBackIsAStepAfterTheEarlierOnes)
{
    mmLine& line = addLineEntity(0, 0, 10, 0);
    // Gives the stack a depth of 1 before the module acts, so the write-back must raise it to 2.
    pushEntityUndo(drawing.undo, line, true, nullptr, 0.0f); // as LINE records it
    TvDbObject* proxy = open(line.id, 1);
    ASSERT_NE(proxy, nullptr);
    proxy->color = 1;
    proxy->close();
    ASSERT_EQ(line.colorSetting, 1);
    EXPECT_EQ(drawing.undo.depth(), 2);

    ASSERT_TRUE(undo());
    EXPECT_NE(line.colorSetting, 1);
    EXPECT_FALSE(line.erased) << "UNDO reached the LINE before the module's change";
    ASSERT_TRUE(redo());
    EXPECT_EQ(line.colorSetting, 1);
}

TEST_F(ProxyUndoTest, AnAddedLineAndItsCloseAreOneStep)
{
    auto* proxy = new TvDbLine;
    proxy->addPoint(mmPoint(0, 0, 0));
    proxy->addPoint(mmPoint(10, 5, 0));
    addLine(proxy);
    // The id is read before close(), after which the proxy is not used again.
    const int32_t id = proxy->objectId;
    proxy->color = 3;
    proxy->close();
    mmObject* added = entity(id);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->colorSetting, 3);
    EXPECT_EQ(drawing.undo.depth(), 1);

    ASSERT_TRUE(undo());
    // Undoing an add marks the entity erased and keeps it in the model, so the pointer still
    // serves after undo and redo.
    EXPECT_TRUE(added->erased);
    ASSERT_TRUE(redo());
    EXPECT_FALSE(added->erased);
    EXPECT_EQ(added->colorSetting, 3);
}

TEST_F(ProxyUndoTest, EverythingAModuleCommandChangesIsItsOneStep)
{
    mmLine& line = addLineEntity(0, 0, 10, 0);
    view.openUndoStep(false);
    auto* added = new TvDbLine;
    added->addPoint(mmPoint(0, 5, 0));
    added->addPoint(mmPoint(10, 5, 0));
    addLine(added);
    const int32_t addedId = added->objectId;
    added->close();
    // Two separate opens of the same line. One undo has to go back past both colours, not just
    // from 4 to 2.
    for (int colour : {2, 4}) {
        TvDbObject* proxy = open(line.id, 1);
        ASSERT_NE(proxy, nullptr);
        proxy->color = colour;
        proxy->close();
    }
    view.endCommand();
    EXPECT_EQ(drawing.undo.depth(), 1);

    ASSERT_TRUE(undo());
    EXPECT_TRUE(entity(addedId)->erased);
    EXPECT_NE(line.colorSetting, 2);
    EXPECT_NE(line.colorSetting, 4);
}

} // namespace
