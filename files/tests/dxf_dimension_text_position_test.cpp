// Real drawings' dimensions keep their text where the file put it: drawn
// there after an open, and written back to the same point by a save.

#include "dimension.h"
#include "dimension_text_middle.h"
#include "ezdxf_runner.h"
#include "opened_drawing.h"
#include "temp_environment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kTestData = TARVEX_TESTDATA_DIR;

// The text middle points of the model space's DIMENSIONs, in file order, as
// ezdxf reads them.
const char* const kTextPoints = R"PY(
import sys, ezdxf, ezdxf.recover
try:
    doc = ezdxf.readfile(sys.argv[1])
except Exception:
    doc, _ = ezdxf.recover.readfile(sys.argv[1])
for d in doc.modelspace().query("DIMENSION"):
    p = d.dxf.text_midpoint
    print(repr(p.x), repr(p.y))
)PY";

std::vector<TextPoint> ezdxfTextPoints(const ScopedTempDir& env, const fs::path& path)
{
    int exitCode = 0;
    std::vector<TextPoint> points;
    for (const std::string& line : runEzdxfScript(env.path(), kTextPoints, path, exitCode)) {
        std::istringstream in(line);
        TextPoint p;
        if (in >> p.x >> p.y)
            points.push_back(p);
    }
    EXPECT_EQ(exitCode, 0) << path;
    return points;
}

std::vector<const mmDimension*> modelDimensions(const DrawingData& drawing)
{
    std::vector<const mmDimension*> dimensions;
    for (const auto& entity : drawing.model.entities)
        if (const auto* dimension = dynamic_cast<const mmDimension*>(entity.get()))
            dimensions.push_back(dimension);
    return dimensions;
}

struct CorpusCase {
    const char* file;
    const char* twin;   // the DXF a DWG file was saved beside, holding the positions; "" for a DXF
    int dimensions;     // in model space
};

// Files whose dimensions place the text where the program's own rule would
// not: linear, aligned, radial, angular and ordinate ones, in R12 and later
// files and in DWG.
const CorpusCase kCorpus[] = {
    {"skymakerolof-dxf/floorplan.dxf", "", 63},
    {"dxf-parser/api-cw750-details.dxf", "", 293},
    {"csharp-dwg-lib/sample_AC1009_ascii.dxf", "", 11},
    {"csharp-dwg-lib/sample_AC1018_ascii.dxf", "", 11},
    {"netdxf/sample.dxf", "", 8},
    {"qcad/flange.dxf", "", 6},
    {"qcad/isometric_grid.dxf", "", 3},
    {"libredwg/2000/TS1.dxf", "", 6},
    {"libredwg/example_r14.dxf", "", 9},
    {"skymakerolof-dxf/Ceco.NET-Architecture-Tm-53.dxf", "", 6},
    {"skymakerolof-dxf/dimensions.dxf", "", 2},
    {"debian/openscad-testing-data/dim-all.dxf", "", 8},
    {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", 9},
};

} // namespace

TEST(DimensionTextPosition, RealDrawingsKeepTheTextWhereTheFilePutIt)
{
    if (!fs::is_directory(kTestData))
        GTEST_SKIP() << "no test data";
    if (!ezdxfAvailable())
        GTEST_SKIP() << "ezdxf is not installed";
    ScopedTempDir env;
    SavedLineTypes lineTypes;
    for (const CorpusCase& row : kCorpus) {
        SCOPED_TRACE(row.file);
        const fs::path path = kTestData / row.file;
        if (!fs::exists(path))
            continue;
        const std::vector<TextPoint> expected = ezdxfTextPoints(env, kTestData / (*row.twin ? row.twin : row.file));
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(row.dimensions));

        OpenedDrawing opened(path);
        ASSERT_TRUE(opened.opened);
        const std::vector<const mmDimension*> dimensions = modelDimensions(opened.drawing);
        ASSERT_EQ(dimensions.size(), expected.size());
        // A radial or angular text at the origin that nobody placed is no
        // placement: the program places it (checked elsewhere).
        std::vector<bool> placed(dimensions.size(), true);
        for (std::size_t i = 0; i < dimensions.size(); ++i) {
            const mmDimension& d = *dimensions[i];
            placed[i] = !(expected[i].x == 0.0 && expected[i].y == 0.0 && !d.userTextPosition &&
                          d.kind >= DimensionAngular && d.kind <= DimensionAngular3Point);
        }
        for (std::size_t i = 0; i < dimensions.size(); ++i) {
            if (!placed[i])
                continue;
            const TextPoint kept{dimensions[i]->P6.x, dimensions[i]->P6.y};
            EXPECT_LE(apart(kept, expected[i]), 1e-6) << "dimension " << i;
            EXPECT_LE(apart(drawnTextMiddle(*dimensions[i]), expected[i]), 1e-6) << "dimension " << i;
        }

        const fs::path saved = env.file("saved.dxf");
        ASSERT_TRUE(opened.save(saved));
        const std::vector<TextPoint> written = ezdxfTextPoints(env, saved);
        ASSERT_EQ(written.size(), expected.size());
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (!placed[i])
                continue;
            EXPECT_LE(apart(written[i], expected[i]), 1e-6) << "dimension " << i;
        }
    }
}
