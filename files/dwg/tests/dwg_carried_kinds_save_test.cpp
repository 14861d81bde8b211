// The MLINEs, WIPEOUTs, REGIONs, 3DSOLIDs, OLE2FRAMEs, LIGHTs and MESHes of
// a DWG file come through a save as the DXF twin of the same drawing holds
// them: in model space in the same order, on their layers, with their
// vertices, clip boundaries, modeler data, OLE data, light values, faces and
// edges, as ezdxf reads both files.

#include "twin_and_save_lines.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// One line per entity of those kinds in model space: kind, layer and what
// it is made of, rounded where the twin's writer may round otherwise.
// The twins were written by a later program that writes the modeler data
// anew: its header names that program, and its reals have other digits.
// So SAT lines are compared from the fourth on, reals to 9 digits. The
// second argument says how modeler entities are shown: "sat" with their
// data, "kind" by kind and layer only, and no LIGHT (the twin of an R13 or
// R14 file holds them in a later modeler version and leaves the light
// out), "none" not at all (the DWG file holds binary data, which a DXF of
// this release cannot hold). A LIGHT's version is left out:
// the R2000 twin writes its colour in a second group 90, which ezdxf reads
// as the version.
const char* const kShow = R"PY(
import sys, hashlib, ezdxf
def r(v):
    return tuple(round(c, 6) for c in v)
def g(x):
    try:
        return "%.9g" % float(x)
    except ValueError:
        return x
doc = ezdxf.readfile(sys.argv[1])
modeler = sys.argv[2]
for e in doc.modelspace():
    t = e.dxftype()
    if t not in ("MLINE", "WIPEOUT", "REGION", "3DSOLID", "BODY", "OLE2FRAME", "LIGHT", "MESH"):
        continue
    if t in ("REGION", "3DSOLID", "BODY") and modeler == "none" or t == "LIGHT" and modeler == "kind":
        continue
    line = [t, e.dxf.layer.upper(), e.dxf.get("color", 256)]
    if t == "MLINE":
        line += [e.dxf.style_name.upper(), round(e.dxf.scale_factor, 6), e.dxf.justification, e.dxf.flags,
                 [r(v.location) for v in e.vertices], [[[g(x) for x in p] for p in v.line_params] for v in e.vertices]]
    elif t == "WIPEOUT":
        line += [r(e.dxf.insert), r(e.dxf.u_pixel), r(e.dxf.v_pixel), e.dxf.clipping_boundary_type,
                 [r(v) for v in e.boundary_path]]
    elif t == "OLE2FRAME":
        line += [(t.code, r(t.value) if isinstance(t.value, tuple) else t.value)
                 for t in e.acdb_ole2frame if t.code != 310]
        line += [hashlib.md5(e.binary_data()).hexdigest()]
    elif t == "MESH":
        line += [e.dxf.version, e.dxf.blend_crease, e.dxf.subdivision_levels, [r(v) for v in e.vertices],
                 [list(f) for f in e.faces], [list(x) for x in e.edges], list(e.creases)]
    elif t == "LIGHT":
        line += [(k, r(v) if hasattr(v, "x") else v) for k, v in sorted(e.dxfattribs().items())
                 if k not in ("handle", "owner", "layer", "version")]
    elif modeler == "sat":
        body = "\n".join(" ".join(g(x) for x in l.split()) for l in e.sat[3:])
        line += [len(e.sat), hashlib.md5(body.encode()).hexdigest()]
    print(*line)
print("audit", len(doc.audit().errors))
)PY";

TEST(DwgCarriedKindsSave, MultilinesWipeoutsAndModelerDataComeBackAsTheTwinHoldsThem)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    struct Case {
        const char* dwg;
        const char* twin;
        const char* modeler; // see kShow
    };
    // R13 to R2004 files; the csharp-dwg-lib files against the twin their
    // writer made of the same drawing.
    const Case cases[] = {
        {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", "kind"},
        {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", "kind"},
        {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "sat"},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", "none"},
        {"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", "sat"},
        {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", "sat"},
        {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "none"},
    };
    if (!fs::exists(testdata(cases[0].dwg)))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    const std::string script = env.file("show.py");
    std::ofstream(script) << kShow;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].dwg);
        TwinAndSaveLines lines;
        ASSERT_NO_FATAL_FAILURE(
            twinAndSaveLines(env, script, cases[i].dwg, cases[i].twin, std::string(" ") + cases[i].modeler, lines));
        ASSERT_GT(lines.twin.size(), 1u) << "the twin holds none of the kinds";
        lines.twin.back() = "audit 0";
        EXPECT_EQ(lines.saved, lines.twin);
    }
}

} // namespace
