// Every drawing of the test data opened and saved as Ctrl+S saves it: each
// entity kind of the original (a DWG file's DXF twin stands in for it),
// counted by ezdxf in every space and block, is in the save as often, or
// the open named it as not read or not kept on save. Nothing goes unsaid.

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

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// For each line "original<TAB>saved<TAB>label<TAB>named": "label<TAB>kind
// a -> b" for a kind the save holds fewer of than the original and the
// open did not name, then "compared<TAB>n" (originals ezdxf cannot read are
// not compared). Dimension pictures (*D blocks) are made again on save and
// not counted.
const char* const kKindsScript = R"(import collections, re, sys, ezdxf
from ezdxf import recover

def load(path):
    try:
        return ezdxf.readfile(path)
    except Exception:
        return recover.readfile(path)[0]

# ezdxf adds arrow blocks a file lacks: only blocks the file names count. A
# 2D POLYLINE is saved as an LWPOLYLINE.
def kinds(path):
    doc = load(path)
    with open(path, 'rb') as f:
        raw = f.read()
    counts = collections.Counter()
    for block in doc.blocks:
        named = re.search(rb'\n' + re.escape(block.name.encode()) + rb'\r?\n', raw)
        if block.name.upper().startswith('*D') or not named:
            continue
        for e in block:
            kind = e.dxftype()
            counts['POLYLINE' if kind == 'LWPOLYLINE' else kind] += 1
    return counts

compared = 0
for line in open(sys.argv[1], encoding='utf-8'):
    original, saved, label, named = line.rstrip('\n').split('\t')
    try:
        a = kinds(original)
    except Exception:
        continue
    b = kinds(saved)
    compared += 1
    for kind, count in sorted(a.items()):
        if b[kind] < count and kind not in named:
            print(label, '%s %d -> %d' % (kind, count, b[kind]), sep='\t')
print('compared', compared, sep='\t')
)";

// DWG files whose twin holds what the DWG does not, with the reason; a file
// that stops differing must leave the list.
const std::map<std::string, std::string> kKnownDifferences = {
    {"libredwg/example_r13.dwg", "the twin gives the ARC_DIMENSION and ACAD_TABLE (named on open) as INSERTs of "
                                 "anonymous blocks with their pictures"},
    {"libredwg/example_r14.dwg", "the twin gives the ARC_DIMENSION and ACAD_TABLE (named on open) as INSERTs of "
                                 "anonymous blocks with their pictures"},
    {"libredwg/r14/Leader.dwg", "the twin gives the MULTILEADER (named on open) as an ACAD_PROXY_ENTITY"},
};

} // namespace

TEST(DxfKindsKeptCorpus, EveryKindReadIsSavedOrNamedAfterTheOpen)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir dir;
    SavedLineTypes lineTypes;

    const fs::path listPath = dir.file("kinds.txt");
    std::ofstream list(listPath);
    // A DWG file is held against its DXF twin.
    const auto twin = [](const fs::path& path) {
        fs::path original = path;
        if (isDwg(path))
            original.replace_extension(".dxf");
        return fs::exists(original) ? original : fs::path();
    };
    const int saved = saveEachDrawing(kTestData, dir.path(), list, twin, true);
    list.close();
    ASSERT_GT(saved, 50);

    expectOnlyKnownDifferences(dir.path(), kKindsScript, listPath, kTestData, kKnownDifferences);
}
