// ATTRIBs that come from another drawing (a paste, an import of a file as a
// block) under a handle this drawing's own file gives a record with an
// extension dictionary: the save gives them nothing of that record, and the
// record keeps its own. Read back by ezdxf.

#include "../../files/tests/opened_drawing.h"
#include "app_state.h"
#include "block.h"
#include "block_ref.h"
#include "carried_record_copy.h"
#include "clipboard_operations.h"
#include "dxf_import_blocks.h"
#include "my_view.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Both drawings make the same records in the same order, so the handles
// match: the "other" drawing's ATTRIB (text "pasted") sits in a reference
// inside block OUTER, the receiving drawing's (text "mine") in model space
// with an extension dictionary holding an XRECORD.
const char* kMakeScript = R"PY(
import sys, ezdxf
receiving = sys.argv[1].endswith('receiving.dxf')
doc = ezdxf.new('R2000')
msp = doc.modelspace()
doc.blocks.new('TAG').add_attdef('NO', (0, 0))
outer = doc.blocks.new('HOLDER' if receiving else 'OUTER')
ref = (msp if receiving else outer).add_blockref('TAG', (20, 0))
ref.add_auto_attribs({'NO': 'mine' if receiving else 'pasted'})
print(ref.attribs[0].dxf.handle)
if receiving:
    xr = ref.attribs[0].new_extension_dict().add_xrecord('NOTE')
    xr.reset([(1, 'MINE')])
else:
    msp.add_blockref('OUTER', (0, 0))
doc.saveas(sys.argv[1])
)PY";

// Every ATTRIB of the file with what its extension dictionary holds.
const char* kReadScript = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for e in doc.entitydb.values():
    if e.dxftype() != 'ATTRIB' or e.is_alive is False:
        continue
    held = 'none'
    if e.has_extension_dict:
        xd = e.get_extension_dict()
        held = ','.join(t.value for t in xd['NOTE'].tags if t.code == 1) if 'NOTE' in xd else 'empty'
    print(e.dxf.text, held)
print('errors', len(doc.audit().errors))
)PY";

class PastedAttributeHandles : public EzdxfSaveTest {
protected:
    void SetUp() override
    {
        EzdxfSaveTest::SetUp();
        appState() = AppState{};
    }
    void TearDown() override { appState() = AppState{}; }

    // Makes the file and gives the handle of its ATTRIB.
    std::string make(const std::string& name)
    {
        const fs::path path = env.file(name);
        int exitCode = 0;
        const std::vector<std::string> printed = runEzdxfScript(env.path(), kMakeScript, path, exitCode);
        EXPECT_EQ(exitCode, 0) << testing::PrintToString(printed);
        return printed.empty() ? std::string() : printed.front();
    }

    std::vector<std::string> savedAttributes(OpenedDrawing& drawing)
    {
        const fs::path saved = env.file("saved.dxf");
        EXPECT_TRUE(drawing.save(saved));
        int exitCode = 0;
        std::vector<std::string> read = runEzdxfScript(env.path(), kReadScript, saved, exitCode);
        EXPECT_EQ(exitCode, 0) << testing::PrintToString(read);
        std::sort(read.begin(), read.end());
        return read;
    }
};

TEST_F(PastedAttributeHandles, AnAttributeFromAnotherDrawingTakesNothingOfTheRecordWithItsHandle)
{
    const std::string other = make("other.dxf");
    const std::string receiving = make("receiving.dxf");
    ASSERT_FALSE(other.empty());
    ASSERT_EQ(other, receiving); // the fixture's point
    const std::vector<std::string> expected = {"errors 0", "mine MINE", "pasted none"};

    {
        SCOPED_TRACE("pasted");
        startSessionLineTypes();
        OpenedDrawing source(env.file("other.dxf"));
        OpenedDrawing target(env.file("receiving.dxf"));
        ASSERT_TRUE(source.opened && target.opened);
        CMyView sourceView;
        sourceView.drawing = &source.drawing;
        for (const EntityPtr& entity : source.drawing.model.entities)
            if (entity->typeCode == EntityTypeBlockRef)
                source.drawing.model.selection.add(entity->id, false);
        copySelection(sourceView);
        CMyView targetView;
        targetView.drawing = &target.drawing;
        pasteClipboard(targetView, mmPoint(0, 50, 0));
        EXPECT_EQ(savedAttributes(target), expected);
    }
    {
        SCOPED_TRACE("imported");
        startSessionLineTypes();
        OpenedDrawing target(env.file("receiving.dxf"));
        ASSERT_TRUE(target.opened);
        ASSERT_TRUE(importDxfAsBlock(env.file("other.dxf"), L"PART", target.drawing, defaultDxfHost()).opened());
        EXPECT_EQ(savedAttributes(target), expected);
    }
}

// What a pasted ATTRIB keeps: its own drawing's objects, which the save
// maps by the handles; another drawing's would name unrelated ones.
TEST_F(PastedAttributeHandles, APastedAttributeKeepsItsPointersOnlyWithinItsDrawing)
{
    DrawingData source;
    source.reset();
    auto block = std::make_shared<mmBlock>(L"TAG", source.nextBlockId++, 0.0, 0.0, 0.0);
    addBlock(source.model, block);
    auto reference = makePooledEntity<mmBlockRef>();
    reference->setBlockById(block->blockId, source.model.blocks, nullptr, 1.0f);
    reference->id = source.model.nextEntityId();
    CarriedRecord attribute;
    attribute.pairs = {{0, L"ATTRIB"},   {5, L"2A"},     {100, L"AcDbEntity"}, {8, L"0"},
                       {347, L"3C"},     {390, L"3D"},   {100, L"AcDbText"},   {1, L"7"},
                       {1001, L"APP"},   {1005, L"2A"},  {1000, L"note"}};
    reference->attributes.push_back(attribute);
    AddEntity(source.model, reference);
    source.model.selection.add(reference->id, false);
    CMyView sourceView;
    sourceView.drawing = &source;
    copySelection(sourceView);

    DrawingData other;
    other.reset();
    // The pairs that name records, as the pasted ATTRIB holds them.
    const auto pointers = [](const std::vector<CarriedPair>& pairs) {
        std::vector<std::pair<int, std::wstring>> out;
        for (const CarriedPair& pair : pairs)
            if (pair.code == 5 || pair.code == 347 || pair.code == 390 || pair.code == 1005)
                out.emplace_back(pair.code, pair.value);
        return out;
    };
    struct Row {
        const char* name;
        DrawingData* target;
        std::vector<std::pair<int, std::wstring>> pointers;
    };
    const Row rows[] = {
        {"same drawing", &source, {{347, L"3C"}, {390, L"3D"}, {1005, L"2A"}}},
        {"another drawing", &other, {{1005, L"0"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMyView view;
        view.drawing = row.target;
        pasteClipboard(view, mmPoint(0, 0, 0));
        const auto& pasted = static_cast<const mmBlockRef&>(*row.target->model.entities.back());
        ASSERT_EQ(pasted.attributes.size(), 1u);
        EXPECT_EQ(pointers(pasted.attributes.front().pairs), row.pointers);
    }
    // The original is left as it was.
    EXPECT_EQ(pointers(reference->attributes.front().pairs), pointers(attribute.pairs));
}

// A file whose ATTRIB holds a pointer the save cannot give a meaning to:
// dropped on reading and named, the attribute stays.
TEST_F(PastedAttributeHandles, AnAttributesOtherPointerIsNamedAfterTheOpen)
{
    const fs::path path = env.file("linked.dxf");
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(env.path(), R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.blocks.new('TAG').add_attdef('NO', (0, 0))
ref = doc.modelspace().add_blockref('TAG', (0, 0))
ref.add_auto_attribs({'NO': '7'})
doc.saveas(sys.argv[1])
text = open(sys.argv[1]).read()
h = ref.attribs[0].dxf.handle
text = text.replace('ATTRIB\n  5\n%s\n' % h, 'ATTRIB\n  5\n%s\n340\n%s\n' % (h, ref.dxf.handle), 1)
open(sys.argv[1], 'w').write(text)
)PY",
                                                   path));
    startSessionLineTypes();
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    const std::string named = QString::fromStdWString(opened.named).toStdString();
    EXPECT_NE(named.find("1 ATTRIB reference"), std::string::npos) << named;
    int exitCode = 0;
    const fs::path saved = env.file("saved.dxf");
    ASSERT_TRUE(opened.save(saved));
    const std::vector<std::string> read = runEzdxfScript(env.path(), kReadScript, saved, exitCode);
    EXPECT_EQ(read, (std::vector<std::string>{"7 none", "errors 0"}));
}

} // namespace
