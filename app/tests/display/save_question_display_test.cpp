// Ctrl+S in the running program asks before replacing a drawing only for
// what the save really loses: a library part whose objects name no owner
// saves without the question and keeps them; an R10 file's repeat group is
// named by it and the save lacks its records. Extended data of the ACAD
// application on the records a save writes anew comes back, references to
// entities written later too. Told by ezdxf.
#include "ezdxf_drawing_saved.h"
#include "settings_store.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// The objects as one writer of symbol libraries leaves them: no owner
// (330), the dictionaries listing them own them.
const char* const kLibraryPart = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n"
                                 "0\nSECTION\n2\nENTITIES\n0\nLINE\n5\n20\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
                                 "11\n10.0\n21\n5.0\n31\n0.0\n0\nENDSEC\n"
                                 "0\nSECTION\n2\nOBJECTS\n"
                                 "0\nDICTIONARY\n5\nC\n100\nAcDbDictionary\n281\n1\n3\nACAD_GROUP\n350\nD\n"
                                 "3\nACAD_MLINESTYLE\n350\n17\n3\nAcDbVariableDictionary\n350\n4D\n"
                                 "0\nDICTIONARY\n5\nD\n100\nAcDbDictionary\n281\n1\n"
                                 "0\nDICTIONARY\n5\n17\n100\nAcDbDictionary\n281\n1\n3\nStandard\n350\n18\n"
                                 "0\nMLINESTYLE\n5\n18\n100\nAcDbMlineStyle\n2\nSTANDARD\n70\n0\n3\nLibrary line\n"
                                 "62\n256\n51\n90.0\n52\n90.0\n71\n2\n49\n0.75\n62\n256\n6\nBYLAYER\n"
                                 "49\n-0.75\n62\n256\n6\nBYLAYER\n"
                                 "0\nDICTIONARY\n5\n4D\n100\nAcDbDictionary\n281\n1\n3\nDIMASSOC\n350\n4F\n"
                                 "3\nHIDETEXT\n350\n4E\n"
                                 "0\nDICTIONARYVAR\n5\n4E\n100\nDictionaryVariables\n280\n0\n1\n0\n"
                                 "0\nDICTIONARYVAR\n5\n4F\n100\nDictionaryVariables\n280\n0\n1\n1\n"
                                 "0\nENDSEC\n0\nEOF\n";

const char* const kReadLibraryPart = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
style = d.rootdict['ACAD_MLINESTYLE']['Standard']
variables = d.rootdict['AcDbVariableDictionary']
print(style.dxf.name, style.dxf.description, variables.get('DIMASSOC').value, variables.get('HIDETEXT').value)
)PY";

// ACAD data where the save writes the record anew: a leader's style
// overrides naming its arrow block, a hatch's pattern origin, a block
// record's, a polyline's and a reference's inside a block.
const char* const kAcadData =
    "arrow = d.blocks.new('ARROWDOT')\n"
    "arrow.add_circle((0, 0), 0.5)\n"
    "arrow.block_record.set_xdata('ACAD', [(1000, 'DesignCenter Data'), (1002, '{'), (1070, 1), (1070, 1),"
    " (1002, '}')])\n"
    "kit = d.blocks.new('KIT')\n"
    "kit.add_blockref('ARROWDOT', (1, 1)).set_xdata('ACAD', [(1000, '_DRAW_ANNO')])\n"
    "m.add_blockref('KIT', (20, 20))\n"
    "m.add_leader([(0, 0), (5, 5), (10, 5)]).set_xdata('ACAD', [(1000, 'DSTYLE'), (1002, '{'), (1070, 341),"
    " (1005, arrow.block_record.dxf.handle), (1070, 41), (1040, 0.24), (1002, '}')])\n"
    "h = m.add_hatch(color=1)\n"
    "h.set_pattern_fill('ANSI31', scale=2)\n"
    "h.paths.add_polyline_path([(0, 0), (10, 0), (10, 10)], is_closed=True)\n"
    "h.set_xdata('ACAD', [(1010, (482.7, 324.29, 0.0))])\n"
    "m.add_polyline2d([(0, 0), (3, 0), (3, 3)]).set_xdata('ACAD', [(1000, 'ASC_TAG'), (1070, 7)])\n";

// A repeat group around a point, then a line; a circle's ACAD data names
// the line, written after it.
const char* const kRepeatGroup = "0\nSECTION\n2\nENTITIES\n"
                                 "0\nREPEAT\n8\n0\n"
                                 "0\nPOINT\n8\n0\n10\n1.0\n20\n7.0\n"
                                 "0\nENDREP\n8\n0\n70\n3\n71\n2\n40\n1.0\n41\n1.0\n"
                                 "0\nENDSEC\n0\nEOF\n";

const char* const kLaterReference =
    "c = m.add_circle((3, 3), 1)\n"
    "line = m.add_line((0, 0), (5, 5))\n"
    "c.set_xdata('ACAD', [(1000, 'BOUNDARY'), (1005, line.dxf.handle)])\n";

const char* const kReadLaterReference = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
circle = d.modelspace().query('CIRCLE')[0]
target = d.entitydb.get(circle.get_xdata('ACAD')[1].value)
print(target.dxftype() if target is not None else 'null', target.dxf.end if target is not None else '')
)PY";

} // namespace

class SaveQuestionOnScreen : public EzdxfDrawingSaved {
protected:
    // Starts the program on the file written from dxf, a save's question
    // answered Yes and the answer kept; run it under ASSERT_NO_FATAL_FAILURE.
    void openWritten(const std::string& name, const char* dxf)
    {
        path = run.files.file(name);
        std::ofstream(path) << dxf;
        ASSERT_NO_FATAL_FAILURE(startOnDrawingFile(run, path, frame, first));
        run.replaceAfterLosses = false;
        run.answer = MessageAnswer::Yes;
    }
};

TEST_F(SaveQuestionOnScreen, CtrlSOnALibraryPartAsksNothingAndKeepsItsObjects)
{
    settings::writeInt("dynInput", 0);
    ASSERT_NO_FATAL_FAILURE(openWritten("t1.dxf", kLibraryPart));
    ASSERT_NO_FATAL_FAILURE(typePointAndSaveWithCtrlS(run, frame, first));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('\n').toStdString();
    EXPECT_EQ(scriptPrintsOn(run, kReadLibraryPart, {path}), "STANDARD Library line 1 0");
}

TEST_F(SaveQuestionOnScreen, CtrlSKeepsTheAcadDataOfRecordsWrittenAnew)
{
    settings::writeInt("dynInput", 0);
    ASSERT_NO_FATAL_FAILURE(expectSaveKeepsEveryFact("acad.dxf", kAcadData));
}

TEST_F(SaveQuestionOnScreen, CtrlSOnARepeatGroupNamesItsRecordsWhichTheSaveLacks)
{
    settings::writeInt("dynInput", 0);
    ASSERT_NO_FATAL_FAILURE(openWritten("repeat.dxf", kRepeatGroup));
    ASSERT_NO_FATAL_FAILURE(typePointAndSaveWithCtrlS(run, frame, first));
    ASSERT_EQ(run.messages.size(), 1);
    EXPECT_TRUE(run.messages.front().contains(QStringLiteral("will not be kept on save: 1 ENDREP, 1 REPEAT")))
        << run.messages.front().toStdString();

    EXPECT_EQ(scriptPrintsOn(run,
                             "import sys\n"
                             "text = open(sys.argv[1]).read().split('\\n')\n"
                             "print(sorted({text[i + 1] for i in range(0, len(text) - 1, 2) if text[i].strip() == '0'"
                             " and text[i + 1] in ('POINT', 'REPEAT', 'ENDREP')}))\n",
                             {path}),
              "['POINT']");
}

TEST_F(SaveQuestionOnScreen, CtrlSKeepsAReferenceInExtendedDataToAnEntityWrittenLater)
{
    settings::writeInt("dynInput", 0);
    ASSERT_NO_FATAL_FAILURE(open("later.dxf", kLaterReference));
    ASSERT_NO_FATAL_FAILURE(typePointAndSaveWithCtrlS(run, frame, first));
    EXPECT_EQ(scriptPrintsOn(run, kReadLaterReference, {path}), "LINE (5.0, 5.0, 0.0)");
}
