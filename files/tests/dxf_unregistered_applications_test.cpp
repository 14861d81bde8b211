// Extended data whose application the file never registered (ezdxf writes
// such files) comes back: the save registers the application once.

#include "opened_drawing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DxfUnregisteredApplications = EzdxfSaveTest;

// Every kind of record that carries other applications' data, each with
// data of NOAPP, which the APPID table lacks; GROUP and LAYOUT records too.
const char* const kMakeUnregistered = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
tag = lambda e, text: e.set_xdata('NOAPP', [(1000, text), (1040, 2.5)])
tag(msp.add_line((0, 0), (1, 1)), 'line')
tag(msp.add_leader([(0, 0), (5, 5), (9, 5)]), 'leader')
tag(doc.layers.add('L1'), 'layer')
tag(doc.linetypes.add('MYDASH', pattern=[0.6, 0.5, -0.1]), 'linetype')
tag(doc.styles.add('MYSTYLE', font='txt'), 'style')
tag(doc.dimstyles.new('MYDIM'), 'dimstyle')
tag(doc.views.new('V1'), 'view')
tag(doc.layouts.get('Layout1').dxf_layout, 'layout')
group = doc.groups.new('G1')
group.extend([msp[0]])
tag(group, 'group')
doc.saveas(sys.argv[1])
)PY";

// Each record's NOAPP data, then how often NOAPP is registered.
const char* const kReadUnregistered = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
records = [doc.modelspace().query('LINE')[0], doc.modelspace().query('LEADER')[0], doc.layers.get('L1'),
           doc.linetypes.get('MYDASH'), doc.styles.get('MYSTYLE'), doc.dimstyles.get('MYDIM'), doc.views.get('V1'),
           doc.layouts.get('Layout1').dxf_layout, doc.groups.get('G1')]
for r in records:
    print(r.dxftype(), [tuple(t) for t in r.get_xdata('NOAPP')] if r.has_xdata('NOAPP') else 'lost')
print('registered', sum(1 for a in doc.appids if a.dxf.name.upper() == 'NOAPP'))
)PY";

TEST_F(DxfUnregisteredApplications, TheirDataComesBackRegisteredOnce)
{
    MadeAndSaved result;
    ASSERT_NO_FATAL_FAILURE(madeAndSaved(kMakeUnregistered, kReadUnregistered, result));
    ASSERT_FALSE(result.made.empty());
    ASSERT_EQ(result.made.back(), "registered 0");
    result.made.back() = "registered 1";
    EXPECT_EQ(result.saved, result.made);
}

} // namespace
