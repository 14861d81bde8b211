// The properties a DWG file gives its entities and layers come back in the
// DXF file a save writes, as the DXF twin the same program wrote holds them.

#include "tests/ezdxf_runner.h"
#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "linetype_table.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// One line per kind and property: the values of every entity of the kind in
// model space, then in the named blocks by name, in file order ("2D" for 2D
// POLYLINE and LWPOLYLINE alike, as a save writes the one as the other;
// widths only of polylines that have any), one per layer, and the names of
// the anonymous blocks but those of dimensions.
const char* const kProperties = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
values = {}
def get(e, key, default):
    try:
        return e.dxf.get(key, default)
    except ezdxf.DXFAttributeError:
        return default
def note(kind, what, value):
    values.setdefault((kind, what), []).append(value)
def widths(pairs):
    pairs = [(float(round(s, 6)), float(round(e, 6))) for s, e in pairs]
    return pairs if any(s or e for s, e in pairs) else "-"
blocks = sorted((b for b in doc.blocks if not b.name.startswith("*")), key=lambda b: b.name.upper())
entities = list(doc.modelspace())
for block in blocks:
    entities += list(block)
for e in entities:
    kind = e.dxftype()
    if kind == "POLYLINE" and e.is_2d_polyline:
        kind = "2D"
        note(kind, "widths", widths((v.dxf.get("start_width", 0) or e.dxf.get("default_start_width", 0),
                                     v.dxf.get("end_width", 0) or e.dxf.get("default_end_width", 0))
                                    for v in e.vertices))
        note(kind, "elevation", round(e.dxf.elevation.z, 6))
    elif kind == "LWPOLYLINE":
        kind = "2D"
        width = e.dxf.get("const_width", 0)
        note(kind, "widths", widths((s or width, w or width) for x, y, s, w, b in e.get_points()))
        note(kind, "elevation", round(e.dxf.get("elevation", 0), 6))
    elif kind == "POINT":
        note(kind, "location", tuple(round(c, 6) for c in e.dxf.location))
    elif kind == "DIMENSION":
        note(kind, "text", e.dxf.get("text", ""))
        note(kind, "block", e.dxf.get("geometry", "").upper())
        shown = doc.blocks.get(e.dxf.get("geometry", ""))
        note(kind, "texts shown", sum(x.dxftype() in ("TEXT", "MTEXT") and x.dxf.text.strip() != ""
                                      for x in shown) if shown else None)
    note(kind, "linetype", get(e, "linetype", "BYLAYER").upper())
    note(kind, "lineweight", get(e, "lineweight", -1))
    note(kind, "colour", (get(e, "color", 256), get(e, "true_color", None)))
    note(kind, "transparency", get(e, "transparency", None))
for layer in doc.layers:
    name = "LAYER " + layer.dxf.name.upper()
    note(name, "colour", (layer.dxf.color, layer.dxf.get("true_color", None)))
    note(name, "linetype", layer.dxf.linetype.upper())
for block in doc.blocks:
    if block.name.startswith("*") and not block.name.upper().startswith(("*MODEL", "*PAPER", "*D")):
        note("BLOCK", "anonymous", block.name.upper())
for (kind, what), found in values.items():
    print("%s\t%s\t%r" % (kind, what, [value for value in found if value != "-"]))
)PY";

// The list of a new session: what an earlier file added must not change
// how the next one reads.
void freshLineTypes()
{
    masterLineTypes().assign(3, LineType{});
    masterLineTypes()[0].name = L"ByLayer";
    masterLineTypes()[1].name = L"ByBlock";
    masterLineTypes()[2].name = L"Continuous";
    publishLineTypes();
}

using Facts = std::map<std::pair<std::string, std::string>, std::string>;

Facts factsOf(const fs::path& script, const fs::path& dxf)
{
    Facts facts;
    for (const std::string& line : runPythonLines("'" + script.string() + "' '" + dxf.string() + "'")) {
        const auto first = line.find('\t');
        const auto second = line.find('\t', first + 1);
        if (first == std::string::npos || second == std::string::npos)
            continue;
        facts[{line.substr(0, first), line.substr(first + 1, second - first - 1)}] = line.substr(second + 1);
    }
    return facts;
}

struct Row {
    const char* dwg;
    const char* twin;
    const char* kind;
    const char* property;
};

// clang-format off
const Row kRows[] = {
    // linetypes named by handle, on entities the drawing builds and on carried ones
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "LINE", "linetype"},
    {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", "LINE", "linetype"},
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "POINT", "linetype"},
    {"libredwg/2000/Leader.dwg", "libredwg/2000/Leader.dxf", "LEADER", "linetype"},
    {"libredwg/r14/Leader.dwg", "libredwg/r14/Leader.dxf", "LEADER", "linetype"},
    // lineweights
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "LINE", "lineweight"},
    // transparency
    {"libredwg/2004/Leader.dwg", "libredwg/2004/Leader.dxf", "LEADER", "transparency"},
    // polyline widths and elevation
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "2D", "widths"},
    {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", "2D", "widths"},
    {"libredwg/2000/PolyLine2D.dwg", "libredwg/2000/PolyLine2D.dxf", "2D", "widths"},
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", "2D", "elevation"},
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", "POINT", "location"},
    {"libredwg/2000/entities-3d.dwg", "libredwg/2000/entities-3d.dxf", "POINT", "location"},
    // The DWG file gives a blank text where its twin gives none: the blank
    // hides the measurement, as the twin's block shows no text either.
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", "DIMENSION", "texts shown"},
    {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "DIMENSION", "texts shown"},
    // anonymous blocks keep the names the file gives them
    {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "DIMENSION", "block"},
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "DIMENSION", "block"},
    {"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", "DIMENSION", "block"},
    {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", "BLOCK", "anonymous"},
    // layers: a true colour, and linetypes named by handle
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "LAYER LAYER_TRUE_COLOR", "colour"},
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", "LAYER LAYER_LT_DASH", "linetype"},
    {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", "LAYER LAYER_LT_DASH", "linetype"},
};
// clang-format on

} // namespace

TEST(DwgSavedProperties, WhatTheFileGivesComesBackAsItsDxfTwinHoldsIt)
{
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    if (!fs::is_directory(testdata("libredwg")))
        GTEST_SKIP() << "no test data";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    const fs::path script = env.file("properties.py");
    std::ofstream(script) << kProperties;

    std::map<std::string, Facts> saved;
    std::map<std::string, Facts> twins;
    for (const Row& row : kRows) {
        if (!saved.count(row.dwg)) {
            freshLineTypes();
            OpenedDrawing opened(testdata(row.dwg));
            ASSERT_TRUE(opened.opened) << row.dwg;
            const fs::path output = env.file("saved" + std::to_string(saved.size()) + ".dxf");
            ASSERT_TRUE(opened.save(output)) << row.dwg;
            saved[row.dwg] = factsOf(script, output);
            twins[row.dwg] = factsOf(script, testdata(row.twin));
        }
        const std::pair<std::string, std::string> key{row.kind, row.property};
        const Facts& twin = twins[row.dwg];
        const Facts& written = saved[row.dwg];
        if (!twin.count(key)) {
            ADD_FAILURE() << row.twin << ": no " << row.kind << " " << row.property;
            continue;
        }
        EXPECT_EQ(written.count(key) ? written.at(key) : "(none)", twin.at(key))
            << row.dwg << ": " << row.kind << " " << row.property;
    }
}
