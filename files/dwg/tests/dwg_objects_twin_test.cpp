// Decoding whole DWG drawings against their DXF twins as ezdxf reads them,
// and R2004 copies against R2000 ones.

#include "dwg/dwg_decode.h"
#include "tests/ezdxf_runner.h"
#include "temp_environment.h"
#include "dwg_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The script prints, for the twin, one line per layer, dimension style,
// named block and model-space entity of the compared types; the test prints the same lines
// from the decoded drawing. Numbers are compared with a tolerance, the rest
// exactly. Text is written as hexadecimal code points.

const char* const twinScript = R"PY(
import sys, math, ezdxf
doc = ezdxf.readfile(sys.argv[1])
def hx(t): return ','.join('%x' % ord(c) for c in t) or '-'
def block_name(t): return t.rstrip('0123456789') if t.startswith('*') else t
def uncaret(t):
    out, i = '', 0
    while i < len(t):
        if t[i] == '^' and i + 1 < len(t):
            out += '^' if t[i + 1] == ' ' else chr(ord(t[i + 1]) ^ 0x40)
            i += 2
        else:
            out += t[i]
            i += 1
    return out
def layer_color(layer):
    if layer.dxf.hasattr('true_color'):
        return 'rgb:%06x' % layer.dxf.true_color
    return str(abs(layer.dxf.color))
def num(v): return repr(float(v))
for layer in doc.layers:
    print('LAYER', hx(layer.dxf.name), layer_color(layer))
# Values a DIMSTYLE record leaves out are the defaults of a new drawing.
dim_defaults = {'dimclrd': 0, 'dimdle': 0.0, 'dimclre': 0, 'dimexe': 0.18, 'dimexo': 0.0625, 'dimasz': 0.18,
                'dimclrt': 0, 'dimtxt': 0.18, 'dimtad': 0, 'dimgap': 0.09, 'dimscale': 1.0}
for style in doc.dimstyles:
    print('DIMSTYLE', hx(style.dxf.name), ' '.join(num(style.dxf.get(k, d)) for k, d in dim_defaults.items()))
for block in doc.blocks:
    if not block.name.startswith('*'):
        print('BLOCK', hx(block.name), ' '.join(e.dxf.handle for e in block))
for e in doc.modelspace():
    t = e.dxftype()
    v = None
    text = ''
    if t == 'LINE':
        v = [*e.dxf.start, *e.dxf.end]
    elif t == 'CIRCLE':
        v = [*e.dxf.center, e.dxf.radius]
    elif t == 'ARC':
        v = [*e.dxf.center, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
    elif t == 'POINT':
        v = [*e.dxf.location]
    elif t == 'TEXT':
        v = [*e.dxf.insert, e.dxf.height, e.dxf.rotation]
        text = uncaret(e.dxf.text)
    elif t == 'INSERT':
        v = [*e.dxf.insert, e.dxf.xscale, e.dxf.yscale, e.dxf.zscale, e.dxf.rotation]
        text = block_name(e.dxf.name)
    elif t == 'LWPOLYLINE':
        v = [1 if e.closed else 0, len(e)]
        for x, y, b in e.get_points('xyb'):
            v += [x, y, b]
    elif t == 'POLYLINE' and e.dxf.flags & (8 | 16 | 64) == 0:
        v = [e.dxf.flags & 1, len(e.vertices)]
        for vertex in e.vertices:
            v += [vertex.dxf.location.x, vertex.dxf.location.y, vertex.dxf.bulge]
    elif t == 'MTEXT':
        v = [*e.dxf.insert, e.dxf.char_height, e.dxf.get('attachment_point', 1)]
        text = uncaret(e.text)
    elif t == 'DIMENSION':
        kind = e.dxf.dimtype & 7
        v = [*e.dxf.defpoint, *e.dxf.get('defpoint2', (0, 0, 0)), *e.dxf.get('defpoint3', (0, 0, 0))]
        if kind not in (0, 1, 6):
            v += [*e.dxf.get('defpoint4', (0, 0, 0))]
        if kind == 2:
            v += [e.dxf.defpoint5.x, e.dxf.defpoint5.y]
        v += [e.dxf.text_midpoint.x, e.dxf.text_midpoint.y]
        text = e.dxf.dimstyle
    elif t == 'SPLINE':
        v = [e.dxf.degree, len(e.fit_points)]
        for p in e.fit_points: v += list(p)
        v += [len(e.control_points), len(e.knots)]
        for p in e.control_points: v += list(p)
        v += list(e.knots)
    elif t == 'HATCH':
        solid = e.dxf.solid_fill
        v = [solid, e.dxf.hatch_style, e.dxf.pattern_type, len(e.paths)]
        for path in e.paths:
            v += [path.path_type_flags]
            if path.type == ezdxf.entities.BoundaryPathType.POLYLINE:
                v += [path.is_closed, len(path.vertices)]
                for x, y, b in path.vertices: v += [x, y, b]
            else:
                v += [len(path.edges)] + [int(edge.type) for edge in path.edges]
        if not solid:
            v += [e.dxf.pattern_angle, e.dxf.pattern_scale, len(e.pattern.lines)]
            for line in e.pattern.lines:
                v += [line.angle, *line.base_point, *line.offset, len(line.dash_length_items), *line.dash_length_items]
        text = e.dxf.pattern_name
    if v is not None:
        print('E', e.dxf.handle, t, hx(e.dxf.layer), e.dxf.color, ' '.join(num(x) for x in v), '|', hx(text))
)PY";

// One entity in comparable form, filled by parseTwinLine from the script's output or by entityLine
// from the decoded drawing. The numbers carry no labels, so both sides have to list them in the
// same order.
struct TwinLine {
    std::string handle;
    std::string type;
    std::string layer; // hexadecimal code points
    std::string color;
    std::vector<double> numbers;
    std::string text;
    bool prefixOnly = false; // the twin may have more numbers after these
};

// False for the LAYER, DIMSTYLE and BLOCK lines, which the other tests parse themselves. On
// success numbers are appended to the output, so it must come in fresh.
bool parseTwinLine(const std::string& line, TwinLine& out)
{
    std::istringstream in(line);
    std::string kind, handle, type, layer, color;
    if (!(in >> kind >> handle >> type >> layer >> color) || kind != "E")
        return false;
    out.handle = handle;
    out.type = type;
    out.layer = layer;
    out.color = color;
    // The numbers run up to the "|", and the text follows as one token. An empty text is written
    // as "-", so a token is there to read.
    for (std::string token; in >> token;) {
        if (token == "|") {
            in >> out.text;
            break;
        }
        // Python's repr prints enough digits for a double to be read back exactly, so the printing
        // costs the comparison no precision.
        out.numbers.push_back(std::stod(token));
    }
    return true;
}

// The position of the first code point in which two hexadecimal texts differ.
std::size_t firstDifference(const std::string& a, const std::string& b)
{
    // Each comma before the first differing character ends one code point: "41,42,43" and
    // "41,42,44" differ at character 7, after two commas, which gives position 2, counted from
    // zero.
    const std::size_t at = static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first - a.begin());
    return static_cast<std::size_t>(std::count(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(at), ','));
}

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// DXF writes angles as 0 to 360 degrees.
double normalisedDegrees(double radians)
{
    // std::fmod keeps the sign of its first argument, so a quarter turn backwards gives -90 and
    // needs the step below to become 270.
    double d = std::fmod(degrees(radians), 360.0);
    if (d < 0.0)
        d += 360.0;
    return d;
}

void appendPoint(std::vector<double>& v, const DwgPoint3& p)
{
    v.insert(v.end(), {p.x, p.y, p.z});
}

// The vertices of a 2D polyline: the owned list, or from the first to the
// last vertex in file order.
std::vector<const DwgVertex2D*> polylineVertices(const DwgDrawing& drawing, const DwgPolyline2D& polyline)
{
    std::vector<const DwgVertex2D*> vertices;
    // Where the polyline has a list of its vertices, the list gives their order. A handle that
    // leads to no 2D vertex is dropped, which then shows in the vertex count compared with the
    // twin.
    if (!polyline.ownedVertices.empty()) {
        for (DwgHandle handle : polyline.ownedVertices)
            if (const DwgVertex2D* vertex = drawing.findAs<DwgVertex2D>(handle))
                vertices.push_back(vertex);
        return vertices;
    }
    // Without a list the vertices are those stored from the first handle onwards. If the first one
    // is not found, the result is empty.
    const DwgObject* object = drawing.find(polyline.firstVertex);
    while (object) {
        if (const DwgVertex2D* vertex = object->as<DwgVertex2D>())
            vertices.push_back(vertex);
        // Tested after the vertex has been added, so that the last one is included. The second
        // condition ends the walk at the end of the object list should the last handle not turn
        // up, before the step below would index past it.
        if (object->handle == polyline.lastVertex || object->index + 1 >= drawing.objects.size())
            break;
        object = &drawing.objects[object->index + 1];
    }
    return vertices;
}

// The twin line of a decoded entity; false for types not compared.
bool entityLine(const DwgDrawing& drawing, const DwgObject& object, TwinLine& line)
{
    // Stays null if no branch below matches, which is how an entity of a type that is not compared
    // is told apart.
    const char* type = nullptr;
    // Each branch appends its numbers in the order of the list v in the script's branch for the
    // same type. A change to one has to be made in the other, or values are compared with the
    // wrong partners.
    std::vector<double>& v = line.numbers;
    std::wstring text;
    if (const DwgLine* x = object.as<DwgLine>()) {
        type = "LINE";
        appendPoint(v, x->start);
        appendPoint(v, x->end);
    } else if (const DwgCircle* x = object.as<DwgCircle>()) {
        type = "CIRCLE";
        appendPoint(v, x->centre);
        v.push_back(x->radius);
    } else if (const DwgArc* x = object.as<DwgArc>()) {
        type = "ARC";
        appendPoint(v, x->centre);
        // Decoded angles are in radians, while the twin holds degrees; the normalising brings them
        // into the range from 0 up to 360.
        v.insert(v.end(), {x->radius, normalisedDegrees(x->startAngle), normalisedDegrees(x->endAngle)});
    } else if (const DwgPointEntity* x = object.as<DwgPointEntity>()) {
        type = "POINT";
        appendPoint(v, x->point);
    } else if (const DwgText* x = object.as<DwgText>()) {
        type = "TEXT";
        // The insertion point of a TEXT has just x and y here; the elevation takes the place of
        // the z that the twin's point has.
        v.insert(v.end(), {x->insertion.x, x->insertion.y, x->elevation, x->height, normalisedDegrees(x->rotation)});
        text = x->value;
    } else if (const DwgInsert* x = object.as<DwgInsert>()) {
        type = "INSERT";
        appendPoint(v, x->insertion);
        appendPoint(v, x->scale);
        v.push_back(normalisedDegrees(x->rotation));
        // An insert whose block is not found gets "?" and so fails on its name instead of dropping
        // out of the comparison. The script cuts the trailing digits from names that begin with
        // "*", so the twin's "*U12" is compared as "*U".
        const DwgBlockHeader* block = drawing.findAs<DwgBlockHeader>(x->blockHeader);
        text = block ? block->entry.name : L"?";
    } else if (const DwgLwPolyline* x = object.as<DwgLwPolyline>()) {
        type = "LWPOLYLINE";
        // Bit 512 is the closed flag of this entity, which the twin's line gives as 1 or 0.
        v.insert(v.end(), {(x->flags & 512) ? 1.0 : 0.0, static_cast<double>(x->points.size())});
        // The list of bulges may be shorter than that of the points; a point without one counts as
        // straight, with bulge 0. Three points thus make 2 + 3 * 3 = 11 numbers.
        for (std::size_t i = 0; i < x->points.size(); ++i)
            v.insert(v.end(), {x->points[i].x, x->points[i].y, i < x->bulges.size() ? x->bulges[i] : 0.0});
    } else if (const DwgPolyline2D* x = object.as<DwgPolyline2D>()) {
        type = "POLYLINE";
        // The vertices are objects of their own and have to be collected first, as their number
        // comes before their values.
        const auto vertices = polylineVertices(drawing, *x);
        v.insert(v.end(), {static_cast<double>(x->flags & 1), static_cast<double>(vertices.size())});
        for (const DwgVertex2D* vertex : vertices)
            v.insert(v.end(), {vertex->point.x, vertex->point.y, vertex->bulge});
    } else if (const DwgMText* x = object.as<DwgMText>()) {
        type = "MTEXT";
        appendPoint(v, x->insertion);
        v.insert(v.end(), {x->textHeight, static_cast<double>(x->attachment)});
        text = x->text;
    } else if (const DwgDimension* x = object.as<DwgDimension>()) {
        type = "DIMENSION";
        appendPoint(v, x->point10);
        appendPoint(v, x->point13);
        appendPoint(v, x->point14);
        // Relies on the numeric order of the type constants: the angular, radius and diameter
        // types must lie at or above this one, and the ordinate, linear and aligned types below
        // it. The script makes the same choice by leaving out the kinds 0, 1 and 6.
        if (object.type >= DwgTypeDimensionAngular3Pt)
            appendPoint(v, x->point15);
        // Just the angular dimension of two lines has this fifth point, and x and y of it are
        // compared. Such a dimension has 9 + 3 + 2 + 2 = 16 numbers, a linear one 9 + 2 = 11.
        if (object.type == DwgTypeDimensionAngular2Line)
            v.insert(v.end(), {x->point16.x, x->point16.y});
        v.insert(v.end(), {x->textMidpoint.x, x->textMidpoint.y});
        // As with the block of an insert, a style that is not found becomes "?" and fails on the
        // name.
        const DwgDimStyle* style = drawing.findAs<DwgDimStyle>(x->dimStyle);
        text = style ? style->entry.name : L"?";
    } else if (const DwgSpline* x = object.as<DwgSpline>()) {
        type = "SPLINE";
        v.insert(v.end(), {static_cast<double>(x->degree), static_cast<double>(x->fitPoints.size())});
        for (const DwgPoint3& p : x->fitPoints)
            appendPoint(v, p);
        // A spline stored by its fit points gets its control points from the
        // writer of the twin.
        line.prefixOnly = x->scenario == 2;
        // The twin's line goes on with its counts, control points and knots, which have no partner
        // here. A spline with 4 control points, 8 knots and no fit points gives 2 + 2 + 12 + 8 =
        // 24 numbers.
        if (!line.prefixOnly) {
            v.insert(v.end(), {static_cast<double>(x->controlPoints.size()), static_cast<double>(x->knots.size())});
            for (const DwgPoint3& p : x->controlPoints)
                appendPoint(v, p);
            v.insert(v.end(), x->knots.begin(), x->knots.end());
        }
    } else if (const DwgHatch* x = object.as<DwgHatch>()) {
        type = "HATCH";
        v.insert(v.end(), {x->solidFill ? 1.0 : 0.0, static_cast<double>(x->style),
                           static_cast<double>(x->patternType), static_cast<double>(x->paths.size())});
        for (const DwgHatchPath& path : x->paths) {
            // Bit 2 of the flags marks a boundary stored as one polyline; otherwise it is a list
            // of edges. The flags come first in both outputs, so a path of the wrong form shows at
            // its first number.
            v.push_back(static_cast<double>(path.flags));
            if (path.flags & 2) {
                v.insert(v.end(), {path.closed ? 1.0 : 0.0, static_cast<double>(path.polyline.size())});
                for (const DwgHatchPathPoint& p : path.polyline)
                    v.insert(v.end(), {p.point.x, p.point.y, p.bulge});
            } else {
                // Of the edges just the number and the types are compared, as the script prints no
                // more; their geometry is not covered by this test.
                v.push_back(static_cast<double>(path.edges.size()));
                for (const DwgHatchEdge& edge : path.edges)
                    v.push_back(edge.type);
            }
        }
        if (!x->solidFill) {
            // The pattern's angle and those of its lines are converted from radians to degrees,
            // without normalising, as the script prints the twin's values unchanged.
            v.insert(v.end(), {degrees(x->patternAngle), x->patternScaleOrSpacing,
                               static_cast<double>(x->patternLines.size())});
            for (const DwgHatchPatternLine& line : x->patternLines) {
                // The number of dashes stands before the dashes, so a line with one too many is
                // reported at the count and not merely as shifted values after it.
                v.insert(v.end(), {degrees(line.angle), line.base.x, line.base.y, line.offset.x, line.offset.y,
                                   static_cast<double>(line.dashes.size())});
                v.insert(v.end(), line.dashes.begin(), line.dashes.end());
            }
        }
        text = x->patternName;
    }
    // No branch was taken, so the line has been left as it came in.
    if (!type)
        return false;
    line.handle = hexHandle(object.handle);
    line.type = type;
    // Layer and text are turned into the script's notation of code points, so blanks and
    // characters outside ASCII cannot break the lines into wrong tokens.
    line.layer = hexText(layerName(drawing, object));
    line.color = std::to_string(object.entity.colorIndex);
    line.text = hexText(text);
    return true;
}

// One drawing with its twin. The version code is the number the reader reports for the release: 1
// for R13, 2 for R14, 3 for R2000 and 4 for R2004.
struct TwinCase {
    const char* dwg;
    const char* dxf;
    int versionCode;
    // The twin was saved in a later release than the DWG: R14 keeps table
    // names in capitals, with characters it does not allow made "_".
    bool namesOfLaterRelease = false;
};

// A name in hexadecimal code points as R14 would keep it.
std::string r14Name(const std::string& hex)
{
    // "-" stands for an empty name and is no code point; std::stoul would throw on it.
    if (hex == "-")
        return hex;
    std::wstring name;
    std::istringstream in(hex);
    for (std::string part; std::getline(in, part, ',');) {
        wchar_t c = static_cast<wchar_t>(std::stoul(part, nullptr, 16));
        // Letters of the ASCII range are raised by hand, so the result does not depend on the
        // locale. A letter outside it, such as "é", is not allowed below and becomes "_".
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        const bool allowed = (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_' || c == L'-'
                             || c == L'$' || c == L'*';
        // One character gives one character, so the length is kept: "Wall 1" becomes "WALL_1".
        name += allowed ? c : L'_';
    }
    return hexText(name);
}

// googletest finds this by the parameter's type and prints the file name in its messages; without
// it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const TwinCase& param, std::ostream* out)
{
    *out << param.dwg;
}

// Reads the drawing and its twin before a test body runs. A skip or a failed ASSERT in SetUp keeps
// the body from running, so the tests can take both as present.
class DwgTwinTest : public ::testing::TestWithParam<TwinCase> {
protected:
    void SetUp() override
    {
        if (!fs::exists(testdata(GetParam().dwg)) || !fs::exists(testdata(GetParam().dxf)))
            GTEST_SKIP() << "test data not found";
        if (!ezdxfAvailable())
            GTEST_SKIP() << "ezdxf is not installed";
        ASSERT_EQ(ReadDwgFile(testdata(GetParam().dwg), drawing), 0);
        EXPECT_EQ(drawing.versionCode, GetParam().versionCode);
        // Each twin is read by ezdxf once for all the tests of the suite.
        static std::map<std::string, std::vector<std::string>> twins;
        // The map is keyed by the DXF file, so two drawings that share a twin, as sample_AC1014
        // and sample_AC1015 do, also share one run of the script.
        auto it = twins.find(GetParam().dxf);
        if (it == twins.end()) {
            int exitCode = 0;
            std::vector<std::string> lines = runEzdxfScript(folder.path(), twinScript, testdata(GetParam().dxf), exitCode);
            // Leaves before the output is stored, so the lines of a failed run are not kept and
            // the next test tries again.
            ASSERT_EQ(exitCode, 0) << (lines.empty() ? std::string() : lines.back());
            it = twins.emplace(GetParam().dxf, std::move(lines)).first;
        }
        // A copy, so a test cannot change what later tests get.
        twin = it->second;
    }

    // Has to be applied to both sides of a comparison: with the flag set, "Wall 1" in the twin and
    // "WALL_1" in the drawing both become "WALL_1". Without the flag, names must be equal as they
    // stand.
    std::string relaxed(const std::string& hexName) const
    {
        return GetParam().namesOfLaterRelease ? r14Name(hexName) : hexName;
    }

    ScopedTempDir folder;
    DwgDrawing drawing;
    std::vector<std::string> twin;
};

TEST_P(DwgTwinTest, ModelSpaceEntitiesEqualTheTwin)
{
    std::map<std::string, TwinLine> expected; // by handle
    for (const std::string& text : twin) {
        TwinLine line;
        if (parseTwinLine(text, line))
            expected[line.handle] = line;
    }
    // An empty map would mean that the script printed no entity lines or that the parser no longer
    // understands them.
    ASSERT_FALSE(expected.empty());

    std::set<std::string> seen;
    for (const DwgObject& object : drawing.objects) {
        TwinLine actual;
        // Entities outside model space and types that entityLine does not know are passed over, as
        // the script prints neither of them as "E" lines.
        if (!object.isEntity() || object.entity.entityMode != 2 || !entityLine(drawing, object, actual))
            continue;
        const std::string handle = hexHandle(object.handle);
        const auto it = expected.find(handle);
        if (it == expected.end()) {
            // Reported without leaving the test, so one run lists all the entities that lack a
            // twin.
            ADD_FAILURE() << "no twin for " << actual.handle << " " << actual.type;
            continue;
        }
        seen.insert(handle);
        const TwinLine& want = it->second;
        const std::string where = handle + " " + want.type;
        EXPECT_EQ(actual.type, want.type) << where;
        EXPECT_EQ(actual.color, want.color) << where;
        EXPECT_EQ(relaxed(actual.layer), relaxed(want.layer)) << where;
        // For these two types the text is the name of a block or dimension style and falls under
        // R14's rule for names. The contents of a TEXT or MTEXT are not names and must be equal as
        // they stand.
        const bool name = want.type == "INSERT" || want.type == "DIMENSION";
        const std::string actualText = name ? relaxed(actual.text) : actual.text;
        const std::string wantText = name ? relaxed(want.text) : want.text;
        // Compared inside EXPECT_TRUE, so that a failure prints the place of the first difference
        // and not two long rows of code points.
        EXPECT_TRUE(actualText == wantText) << where << ": text differs from code point "
                                            << firstDifference(actualText, wantText);
        if (actual.prefixOnly) {
            // An ASSERT, as the loop below indexes the twin's numbers by the position in the
            // decoded ones and would read past their end if there were fewer.
            ASSERT_LE(actual.numbers.size(), want.numbers.size()) << where;
        } else {
            ASSERT_EQ(actual.numbers.size(), want.numbers.size()) << where;
        }
        for (std::size_t i = 0; i < actual.numbers.size(); ++i) {
            // Relative for large values and absolute for small ones: 5000 allows 5e-6, while 0.01
            // allows 1e-9.
            const double tolerance = 1e-9 * std::max(1.0, std::fabs(want.numbers[i]));
            EXPECT_NEAR(actual.numbers[i], want.numbers[i], tolerance) << where << " [" << i << "]";
        }
    }
    // Every twin entity was decoded, but for entities of another type in the
    // file (custom objects the twin's writer turned into block references).
    for (const auto& [handle, line] : expected) {
        // Only an object that is present and of a type not compared is excused. A handle the
        // drawing does not hold at all goes on to the check below and fails, as does an entity
        // decoded outside model space.
        const DwgObject* object = drawing.find(std::stoull(handle, nullptr, 16));
        TwinLine unused;
        if (object && !entityLine(drawing, *object, unused))
            continue;
        EXPECT_TRUE(seen.count(handle)) << "not decoded: " << handle << " " << line.type;
    }
}

TEST_P(DwgTwinTest, LayersEqualTheTwin)
{
    // Sets, because the order of the layers need not be the same in both files.
    std::set<std::string> expected;
    for (const std::string& line : twin) {
        std::istringstream in(line);
        std::string kind, name, color;
        // The other kinds of line can be read this way as well, so the kind decides; a BLOCK line
        // without handles already fails at the third token.
        if (in >> kind >> name >> color && kind == "LAYER")
            expected.insert(relaxed(name) + " " + color);
    }
    std::set<std::string> actual;
    for (DwgHandle handle : drawing.layerControl.entries) {
        const DwgLayer* layer = drawing.findAs<DwgLayer>(handle);
        ASSERT_NE(layer, nullptr);
        char color[16];
        // Both forms copy what layer_color in the script prints. The sign of an index is dropped
        // on both sides, since a negative colour in DXF tells that the layer is off and is not
        // part of the colour.
        if (layer->hasRgb)
            std::snprintf(color, sizeof color, "rgb:%06x", static_cast<unsigned>(layer->rgb));
        else
            std::snprintf(color, sizeof color, "%d", std::abs(layer->colorIndex));
        actual.insert(relaxed(hexText(layer->entry.name)) + " " + color);
    }
    // The twin may have been saved after a dimension made the program add
    // its Defpoints layer.
    if (!actual.count(relaxed(hexText(L"Defpoints")) + " 7"))
        expected.erase(relaxed(hexText(L"Defpoints")) + " 7");
    // Equality works both ways: a layer the decoder missed and one it made up both fail.
    EXPECT_EQ(actual, expected);
}

TEST_P(DwgTwinTest, DimensionStylesEqualTheTwin)
{
    std::map<std::string, std::vector<double>> expected;
    for (const std::string& line : twin) {
        std::istringstream in(line);
        std::string kind, name;
        if (!(in >> kind >> name) || kind != "DIMSTYLE")
            continue;
        // Two twin names that become equal under the R14 rule would append to the same list, and
        // the check on the number of values would catch it.
        std::vector<double>& values = expected[relaxed(name)];
        for (double value; in >> value;)
            values.push_back(value);
    }
    int compared = 0;
    for (DwgHandle handle : drawing.dimStyleControl.entries) {
        const DwgDimStyle* style = drawing.findAs<DwgDimStyle>(handle);
        ASSERT_NE(style, nullptr);
        const std::string name = relaxed(hexText(style->entry.name));
        const auto it = expected.find(name);
        // A decoded style needs a twin, but a style found just in the twin is not reported, since
        // the loop runs over the drawing's own table.
        ASSERT_NE(it, expected.end()) << narrow(style->entry.name);
        // The order is that of dim_defaults in the script, which fills in a default where the twin
        // leaves a value out. A value added here has to be added there at the same place.
        const std::vector<double> actual = {double(style->dimclrd), style->dimdle, double(style->dimclre),
                                            style->dimexe, style->dimexo, style->dimasz, double(style->dimclrt),
                                            style->dimtxt, double(style->dimtad), style->dimgap, style->dimscale};
        ASSERT_EQ(actual.size(), it->second.size());
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // R2004 may keep a colour as RGB; the twin then holds the index
            // its writer chose, by a rule of its own.
            const bool color = i == 0 || i == 2 || i == 6;
            // The positions 0, 2 and 6 are those of dimclrd, dimclre and dimclrt in the list above
            // and move if a value is put in before them. The other values are compared for R2004
            // too.
            if (color && drawing.versionCode >= 4)
                continue;
            EXPECT_NEAR(actual[i], it->second[i], 1e-12) << narrow(style->entry.name) << " [" << i << "]";
        }
        ++compared;
    }
    // Guards against passing on an empty style table, for which the loop would compare nothing.
    EXPECT_GT(compared, 0);
}

TEST_P(DwgTwinTest, NamedBlocksEqualTheTwin)
{
    // Each named block with the handles of its entities (vertices,
    // attributes and sequence ends belong to their polyline or insert).
    std::set<std::string> expected;
    for (const std::string& line : twin) {
        std::istringstream in(line);
        std::string kind, name;
        if (!(in >> kind >> name) || kind != "BLOCK")
            continue;
        std::string entry = "BLOCK " + relaxed(name);
        // One handle known to the drawing is enough for the block to be expected with its full
        // list. A block without entities offers no handle: its entry has no blank after the six
        // characters of "BLOCK ", and it is looked up by name further down.
        bool inFile = false;
        for (std::string handle; in >> handle;) {
            entry += " " + handle;
            inFile = inFile || drawing.find(std::stoull(handle, nullptr, 16));
        }
        // Blocks of arrowheads that the program made when it wrote a twin of
        // an older file have entities the file does not have.
        if (!inFile && entry.find(' ', 6) == std::string::npos)
            inFile = std::any_of(drawing.blockControl.entries.begin(), drawing.blockControl.entries.end(),
                                 [&](DwgHandle h) {
                                     const DwgBlockHeader* b = drawing.findAs<DwgBlockHeader>(h);
                                     return b && relaxed(hexText(b->entry.name)) == relaxed(name);
                                 });
        // A block left out here that the drawing does hold still fails, as it then appears among
        // the decoded ones alone.
        if (inFile)
            expected.insert(entry);
    }
    std::set<std::string> actual;
    for (DwgHandle handle : drawing.blockControl.entries) {
        const DwgObject* object = drawing.find(handle);
        ASSERT_NE(object, nullptr);
        const DwgBlockHeader* header = object->as<DwgBlockHeader>();
        ASSERT_NE(header, nullptr);
        // Unnamed and anonymous blocks are left out, as the script does with names that begin with
        // "*". The test for empty comes first, so that the first character exists.
        if (header->entry.name.empty() || header->entry.name[0] == L'*')
            continue;
        std::string line = "BLOCK " + relaxed(hexText(header->entry.name));
        // The walk's state belongs to one block, so each block starts with a new cursor. The
        // handles are joined in the order of the walk, which makes their order part of the
        // comparison.
        DwgOwnedCursor cursor;
        for (const DwgObject* entity = firstOwnedEntity(drawing, *object, cursor); entity;
             entity = nextOwnedEntity(drawing, *object, *entity, cursor)) {
            // The script lists just what stands directly in the block, so an entity with another
            // owner is not added here.
            if (entity->owner == object->handle)
                line += " " + hexHandle(entity->handle);
        }
        actual.insert(line);
    }
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, DwgTwinTest,
    ::testing::Values(TwinCase{"libredwg/example_r13.dwg", "libredwg/example_r13.dxf", 1},
                      TwinCase{"libredwg/example_r14.dwg", "libredwg/example_r14.dxf", 2},
                      TwinCase{"libredwg/example_2000.dwg", "libredwg/example_2000.dxf", 3},
                      TwinCase{"libredwg/example_2004.dwg", "libredwg/example_2004.dxf", 4},
                      TwinCase{"libredwg/sample_2000.dwg", "libredwg/sample_2000.dxf", 3},
                      TwinCase{"libredwg/2000/entities-2d.dwg", "libredwg/2000/entities-2d.dxf", 3},
                      TwinCase{"libredwg/2000/TS1.dwg", "libredwg/2000/TS1.dxf", 3},
                      TwinCase{"csharp-dwg-lib/sample_AC1014.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", 2, true},
                      TwinCase{"csharp-dwg-lib/sample_AC1015.dwg", "csharp-dwg-lib/sample_AC1015_ascii.dxf", 3},
                      TwinCase{"csharp-dwg-lib/sample_AC1018.dwg", "csharp-dwg-lib/sample_AC1018_ascii.dxf", 4}),
    [](const ::testing::TestParamInfo<TwinCase>& info) {
        // googletest allows just letters, digits and "_" in the name of a test, so "entities-2d"
        // becomes "entities_2d". The folder is dropped, so the file names in the list have to
        // differ without it.
        std::string name = fs::path(info.param.dwg).stem().string();
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

// The single-entity files saved as R2004 hold the same entities as their
// R2000 copies.
class DwgReleaseTwinTest : public ::testing::TestWithParam<const char*> {};

TEST_P(DwgReleaseTwinTest, R2004EntityEqualsTheR2000One)
{
    const std::string name = GetParam();
    if (!fs::exists(testdata("libredwg/2004/" + name + ".dwg")) || !fs::exists(testdata("libredwg/2000/" + name + ".dwg")))
        GTEST_SKIP() << "test data not found";
    // Index 0 holds the R2000 copy and index 1 the R2004 one, in step with the folders below.
    std::vector<TwinLine> lines[2];
    const char* folders[2] = {"libredwg/2000/", "libredwg/2004/"};
    for (int i = 0; i < 2; ++i) {
        DwgDrawing drawing;
        ASSERT_EQ(ReadDwgFile(testdata(folders[i] + name + ".dwg"), drawing), 0);
        // Gives 3 for the first folder and 4 for the second, which shows that the two files really
        // are of different releases.
        EXPECT_EQ(drawing.versionCode, 3 + i);
        for (const DwgObject& object : drawing.objects) {
            TwinLine line;
            if (object.isEntity() && object.entity.entityMode == 2 && entityLine(drawing, object, line))
                lines[i].push_back(line);
        }
    }
    // ASSERTs, since the comparisons below take the first element of both lists. Finding exactly
    // one also shows that the entity is of a type entityLine knows.
    ASSERT_EQ(lines[0].size(), 1u);
    ASSERT_EQ(lines[1].size(), 1u);
    // Handles are not compared; type, layer, colour, text and numbers decide whether the two
    // copies are equal.
    EXPECT_EQ(lines[1][0].type, lines[0][0].type);
    EXPECT_EQ(lines[1][0].layer, lines[0][0].layer);
    EXPECT_EQ(lines[1][0].color, lines[0][0].color);
    EXPECT_EQ(lines[1][0].text, lines[0][0].text);
    // No tolerance here: neither side has gone through DXF text, and the same stored doubles put
    // through the same conversions must come out identical.
    EXPECT_EQ(lines[1][0].numbers, lines[0][0].numbers);
}

INSTANTIATE_TEST_SUITE_P(Files, DwgReleaseTwinTest, ::testing::Values("Spline", "Text", "Polyline"));

} // namespace
