// The DXF drawings of the test data opened and saved as the document does,
// both read by ezdxf: every layer keeps its flags, colour, true colour and
// lineweight, every linetype its elements, the layouts their tab order and
// plot settings, dimensions their style names and hatches their pattern
// scale and angle.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// For each line "original<TAB>saved" of the list: one line per difference,
// "file<TAB>what", then "compared<TAB>n".
const char* const kCompareScript = R"(import re, sys, ezdxf
from ezdxf import recover

def load(path):
    try:
        return ezdxf.readfile(path)
    except Exception:
        return recover.readfile(path)[0]

PLOT = ['page_setup_name', 'paper_size', 'left_margin', 'bottom_margin', 'right_margin', 'top_margin',
        'paper_width', 'paper_height', 'scale_numerator', 'scale_denominator', 'plot_rotation',
        'plot_paper_units', 'plot_layout_flags', 'standard_scale_type', 'plot_type']

# ezdxf leaves the \\U+XXXX of names undecoded.
def unicode_name(name):
    return re.sub(r'\\U\+([0-9A-Fa-f]{4})', lambda m: chr(int(m.group(1), 16)), name)

def layers(doc):
    result = {}
    for layer in doc.layers:
        dxf = layer.dxf
        result[unicode_name(dxf.name).upper()] = (dxf.flags & 5, dxf.color, dxf.get('true_color'), dxf.get('lineweight', -3))
    return result

# Each linetype's elements: dash lengths (49), the text or shape of those
# that carry one (74 kind, 75 shape, 9 text, 46 scale, 50 rotation, 44 and
# 45 offset), with the pattern length (40) of a pattern of dashes.
def linetypes(doc):
    result = {}
    for linetype in doc.linetypes:
        name = unicode_name(linetype.dxf.name).upper()
        tags = [t for t in (linetype.pattern_tags.tags if linetype.pattern_tags else [])
                if t.code in (40, 49, 74, 75, 9, 46, 50, 44, 45) and not (t.code == 74 and t.value == 0)]
        if not any(t.code == 49 for t in tags):
            tags = []
        result[name] = tuple((t.code, round(t.value, 6) if isinstance(t.value, float) else t.value) for t in tags)
    return result

def layouts(doc):
    result = []
    for name in doc.layout_names_in_taborder():
        if name == 'Model':
            continue
        dxf = doc.layouts.get(name).dxf_layout.dxf
        # A LAYOUT without plot settings has none to keep.
        result.append((name, tuple((key, round(dxf.get(key), 6) if isinstance(dxf.get(key), float) else dxf.get(key))
                                   for key in PLOT if dxf.hasattr(key))))
    return result

def spaces(doc):
    yield doc.modelspace()
    for name in doc.layout_names_in_taborder():
        if name != 'Model':
            yield doc.layouts.get(name)

def dimstyles(doc):
    return sorted(e.dxf.dimstyle.upper() for space in spaces(doc) for e in space if e.dxftype() == 'DIMENSION')

def hatches(doc):
    return sorted((round(e.dxf.pattern_scale, 6), round(e.dxf.pattern_angle, 6))
                  for space in spaces(doc) for e in space if e.dxftype() == 'HATCH')

compared = 0
for line in open(sys.argv[1]):
    name, original, saved = line.rstrip('\n').split('\t')
    try:
        a = load(original)
    except Exception:
        continue
    b = load(saved)
    compared += 1
    la, lb = layers(a), layers(b)
    for key, value in la.items():
        if key not in lb:
            print(name, 'layer %s missing' % key, sep='\t')
        elif lb[key] != value:
            print(name, 'layer %s %s -> %s' % (key, value, lb[key]), sep='\t')
    ta, tb = linetypes(a), linetypes(b)
    for key, value in ta.items():
        if key not in tb:
            print(name, 'linetype %s missing' % key, sep='\t')
        elif tb[key] != value:
            print(name, 'linetype %s %s -> %s' % (key, value, tb[key]), sep='\t')
    if a.dxfversion > 'AC1009':
        # A file with one layout gets the template's second one as well.
        if a.layouts.active_layout().name != b.layouts.active_layout().name:
            print(name, 'active layout %s -> %s' % (a.layouts.active_layout().name, b.layouts.active_layout().name),
                  sep='\t')
        oa = layouts(a)
        ob = [(n, p) for n, p in layouts(b) if n in dict(oa)]
        if [n for n, _ in oa] != [n for n, _ in ob]:
            print(name, 'layout order %s -> %s' % ([n for n, _ in oa], [n for n, _ in ob]), sep='\t')
        else:
            for (n, pa), (_, pb) in zip(oa, ob):
                pb = tuple(item for item in pb if item[0] in dict(pa))
                if pa != pb:
                    print(name, 'layout %s plot %s -> %s' % (n, dict(set(pa) - set(pb)), dict(set(pb) - set(pa))),
                          sep='\t')
    if dimstyles(a) != dimstyles(b):
        print(name, 'dimension styles %s -> %s' % (dimstyles(a), dimstyles(b)), sep='\t')
    if hatches(a) != hatches(b):
        print(name, 'hatch scale, angle %s -> %s' % (hatches(a), hatches(b)), sep='\t')
print('compared', compared, sep='\t')
)";

// Differences a save still makes, each with its reason; a file that stops
// differing must leave the list.
const std::map<std::string, std::string> kKnownDifferences = {
    {"debian/openscad-testing-data/nothing-decimal-comma-separated.dxf",
     "layer 0 has colour 0, which no layer may have: written as 255"},
};

} // namespace

TEST(DxfTablesRealFiles, LayersLayoutsDimensionStylesAndHatchesComeBack)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir dir;
    SavedLineTypes lineTypes;

    const fs::path listPath = dir.file("pairs.txt");
    std::ofstream list(listPath);
    int saved = 0;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        if (isDwg(path))
            continue;
        startSessionLineTypes();
        OpenedDrawing opened(path);
        if (!opened.opened)
            continue;
        const fs::path output = dir.file("out" + std::to_string(saved) + ".dxf");
        ASSERT_TRUE(opened.save(output)) << path;
        ++saved;
        list << fs::relative(path, kTestData).string() << "\t" << path.string() << "\t" << output.string() << "\n";
    }
    list.close();
    ASSERT_GT(saved, 50);

    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(dir.path(), kCompareScript, listPath, exitCode);
    ASSERT_EQ(exitCode, 0) << (lines.empty() ? std::string() : lines.back());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("compared\t", 0), 0u) << lines.back();
    std::map<std::string, std::vector<std::string>> differences;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        if (tab != std::string::npos)
            differences[lines[i].substr(0, tab)].push_back(lines[i].substr(tab + 1));
    }
    for (const auto& [file, whats] : differences) {
        if (kKnownDifferences.count(file))
            continue;
        for (const std::string& what : whats)
            ADD_FAILURE() << file << ": " << what;
    }
    for (const auto& [file, reason] : kKnownDifferences)
        EXPECT_TRUE(differences.count(file) || !fs::exists(kTestData / file))
            << "gone, remove it from the list: " << file << " (" << reason << ")";
}
