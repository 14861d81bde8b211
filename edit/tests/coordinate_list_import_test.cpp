/*
 * Checks that importing a coordinate list from a stream adds a point and a text label for each
 * readable line, on the drawing's current layer and with that layer's colour and line width.
 */
#include "selection_edit_fixture.h"

#include "coordinate_list_import.h"
#include "text.h"

#include <sstream>

namespace {

using selection_edit::SelectionEditTest;

using CoordinateImportTest = SelectionEditTest;

TEST_F(CoordinateImportTest, LinesGivePointsAndLabelsAndUnreadableOnesAreSkipped)
{
    drawing_.layers[3] = Layer::makeDefault(3, L"Survey");
    drawing_.layers[3].color = 0x00ff00;
    drawing_.layers[3].lineWidth = 2;
    drawing_.currentLayer = 3;
    // Fields may be split by semicolons or tabs, and lines may end in CR LF. The lone "7" is read
    // as y with x = 0 and an empty label; the blank line and the heading give nothing.
    std::istringstream in("P1;3;4\nP2\t5\t6\r\n7\n\nName;X;Y\n");

    const CoordinateImport result = importCoordinateList(view_, in);

    EXPECT_EQ(result.points, 3);
    EXPECT_FALSE(result.readError);
    ASSERT_EQ(space().entities.size(), 6u);
    const struct {
        double x, y;
        const wchar_t* label;
    } expected[] = {{3, 4, L"P1"}, {5, 6, L"P2"}, {0, 7, L""}};
    // The entities alternate: the point of line i is at 2*i and its label at 2*i + 1, shifted by
    // 0.5 both ways.
    for (int i = 0; i < 3; ++i) {
        const mmObject* point = space().entities[static_cast<std::size_t>(2 * i)].get();
        const auto* text = dynamic_cast<const mmText*>(space().entities[static_cast<std::size_t>(2 * i + 1)].get());
        EXPECT_EQ(point->typeCode, EntityTypePoint);
        EXPECT_EQ(point->vertices[0].x, expected[i].x);
        EXPECT_EQ(point->vertices[0].y, expected[i].y);
        EXPECT_EQ(point->layerId, 3);
        EXPECT_EQ(point->color, 0x00ff00);
        EXPECT_EQ(point->colorSetting, 256);
        EXPECT_EQ(point->lineWeight, 2);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, expected[i].label);
        EXPECT_EQ(text->vertices[0].x, expected[i].x + 0.5);
        EXPECT_EQ(text->vertices[0].y, expected[i].y + 0.5);
        EXPECT_EQ(text->height, 2.0);
        EXPECT_EQ(text->layerId, 3);
        EXPECT_LT(point->id, text->id);
    }
    // The import records no undo step of its own.
    EXPECT_EQ(drawing_.undo.depth(), 0);
}

} // namespace
