// COPY, ARRAY and MIRROR of a block reference whose ATTRIB has an extension
// dictionary, within the drawing that read it: the copies carry the ATTRIB's
// file handle, yet the save gives the dictionary to the original alone,
// whichever of them it writes first. Read back by ezdxf.

#include "../../files/tests/opened_drawing.h"
#include "app_state.h"
#include "block_ref.h"
#include "draw_order.h"
#include "mirror_array.h"
#include "my_view.h"
#include "selection_transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Makes one block reference at (20,0) whose single attribute owns a dictionary with a NOTE record
// holding 'MINE'. That text lets the reading script tell a kept dictionary from an empty or absent
// one.
const char* kMakeScript = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.blocks.new('TAG').add_attdef('NO', (0, 0))
ref = doc.modelspace().add_blockref('TAG', (20, 0))
ref.add_auto_attribs({'NO': '7'})
ref.attribs[0].new_extension_dict().add_xrecord('NOTE').reset([(1, 'MINE')])
doc.saveas(sys.argv[1])
)PY";

// Each ATTRIB as "x,y of its INSERT: what its dictionary holds", then the
// audit's errors.
const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for ref in doc.modelspace().query('INSERT'):
    for a in ref.attribs:
        held = 'none'
        if a.has_extension_dict:
            xd = a.get_extension_dict()
            held = ','.join(t.value for t in xd['NOTE'].tags if t.code == 1) if 'NOTE' in xd else 'empty'
        print('%g,%g: %s' % (ref.dxf.insert.x, ref.dxf.insert.y, held))
print('errors', len(doc.audit().errors))
)PY";

// The application state outlives a single test, so it is reset on both sides: earlier tests cannot
// affect this one, nor this one later ones.
class CopiedAttributeHandles : public EzdxfSaveTest {
protected:
    void SetUp() override
    {
        EzdxfSaveTest::SetUp();
        appState() = AppState{};
    }
    void TearDown() override { appState() = AppState{}; }
};

// Selects every block reference but the one with the id.
void selectOthers(CMyView& view, std::int32_t original)
{
    // The old selection is cleared first, and erased entities are passed over because the space's
    // list still holds them.
    EntitySpace& space = *view.activeSpace();
    space.selection.clear();
    for (const EntityPtr& entity : space.entities)
        if (entity && !entity->erased && entity->typeCode == EntityTypeBlockRef && entity->id != original)
            space.selection.add(entity->id, false);
}

TEST_F(CopiedAttributeHandles, OnlyTheOriginalAttributeKeepsItsDictionary)
{
    // Written once and opened afresh for each row, so that all rows start from the same file
    // handles.
    const fs::path made = env.file("made.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), kMakeScript, made));

    struct Row {
        const char* name;
        std::function<void(CMyView&)> duplicate;
        bool copiesFirst; // the copies sent to the front of the space's list
        std::vector<std::string> read;
    };
    // Copies in place, then moves by pointB - pointA, which is 50 up. The original has to stay at
    // (20,0).
    const auto copyUp = [](CMyView& view) {
        copySelectionInPlace(view);
        view.commandParams.pointA = mmPoint(0, 0, 0);
        view.commandParams.pointB = mmPoint(0, 50, 0);
        ASSERT_TRUE(moveSelection(view));
    };
    // Two rows and one column with a row distance of 50 give exactly one copy, at (20,50).
    const auto arrayUp = [](CMyView& view) {
        view.commandParams.ids = takeWorkList(view);
        view.commandParams.pointA = mmPoint(2, 1, 0); // rows, columns
        view.commandParams.pointB = mmPoint(0, 50, 0);
        ASSERT_TRUE(arraySelection(view));
    };
    // The mirror axis is the line x = 0, so the copy of the reference at x = 20 lands at x = -20.
    const auto mirrorLeft = [](CMyView& view) {
        view.commandParams.ids = takeWorkList(view);
        view.commandParams.pointA = mmPoint(0, 0, 0);
        view.commandParams.pointB = mmPoint(0, 10, 0);
        mirrorSelection(view);
    };
    // Listed in sorted order, because the output is sorted before the comparison: the order of the
    // references in the file changes with copiesFirst.
    const std::vector<std::string> above = {"20,0: MINE", "20,50: none", "errors 0"};
    const std::vector<std::string> left = {"-20,0: none", "20,0: MINE", "errors 0"};
    const Row rows[] = {
        {"COPY", copyUp, false, above},
        {"COPY, copy first", copyUp, true, above},
        {"ARRAY", arrayUp, false, above},
        {"ARRAY, copy first", arrayUp, true, above},
        {"MIRROR", mirrorLeft, false, left},
        {"MIRROR, copy first", mirrorLeft, true, left},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        startSessionLineTypes();
        OpenedDrawing opened(made);
        ASSERT_TRUE(opened.opened);
        CMyView view;
        view.drawing = &opened.drawing;
        EntitySpace& space = opened.drawing.model;
        ASSERT_EQ(space.entities.size(), 1u);
        const std::int32_t original = space.entities.front()->id;
        space.selection.add(original, false);
        // An ASSERT inside a lambda just leaves that lambda; this wrapper makes its failure end
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(row.duplicate(view));
        // Puts the copy ahead of the original in the list, so that the save meets the shared
        // attribute handle on the copy first. A save that gave the dictionary to the first holder
        // would pass the other rows and fail here.
        if (row.copiesFirst) {
            selectOthers(view, original);
            sendToBack(view);
            ASSERT_NE(space.entities.front()->id, original);
        }
        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        int exitCode = 0;
        std::vector<std::string> read = runEzdxfScript(env.path(), kReadScript, saved, exitCode);
        // Prints the script's output on failure, since it holds the reason.
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
        std::sort(read.begin(), read.end());
        EXPECT_EQ(read, row.read);
    }
}

} // namespace
