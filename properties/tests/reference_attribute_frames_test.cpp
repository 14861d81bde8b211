// The Scale X, Scale Y and Rotation rows of a block reference carry its
// attributes whole: place, rotation, slant, height and width, as ezdxf
// transforms the same reference.
#include "palette_fixture.h"

#include "block_ref.h"
#include "pooled_entity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Reference at (3, 4) turned by 30 degrees, holding one slanted, narrowed
// attribute at (4, 6) turned with it.
EntityHandle<mmBlockRef> turnedReferenceWithSlantedAttribute()
{
    auto b = makePooledEntity<mmBlockRef>();
    b->addPoint(mmPoint(3, 4, 0));
    b->rotation = 30.0;
    CarriedRecord attribute;
    attribute.pairs = {{0, L"ATTRIB"}, {10, L"4"},   {20, L"6"},   {30, L"0"},    {40, L"1"},
                       {1, L"A"},      {50, L"30"},  {41, L"0.8"}, {51, L"-15"}};
    b->attributes = {attribute, CarriedRecord{{{0, L"SEQEND"}}}};
    return b;
}

double realOf(const CarriedRecord& record, int code, double absent)
{
    for (const CarriedPair& pair : record.pairs)
        if (pair.code == code)
            return std::stod(pair.value);
    return absent;
}

// ezdxf's transform of the same attribute for the row's edit: the
// attribute's x, y, rotation, oblique, width times height, then the height
// of the glyphs' slanted stroke carried by the same matrix (the glyphs' true
// height, square to the new baseline).
std::vector<double> ezdxfTransform(const char* row, double value)
{
    const std::string script =
        "import sys, math, ezdxf\n"
        "from ezdxf.math import Matrix44, Vec3\n"
        "row, value = sys.argv[1], float(sys.argv[2])\n"
        "d = ezdxf.new()\n"
        "d.blocks.new('B')\n"
        "i = d.modelspace().add_blockref('B', (3, 4), dxfattribs={'rotation': 30})\n"
        "a = i.add_attrib('T', 'A', (4, 6), dxfattribs={'height': 1, 'rotation': 30, 'width': 0.8, 'oblique': -15})\n"
        "turn = lambda deg: Matrix44.z_rotate(math.radians(deg))\n"
        "if row == 'Rotation': m = turn(value - 30)\n"
        "else: m = Matrix44.chain(turn(-30), Matrix44.scale(value if row == 'Scale X' else 1,"
        " value if row == 'Scale Y' else 1, 1), turn(30))\n"
        "m = Matrix44.chain(Matrix44.translate(-3, -4, 0), m, Matrix44.translate(3, 4, 0))\n"
        "r = math.radians(30)\n"
        "up = Vec3(-math.sin(r), math.cos(r)) + Vec3(math.cos(r), math.sin(r)) * math.tan(math.radians(-15))\n"
        "stroke = m.transform(Vec3(4, 6) + up) - m.transform(Vec3(4, 6))\n"
        "a.transform(m)\n"
        "n = Vec3.from_deg_angle(a.dxf.rotation + 90)\n"
        "print(a.dxf.insert.x, a.dxf.insert.y, a.dxf.rotation, a.dxf.oblique, a.dxf.width * a.dxf.height,"
        " stroke.dot(n))\n";
    const std::string command = std::string("'") + TARVEX_PYTHON + "' -c \"" + script + "\" '" + row + "' " +
                                std::to_string(value) + " 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        ::pclose(pipe);
    }
    std::istringstream in(output);
    std::vector<double> values;
    double v = 0.0;
    while (in >> v)
        values.push_back(v);
    EXPECT_EQ(values.size(), 6u) << output;
    return values;
}

// An angle's difference to another, within (-180, 180].
double angleGap(double a, double b)
{
    return std::remainder(a - b, 360.0);
}

TEST(ReferenceAttributeFrames, ScaleAndRotationRowsTransformTheAttributesAsEzdxfDoes)
{
    if (!TARVEX_HAVE_EZDXF)
        GTEST_SKIP() << "python3-ezdxf is not installed";
    const struct {
        const char* name;
        PaletteRow row;
        double value;
    } rows[] = {
        {"Scale X", RowScaleX, 2.0},
        {"Scale Y", RowScaleY, 3.0},
        {"Rotation", RowRotation, 75.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<double> want = ezdxfTransform(row.name, row.value);
        ASSERT_EQ(want.size(), 6u);
        PaletteFixture f;
        auto& ref = f.add(turnedReferenceWithSlantedAttribute());
        f.select({&ref});
        f.editDouble(row.row, row.value);
        const CarriedRecord& got =
            static_cast<const mmBlockRef&>(*f.drawing.model.entities.front()).attributes[0];
        const double height = realOf(got, 40, 1.0);
        EXPECT_NEAR(realOf(got, 10, 0.0), want[0], 1e-9);
        EXPECT_NEAR(realOf(got, 20, 0.0), want[1], 1e-9);
        EXPECT_NEAR(angleGap(realOf(got, 50, 0.0), want[2]), 0.0, 1e-9);
        EXPECT_NEAR(realOf(got, 51, 0.0), want[3], 1e-9);
        EXPECT_NEAR(realOf(got, 41, 1.0) * height, want[4], 1e-9);
        EXPECT_NEAR(height, want[5], 1e-9);
    }
}

} // namespace
