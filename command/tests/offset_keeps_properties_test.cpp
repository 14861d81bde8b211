// OFFSET of every kind it takes, at survey coordinates and a height, typed
// as a user does on a drawing ezdxf made: the saved copy lies in the
// source's plane (elevation or z), keeps a polyline's widths, and keeps the
// layer, colour and linetype; ezdxf reads it so.
#include "../../files/tests/ezdxf_runner.h"

#include "command_session.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "dxf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Each kind on its own layer "L<kind>", colour 3, linetype DASHED, around
// (500000, 4000000) at z 124.
const char* const MakeKindsAtHeight = R"(import sys
import ezdxf
doc = ezdxf.new('R2000', setup=True)
msp = doc.modelspace()
X, Y, Z = 500000.0, 4000000.0, 124.0
def attribs(name, **more):
    doc.layers.add('L' + name)
    return dict(layer='L' + name, color=3, linetype='DASHED', **more)
msp.add_line((X, Y, Z), (X + 20, Y, Z), dxfattribs=attribs('LINE'))
msp.add_lwpolyline([(X, Y + 30, 0.5, 1.0, 0.0), (X + 10, Y + 30, 0.5, 1.0, 0.41421356237309503),
                    (X + 20, Y + 40, 0.5, 1.0, 0.0)],
                   format='xyseb', dxfattribs=attribs('LWPOLYLINE', elevation=Z))
msp.add_circle((X + 50, Y, Z), 8, dxfattribs=attribs('CIRCLE'))
msp.add_arc((X + 80, Y, Z), 8, 0, 180, dxfattribs=attribs('ARC'))
msp.add_ellipse((X + 110, Y, Z), major_axis=(12, 0, 0), ratio=8 / 12, dxfattribs=attribs('ELLIPSE'))
msp.add_spline([(X + 140, Y, Z), (X + 150, Y + 3, Z), (X + 160, Y, Z)], dxfattribs=attribs('SPLINE'))
doc.saveas(sys.argv[1])
)";

// Per entity: kind, layer, colour, linetype, its plane's heights (each z
// distinct, sorted) and for a polyline its widths.
const char* const DescribeScript = R"(import sys
import ezdxf
for e in ezdxf.readfile(sys.argv[1]).modelspace():
    t = e.dxftype()
    if t == 'LINE': zs = [e.dxf.start.z, e.dxf.end.z]
    elif t == 'LWPOLYLINE': zs = [e.dxf.elevation]
    elif t in ('CIRCLE', 'ARC', 'ELLIPSE'): zs = [e.dxf.center.z]
    elif t == 'SPLINE': zs = [p[2] for p in (e.fit_points or e.control_points)]
    else: zs = []
    text = '%s %s %d %s z=%s' % (t, e.dxf.layer, e.dxf.color, e.dxf.linetype,
                                 ','.join('%g' % z for z in sorted(set(round(z, 9) for z in zs))))
    if t == 'LWPOLYLINE':
        text += ' widths=' + ','.join('%g/%g' % (s, w) for _, _, s, w, _ in e.get_points('xysewb'))
    print(text)
)";

struct OffsetRow {
    const char* kind;
    double pickX, pickY; // on the entity, from (X, Y)
    double sideX, sideY; // the side, from (X, Y)
};

TEST(OffsetKeepsProperties, EveryKindKeepsItsPlaneWidthsAndLook)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    constexpr double X = 500000.0, Y = 4000000.0;
    const OffsetRow rows[] = {
        {"LINE", 8, 0, 8, 3},          {"LWPOLYLINE", 5, 30, 5, 33}, {"CIRCLE", 58, 0, 61, 0},
        {"ARC", 80, 8, 80, 11},        {"ELLIPSE", 122, 0, 125, 0},  {"SPLINE", 150, 1.5, 150, 5},
    };
    ScopedTempDir dir;
    const std::filesystem::path made = std::filesystem::path(dir.path()) / "made.dxf";
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(dir.path(), MakeKindsAtHeight, made));
    CommandSession s;
    ASSERT_TRUE(readDxfDrawing(made, s.drawing, defaultDxfHost(), nullptr).opened());
    const std::size_t before = s.drawing.model.entities.size();
    ASSERT_EQ(before, std::size(rows));

    for (const OffsetRow& row : rows) {
        SCOPED_TRACE(row.kind);
        const mmObject* source = nullptr;
        int index = 0;
        for (const OffsetRow& other : rows) {
            if (&other == &row)
                source = s.drawing.model.entities[static_cast<std::size_t>(index)].get();
            ++index;
        }
        ASSERT_NE(source, nullptr);
        s.type(L"OFFSET");
        s.type(L"2");
        s.view.addToSelection(source->id, true);
        s.view.inputPoint = mmPoint(X + row.pickX - s.view.coordOffset.x, Y + row.pickY - s.view.coordOffset.y, 0);
        s.line.runLine(L"", true);
        wchar_t side[96];
        std::swprintf(side, 96, L"%.6f,%.6f", X + row.sideX, Y + row.sideY);
        s.type(side);
        s.type(L"");
        ASSERT_EQ(s.view.commandId, 0) << s.historyTail(400);
    }
    ASSERT_EQ(s.drawing.model.entities.size(), 2 * before) << s.historyTail(2000);

    std::wstring error;
    const std::filesystem::path saved = std::filesystem::path(dir.path()) / "saved.dxf";
    ASSERT_TRUE(writeDxfDrawing(saved, s.drawing, &s.drawing.imageDefs, error)) << testing::PrintToString(error);
    int exitCode = -1;
    const std::vector<std::string> lines = runEzdxfScript(dir.path(), DescribeScript, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(lines);
    // Every source and its copy alike: the copies follow the sources.
    const std::vector<std::string> expected = {
        "LINE LLINE 3 DASHED z=124",
        "LWPOLYLINE LLWPOLYLINE 3 DASHED z=124 widths=0.5/1,0.5/1,0.5/1",
        "CIRCLE LCIRCLE 3 DASHED z=124",
        "ARC LARC 3 DASHED z=124",
        "ELLIPSE LELLIPSE 3 DASHED z=124",
        "SPLINE LSPLINE 3 DASHED z=124",
    };
    ASSERT_EQ(lines.size(), 2 * before) << testing::PrintToString(lines);
    for (std::size_t i = 0; i < before; ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "the source";
        // An ellipse's offset is no ellipse: it is made a spline.
        std::string copy = expected[i];
        if (copy.rfind("ELLIPSE", 0) == 0)
            copy.replace(0, 7, "SPLINE");
        EXPECT_EQ(lines[before + i], copy) << "its copy";
    }
}

} // namespace
