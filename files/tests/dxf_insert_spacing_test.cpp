// A reference's column and row spacings come back from a save whatever its
// counts, one copy included. Read back by ezdxf.

#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The first row is the telling one: a single copy with spacings 5 and 7, which have no visible
// effect and are easily dropped.
const char* const kMake = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
doc.blocks.new('TAG').add_circle((0, 0), 1)
for counts, spacing in (((1, 1), (5.0, 7.0)), ((3, 1), (2.5, 0.0)), ((1, 2), (0.0, 4.0)), ((1, 1), (0.0, 0.0))):
    r = msp.add_blockref('TAG', (len(msp) * 10, 0))
    r.dxf.column_count, r.dxf.row_count = counts
    r.dxf.column_spacing, r.dxf.row_spacing = spacing
doc.saveas(sys.argv[1])
)PY";

// The defaults make an absent group print like one written with its default value.
const char* const kRead = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
for r in doc.modelspace().query('INSERT'):
    d = r.dxf
    print(d.get('column_count', 1), d.get('row_count', 1), d.get('column_spacing', 0.0), d.get('row_spacing', 0.0))
)PY";

class InsertSpacing : public EzdxfSaveTest {};

TEST_F(InsertSpacing, ComesBackWithEveryCount)
{
    MadeAndSaved out;
    ASSERT_NO_FATAL_FAILURE(madeAndSaved(kMake, kRead, out));
    // Pins what ezdxf put in the fixture; had it lost the spacings itself, the comparison below
    // would match zeros with zeros.
    ASSERT_EQ(out.made, (std::vector<std::string>{"1 1 5.0 7.0", "3 1 2.5 0.0", "1 2 0.0 4.0", "1 1 0.0 0.0"}));
    EXPECT_EQ(out.saved, out.made);
}

} // namespace
