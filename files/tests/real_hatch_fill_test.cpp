// The pattern hatches of real drawings by others are walked whole: none of
// them reaches the budget that stops a fill.
#include "dxf_context.h"
#include "dxf_open.h"
#include "drawing_data.h"
#include "hatch.h"
#include "hatch_lines.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// A cheap test before the full parse: a DXF writes an entity's type on a line of its own, so the
// newline before the name marks its start. CRLF files match as well, since the line feed comes
// last. A file that cannot be read yields an empty string, hence false.
bool mentionsHatch(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.find("\nHATCH") != std::string::npos;
}

TEST(RealHatchFill, PatternHatchesOfOutsideDrawingsAreComplete)
{
    const fs::path root = TARVEX_TESTDATA_DIR;
    std::error_code error;
    if (!fs::is_directory(root, error))
        GTEST_SKIP() << "no outside test data";
    int patterned = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root, error)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".dxf" || !mentionsHatch(entry.path()))
            continue;
        DrawingData drawing;
        LayoutSpace& layout = drawing.addLayout();
        if (!readDxfDrawing(entry.path(), drawing, defaultDxfHost(), &layout).opened())
            continue;
        for (const auto& entity : drawing.model.entities) {
            const auto* hatch = dynamic_cast<const mmHatch*>(entity.get());
            if (!hatch || hatch->solid || hatch->pattern.lines.empty())
                continue;
            const DrawingRect box = hatch->getExtent(0.0, 0.0);
            // Written as a negation so that an extent with NaN in it is passed over along with an
            // inverted one.
            if (!(box.minX <= box.maxX && box.minY <= box.maxY))
                continue;
            ++patterned;
            const HatchLines& lines = hatch->patternLines();
            EXPECT_FALSE(lines.stopped()) << entry.path() << " hatch " << hatch->id << " "
                                          << std::string(hatch->pattern.name.begin(), hatch->pattern.name.end());
        }
    }
    // Without this the test would also pass when no hatch was reached, for instance because the
    // directory walk failed.
    EXPECT_GT(patterned, 20);
}

} // namespace
