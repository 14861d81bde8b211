// Every XRECORD of a DWG file decodes to the group pairs a DXF file of the
// drawing holds: its data held against the XRECORDs ezdxf reads from the
// DXF file the same program wrote of it (pointers only as pointers, the
// handles of the two files differ).

#include "dwg/dwg_carry_dictionaries.h"
#include "dwg/dwg_decode.h"
#include "ezdxf_runner.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <fstream>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// MINE (set before the script) names a file of the decoded XRECORDs: after
// each one's cloning flag its data pairs, "code<TAB>value" a line, then
// "--". Prints each XRECORD of the DXF file that none of them equals.
const char* kCompareScript = R"PY(
import sys, ezdxf, collections
from ezdxf.lldxf.types import tag_type
POINTERS = set(range(320, 370)) | set(range(390, 400)) | {480, 481}

def norm(code, v):
    if code in POINTERS:
        return 'pointer'
    if isinstance(v, (bytes, bytearray)):
        return v.hex().upper()
    v = tag_type(code)(v)
    return round(v, 6) if isinstance(v, float) else v

def flat(tags):
    out = []
    for t in tags:
        if isinstance(t.value, (tuple, list)) or hasattr(t.value, 'x'):
            out += [(t.code + 10 * i, norm(t.code + 10 * i, c)) for i, c in enumerate(t.value)]
        else:
            out.append((t.code, norm(t.code, t.value)))
    return tuple(out)

twin = collections.Counter(flat(x.tags) for x in ezdxf.readfile(sys.argv[1]).objects.query('XRECORD'))
mine = collections.Counter()
pairs = []
for line in open(MINE, encoding='utf-8'):
    line = line.rstrip('\n')
    if line == '--':
        mine[tuple(pairs)] += 1
        pairs = []
        continue
    code, value = line.split('\t', 1)
    code = int(code)
    pairs.append((code, value.upper() if 310 <= code < 320 else norm(code, value)))
for record, count in (twin - mine).items():
    for _ in range(count):
        print(repr(record))
)PY";

// The decoded XRECORDs of the file in the form the script reads.
void writeDecoded(const fs::path& dwgPath, const fs::path& out)
{
    DwgDrawing dwg;
    std::string failure;
    ASSERT_EQ(ReadDwgFile(dwgPath, dwg, &failure), 0) << failure;
    std::ofstream file(out);
    for (const DwgObject& object : dwg.objects) {
        const DwgXRecord* xrecord = object.as<DwgXRecord>();
        if (!xrecord)
            continue;
        const CarriedObject record = dwgCarriedXRecord(object, *xrecord);
        const auto flag = std::find_if(record.pairs.begin(), record.pairs.end(),
                                       [](const CarriedPair& pair) { return pair.code == 280; });
        ASSERT_NE(flag, record.pairs.end());
        for (auto pair = flag + 1; pair != record.pairs.end(); ++pair)
            file << pair->code << '\t' << QString::fromStdWString(pair->value).toStdString() << '\n';
        file << "--\n";
    }
}

class DwgXRecordDecode : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
    }
    ScopedTempDir env;
};

TEST_F(DwgXRecordDecode, EachIsOneItsDxfTwinHolds)
{
    struct Row {
        const char* dwg;
        const char* twin;
        // The twin's XRECORDs the file holds otherwise, by their start.
        std::vector<std::string> twinOnly;
    };
    // The drawing properties carry the time of each save.
    const std::string properties = "((1, 'DWGPROPS COOKIE')";
    const Row rows[] = {
        {"libredwg/example_2000.dwg",
         "libredwg/example_2000.dxf",
         // The viewports' round-trip data is longer in the DWG file.
         {properties, "((102, 'SHADEPLOT'), (70, 0))", "((102, 'SHADEPLOT'), (70, 0))"}},
        {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", {}},
        // Saved apart from its twin: a view's round-trip data and a
        // dimension style's overrides differ.
        {"libredwg/example_r14.dwg",
         "libredwg/example_r14.dxf",
         {properties, "((102, 'VTR_0.000_0.000_1.000_1.000_VISUALSTYLE')", "((1000, 'DSTYLE')"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dwg);
        if (!fs::exists(kTestData / row.dwg))
            GTEST_SKIP() << "no test data";
        const fs::path decoded = env.file("decoded.txt");
        ASSERT_NO_FATAL_FAILURE(writeDecoded(kTestData / row.dwg, decoded));
        const std::string script = "MINE = r'" + decoded.string() + "'\n" + kCompareScript;
        int exitCode = 0;
        std::vector<std::string> unmatched = runEzdxfScript(env.path(), script, kTestData / row.twin, exitCode);
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(unmatched);
        std::vector<std::string> unexpected;
        std::vector<bool> used(row.twinOnly.size(), false);
        for (const std::string& record : unmatched) {
            std::size_t i = 0;
            while (i < row.twinOnly.size() && (used[i] || record.rfind(row.twinOnly[i], 0) != 0))
                ++i;
            if (i < row.twinOnly.size())
                used[i] = true;
            else
                unexpected.push_back(record);
        }
        EXPECT_TRUE(unexpected.empty()) << testing::PrintToString(unexpected);
        EXPECT_EQ(std::count(used.begin(), used.end(), true), static_cast<long>(row.twinOnly.size()));
    }
}

} // namespace
