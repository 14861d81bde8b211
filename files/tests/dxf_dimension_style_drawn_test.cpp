// Dimensions of a file drawn with their style as the file gives it (what it
// leaves out at the format's defaults: four decimals, no zero suppression): the
// measurement in the style's decimals, separator, factor, tolerance and
// alternate units, every size times its overall scale, in the dimension as
// in the block a save writes for it; and radial or angular texts that the
// file left at the origin placed as new ones are.

#include "block.h"
#include "dimension.h"
#include "dxf_dimension_blocks.h"
#include "glyph_table.h"
#include "opened_drawing.h"
#include "temp_environment.h"
#include "text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A drawing whose "Standard" style gives the variables (group code, value
// lines) and whose one dimension measures length: a linear one from (0, 0)
// to (length, 0), or a radius of that length about the origin.
std::string drawingText(const std::string& variables, double length, bool radius)
{
    std::string t = "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n70\n1\n";
    t += "0\nDIMSTYLE\n105\n27\n2\nStandard\n70\n0\n41\n2.5\n42\n0.625\n44\n1.25\n140\n2.5\n147\n0.625\n";
    t += variables;
    t += "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nDIMENSION\n5\n30\n8\n0\n2\n*D1\n3\nStandard\n";
    const std::string l = std::to_string(length);
    if (radius) {
        t += "10\n0\n20\n0\n30\n0\n11\n" + l + "\n21\n10\n31\n0\n70\n36\n1\n\n15\n" + l + "\n25\n0\n35\n0\n";
    } else {
        t += "10\n" + l + "\n20\n5\n30\n0\n11\n" + std::to_string(length / 2) + "\n21\n7\n31\n0\n70\n32\n1\n\n";
        t += "13\n0\n23\n0\n33\n0\n14\n" + l + "\n24\n0\n34\n0\n50\n0\n";
    }
    return t + "0\nENDSEC\n0\nEOF\n";
}

const mmDimension* onlyDimension(const DrawingData& drawing)
{
    const mmDimension* found = nullptr;
    for (const EntityPtr& entity : drawing.model.entities)
        if (const auto* dimension = dynamic_cast<const mmDimension*>(entity.get()))
            found = dimension;
    return found;
}

const mmText* blockText(const mmBlock& block)
{
    for (const EntityPtr& entity : block.entities)
        if (entity->typeCode == EntityTypeText)
            return static_cast<const mmText*>(entity.get());
    return nullptr;
}

int blockPolylines(const mmBlock& block)
{
    int count = 0;
    for (const EntityPtr& entity : block.entities)
        count += entity->typeCode == EntityTypePolyline ? 1 : 0;
    return count;
}

} // namespace

TEST(DxfDimensionStyleDrawn, TheStylesVariablesGiveTheTextInTheDimensionAndItsBlock)
{
    const struct {
        const char* variables;
        double length;
        bool radius;
        const wchar_t* text;
        double height;
    } rows[] = {
        {"", 3.14159, false, L"3.1416", 2.5},
        {"271\n4\n278\n46\n", 3.14159, false, L"3.1416", 2.5},
        {"271\n2\n278\n44\n78\n0\n", 3.0, false, L"3,00", 2.5},
        {"271\n4\n78\n8\n", 2.5, false, L"2.5", 2.5},
        {"144\n2\n", 100.0, false, L"200.0000", 2.5},
        {"40\n10\n", 100.0, false, L"100.0000", 25.0},
        {"40\n0\n", 100.0, false, L"100.0000", 2.5},
        {"71\n1\n47\n0.1\n48\n0.1\n272\n2\n", 100.0, false, L"100.0000%%p0.10", 2.5},
        {"72\n1\n47\n0.5\n48\n0.25\n271\n2\n78\n0\n", 10.0, false, L"\\S10.50^9.75;", 2.5},
        {"170\n1\n143\n0.03937007874016\n171\n2\n", 100.0, false, L"100.0000 [3.94]", 2.5},
        {"271\n3\n78\n0\n144\n0.5\n", 5.0, true, L"R2.500", 2.5},
        {"40\n2\n", 5.0, true, L"R5.0000", 5.0},
    };
    ScopedTempDir folder;
    SavedLineTypes lineTypes;
    int n = 0;
    for (const auto& row : rows) {
        const fs::path path = folder.file("style" + std::to_string(n++) + ".dxf");
        std::ofstream(path) << drawingText(row.variables, row.length, row.radius);
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened) << row.variables;
        const mmDimension* dimension = onlyDimension(opened.drawing);
        ASSERT_NE(dimension, nullptr) << row.variables;
        EXPECT_EQ(dimension->dimText.text, row.text) << row.variables;
        EXPECT_DOUBLE_EQ(dimension->dimText.height, row.height) << row.variables;

        const auto block = makeDimensionBlock(*dimension, 1, &glyphTable());
        const mmText* text = blockText(*block);
        if (text) {
            EXPECT_EQ(text->text, row.text);
            EXPECT_DOUBLE_EQ(text->height, row.height);
            EXPECT_EQ(text->vertices[0].x, dimension->dimText.vertices[0].x);
            EXPECT_EQ(text->vertices[0].y, dimension->dimText.vertices[0].y);
        } else {
            EXPECT_EQ(row.text[0], L'\\') << "only a stacked text goes in as a multi-line text";
        }
    }
}

TEST(DxfDimensionStyleDrawn, SuppressedLinesAndCentreMarksReachTheBlock)
{
    const struct {
        const char* variables;
        bool radius;
        int polylines; // dimension line, extension lines, leader, centre lines
    } rows[] = {
        {"", false, 3},
        {"75\n1\n", false, 2},
        {"75\n1\n76\n1\n", false, 1},
        {"141\n0\n", true, 2},
        {"141\n0.5\n", true, 4},
        {"141\n-0.5\n", true, 8},
    };
    ScopedTempDir folder;
    SavedLineTypes lineTypes;
    int n = 0;
    for (const auto& row : rows) {
        const fs::path path = folder.file("parts" + std::to_string(n++) + ".dxf");
        std::ofstream(path) << drawingText(row.variables, 10.0, row.radius);
        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened);
        const mmDimension* dimension = onlyDimension(opened.drawing);
        ASSERT_NE(dimension, nullptr);
        EXPECT_EQ(blockPolylines(*makeDimensionBlock(*dimension, 1, &glyphTable())), row.polylines) << row.variables;
    }
}

TEST(DxfDimensionStyleDrawn, RadialAndAngularTextsLeftAtTheOriginArePlaced)
{
    const fs::path path = fs::path(TARVEX_TESTDATA_DIR) / "debian/openscad-testing-data/dim-all.dxf";
    if (!fs::exists(path))
        GTEST_SKIP() << "no test data at " << path;
    SavedLineTypes lineTypes;
    OpenedDrawing opened(path);
    ASSERT_TRUE(opened.opened);
    int dimensions = 0;
    for (const EntityPtr& entity : opened.drawing.model.entities) {
        const auto* d = dynamic_cast<const mmDimension*>(entity.get());
        if (!d)
            continue;
        ++dimensions;
        const DrawingRect box = d->dimText.getExtent(0.0, 0.0);
        const bool overOrigin = box.minX <= 0.0 && box.maxX >= 0.0 && box.minY <= 0.0 && box.maxY >= 0.0;
        EXPECT_FALSE(overOrigin) << "kind " << d->kind << " text " << std::string(d->dimText.text.begin(), d->dimText.text.end());
        EXPECT_FALSE(d->P6.x == 0.0 && d->P6.y == 0.0) << "kind " << d->kind;
        // The radius's text stands beyond its curve point, off the circle.
        if (d->kind == DimensionRadius) {
            const double fromCentre = std::hypot(d->P6.x - d->P4.x, d->P6.y - d->P4.y);
            EXPECT_GT(fromCentre, std::hypot(d->P2.x - d->P4.x, d->P2.y - d->P4.y));
        }
    }
    EXPECT_EQ(dimensions, 8);
}
