// Every drawing of the test data opened and saved as Ctrl+S saves it: each
// entity kind of the original (a DWG file's DXF twin stands in for it),
// counted by ezdxf in every space and block, is in the save as often, or
// the open named it as not read or not kept on save. Nothing goes unsaid.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// For each line "original<TAB>saved<TAB>named<TAB>label": "label<TAB>kind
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
    original, saved, named, label = line.rstrip('\n').split('\t')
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
    int saved = 0;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        fs::path original = path;
        if (isDwg(path))
            original.replace_extension(".dxf");
        if (!fs::exists(original))
            continue;
        startSessionLineTypes();
        OpenedDrawing opened(path);
        if (!opened.opened)
            continue;
        const fs::path output = dir.file("out" + std::to_string(saved) + ".dxf");
        ASSERT_TRUE(opened.save(output)) << path;
        ++saved;
        list << original.string() << "\t" << output.string() << "\t"
             << QString::fromStdWString(opened.named).toStdString() << "\t" << fs::relative(path, kTestData).string()
             << "\n";
    }
    list.close();
    ASSERT_GT(saved, 50);

    int exitCode = 0;
    const std::vector<std::string> lines = runEzdxfScript(dir.path(), kKindsScript, listPath, exitCode);
    ASSERT_EQ(exitCode, 0) << (lines.empty() ? std::string() : lines.back());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().rfind("compared\t", 0), 0u) << lines.back();
    std::set<std::string> differing;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::size_t tab = lines[i].find('\t');
        if (tab == std::string::npos)
            continue; // ezdxf's own notes on what it recovered
        const std::string file = lines[i].substr(0, tab);
        differing.insert(file);
        if (!kKnownDifferences.count(file))
            ADD_FAILURE() << lines[i];
    }
    for (const auto& [file, reason] : kKnownDifferences)
        EXPECT_TRUE(differing.count(file) || !fs::exists(kTestData / file))
            << "gone, remove it from the list: " << file << " (" << reason << ")";
}
