// The question before a save lists what the saved file will not hold, and
// nothing it keeps: every item it names is missing from the save, read back
// by ezdxf. (That nothing missing goes unnamed the live round trip holds.)

#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kTestData = TARVEX_TESTDATA_DIR;
const std::string kScripts = TARVEX_TEST_DATA_DIR;

// A part of a symbol library as one writer saves it: its objects name no
// owner (330), the dictionaries listing them own them. The drawing
// variables and the multiline style are those every saved file holds, here
// of values of the file's own.
const char* const kObjectsWithoutOwners = R"(0
SECTION
2
HEADER
9
$ACADVER
1
AC1015
0
ENDSEC
0
SECTION
2
ENTITIES
0
LINE
5
20
8
0
10
0.0
20
0.0
30
0.0
11
10.0
21
5.0
31
0.0
0
ENDSEC
0
SECTION
2
OBJECTS
0
DICTIONARY
5
C
100
AcDbDictionary
281
1
3
ACAD_GROUP
350
D
3
ACAD_MLINESTYLE
350
17
3
AcDbVariableDictionary
350
4D
0
DICTIONARY
5
D
100
AcDbDictionary
281
1
0
DICTIONARY
5
17
100
AcDbDictionary
281
1
3
Standard
350
18
0
MLINESTYLE
5
18
100
AcDbMlineStyle
2
STANDARD
70
0
3
Library line
62
256
51
90.0
52
90.0
71
2
49
0.75
62
256
6
BYLAYER
49
-0.75
62
256
6
BYLAYER
0
DICTIONARY
5
4D
100
AcDbDictionary
281
1
3
DIMASSOC
350
4F
3
HIDETEXT
350
4E
0
DICTIONARYVAR
5
4E
100
DictionaryVariables
280
0
1
0
0
DICTIONARYVAR
5
4F
100
DictionaryVariables
280
0
1
1
0
ENDSEC
0
EOF
)";

// The multiline style STANDARD (description and offsets) and the two
// variables of the saved file.
const char* const kReadObjects = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
styles = doc.rootdict['ACAD_MLINESTYLE']
standard = doc.entitydb.get(styles['Standard']) if isinstance(styles['Standard'], str) else styles['Standard']
print('mlinestyle', standard.dxf.name, standard.dxf.description, [e.offset for e in standard.elements])
variables = doc.rootdict['AcDbVariableDictionary']
for name in ('DIMASSOC', 'HIDETEXT'):
    print(name, variables.get(name).value)
)PY";

class SaveQuestion : public EzdxfSaveTest {};

TEST_F(SaveQuestion, ObjectsTheirDictionariesOwnAreKeptAndNotNamed)
{
    const fs::path made = fs::path(env.path()) / "part.dxf";
    std::ofstream(made) << kObjectsWithoutOwners;
    startSessionLineTypes();
    OpenedDrawing opened(made);
    ASSERT_TRUE(opened.opened);
    EXPECT_EQ(QString::fromStdWString(opened.notKept).toStdString(), "");
    const fs::path saved = fs::path(env.path()) / "saved.dxf";
    ASSERT_TRUE(opened.save(saved));
    int exitCode = 0;
    const std::vector<std::string> read = runEzdxfScript(env.path(), kReadObjects, saved, exitCode);
    ASSERT_EQ(exitCode, 0) << testing::PrintToString(read);
    EXPECT_EQ(read, (std::vector<std::string>{"mlinestyle STANDARD Library line [0.75, -0.75]", "DIMASSOC 1",
                                              "HIDETEXT 0"}));
}

// An R10 file's repeat group: the POINT between REPEAT and ENDREP is kept,
// the two records, which no reader of a newer file knows, are not.
const char* const kRepeatGroup = "0\nSECTION\n2\nENTITIES\n"
                                 "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n5.0\n21\n5.0\n31\n0.0\n"
                                 "0\nREPEAT\n8\n0\n"
                                 "0\nPOINT\n8\n0\n10\n1.0\n20\n7.0\n"
                                 "0\nENDREP\n8\n0\n70\n3\n71\n2\n40\n1.0\n41\n1.0\n"
                                 "0\nENDSEC\n0\nEOF\n";

TEST_F(SaveQuestion, ARepeatGroupsRecordsAreNamedAndTheSaveLacksThem)
{
    const fs::path made = fs::path(env.path()) / "repeat.dxf";
    std::ofstream(made) << kRepeatGroup;
    startSessionLineTypes();
    OpenedDrawing opened(made);
    ASSERT_TRUE(opened.opened);
    // Named once, as what the save will not keep.
    EXPECT_EQ(QString::fromStdWString(opened.named).toStdString(), "; 1 ENDREP, 1 REPEAT");
    const fs::path saved = fs::path(env.path()) / "saved.dxf";
    ASSERT_TRUE(opened.save(saved));
    const fs::path listPath = fs::path(env.path()) / "named.txt";
    std::ofstream(listPath) << made.string() << "\t" << saved.string() << "\trepeat.dxf\t"
                            << QString::fromStdWString(opened.notKept).toStdString() << "\n";
    const std::vector<std::string> lines =
        runPythonLines("'" + kScripts + "/save_question_check.py' '" + listPath.string() + "'");
    EXPECT_EQ(lines, std::vector<std::string>{"checked\t1"});
    int exitCode = 0;
    const std::vector<std::string> read = runEzdxfScript(
        env.path(), "import sys, ezdxf\nprint(sorted(e.dxftype() for e in ezdxf.readfile(sys.argv[1]).modelspace()))\n",
        saved, exitCode);
    EXPECT_EQ(read, std::vector<std::string>{"['LINE', 'POINT']"});
}

TEST_F(SaveQuestion, WhatItNamesForEveryDrawingOfTheTestDataIsMissingFromTheSave)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    const fs::path listPath = fs::path(env.path()) / "named.txt";
    std::ofstream list(listPath);
    int saved = 0;
    int named = 0;
    for (const fs::path& path : roundTripDrawings(kTestData)) {
        if (isDwg(path))
            continue; // ezdxf reads no original to hold the save against
        startSessionLineTypes();
        OpenedDrawing opened(path);
        if (!opened.opened)
            continue;
        const fs::path output = fs::path(env.path()) / ("saved" + std::to_string(saved++) + ".dxf");
        ASSERT_TRUE(opened.save(output)) << path;
        named += opened.notKept.empty() ? 0 : 1;
        list << path.string() << "\t" << output.string() << "\t" << fs::relative(path, kTestData).string() << "\t"
             << QString::fromStdWString(opened.notKept).toStdString() << "\n";
    }
    list.close();
    ASSERT_GT(saved, 50);
    ASSERT_GT(named, 0);
    const std::vector<std::string> lines =
        runPythonLines("'" + kScripts + "/save_question_check.py' '" + listPath.string() + "'");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "checked\t" + std::to_string(saved));
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        ADD_FAILURE() << "named, yet the save holds it: " << lines[i];
}

} // namespace
