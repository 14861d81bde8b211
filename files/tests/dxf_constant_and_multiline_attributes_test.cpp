// Attributes of the forms other writers make, by ezdxf: a constant
// attribute definition (flag 2) is drawn in every reference of its block as
// a part of it, and a multi-line attribute (an R2018 ATTRIB or ATTDEF
// holding an MTEXT) is drawn as its MTEXT; a save adds no ATTRIB and keeps
// the multi-line ones as read, moved with their reference.

#include "ezdxf_runner.h"
#include "opened_drawing.h"

#include "block_ref.h"
#include "entity_types.h"
#include "mtext.h"
#include "text.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const fixtureScript = R"PY(
import sys, ezdxf
from ezdxf.entities import MText
d = ezdxf.new('R2018')
d.layers.add('RED', color=1)
m = d.modelspace()
b = d.blocks.new('TB')
b.add_line((0, 0), (40, 0))
b.add_attdef('TITLE', (2, 2), dxfattribs={'height': 2, 'flags': 2}).dxf.text = 'CONSTVAL'
b.add_attdef('SECRET', (2, 6), dxfattribs={'height': 2, 'flags': 3}).dxf.text = 'HIDDENVAL'
def multiline(attribute, at, text):
    mt = MText.new(dxfattribs={'insert': at, 'char_height': 1, 'attachment_point': 1})
    mt.text = text
    attribute.set_mtext(mt)
multiline(b.add_attdef('FIXED', (2, -4), dxfattribs={'height': 1, 'flags': 2}), (2, -4), 'FIX1\\PFIX2')
multiline(b.add_attdef('NOTE', (2, 12), dxfattribs={'height': 1}), (2, 12), 'DEF1\\PDEF2')
r = m.add_blockref('TB', (100, 50), dxfattribs={'layer': 'RED'})
multiline(r.add_attrib('NOTE', 'x', (102, 62), dxfattribs={'height': 1}), (102, 62), 'LINE1\\PLINE2\\PLINE3')
m.add_blockref('TB', (200, 50), dxfattribs={'rotation': 90, 'xscale': 2, 'yscale': 2})
m.add_blockref('TB', (300, 50), dxfattribs={'xscale': -1})
d.saveas(sys.argv[1])
)PY";

// Where each reference must show its constant texts: the definitions'
// points through the reference's transform.
const char* const placesScript = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for i, r in enumerate(d.modelspace().query('INSERT')):
    for a in d.blocks[r.dxf.name].query('ATTDEF'):
        if a.dxf.flags & 3 == 2:
            p = r.matrix44().transform(a.dxf.insert)
            print(i, a.dxf.tag, '%.9f %.9f' % (p.x, p.y))
)PY";

// What a save must keep: every reference's ATTRIBs, every definition, and
// the multi-line ones' MTEXT.
const char* const keptScript = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
def show(a):
    line = [a.dxftype(), a.dxf.tag, a.dxf.text, a.dxf.flags, a.has_embedded_mtext_entity]
    if a.has_embedded_mtext_entity:
        v = a.virtual_mtext_entity().dxf
        line += [a.plain_mtext(), v.insert, v.char_height, v.attachment_point]
    print(*line)
for r in d.modelspace().query('INSERT'):
    print('INSERT', r.dxf.insert, len(r.attribs))
    for a in r.attribs:
        show(a)
for a in d.blocks['TB'].query('ATTDEF'):
    show(a)
)PY";

std::vector<mmBlockRef*> referencesOf(DrawingData& drawing)
{
    std::vector<mmBlockRef*> references;
    for (const EntityPtr& entity : drawing.model.entities)
        if (entity->typeCode == EntityTypeBlockRef)
            references.push_back(static_cast<mmBlockRef*>(entity.get()));
    return references;
}

// The reference's children that are texts, by their string.
std::map<std::wstring, const mmTextBase*> textChildren(const mmBlockRef& reference)
{
    std::map<std::wstring, const mmTextBase*> texts;
    for (const EntityPtr& child : reference.children)
        if (child->typeCode == EntityTypeText || child->typeCode == EntityTypeMText)
            texts[static_cast<const mmTextBase&>(*child).text] = static_cast<const mmTextBase*>(child.get());
    return texts;
}

class OtherWritersAttributes : public EzdxfSaveTest {
protected:
    void SetUp() override
    {
        EzdxfSaveTest::SetUp();
        if (IsSkipped())
            return;
        folder = env.path();
        fixture = folder / "attributes.dxf";
        ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder, fixtureScript, fixture));
    }

    std::vector<std::string> ezdxfLines(const char* script, const fs::path& dxf)
    {
        int exitCode = 0;
        std::vector<std::string> lines = runEzdxfScript(folder, script, dxf, exitCode);
        EXPECT_EQ(exitCode, 0) << testing::PrintToString(lines);
        return lines;
    }

    fs::path folder;
    fs::path fixture;
};

TEST_F(OtherWritersAttributes, ConstantAttributesAreDrawnInEveryReferenceWhereItsTransformPutsThem)
{
    OpenedDrawing opened(fixture);
    ASSERT_TRUE(opened.opened);
    const std::vector<mmBlockRef*> references = referencesOf(opened.drawing);
    ASSERT_EQ(references.size(), 3u);

    const std::vector<std::string> places = ezdxfLines(placesScript, fixture);
    ASSERT_EQ(places.size(), 6u);
    for (const std::string& line : places) {
        SCOPED_TRACE(line);
        std::istringstream in(line);
        std::size_t index = 0;
        std::string tag;
        double x = 0.0;
        double y = 0.0;
        in >> index >> tag >> x >> y;
        const mmBlockRef& reference = *references.at(index);
        const std::map<std::wstring, const mmTextBase*> texts = textChildren(reference);
        const std::wstring shown = tag == "TITLE" ? L"CONSTVAL" : L"FIX1\\PFIX2";
        ASSERT_EQ(texts.count(shown), 1u);
        const mmTextBase& text = *texts.at(shown);
        EXPECT_EQ(text.typeCode, tag == "TITLE" ? EntityTypeText : EntityTypeMText);
        EXPECT_NEAR(text.vertices[0].x + reference.vertices[0].x, x, 1e-9);
        EXPECT_NEAR(text.vertices[0].y + reference.vertices[0].y, y, 1e-9);
        EXPECT_TRUE(text.shown);
        // The invisible constant and the others, answered by ATTRIBs, are not parts.
        EXPECT_EQ(texts.count(L"HIDDENVAL"), 0u);
        EXPECT_EQ(texts.size(), 2u);
    }
    // A part on layer "0" by layer takes the reference's red layer.
    EXPECT_EQ(textChildren(*references[0]).at(L"CONSTVAL")->color, 0x0000FF);
}

TEST_F(OtherWritersAttributes, AMultiLineAttributeIsDrawnAsItsMText)
{
    OpenedDrawing opened(fixture);
    ASSERT_TRUE(opened.opened);
    const mmBlockRef& reference = *referencesOf(opened.drawing).at(0);
    ASSERT_EQ(reference.attributeTexts.size(), 1u);
    const mmObject& shown = *reference.attributeTexts[0];
    ASSERT_EQ(shown.typeCode, EntityTypeMText);
    const auto& text = static_cast<const mmMText&>(shown);
    EXPECT_EQ(text.text, L"LINE1\\PLINE2\\PLINE3");
    EXPECT_FALSE(text.backward);
    // Top left at (102, 62): three lines of height 1 hang below the point,
    // reading forwards from it.
    EXPECT_NEAR(text.extent.minX, 102.0, 0.3);
    EXPECT_GT(text.extent.maxX, 105.0);
    EXPECT_NEAR(text.extent.maxY, 62.0, 0.3);
    EXPECT_LT(text.extent.minY, 62.0 - 1.0 - 2.0 * mmMText::LineSpacing + 0.3);
}

TEST_F(OtherWritersAttributes, ASaveAddsNoAttributeAndKeepsTheMultiLineOnesAsRead)
{
    const fs::path once = folder / "once.dxf";
    const fs::path twice = folder / "twice.dxf";
    ASSERT_NO_FATAL_FAILURE(saveTwice(fixture, once, twice));
    const std::vector<std::string> read = ezdxfLines(keptScript, fixture);
    ASSERT_EQ(read.size(), 12u); // plain_mtext prints each line
    EXPECT_EQ(ezdxfLines(keptScript, once), read);
    EXPECT_EQ(savedText(once), savedText(twice));
}

TEST_F(OtherWritersAttributes, AMultiLineAttributeMovesAndTurnsWithItsReference)
{
    OpenedDrawing opened(fixture);
    ASSERT_TRUE(opened.opened);
    mmBlockRef& reference = *referencesOf(opened.drawing).at(0);
    const ViewContext view;
    reference.move(10.0, 5.0, view);
    reference.rotate(mmPoint(110.0, 55.0, 0.0), 90.0, view);
    const fs::path saved = folder / "moved.dxf";
    ASSERT_TRUE(opened.save(saved));

    // (112, 67) a quarter turn about (110, 55): (98, 57), the direction up.
    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(
        folder,
        "import sys, ezdxf\n"
        "d = ezdxf.readfile(sys.argv[1])\n"
        "v = d.modelspace().query('INSERT')[0].attribs[0].virtual_mtext_entity()\n"
        "p, t = v.dxf.insert, v.get_text_direction()\n"
        "print('%.6f %.6f %.6f %.6f' % (p.x, p.y, t.x, t.y), v.text)\n",
        saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "98.000000 57.000000 0.000000 1.000000 LINE1\\PLINE2\\PLINE3");
    // Drawn where it was saved.
    const mmObject& shown = *reference.attributeTexts.at(0);
    EXPECT_NEAR(shown.vertices[0].x, 98.0, 1e-9);
    EXPECT_NEAR(shown.vertices[0].y, 57.0, 1e-9);
}

} // namespace
