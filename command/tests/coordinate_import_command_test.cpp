/*
 * Types IMPTXT and LAYER into a command session whose dialogs are scripted, so a test chooses the
 * file the import reads and counts the layer dialogs. Results are read from the session's drawing
 * and prompt.
 */
#include "command_dialogs.h"
#include "command_session.h"
#include "temp_environment.h"
#include "text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

class ImportDialogs : public ScriptedDialogs {
public:
    std::wstring file;
    int layerDialogs = 0;
    std::wstring chooseCoordinateListFile() override { return file; }
    void showLayerDialog() override { ++layerDialogs; }
};

class CoordinateImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override { setCommandDialogs(&dialogs); }
    // Members die in reverse order, dialogs before s, so the session's own dialogs go back in
    // before ImportDialogs is gone.
    void TearDown() override { setCommandDialogs(&s.dialogs); }

    CommandSession s;
    ImportDialogs dialogs;
    ScopedTempDir files;
    std::filesystem::path path = files.file("imptxt_test.txt");
};

TEST_F(CoordinateImportCommandTest, ImportsPointsAndLabelsAndSkipsLinesWithoutY)
{
    // Three points come out of five lines: the lone 7 becomes y with x 0 and no label, while the
    // blank line and the header add nothing.
    std::ofstream(path) << "P1;3;4\nP2\t5\t6\n7\n\nName;X;Y\n";
    dialogs.file = path.wstring();

    s.type(L"IMPTXT");

    const auto& list = s.drawing.model.entities;
    ASSERT_EQ(list.size(), 6u);
    const double expected[3][2] = {{3, 4}, {5, 6}, {0, 7}};
    const wchar_t* labels[3] = {L"P1", L"P2", L""};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[2 * i]->typeCode, EntityTypePoint);
        EXPECT_EQ(list[2 * i]->vertices[0].x, expected[i][0]);
        EXPECT_EQ(list[2 * i]->vertices[0].y, expected[i][1]);
        const auto* text = dynamic_cast<const mmText*>(list[2 * i + 1].get());
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, labels[i]);
        EXPECT_EQ(text->height, 2.0);
    }
    // The label stands 0.5 right of and above its point: (3, 4) gives (3.5, 4.5).
    EXPECT_EQ(list[1]->vertices[0].x, 3.5);
    EXPECT_EQ(list[1]->vertices[0].y, 4.5);
    EXPECT_EQ(s.line.line, L"> ");
}

TEST_F(CoordinateImportCommandTest, CancelledOrMissingFileImportsNothing)
{
    // No file is set yet, so the dialog returns an empty name.
    s.type(L"IMPTXT");
    dialogs.file = (path.parent_path() / "tarvex_no_such_list.txt").wstring();
    s.type(L"IMPTXT");
    EXPECT_TRUE(s.drawing.model.entities.empty());
    EXPECT_EQ(s.line.line, L"> ");
}

TEST_F(CoordinateImportCommandTest, LayerOpensTheLayerDialog)
{
    s.type(L"LAYER");
    EXPECT_EQ(dialogs.layerDialogs, 1);
    EXPECT_EQ(s.line.line, L"> ");
}

} // namespace
