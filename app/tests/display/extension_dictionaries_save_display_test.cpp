// Another program's drawing whose layers, views, LAYER table and dimensions
// carry extension dictionaries, opened in the running program, edited and
// saved with Ctrl+S: the saved file holds the same dictionaries on the same
// records, read back by ezdxf.
#include "opened_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Each table record's dictionary entries (XRECORD data as given), how many
// dimensions have a DIMASSOC in theirs, and the audit's error count.
const char* const kDictionaries =
    "import ezdxf,sys\n"
    "doc=ezdxf.readfile(sys.argv[1])\n"
    "def dump(o):\n"
    "    if o.dxftype()=='DICTIONARY':\n"
    "        return '{'+', '.join('%s: %s'%(k,dump(v)) for k,v in sorted(o.items()))+'}'\n"
    "    if o.dxftype()=='XRECORD':\n"
    "        return str([(t.code,t.value) for t in o.tags if t.code<300 or t.code>369])\n"
    "    return o.dxftype()\n"
    "for what,e in [('layer '+l.dxf.name,l) for l in doc.layers]+[('view '+v.dxf.name,v) for v in doc.views]"
    "+[('layer table',doc.layers.head)]:\n"
    "    if e.has_extension_dict:\n"
    "        print(what, dump(e.get_extension_dict().dictionary)[:200])\n"
    "print('DIMASSOC', sum(1 for e in doc.modelspace().query('DIMENSION') if e.has_extension_dict and "
    "'ACAD_DIMASSOC' in e.get_extension_dict()))\n"
    "print('audit', len(doc.audit().errors))\n";

} // namespace

TEST(ExtensionDictionariesOnSave, CtrlSKeepsThemOnTheirRecords)
{
    const std::filesystem::path original = std::filesystem::path(TARVEX_TESTDATA_DIR) / "libredwg/example_2000.dxf";
    AppFixture run;
    if (const std::string why = whyCopySaveCannotRun(original); !why.empty())
        GTEST_SKIP() << why;
    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(saveCopyWithAPoint(run, original, "example.dxf", copy));

    const std::string expected = ezdxfPrints(kDictionaries, original.string());
    // Three layers and a view with theirs, the LAYER table's, seven dimensions.
    EXPECT_NE(expected.find("layer Tavolo 3 {ADSK_XREC_LAYER_RECONCILED"), std::string::npos) << expected;
    EXPECT_NE(expected.find("DIMASSOC 7"), std::string::npos) << expected;
    const std::string saved = ezdxfPrints(kDictionaries, copy.saved);
    EXPECT_EQ(saved.substr(0, saved.find("audit")), expected.substr(0, expected.find("audit")));
    EXPECT_NE(saved.find("audit 0"), std::string::npos) << saved;
}
