// A DWG file and the DXF file its program wrote beside it give one drawing:
// per space and entity kind the same count, and entity by entity the same
// layer, colour and geometry.

#include "tests/opened_drawing.h"
#include "dwg_test_support.h"
#include "entity_kind_name.h"

#include "object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One comparison: both paths are relative and go through testdata(). A DXF may serve more than one
// DWG, so the two files need not be of the same release.
struct Twin {
    const char* dwg;
    const char* dxf;
};

// sample_AC1014.dwg is held against the R2000 DXF that also serves sample_AC1015.dwg. That is why
// layer names are folded before they are compared and why its circles have a row in kExceptions.
const Twin kTwins[] = {
    {"libredwg/example_r13.dwg", "libredwg/example_r13.dxf"},
    {"libredwg/example_r14.dwg", "libredwg/example_r14.dxf"},
    {"libredwg/example_2000.dwg", "libredwg/example_2000.dxf"},
    {"libredwg/example_2004.dwg", "libredwg/example_2004.dxf"},
    {"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
    {"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf"},
    {"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf"},
};

// Where the two files are known to differ, by DWG file ("" for all), space
// and entity kind, with the reason. Counts differ only where the row says so;
// otherwise the counts are compared and the entities are not.
struct Exception {
    // Compared as a whole string with Twin::dwg, so it must be spelled exactly as in kTwins; a row
    // with another spelling matches nothing.
    const char* dwg;
    // Either a key of Spaces, such as "model", or the word "layouts" with kind 0, which is looked
    // up only for the comparison of layout names. Entities on a sheet are looked up under the full
    // key, such as "layout 0 Layout1".
    const char* space;
    int kind;
    // True skips the kind before its counts are compared. In a "layouts" row the value plays no
    // part, as the presence of the row is enough.
    bool countsDiffer;
    const char* reason;
};

// The first matching row wins, so a row for all files would hide a later one for a single file
// with the same space and kind.
const Exception kExceptions[] = {
    {"", "model", EntityTypeSpline, false,
     "a spline by fit points that the twin fitted within a tolerance of them: the DWG keeps the fit points, the "
     "curve read from it passes through them"},
    {"libredwg/example_r13.dwg", "model", EntityTypeBlockRef, true,
     "an ARC_DIMENSION and a TABLE, not read: the twin, written for an older release, holds them as INSERTs of "
     "their blocks *X15 and *T14"},
    {"libredwg/example_r14.dwg", "model", EntityTypeBlockRef, true,
     "an ARC_DIMENSION and a TABLE, not read: the twin, written for an older release, holds them as INSERTs of "
     "their blocks *X15 and *T14"},
    {"libredwg/example_r13.dwg", "layouts", 0, true,
     "the twin keeps one unnamed layout; the DWG has its two, Layout1 and Layout2, each with only its sheet"},
    {"libredwg/example_r14.dwg", "layouts", 0, true,
     "the twin keeps one unnamed layout; the DWG has its two, Layout1 and Layout2, each with only its sheet"},
    {"", "model", EntityTypeMText, false,
     "a line feed in the text, which the DXF twin writes as ^J: the DXF reader draws the two characters"},
    {"", "model", EntityTypeDimension, false,
     "dimension styles whose values the DXF twin leaves out, so that its reader takes its own defaults"},
    {"csharp-dwg-lib/sample_AC1014.dwg", "model", EntityTypeCircle, false,
     "an R14 file holds a true colour only as its palette index; the twin is an R2000 DXF with the colour"},
    {"csharp-dwg-lib/sample_AC1015.dwg", "model", EntityTypeCircle, false,
     "an R2000 DWG holds a true colour only as its palette index; the DXF twin writes the colour"},
};

// What is compared of one entity.
struct Shown {
    // "?" when the entity's layer id is not in the drawing's layer table.
    std::string layer;
    int colorSetting = 0;
    int color = 0;
    // In the entity's own order and compared index by index, so the same outline started at
    // another vertex counts as different.
    std::vector<mmPoint> points;
    // Both compared and, rounded, part of the sort key that pairs the entities.
    DrawingRect extent;
};

// The tolerance is absolute below magnitude 1 and relative above it: 0.5 may be off by 0.000001,
// 1000000 by 1. A NaN on either side gives false.
bool near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// An R14 file's layer names are upper case, with the characters it does not
// allow turned into "_": the twins' names are compared in that form.
std::string r14LayerName(const std::string& name)
{
    // For example "Wall 1.5" becomes "WALL_1_5". Each byte gives one character, so the length is
    // kept, and different names such as "a b" and "a_b" can fold to the same one.
    std::string folded;
    for (const char c : name) {
        // toupper and isalnum are undefined for negative values, which a plain char above 127 can
        // be; hence the casts to unsigned char.
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        folded += std::isalnum(static_cast<unsigned char>(upper)) || upper == '_' || upper == '-' || upper == '$'
                      ? upper
                      : '_';
    }
    return folded;
}

// Layer names are folded for every twin, not only for R14, so a difference in case alone passes.
// Colours must be equal exactly, coordinates only within near().
bool sameEntity(const Shown& a, const Shown& b)
{
    if (r14LayerName(a.layer) != r14LayerName(b.layer) || a.colorSetting != b.colorSetting || a.color != b.color ||
        a.points.size() != b.points.size())
        return false;
    // The sizes were found equal above, which is what lets the loop index both lists.
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (!near(a.points[i].x, b.points[i].x) || !near(a.points[i].y, b.points[i].y) ||
            !near(a.points[i].z, b.points[i].z))
            return false;
    return near(a.extent.minX, b.extent.minX) && near(a.extent.minY, b.extent.minY) &&
           near(a.extent.maxX, b.extent.maxX) && near(a.extent.maxY, b.extent.maxY);
}

// Shows the layer name unfolded and only the first point, so the difference may lie in a point not
// printed. The stream's default six digits can also print two unequal values alike: 1000.001 and
// 1000.003 both come out as 1000.
std::string describe(const Shown& e)
{
    std::ostringstream out;
    out << "layer " << e.layer << ", colour " << e.colorSetting << "/" << e.color << ", " << e.points.size()
        << " points";
    if (!e.points.empty())
        out << " from (" << e.points.front().x << ", " << e.points.front().y << ")";
    out << ", extent (" << e.extent.minX << ", " << e.extent.minY << ")-(" << e.extent.maxX << ", "
        << e.extent.maxY << ")";
    return out.str();
}

// Space name -> entity kind -> the entities, in an order both files share.
using Spaces = std::map<std::string, std::map<int, std::vector<Shown>>>;

// Appends the space's live entities to their kinds, then sorts each list so that index i can mean
// the same entity in both files.
void collect(const DrawingData& drawing, const EntitySpace& space, std::map<int, std::vector<Shown>>& kinds)
{
    for (const EntityPtr& entity : space.entities) {
        if (!entity || entity->erased)
            continue;
        Shown shown;
        const auto layer = drawing.layers.find(entity->layerId);
        shown.layer = layer != drawing.layers.end() ? narrow(layer->second.name) : "?";
        shown.colorSetting = entity->colorSetting;
        shown.color = entity->color;
        for (int i = 0; i < entity->vertices.count; ++i)
            shown.points.push_back(entity->vertices.points[static_cast<std::size_t>(i)]);
        shown.extent = entity->extent;
        kinds[entity->typeCode].push_back(std::move(shown));
    }
    for (auto& [kind, list] : kinds)
        std::stable_sort(list.begin(), list.end(), [](const Shown& a, const Shown& b) {
            // Rounding to thousandths lets values that differ by noise share a key: 12.34559 and
            // 12.34561 both give 12346. It also keeps the ordering transitive, as std::stable_sort
            // requires and a comparison within a tolerance would not be.
            const auto key = [](const Shown& e) {
                return std::make_tuple(e.layer, std::round(e.extent.minX * 1e3), std::round(e.extent.minY * 1e3),
                                       std::round(e.extent.maxX * 1e3), std::round(e.extent.maxY * 1e3),
                                       e.points.size());
            };
            return key(a) < key(b);
        });
}

// The model's key exists even when it is empty. A sheet's key holds its index and name, such as
// "layout 0 Layout1", so that sheets of equal name stay apart and a changed order shows as a
// difference.
Spaces spacesOf(const DrawingData& drawing)
{
    Spaces spaces;
    collect(drawing, drawing.model, spaces["model"]);
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        const LayoutSpace& layout = *drawing.layout(i);
        collect(drawing, layout, spaces["layout " + std::to_string(i) + " " + narrow(layout.name)]);
    }
    return spaces;
}

// Returns the first row that fits, or nullptr when the counts and the entities are both to be
// compared.
const Exception* exceptionFor(const std::string& dwg, const std::string& space, int kind)
{
    for (const Exception& e : kExceptions)
        if ((e.dwg[0] == 0 || dwg == e.dwg) && space == e.space && kind == e.kind)
            return &e;
    return nullptr;
}

// Gives for example "[layout 0 Layout1][layout 1 Layout2]", so one string comparison covers the
// number, order and names of the sheets.
std::string layoutNames(const Spaces& spaces)
{
    std::string names;
    for (const auto& [name, kinds] : spaces)
        if (name != "model")
            names += "[" + name + "]";
    return names;
}

// GTEST_SKIP and the ASSERT macros return from the whole test, so pairs after a missing or
// unopened one are not compared. The EXPECT checks let the run go on and report every difference.
TEST(DwgDxfTwins, EverySpaceAndKindMatchesTheTwin)
{
    for (const Twin& twin : kTwins) {
        const fs::path dwgPath = testdata(twin.dwg);
        const fs::path dxfPath = testdata(twin.dxf);
        if (!fs::exists(dwgPath) || !fs::exists(dxfPath))
            GTEST_SKIP() << "no test data at " << dwgPath;
        SCOPED_TRACE(twin.dwg);
        // Declared ahead of both drawings, so it is destroyed after them, once per pair.
        SavedLineTypes keep;
        OpenedDrawing fromDwg(dwgPath);
        OpenedDrawing fromDxf(dxfPath);
        ASSERT_TRUE(fromDwg.opened);
        ASSERT_TRUE(fromDxf.opened);
        const Spaces dwg = spacesOf(fromDwg.drawing);
        const Spaces dxf = spacesOf(fromDxf.drawing);

        if (!exceptionFor(twin.dwg, "layouts", 0)) {
            EXPECT_EQ(layoutNames(dwg), layoutNames(dxf));
        }
        // The union of both files' spaces: one that only a single file has is compared with an
        // empty map, so its entities show up as a count difference.
        std::set<std::string> names;
        for (const auto& [name, kinds] : dwg)
            names.insert(name);
        for (const auto& [name, kinds] : dxf)
            names.insert(name);
        for (const std::string& space : names) {
            // The two branches have different value categories, so the result is a temporary copy;
            // binding it to a const reference keeps it alive for the loop body.
            const auto& dwgKinds = dwg.count(space) ? dwg.at(space) : std::map<int, std::vector<Shown>>{};
            const auto& dxfKinds = dxf.count(space) ? dxf.at(space) : std::map<int, std::vector<Shown>>{};
            std::set<int> kinds;
            for (const auto& [kind, list] : dwgKinds)
                kinds.insert(kind);
            for (const auto& [kind, list] : dxfKinds)
                kinds.insert(kind);
            for (const int kind : kinds) {
                const Exception* exception = exceptionFor(twin.dwg, space, kind);
                if (exception && exception->countsDiffer)
                    continue;
                // A named constant, so that the conditionals below yield references to existing
                // lists and copy nothing.
                const auto none = std::vector<Shown>{};
                const auto& a = dwgKinds.count(kind) ? dwgKinds.at(kind) : none;
                const auto& b = dxfKinds.count(kind) ? dxfKinds.at(kind) : none;
                EXPECT_EQ(a.size(), b.size()) << space << ": " << kindName(kind);
                // EXPECT_EQ does not stop the test, so unequal sizes must leave here, before b is
                // indexed by a's size.
                if (exception || a.size() != b.size())
                    continue;
                for (std::size_t i = 0; i < a.size(); ++i)
                    EXPECT_TRUE(sameEntity(a[i], b[i]))
                        << space << ": " << kindName(kind) << " " << i << "\n  DWG " << describe(a[i]) << "\n  DXF "
                        << describe(b[i]);
            }
        }
    }
}

} // namespace
