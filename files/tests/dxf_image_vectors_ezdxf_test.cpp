// Images turned, scaled and far from the origin, made by ezdxf: a save writes
// their pixel vectors and display flags back as read, a second save gives the
// same bytes, and an image turned in between gets its new vectors.

#include "ezdxf_runner.h"
#include "opened_drawing.h"

#include "entity_types.h"
#include "layer.h"
#include "raster_image.h"
#include "view_context.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Layers name the rows.
const char* const fixtureScript = R"PY(
import sys, ezdxf
d = ezdxf.new('R2000')
m = d.modelspace()
pic = d.add_image_def(filename='pic.png', size_in_pixel=(640, 360))
rows = [
    ('TURN0', (12.5, 7.25), (64, 36), 0, 3),
    ('TURN30', (12.5, 7.25), (64, 36), 30, 3),
    ('TURN45', (12.5, 7.25), (64, 36), 45, 15),
    ('TURN90', (12.5, 7.25), (64, 36), 90, 3),
    ('TURN137', (12.5, 7.25), (64, 36), 137.5, 1),
    ('SCALED', (3, 4), (17.3, 9.73125), 21.7, 3),
    ('SURVEY', (2533771.317, 1152408.442), (1234.5, 694.40625), 301.2, 3),
]
for layer, at, size, turn, flags in rows:
    i = m.add_image(pic, at, size, rotation=turn, dxfattribs={'layer': layer})
    i.dxf.flags = flags
d.saveas(sys.argv[1])
)PY";

// Each IMAGE: layer, insertion point, U and V vectors (every digit) and the
// display flags.
const char* const vectorsScript = R"PY(
import sys, ezdxf
d = ezdxf.readfile(sys.argv[1])
for e in d.modelspace().query('IMAGE'):
    x = e.dxf
    print(x.layer, *(repr(float(c)) for c in (*x.insert, *x.u_pixel, *x.v_pixel)), x.flags)
)PY";

// Adds nothing to the base; it gives these tests a suite name of their own, and env is inherited.
class ImageVectors : public EzdxfSaveTest {};

TEST_F(ImageVectors, AreSavedAsReadAndASecondSaveGivesTheSameBytes)
{
    const fs::path folder = env.path();
    const fs::path fixture = folder / "images.dxf";
    const fs::path once = folder / "once.dxf";
    const fs::path twice = folder / "twice.dxf";
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder, fixtureScript, fixture));
    ASSERT_NO_FATAL_FAILURE(saveTwice(fixture, once, twice));

    int exitCode = 0;
    const std::vector<std::string> read = runEzdxfScript(folder, vectorsScript, fixture, exitCode);
    ASSERT_EQ(exitCode, 0);
    // One line per row of the fixture script. Without this count, two empty outputs would compare
    // equal and the test would pass on nothing.
    ASSERT_EQ(read.size(), 7u);
    const std::vector<std::string> saved = runEzdxfScript(folder, vectorsScript, once, exitCode);
    ASSERT_EQ(exitCode, 0);
    ASSERT_EQ(saved.size(), read.size());
    // The script prints coordinates with repr, which gives the shortest digits that read back as
    // the same double, so equal text means equal values to the last bit, with no tolerance.
    for (std::size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(saved[i], read[i]);
    EXPECT_EQ(savedText(once), savedText(twice));
}

// One IMAGE's U and V vectors by ezdxf.
struct Vectors {
    // Drawing units per pixel: TURN0 spreads 64 units over 640 pixels and 36 over 360, so ux and
    // vy are both 0.1 and the other two 0.
    double ux = 0.0, uy = 0.0, vx = 0.0, vy = 0.0;
};

// Keeps the order ezdxf lists the images in, which the caller relies on to pair two files by
// index.
std::vector<std::pair<std::string, Vectors>> vectorsOf(const fs::path& folder, const fs::path& dxf)
{
    int exitCode = 0;
    std::vector<std::pair<std::string, Vectors>> all;
    for (const std::string& line : runEzdxfScript(folder, vectorsScript, dxf, exitCode)) {
        std::istringstream in(line);
        std::string layer;
        double skip = 0.0;
        // A line holds the layer, three insertion coordinates, three of U, three of V and the
        // flags. The three skips drop the insertion point and the one between uy and vx drops U's
        // z; V's z and the flags stay unread.
        Vectors v;
        in >> layer >> skip >> skip >> skip >> v.ux >> v.uy >> skip >> v.vx >> v.vy;
        all.emplace_back(layer, v);
    }
    EXPECT_EQ(exitCode, 0);
    return all;
}

// An entity whose layer id is not in the table gives an empty name, which matches none of the
// layers the caller changes.
std::string layerOf(const DrawingData& drawing, const mmObject& entity)
{
    const auto found = drawing.layers.find(entity.layerId);
    return found == drawing.layers.end() ? std::string() : QString::fromStdWString(found->second.name).toStdString();
}

TEST_F(ImageVectors, OfAnImageMovedOrTurnedAreItsNewOnes)
{
    const fs::path folder = env.path();
    const fs::path fixture = folder / "images.dxf";
    const fs::path saved = folder / "saved.dxf";
    ASSERT_NO_FATAL_FAILURE(makeDrawingWithEzdxf(folder, fixtureScript, fixture));
    startSessionLineTypes();
    OpenedDrawing opened(fixture);
    ASSERT_TRUE(opened.opened);
    const ViewContext view;
    for (const EntityPtr& entity : opened.drawing.model.entities) {
        ASSERT_EQ(entity->typeCode, EntityTypeRasterImage);
        const std::string layer = layerOf(opened.drawing, *entity);
        // Two images are turned by 30 degrees about a point off their insertion, one is only
        // moved, and the other four are left alone as a control.
        if (layer == "TURN30" || layer == "SURVEY")
            entity->rotate(mmPoint(1.0, 2.0, 0.0), 30.0, view);
        else if (layer == "TURN137")
            entity->move(5.0, -3.0, view);
    }
    ASSERT_TRUE(opened.save(saved));

    const auto before = vectorsOf(folder, fixture);
    const auto after = vectorsOf(folder, saved);
    ASSERT_EQ(before.size(), 7u);
    ASSERT_EQ(after.size(), before.size());
    const double c = std::cos(30.0 * 3.14159265358979323846 / 180.0);
    const double s = std::sin(30.0 * 3.14159265358979323846 / 180.0);
    for (std::size_t i = 0; i < before.size(); ++i) {
        const auto& [layer, was] = before[i];
        SCOPED_TRACE(layer);
        // Pairing by index holds only if the save keeps the order of the images, so the layer
        // names are compared first.
        ASSERT_EQ(after[i].first, layer);
        const Vectors& now = after[i].second;
        const bool turned = layer == "TURN30" || layer == "SURVEY";
        // U and V are directions, so the centre of the turn plays no part. TURN30 has U near
        // (0.0866, 0.05); 30 degrees more gives (0.05, 0.0866). A move leaves both vectors as they
        // were.
        const Vectors want = turned ? Vectors{was.ux * c - was.uy * s, was.ux * s + was.uy * c,
                                              was.vx * c - was.vy * s, was.vx * s + was.vy * c}
                                    : was;
        // The tolerance scales with the length of a pixel, about 1.93 for SURVEY and 0.1 for
        // TURN30. The fixture's pixels are square, so U's length serves for V too.
        const double size = std::hypot(was.ux, was.uy);
        EXPECT_NEAR(now.ux, want.ux, 1e-12 * size);
        EXPECT_NEAR(now.uy, want.uy, 1e-12 * size);
        EXPECT_NEAR(now.vx, want.vx, 1e-12 * size);
        EXPECT_NEAR(now.vy, want.vy, 1e-12 * size);
    }
}

} // namespace
