// What a block definition's record says beyond its entities comes back:
// an external reference's drawing and flags (its references draw nothing,
// which the open names) and a block's description.

#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DxfBlockDefinitionsKept = EzdxfSaveTest;

const char* const kMakeBlocks = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
doc.add_xref_def('parts/site plan.dxf', 'SITE')
doc.add_xref_def('C:\\xrefs\\grid.dwg', 'GRID', flags=ezdxf.const.BLK_XREF_OVERLAY | ezdxf.const.BLK_EXTERNAL)
msp.add_blockref('SITE', (10, 10))
msp.add_blockref('GRID', (0, 0))
described = doc.blocks.new('DOOR')
described.add_line((0, 0), (1, 0))
described.block.dxf.description = 'Door, 900 mm'
msp.add_blockref('DOOR', (5, 5))
doc.blocks.new('PLAIN').add_circle((0, 0), 1)
doc.saveas(sys.argv[1])
)PY";

// Each named block: its flags of a reference, drawing and description.
const char* const kReadBlocks = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for name in ('SITE', 'GRID', 'DOOR', 'PLAIN'):
    b = doc.blocks.get(name).block.dxf
    print(name, b.flags & 0x7c, repr(b.get('xref_path', '')), repr(b.get('description', '')))
print('references', sorted(e.dxf.name for e in doc.modelspace().query('INSERT')))
)PY";

TEST_F(DxfBlockDefinitionsKept, ExternalReferencesAndDescriptionsComeBack)
{
    MadeAndSaved result;
    ASSERT_NO_FATAL_FAILURE(madeAndSaved(kMakeBlocks, kReadBlocks, result));
    const std::vector<std::string> expected = {"SITE 20 'parts/site plan.dxf' ''",
                                               "GRID 24 'C:\\\\xrefs\\\\grid.dwg' ''",
                                               "DOOR 0 '' 'Door, 900 mm'", "PLAIN 0 '' ''",
                                               "references ['DOOR', 'GRID', 'SITE']"};
    ASSERT_EQ(result.made, expected);
    EXPECT_NE(result.notDrawn.find(L"2 external reference"), std::wstring::npos) << result.notDrawn;
    EXPECT_EQ(result.saved, expected);
}

} // namespace
