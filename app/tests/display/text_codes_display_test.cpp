// Real drawings opened in the running program show what their text control
// codes stand for, and save the codes back as they were read.
#include "../app_fixture.h"
#include "running_program.h"
#include "block.h"
#include "dimension.h"
#include "document.h"
#include "drawing_view_widget.h"
#include "drawing_data.h"
#include "mtext.h"
#include "render_state.h"
#include "text.h"
#include "text_codes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// What a text-like entity shows, read through the codes as its layout reads
// them; false for other entities.
bool shownBy(const mmObject& entity, ShownText& shown)
{
    // A text names its own code set through its flag, while multi-line text below has just the
    // one. Reading a text with the wrong set would leave its codes standing as characters.
    if (const auto* text = dynamic_cast<const mmText*>(&entity)) {
        shown = shownText(text->text, text->mtextCodes ? TextCodes::MText : TextCodes::Percent);
        return true;
    }
    if (const auto* text = dynamic_cast<const mmMText*>(&entity)) {
        shown = shownText(text->text, TextCodes::MText);
        return true;
    }
    // The dimension's inner text object goes through the same branches again, so its own type
    // decides how its codes are read.
    if (const auto* dimension = dynamic_cast<const mmDimension*>(&entity))
        return shownBy(dimension->dimText, shown);
    // Nothing has been written to the output here, so a caller has to check the result before
    // using it.
    return false;
}

// Every text, multi-line text and dimension text of the drawing: in model
// space, in each layout and in every block.
std::vector<ShownText> everyShownText(const DrawingData& drawing)
{
    std::vector<ShownText> found;
    // Null entries are passed over. Each entity gets a fresh result, because a found one is moved
    // into the list.
    const auto collect = [&](const EntityList& entities) {
        for (const EntityPtr& entity : entities) {
            ShownText shown;
            if (entity && shownBy(*entity, shown))
                found.push_back(std::move(shown));
        }
    };
    std::vector<const EntitySpace*> spaces{&drawing.model};
    for (int32_t i = 0; i < drawing.layoutCount(); ++i)
        spaces.push_back(drawing.layout(i));
    // Blocks are read as definitions, not through their inserts: a text in a block inserted five
    // times counts once, and one in a block never inserted counts too.
    for (const EntitySpace* space : spaces) {
        collect(space->entities);
        for (const auto& [id, block] : space->blocks)
            if (block)
                collect(block->entities);
    }
    return found;
}

// Goes through QString so that characters such as the degree sign reach the failure messages as
// UTF-8.
std::string narrow(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// Borrowed pointers into the running program. They stay null when the opening stops early, so they
// may be used only after the caller's check for a skip or failure.
struct OpenedDrawing {
    CTarvexDoc* document = nullptr;
    DrawingData* drawing = nullptr;
};

// Opens a drawing of the shared test data in the running program and waits
// for its view to draw.
void openDrawing(AppFixture& run, const std::string& relative, OpenedDrawing& opened)
{
    const std::filesystem::path path = std::filesystem::path(TARVEX_TESTDATA_DIR) / relative;
    // A skip or a failed assertion returns from this function only; the test that called it goes
    // on and has to stop itself.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "no " << path;
    if (!drawingViewsUseGL())
        GTEST_SKIP() << "no GL windows on this platform";
    ASSERT_TRUE(run.start({QString::fromStdString(path.string())}));
    FirstView first;
    // The wait reports failure in its own scope, so without this wrapper the next line could
    // follow a child that was never filled in.
    ASSERT_NO_FATAL_FAILURE(waitForFirstView(run.app->mainFrame(), first));
    opened.document = first.child->document();
    ASSERT_NE(opened.document, nullptr);
    opened.drawing = opened.document->drawing;
    ASSERT_NE(opened.drawing, nullptr);
}

} // namespace

TEST(TextCodesOnScreen, FloorPlanShowsNoPercentCodesAndSavesThem)
{
    AppFixture run;
    OpenedDrawing opened;
    openDrawing(run, "skymakerolof-dxf/floorplan.dxf", opened);
    // Leaves the test when the opening was skipped or failed, before the null drawing would be
    // dereferenced.
    if (IsSkipped() || HasFatalFailure())
        return;

    int underlined = 0;
    int degrees = 0;
    const std::vector<ShownText> shown = everyShownText(*opened.drawing);
    // Guards the loop below, which would pass without checking anything if no texts were found.
    ASSERT_GT(shown.size(), 50u);
    for (const ShownText& s : shown) {
        EXPECT_EQ(s.characters.find(L"%%"), std::wstring::npos) << narrow(s.characters);
        // Counts texts with at least one underlined span, not the spans.
        underlined += s.underlines.empty() ? 0 : 1;
        // The shown form of "45%%d TO 60%%d", the string the script looks for in the saved file.
        degrees += s.characters.find(L"45\u00B0 TO 60\u00B0") != std::wstring::npos ? 1 : 0;
    }
    EXPECT_GE(underlined, 20); // the room names
    EXPECT_GE(degrees, 1);

    const std::string saved = run.files.file("floorplan_saved.dxf");
    ASSERT_TRUE(opened.document->doSave(QString::fromStdString(saved)));
    // Skipped only now, so the checks on shown text and the save itself run without ezdxf too.
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // Reads model space only, so its count of underlined texts need not equal the one above, which
    // takes in layouts and blocks.
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "m=d.modelspace()\n"
                               "t=[e.dxf.text for e in m.query('TEXT')]\n"
                               "x=[e.text for e in m.query('MTEXT')]\n"
                               "print(len([s for s in t if s.startswith('%%u')]), '%%uBEDROOM 2' in t,\n"
                               "      any('45%%d TO 60%%d' in s for s in x))\n";
    EXPECT_EQ(ezdxfPrints(script, saved), "22 True True");
}

TEST(TextCodesOnScreen, StackedToleranceOfADimensionShowsBothParts)
{
    AppFixture run;
    OpenedDrawing opened;
    openDrawing(run, "qcad/example01.dxf", opened);
    if (IsSkipped() || HasFatalFailure())
        return;

    // The dimension text "\A1;<>\S0^ -0.05;": the measurement, then 0 over -0.05.
    const mmDimension* tolerance = nullptr;
    // Searches the override as the file wrote it, codes included; with several matches the last
    // one is kept.
    for (const EntityPtr& entity : opened.drawing->model.entities)
        if (const auto* d = dynamic_cast<const mmDimension*>(entity.get()))
            if (d->textOverride.find(L"\\S0^ -0.05;") != std::wstring::npos)
                tolerance = d;
    ASSERT_NE(tolerance, nullptr);
    // Reads the composed text rather than the override, since only there has the measurement taken
    // the place of "<>".
    const ShownText shown = shownText(tolerance->dimText.text, TextCodes::MText);
    ASSERT_EQ(shown.stacks.size(), 1u) << narrow(tolerance->dimText.text);
    // The upper part runs from begin up to split, the lower from split up to end. After a
    // measurement of 5 characters they would be 5, 6 and 12: one character for "0", six for "
    // -0.05", its space included.
    const ShownStack& stack = shown.stacks[0];
    EXPECT_GT(stack.begin, 0u); // the measurement stands before it
    EXPECT_EQ(shown.characters.substr(stack.begin, stack.split - stack.begin), L"0");
    EXPECT_EQ(shown.characters.substr(stack.split, stack.end - stack.split), L" -0.05");
    EXPECT_EQ(stack.style, L'^');

    // The other codes of its dimensions show as meant.
    for (const ShownText& s : everyShownText(*opened.drawing))
        EXPECT_EQ(s.characters.find(L"%%"), std::wstring::npos) << narrow(s.characters);

    const std::string saved = run.files.file("example01_saved.dxf");
    ASSERT_TRUE(opened.document->doSave(QString::fromStdString(saved)));
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "ezdxf is not installed for Debian's python3";
    // The eight backslashes are four in the script, two once the shell has halved them, and so a
    // single one before the S in Python. The expected list is printed with each backslash doubled,
    // and the C++ literal doubles it again: four there stand for one in the file.
    const std::string script = "import ezdxf,sys\n"
                               "d=ezdxf.readfile(sys.argv[1])\n"
                               "t=[e.dxf.get('text','') for e in d.modelspace().query('DIMENSION')]\n"
                               "print(sorted(s for s in t if '%%' in s or '\\\\\\\\S' in s))\n";
    // Written as the file has them, codes included.
    EXPECT_EQ(ezdxfPrints(script, saved),
              "['%%c73.64', '%%c<>', '%%c<>\\\\~h11', '1.5x45%%d', '31.83%%p0.1', '\\\\A1;<>\\\\S+0.2^ 0;', "
              "'\\\\A1;<>\\\\S0^ -0.05;']");
}
