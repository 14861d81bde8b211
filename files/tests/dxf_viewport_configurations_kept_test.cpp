// The VPORT table's entries beyond the stored view come back as read: a
// named configuration and the other tiles of a split model view, with their
// other applications' data and dictionaries.

#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DxfViewportConfigurationsKept = EzdxfSaveTest;

const char* const kMakeConfigurations = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
doc.appids.new('OTHERAPP')
doc.modelspace().add_line((0, 0), (100, 50))
tile = doc.viewports.new('*Active')
tile.dxf.lower_left = (0.5, 0)
tile.dxf.upper_right = (1, 1)
tile.dxf.center = (75, 25)
tile.dxf.height = 40
named = doc.viewports.new('TWO TILES')
named.dxf.center = (10, 20)
named.dxf.height = 30
named.dxf.direction = (1, -1, 1)
named.set_xdata('OTHERAPP', [(1000, 'tile data')])
named.new_extension_dict().add_xrecord('NOTE').reset([(1, 'tile note')])
doc.saveas(sys.argv[1])
)PY";

// Each VPORT entry but the first: name, corners, centre, height, direction,
// then its data and dictionary.
const char* const kReadConfigurations = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
r = lambda v: tuple(round(c, 6) for c in v)
entries = list(doc.viewports)
print('entries', len(entries), 'audit errors', len(doc.audit().errors))
for v in entries[1:]:
    d = v.dxf
    print(d.name, r(d.lower_left), r(d.upper_right), r(d.center), round(d.height, 6), r(d.direction))
    if v.has_xdata('OTHERAPP'):
        print(' data', [tuple(t) for t in v.get_xdata('OTHERAPP')])
    if v.has_extension_dict:
        print(' dictionary', [(k, [tuple(t) for t in x.tags]) for k, x in v.get_extension_dict().items()])
)PY";

TEST_F(DxfViewportConfigurationsKept, NamedConfigurationsAndTilesComeBack)
{
    MadeAndSaved result;
    ASSERT_NO_FATAL_FAILURE(madeAndSaved(kMakeConfigurations, kReadConfigurations, result));
    ASSERT_EQ(result.made.size(), 5u) << testing::PrintToString(result.made);
    EXPECT_EQ(result.saved, result.made);
}

} // namespace
