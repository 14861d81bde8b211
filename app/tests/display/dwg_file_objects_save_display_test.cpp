// DWG drawings of each release opened in the running program, edited (an
// edit of every entity undone on some) and saved with Ctrl+S to the DXF the
// program asks for: the file holds what the same DWG read and saved without
// a window keeps beyond its entities (groups, draw order, extended data,
// extension dictionaries with their XRECORDs, the named-object dictionary's
// entries), told by ezdxf without handles.
#include "child_frame.h"
#include "drawing_data.h"
#include "dwg_import.h"
#include "dxf_context.h"
#include "dxf_dimension_blocks.h"
#include "dxf_writer.h"
#include "first_view.h"
#include "linetype_table.h"
#include "opened_copy.h"
#include "settings_store.h"

#include <QMdiArea>
#include <QTabBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct DwgWithObjects {
    const char* file;
    // What the reference save holds, so that the comparison says something.
    std::vector<std::string> categories;
    // Typed over everything selected (Ctrl+A) before the point is drawn: an
    // edit undone leaves the entities as the file gave them.
    std::vector<const char*> undoneEdit;
};

void PrintTo(const DwgWithObjects& row, std::ostream* out)
{
    *out << row.file;
}

const DwgWithObjects kDwgsWithObjects[] = {
    {"libredwg/example_r13.dwg", {"GROUP", "XDATA", "DICTIONARY", "OBJECT"}, {}},
    {"csharp-dwg-lib/sample_AC1014.dwg", {"GROUP", "XDATA", "DICTIONARY", "DRAW ORDER", "OBJECT"},
     {"MOVE", "0,0", "16,16", "UNDO"}},
    {"libredwg/2000/TS1.dwg", {"GROUP", "XDATA", "DICTIONARY", "DRAW ORDER", "OBJECT"}, {}},
    // Its draw order is of paper space, with the viewports.
    {"libredwg/2000/PolyLine2D.dwg", {"XDATA", "DICTIONARY", "DRAW ORDER", "OBJECT"}, {}},
    {"csharp-dwg-lib/sample_AC1018.dwg", {"GROUP", "XDATA", "DICTIONARY", "DRAW ORDER", "OBJECT"}, {"ERASE", "UNDO"}},
};

// The point each test draws, far from every drawing's own.
const char* const kPointX = "12345.5";
const char* const kPointY = "-6789.25";

// REFERENCE SAVED FACTS_FOLDER X Y: the categories the reference holds;
// with the point at (X, Y) taken out of the saved file, a line per fact of
// the reference it lacks; then how many more errors ezdxf's audit finds in
// it.
const char* const kLostFacts =
    "import sys, ezdxf\n"
    "sys.path.insert(0, sys.argv[3])\n"
    "from file_objects_facts import facts, lost\n"
    "reference, saved = ezdxf.readfile(sys.argv[1]), ezdxf.readfile(sys.argv[2])\n"
    "print(' '.join(sorted(set(c for c, _, _ in facts(reference, 'all')))))\n"
    "m = saved.modelspace()\n"
    "for e in m.query('POINT'):\n"
    "    if e.dxf.location.isclose((float(sys.argv[4]), float(sys.argv[5]), 0)):\n"
    "        m.delete_entity(e)\n"
    "for category, fact, _ in lost(reference, saved):\n"
    "    print('%s\\t%s' % (category, fact))\n"
    "print('audit errors added', len(saved.audit().errors) - len(reference.audit().errors))\n";

// The DWG read and saved as the document does, without a window; the
// linetype list the read adds to is put back for the program.
bool saveWithoutWindow(const fs::path& dwg, const fs::path& dxf)
{
    const std::vector<LineType> lineTypes = masterLineTypes();
    DrawingData drawing;
    LayoutSpace& layout = drawing.addLayout();
    bool saved = readDwgDrawing(dwg, drawing, defaultDxfHost(), &layout, &drawing.imageDefs, &drawing.imageHandles)
                     .opened();
    if (saved) {
        buildDimensionBlocks(drawing, nullptr);
        std::wstring error;
        saved = writeDxfDrawing(dxf, drawing, &drawing.imageDefs, error);
    }
    masterLineTypes() = lineTypes;
    publishLineTypes();
    return saved;
}

// The point drawn in the child's model view, then Ctrl+S with the Save As
// dialog answered with saved; run it under ASSERT_NO_FATAL_FAILURE.
void drawPointAndSave(AppFixture& run, CMainFrame* frame, CChildFrame* child, const std::string& saved)
{
    QWidget* widget = child->widgetOfView(child->views[0]);
    for (const QString& text : {QStringLiteral("POINT"), QStringLiteral("%1,%2").arg(kPointX, kPointY)})
        enterLine(frame, widget, text);
    CTarvexDoc* document = child->document();
    ASSERT_TRUE(waitFor([&] { return document->isModified(); }));
    SaveAsAnswer saveAs(QString::fromStdString(saved));
    saveWithCtrlS(run, frame, widget, document);
    EXPECT_EQ(saveAs.proposed.size(), 1);
    ASSERT_FALSE(document->isModified());
    ASSERT_TRUE(fs::exists(saved));
}

// The reference's facts the saved file lacks, and the audit's errors it
// adds ("audit errors added 0" when none); the categories the reference
// holds go to held.
std::string lostFacts(AppFixture& run, const std::string& reference, const std::string& saved, std::string& held)
{
    const std::string script = run.files.file("lost_facts.py");
    std::ofstream(script) << kLostFacts;
    const std::string told = pythonScriptPrints(
        script, "'" + reference + "' '" + saved + "' '" + TARVEX_FILES_TEST_DATA + "' " + kPointX + " " + kPointY);
    const std::size_t lineEnd = told.find('\n');
    if (lineEnd == std::string::npos)
        return told;
    held = told.substr(0, lineEnd);
    return told.substr(lineEnd + 1);
}

class DwgFileObjectsOnSave : public ::testing::TestWithParam<DwgWithObjects> {};

} // namespace

TEST_P(DwgFileObjectsOnSave, CtrlSKeepsWhatTheSaveWithoutAWindowKeeps)
{
    const fs::path dwg = fs::path(TARVEX_TESTDATA_DIR) / GetParam().file;
    if (!fs::exists(dwg))
        GTEST_SKIP() << "no " << dwg;
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    const std::string reference = run.files.file("reference.dxf");
    ASSERT_TRUE(saveWithoutWindow(dwg, reference));

    OpenedCopy copy;
    ASSERT_NO_FATAL_FAILURE(openCopy(run, dwg, "drawing.dwg", copy));
    CMainFrame* frame = copy.frame;
    const FirstView& first = copy.first;
    if (!GetParam().undoneEdit.empty()) {
        first.widget->setFocus(Qt::OtherFocusReason);
        pressKey(frame, Qt::Key_A, Qt::ControlModifier);
        ASSERT_GT(first.view->getSelectedCount(), 0);
        for (const char* text : GetParam().undoneEdit)
            enterLine(frame, first.widget, QString::fromLatin1(text));
    }
    ASSERT_NO_FATAL_FAILURE(drawPointAndSave(run, frame, first.child, copy.saved));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();

    std::string held;
    EXPECT_EQ(lostFacts(run, reference, copy.saved, held), "audit errors added 0");
    for (const std::string& category : GetParam().categories)
        EXPECT_NE(held.find(category), std::string::npos) << "the reference holds no " << category << ": " << held;
}

INSTANTIATE_TEST_SUITE_P(Releases, DwgFileObjectsOnSave, ::testing::ValuesIn(kDwgsWithObjects));

// Two DWGs open side by side, the second opened into the running session:
// each saves what its own save without a window keeps, the first after the
// second was read and saved.
TEST(DwgFileObjectsOfTwoDrawings, EachSavesWhatItsSaveWithoutAWindowKeeps)
{
    const fs::path data = TARVEX_TESTDATA_DIR;
    const fs::path dwgs[] = {data / "csharp-dwg-lib/sample_AC1018.dwg", data / "libredwg/example_2000.dwg"};
    for (const fs::path& dwg : dwgs)
        if (!fs::exists(dwg))
            GTEST_SKIP() << "no " << dwg;
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    AppFixture run;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    std::string references[2];
    std::string paths[2];
    for (int i = 0; i < 2; ++i) {
        references[i] = run.files.file("reference" + std::to_string(i) + ".dxf");
        ASSERT_TRUE(saveWithoutWindow(dwgs[i], references[i])) << dwgs[i];
        paths[i] = run.files.file("drawing" + std::to_string(i) + ".dwg");
        copyWritable(dwgs[i], paths[i]);
    }

    settings::writeInt("dynInput", 0);
    ASSERT_TRUE(run.start({QString::fromStdString(paths[0])}));
    CMainFrame* frame = run.app->mainFrame();
    FirstView first;
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(frame, first));
    ASSERT_NE(run.app->OpenDocumentFile(QString::fromStdString(paths[1])), nullptr);
    ASSERT_TRUE(waitFor([&] { return frame->mdiArea()->subWindowList().size() == 2; }));
    auto* second = qobject_cast<CChildFrame*>(frame->mdiArea()->activeSubWindow());
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first.child);
    ASSERT_TRUE(waitFor([&] { return startUpDone(*second) && second->views[0]->glReady; }));
    const std::string saved[] = {run.files.file("drawing0.dxf"), run.files.file("drawing1.dxf")};
    ASSERT_NO_FATAL_FAILURE(drawPointAndSave(run, frame, second, saved[1]));

    // Back to the first drawing by its window's tab, as a user clicks it.
    QTabBar* tabs = frame->mdiArea()->findChild<QTabBar*>();
    ASSERT_NE(tabs, nullptr);
    QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(0).center());
    ASSERT_TRUE(waitFor([&] { return frame->activeChildFrame == first.child && startUpDone(*first.child); }));
    ASSERT_NO_FATAL_FAILURE(drawPointAndSave(run, frame, first.child, saved[0]));
    EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join('|').toStdString();

    for (int i = 0; i < 2; ++i) {
        std::string held;
        EXPECT_EQ(lostFacts(run, references[i], saved[i], held), "audit errors added 0") << dwgs[i];
        EXPECT_NE(held.find("XDATA"), std::string::npos) << held;
    }
}
