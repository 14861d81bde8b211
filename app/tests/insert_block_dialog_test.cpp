/*
 * Tests the Insert Block dialog together with the importer that brings blocks from a DXF file into
 * a drawing. The fixture writes real DXF files to a temporary folder, and the tests replace the
 * dialog's file chooser so that browsing returns one of them. Results are read from the dialog's
 * list and chosen name, from the target drawing's blocks, and from the messages shown.
 */
#include "block.h"
#include "dialog_fixture.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_writer.h"
#include "insert_block_dialog.h"
#include "line.h"
#include "pooled_entity.h"
#include "temp_environment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

class InsertBlock : public DialogTest {
protected:
    InsertBlock() { drawing.reset(); }

    // A DXF file holding blocks of these names, each with one line, and two
    // lines in its model space when asked.
    QString writeDrawingWithBlocks(const QString& fileName, const QStringList& blockNames, bool withLines = false)
    {
        // The file's content is built in a separate drawing, so the blocks reach the drawing under
        // test only through an import.
        DrawingData source;
        source.reset();
        // Without withLines the loop ends before its first pass and model space stays empty.
        for (int i = 0; withLines && i < 2; ++i) {
            auto line = makePooledEntity<mmLine>();
            line->vertices.append(mmPoint(i, 0, 0));
            line->vertices.append(mmPoint(i, 5, 0));
            // Lines placed in model space take an id from the model before they are added, unlike
            // the line inside each block below.
            line->id = source.model.nextEntityId();
            AddEntity(source.model, line);
        }
        for (const QString& name : blockNames) {
            auto block = std::make_shared<mmBlock>(name.toStdWString(), source.nextBlockId++, 0, 0, 0);
            auto line = makePooledEntity<mmLine>();
            line->vertices.append(mmPoint(0, 0, 0));
            line->vertices.append(mmPoint(1, 1, 0));
            block->addObject(line);
            addBlock(source.model, block);
        }
        const std::filesystem::path path = folder.file(fileName.toStdString());
        std::wstring error;
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns a string.
        EXPECT_TRUE(writeDxfDrawing(path, source, nullptr, error)) << QString::fromStdWString(error).toStdString();
        return QString::fromStdString(path.string());
    }

    DrawingData drawing;
    ScopedTempDir folder;
};

} // namespace

// Accepting with nothing to choose still closes the dialog as accepted, with an empty name and an
// x of 0 for the caller to handle.
TEST_F(InsertBlock, NoBlocksGiveAnEmptyListAndAnEmptyName)
{
    CInsertBlkDlg dialog(drawingBlockImporter(drawing, defaultDxfHost()));
    dialog.show();
    EXPECT_EQ(dialog.blockList()->count(), 0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.chosenName().isEmpty());
    EXPECT_EQ(dialog.x(), 0.0);
}

TEST_F(InsertBlock, BrowsingChoosesThePickedFile)
{
    struct Case {
        const char* name;
        const char* file;
        QStringList blocks;
        bool withLines;      // the file's model space holds lines
        QStringList listed;  // after the drawing's "Door"
        const char* chosen;
    };
    // Model space lines become a block named after the file without its extension, so "TREE.dxf"
    // gives "TREE". That block is the one chosen, even when the file's own blocks are listed
    // before it. With blocks only, the first is chosen. "*U3" is not listed.
    const Case cases[] = {
        {"a drawing of lines", "TREE.dxf", {}, true, {"TREE"}, "TREE"},
        {"lines and blocks", "yard.dxf", {"Chair", "*U3"}, true, {"Chair", "yard"}, "yard"},
        {"blocks only", "two.dxf", {"Chair", "Table"}, false, {"Chair", "Table"}, "Chair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new target for each case keeps "Chair" from the second case from being found in the
        // third.
        DrawingData target;
        target.reset();
        const QString file = writeDrawingWithBlocks(c.file, c.blocks, c.withLines);
        CInsertBlkDlg dialog(drawingBlockImporter(target, defaultDxfHost()));
        dialog.addBlockName("Door");
        dialog.show();
        dialog.chooseFile = [&] { return file; };
        dialog.browse();
        QStringList listed;
        // Row 0 is the "Door" entry added above, so the comparison starts after it.
        for (int row = 1; row < dialog.blockList()->count(); ++row)
            listed.append(dialog.blockList()->itemText(row));
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(dialog.chosenName(), c.chosen);
        EXPECT_EQ(dialog.blockList()->currentText(), c.chosen);
        // The picked block must already be in the target drawing once browsing ends, before the
        // dialog is accepted.
        const mmBlock* block = target.findBlockByName(QString::fromLatin1(c.chosen).toStdWString());
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->entities.empty());
        EXPECT_TRUE(messages.isEmpty());
        // OK inserts what was picked.
        dialog.accept();
        EXPECT_EQ(dialog.chosenName(), c.chosen);
    }
}

TEST_F(InsertBlock, FilesWithoutBlocksOrUnreadableAreReported)
{
    const QString empty = writeDrawingWithBlocks("none.dxf", {});
    CInsertBlkDlg dialog(drawingBlockImporter(drawing, defaultDxfHost()));
    dialog.show();
    // The first file is valid but has neither blocks nor lines. The second was never written and
    // the third is a DWG name, and both of these give the other message. A failed pick leaves the
    // dialog usable for the next one.
    for (const QString& file : {empty, QString::fromStdString(folder.file("missing.dxf")), QString("PLAN.DWG")}) {
        dialog.chooseFile = [&] { return file; };
        dialog.browse();
    }
    EXPECT_EQ(messages, (QStringList{"No blocks found in selected drawing!",
                                     "Can't make block from selected drawing file!",
                                     "Can't make block from selected drawing file!"}));
}

TEST_F(InsertBlock, OnScreenGreysTheCoordinatesAndNumbersAreChecked)
{
    CInsertBlkDlg dialog(drawingBlockImporter(drawing, defaultDxfHost()));
    dialog.show();
    dialog.onScreenBox()->click();
    EXPECT_TRUE(dialog.onScreen());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_FALSE(dialog.coordinate(axis)->isEnabled());
    dialog.onScreenBox()->click();
    EXPECT_TRUE(dialog.coordinate(0)->isEnabled());

    // Coordinates are read from the start of the text up to the first character that does not fit,
    // so "3,5" gives 3 and "-2x" gives -2. "z" has no number at all, and the message names its
    // axis.
    dialog.coordinate(0)->setText("3,5");
    dialog.coordinate(1)->setText("-2x");
    dialog.coordinate(2)->setText("z");
    dialog.accept();
    EXPECT_EQ(messages, QStringList{"Z needs a number."});
    EXPECT_TRUE(dialog.isVisible());
    // A leading space and an exponent are both accepted, so this reads as 10. X and Y still hold
    // the text typed before the refusal.
    dialog.coordinate(2)->setText(" 1e1");
    dialog.accept();
    EXPECT_EQ(dialog.x(), 3.0);
    EXPECT_EQ(dialog.y(), -2.0);
    EXPECT_EQ(dialog.z(), 10.0);
}
