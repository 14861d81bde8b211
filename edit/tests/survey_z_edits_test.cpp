// Every entity kind a drawing can hold, at survey coordinates round z 120,
// moved by (10, 5, 3), scaled about (500000, 5500000, 120) by 0.1 and 10,
// turned and mirrored: every point keeps or takes the height the edit gives
// it, in memory (by hand: a move adds 3, a scale about the base's z scales
// the height from it, a turn or a mirror in plan keeps it) and in the saved
// file, held by ezdxf against its own transform of the drawing.
#include "selection_edit_fixture.h"

#include "../../files/tests/opened_drawing.h"
#include "dimension.h"
#include "mirror_array.h"
#include "raster_image.h"
#include "selection_transform.h"
#include "spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double BaseX = 500000.0, BaseY = 5500000.0, BaseZ = 120.0;

struct EditRow {
    const char* name; // as the compare script names the edit
    std::function<void(CMyView&)> apply;
    std::function<double(double)> height; // a point's z after the edit, from its z before
    bool addsCopies;
};

void setPoints(CMyView& view, const mmPoint& a, const mmPoint& b)
{
    view.commandParams.pointA = a;
    view.commandParams.pointB = b;
}

std::vector<EditRow> editRows()
{
    const mmPoint base(BaseX, BaseY, BaseZ);
    const auto scaledAbout = [](double baseZ, double factor) {
        return [baseZ, factor](double z) { return baseZ + (z - baseZ) * factor; };
    };
    const auto scaleRow = [base](const char* name, double baseZ, double factor, auto height) {
        return EditRow{name,
                       [base, baseZ, factor](CMyView& v) {
                           setPoints(v, mmPoint(base.x, base.y, baseZ), base);
                           ASSERT_TRUE(scaleSelection(v, factor, true));
                       },
                       height, false};
    };
    const auto kept = [](double z) { return z; };
    return {
        {"move",
         [base](CMyView& v) {
             setPoints(v, base, mmPoint(BaseX + 10, BaseY + 5, BaseZ + 3));
             ASSERT_TRUE(moveSelection(v));
         },
         [](double z) { return z + 3; }, false},
        scaleRow("scale0.1", BaseZ, 0.1, scaledAbout(BaseZ, 0.1)),
        scaleRow("scale10", BaseZ, 10, scaledAbout(BaseZ, 10)),
        // A base below the drawing: every height moves.
        scaleRow("scale10low", 100, 10, scaledAbout(100, 10)),
        {"rotate",
         [base](CMyView& v) {
             setPoints(v, base, base);
             ASSERT_TRUE(rotateSelection(v, 30, true));
         },
         kept, false},
        {"mirror",
         [base](CMyView& v) {
             // As a view at survey coordinates has it: drawn less an offset.
             v.coordOffset.x = BaseX - 12;
             v.coordOffset.y = BaseY - 7;
             v.coordOffsetActive = true;
             setPoints(v, base, mmPoint(BaseX + 10 * std::cos(std::numbers::pi / 3),
                                        BaseY + 10 * std::sin(std::numbers::pi / 3), BaseZ));
             v.commandParams.ids = takeWorkList(v);
             mirrorSelection(v);
         },
         kept, true},
    };
}

// Every height an entity holds: its points, an image's plane, a spline's
// control points, a dimension's definition points (its drawn parts lie flat).
std::vector<double> heightsOf(const mmObject& entity)
{
    std::vector<double> heights;
    if (entity.typeCode == EntityTypeDimension) {
        const auto& d = static_cast<const mmDimension&>(entity);
        for (const mmPoint* p : {&d.P0, &d.P1, &d.P2, &d.P3, &d.P4, &d.P6})
            heights.push_back(p->z);
        return heights;
    }
    for (int i = 0; i < entity.vertices.count; ++i)
        heights.push_back(entity.vertices[i].z);
    if (entity.typeCode == EntityTypeRasterImage)
        heights.push_back(static_cast<const GLTexture&>(entity).originZ);
    if (entity.typeCode == EntityTypeSpline) {
        const std::vector<double>& control = static_cast<const mmSpline&>(entity).controlPoints;
        for (std::size_t i = 2; i < control.size(); i += 3)
            heights.push_back(control[i]);
    }
    return heights;
}

class SurveyZEditsTest : public selection_edit::SelectionEditTest {
protected:
    void SetUp() override
    {
        SelectionEditTest::SetUp();
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
        drawingPath_ = folder_.file("survey_kinds.dxf");
        const std::string command = "'" + std::string(TARVEX_TEST_DATA_DIR) + "/survey_kinds.py' '" + drawingPath_ + "'";
        runPythonLines(command);
        ASSERT_TRUE(std::filesystem::exists(drawingPath_));
    }

    // The drawing opened into the view's drawing with everything selected.
    void openAllSelected()
    {
        drawing_.reset();
        LayoutSpace& layout = drawing_.addLayout();
        ASSERT_TRUE(readDxfDrawing(drawingPath_, drawing_, defaultDxfHost(), &layout, &drawing_.imageDefs,
                                   &drawing_.imageHandles)
                        .opened());
        for (const EntityPtr& entity : space().entities)
            select(*entity);
    }

    bool save(const std::string& path)
    {
        buildDimensionBlocks(drawing_, nullptr);
        std::wstring error;
        return writeDxfDrawing(path, drawing_, &drawing_.imageDefs, error);
    }

    ScopedTempDir folder_;
    SavedLineTypes lineTypes_;
    std::string drawingPath_;
};

TEST_F(SurveyZEditsTest, EveryKindKeepsItsHeightsThroughEachEditAndTheSave)
{
    std::string compareArguments;
    for (const EditRow& row : editRows()) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(openAllSelected());
        std::vector<std::vector<double>> before;
        for (const EntityPtr& entity : space().entities)
            before.push_back(heightsOf(*entity));
        const std::size_t sources = before.size();
        ASSERT_GE(sources, 20u);

        ASSERT_NO_FATAL_FAILURE(row.apply(view_));

        const auto& entities = space().entities;
        ASSERT_EQ(entities.size(), row.addsCopies ? 2 * sources : sources);
        for (std::size_t i = 0; i < sources; ++i) {
            const mmObject& edited = *entities[row.addsCopies ? sources + i : i];
            const std::vector<double> after = heightsOf(edited);
            ASSERT_EQ(after.size(), before[i].size()) << "entity " << i << " type " << edited.typeCode;
            for (std::size_t k = 0; k < after.size(); ++k) {
                const double want = row.height(before[i][k]);
                EXPECT_NEAR(after[k], want, 1e-9 * std::fabs(want))
                    << "entity " << i << " type " << edited.typeCode << " height " << k;
            }
        }

        const std::string saved = folder_.file(std::string(row.name) + ".dxf");
        ASSERT_TRUE(save(saved));
        compareArguments += " '" + saved + "' " + row.name;
    }
    const std::vector<std::string> differences = runPythonLines(
        "'" + std::string(TARVEX_TEST_DATA_DIR) + "/survey_kinds_compare.py' '" + drawingPath_ + "'" + compareArguments);
    EXPECT_TRUE(differences.empty()) << testing::PrintToString(differences);
}

} // namespace
