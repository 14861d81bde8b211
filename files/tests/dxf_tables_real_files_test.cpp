// The DXF drawings of the test data opened and saved as the document does,
// both read by ezdxf: every layer keeps its flags, colour, true colour and
// lineweight, every linetype its elements, the layouts their tab order and
// plot settings, dimensions their style names and hatches their pattern
// scale and angle.

#include "corpus_differences.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace {

// The build passes this directory in as a macro. It serves as the root searched for drawings and
// again as an argument to the comparison.
const fs::path kTestData = TARVEX_TESTDATA_DIR;

// For each line "original<TAB>saved<TAB>file" of the list: one line per
// difference, "file<TAB>what", then "compared<TAB>n".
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

def compare_entries(name, what, ta, tb):
    for key, value in ta.items():
        if key not in tb:
            print(name, '%s %s missing' % (what, key), sep='\t')
        elif tb[key] != value:
            print(name, '%s %s %s -> %s' % (what, key, value, tb[key]), sep='\t')

compared = 0
for line in open(sys.argv[1]):
    original, saved, name = line.rstrip('\n').split('\t')
    try:
        a = load(original)
    except Exception:
        continue
    b = load(saved)
    compared += 1
    compare_entries(name, 'layer', layers(a), layers(b))
    compare_entries(name, 'linetype', linetypes(a), linetypes(b))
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
     "layer 0 has colour 0, which no layer may have: taken as 7, named after the open"},
};

} // namespace

// Each drawing is opened and saved into a temporary directory, with its original and its copy
// noted on a line of a list. One run of the Python script then reads the whole list and prints
// what differs, so a drawing is judged by an independent reader and not by the code that wrote it.
TEST(DxfTablesRealFiles, LayersLayoutsDimensionStylesAndHatchesComeBack)
{
    // A checkout without the drawings skips the test instead of failing it.
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    // Asked before the first drawing is opened, since all the saving would be for nothing without
    // the reader that compares the results.
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    // Holds the saved drawings and the list, so it has to stay in scope until the script has read
    // them.
    ScopedTempDir dir;
    SavedLineTypes lineTypes;

    const fs::path listPath = dir.file("pairs.txt");
    std::ofstream list(listPath);
    // The callback names the file a saved drawing is held against: a DXF is its own original,
    // while a DWG gets an empty path, as ezdxf.readfile reads DXF and not DWG.
    const int saved =
        saveEachDrawing(kTestData, dir.path(), list, [](const fs::path& path) { return isDwg(path) ? fs::path() : path; });
    // The script is a process of its own and opens the list by name. Without the close, the last
    // lines could still sit in the stream's buffer and their drawings would go uncompared without
    // notice.
    list.close();
    // The script prints differences, so a nearly empty list would look like a success. At least 51
    // saved drawings are asked for; 50 fail the test.
    ASSERT_GT(saved, 50);

    // An original that neither ezdxf reader can load is left out by the script, but a saved copy
    // that cannot be loaded ends it with an error. Layers and linetypes are looked up from the
    // original's side, so additional ones in the copy are no difference. The known differences are
    // keyed by the file's path below the test data.
    expectOnlyKnownDifferences(dir.path(), kCompareScript, listPath, kTestData, kKnownDifferences);
}
