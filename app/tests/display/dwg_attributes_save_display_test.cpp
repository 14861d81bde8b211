// A DWG drawing with attributes opened in the running program and saved
// with Ctrl+S: the program says it saves to DXF, and the file it then writes
// holds the ATTRIBs after their INSERTs, the ATTDEFs of the block, the
// carried kinds (MLINE, WIPEOUT, modeler data, LIGHT) and the texts' styles.
#include "opened_copy.h"
#include "panes_command_window.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cwctype>

#include <filesystem>
#include <string>

namespace {

const std::filesystem::path kExample =
    std::filesystem::path(TARVEX_TESTDATA_DIR) / "libredwg" / "example_2000.dwg";

} // namespace

TEST(DwgAttributesOnSave, CtrlSWritesTheAttributesStylesAndCarriedKinds)
{
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    if (!std::filesystem::exists(kExample))
        GTEST_SKIP() << "no " << kExample;
    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(openCopy(run, kExample, "plan.dwg", copy));
    const std::wstring& history = copy.frame->commandDialog->model().history;
    EXPECT_EQ(history.find(L"ATTRIB"), std::wstring::npos) << QString::fromStdWString(history).toStdString();
    EXPECT_EQ(history.find(L" SOLID"), std::wstring::npos);
    // Carried, so not lost: named as kept but not drawn.
    const std::size_t from = history.find(L"Not drawn (kept on save): ");
    ASSERT_NE(from, std::wstring::npos);
    const std::wstring notDrawn = history.substr(from, history.find(L'\n', from) - from);
    // A kind as a whole word: WIPEOUTVARIABLES is named apart from WIPEOUT.
    const auto wordAt = [](const std::wstring& text, const std::wstring& kind) {
        for (std::size_t at = text.find(kind); at != std::wstring::npos; at = text.find(kind, at + 1)) {
            const std::size_t end = at + kind.size();
            if (end == text.size() || !(std::iswalnum(text[end]) || text[end] == L'_'))
                return at;
        }
        return std::wstring::npos;
    };
    for (const wchar_t* kind : {L"ATTDEF", L"MLINE", L"WIPEOUT", L"REGION", L"3DSOLID", L"LIGHT"}) {
        EXPECT_NE(wordAt(notDrawn, kind), std::wstring::npos) << kind;
        EXPECT_EQ(wordAt(history, kind), from + wordAt(notDrawn, kind)) << kind << " named once";
    }

    // A line drawn since, so that there is something to save.
    for (const char* text : {"LINE", "20,20", "30,20", ""})
        enterLine(copy.frame, copy.first.widget, QString::fromLatin1(text));
    // Ctrl+S asks at once where to put the DXF, proposing the DWG's name.
    ASSERT_NO_FATAL_FAILURE(saveCopyWithCtrlS(run, copy));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();
    const std::string& saved = copy.saved;

    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    const std::string script =
        "import ezdxf,sys,collections\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "m=d.modelspace()\n"
        "out=[i.dxf.name+':'+a.dxf.tag+'='+a.dxf.text for i in m.query('INSERT') for a in i.attribs]\n"
        "k=collections.Counter(e.dxftype() for e in m if e.dxftype() in ('ATTDEF','SOLID','RAY','XLINE'))\n"
        "out+=[t+str(n) for t,n in sorted(k.items())]\n"
        "out+=[e.dxf.style for e in m.query('TEXT')]\n"
        "print(' | '.join(out), len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(script, saved),
              "bloko:ETIKEDO=valoro de la teksto en bloko | bloko:ETIKEDO=valoro | ATTDEF2 | RAY1 | SOLID1 | XLINE1 | "
              "Standard | Standard 0");

    // The kinds the model carries without drawing them, with their data.
    const std::string carried =
        "import ezdxf,sys\n"
        "d=ezdxf.readfile(sys.argv[1])\n"
        "out=[]\n"
        "for e in d.modelspace():\n"
        "    t=e.dxftype()\n"
        "    if t=='MLINE': out.append('%s %s %d %s'%(t,e.dxf.layer,len(e.vertices),e.vertices[0].location.round(3)))\n"
        "    if t=='WIPEOUT': out.append('%s %s %s %d'%(t,e.dxf.layer,e.dxf.insert.round(3),len(e.boundary_path)))\n"
        "    if t in ('REGION','3DSOLID'): out.append('%s %s %s %d'%(t,e.dxf.layer,e.sat[0],len(e.sat)))\n"
        "    if t=='LIGHT': out.append('%s %s %s %s'%(t,e.dxf.layer,e.dxf.name,e.dxf.location.round(3)))\n"
        "print(' | '.join(out), len(d.audit().errors))\n";
    EXPECT_EQ(ezdxfPrints(carried, saved),
              "REGION Tavolo 3 400 26 1 0 29 | WIPEOUT Tavolo 3 (2788.212, -762.094, 0.0) 13 | "
              "3DSOLID Tavolo 3 400 133 1 0 136 | REGION Tavolo 3 400 31 1 0 34 | "
              "WIPEOUT Tavolo 3 (-1605.334, -1632.224, 0.0) 5 | MLINE Tavolo 3 4 (3467.903, 1494.545, 0.0) | "
              "LIGHT ADSK_SYSTEM_LIGHTS Spotlight1 (1861.378, 2318.49, 0.0) 0");
}
