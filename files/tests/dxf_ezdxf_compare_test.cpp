// Tarvex's reading of DXF files against ezdxf's, through the mapping the
// reader applies (tests/data/ezdxf_entities.py states it on the Python side).

#include "arc.h"
#include "block.h"
#include "block_ref.h"
#include "circle.h"
#include "dimension.h"
#include "drawing_data.h"
#include "dxf_context.h"
#include "dxf_open.h"
#include "ellipse.h"
#include "hatch.h"
#include "linetype_table.h"
#include "mtext.h"
#include "opened_drawing.h"
#include "color_palette.h"
#include "poly_mesh.h"
#include "polyline.h"
#include "raster_image.h"
#include "spline.h"
#include "temp_environment.h"
#include "text.h"
#include "utf8_text.h"
#include "viewport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The first word of the arguments picks the job the script does: "write" makes a drawing,
// "describe" prints one line per entity, "counts" prints totals by space and class.
const std::string script = std::string(TARVEX_TEST_DATA_DIR) + "/ezdxf_entities.py";

// Fixed when the tests are built. Without ezdxf the tests still compile and skip themselves when
// run.
constexpr bool haveEzdxf = TARVEX_HAVE_EZDXF != 0;

// Runs the script; its standard output, one entry per line.
std::vector<std::string> runScript(const std::string& arguments)
{
    // popen hands this string to a shell, so the script path is quoted to stay one word. The
    // arguments go in as given; callers quote any path in them with quoted().
    const std::string command = std::string(TARVEX_PYTHON) + " '" + script + "' " + arguments;
    std::vector<std::string> lines;
    FILE* pipe = popen(command.c_str(), "r");
    // No failure is recorded here. The empty list has to show in the caller's comparison with what
    // Tarvex read.
    if (!pipe)
        return lines;
    std::string line;
    // c is an int so that EOF stays distinct from a byte of value 0xFF. Reading byte by byte sets
    // no limit on the length of a line, which matters for long texts.
    for (int c = std::fgetc(pipe); c != EOF; c = std::fgetc(pipe)) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    // pclose waits for the script to end and gives its exit status. A script that fails is
    // reported here, but the lines it printed before that are still returned and compared.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return lines;
}

std::string quoted(const std::string& path)
{
    return "'" + path + "'";
}

// These names must match the script's to the letter, as sameDescription compares them exactly. A
// kind without a case gives "?", which shows up as a difference in the test instead of stopping
// it.
const char* className(int typeCode)
{
    switch (typeCode) {
    case EntityTypeLine: return "mmLine";
    case EntityTypePoint: return "mmPointObj";
    case EntityTypeCircle: return "mmCircle";
    case EntityTypeArc: return "mmArc";
    case EntityTypeEllipse: return "mmEllipse";
    case EntityTypeSpline: return "mmSpline";
    case EntityTypeText: return "mmText";
    case EntityTypeMText: return "mmMText";
    case EntityTypeBlockRef: return "mmBlockRef";
    case EntityType3DPolyline: return "mm3DPolyline";
    case EntityTypePolyMesh: return "mmPolyMesh";
    case EntityTypePolyline: return "mmPolyline";
    case EntityTypeViewport: return "mmViewport";
    case EntityTypeRasterImage: return "GLTexture";
    case EntityTypeDimension: return "mmDimension";
    case EntityTypeHatch: return "mmHatch";
    default: return "?";
    }
}

// Numbers as the script prints them.
class Values {
public:
    Values& operator<<(double v)
    {
        // A value that rounds to zero loses its sign here: -0.00001 would print as "-0.0000" and
        // now prints as "0.0000".
        if (std::fabs(v) < 0.00005)
            v = 0.0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.4f", v);
        return text(buffer);
    }
    Values& text(const std::string& s)
    {
        // One space stands between values, and sameDescription splits at spaces. A text with
        // spaces of its own therefore becomes several words, which does no harm as long as both
        // sides split alike.
        if (!out_.empty())
            out_ += ' ';
        out_ += s;
        return *this;
    }
    const std::string& str() const { return out_; }

private:
    std::string out_;
};

// An angle in [0, 360): the same arc whichever turn its angles were given in.
double angle(double degrees)
{
    // fmod keeps the sign of its first argument, so negative results need a full turn added: -90
    // gives 270, 450 gives 90, and 360 gives 0.
    const double a = std::fmod(degrees, 360.0);
    return a < 0.0 ? a + 360.0 : a;
}

// The values the script prints for an entity; (bx, by, bz) is the base
// point of the block that holds it.
std::string values(const mmObject& e, double bx, double by, double bz)
{
    Values v;
    // Entities of a block are held relative to its base point, so adding the base gives the
    // coordinates compared with the script's. In model space and on layouts the base is zero. The
    // flag z tells whether the kind prints a third coordinate.
    const auto point = [&](const mmPoint& p, bool z) {
        v << p.x + bx << p.y + by;
        if (z)
            v << p.z + bz;
    };
    // typeCode alone decides the static_cast in each case, so it must agree with the object's real
    // class. The number and order of values per kind must stay in step with the script, because
    // values are compared by position.
    switch (e.typeCode) {
    case EntityTypeLine:
        point(e.vertices[0], true);
        point(e.vertices[1], true);
        break;
    case EntityTypePoint: point(e.vertices[0], true); break;
    case EntityTypeCircle:
        point(e.vertices[0], false);
        v << static_cast<const mmCircle&>(e).radius;
        break;
    case EntityTypeArc: {
        const auto& a = static_cast<const mmArc&>(e);
        point(a.vertices[0], false);
        v << a.radius << angle(a.startAngle) << angle(a.endAngle);
        break;
    }
    case EntityTypeEllipse: {
        const auto& el = static_cast<const mmEllipse&>(e);
        point(el.vertices[0], false);
        // Unlike those of an arc, these angles are printed as held, without being brought into one
        // turn.
        v << el.majorRadius << el.minorRadius << el.startAngle << el.endAngle;
        break;
    }
    case EntityTypeSpline: {
        const auto& s = static_cast<const mmSpline&>(e);
        // A spline's curve points need an offset added: the block's base point when it is marked
        // blockRelative, otherwise the offset the spline carries itself.
        const double ox = s.blockRelative ? bx : s.offsetX;
        const double oy = s.blockRelative ? by : s.offsetY;
        const auto& first = s.curvePoints[0];
        const auto& last = s.curvePoints[mmSpline::TessellationPoints - 1];
        Values ends;
        ends << first[0] + ox << first[1] + oy << last[0] + ox << last[1] + oy;
        // The curve is compared by its degree, its vertex count and the two ends of its
        // tessellation, not point by point. The degree is one less than the order, so order 4
        // prints as degree 3.
        v.text("degree " + std::to_string(s.order - 1) + " vertices " + std::to_string(s.vertices.count) +
               " ends " + ends.str());
        break;
    }
    case EntityTypeText: {
        // An aligned text by the alignment point its first point gives.
        const auto& t = static_cast<const mmText&>(e);
        double dx = 0.0;
        double dy = 0.0;
        // The offset comes back in the text's own unrotated frame, so it is turned by the rotation
        // before being added to the first point. With dx 2, dy 0 and a rotation of 90 degrees, the
        // point moves by (0, 2).
        mmText::alignmentOffset(t.text, t.height, t.horizontalAlignment, t.verticalAlignment, nullptr, dx, dy,
                                t.widthFactor, t.obliqueAngle);
        const double angle = t.rotation * 3.14159265358979323846 / 180.0;
        point(mmPoint(t.vertices[0].x + dx * std::cos(angle) - dy * std::sin(angle),
                      t.vertices[0].y + dx * std::sin(angle) + dy * std::cos(angle), 0.0),
              false);
        v << t.height << t.rotation;
        v.text(utf8FromWide(t.text.str()));
        break;
    }
    case EntityTypeMText: {
        const auto& t = static_cast<const mmMText&>(e);
        point(t.vertices[0], false);
        v << t.height << t.rotation;
        std::string text = utf8FromWide(t.text.str());
        // Each paragraph mark becomes a bar, so "A\PB" prints as "A|B". The next search starts at
        // the bar just written, which cannot match again, so the loop moves on.
        for (std::size_t p = text.find("\\P"); p != std::string::npos; p = text.find("\\P", p))
            text.replace(p, 2, "|");
        v.text(std::to_string(t.attachment)).text(text);
        break;
    }
    case EntityTypeBlockRef: {
        const auto& r = static_cast<const mmBlockRef&>(e);
        v.text(utf8FromWide(r.blockName));
        point(r.vertices[0], false);
        v << r.scaleX << r.scaleY << r.rotation;
        break;
    }
    case EntityTypePolyline: {
        v.text(std::to_string(e.vertices.count));
        point(e.vertices[0], false);
        point(e.vertices[e.vertices.count - 1], false);
        break;
    }
    case EntityType3DPolyline: {
        const auto& p = static_cast<const mmPolyline&>(e);
        v.text(std::to_string(p.vertices.count)).text(p.closed ? "1" : "0");
        // A polyline without vertices prints only its count and closed flag; reading a first and
        // last point would go out of range.
        if (p.vertices.count > 0) {
            point(p.vertices[0], true);
            point(p.vertices[p.vertices.count - 1], true);
        }
        break;
    }
    case EntityTypePolyMesh: {
        const auto& m = static_cast<const mmPolyMesh&>(e);
        v.text(std::to_string(m.vertices.count));
        // A polyface prints its number of faces and then 0, a mesh its two grid counts. A polyface
        // of 8 vertices and 6 faces starts with "8 6 0".
        v.text(std::to_string(m.isPolyface() ? static_cast<int>(m.faces.size()) : m.mCount));
        v.text(std::to_string(m.isPolyface() ? 0 : m.nCount));
        if (m.vertices.count > 0) {
            point(m.vertices[0], true);
            point(m.vertices[m.vertices.count - 1], true);
        }
        break;
    }
    case EntityTypeViewport: {
        const auto& vp = static_cast<const mmViewport&>(e);
        point(vp.vertices[0], false);
        point(vp.vertices[2], false);
        v << vp.viewWindow.minX << vp.viewWindow.minY << vp.viewWindow.maxX << vp.viewWindow.maxY;
        break;
    }
    case EntityTypeRasterImage: {
        const auto& im = static_cast<const GLTexture&>(e);
        v << im.originX + bx << im.originY + by << im.width << im.height << im.pixelSizeX << im.pixelSizeY;
        break;
    }
    case EntityTypeHatch: {
        const auto& h = static_cast<const mmHatch&>(e);
        // A hatch is compared by counts, fill flag and pattern name only, so no base point comes
        // in. An empty name still adds its separator and becomes an empty word when split.
        v.text(std::to_string(h.loops.size()))
            .text(h.solid ? "1" : "0")
            .text(utf8FromWide(h.pattern.name))
            .text(std::to_string(h.pattern.lines.size()));
        break;
    }
    case EntityTypeDimension: {
        const auto& d = static_cast<const mmDimension&>(e);
        v.text(std::to_string(d.kind));
        // P3 is not among the points compared, so a difference there does not show in these tests.
        for (const mmPoint* p : {&d.P0, &d.P1, &d.P2, &d.P4})
            point(*p, false);
        break;
    }
    default: break;
    }
    return v.str();
}

std::string describe(const DrawingData& drawing, const std::string& space, const mmObject& e, double bx = 0,
                     double by = 0, double bz = 0)
{
    const auto layer = drawing.layers.find(e.layerId);
    const std::string layerName = layer == drawing.layers.end() ? "?" : utf8FromWide(layer->second.name);
    // A colour the palette entry does not give is a true colour, shown as one.
    std::string colour = std::to_string(e.colorSetting);
    // Only settings from 1 to 255 are looked up in the palette; others print as plain numbers. The
    // lowest byte of the colour is printed first, so 0x00332211 gives "#112233".
    if (e.colorSetting >= 1 && e.colorSetting <= 255 &&
        static_cast<std::uint32_t>(e.color) != colorIndexToRgb(e.colorSetting)) {
        char rgb[16];
        const auto c = static_cast<std::uint32_t>(e.color);
        std::snprintf(rgb, sizeof(rgb), "#%02X%02X%02X", c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        colour = rgb;
    }
    // The values must stay the last field: sameDescription compares the last field with a
    // tolerance and all the ones before it exactly.
    return space + "\t" + className(e.typeCode) + "\t" + layerName + "\t" + colour + "\t" +
           values(e, bx, by, bz);
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream in(text);
    // Empty parts between separators are kept, but nothing follows a trailing one: split at
    // spaces, "a  b" gives three parts and "a " gives one.
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

// Lines agree when their fields agree; in the values, numbers within what
// single-precision curves and four printed decimals allow.
bool sameDescription(const std::string& a, const std::string& b)
{
    const std::vector<std::string> fa = split(a, '\t');
    const std::vector<std::string> fb = split(b, '\t');
    if (fa.size() != fb.size() || fa.empty())
        return false;
    for (std::size_t i = 0; i + 1 < fa.size(); ++i)
        if (fa[i] != fb[i])
            return false;
    const std::vector<std::string> wa = split(fa.back(), ' ');
    const std::vector<std::string> wb = split(fb.back(), ' ');
    if (wa.size() != wb.size())
        return false;
    for (std::size_t i = 0; i < wa.size(); ++i) {
        if (wa[i] == wb[i])
            continue;
        char* endA = nullptr;
        char* endB = nullptr;
        const double x = std::strtod(wa[i].c_str(), &endA);
        const double y = std::strtod(wb[i].c_str(), &endB);
        // Words that differ as text may only pass as numbers if strtod used them up whole, so
        // "12a" never does. Empty words need their own test, since strtod stops at their end at
        // once and would seem to have read them.
        if (wa[i].empty() || wb[i].empty() || *endA != '\0' || *endB != '\0')
            return false;
        // The allowance grows with the size of the values: 0.0002 near zero, about 0.0102 at 1000.
        if (std::fabs(x - y) > 2e-4 + 1e-5 * std::max(std::fabs(x), std::fabs(y)))
            return false;
    }
    return true;
}

// Reads the file on construction and keeps the outcome in opened, which tests must check before
// using the rest. layout points into drawing, so the two belong together and live equally long.
struct ReadDrawing {
    DrawingData drawing;
    LayoutSpace* layout = nullptr;
    bool opened = false;

    explicit ReadDrawing(const std::string& path)
    {
        // The layout is added before the read, because the reader is handed it to fill as the
        // active one.
        layout = &drawing.addLayout();
        opened = readDxfDrawing(path, drawing, defaultDxfHost(), layout).opened();
    }
};

// Every entity Tarvex read, as the script's describe prints them: model
// space, the active layout, the file's other layouts in tab order, then the
// blocks in the order they were defined.
std::vector<std::string> describeAll(const ReadDrawing& read)
{
    const DrawingData& drawing = read.drawing;
    std::vector<std::string> lines;
    for (const EntityPtr& e : drawing.model.entities)
        lines.push_back(describe(drawing, "model", *e));
    for (const EntityPtr& e : read.layout->entities)
        lines.push_back(describe(drawing, "paper", *e));
    // The drawing's layouts stand in tab order, the active one among them.
    int n = 0;
    // n counts only the layouts that are not active. With three layouts and the second active, the
    // first is "layout 1" and the third "layout 2".
    for (int32_t i = 0; i < drawing.layoutCount(); ++i) {
        if (drawing.layout(i) == read.layout)
            continue;
        ++n;
        for (const EntityPtr& e : drawing.layout(i)->entities)
            lines.push_back(describe(drawing, "layout " + std::to_string(n), *e));
    }
    for (const auto& [id, block] : drawing.model.blocks)
        for (const EntityPtr& e : block->entities)
            lines.push_back(describe(drawing, "block " + utf8FromWide(block->name), *e, block->basePoint.x,
                                     block->basePoint.y, block->basePoint.z));
    return lines;
}

// Both lists entity by entity; the first difference tells, the ones after
// it follow from it.
void expectSameEntities(const std::vector<std::string>& actual, const std::vector<std::string>& expected,
                        const std::string& file)
{
    // A differing count does not end the comparison, as the first entity out of step usually tells
    // which one is missing or extra.
    EXPECT_EQ(actual.size(), expected.size()) << file;
    for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
        if (!sameDescription(actual[i], expected[i])) {
            ADD_FAILURE() << file << ", entity " << i << "\n  Tarvex: " << actual[i] << "\n  ezdxf:  " << expected[i];
            return;
        }
    }
}

TEST(DxfEzdxfCompare, EveryEntityKindInEverySpace)
{
    if (!haveEzdxf)
        GTEST_SKIP() << "ezdxf is not installed";
    SavedLineTypes lineTypes;
    ScopedTempDir dir;
    const std::string file = dir.file("entities.dxf");
    runScript("write " + quoted(file));
    const std::vector<std::string> expected = runScript("describe " + quoted(file));
    // Without this, a script that printed nothing would agree with a reader that found nothing.
    ASSERT_FALSE(expected.empty());

    ReadDrawing read(file);
    ASSERT_TRUE(read.opened);
    expectSameEntities(describeAll(read), expected, file);
}

// Tarvex's entities by space ("model", "paper", "blocks") and class, as the
// script's counts print them.
std::vector<std::string> mappedCounts(const ReadDrawing& read)
{
    // The map sorts by space and then class, so lines come out as blocks, model, paper whatever
    // order the entities were read in. The script's lines must be sorted alike. A class without
    // entities gives no line.
    std::map<std::pair<std::string, std::string>, int> counts;
    for (const EntityPtr& e : read.drawing.model.entities)
        ++counts[{"model", className(e->typeCode)}];
    // The active layout is one of these, so "paper" sums the entities of every layout.
    for (int32_t i = 0; i < read.drawing.layoutCount(); ++i)
        for (const EntityPtr& e : read.drawing.layout(i)->entities)
            ++counts[{"paper", className(e->typeCode)}];
    for (const auto& [id, block] : read.drawing.model.blocks)
        for (const EntityPtr& e : block->entities)
            ++counts[{"blocks", className(e->typeCode)}];
    std::vector<std::string> lines;
    for (const auto& [key, n] : counts)
        lines.push_back(key.first + "\t" + key.second + "\t" + std::to_string(n));
    return lines;
}

// A skip in SetUp keeps the test body from running, so the tests can rely on both ezdxf and the
// data folder being there.
class DxfEzdxfRealFiles : public ::testing::Test {
protected:
    std::filesystem::path root = TARVEX_TESTDATA_DIR;
    SavedLineTypes lineTypes;

    void SetUp() override
    {
        if (!haveEzdxf)
            GTEST_SKIP() << "ezdxf is not installed";
        if (!std::filesystem::exists(root))
            GTEST_SKIP() << "no outside test data";
    }

    // Reads each of the files that the test data holds and hands it to check;
    // stops at one that does not open.
    template <std::size_t N, class Check>
    void forEachPresentFile(const char* const (&names)[N], Check&& check)
    {
        for (const char* name : names) {
            const std::string path = (root / name).string();
            // A file that is absent is passed over without a message, so a partial set of test
            // data still runs.
            if (!std::filesystem::exists(path))
                continue;
            const ReadDrawing read(path);
            // A failed ASSERT returns from this helper only, which ends the loop and leaves the
            // later files unread.
            ASSERT_TRUE(read.opened) << name;
            check(name, path, read);
        }
    }
};

// Files of other programs and libraries, of every release, that ezdxf reads
// the same way: entity by entity, with their key values.
TEST_F(DxfEzdxfRealFiles, AgreeEntityByEntity)
{
    const char* const files[] = {
        "libredwg/sample_2000.dxf",
        "libredwg/example_2000.dxf",
        "libredwg/example_r12.dxf",
        "libredwg/example_r13.dxf",
        "libredwg/2000/TS1.dxf",
        "libredwg/2000/entities-3d.dxf",
        "libredwg/2000/PolyLine2D.dxf",
        "dxf-parser/api-cw750-details.dxf",
        "libredwg/r2.10/entities.dxf",
        "csharp-dwg-lib/sample_AC1015_ascii.dxf",
        "csharp-dwg-lib/sample_AC1018_ascii.dxf",
        "ezdxf/hatches_1.dxf",
        "ezdxf/hatches_2.dxf",
        "ezdxf/hatch_issues.dxf",
        "ezdxf/transform_hatch_pattern.dxf",
        "ezdxf/images.dxf",
        "ezdxf/viewports.dxf",
        "ezdxf/VP4.dxf",
        "ezdxf/text_in_viewports.dxf",
        "ezdxf/POLI-ALL210_12.DXF",
        "ezdxf/dimension_in_nested_blocks.dxf",
        "ezdxf/insert_bricscad_level_1.dxf",
        "ezdxf/colors.dxf",
        "ezdxf/mtext_complex_inline_codes.dxf",
        "ezdxf/caret_encoding.dxf",
        "ezdxf/text_alignments.dxf",
        "ezdxf/valid_lineweights.dxf",
        "ezdxf/malformed/R12_with_trash_beyond_EOF.dxf",
        "dxf-parser/polylines.dxf",
        "skymakerolof-dxf/threeDFaces.dxf",
        "skymakerolof-dxf/polyfacemesh.dxf",
        "skymakerolof-dxf/ellipticalarcs.dxf",
        "skymakerolof-dxf/dimensions.dxf",
        "qcad/flange.dxf",
        "netdxf/sample.dxf",
        "debian/freecad-common/A4_Landscape_ISO7200.dxf",
    };
    // A difference in one file is recorded without being fatal, so the files after it are still
    // compared.
    forEachPresentFile(files, [&](const char* name, const std::string& path, const ReadDrawing& read) {
        expectSameEntities(describeAll(read), runScript("describe " + quoted(path)), name);
    });
}

// Files whose values ezdxf takes elsewhere (viewports of R12 files, whose
// view ezdxf leaves at its defaults; the layer of entities in a file without
// a LAYER table, which ezdxf puts on "0") or computes more precisely than a
// single-precision curve, still give the same entities.
TEST_F(DxfEzdxfRealFiles, GiveTheMappedCounts)
{
    const char* const files[] = {
        "debian/z88-data/b16_n.dxf",
        "csharp-dwg-lib/sample_AC1009_ascii.dxf",
        "skymakerolof-dxf/issue27a.dxf",
        "dxf-parser/splines.dxf",
    };
    forEachPresentFile(files, [&](const char* name, const std::string& path, const ReadDrawing& read) {
        // Counts are whole numbers, so the lines must be equal to the letter, with no tolerance.
        EXPECT_EQ(mappedCounts(read), runScript("counts " + quoted(path))) << name;
    });
}

} // namespace
