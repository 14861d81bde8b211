// A dictionary a save carries lists only the objects the save writes: an
// entry whose record is damaged leaves the dictionary, named. A record whose
// extension dictionary claims another owner is named after the open.

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// doc, msp and a line at hand. good() adds an XRECORD, damaged() one whose
// only pair a PATCH of the written text turns into a pointer that is no
// handle: the open keeps it, a save cannot write it.
const char* kMakeHead = R"PY(
import sys, ezdxf
doc = ezdxf.new('R2000')
msp = doc.modelspace()
line = msp.add_line((0, 0), (10, 0))
PATCH = []
def good(dictionary, key):
    x = dictionary.add_xrecord(key)
    x.reset([(1, 'kept ' + key)])
    return x
def damaged(dictionary, key):
    x = dictionary.add_xrecord(key)
    x.reset([(1, 'DAMAGED-' + key)])
    PATCH.append(('  1\nDAMAGED-%s\n' % key, '340\nZZ\n'))
    return x
def xdict(entity):
    return (entity.get_extension_dict() if entity.has_extension_dict else entity.new_extension_dict()).dictionary
)PY";

// The damage goes into the saved text, after ezdxf has written the file. Each PATCH pair replaces
// only the first match, in the order the pairs were added, so "DAMAGED-BAD" under code 1 becomes
// "ZZ" under code 340. The assert stops the script when the old text is not there, so that a row
// cannot go on with an undamaged drawing.
const char* kMakeTail = R"PY(
doc.saveas(sys.argv[1])
text = open(sys.argv[1]).read()
for old, new in PATCH:
    assert old in text, old
    text = text.replace(old, new, 1)
open(sys.argv[1], 'w').write(text)
)PY";

// Every dictionary entry whose handle no record of the file has
// ("dangling KEY"), each dictionary's keys by its owner, and ezdxf's audit.
const char* kReadScript = R"PY(
import sys, ezdxf
lines = open(sys.argv[1], encoding='cp1252').read().split('\n')
pairs = [(int(lines[i]), lines[i + 1].strip()) for i in range(0, len(lines) - 1, 2)]
records, handles = [], set()
for code, value in pairs:
    if code == 0:
        records.append([])
    elif records:
        records[-1].append((code, value))
        if code in (5, 105):
            handles.add(value.upper())
for record in records:
    for (code, key), (next_code, target) in zip([(0, '')] + record, record):
        if next_code in (350, 360) and target.upper() not in handles:
            print('dangling', next_code, key if code == 3 else '')
doc = ezdxf.readfile(sys.argv[1])
db = doc.entitydb
def owner(d):
    o = db.get(d.dxf.get('owner', '0'))
    if o is None:
        return 'none'
    if o.dxftype() == 'DICTIONARY':
        for k, v in o.items():
            if (v if isinstance(v, str) else v.dxf.handle) == d.dxf.handle:
                return 'entry ' + k
    name = o.dxf.get('name') if o.dxf.is_supported('name') else None
    return o.dxftype() + (' ' + name if name else '')
for d in doc.objects.query('DICTIONARY'):
    if any(k.startswith(('GOOD', 'BAD')) for k in d.keys()):
        print('dictionary of', owner(d), sorted(d.keys()))
for e in doc.modelspace():
    if e.has_extension_dict:
        d = e.get_extension_dict().dictionary
        print(e.dxftype(), 'has', sorted(d.keys()), 'owned by', owner(d))
    else:
        print(e.dxftype(), 'has none')
print('errors', len(doc.audit().errors))
)PY";

class DxfDictionaryEntries : public EzdxfSaveTest {};

// Each row takes one drawing through the whole round: ezdxf makes it, the reader opens it, the
// writer saves it and kReadScript reads the save back. The first ten rows hold a damaged record,
// which is kept at the open and named only at the save. The last four give a dictionary an owner
// other than the entity or material that refers to it, or let two entities share one, and these
// are named at the open, with nothing left to name at the save.
TEST_F(DxfDictionaryEntries, ADictionaryListsOnlyWhatTheSaveWrites)
{
    struct Row {
        const char* name;
        // Runs between kMakeHead and kMakeTail, so it can use doc, msp, line and the helpers, and
        // may add its own pairs to PATCH before the tail applies them.
        const char* make;                // lines after kMakeHead
        // Lines the saved file's read-back holds; "!text": none starts so.
        std::vector<std::string> holds;
        // Looked for as a part of the list, so other kinds may be named beside it, and a leading
        // count such as the 2 in "2 XRECORD (damaged)" is checked only where the row gives one.
        const char* namedAtOpen;         // "" for nothing
        const char* namedAtSave;         // "" for nothing
    };
    // Keys start with GOOD or BAD because kReadScript prints only dictionaries that have such a
    // key. The rows that damage a dictionary itself put the pair 340, ZZ in front of its first
    // key. In the third row this spoils BADINNER: its entry leaves the line's dictionary, which
    // then reads ['GOOD'], and the sound XRECORD under GOODX is lost with it. The save therefore
    // names "DICTIONARY (damaged), 1 XRECORD", the second part without "(damaged)".
    const Row rows[] = {
        {"an entity's dictionary",
         "d = xdict(line)\ngood(d, 'GOOD')\ndamaged(d, 'BAD')\n",
         {"dictionary of LINE ['GOOD']"}, "", "XRECORD (damaged)"},
        {"a dictionary in an entity's",
         "i = xdict(line).add_new_dict('GOODINNER')\ngood(i, 'GOOD')\ndamaged(i, 'BAD')\n",
         {"dictionary of entry GOODINNER ['GOOD']", "dictionary of LINE ['GOODINNER']"}, "", "XRECORD (damaged)"},
        {"a damaged dictionary in an entity's",
         "d = xdict(line)\ngood(d, 'GOOD')\ni = d.add_new_dict('BADINNER')\ngood(i, 'GOODX')\n"
         "PATCH.append(('  3\\nGOODX\\n', '340\\nZZ\\n  3\\nGOODX\\n'))\n",
         {"dictionary of LINE ['GOOD']"}, "", "DICTIONARY (damaged), 1 XRECORD"},
        {"an entity's damaged dictionary",
         "good(xdict(line), 'GOODY')\nPATCH.append(('  3\\nGOODY\\n', '340\\nZZ\\n  3\\nGOODY\\n'))\n",
         {"LINE has none"}, "", "DICTIONARY (damaged), 1 XRECORD"},
        {"a layer's dictionary",
         "d = xdict(doc.layers.add('WALLS'))\ngood(d, 'GOOD')\ndamaged(d, 'BAD')\n",
         {"dictionary of LAYER WALLS ['GOOD']"}, "", "XRECORD (damaged)"},
        {"layer 0's dictionary",
         "d = xdict(doc.layers.get('0'))\ngood(d, 'GOOD')\ndamaged(d, 'BAD')\n",
         {"dictionary of LAYER 0 ['GOOD']"}, "", "XRECORD (damaged)"},
        {"model space's dictionary",
         "d = xdict(doc.block_records.get('*Model_Space'))\ngood(d, 'GOOD')\ndamaged(d, 'BAD')\n",
         {"dictionary of BLOCK_RECORD *Model_Space ['GOOD']"}, "", "XRECORD (damaged)"},
        {"a layout's dictionary",
         "d = xdict(doc.layouts.get('Layout1').dxf_layout)\ngood(d, 'GOOD')\ndamaged(d, 'BAD')\n",
         {"dictionary of LAYOUT Layout1 ['ACAD_XREC_ROUNDTRIP', 'GOOD']"}, "", "XRECORD (damaged)"},
        {"the named-object tree",
         "d = doc.rootdict.add_new_dict('GOODAPP')\ngood(d, 'GOOD')\ndamaged(d, 'BAD')\n"
         "damaged(doc.rootdict, 'BADROOT')\n",
         {"dictionary of entry GOODAPP ['GOOD']"}, "", "2 XRECORD (damaged)"},
        {"a material written in the template's place",
         "d = xdict(doc.rootdict['ACAD_MATERIAL']['Global'])\ngood(d, 'GOOD')\ndamaged(d, 'BAD')\n"
         "damaged(d, 'ACAD_XREC_ROUNDTRIP')\n",
         {"dictionary of MATERIAL Global ['GOOD']"}, "", "2 XRECORD (damaged)"},
        {"a dictionary owned by another entity",
         "d = xdict(line)\ngood(d, 'GOOD')\nd.dxf.owner = msp.add_circle((0, 0), 1).dxf.handle\n",
         {"LINE has none", "CIRCLE has none", "!dictionary of"}, "1 DICTIONARY (other owner), 1 XRECORD", ""},
        {"a dictionary owned by the root",
         "d = xdict(line)\ngood(d, 'GOOD')\nd.dxf.owner = doc.rootdict.dxf.handle\n",
         {"LINE has none", "!dictionary of"}, "1 DICTIONARY (other owner)", ""},
        {"a dictionary of two entities",
         "d = xdict(line)\ngood(d, 'GOOD')\nc = msp.add_circle((0, 0), 1)\nc.extension_dict = line.extension_dict\n",
         {"LINE has ['GOOD'] owned by LINE", "CIRCLE has none"}, "1 DICTIONARY (other owner)", ""},
        {"a material's dictionary owned by another",
         "d = xdict(doc.rootdict['ACAD_MATERIAL']['Global'])\ngood(d, 'GOOD')\nd.dxf.owner = line.dxf.handle\n",
         {"!dictionary of"}, "1 DICTIONARY (other owner)", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path original = env.file("made.dxf");
        // A fatal failure inside the helper returns only from the helper, so the wrapper is needed
        // to stop the test before it opens a drawing that was not made. The file names are the
        // same for each row, and every pass writes them anew.
        ASSERT_NO_FATAL_FAILURE(
            makeDrawingWithEzdxf(env.path(), std::string(kMakeHead) + row.make + kMakeTail, original));
        startSessionLineTypes();
        OpenedDrawing opened(original);
        ASSERT_TRUE(opened.opened);
        const std::string named = QString::fromStdWString(opened.named).toStdString();
        // With nothing to name the text is still "; ", so a row with an empty name asks for
        // exactly that and fails on any kind named at the open.
        if (*row.namedAtOpen)
            EXPECT_NE(named.find(row.namedAtOpen), std::string::npos) << named;
        else
            EXPECT_EQ(named, "; ");
        buildDimensionBlocks(opened.drawing, nullptr);
        const fs::path saved = env.file("saved.dxf");
        std::wstring error;
        // Declared inside the loop, so each row starts with an empty list and sees only what its
        // own save left out.
        SkippedKinds notWritten;
        ASSERT_TRUE(writeDxfDrawing(saved, opened.drawing, &opened.drawing.imageDefs, error, &notWritten));
        const std::string atSave = QString::fromStdWString(notWritten.list()).toStdString();
        if (*row.namedAtSave)
            EXPECT_NE(atSave.find(row.namedAtSave), std::string::npos) << atSave;
        else
            EXPECT_EQ(atSave, "");
        int exitCode = 0;
        const std::vector<std::string> read = runEzdxfScript(env.path(), kReadScript, saved, exitCode);
        // Checked before the lines are, because a script that broke off early would print too
        // little, and the checks for absent lines would then pass for the wrong reason.
        ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
        // The script prints such a line for a pointer of code 350 or 360 whose handle no record in
        // the save has, which is what an entry left behind by a dropped record would look like.
        for (const std::string& line : read)
            EXPECT_NE(line.rfind("dangling", 0), 0u) << line;
        for (const std::string& line : row.holds) {
            // A line with "!" is matched by its start, so "!dictionary of" rules out every printed
            // dictionary, whatever its owner. Other lines must match in full, keys included:
            // "dictionary of LINE ['GOOD']" fails if BAD is still listed. Reading front() needs
            // each text in holds to be non-empty.
            const auto found = line.front() == '!'
                                   ? std::find_if(read.begin(), read.end(),
                                                  [&](const std::string& r) { return r.rfind(line.substr(1), 0) == 0; })
                                   : std::find(read.begin(), read.end(), line);
            // Both sides are true for a wanted line that was found, and both false for a ruled-out
            // one that was not.
            EXPECT_EQ(found != read.end(), line.front() != '!')
                << line << "\nsaved:\n" << testing::PrintToString(read);
        }
        // The audit count is the last thing the script prints, and the whole line is compared, so
        // any error ezdxf finds in the save fails the row.
        EXPECT_NE(std::find(read.begin(), read.end(), "errors 0"), read.end()) << testing::PrintToString(read);
    }
}

} // namespace
